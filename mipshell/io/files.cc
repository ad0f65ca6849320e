#include "mipshell/io/files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace mipshell {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// What the signal handler needs to remove the temporary file, in the only
// forms it may touch: a fixed buffer with the name and a flag that says
// whether a file of that name is ours to remove.
char temp_name[PATH_MAX];
volatile sig_atomic_t temp_exists = 0;

// The signals that end the process by default and after which the
// temporary file is removed.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temp_file_and_end(int signal_number) {
  if (temp_exists) ::unlink(temp_name);
  temp_exists = 0;
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  // Blocked until the handler returns, then delivered with its default action.
  ::raise(signal_number);
}

sigset_t ending_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

// Holds off the ending signals while the temporary file comes into being or
// goes, so the flag never disagrees with the file system.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    const sigset_t set = ending_signal_set();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// The dispositions of one write: the handler above for the ending signals
// and SIGXFSZ ignored, each only where the default action was in force.
// The previous dispositions come back when the object goes away.
class WriteDispositions {
 public:
  WriteDispositions() {
    struct sigaction handler {};
    handler.sa_handler = remove_temp_file_and_end;
    handler.sa_mask = ending_signal_set();
    for (const int s : kEndingSignals) replace_default(s, handler);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    replace_default(SIGXFSZ, ignore);
  }
  ~WriteDispositions() {
    for (std::size_t i = 0; i < count_; ++i)
      ::sigaction(saved_[i].signal_number, &saved_[i].previous, nullptr);
  }
  WriteDispositions(const WriteDispositions&) = delete;
  WriteDispositions& operator=(const WriteDispositions&) = delete;

 private:
  void replace_default(int signal_number, const struct sigaction& action) {
    struct sigaction previous;
    if (::sigaction(signal_number, nullptr, &previous) != 0) return;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
    if (::sigaction(signal_number, &action, nullptr) != 0) return;
    saved_[count_++] = {signal_number, previous};
  }

  struct SavedDisposition {
    int signal_number;
    struct sigaction previous;
  };
  SavedDisposition saved_[std::size(kEndingSignals) + 1];
  std::size_t count_ = 0;
};

// The mode an ordinary newly created file gets: 0666 less the umask.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

[[noreturn]] void fail(const std::string& path, int error_number) {
  throw file_error("cannot write", path, errno_text(error_number));
}

// The mkstemp template for path: ".<name>.XXXXXX" in path's folder, the
// name cut to fit the folder's limit on the length of a name.
std::string temp_template(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(folder.size());
  if (name.empty()) fail(path, EISDIR);
  long name_max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  constexpr std::size_t added = std::char_traits<char>::length("..XXXXXX");
  const std::size_t room =
      static_cast<std::size_t>(name_max) > added ? static_cast<std::size_t>(name_max) - added : 0;
  return folder + "." + name.substr(0, std::min(name.size(), room)) + ".XXXXXX";
}

}  // namespace

std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason) {
  std::string message;
  message.reserve(file.size() + action.size() + reason.size() + 4);
  message.append(file).append(": ").append(action).append(": ").append(reason);
  return std::runtime_error(message);
}

std::string errno_text(int error_number) { return std::strerror(error_number); }

BufferedFile::BufferedFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  pending_.reserve(kBlockSize + 4096);
}

void BufferedFile::append(std::string_view text) {
  pending_.append(text);
  flush_if_full();
}

void BufferedFile::flush_if_full() {
  if (pending_.size() >= kBlockSize) flush();
}

void BufferedFile::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t written = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw file_error("cannot write", name_, errno_text(errno));
    }
    done += static_cast<std::size_t>(written);
  }
  pending_.clear();
}

int open_input_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw file_error("cannot open", path, errno_text(errno));
  struct stat status;
  const char* reason = nullptr;
  int error_number = 0;
  if (::fstat(fd, &status) != 0)
    error_number = errno;
  else if (S_ISDIR(status.st_mode))
    error_number = EISDIR;
  else if (!S_ISREG(status.st_mode))
    reason = "not a regular file";
  if (error_number != 0 || reason != nullptr) {
    ::close(fd);
    throw file_error("cannot read", path, reason ? reason : errno_text(error_number));
  }
  return fd;
}


void write_file_atomically(const std::string& path,
                           const std::function<void(BufferedFile&)>& fill) {
  struct stat replaced;
  mode_t mode;
  if (::stat(path.c_str(), &replaced) == 0) {
    if (S_ISDIR(replaced.st_mode)) fail(path, EISDIR);
    // Renaming over a device or a pipe would put a plain file in its place.
    if (!S_ISREG(replaced.st_mode)) throw file_error("cannot write", path, "not a regular file");
    mode = replaced.st_mode & 07777;
  } else {
    mode = new_file_mode();
  }
  const std::string pattern = temp_template(path);
  if (pattern.size() >= sizeof temp_name) fail(path, ENAMETOOLONG);

  const WriteDispositions dispositions;
  int fd;
  {
    const SignalsBlocked blocked;
    std::memcpy(temp_name, pattern.c_str(), pattern.size() + 1);
    fd = ::mkstemp(temp_name);
    if (fd < 0) fail(path, errno);
    temp_exists = 1;
  }
  try {
    BufferedFile out(fd, path);
    fill(out);
    out.flush();
    if (::fchmod(fd, mode) != 0) fail(path, errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(path, errno);
    const SignalsBlocked blocked;
    if (std::rename(temp_name, path.c_str()) != 0) fail(path, errno);
    temp_exists = 0;
  } catch (...) {
    if (fd >= 0) ::close(fd);
    const SignalsBlocked blocked;
    ::unlink(temp_name);
    temp_exists = 0;
    throw;
  }
}

}  // namespace mipshell
