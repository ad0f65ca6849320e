#include "src/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace mrd {
namespace {

// Throws "<file_name>: <what>: <reason of error>", or without the reason
// when `error` is 0.
[[noreturn]] void fail(const std::string& file_name, const char* what, int error = errno) {
  std::string message = file_name + ": " + what;
  if (error != 0) {
    message += ": ";
    message += std::strerror(error);
  }
  throw std::runtime_error(message);
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes all of `bytes` to `fd`; returns 0, or the reason why a write failed.
int write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

std::ofstream open_output_file(const std::string& file_name) {
  errno = 0;
  std::ofstream out(file_name, std::ios::out | std::ios::trunc);
  if (!out.is_open()) fail(file_name, "cannot open for writing");
  errno = 0;
  return out;
}

// errno is cleared when the file is opened and not again per line: a write
// that fails in the middle of a line leaves its reason there for end_line.
void end_line(std::ostream& out, const std::string& file_name) {
  out << '\n';
  out.flush();
  if (!out) fail(file_name, "cannot write");
}

void close_output_file(std::ofstream& out, const std::string& file_name) {
  errno = 0;
  out.close();
  if (out.fail()) fail(file_name, "cannot close");
}

void replace_file(const std::string& path, const std::function<void(std::ostream&)>& write) {
  std::ostringstream text;
  write(text);
  const std::string bytes = text.str();

  // mkostemp creates the file with O_EXCL: a link planted under the
  // temporary name makes it pick another name instead of following it.
  std::string temp_path = path + ".XXXXXX";
  int fd = ::mkostemp(temp_path.data(), O_CLOEXEC);
  if (fd < 0) fail(path, "cannot open for writing", errno);
  const auto give_up = [&](const char* what, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp_path.c_str());
    fail(path, what, error);
  };
  if (const int error = write_all(fd, bytes)) give_up("cannot write", error);
  if (::fchmod(fd, new_file_mode()) != 0) give_up("cannot write", errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) give_up("cannot close", errno);
  // The old file goes first and the new one is renamed to a free name: ext4
  // writes a file's data out at once when it is renamed over another file
  // (a guard for programs that never sync), which costs a run about 0.2 ms
  // per file. Between the two calls the name is missing, never half written;
  // a folder of that name stops here, as rename would.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) give_up("cannot replace", errno);
  if (std::rename(temp_path.c_str(), path.c_str()) != 0) give_up("cannot replace", errno);
}

}  // namespace mrd
