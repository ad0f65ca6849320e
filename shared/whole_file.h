// Writing a file whole, the steps that the tool and the solver shell share:
// a new file is written under a temporary name beside the name it is for,
// given the mode of the file it replaces, and then put in that name's
// place in one step, a free name only if it is still free, an existing
// file only if it is still the very file that was checked. Both programs
// call this and nothing else to put a file in place; each keeps in front
// of it the policy that suits its callers (named by the parameters below):
//
// - The tool replaces its own four files in its own folder, run after run,
//   and is started by scripts: it follows a link to any name, retries when
//   the name changes under it, and refuses a file system that cannot swap
//   in one step outright, so that a run either works alike everywhere or
//   stops at once. Its new files belong to whoever runs it.
// - The solver shell writes files a user names at a prompt, anywhere: it
//   refuses what a link does not plainly lead to, refuses a name that
//   changed rather than trying again (the user may look and retry), fills
//   a free name by a second link where the one-step rename is missing (no
//   file is replaced that way), and keeps a replaced file's owner where the
//   system allows it, as an editor saving over a file does.
#pragma once

#include <sys/types.h>

#include <string>

namespace mrd {

// The mode of a file created now: 0666 less the process's umask.
mode_t new_file_mode();

// Writes all of `size` bytes of `data` to `fd`, again after EINTR; returns
// 0, or the errno of the write that failed.
int write_all(int fd, const char* data, std::size_t size);

// Who owns a file that replaces another.
enum class Ownership {
  writer,              // the writing process; the old owner is not asked for
  kept_where_allowed,  // the old file's owner and group where fchown allows it
};

// The owner, group and mode of a file that a new one replaces.
struct ReplacedFile {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// Gives the open new file `fd` its permission bits: new_file_mode() when
// `replaced` is null, otherwise those of the replaced file after
// `ownership`, without the setuid, setgid and sticky bits when the new
// file's owner or group then differs, so that no one else's file comes back
// as a set-user-ID program of the writer. Returns 0 or the errno of the call
// that failed.
int give_mode(int fd, const ReplacedFile* replaced, Ownership ownership);

// What stood under a name when it was checked: nothing, or the regular
// file (`device`, `inode`). `name` is relative to the folder `folder_fd`
// (AT_FDCWD for the current folder).
struct CheckedName {
  int folder_fd;
  std::string name;
  bool exists;
  dev_t device;
  ino_t inode;
};

// What a file system without renameat2's flags (NFS, say) does with a
// free name.
enum class WithoutOneStepRename {
  refuse,           // no file is placed at all
  link_free_names,  // a free name gets a second link, made only if it is free
};

enum class Placed {
  done,          // the name holds the new file; the checked one is removed
  taken,         // a name that was free holds something now
  changed,       // the name no longer holds the checked file; nothing moved
  not_put_back,  // the name held another file, which now stands under the
                 // temporary name: swapping it back failed with *error
  no_swap,       // the file system cannot put a file in place in one step
  failed,        // a call failed with *error
};

// Puts the complete temporary file `temp_name` (in checked.folder_fd) in
// the place of checked.name. Returns done once the temporary name is gone;
// for every other result but not_put_back the temporary file is still
// there, and the caller removes it. Ending signals should be blocked
// around the call, so that no moment leaves both names changed.
Placed place_file(const CheckedName& checked, const std::string& temp_name,
                  WithoutOneStepRename without_one_step_rename, int* error);

// Six letters and digits drawn at random: the part of a name beside a file
// (a temporary file, a file renamed aside) that no other process can guess.
// They come from the system's randomness or, where it has none to give at
// once, from the clock and the process; a clash only costs another try.
std::string random_name_suffix();

// What kind of entry a file mode stands for, for messages: "a symbolic
// link", "a FIFO", "a character device", "a block device", "a socket", "a
// folder", "a regular file", or "an unknown kind of file".
std::string file_kind(unsigned int mode);

}  // namespace mrd
