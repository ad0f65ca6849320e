// Writing a file whole or not at all. The content goes to a temporary sibling
// of the target, created in the same folder, which is renamed over the target
// only after everything has been written; on any failure the temporary file
// is removed and the target is left as it was. The data are not forced to
// disk (no fsync): the guarantee covers failing writes and a failing
// process, not a crash of the whole system.
//
// A process ended by SIGINT, SIGTERM or SIGHUP while writing removes the
// temporary file first and then ends by the signal as it would have; while
// writing, SIGXFSZ is ignored, so a file-size limit makes the write fail with
// EFBIG instead of ending the process. These dispositions hold only during
// the write, and only for signals whose action was the default one (an
// ignored signal stays ignored, a handler of the caller's stays in place);
// the previous ones are restored afterwards. Writes must not run in two
// threads at once.
#ifndef MIPSHELL_ATOMIC_WRITE_H
#define MIPSHELL_ATOMIC_WRITE_H

#include <functional>
#include <string>

#include "buffered_file.h"

namespace mipshell {

// Creates a temporary file ".<name>.XXXXXX" with mkstemp beside path, its
// name cut so that it fits the folder's limit on names, lets fill write the
// content into it, gives it the permission bits of the file it replaces
// (0666 less the umask for a new file) and renames it to path. Refuses to
// replace what is not a regular file. Throws a file_error naming path and
// the system's reason when any step fails, and passes on whatever fill
// throws; in both cases no temporary file remains.
void write_file_atomically(const std::string& path,
                           const std::function<void(buffered_file&)>& fill);

}  // namespace mipshell

#endif
