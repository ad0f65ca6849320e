/*
 * Collects text in memory and writes it to the descriptor once a mebibyte or more is pending; a
 * shorter remainder waits for an explicit flush.
 */
#include "buffered_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "file_error.h"

namespace mipshell {

namespace {

constexpr std::size_t block_size = 1 << 20;

}  // namespace

buffered_file::buffered_file(int fd, std::string name) : fd(fd), name(std::move(name)) {
  // The slack lets an append overshoot the block a little without reallocating.
  pending.reserve(block_size + 4096);
}

void buffered_file::append(std::string_view text) {
  pending.append(text);
  flush_if_full();
}

void buffered_file::flush_if_full() {
  if (pending.size() >= block_size) flush();
}

void buffered_file::flush() {
  std::size_t done = 0;
  while (done < pending.size()) {
    const ssize_t written = ::write(fd, pending.data() + done, pending.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw file_error("cannot write", name, errno_text(errno));
    }
    // write may take only part of the data, so the next pass resumes after it.
    done += static_cast<std::size_t>(written);
  }
  pending.clear();
}

}  // namespace mipshell
