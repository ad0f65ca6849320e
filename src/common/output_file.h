// Writing the files of a run, every step checked. Through a stream: every
// line is flushed as it is written and every step (open, write, flush,
// close) is checked, so that a file which cannot be written whole is reported
// instead of being left behind half done. Whole or not at all: the text goes
// into a new file that is created beside the target under a name of its own;
// the target is then removed and the new file renamed into its place, so a
// reader never sees half a file (for a moment, no file), and a link, FIFO or
// device in the target's place is replaced instead of written through.
// Every error names the file and says what failed and why:
// "<file>: cannot write: <reason>".
#pragma once

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace mrd {

// Opens `file_name` for writing text, emptying an existing file.
// Throws std::runtime_error naming the file and the reason when it cannot.
std::ofstream open_output_file(const std::string& file_name);

// Ends the current line of `out`, flushes it and checks that everything
// written so far reached the file. Throws std::runtime_error naming
// `file_name` and the reason otherwise.
void end_line(std::ostream& out, const std::string& file_name);

// Closes `out`. Throws std::runtime_error naming `file_name` and the reason
// when the close reports an error.
void close_output_file(std::ofstream& out, const std::string& file_name);

// Writes to `path` what `write` puts into the stream it is given, by way of
// a temporary file created exclusively in the same folder, with the mode of
// any new file (0666 less the umask). Throws std::runtime_error naming `path`
// (never the temporary name) and the reason when the file cannot be written
// whole or put in place; the temporary file is then removed and `path` is
// left as it was, unless the rename failed after the old file was removed.
// An error that `write` throws passes through before any
// file is made.
void replace_file(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace mrd
