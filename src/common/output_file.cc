#include "src/common/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "shared/file_error.h"
#include "shared/signals_held.h"
#include "shared/whole_file.h"

namespace mrd {
namespace {

// How often a check and the swap that follows it are tried again when what
// stands under the name changes between the two.
constexpr int kAttempts = 4;

// Links followed from one name before giving up, as the kernel does.
constexpr int kMaxLinks = 40;

// Why a file system without renameat2's flags (NFS, say) gets no file: any
// other way would leave a moment in which another file could be replaced.
const char* const kNoSwap =
    "this file system cannot swap or place files in one step (renameat2: Invalid argument)";

// Throws "<file_name>: <what>: <reason of error>", or without the reason
// when `error` is 0.
[[noreturn]] void fail(const std::string& file_name, const std::string& what, int error = errno) {
  if (error == 0) throw file_error(what, file_name);
  throw file_error(what, file_name, errno_text(error));
}

// The signals that end a process by default and come from outside it, held
// back (SignalsHeld) while a file is replaced or removed: a signal that
// arrives meanwhile takes effect afterwards, by which time no temporary file
// is left.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXFSZ, SIGXCPU, SIGVTALRM, SIGPROF};

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder part of `name` with its final '/', or "" for a bare name.
std::string folder_of(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

// The name that a chain of symbolic links starting at `path` leads to, and
// what stands there. `path` itself when it is no link.
struct Target {
  std::string name;
  bool exists = false;
  bool through_link = false;
  struct stat status = {};
};

Target find_target(const std::string& path) {
  Target target;
  target.name = path;
  for (int links = 0;; ++links) {
    if (::lstat(target.name.c_str(), &target.status) != 0) {
      if (errno != ENOENT) fail(path, "cannot replace");
      return target;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    if (links == kMaxLinks) fail(path, "cannot replace", ELOOP);
    std::vector<char> buffer(static_cast<std::size_t>(target.status.st_size) + 256);
    const ssize_t length = ::readlink(target.name.c_str(), buffer.data(), buffer.size());
    if (length < 0) fail(path, "cannot replace");
    if (static_cast<std::size_t>(length) == buffer.size()) continue;  // grew meanwhile: again
    const std::string leads_to(buffer.data(), static_cast<std::size_t>(length));
    target.name = leads_to.front() == '/' ? leads_to : folder_of(target.name) + leads_to;
    target.through_link = true;
  }
}

// A temporary file beside `name` holding `bytes`: created exclusively (a
// link planted under the temporary name makes mkostemp pick another name,
// never follow it), written, given its mode and closed. The caller removes
// it. `old` is the regular file it is to replace, or null.
std::string write_temporary(const std::string& path, const std::string& name,
                            const std::string& bytes, const struct stat* old) {
  std::string temp_name = name + ".XXXXXX";
  int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
  if (fd < 0) fail(path, "cannot open for writing");
  const auto give_up = [&](const char* what, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp_name.c_str());
    fail(path, what, error);
  };
  if (const int error = write_all(fd, bytes.data(), bytes.size())) give_up("cannot write", error);
  const ReplacedFile replaced =
      old != nullptr ? ReplacedFile{old->st_mode, old->st_uid, old->st_gid} : ReplacedFile{};
  if (const int error = give_mode(fd, old != nullptr ? &replaced : nullptr, Ownership::writer)) {
    give_up("cannot write", error);
  }
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) give_up("cannot close", errno);
  return temp_name;
}

// Why `target` is not replaced, when it stands and is not a regular file.
std::string refusal(const Target& target, const char* verb) {
  const std::string kind = file_kind(target.status.st_mode);
  const std::string only = std::string("; only a regular file is ") + verb;
  if (target.through_link) return "it leads to " + target.name + ", " + kind + only;
  return "it is " + kind + only;
}

// A random name beside `name`, for renaming a file aside. Whether it is
// free is left to RENAME_NOREPLACE.
std::string name_beside(const std::string& name) { return name + "." + random_name_suffix(); }

}  // namespace

std::ofstream open_output_file(const std::string& file_name) {
  errno = 0;
  std::ofstream out(file_name, std::ios::out | std::ios::trunc);
  if (!out.is_open()) fail(file_name, "cannot open for writing");
  errno = 0;
  return out;
}

// errno is cleared when the file is opened and not again per line: a write
// that fails in the middle of a line leaves its reason there for end_line.
void end_line(std::ostream& out, const std::string& file_name) {
  out << '\n';
  out.flush();
  if (!out) fail(file_name, "cannot write");
}

void close_output_file(std::ofstream& out, const std::string& file_name) {
  errno = 0;
  out.close();
  if (out.fail()) fail(file_name, "cannot close");
}

void replace_file(const std::string& path, const std::function<void(std::ostream&)>& write) {
  std::ostringstream text;
  write(text);
  const std::string bytes = text.str();

  const SignalsHeld held(signal_set(kEndingSignals));
  for (int attempt = 1;; ++attempt) {
    const Target target = find_target(path);
    if (target.exists && !S_ISREG(target.status.st_mode)) {
      throw file_error("cannot replace", path, refusal(target, "replaced"));
    }
    const std::string temp_name =
        write_temporary(path, target.name, bytes, target.exists ? &target.status : nullptr);
    const auto give_up = [&](int error) {
      ::unlink(temp_name.c_str());
      if (error == EINVAL) throw file_error("cannot replace", path, kNoSwap);
      fail(path, "cannot replace", error);
    };
    const CheckedName checked{AT_FDCWD, target.name, target.exists, target.status.st_dev,
                              target.status.st_ino};
    int error = 0;
    switch (place_file(checked, temp_name, WithoutOneStepRename::refuse, &error)) {
      case Placed::done:
        return;
      case Placed::no_swap:
        give_up(EINVAL);
        break;
      case Placed::failed:
        give_up(error);
        break;
      case Placed::not_put_back:
        fail(path, "cannot replace: what stood there changed, and was left as " + temp_name, error);
      case Placed::taken:
      case Placed::changed:
        // Checked and tried again, a few times.
        if (attempt == kAttempts) {
          if (target.exists && error != ENOENT) {
            ::unlink(temp_name.c_str());
            throw file_error("cannot replace", path, "it keeps changing while it is replaced");
          }
          give_up(error);
        }
        ::unlink(temp_name.c_str());
        continue;
    }
  }
}

void remove_earlier_file(const std::string& path, const std::string& what) {
  const std::string action = "cannot remove the " + what + " of an earlier run";
  const SignalsHeld held(signal_set(kEndingSignals));
  for (int attempt = 1;; ++attempt) {
    struct stat checked;
    if (::lstat(path.c_str(), &checked) != 0) {
      if (errno == ENOENT) return;
      fail(path, action);
    }
    if (!S_ISREG(checked.st_mode)) {
      throw file_error(action, path,
                       "it is " + file_kind(checked.st_mode) + "; only a regular file is removed");
    }
    // Renamed aside first, so that what is removed is what was checked.
    const std::string aside = name_beside(path);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EINVAL) throw file_error(action, path, kNoSwap);
      if ((errno != ENOENT && errno != EEXIST) || attempt == kAttempts) fail(path, action);
      continue;
    }
    struct stat moved;
    if (::lstat(aside.c_str(), &moved) == 0 && same_file(moved, checked)) {
      if (::unlink(aside.c_str()) != 0) fail(path, action);
      return;
    }
    if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
      fail(path, action + ": what stood there changed, and was left as " + aside);
    }
    if (attempt == kAttempts) {
      throw file_error(action, path, "it keeps changing while it is removed");
    }
  }
}

}  // namespace mrd
