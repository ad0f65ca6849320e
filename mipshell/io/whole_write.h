// Writing a file of the solver shell whole or not at all, replacing only the
// regular file that was checked.
//
// A write names its target, which is inspected first (inspect_write_target)
// and then written (write_file_atomically). Only a regular file is ever
// replaced. A symbolic link is followed to the file it leads to, which is
// replaced in its own folder while the link stays; a link to a folder, a
// device, a pipe or the like is refused, and so is a link to a file that does
// not exist (nothing is created through a link). Links are never followed
// through /proc, where a link such as /proc/self/fd/1 stands for an open file
// of the process (the shell's own log) rather than a name, nor when they lie
// in a folder that others may write to and carries the sticky bit (as /tmp)
// and belong neither to the user nor to the folder's owner.
//
// The new content goes to a temporary sibling ".<name>.XXXXXX" of the file,
// created in the same folder and put in the file's place only after
// everything has been written. The file that takes the new content is the
// very one that was inspected: a new name must still be free (the rename
// refuses to replace anything), and an existing file is swapped with the
// temporary file in one step and swapped back should what was swapped out
// not be the inspected file; on a file system that cannot swap in one step an
// existing file is not replaced at all. On any failure the temporary file is
// removed and the target is left as it was. The data are not forced to disk
// (no fsync): the guarantee covers failing writes and a failing process, not
// a crash of the whole system.
//
// A replaced file's permission bits are kept. Its owner and group are kept
// where the system allows (the superuser may keep anyone's); where they
// cannot be kept, the setuid, setgid and sticky bits are dropped, so that no
// one else's file comes back as a set-user-ID program of the writer.
//
// A process ended by SIGINT, SIGTERM or SIGHUP while writing removes the
// temporary file first and then ends by the signal as it would have; while
// writing, SIGXFSZ is ignored, so a file-size limit makes the write fail with
// EFBIG instead of ending the process. These dispositions hold only during
// the write, and only for signals whose action was the default one (an
// ignored signal stays ignored, a handler of the caller's stays in place);
// the previous ones are restored afterwards. Writes must not run in two
// threads at once.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "mipshell/io/buffered_file.h"

namespace mipshell {

// What a write will replace or create, as inspect_write_target found it. It
// holds the file's folder open, so the write happens in that very folder even
// should the folder be renamed or a link on the way be changed meanwhile.
struct WriteTarget {
  WriteTarget() = default;
  WriteTarget(WriteTarget&& other) noexcept;
  WriteTarget& operator=(WriteTarget&& other) noexcept;
  WriteTarget(const WriteTarget&) = delete;
  WriteTarget& operator=(const WriteTarget&) = delete;
  ~WriteTarget();

  std::string path;    // as the caller named it; the name in error messages
  std::string file;    // the file written: path, or where its links lead
  std::string folder;  // file's folder ("." for a bare name)
  std::string name;    // file's name inside its folder
  int folder_fd = -1;  // the folder, open (O_PATH)
  bool exists = false;
  // The existing file, when exists: held open (O_PATH) so that its inode
  // cannot be freed and given to another file meanwhile; its identity,
  // which the write checks again, and the mode, owner and group the new
  // file takes over.
  int file_fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// Finds what a write of `path` would replace, following symbolic links as the
// header's comment tells. Throws a file_error "<path>: cannot write: <reason>"
// for a folder ("Is a directory"), a name below what is not a folder
// ("'<prefix>' is not a folder"), what is not a regular file ("not a regular
// file"), a refused or dangling link, or the system's reason.
WriteTarget inspect_write_target(const std::string& path);

// Creates the temporary file beside `target.file` (its name cut to fit the
// folder's limit on names), lets `fill` write the content into it, gives it
// the mode (and owner) of the file it replaces (0666 less the umask for a new
// file) and puts it in the file's place. Throws a file_error naming
// `target.path` when any step fails: "changed since it was checked" or
// "appeared since it was checked" when the name no longer holds what was
// inspected, "cannot create a file in the folder '<folder>': <reason>" when
// the folder may not be changed; passes on whatever `fill` throws. In every
// failure no temporary file remains and what is at the name is left as it is.
void write_file_atomically(const WriteTarget& target,
                           const std::function<void(BufferedFile&)>& fill);

// Inspects `path` and writes it at once, for writes that ask nothing between
// the two; throws as the two functions above.
void write_file_atomically(const std::string& path, const std::function<void(BufferedFile&)>& fill);

}  // namespace mipshell
