// Writing a file whole or not at all. The content goes to a temporary sibling
// of the target, created in the same folder, which is renamed over the target
// only after everything has been written; on any failure the temporary file
// is removed and the target is left as it was. The data are not forced to
// disk (no fsync): the guarantee covers failing writes and a failing
// process, not a crash of the whole system.
#ifndef MIPSHELL_ATOMIC_WRITE_H
#define MIPSHELL_ATOMIC_WRITE_H

#include <functional>
#include <string>

#include "buffered_file.h"

namespace mipshell {

// Creates "<path>.XXXXXX" with mkstemp, lets fill write the content into it,
// gives it the usual permissions (0666 less the umask) and renames it to path.
// Throws a file_error naming path and the system's reason when any step fails,
// and passes on whatever fill throws; in both cases no temporary file remains.
void write_file_atomically(const std::string& path,
                           const std::function<void(buffered_file&)>& fill);

}  // namespace mipshell

#endif
