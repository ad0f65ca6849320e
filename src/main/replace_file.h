// Writing a file of a run whole or not at all: the text goes into a new file
// that is created beside the target under a name of its own and then renamed
// over it. A reader never sees half a file, and a link, FIFO or device in the
// target's place is replaced instead of written through.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace mrd {

// Writes to `path` what `write` puts into the stream it is given, by way of
// a temporary file created exclusively in the same folder, with the mode of
// any new file (0666 less the umask). Throws std::runtime_error naming `path`
// (never the temporary name) and the reason when the file cannot be written
// whole or put in place; the temporary file is then removed and `path` is
// left as it was. An error that `write` throws passes through before any
// file is made.
void replace_file(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace mrd
