// Writing files whole or not at all: the content appears under the target's
// name only when everything was written, with the permission bits of the
// file it replaces, and no temporary file survives, not even a signal that
// ends the process mid-write or a file-size limit. Only the regular file
// that was inspected is ever replaced: links are followed and stay, what is
// not a regular file is refused and never opened, a name that changed after
// it was inspected is left as it is, and someone else's file never comes back
// as a set-user-ID file of the writer.
#include "mipshell/io/whole_write.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/mipshell/io/blocked_opener.h"
#include "tests/mipshell/test_support.h"

namespace {

using mipshell::BufferedFile;
using mipshell::write_file_atomically;
using mipshell_test::BlockedOpener;
using mrd_test::read_file;

// The fill callback appends each line both to the file and to expected, so the comparison covers
// the whole text and not just its size.
TEST(AtomicWrite, WritesLargeContentWhole) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string target = dir.file("out");
  std::string expected;
  write_file_atomically(target, [&expected](BufferedFile& out) {
    for (int i = 0; i < 300000; ++i) {
      const std::string line = "  <variable index=\"" + std::to_string(i) + "\"/>\n";
      expected += line;
      out.append(line);
    }
  });
  // Guards the test against being made too small. The lines hold 23 fixed characters plus the
  // digits of the index, 8,588,890 bytes in total, well above the 3,145,728 asked for here.
  EXPECT_GT(expected.size(), std::size_t{3} << 20);
  EXPECT_EQ(read_file(target), expected);
  // The folder lists the target and nothing else, so the temporary file written beside it has
  // gone.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

// The umask in force while an object lives; the previous one afterwards.
struct ScopedUmask {
  // umask() sets the new mask and returns the old one, so this one initializer does both. The mask
  // belongs to the whole process, not to a thread or a file.
  explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous); }
  mode_t previous;
};

// Uses stat, so for a link it reports the bits of the file the link leads to. The mask 07777 keeps
// the set-user-ID, set-group-ID and sticky bits along with the nine ordinary ones.
mode_t permission_bits(const std::string& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(AtomicWrite, KeepsThePermissionBitsOfTheFileItReplaces) {
  // 0444 must work too: replacing a name takes permission on the folder, not on the file. 0666
  // shows that the umask is not applied to a replacement, since 022 would turn it into 0644.
  static const mode_t modes[] = {0600, 0640, 0444, 0751, 0604, 0666};
  for (const mode_t mode : modes) {
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string target = dir.file("out");
    // The old text is longer than the new one, so that writing in place without truncating would
    // leave a tail for the content check to find.
    mrd_test::write_file(target, "old content that is longer than the new one\n");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    {
      const ScopedUmask mask(022);  // would give 0644 to a new file
      write_file_atomically(target, [](BufferedFile& out) { out.append("new\n"); });
    }
    EXPECT_EQ(read_file(target), "new\n") << std::oct << mode;
    EXPECT_EQ(permission_bits(target), mode) << std::oct << mode;
  }
}

TEST(AtomicWrite, GivesANewFileTheUsualPermissions) {
  // The expected modes are 0644, 0600, 0640, 0666 and 0. With the last mask the new file can be
  // opened by nobody but the superuser, yet the write itself has to succeed.
  static const mode_t masks[] = {022, 077, 027, 0, 0777};
  for (const mode_t mask : masks) {
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string target = dir.file("out");
    {
      const ScopedUmask scoped(mask);
      write_file_atomically(target, [](BufferedFile& out) { out.append("new\n"); });
    }
    // Checks the mode alone. stat needs no permission on the file itself, whereas reading the
    // content back would fail for an ordinary user when the mode is 0.
    EXPECT_EQ(permission_bits(target), 0666 & ~mask) << std::oct << mask;
  }
}

TEST(AtomicWrite, WritesEveryNameTheFolderAccepts) {
  mrd_test::ScratchDir dir("mipshell-test");
  // The limit belongs to the file system that holds the folder, so it is asked for rather than
  // assumed. pathconf returns -1 on failure or when there is no limit, and the assertion below
  // then stops the test.
  const long name_max = ::pathconf(dir.path().string().c_str(), _PC_NAME_MAX);
  ASSERT_GT(name_max, 8);
  // With a limit of 255 the lengths tried are 1, 247, 248, 254, 255 and 256. Names close to the
  // limit matter because a temporary name made by adding characters to them would no longer fit.
  static const struct {
    long beyond_limit;  // the name's length less the folder's limit
    bool accepted;
  } cases[] = {{-254, true}, {-8, true}, {-7, true}, {-1, true}, {0, true}, {1, false}};
  for (const auto& c : cases) {
    // On a file system with a short limit the difference can be zero or negative: 143 - 254 is
    // -111, which the cast to size_t below would turn into an enormous length.
    if (name_max + c.beyond_limit < 1) continue;
    const std::string name(static_cast<std::size_t>(name_max + c.beyond_limit), 'n');
    const std::string target = dir.file(name);
    try {
      write_file_atomically(target, [](BufferedFile& out) { out.append("x\n"); });
      // Reached when nothing was thrown, so a name one character too long that is accepted fails
      // here. The catch branch holds the opposite check.
      EXPECT_TRUE(c.accepted) << name.size();
      EXPECT_EQ(read_file(target), "x\n") << name.size();
      EXPECT_EQ(dir.entries(), std::vector<std::string>{name}) << name.size();
      // The cases share one folder, and the checks on its entries expect it to be empty before the
      // next name is written.
      std::filesystem::remove(target);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.accepted) << name.size() << ": " << e.what();
      // The message starts with the target as the caller gave it and ends with the system's text
      // for the error, not with something about the temporary file's name.
      EXPECT_EQ(std::string(e.what()), target + ": cannot write: " + std::strerror(ENAMETOOLONG));
      EXPECT_TRUE(dir.entries().empty()) << name.size();
    }
  }
}

