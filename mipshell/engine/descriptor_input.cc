/*
 * Drains a descriptor into the caller's string through a stack block of 65536 bytes.
 */
#include "mipshell/engine/descriptor_input.h"

#include <unistd.h>

#include <cerrno>

namespace mipshell {

bool read_some(int fd, std::string& bytes) {
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got > 0) {
      bytes.append(block, static_cast<std::size_t>(got));
      return true;
    }
    // A read of 0 leaves errno stale, so the end is tested first.
    if (got == 0 || errno != EINTR) return false;
  }
}

void read_to_end(int fd, std::string& bytes) {
  while (read_some(fd, bytes)) {
  }
}

}  // namespace mipshell
