/*
 * Checks replace_file and remove_earlier_file against real files, links, FIFOs, sockets, devices
 * and folders. The table tests make new scratch folders for each case, put something under the
 * target name, make the call and compare the file system with what was there before. Errors are
 * compared as text, an empty string meaning success. Folder listings are compared too, so that a
 * temporary file left behind fails the test. The ownership test makes its call in a child process,
 * because giving up root cannot be undone.
 */
#include "src/common/output_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/main/run_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const auto kWriteText = [](std::ostream& out) { out << "new text\n"; };

// The message of what `call` throws, or "" when it throws nothing.
template <typename Call>
std::string error_of(Call call) {
  // std::filesystem errors also derive from std::runtime_error and are caught here. An exception
  // of another kind passes through and fails the test.
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

// A socket bound under `path`; the socket itself is closed again, the name stays.
bool make_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short, so sun_path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool bound =
      fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

// Where the cases plant things: the folder of the target and another one.
struct Places {
  // Members are initialized in the order of their declaration, so both folders must stand before
  // the paths made from them.
  mrd_test::ScratchDir dir{"mrd-replace"};
  mrd_test::ScratchDir elsewhere{"mrd-elsewhere"};
  std::string target = dir.file("model.lp");
  std::string outside = elsewhere.file("outside");
};

// What stands under the name before and how the write must end: the text
// written to a regular file under the name, or through the links to where
// they lead (the links staying), or an error that leaves everything as it
// was. `plant` returns a reason to skip the case, or "".
TEST(ReplaceFile, ReplacesOnlyARegularFileFollowingLinksToIt) {
  enum class Ends { in_place, through_link, refused };
  static const struct {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so a case gets its paths
    // only through Places.
    std::string (*plant)(const Places&);
    Ends ends;
    const char* error;  // after "<target>: ", for refused cases
  } cases[] = {
      {"nothing", [](const Places&) { return std::string(); }, Ends::in_place, ""},
      {"an old file",
       [](const Places& at) {
         // The old text is longer than the new one, so a write over it without truncation would
         // leave a tail that the comparison finds.
         mrd_test::write_file(at.target, "old text that is longer\n");
         return std::string();
       },
       Ends::in_place, ""},
      {"a hard link to a file elsewhere",
       [](const Places& at) {
         // The target must end as a file of its own: its link count is 1 afterwards, and the other
         // name still holds "outside\n".
         fs::create_hard_link(at.outside, at.target);
         return std::string();
       },
       Ends::in_place, ""},
      {"a symbolic link to a file elsewhere",
       [](const Places& at) {
         fs::create_symlink(at.outside, at.target);
         return std::string();
       },
       Ends::through_link, ""},
      {"a relative link to a relative link to a file elsewhere",
       [](const Places& at) {
         // Each link is relative to the folder that holds it, and the two folders differ.
         // Resolving both against the target's folder or the working directory would miss the
         // file.
         fs::create_symlink("outside", at.elsewhere.file("middle"));
         fs::create_symlink(fs::relative(at.elsewhere.file("middle"), at.dir.path()), at.target);
         return std::string();
       },
       Ends::through_link, ""},
      {"a link to a missing file in a folder that exists",
       [](const Places& at) {
         // The loop has already created this file, so it is removed to leave the link dangling.
         // The write must then create it where the link leads.
         fs::remove(at.outside);
         fs::create_symlink(at.outside, at.target);
         return std::string();
       },
       Ends::through_link, ""},
      {"a link into a missing folder",
       [](const Places& at) {
         fs::create_symlink("missing/model.lp", at.target);
         return std::string();
       },
       Ends::refused, "cannot open for writing: No such file or directory"},
      {"a link to itself",
       [](const Places& at) {
         fs::create_symlink("model.lp", at.target);
         return std::string();
       },
       Ends::refused, "cannot replace: Too many levels of symbolic links"},
      {"a FIFO",
       [](const Places& at) {
         // A plain open for writing waits until a FIFO has a reader, so a refusal that came only
         // after such an open could hang the test.
         return ::mkfifo(at.target.c_str(), 0644) == 0 ? "" : "no FIFO: " + at.target;
       },
       Ends::refused, "cannot replace: it is a FIFO; only a regular file is replaced"},
      {"a socket",
       [](const Places& at) {
         return make_socket(at.target) ? std::string() : "no socket: " + at.target;
       },
       Ends::refused, "cannot replace: it is a socket; only a regular file is replaced"},
      {"a device node (as /dev/null)",
       [](const Places& at) {
         if (::mknod(at.target.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return std::string();
         return "mknod is not allowed here (" + std::string(std::strerror(errno)) +
                "); it needs root outside a user namespace";
       },
       Ends::refused, "cannot replace: it is a character device; only a regular file is replaced"},
      {"a link to a device",
       [](const Places& at) {
         // Writes to /dev/full fail for lack of space, so a write that reached the device would
         // give another message than the expected refusal.
         fs::create_symlink("/dev/full", at.target);
         return std::string();
       },
       Ends::refused,
       "cannot replace: it leads to /dev/full, a character device; only a regular file is "
       "replaced"},
      {"a folder",
       [](const Places& at) {
         // The inner folder keeps the target from being empty, so a plain rmdir could not clear it
         // away.
         fs::create_directories(at.target + "/kept");
         return std::string();
       },
       Ends::refused, "cannot replace: it is a folder; only a regular file is replaced"},
  };
  for (const auto& c : cases) {
    const Places at;
    // This comes before plant, because the hard link needs an existing file and the missing-file
    // case removes it.
    mrd_test::write_file(at.outside, "outside\n");
    const std::string skip = c.plant(at);
    if (!skip.empty()) {
      // The case is skipped by hand because GTEST_SKIP would end the whole test and lose the cases
      // after it.
      std::cout << "[ SKIPPED  ] " << c.what << ": " << skip << "\n";
      continue;
    }
    // Zeroed because lstat fails when nothing was planted. The in_place checks, which that case
    // uses, do not read it.
    struct stat before = {};
    ::lstat(at.target.c_str(), &before);
    // Listed before the call, so that a temporary file left beside a link's destination shows up
    // as an extra entry.
    const std::vector<std::string> outside_before = at.elsewhere.entries();

    const std::string error = error_of([&] { mrd::replace_file(at.target, kWriteText); });

    struct stat after = {};
    // lstat describes the name itself and not where a link leads. In all three endings something
    // must stand under the name.
    ASSERT_EQ(::lstat(at.target.c_str(), &after), 0) << c.what;
    switch (c.ends) {
      case Ends::in_place:
        EXPECT_EQ(error, "") << c.what;
        EXPECT_TRUE(S_ISREG(after.st_mode)) << c.what;
        EXPECT_EQ(after.st_nlink, 1u) << c.what;
        EXPECT_EQ(mrd_test::read_file(at.target), "new text\n") << c.what;
        EXPECT_EQ(mrd_test::read_file(at.outside), "outside\n") << c.what;
        break;
      case Ends::through_link:
        EXPECT_EQ(error, "") << c.what;
        EXPECT_TRUE(S_ISLNK(after.st_mode)) << c.what;
        // The same inode shows that the link itself was kept and not made anew.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(mrd_test::read_file(at.outside), "new text\n") << c.what;
        // The listing was empty if the link's destination was missing, and then the new file is
        // the one entry expected. Otherwise the listing must not change.
        EXPECT_EQ(at.elsewhere.entries(),
                  outside_before.empty() ? std::vector<std::string>{"outside"} : outside_before)
            << c.what;
        break;
      case Ends::refused:
        EXPECT_EQ(error, at.target + ": " + c.error) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(mrd_test::read_file(at.outside), "outside\n") << c.what;
        EXPECT_EQ(at.elsewhere.entries(), outside_before) << c.what;
        break;
    }
    // Holds for all three endings: the target is the only name in its folder, so no temporary file
    // is left after success or refusal.
    EXPECT_EQ(at.dir.entries(), std::vector<std::string>{"model.lp"}) << c.what;
  }
}

// An overwrite keeps the old file's permission bits; setuid, setgid and
// sticky go when the file changes hands. Another owner needs root: the write
// is made by a child process that has become nobody.
TEST(ReplaceFile, KeepsPermissionBitsButNotSetuidSetgidOrStickyForAnotherOwner) {
  // User 65534 makes the write, so the first two cases keep their owner and all their bits. The
  // other two files belong to root: 06755 loses 06000 and becomes 0755, 01640 loses 01000 and
  // becomes 0640. The mode 0440 shows that the old file needs no write permission to be replaced.
  static const struct {
    const char* what;
    uid_t old_owner;
    mode_t old_mode;
    mode_t new_mode;
  } cases[] = {
      {"own file without write permission", 65534, 0440, 0440},
      {"own setuid file", 65534, 04750, 04750},
      {"root's setuid and setgid file", 0, 06755, 0755},
      {"root's sticky file", 0, 01640, 0640},
  };
  if (::geteuid() != 0) GTEST_SKIP() << "files of another owner need root to make";
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mrd-owner");
    const fs::path folder = dir.path() / "shared";
    fs::create_directory(folder);
    // The child is no longer root, so it needs search permission on the outer folder and, through
    // the ownership set next, the right to create and rename files in the inner one.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const std::string target = (folder / "model.lp").string();
    mrd_test::write_file(target, "old\n");
    // The owner is set before the mode because chown may clear the setuid and setgid bits.
    ASSERT_EQ(::chown(target.c_str(), c.old_owner, c.old_owner), 0) << c.what;
    ASSERT_EQ(::chmod(target.c_str(), c.old_mode), 0) << c.what;

    // The child gives up root for good, while the parent keeps it for the checks and for preparing
    // the next case.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The groups go first, since after setuid the process may no longer change them. Exit status
      // 2 means that this step failed, 1 that replace_file threw.
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
        ::_exit(2);
      }
      ::_exit(error_of([&] { mrd::replace_file(target, kWriteText); }).empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The status is printed undecoded: on Linux 256 stands for exit status 1 and 512 for exit
    // status 2.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": " << status;

    struct stat after;
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The new owner is the writer in the root cases too, so the old file was replaced and not
    // rewritten in place.
    EXPECT_EQ(after.st_uid, 65534u) << c.what;
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    EXPECT_EQ(after.st_mode & 07777, c.new_mode) << c.what;
    EXPECT_EQ(mrd_test::read_file(target), "new text\n") << c.what;
  }
}

// The writer throws after part of its text is out. The exception must reach the caller, and
// neither that text nor a temporary file may remain.
TEST(ReplaceFile, ErrorOfTheWriterLeavesTheOldFile) {
  mrd_test::ScratchDir dir;
  const std::string target = dir.file("model.lp");
  mrd_test::write_file(target, "old\n");
  EXPECT_THROW(mrd::replace_file(target,
                                 [](std::ostream& out) {
                                   out << "half";
                                   throw std::runtime_error("model.lp: cannot write");
                                 }),
               std::runtime_error);
  EXPECT_EQ(mrd_test::read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.lp"});
}

// A regular file goes (a hard link's other name keeps it); anything else
// stays, and the message names it.
TEST(RemoveEarlierFile, RemovesOnlyARegularFile) {
  static const struct {
    const char* what;
    // The second path lies in another folder and is used only by the cases that link to an
    // existing file.
    void (*plant)(const std::string& target, const std::string& outside);
    const char* error;  // after "<target>: cannot remove the log of an earlier run: "
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, ""},
      {"an old file",
       [](const std::string& target, const std::string&) { mrd_test::write_file(target, "x"); },
       ""},
      {"a hard link",
       [](const std::string& target, const std::string& outside) {
         fs::create_hard_link(outside, target);
       },
       ""},
      {"a symbolic link",
       [](const std::string& target, const std::string& outside) {
         fs::create_symlink(outside, target);
       },
       "it is a symbolic link; only a regular file is removed"},
      {"a dangling link",
       [](const std::string& target, const std::string&) { fs::create_symlink("missing", target); },
       "it is a symbolic link; only a regular file is removed"},
      {"a FIFO",
       [](const std::string& target, const std::string&) {
         // ASSERT_EQ returns only from this lambda, so the checks in the loop still run after a
         // failure here.
         ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
       },
       "it is a FIFO; only a regular file is removed"},
      {"a folder",
       [](const std::string& target, const std::string&) {
         // A folder with something in it, so that a plain rmdir could not remove it either.
         fs::create_directories(target + "/kept");
       },
       "it is a folder; only a regular file is removed"},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir;
    mrd_test::ScratchDir elsewhere;
    const std::string target = dir.file(mrd::kLogFile);
    const std::string outside = elsewhere.file("outside");
    mrd_test::write_file(outside, "outside\n");
    c.plant(target, outside);
    struct stat before = {};
    // False only when nothing was planted, a case that must succeed without an error.
    const bool existed = ::lstat(target.c_str(), &before) == 0;

    const std::string error = error_of([&] { mrd::remove_earlier_file(target, "log"); });

    struct stat after = {};
    const bool exists = ::lstat(target.c_str(), &after) == 0;
    // An empty error marks the cases where the name must be gone afterwards, whether or not it was
    // there before.
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "") << c.what;
      EXPECT_FALSE(exists) << c.what;
      EXPECT_TRUE(dir.entries().empty()) << c.what;
    } else {
      EXPECT_EQ(error, target + ": cannot remove the log of an earlier run: " + c.error) << c.what;
      // Stops here if either lstat failed, since the inode and mode compared below would then mean
      // nothing.
      ASSERT_TRUE(existed && exists) << c.what;
      EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
      EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
      EXPECT_EQ(dir.entries(), std::vector<std::string>{mrd::kLogFile}) << c.what;
    }
    // Checked in every case: removing a hard link must leave the other name's text, and a symbolic
    // link must not be followed.
    EXPECT_EQ(mrd_test::read_file(outside), "outside\n") << c.what;
  }
}

}  // namespace
