#include "src/main/replace_file.h"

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

[[noreturn]] void fail(const std::string& path, const char* what, int error) {
  throw std::runtime_error(path + ": " + what + ": " + std::strerror(error));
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
  if (std::rename(temp_path.c_str(), path.c_str()) != 0) give_up("cannot replace", errno);
}

}  // namespace mrd