TEST(AtomicWrite, FailsCleanlyWhenTheTargetCannotBeWritten) {
  static const struct {
    const char* target;
    int reason;
  } cases[] = {
      {"no_such_folder/out", ENOENT},  // no folder to create the temporary file in
      {"folder", EISDIR},              // a folder is never written over
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    // The folder is made in both cases, so one expected listing serves both, and in the second
    // case it is itself the target.
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    const std::string target = dir.file(c.target);
    try {
      write_file_atomically(target, [](BufferedFile& out) { out.append("x\n"); });
      // Without this line a write that wrongly succeeded would skip the catch block and go
      // unreported there.
      ADD_FAILURE() << "no error for " << c.target;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), target + ": cannot write: " + std::strerror(c.reason))
          << c.target;
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder"}) << c.target;
    // Shows that the folder was not taken as a place to put the file in, nor used for a temporary
    // file.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder"))) << c.target;
  }
}

TEST(AtomicWrite, LeavesTheTargetAloneWhenFillingFails) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string target = dir.file("out");
  mrd_test::write_file(target, "old\n");
  // The callback's own exception has to come out of the write, after the temporary file is
  // removed. The macro checks its type, not its text.
  EXPECT_THROW(write_file_atomically(target,
                                     [](BufferedFile& out) {
                                       // Three MiB are handed over before the failure, so the
                                       // write is well advanced when it has to be undone.
                                       out.append(std::string(3 << 20, 'x'));
                                       throw std::runtime_error("formatting failed");
                                     }),
               std::runtime_error);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

// How a child process that was writing target ended, and what it left.
struct InterruptedWrite {
  bool signalled;
  // The signal's number when signalled is true, otherwise the exit status: 0 for a finished write,
  // 10 when the child could not tell the parent, 11 when the write threw.
  int signal_or_status;
  std::vector<std::string> entries_mid_write;  // the folder while it waited
};

