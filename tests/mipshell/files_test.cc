// Writing files whole or not at all: the content appears under the target's
// name only when everything was written, with the permission bits of the
// file it replaces, and no temporary file survives, not even a signal that
// ends the process mid-write or a file-size limit.
#include "mipshell/io/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "tests/mipshell/test_support.h"

namespace {

using mipshell::BufferedFile;
using mipshell::write_file_atomically;
using mrd_test::read_file;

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
  // This keeps the test honest about size: each line has at least 24 bytes, so 300000 of them make
  // over 7 million, well above the 3145728 asked for here.
  EXPECT_GT(expected.size(), std::size_t{3} << 20);
  EXPECT_EQ(read_file(target), expected);
  // The folder must hold the target and nothing else, which also shows that the temporary file is
  // gone.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

// The umask in force while an object lives; the previous one afterwards.
struct ScopedUmask {
  // umask can only be read by setting it, so one call both installs the new mask and yields the
  // old one. The mask belongs to the whole process, and leaving it changed would affect later
  // tests.
  explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous); }
  mode_t previous;
};

mode_t permission_bits(const std::string& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // The mask drops the file type and keeps the nine access bits together with set-user-ID,
  // set-group-ID and sticky.
  return status.st_mode & 07777;
}

TEST(AtomicWrite, KeepsThePermissionBitsOfTheFileItReplaces) {
  // Several of these cannot come from creating a file under the umask below: 0666 would shrink to
  // 0644. A target of 0444 can still be replaced, since renaming over a file needs write access to
  // the folder and not to the file.
  static const mode_t modes[] = {0600, 0640, 0444, 0751, 0604, 0666};
  for (const mode_t mode : modes) {
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string target = dir.file("out");
    // The longer old text would show through at the end if the new one were written over it in
    // place.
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
  static const mode_t masks[] = {022, 077, 027, 0, 0777};
  for (const mode_t mask : masks) {
    // The folder has to exist before the mask is set: under 0777 it would be created with no
    // permissions, and an ordinary user could put nothing in it.
    mrd_test::ScratchDir dir("mipshell-test");
    const std::string target = dir.file("out");
    {
      const ScopedUmask scoped(mask);
      write_file_atomically(target, [](BufferedFile& out) { out.append("new\n"); });
    }
    // With 027 this gives 0640, and with 0777 it gives 0. Only the bits are checked, because an
    // ordinary user could not open a file of mode 0 to read it back.
    EXPECT_EQ(permission_bits(target), 0666 & ~mask) << std::oct << mask;
  }
}

TEST(AtomicWrite, WritesEveryNameTheFolderAccepts) {
  mrd_test::ScratchDir dir("mipshell-test");
  const long name_max = ::pathconf(dir.path().string().c_str(), _PC_NAME_MAX);
  // pathconf answers -1 when there is no limit or on an error, and this stops the test then too.
  ASSERT_GT(name_max, 8);
  static const struct {
    long beyond_limit;  // the name's length less the folder's limit
    // With the common limit of 255 the lengths are 1, 247, 248, 254, 255 and 256. The long names
    // matter because the temporary name is made from the target's: with a full 255-byte name
    // inside, it would be too long although the target itself fits.
    bool accepted;
  } cases[] = {{-254, true}, {-8, true}, {-7, true}, {-1, true}, {0, true}, {1, false}};
  for (const auto& c : cases) {
    if (name_max + c.beyond_limit < 1) continue;
    const std::string name(static_cast<std::size_t>(name_max + c.beyond_limit), 'n');
    const std::string target = dir.file(name);
    try {
      write_file_atomically(target, [](BufferedFile& out) { out.append("x\n"); });
      EXPECT_TRUE(c.accepted) << name.size();
      EXPECT_EQ(read_file(target), "x\n") << name.size();
      EXPECT_EQ(dir.entries(), std::vector<std::string>{name}) << name.size();
      // One folder serves all the cases here, so each file must go before the next case lists the
      // entries.
      std::filesystem::remove(target);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.accepted) << name.size() << ": " << e.what();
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
      {"no_such_folder/out", ENOENT},  // the temporary file cannot be created
      {"folder", EISDIR},              // it can, but not be renamed over a folder
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    // The folder is made in both cases, so the same listing is expected whether creating or
    // renaming failed.
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    const std::string target = dir.file(c.target);
    try {
      write_file_atomically(target, [](BufferedFile& out) { out.append("x\n"); });
      ADD_FAILURE() << "no error for " << c.target;
    } catch (const std::runtime_error& e) {
      // The reason must be that of the step that failed, even though removing the temporary file
      // comes after it and makes system calls of its own.
      EXPECT_EQ(std::string(e.what()), target + ": cannot write: " + std::strerror(c.reason))
          << c.target;
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder"}) << c.target;
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder"))) << c.target;
  }
}

TEST(AtomicWrite, LeavesTheTargetAloneWhenFillingFails) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string target = dir.file("out");
  mrd_test::write_file(target, "old\n");
  EXPECT_THROW(write_file_atomically(target,
                                     [](BufferedFile& out) {
                                       // The throw comes after 3 MiB were handed over, so the
                                       // failure strikes in the middle of the content and not
                                       // before its start.
                                       out.append(std::string(3 << 20, 'x'));
                                       throw std::runtime_error("formatting failed");
                                     }),
               std::runtime_error);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

TEST(AtomicWrite, RefusesToReplaceWhatIsNotARegularFile) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string pipe = dir.file("pipe");
  // Nobody has the other end open, so a writer that opened the pipe would hang here, and one that
  // renamed over it would turn it into a regular file. The checks after the refusal use stat,
  // which does not open the pipe.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  try {
    write_file_atomically(pipe, [](BufferedFile& out) { out.append("x\n"); });
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), pipe + ": cannot write: not a regular file");
  }
  struct stat status;
  ASSERT_EQ(::stat(pipe.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe"});
}

// How a child process that was writing target ended, and what it left.
struct InterruptedWrite {
  bool signalled;
  // The signal's number if signalled is true, the exit status otherwise.
  int signal_or_status;
  std::vector<std::string> entries_mid_write;  // the folder while it waited
};

// Forks a child that sets signal_number to action (SIG_DFL or SIG_IGN) and
// writes target; its fill writes a block, tells the parent, and waits for a
// byte from it. The parent sends the signal, then the byte.
InterruptedWrite interrupt_write(const mrd_test::ScratchDir& dir, const std::string& target,
                                 int signal_number, void (*action)(int)) {
  // Both pipes must exist before the fork, so that parent and child share them.
  int to_parent[2];
  int to_child[2];
  EXPECT_EQ(::pipe(to_parent), 0);
  EXPECT_EQ(::pipe(to_child), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(signal_number, action);
    // Every way out of the child is _exit, so it never returns into the test or runs destructors
    // and exit handlers on its copy of the parent's state. The codes 10 and 11 tell a failed
    // report from a failed write.
    try {
      write_file_atomically(target, [&](BufferedFile& out) {
        out.append(std::string(100000, 'x'));
        // The flush comes before the report, so the block has left the buffer by the time the
        // parent acts.
        out.flush();
        char byte = 'w';
        if (::write(to_parent[1], &byte, 1) != 1) ::_exit(10);
        // A signal that is caught can interrupt the read, which then has to be started again;
        // ending the wait early would let the write finish too soon.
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
  // This blocks until the child is inside its fill, so the listing that follows is taken during
  // the write and before any signal.
  EXPECT_EQ(::read(to_parent[0], &byte, 1), 1);
  result.entries_mid_write = dir.entries();
  ::kill(child, signal_number);
  // The child either died of the signal or waits for the byte.
  EXPECT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  // The parent keeps its copy of to_child[0] until now on purpose: if the child is already dead,
  // writing the byte to a pipe without any reader would raise SIGPIPE in the test itself.
  for (const int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) ::close(fd);
  result.signalled = WIFSIGNALED(status);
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
    // Taking entry 0 as the temporary file relies on sorted names, where '.' comes before 'o'.
    EXPECT_EQ(result.entries_mid_write[0].rfind(".out.", 0), 0u) << c.signal_number;
    EXPECT_EQ(result.signalled, c.ends) << c.signal_number;
    EXPECT_EQ(result.signal_or_status, c.ends ? c.signal_number : 0) << c.signal_number;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"}) << c.signal_number;
    // An ended process leaves the 4 bytes of "old\n"; one that ignored the signal goes on to put
    // its block of 100000 in place.
    EXPECT_EQ(read_file(target).size(), c.ends ? 4u : 100000u) << c.signal_number;
  }
}

// This is never meant to run: no signal is raised, and only its address is compared.
extern "C" void note_signal(int) {}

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
    struct sigaction before;
    ASSERT_EQ(::sigaction(c.signal_number, &set, &before), 0);
    void (*during)(int) = nullptr;
    write_file_atomically(dir.file("out"), [&](BufferedFile& out) {
      struct sigaction now;
      ::sigaction(c.signal_number, nullptr, &now);
      // The disposition is read inside the fill because that is when the writer's own handling is
      // in force.
      during = now.sa_handler;
      out.append("x\n");
    });
    struct sigaction after;
    // One call puts back what the test found and reports what the writer left, before any check
    // can fail.
    ASSERT_EQ(::sigaction(c.signal_number, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, c.action) << c.signal_number;
    // Only a default action is replaced while writing.
    EXPECT_EQ(during == c.action, c.action != SIG_DFL) << c.signal_number;
  }
}

TEST(AtomicWrite, AFileSizeLimitFailsTheWriteCleanly) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string target = dir.file("out");
  mrd_test::write_file(target, "old\n");
  // The limit is set in a child because an ordinary process cannot raise its hard limit again.
  const pid_t child = ::fork();
  if (child == 0) {
    // Crossing the limit sends SIGXFSZ, which by default ends the process. The write can fail with
    // EFBIG only if that signal does not kill it, and 3 MiB goes far beyond these 65536 bytes.
    const rlimit limit{65536, 65536};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    try {
      write_file_atomically(target,
                            [](BufferedFile& out) { out.append(std::string(3 << 20, 'x')); });
    } catch (const std::runtime_error& e) {
      const std::string expected = target + ": cannot write: " + std::strerror(EFBIG);
      ::_exit(e.what() == expected ? 0 : 12);
    }
    ::_exit(11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by SIGXFSZ would be caught here, with the signal named.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

}  // namespace
