// Files of the solver shell: one format for every error about a file, and
// writing a file whole or not at all through a write buffer.
//
// Every failure that concerns a file is a std::runtime_error reading
// "<file>: <what failed>: <reason>" (as "out/sol: cannot write: No such file
// or directory"), so the shell prints it as one line without knowing where it
// came from.
//
// A file written whole goes to a temporary sibling of the target, created in
// the same folder and renamed over the target only after everything has been
// written; on any failure the temporary file is removed and the target is
// left as it was. The data are not forced to disk (no fsync): the guarantee
// covers failing writes and a failing process, not a crash of the whole
// system. A process ended by SIGINT, SIGTERM or SIGHUP while writing removes
// the temporary file first and then ends by the signal as it would have;
// while writing, SIGXFSZ is ignored, so a file-size limit makes the write
// fail with EFBIG instead of ending the process. These dispositions hold only
// during the write, and only for signals whose action was the default one
// (an ignored signal stays ignored, a handler of the caller's stays in
// place); the previous ones are restored afterwards. Writes must not run in
// two threads at once.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mipshell {

// Returns an error whose message reads "<file>: <action>: <reason>", for
// example "out/sol: cannot write: No such file or directory".
std::runtime_error file_error(std::string_view action, std::string_view file,
                              std::string_view reason);

// Returns the system's description of the error number (strerror).
std::string errno_text(int error_number);

// Opens path for reading without waiting for a writer should it be a FIFO,
// and refuses what is not a regular file: a device or a pipe may never end.
// Returns the descriptor (close-on-exec); throws a file_error naming path,
// with "not a regular file" for a device, a pipe or the like.
int open_input_file(const std::string& path);

// A write buffer in front of an open file descriptor. Writers append text to
// the buffer and hand it to the system in large blocks, so a file of millions
// of lines costs a few hundred system calls rather than one per line.
class BufferedFile {
 public:
  // fd stays owned by the caller; name is the file named in error messages.
  BufferedFile(int fd, std::string name);

  // The text not yet written; writers append to it and then call
  // flush_if_full().
  std::string& buffer() { return pending_; }

  // Appends text and writes the buffer once it has grown past one block.
  void append(std::string_view text);

  // Writes the buffer if it holds a block or more. Throws a file_error
  // naming the file and the system's reason when a write fails.
  void flush_if_full();

  // Writes all that is buffered. Throws a file_error on failure.
  void flush();

 private:
  int fd_;
  std::string name_;
  std::string pending_;
};

// Creates a temporary file ".<name>.XXXXXX" with mkstemp beside path, its
// name cut so that it fits the folder's limit on names, lets fill write the
// content into it, gives it the permission bits of the file it replaces
// (0666 less the umask for a new file) and renames it to path. Refuses to
// replace what is not a regular file. Throws a file_error naming path and
// the system's reason when any step fails, and passes on whatever fill
// throws; in both cases no temporary file remains.
void write_file_atomically(const std::string& path, const std::function<void(BufferedFile&)>& fill);

}  // namespace mipshell