// Forks a child that sets signal_number to action (SIG_DFL or SIG_IGN) and
// writes target; its fill writes a block, tells the parent, and waits for a
// byte from it. The parent sends the signal, then the byte.
InterruptedWrite interrupt_write(const mrd_test::ScratchDir& dir, const std::string& target,
                                 int signal_number, void (*action)(int)) {
  // One pipe for each direction, made before the fork so that both processes hold them. Element 0
  // is the end to read from and element 1 the end to write to.
  int to_parent[2];
  int to_child[2];
  EXPECT_EQ(::pipe(to_parent), 0);
  EXPECT_EQ(::pipe(to_child), 0);
  // The child leaves by _exit on every path, so it never returns into the test framework and runs
  // none of the destructors or exit handlers it inherited from the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(signal_number, action);
    try {
      write_file_atomically(target, [&](BufferedFile& out) {
        out.append(std::string(100000, 'x'));
        // Pushes the block out of the buffer before the parent is told, so that the signal arrives
        // when content has already gone to the file.
        out.flush();
        char byte = 'w';
        if (::write(to_parent[1], &byte, 1) != 1) ::_exit(10);
        // A read cut short by a signal is tried again; otherwise the write could go on before the
        // parent had sent its byte.
        while (::read(to_child[0], &byte, 1) < 0 && errno == EINTR) {
        }
      });
    } catch (...) {
      ::_exit(11);
    }
    ::_exit(0);
  }
  InterruptedWrite result{false, -1, {}};
  char byte;
  // Blocks until the child is inside its fill callback. Listing the folder or sending the signal
  // earlier could catch the child before it had created its temporary file.
  EXPECT_EQ(::read(to_parent[0], &byte, 1), 1);
  // Has to come before the signal and the answering byte, because either of them may lead to the
  // temporary file's removal.
  result.entries_mid_write = dir.entries();
  ::kill(child, signal_number);
  // The child either died of the signal or waits for the byte.
  EXPECT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  // The pipes are closed only after the child has ended. As the parent still holds the reading end
  // of to_child, its byte can be written even when the child is already dead, instead of raising
  // SIGPIPE in the test.
  for (const int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) ::close(fd);
  result.signalled = WIFSIGNALED(status);
  // WTERMSIG has a meaning only for a child ended by a signal and WEXITSTATUS only for one that
  // exited, hence the choice.
  result.signal_or_status = result.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  return result;
}

TEST(AtomicWrite, AProcessEndedMidWriteLeavesNoTemporaryFile) {
  static const struct {
    int signal_number;
    void (*action)(int);  // the disposition before the write
    bool ends;            // whether the process ends by the signal
  } cases[] = {
      {SIGINT, SIG_DFL, true},  {SIGTERM, SIG_DFL, true},
      {SIGHUP, SIG_DFL, true},  {SIGTERM, SIG_IGN, false},  // an ignored signal stays ignored
      {SIGHUP, SIG_IGN, false},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string target = dir.file("out");
    mrd_test::write_file(target, "old\n");
    const auto result = interrupt_write(dir, target, c.signal_number, c.action);
    // The write was under way: the target and its temporary sibling.
    ASSERT_EQ(result.entries_mid_write.size(), 2u) << c.signal_number;
    // rfind with position 0 tests for a prefix. The temporary name is looked for first because the
    // listing is in name order and '.' sorts before 'o'.
    EXPECT_EQ(result.entries_mid_write[0].rfind(".out.", 0), 0u) << c.signal_number;
    EXPECT_EQ(result.signalled, c.ends) << c.signal_number;
    // A process that ends must end by the very signal it was sent, not by an exit status, so that
    // its parent can see why. One that ignores the signal finishes and exits with 0.
    EXPECT_EQ(result.signal_or_status, c.ends ? c.signal_number : 0) << c.signal_number;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"}) << c.signal_number;
    // 4 is the length of the old text with its newline, and 100000 that of the block the child
    // appends: an interrupted write leaves the old file, an ignored signal the new one.
    EXPECT_EQ(read_file(target).size(), c.ends ? 4u : 100000u) << c.signal_number;
  }
}

// A handler that is neither the default nor SIG_IGN. It does nothing because the test compares its
// address and raises no signal.
extern "C" void note_signal(int) {}

