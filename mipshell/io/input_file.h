// A model file opened for reading in blocks, plain or compressed with gzip:
// the readers ask it for bytes and never see which. A file is taken as
// gzip-compressed when it begins with gzip's magic bytes, whatever its name.
#pragma once

#include <cstddef>
#include <string>

namespace mipshell {

class InputFile {
 public:
  // Opens `path`, which must be a regular file: its type is checked before it
  // is opened, so a FIFO is never opened and a writer waiting on it stays
  // waiting. Throws a file_error naming `path`: "cannot open" with the
  // system's reason when it cannot be looked at or opened, "cannot read" with
  // "Is a directory", "not a regular file" or "changed since it was checked".
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `capacity` bytes of the (uncompressed) content into `buffer`;
  // returns how many, 0 at the end. Throws a file_error naming the file
  // and the reason when reading or decompressing fails, a compressed file
  // cut short included.
  std::size_t read(char* buffer, std::size_t capacity);

  // The size of the file on disk (compressed, for a compressed one), 0 when
  // it cannot be told; a hint for reserving memory, never a limit.
  std::size_t size_on_disk() const { return size_on_disk_; }

  bool compressed() const { return compressed_; }

 private:
  std::string path_;
  int fd_ = -1;
  void* gz_ = nullptr;  // zlib's gzFile when compressed
  bool compressed_ = false;
  std::size_t size_on_disk_ = 0;
};

}  // namespace mipshell
