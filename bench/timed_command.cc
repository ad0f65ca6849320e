#include "timed_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace mrd_bench {
namespace {

constexpr const char* kNullDevice = "/dev/null";

[[noreturn]] void fail(const TimedCommand& command, const std::string& what) {
  throw std::runtime_error(command.name + ": " + what);
}

// A new empty folder under the command's cwd, removed with what the command
// left in it when the object goes away; no folder when fresh_cwd is off.
class FreshFolder {
 public:
  explicit FreshFolder(const TimedCommand& command) {
    if (!command.fresh_cwd) return;
    std::string pattern = command.cwd + "/run.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      fail(command, command.cwd + ": cannot make a fresh folder: " + std::strerror(errno));
    }
    path_ = pattern;
  }
  ~FreshFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// In the child: sets up the folder and the three standard streams, then
// replaces itself with the program. Only async-signal-safe calls; on any
// failure it exits with status 127, which the parent reports.
[[noreturn]] void exec_child(const std::string& folder, const char* stdin_path, char* const* argv) {
  if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
  const int in = ::open(stdin_path, O_RDONLY);
  const int out = ::open(kNullDevice, O_WRONLY);
  if (in < 0 || out < 0) ::_exit(127);
  if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(out, STDERR_FILENO) < 0) {
    ::_exit(127);
  }
  ::close(in);
  ::close(out);
  ::execvp(argv[0], argv);
  ::_exit(127);
}

}  // namespace

void check_null_device() {
  struct stat status;
  if (::stat(kNullDevice, &status) != 0 || !S_ISCHR(status.st_mode)) {
    throw std::runtime_error(std::string(kNullDevice) + ": not a character device");
  }
}

double run_once(const TimedCommand& command) {
  if (command.argv.empty()) fail(command, "no program to run");
  // The stdin path is made absolute before the child changes folder.
  const std::string stdin_path = command.stdin_file.empty()
                                     ? kNullDevice
                                     : std::filesystem::absolute(command.stdin_file).string();
  const FreshFolder fresh(command);
  const std::string& folder = command.fresh_cwd ? fresh.path() : command.cwd;
  std::vector<char*> argv;
  for (const std::string& word : command.argv) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) fail(command, std::string("cannot fork: ") + std::strerror(errno));
  if (child == 0) exec_child(folder, stdin_path.c_str(), argv.data());
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) fail(command, std::string("cannot wait: ") + std::strerror(errno));
  }
  const auto stop = std::chrono::steady_clock::now();

  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (!WIFEXITED(status)) fail(command, "ended by signal " + std::to_string(WTERMSIG(status)));
    fail(command, "exited with status " + std::to_string(WEXITSTATUS(status)) +
                      (WEXITSTATUS(status) == 127 ? " (not started, or not found)" : ""));
  }
  return std::chrono::duration<double>(stop - start).count();
}

}  // namespace mrd_bench
