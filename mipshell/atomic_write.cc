/*
 * Streams content through a buffered_file into a mkstemp sibling of the target, then sets its
 * mode, closes it and renames it over the target, so a failure before the rename leaves the old
 * file in place.
 */
#include "atomic_write.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "file_error.h"

namespace mipshell {

namespace {

// The mode an ordinary newly created file gets: 0666 less the umask.
mode_t new_file_mode() {
  // The mask can be read only by setting it, so it is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

[[noreturn]] void fail(const std::string& path, int error_number) {
  throw file_error("cannot write", path, errno_text(error_number));
}

}  // namespace

void write_file_atomically(const std::string& path,
                           const std::function<void(buffered_file&)>& fill) {
  std::string temp_path = path + ".XXXXXX";
  int fd = ::mkstemp(temp_path.data());
  if (fd < 0) fail(path, errno);
  try {
    buffered_file out(fd, path);
    fill(out);
    out.flush();
    if (::fchmod(fd, new_file_mode()) != 0) fail(path, errno);
    const int closed = ::close(fd);
    // Keeps the handler from closing the descriptor twice when close or rename fails.
    fd = -1;
    if (closed != 0) fail(path, errno);
    if (std::rename(temp_path.c_str(), path.c_str()) != 0) fail(path, errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp_path.c_str());
    throw;
  }
}

}  // namespace mipshell
