/*
 * Gathers text in memory and passes it on in blocks of at least 1 MiB, to a stream if one was
 * given, else to a descriptor. Destruction writes nothing, so a writer must end with flush().
 */
#include "mipshell/io/buffered_file.h"

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <utility>

#include "mipshell/io/file_error.h"
#include "shared/whole_file.h"

namespace mipshell {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

}  // namespace

BufferedFile::BufferedFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  // Below a full block, another 4096 bytes still fit without reallocation.
  pending_.reserve(kBlockSize + 4096);
}

BufferedFile::BufferedFile(std::ostream& stream, std::string name)
    : stream_(&stream), name_(std::move(name)) {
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
  if (stream_ != nullptr) {
    stream_->write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    // A stream reports no error number, so EIO stands in.
    if (!*stream_) throw file_error("cannot write", name_, errno_text(EIO));
    pending_.clear();
    return;
  }
  if (const int error_number = mrd::write_all(fd_, pending_.data(), pending_.size())) {
    throw file_error("cannot write", name_, errno_text(error_number));
  }
  // Reached only on success; after a throw the text stays buffered.
  pending_.clear();
}

}  // namespace mipshell