// Three kinds of disposition are tried: default, ignored and a handler of the caller's. The fill
// callback looks at what is installed during the write, and the test looks again afterwards.
TEST(AtomicWrite, RestoresTheSignalDispositionsItFound) {
  static const struct {
    int signal_number;
    void (*action)(int);
  } cases[] = {
      {SIGINT, SIG_DFL},     {SIGTERM, SIG_DFL},     {SIGHUP, SIG_DFL},     {SIGXFSZ, SIG_DFL},
      {SIGINT, SIG_IGN},     {SIGTERM, SIG_IGN},     {SIGHUP, SIG_IGN},     {SIGXFSZ, SIG_IGN},
      {SIGINT, note_signal}, {SIGTERM, note_signal}, {SIGHUP, note_signal},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    struct sigaction set {};
    set.sa_handler = c.action;
    sigemptyset(&set.sa_mask);
    // The disposition the test process had, put back at the end of the case so that one case does
    // not influence the next.
    struct sigaction before;
    ASSERT_EQ(::sigaction(c.signal_number, &set, &before), 0);
    void (*during)(int) = nullptr;
    write_file_atomically(dir.file("out"), [&](BufferedFile& out) {
      struct sigaction now;
      ::sigaction(c.signal_number, nullptr, &now);
      // Recorded here because the callback runs while the write's own dispositions are in force.
      // Passing a null new action to sigaction just queries.
      during = now.sa_handler;
      out.append("x\n");
    });
    struct sigaction after;
    // One call does two things: it puts the test's earlier disposition back and reports the one
    // the write left behind.
    ASSERT_EQ(::sigaction(c.signal_number, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, c.action) << c.signal_number;
    // Only a default action is replaced while writing.
    EXPECT_EQ(during == c.action, c.action != SIG_DFL) << c.signal_number;
  }
}

// Going over the limit raises SIGXFSZ, whose default action ends the process. The write has to
// survive that and report EFBIG as an ordinary error, leaving the old file in place.
TEST(AtomicWrite, AFileSizeLimitFailsTheWriteCleanly) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string target = dir.file("out");
  mrd_test::write_file(target, "old\n");
  // The limit is set in a child because it holds for a whole process, and an ordinary user cannot
  // raise a hard limit again once it is lowered.
  const pid_t child = ::fork();
  if (child == 0) {
    // 64 KiB for both the soft and the hard limit, against content of 3 MiB, so the limit is met
    // partway through.
    const rlimit limit{65536, 65536};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    try {
      write_file_atomically(target,
                            [](BufferedFile& out) { out.append(std::string(3 << 20, 'x')); });
    } catch (const std::runtime_error& e) {
      // The child reports by its exit status: 0 for the right message, 12 for another one, 11 when
      // the write succeeded and 10 when the limit could not be set.
      const std::string expected = target + ": cannot write: " + std::strerror(EFBIG);
      ::_exit(e.what() == expected ? 0 : 12);
    }
    ::_exit(11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

// The error text of what body throws, or "" when it throws nothing.
std::string error_of(const std::function<void()>& body) {
  // Catches std::runtime_error and what derives from it. Other exceptions go on to the caller, so
  // a test does not mistake them for a refusal with a message.
  try {
    body();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Writes a fixed text that differs from the "old" content the tests put in place, so that a reader
// of the file can tell whether the write took effect.
void write_new(const std::string& target) {
  write_file_atomically(target, [](BufferedFile& out) { out.append("new\n"); });
}

// Device and inode number together tell one file from another, even when name and content are
// alike. The type is kept as well because the number of a deleted file may be used again.
struct Identity {
  bool exists;
  dev_t device;
  ino_t inode;
  // The S_IFMT part of the mode alone, so a change of permission bits does not count as another
  // file.
  mode_t type;
};

// What is at path itself (a link is not followed).
Identity identity_of(const std::string& path) {
  struct stat status;
  // Any failure of lstat counts as nothing being there. The other fields are then zero, so two
  // absent files compare as the same.
  if (::lstat(path.c_str(), &status) != 0) return {false, 0, 0, 0};
  return {true, status.st_dev, status.st_ino, status.st_mode & S_IFMT};
}

// Content is not compared, so a file rewritten in place still counts as the same; tests that care
// read it separately.
bool same(const Identity& a, const Identity& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.type == b.type;
}

// An error is returned as text in parentheses instead of being thrown, so that a failed comparison
// shows why the link could not be read.
std::string link_text(const std::string& path) {
  std::error_code error;
  const auto text = std::filesystem::read_symlink(path, error);
  return error ? "(no link: " + error.message() + ")" : text.string();
}

TEST(AtomicWrite, FollowsLinksAndReplacesTheFileTheyLeadTo) {
  static const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // name, text; @ the folder
    const char* target;
    const char* file;  // where inspection says the links lead, in the folder
  } cases[] = {
      {"relative link", {{"out", "real"}}, "out", "real"},
      {"into a subfolder", {{"out", "sub/real"}}, "out", "sub/real"},
      {"out of a subfolder", {{"sub/out", "../real"}}, "sub/out", "sub/../real"},
      {"absolute link", {{"out", "@/real"}}, "out", "real"},
      {"chain of links", {{"out", "sub/mid"}, {"sub/mid", "../real"}}, "out", "sub/../real"},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    // Both files exist in every case, with the same content and mode, so writing to the wrong one
    // is noticed below.
    for (const char* real : {"real", "sub/real"}) {
      mrd_test::write_file(dir.file(real), "old\n");
      ASSERT_EQ(::chmod(dir.file(real).c_str(), 0640), 0);
    }
    for (const auto& [name, text] : c.links) {
      std::string resolved = text;
      // The folder's path is known only at run time, so the table marks it with @: "@/real"
      // becomes the scratch folder's path followed by "/real".
      if (resolved[0] == '@') resolved = dir.path().string() + resolved.substr(1);
      // The link's text comes first and its own name second. In the chain, out is made before
      // sub/mid exists, which works because a link may point to nothing.
      std::filesystem::create_symlink(resolved, dir.file(name));
    }
    const std::string target = dir.file(c.target);
    std::string expected_file = dir.file(c.file);
    if (c.links.back().second[0] == '@') expected_file = dir.path().string() + "/" + c.file;
    // A relative link is read from the folder that holds it, and the path is not tidied: sub/out
    // with the text ../real gives sub/../real.
    EXPECT_EQ(mipshell::inspect_write_target(target).file, expected_file) << c.name;
    const auto before = mrd_test::files_below(dir.path());

    write_new(target);

    EXPECT_EQ(read_file(dir.file(c.file)), "new\n") << c.name;
    EXPECT_EQ(permission_bits(dir.file(c.file)), 0640u) << c.name;
    for (const auto& [name, text] : c.links) {
      const std::string now = link_text(dir.file(name));
      // The first comparison serves relative links. For an absolute one the @ is dropped and the
      // folder's path put in front, as was done when the link was made.
      EXPECT_TRUE(now == text || now == dir.path().string() + text.substr(1))
          << c.name << ": " << now;
    }
    // No other file changed, none came or stayed behind.
    EXPECT_EQ(mrd_test::files_below(dir.path()), before) << c.name;
    // Normalising turns sub/../real into real, so the path can be compared with the plain names in
    // the loop below.
    const auto written = std::filesystem::path(dir.file(c.file)).lexically_normal();
    for (const char* real : {"real", "sub/real"}) {
      if (dir.file(real) != written) {
        EXPECT_EQ(read_file(dir.file(real)), "old\n") << c.name << ": " << real;
      }
    }
  }
}

// Each refusal must name its reason and leave the folder as it was. The one folder serves all the
// cases, so the checks after each of them also protect the next.
TEST(AtomicWrite, RefusesWhatItMustNotReplaceAndSaysWhy) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string d = dir.path().string();
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  mrd_test::write_file(dir.file("plain"), "plain\n");
  mrd_test::write_file(dir.file("log"), "the log\n");
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  // The log stays open through the cases so that its entry under /proc/self/fd exists. Following
  // that entry would lead to a regular file, which the content check on the log would show as
  // overwritten.
  const int log_fd = ::open(dir.file("log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(log_fd, 0);
  const std::string log_fd_path = "/proc/self/fd/" + std::to_string(log_fd);
  static const std::pair<const char*, const char*> links[] = {
      {"to_fifo", "fifo"},  {"to_folder", "folder"}, {"dangling", "missing"},
      {"loop_a", "loop_b"}, {"loop_b", "loop_a"},    {"to_plain_below", "plain/x"},
  };
  for (const auto& [name, text] : links) std::filesystem::create_symlink(text, dir.file(name));
  std::filesystem::create_symlink(log_fd_path, dir.file("to_log"));
  const std::string proc_link = "symbolic link through /proc, not followed";
  // A trailing slash asks for a folder, so plain/ is refused for the same reason as plain/x. For
  // to_plain_below the message names the component that is at fault, not the link.
  const struct {
    std::string target;
    std::string reason;
  } cases[] = {
      {d + "/folder", std::strerror(EISDIR)},
      {d + "/folder/", std::strerror(EISDIR)},
      {d + "/plain/", "'" + d + "/plain' is not a folder"},
      {d + "/plain/x", "'" + d + "/plain' is not a folder"},
      {d + "/to_plain_below", "'" + d + "/plain' is not a folder"},
      {d + "/no_such_folder/out", std::strerror(ENOENT)},
      {d + "/fifo", "not a regular file"},
      {d + "/to_fifo", "not a regular file"},
      {d + "/to_folder", std::strerror(EISDIR)},
      {d + "/dangling", "symbolic link to '" + d + "/missing', which does not exist"},
      {d + "/loop_a", std::strerror(ELOOP)},
      // The open log file of the process, by its magic link and by a link to
      // it; the working folder through /proc (the scratch folder here).
      {d + "/to_log", proc_link},
      {log_fd_path, proc_link},
      {"/proc/self/cwd/new", proc_link},
  };
  // Makes the scratch folder the working folder, so that a write that followed /proc/self/cwd
  // would leave a file called new where the listing below finds it.
  const mrd_test::InsideFolder inside(dir.path());
  const auto before = dir.entries();  // names only: a loop of links has no status
  const Identity fifo = identity_of(dir.file("fifo"));
  for (const auto& c : cases) {
    // The message begins with the target as it was given, even when the trouble lies further along
    // a link.
    EXPECT_EQ(error_of([&] { write_new(c.target); }), c.target + ": cannot write: " + c.reason)
        << c.target;
    EXPECT_EQ(dir.entries(), before) << c.target;
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder"))) << c.target;
    EXPECT_EQ(read_file(dir.file("log")), "the log\n") << c.target;
    EXPECT_EQ(read_file(dir.file("plain")), "plain\n") << c.target;
    // The same inode and type as before: the FIFO was not replaced by a new one or by a regular
    // file.
    EXPECT_TRUE(same(identity_of(dir.file("fifo")), fifo)) << c.target;
    EXPECT_EQ(link_text(dir.file("to_log")), log_fd_path) << c.target;
  }
  ::close(log_fd);
}

TEST(AtomicWrite, NeverOpensAFifo) {
  // The FIFO is tried under its own name and through a link, since a link is resolved before the
  // type of the file is judged.
  for (const char* target : {"fifo", "link"}) {
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("fifo", dir.file("link"));
    // Opening a FIFO for reading waits until someone opens it for writing, so this reader reveals
    // any such attempt by the write.
    const BlockedOpener reader(fifo, O_RDONLY);
    EXPECT_EQ(error_of([&] { write_new(dir.file(target)); }),
              dir.file(target) + ": cannot write: not a regular file");
    // Opening the FIFO for writing would have let the reader go on.
    EXPECT_FALSE(reader.released_within(300)) << target;
    // With O_NONBLOCK this open fails with ENXIO when nobody is reading, so its success shows that
    // the reader was there.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_GE(writer, 0) << std::strerror(errno);
    // The counterpart of the check above: a real writer does release the reader, so its earlier
    // waiting was no fault of the detector.
    EXPECT_TRUE(reader.released_within(10000)) << target;
    ::close(writer);
  }
}

// Between inspection and write, what replace does to the name in folder.
struct Replacement {
  const char* name;
  bool existed;  // whether the name held a file when it was inspected
  // Run after the inspection and before the write, in place of another process that changes the
  // folder in between.
  void (*replace)(const mrd_test::ScratchDir& dir);
  bool needs_root;  // a device node may only be made by the superuser
  // The end of the message, after the target and "cannot write: ". A name that held a file has
  // "changed", one that was free has "appeared".
  const char* reason;
  std::vector<std::string> entries_after;
};

// Inspection and writing are called separately here, which lets the test change the name between
// the two at a known moment rather than race for it.
TEST(AtomicWrite, LeavesANameThatChangedSinceItWasCheckedAsItIs) {
  static const Replacement cases[] = {
      {"a FIFO in place of the file",
       true,
       [](const mrd_test::ScratchDir& dir) {
         ::unlink(dir.file("out").c_str());
         ::mkfifo(dir.file("out").c_str(), 0644);
       },
       false,
       "changed since it was checked",
       {"out"}},
      {"a device in place of the file",
       true,
       [](const mrd_test::ScratchDir& dir) {
         ::unlink(dir.file("out").c_str());
         ::mknod(dir.file("out").c_str(), S_IFCHR | 0666, makedev(1, 3));
       },
       true,
       "changed since it was checked",
       {"out"}},
      {"another file renamed over it",
       true,
       [](const mrd_test::ScratchDir& dir) {
         // The newcomer is a regular file just like the old one, so the type alone cannot give the
         // change away; the file's identity has to.
         mrd_test::write_file(dir.file("other"), "other\n");
         ::rename(dir.file("other").c_str(), dir.file("out").c_str());
       },
       false,
       "changed since it was checked",
       {"out"}},
      {"a link in place of the file",
       true,
       [](const mrd_test::ScratchDir& dir) {
         // The link leads to a regular file, so checking what lies behind the name would not be
         // enough: the name itself has to be examined.
         mrd_test::write_file(dir.file("other"), "other\n");
         ::unlink(dir.file("out").c_str());
         ::symlink("other", dir.file("out").c_str());
       },
       false,
       "changed since it was checked",
       {"other", "out"}},
      {"the file removed",
       true,
       [](const mrd_test::ScratchDir& dir) { ::unlink(dir.file("out").c_str()); },
       false,
       "changed since it was checked",
       {}},
      {"a file where the name was free",
       false,
       [](const mrd_test::ScratchDir& dir) { mrd_test::write_file(dir.file("out"), "other\n"); },
       false,
       "appeared since it was checked",
       {"out"}},
      {"a FIFO where the name was free",
       false,
       [](const mrd_test::ScratchDir& dir) { ::mkfifo(dir.file("out").c_str(), 0644); },
       false,
       "appeared since it was checked",
       {"out"}},
  };
  for (const auto& c : cases) {
    if (c.needs_root && ::geteuid() != 0) continue;
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string target = dir.file("out");
    if (c.existed) mrd_test::write_file(target, "old\n");
    const mipshell::WriteTarget inspected = mipshell::inspect_write_target(target);
    EXPECT_EQ(inspected.exists, c.existed) << c.name;
    c.replace(dir);
    // Taken after the replacement, because it is the newcomer that must survive, not the file that
    // was inspected.
    const Identity replaced = identity_of(target);
    // Only a regular file is read. Opening a FIFO for reading would block the test, as nobody
    // writes to it.
    const std::string content = replaced.type == S_IFREG ? read_file(target) : "";

    // Passes the inspected result on. Giving the path again would start a fresh inspection, which
    // would see the replacement as the state to work from.
    EXPECT_EQ(error_of([&] {
                write_file_atomically(inspected, [](BufferedFile& out) { out.append("new\n"); });
              }),
              target + ": cannot write: " + c.reason)
        << c.name;

    // When the file was removed, both identities are absent and equal, which shows that the write
    // did not create the name again.
    EXPECT_TRUE(same(identity_of(target), replaced)) << c.name;
    if (replaced.type == S_IFREG) {
      EXPECT_EQ(read_file(target), content) << c.name;
    }
    EXPECT_EQ(dir.entries(), c.entries_after) << c.name;
  }
}

// Runs body in a child process as the user uid and group gid when the test
// runs as the superuser, as the test's own user otherwise. Returns what body
// threw, "" when nothing; a child that failed otherwise fails the test.
std::string error_in_child_as(uid_t uid, gid_t gid, const std::function<void()>& body) {
  // An exception cannot cross from one process to another, so its text is sent through a pipe,
  // while the exit status tells whether the child itself worked.
  int report[2];
  EXPECT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    // The order matters: once the user is changed, the process may no longer change its groups.
    // Setting the real, effective and saved ids together leaves no way back to the superuser.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                             ::setresuid(uid, uid, uid) != 0)) {
      ::_exit(10);
    }
    const std::string error = error_of(body);
    ::_exit(::write(report[1], error.data(), error.size()) == static_cast<ssize_t>(error.size())
                ? 0
                : 11);
  }
  ::close(report[1]);
  std::string error;
  char block[512];
  // Reads until the pipe's end, which comes when the child exits because the parent has already
  // closed its own writing end. Reading before waiting also keeps a long message from blocking the
  // child on a full pipe.
  for (ssize_t got; (got = ::read(report[0], block, sizeof block)) > 0;) {
    error.append(block, static_cast<std::size_t>(got));
  }
  ::close(report[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return error;
}

// Both numbers serve as group ids too, and they need not belong to an existing account, since the
// system calls take plain numbers.
constexpr uid_t kOtherUser = 65534;  // nobody
constexpr uid_t kThirdUser = 4321;   // no one in particular

TEST(AtomicWrite, KeepsTheOwnerOrDropsTheSpecialBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to other users";
  // A writer that can give the new file the old owner and group keeps the whole mode, as 06775 for
  // the superuser. Otherwise the file becomes the writer's and loses the set-user-ID and
  // set-group-ID bits: 06777 and 02777 both become 0777.
  static const struct {
    const char* name;
    uid_t writer;  // with the group of the same number
    uid_t owner;   // of the file before, with the group of the same number
    gid_t group;
    mode_t mode;
    uid_t owner_after;
    gid_t group_after;
    mode_t mode_after;
  } cases[] = {
      {"the superuser over another user's file", 0, kThirdUser, kThirdUser, 06775, kThirdUser,
       kThirdUser, 06775},
      {"the superuser over its own file of another group", 0, 0, kThirdUser, 02775, 0, kThirdUser,
       02775},
      {"a user over another user's file", kOtherUser, kThirdUser, kThirdUser, 06777, kOtherUser,
       kOtherUser, 0777},
      {"a user over a file of another group", kOtherUser, kOtherUser, kThirdUser, 02777, kOtherUser,
       kOtherUser, 0777},
      {"a user over its own file", kOtherUser, kOtherUser, kOtherUser, 06775, kOtherUser,
       kOtherUser, 06775},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    // Lets the child's user pass through the scratch folder. Without this the write could fail on
    // the way to the target.
    ASSERT_EQ(::chmod(dir.path().string().c_str(), 0755), 0);
    const std::string shared = dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    // Set again because mkdir applies the umask. A sticky folder would stop the other user from
    // replacing a file that is not theirs.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);  // a folder everyone may change, not sticky
    const std::string target = shared + "/out";
    mrd_test::write_file(target, "old\n");
    ASSERT_EQ(::chown(target.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);  // after chown, which clears the bits

    EXPECT_EQ(error_in_child_as(c.writer, c.writer, [&] { write_new(target); }), "") << c.name;

    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(read_file(target), "new\n") << c.name;
    EXPECT_EQ(status.st_uid, c.owner_after) << c.name;
    EXPECT_EQ(status.st_gid, c.group_after) << c.name;
    // Compares the special bits as well as the ordinary ones, since keeping or dropping them is
    // the point of the cases.
    EXPECT_EQ(status.st_mode & 07777, c.mode_after)
        << c.name << ": " << std::oct << (status.st_mode & 07777);
  }
}

// A writable file is not enough: the replacement has to be created in the folder first. The error
// therefore names the folder, so that the user does not look for the cause in the file's own mode.
TEST(AtomicWrite, NamesTheFolderThatCannotBeChanged) {
  mrd_test::ScratchDir dir("mipshell-test");
  // The scratch folder has to be passable for the other user, so that the refusal comes from the
  // locked folder inside it.
  ASSERT_EQ(::chmod(dir.path().string().c_str(), 0755), 0);
  const std::string locked = dir.file("locked");
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  const std::string target = locked + "/out";
  mrd_test::write_file(target, "old\n");
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);  // the file may be written, its folder not
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

  // Run as another user because the superuser is not held back by folder permissions. Without
  // superuser rights the test's own user meets the same refusal, as 0555 denies writing to the
  // owner too.
  EXPECT_EQ(error_in_child_as(kOtherUser, kOtherUser, [&] { write_new(target); }),
            target + ": cannot write: cannot create a file in the folder '" + locked +
                "': " + std::strerror(EACCES));

  EXPECT_EQ(read_file(target), "old\n");
  // Gives the owner the right to change the folder again, which removing its file needs when the
  // test is not run by the superuser.
  ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
  EXPECT_EQ(mrd_test::files_below(dir.path()), std::set<std::string>{"locked/out"});
}

TEST(AtomicWrite, FollowsNoOtherUsersLinkInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string shared = dir.file("shared");
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  // The combination of writable for everyone and sticky is what makes the folder a shared one. A
  // separate chmod is needed because the umask may have narrowed the mode given to mkdir.
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);  // as /tmp
  // Lies outside the shared folder, so the link is the sole path from there to this file.
  mrd_test::write_file(dir.file("precious"), "precious\n");
  const std::string link = shared + "/out";
  ASSERT_EQ(::symlink(dir.file("precious").c_str(), link.c_str()), 0);
  // lchown changes the owner of the link itself; chown would follow it and give away the file
  // behind it.
  ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);

  EXPECT_EQ(
      error_of([&] { write_new(link); }),
      link + ": cannot write: symbolic link of another user in a shared folder, not followed");
  // The refusal must come before the file behind the link is touched, even though the superuser
  // running the test would be allowed to replace it.
  EXPECT_EQ(read_file(dir.file("precious")), "precious\n");
  EXPECT_EQ(link_text(link), dir.file("precious"));

  // The user's own link there is followed.
  ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
  // The folder, link text and file are as before and only the link's owner differs, so ownership
  // is what decided the refusal.
  write_new(link);
  EXPECT_EQ(read_file(dir.file("precious")), "new\n");
  EXPECT_EQ(link_text(link), dir.file("precious"));
}

}  // namespace
