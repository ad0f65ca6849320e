// A write buffer in front of an open file: what the model and solution
// writers write into. Writers append text to the buffer and hand it to the
// system in large blocks, so a file of millions of lines costs a few hundred
// system calls rather than one per line. The buffer may instead stand in
// front of a stream, such as the shell's log.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace mipshell {

class BufferedFile {
 public:
  // `fd` stays owned by the caller; `name` is the file named in error messages.
  BufferedFile(int fd, std::string name);
  // `stream` stays owned by the caller; a write fails once it is bad.
  BufferedFile(std::ostream& stream, std::string name);

  // The text not yet written; writers append to it and then call
  // flush_if_full().
  std::string& buffer() { return pending_; }

  // Appends `text` and writes the buffer once it has grown past one block.
  void append(std::string_view text);

  // Writes the buffer if it holds a block or more. Throws a file_error
  // naming the file and the system's reason when a write fails.
  void flush_if_full();

  // Writes all that is buffered. Throws a file_error on failure.
  void flush();

 private:
  int fd_ = -1;
  std::ostream* stream_ = nullptr;
  std::string name_;
  std::string pending_;
};

}  // namespace mipshell
