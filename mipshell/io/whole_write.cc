#include "mipshell/io/whole_write.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>
#ifdef SYS_openat2
#include <linux/openat2.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "mipshell/io/file_error.h"
#include "shared/signals_held.h"
#include "shared/whole_file.h"

namespace mipshell {

namespace {

// The most symbolic links a write follows, as the system's own limit.
constexpr int kMaxLinks = 40;

// What the signal handler needs to remove the temporary file, in the only
// forms it may touch: the open folder, a fixed buffer with the name in it and
// a flag that says whether a file of that name is ours to remove.
char temp_name[NAME_MAX + 1];
volatile sig_atomic_t temp_folder_fd = -1;
volatile sig_atomic_t temp_exists = 0;

// The signals that end the process by default and after which the
// temporary file is removed.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temp_file_and_end(int signal_number) {
  if (temp_exists) ::unlinkat(temp_folder_fd, temp_name, 0);
  temp_exists = 0;
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  // Blocked until the handler returns, then delivered with its default action.
  ::raise(signal_number);
}

// The ending signals as a set: held off (mrd::SignalsHeld) while the
// temporary file comes into being or goes, so the flag never disagrees with
// the file system, and blocked while the handler runs.
sigset_t ending_signal_set() { return mrd::signal_set(kEndingSignals); }

// The dispositions of one write: the handler above for the ending signals
// and SIGXFSZ ignored, each only where the default action was in force.
// The previous dispositions come back when the object goes away.
class WriteDispositions {
 public:
  WriteDispositions() {
    struct sigaction handler {};
    handler.sa_handler = remove_temp_file_and_end;
    handler.sa_mask = ending_signal_set();
    for (const int s : kEndingSignals) replace_default(s, handler);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    replace_default(SIGXFSZ, ignore);
  }
  ~WriteDispositions() {
    for (std::size_t i = 0; i < count_; ++i) {
      ::sigaction(saved_[i].signal_number, &saved_[i].previous, nullptr);
    }
  }
  WriteDispositions(const WriteDispositions&) = delete;
  WriteDispositions& operator=(const WriteDispositions&) = delete;

 private:
  void replace_default(int signal_number, const struct sigaction& action) {
    struct sigaction previous;
    if (::sigaction(signal_number, nullptr, &previous) != 0) return;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) return;
    if (::sigaction(signal_number, &action, nullptr) != 0) return;
    saved_[count_++] = {signal_number, previous};
  }

  struct SavedDisposition {
    int signal_number;
    struct sigaction previous;
  };
  SavedDisposition saved_[std::size(kEndingSignals) + 1];
  std::size_t count_ = 0;
};

// An open descriptor, closed when the object goes away unless released.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

[[noreturn]] void fail(const std::string& path, int error_number) {
  throw file_error("cannot write", path, errno_text(error_number));
}

[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
  throw file_error("cannot write", path, reason);
}

// The folder and the name of `path`, taken apart at its last slash; "." is
// the folder of a bare name.
std::pair<std::string, std::string> split_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  if (slash == 0) return {"/", path.substr(1)};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// The error for a folder path that the system found not to be one
// (ENOTDIR): names the first leading part of it that exists and is not a
// folder.
[[noreturn]] void refuse_not_a_folder(const std::string& path, const std::string& folder) {
  for (std::size_t end = 1; end <= folder.size(); ++end) {
    if (end < folder.size() && folder[end] != '/') continue;
    const std::string prefix = folder.substr(0, end);
    if (prefix.back() == '/') continue;
    struct stat status;
    if (::stat(prefix.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
      refuse(path, "'" + prefix + "' is not a folder");
    }
  }
  fail(path, ENOTDIR);
}

constexpr const char* kProcLink = "symbolic link through /proc, not followed";

// Opens `folder` (O_PATH) for the write of `path`. No link of /proc's kind (an
// open file or folder of some process rather than a name) is followed on the
// way, where the system can tell them apart. Throws the write's file_error.
int open_folder(const std::string& path, const std::string& folder) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  int fd = -1;
  int error_number = ENOSYS;
#ifdef SYS_openat2
  struct open_how how {};
  how.flags = kFlags;
  how.resolve = RESOLVE_NO_MAGICLINKS;
  fd = static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how));
  error_number = fd < 0 ? errno : 0;
  if (fd < 0 && error_number == ELOOP) {
    // Either such a link or a loop of ordinary links; only the first opens.
    const Descriptor plain(::open(folder.c_str(), kFlags));
    if (plain.get() >= 0) refuse(path, kProcLink);
  }
