// Writing the files of a run, every step checked, and putting them in place
// without ever touching what is not a regular file. Through a stream: every
// line is flushed as it is written and every step (open, write, flush,
// close) is checked, so that a file which cannot be written whole is reported
// instead of being left behind half done. Whole or not at all: the text goes
// into a new file created beside the file it replaces, and the two are then
// swapped in one step, so a reader sees the whole old file or the whole new
// one. Only a regular file is ever replaced or removed: a symbolic link is
// followed to the file it leads to, which is replaced in its own folder
// while the link stays; a FIFO, a device, a socket or a folder stops the
// write. Signals that would end the process wait while a temporary file
// exists, so none is ever left behind. Every error names the file and says
// what failed and why: "<file>: cannot write: <reason>".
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

// Writes to `path` what `write` puts into the stream it is given. A symbolic
// link under `path` (or a chain of them) is followed to the name it leads
// to, and that name is written instead; the link stays. The text goes into a
// temporary file created exclusively beside that name; a free name then gets
// it with RENAME_NOREPLACE, and a regular file is swapped with it with
// RENAME_EXCHANGE and removed only once it is seen to be the very file that
// was checked (otherwise the swap is undone and the check made again). A
// regular file's permission bits are kept, without the setuid, setgid and
// sticky bits when the new file's owner or group differs; a new file gets
// 0666 less the umask. Throws std::runtime_error naming `path` (never the
// temporary name) and the reason when the file cannot be written whole or
// put in place, or when what stands there is not a regular file; the
// temporary file is then removed and what stood there is left as it was.
// SIGHUP, SIGINT, SIGQUIT, SIGTERM and other ending signals are blocked
// while the temporary file exists and take effect afterwards. The steps are
// those of shared/whole_file.h, with the tool's policy that header states. An
// error that `write` throws passes through before any file is made.
void replace_file(const std::string& path, const std::function<void(std::ostream&)>& write);

// Removes `path` when it is a regular file (a missing one is fine), by
// first renaming it aside and checking that what went aside is the file
// that was checked. Throws std::runtime_error "<path>: cannot remove the
// <what> of an earlier run: <reason>" when it cannot, or when `path` is
// anything but a regular file (a symbolic link, which is not followed, a
// FIFO, a device, a socket, a folder); that is then left as it was.
void remove_earlier_file(const std::string& path, const std::string& what);

}  // namespace mrd
