/*
 * Carries a new file from open descriptor to final name: write_all fills it, give_mode sets its
 * permissions, and place_file then moves it by name within one folder. Failures come back as errno
 * values or Placed results, not exceptions, so each caller words its own message and removes its
 * own temporary file.
 */
#include "shared/whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace mrd {

mode_t new_file_mode() {
  // The mask can only be read by setting it, so a second call puts it back. A mask of 022 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int write_all(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take fewer bytes than asked, so the next one starts where this one stopped.
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

int give_mode(int fd, const ReplacedFile* replaced, Ownership ownership) {
  mode_t mode = new_file_mode();
  if (replaced != nullptr) {
    mode = replaced->mode & 07777;
    struct stat status;
    if (::fstat(fd, &status) != 0) return errno;
    if (status.st_uid != replaced->owner || status.st_gid != replaced->group) {
      // Allowed to the superuser, or to a user who owns the file and is a
      // member of its group; any other change of owner is refused.
      const bool kept = ownership == Ownership::kept_where_allowed &&
                        ::fchown(fd, replaced->owner, replaced->group) == 0 &&
                        ::fstat(fd, &status) == 0 && status.st_uid == replaced->owner &&
                        status.st_gid == replaced->group;
      // A replaced mode of 04755 becomes 0755 here.
      if (!kept) mode &= 0777;
    }
  }
  // Set last, since a change of owner can clear the setuid and setgid bits; fchmod also ignores
  // the umask.
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

Placed place_file(const CheckedName& checked, const std::string& temp_name,
                  WithoutOneStepRename without_one_step_rename, int* error) {
  const int folder = checked.folder_fd;
  const char* name = checked.name.c_str();
  const char* temp = temp_name.c_str();
  if (!checked.exists) {
    if (::renameat2(folder, temp, folder, name, RENAME_NOREPLACE) == 0) return Placed::done;
    *error = errno;
    // Either the file system does not take the flag or the kernel lacks the call; other errors say
    // something about the names.
    if (*error == EINVAL || *error == ENOSYS) {
      if (without_one_step_rename == WithoutOneStepRename::refuse) return Placed::no_swap;
      // A second name, made only where the name is free, and then the
      // temporary one removed.
      if (::linkat(folder, temp, folder, name, 0) == 0) {
        ::unlinkat(folder, temp, 0);
        return Placed::done;
      }
      *error = errno;
    }
    // Reached from the rename or from the link; both report an occupied name as EEXIST.
    return *error == EEXIST ? Placed::taken : Placed::failed;
  }
  // Swapped in one step: the name then holds the new file, and the
  // temporary name what stood there, which goes only if it is the file
  // that was checked. Anything else is swapped back.
  if (::renameat2(folder, temp, folder, name, RENAME_EXCHANGE) != 0) {
    *error = errno;
    // An exchange needs both names to exist, so the checked file has most likely been removed.
    if (*error == ENOENT) return Placed::changed;
    if (*error == EINVAL || *error == ENOSYS) return Placed::no_swap;
    return Placed::failed;
  }
  // Checked after the swap, because a check before it could be out of date by the time the names
  // change.
  struct stat swapped_out;
  if (::fstatat(folder, temp, &swapped_out, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(swapped_out.st_mode) && swapped_out.st_dev == checked.device &&
      swapped_out.st_ino == checked.inode) {
    ::unlinkat(folder, temp, 0);
    return Placed::done;
  }
  // A second exchange undoes the first, giving the name back its entry and the temporary name the
  // new file.
  if (::renameat2(folder, temp, folder, name, RENAME_EXCHANGE) != 0) {
    *error = errno;
    return Placed::not_put_back;
  }
  // *error stays as the caller set it, which lets replace_file tell this case from the ENOENT one
  // above.
  return Placed::changed;
}

std::string random_name_suffix() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6];
  // GRND_NONBLOCK makes the call fail rather than wait when the system's randomness is not ready
  // yet.
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                        (static_cast<unsigned long>(::getpid()) << 16) ^
                        static_cast<unsigned long>(now.tv_sec);
    for (unsigned char& byte : random) {
      byte = static_cast<unsigned char>(mix);
      // One step of a linear congruential generator per byte; its higher bits are mixed in because
      // the low ones vary least.
      mix = mix * 6364136223846793005UL + 1442695040888963407UL;
      byte ^= static_cast<unsigned char>(mix >> 33);
    }
  }
  std::string suffix;
  // sizeof counts the closing null, hence the - 1: 62 characters, so byte 255 gives index 7, H.
  for (const unsigned char byte : random) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

std::string file_kind(unsigned int mode) {
  // The file types are whole values within S_IFMT, not separate flags, so they are compared after
  // masking off the permissions.
  switch (mode & S_IFMT) {
    case S_IFLNK:
      return "a symbolic link";
    case S_IFIFO:
      return "a FIFO";
    case S_IFCHR:
      return "a character device";
    case S_IFBLK:
      return "a block device";
    case S_IFSOCK:
      return "a socket";
    case S_IFDIR:
      return "a folder";
    case S_IFREG:
      return "a regular file";
    default:
      return "an unknown kind of file";
  }
}

}  // namespace mrd