#endif
  if (fd < 0 && error_number == ENOSYS) {
    fd = ::open(folder.c_str(), kFlags);
    error_number = fd < 0 ? errno : 0;
  }
  if (fd < 0) {
    if (error_number == ENOTDIR) refuse_not_a_folder(path, folder);
    fail(path, error_number);
  }
  return fd;
}

// Refuses to follow the link described by `link_status` in the open folder:
// a link in /proc, and a link in a shared folder (sticky and writable by
// all, as /tmp) that belongs neither to the user nor to the folder's owner,
// which could lead anywhere someone else chose.
void check_link_may_be_followed(const std::string& path, int folder_fd,
                                const struct stat& link_status) {
  struct statfs file_system;
  if (::fstatfs(folder_fd, &file_system) != 0) fail(path, errno);
  if (file_system.f_type == PROC_SUPER_MAGIC) refuse(path, kProcLink);
  struct stat folder_status;
  if (::fstat(folder_fd, &folder_status) != 0) fail(path, errno);
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((folder_status.st_mode & kShared) == kShared && link_status.st_uid != ::geteuid() &&
      link_status.st_uid != folder_status.st_uid) {
    refuse(path, "symbolic link of another user in a shared folder, not followed");
  }
}

// Where the link `name` in the open folder leads, as a path usable from the
// working folder: its text, after the folder when the text is relative.
std::string link_destination(const std::string& path, int folder_fd, const std::string& folder,
                             const std::string& name) {
  char text[PATH_MAX];
  const ssize_t length = ::readlinkat(folder_fd, name.c_str(), text, sizeof text);
  if (length < 0) fail(path, errno);
  if (static_cast<std::size_t>(length) >= sizeof text) fail(path, ENAMETOOLONG);
  if (length == 0) fail(path, ENOENT);
  std::string destination(text, static_cast<std::size_t>(length));
  if (destination[0] == '/' || folder == ".") return destination;
  return folder.back() == '/' ? folder + destination : folder + "/" + destination;
}

// Writes into `name` a temporary name for `target`: ".<name>." with the name cut
// to fit the folder's limit on names, and six random characters.
void make_temp_name(const WriteTarget& target, char (&name)[NAME_MAX + 1]) {
  long name_max = ::fpathconf(target.folder_fd, _PC_NAME_MAX);
  if (name_max <= 0 || name_max > NAME_MAX) name_max = NAME_MAX;
  constexpr std::size_t kAdded = std::char_traits<char>::length("..XXXXXX");
  const std::size_t room =
      static_cast<std::size_t>(name_max) > kAdded ? static_cast<std::size_t>(name_max) - kAdded : 0;
  const std::string kept = target.name.substr(0, std::min(target.name.size(), room));
  const std::string temp = "." + kept + "." + mrd::random_name_suffix();
  std::memcpy(name, temp.c_str(), temp.size() + 1);
}

// Creates the temporary file of `target` in its folder and notes it for the
// signal handler; the ending signals must be blocked. Returns its descriptor.
int create_temp_file(const WriteTarget& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    make_temp_name(target, temp_name);
    const int fd = ::openat(target.folder_fd, temp_name,
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      temp_folder_fd = target.folder_fd;
      temp_exists = 1;
      return fd;
    }
    const int error_number = errno;
    if (error_number == EEXIST) continue;
    // Creating the file changes the folder, not the file: say so.
    if (error_number == EACCES || error_number == EPERM || error_number == EROFS) {
      refuse(target.path, "cannot create a file in the folder '" + target.folder +
                              "': " + errno_text(error_number));
    }
    fail(target.path, error_number);
  }
  fail(target.path, EEXIST);
}

// Gives the temporary file `fd` the mode of a new file or that of the file it
// replaces, with the replaced file's owner and group where the system allows
// it; where it does not, without the setuid, setgid and sticky bits.
void take_over_mode(int fd, const WriteTarget& target) {
  const mrd::ReplacedFile replaced{target.mode, target.owner, target.group};
  if (const int error_number = mrd::give_mode(fd, target.exists ? &replaced : nullptr,
                                              mrd::Ownership::kept_where_allowed)) {
    fail(target.path, error_number);
  }
}

constexpr const char* kChanged = "changed since it was checked";

