#include "src/main/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mrd {
namespace {

int lock_folder(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

std::string cannot_lock(int error) {
  return std::string("cannot lock this folder (") + std::strerror(error) +
         "); going on without the lock";
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, const Notice& notice) {
  // No O_CLOEXEC: the solver that system() starts inherits the descriptor,
  // and flock() locks stay while any descriptor of the open folder does.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) {
    notice(cannot_lock(errno));
    return;
  }
  if (lock_folder(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return;
  }
  if (errno == EWOULDBLOCK) {
    notice("another run is using this folder; waiting for it to end");
    if (lock_folder(fd, LOCK_EX) == 0) {
      fd_ = fd;
      return;
    }
  }
  const int error = errno;
  ::close(fd);
  notice(cannot_lock(error));
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace mrd
