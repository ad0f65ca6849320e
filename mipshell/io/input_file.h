// A model file opened for reading in blocks, plain or compressed with gzip:
// the readers ask it for bytes and never see which. A file is taken as
// gzip-compressed when it begins with gzip's magic bytes, whatever its name.
#pragma once

#include <cstddef>
#include <string>

namespace mipshell {

class InputFile {
 public:
  // Opens `path` as open_input_file does (a regular file only, never a FIFO).
  // Throws a file_error naming `path` and the reason.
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