// Puts the complete temporary file in `target`'s place: under a name that was
// free only if it still is, over an existing file only if it is still the
// one inspected. The ending signals must be blocked. Clears temp_exists
// once the temporary name no longer holds the new file.
void put_in_place(const WriteTarget& target) {
  const mrd::CheckedName checked{target.folder_fd, target.name, target.exists, target.device,
                                 target.inode};
  int error_number = 0;
  switch (mrd::place_file(checked, temp_name, mrd::WithoutOneStepRename::link_free_names,
                          &error_number)) {
    case mrd::Placed::done:
      temp_exists = 0;
      return;
    case mrd::Placed::taken:
      refuse(target.path, "appeared since it was checked");
    case mrd::Placed::changed:
      refuse(target.path, kChanged);
    case mrd::Placed::no_swap:
      refuse(target.path,
             "this file system cannot replace a file in one step; the file is kept as it is");
    case mrd::Placed::not_put_back:
      // What came in its place is not ours to remove: say where it is now.
      temp_exists = 0;
      refuse(target.path, std::string(kChanged) + ", and what was there could not be put back (" +
                              errno_text(error_number) + "); it is now '" + target.folder + "/" +
                              temp_name + "'");
    case mrd::Placed::failed:
      break;
  }
  fail(target.path, error_number);
}

}  // namespace

WriteTarget::WriteTarget(WriteTarget&& other) noexcept { *this = std::move(other); }

WriteTarget& WriteTarget::operator=(WriteTarget&& other) noexcept {
  if (this == &other) return *this;
  if (folder_fd >= 0) ::close(folder_fd);
  path = std::move(other.path);
  file = std::move(other.file);
  folder = std::move(other.folder);
  name = std::move(other.name);
  folder_fd = std::exchange(other.folder_fd, -1);
  if (file_fd >= 0) ::close(file_fd);
  file_fd = std::exchange(other.file_fd, -1);
  exists = other.exists;
  device = other.device;
  inode = other.inode;
  mode = other.mode;
  owner = other.owner;
  group = other.group;
  return *this;
}

WriteTarget::~WriteTarget() {
  if (folder_fd >= 0) ::close(folder_fd);
  if (file_fd >= 0) ::close(file_fd);
}

WriteTarget inspect_write_target(const std::string& path) {
  if (path.empty()) fail(path, ENOENT);
  if (path.back() == '/') {
    // Only a folder can be named so, and a folder is never written over.
    const Descriptor folder(open_folder(path, path));
    fail(path, EISDIR);
  }
  std::string current = path;
  for (int links = 0;; ++links) {
    auto [folder, name] = split_path(current);
    Descriptor folder_fd(open_folder(path, folder));
    // Opened (O_PATH, which opens neither a FIFO nor a device) rather than
    // looked at: what is held open is what the write compares with later.
    Descriptor file_fd(::openat(folder_fd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    const bool exists = file_fd.get() >= 0 && ::fstat(file_fd.get(), &status) == 0;
    if (!exists) {
      const int error_number = errno;
      // Nothing is created through a link: where it leads may not be where
      // the user thinks.
      if (error_number == ENOENT && links > 0) {
        refuse(path, "symbolic link to '" + current + "', which does not exist");
      }
      if (error_number != ENOENT) fail(path, error_number);
    } else if (S_ISLNK(status.st_mode)) {
      if (links == kMaxLinks) fail(path, ELOOP);
      check_link_may_be_followed(path, folder_fd.get(), status);
      current = link_destination(path, folder_fd.get(), folder, name);
      continue;
    } else if (S_ISDIR(status.st_mode)) {
      fail(path, EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
      // Renaming over a device or a pipe would put a plain file in its place.
      refuse(path, "not a regular file");
    }
    WriteTarget target;
    target.path = path;
    target.file = current;
    target.folder = std::move(folder);
    target.name = std::move(name);
    target.folder_fd = folder_fd.release();
    target.exists = exists;
    target.file_fd = file_fd.release();
    if (target.exists) {
      target.device = status.st_dev;
      target.inode = status.st_ino;
      target.mode = status.st_mode;
      target.owner = status.st_uid;
      target.group = status.st_gid;
    }
    return target;
  }
}

void write_file_atomically(const WriteTarget& target,
                           const std::function<void(BufferedFile&)>& fill) {
  if (target.folder_fd < 0) fail(target.path, EBADF);
  const WriteDispositions dispositions;
  int fd;
  {
    const mrd::SignalsHeld blocked(ending_signal_set());
    fd = create_temp_file(target);
  }
  try {
    BufferedFile out(fd, target.path);
    fill(out);
    out.flush();
    take_over_mode(fd, target);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(target.path, errno);
    const mrd::SignalsHeld blocked(ending_signal_set());
    put_in_place(target);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    const mrd::SignalsHeld blocked(ending_signal_set());
    if (temp_exists) ::unlinkat(target.folder_fd, temp_name, 0);
    temp_exists = 0;
    throw;
  }
}

void write_file_atomically(const std::string& path,
                           const std::function<void(BufferedFile&)>& fill) {
  write_file_atomically(inspect_write_target(path), fill);
}

}  // namespace mipshell
