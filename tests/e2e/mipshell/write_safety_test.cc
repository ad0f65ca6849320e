// The built shell's write command as a user meets it: a link followed after
// the question, a name changed while the question waits (the shell is
// driven through pipes, the name replaced between question and answer), and
// /dev/stdout, /dev/stdin and /dev/stderr in a /dev of the test's own,
// mounted in a private mount namespace, which must survive a write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "src/solver/outside_solver.h"
#include "tests/mipshell/test_support.h"
#include "tests/support/run_command.h"

namespace {

using ShellWriteSafety = mipshell_test::ShellFilesTest;
using mipshell_test::contains;
using mrd_test::read_file;

// The built shell with its standard input and output (standard error with
// it) on pipes of the test, started in a folder of the test's choosing.
class PipedShell {
 public:
  explicit PipedShell(const std::string& folder) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_sigpipe_);  // a shell that ended early
    int in[2];
    int out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::signal(SIGPIPE, SIG_DFL);
      if (::chdir(folder.c_str()) != 0 || ::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 ||
          ::dup2(out[1], 2) < 0) {
        ::_exit(126);
      }
      ::execl(MIPSHELL_EXE, MIPSHELL_EXE, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_shell_ = in[1];
    from_shell_ = out[0];
  }
  ~PipedShell() {
    if (to_shell_ >= 0) ::close(to_shell_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(from_shell_);
    ::sigaction(SIGPIPE, &previous_sigpipe_, nullptr);
  }
  PipedShell(const PipedShell&) = delete;
  PipedShell& operator=(const PipedShell&) = delete;

  void send(const std::string& text) {
    EXPECT_EQ(::write(to_shell_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // Reads the shell's output until it holds part; false when the output
  // ended or a minute passed first.
  bool wait_for(const std::string& part) {
    while (!contains(output_, part)) {
      if (!read_some(60000)) return false;
    }
    return true;
  }

  // Ends the shell's input, reads the rest of its output and returns its
  // exit status (-1 when it did not exit normally).
  int finish() {
    ::close(to_shell_);
    to_shell_ = -1;
    while (read_some(60000)) {
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& output() const { return output_; }

 private:
  bool read_some(int milliseconds) {
    pollfd ready{from_shell_, POLLIN, 0};
    if (::poll(&ready, 1, milliseconds) <= 0) return false;
    char block[4096];
    const ssize_t got = ::read(from_shell_, block, sizeof block);
    if (got <= 0) return false;
    output_.append(block, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int to_shell_ = -1;
  int from_shell_ = -1;
  std::string output_;
  struct sigaction previous_sigpipe_ {};
};

const std::string kSolve = "read " + mipshell_test::fixture("continuous.lp") + "\nopt\n";

struct Identity {
  dev_t device;
  ino_t inode;
  mode_t type;
};

Identity identity_of(const std::string& path) {
  struct stat status;
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return {status.st_dev, status.st_ino, status.st_mode & S_IFMT};
}

TEST_F(ShellWriteSafety, RefusesANameChangedBetweenTheQuestionAndTheAnswer) {
  static const struct {
    const char* name;
    void (*replace)(const std::string& target);
    bool needs_root;  // a device node may only be made by the superuser
  } cases[] = {
      {"a FIFO",
       [](const std::string& target) {
         ::unlink(target.c_str());
         ::mkfifo(target.c_str(), 0644);
       },
       false},
      {"a device",
       [](const std::string& target) {
         ::unlink(target.c_str());
         ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3));
       },
       true},
      {"another regular file",
       [](const std::string& target) {
         const std::string other = target + "-other";
         mrd_test::write_file(other, "other\n");
         ::rename(other.c_str(), target.c_str());
       },
       false},
  };
  for (const auto& c : cases) {
    if (c.needs_root && ::geteuid() != 0) continue;
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file("out");
    mrd_test::write_file(target, "old\n");
    PipedShell shell(dir.path().string());
    shell.send(kSolve + "write out\n");
    ASSERT_TRUE(shell.wait_for("File 'out' exists; overwrite? (y/n) ")) << shell.output();
    c.replace(target);
    const Identity replaced = identity_of(target);
    shell.send("y\nquit\n");

    EXPECT_EQ(shell.finish(), 1) << c.name << "\n" << shell.output();
    EXPECT_TRUE(
        contains(shell.output(), "Error: out: cannot write: changed since it was checked\n"))
        << c.name << "\n"
        << shell.output();
    const Identity now = identity_of(target);
    EXPECT_EQ(now.device, replaced.device) << c.name;
    EXPECT_EQ(now.inode, replaced.inode) << c.name;
    EXPECT_EQ(now.type, replaced.type) << c.name;
    if (replaced.type == S_IFREG) {
      EXPECT_EQ(read_file(target), "other\n") << c.name;
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"}) << c.name;
  }
}

TEST_F(ShellWriteSafety, AsksAboutALinkAndReplacesTheFileItLeadsTo) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  ASSERT_EQ(::mkdir(dir.file("results").c_str(), 0755), 0);
  mrd_test::write_file(dir.file("results/solution"), "old\n");
  std::filesystem::create_symlink("results/solution", dir.file("link"));
  PipedShell shell(dir.path().string());
  shell.send(kSolve + "write link\n");
  ASSERT_TRUE(shell.wait_for("File 'link' exists; overwrite? (y/n) ")) << shell.output();
  shell.send("y\nquit\n");

  EXPECT_EQ(shell.finish(), 0) << shell.output();
  EXPECT_TRUE(contains(shell.output(), "Solution written to 'link'.\n")) << shell.output();
  EXPECT_EQ(std::filesystem::read_symlink(dir.file("link")), "results/solution");
  EXPECT_EQ(read_file(dir.file("results/solution")).rfind("<?xml", 0), 0u);
  EXPECT_EQ(mrd_test::files_below(dir.path()), (std::set<std::string>{"link", "results/solution"}));
}

TEST_F(ShellWriteSafety, LeavesTheStandardStreamLinksOfAPrivateDevAlone) {
  // Everything that touches /dev happens in a mount namespace of its own,
  // over a tmpfs mounted there; the system's /dev is never seen.
  const std::string unshare = ::geteuid() == 0
                                  ? "unshare --mount --propagation private"
                                  : "unshare --mount --propagation private --map-root-user";
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const auto probe =
      mrd_test::run_in(dir.path().string(), unshare + " sh -c 'mount -t tmpfs none /dev'");
  if (probe.exit_status != 0) {
    GTEST_SKIP() << "no private mount namespace with a /dev of its own here: " << probe.err;
  }

  mrd_test::write_file(dir.file("script"), kSolve +
                                               "write /dev/stdout\ny\n"
                                               "write /dev/stdin\ny\n"
                                               "write /dev/stderr\ny\nquit\n");
  const std::string script_before = read_file(dir.file("script"));
  mrd_test::write_file(dir.file("inside.sh"),
                       "mount -t tmpfs none /dev || exit 20\n"
                       "ln -s /proc/self/fd/0 /dev/stdin || exit 21\n"
                       "ln -s /proc/self/fd/1 /dev/stdout || exit 21\n"
                       "ln -s /proc/self/fd/2 /dev/stderr || exit 21\n"
                       "mknod -m 666 /dev/null c 1 3 2> mknod.err\n" +
                           mrd::shell_quote(MIPSHELL_EXE) +
                           " < script > log 2> err\n"
                           "echo $? > status\n"
                           "for link in stdin stdout stderr; do readlink /dev/$link; done > links\n"
                           "ls -A /dev > entries\n");
  const auto run = mrd_test::run_in(dir.path().string(), unshare + " sh inside.sh");
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const std::string log = read_file(dir.file("log"));
  EXPECT_EQ(read_file(dir.file("status")), "1\n") << log;
  for (const char* stream : {"stdout", "stdin", "stderr"}) {
    const std::string path = std::string("/dev/") + stream;
    EXPECT_TRUE(contains(log, "mipshell> write " + path + "\nError: " + path +
                                  ": cannot write: symbolic link through /proc, not followed\n"))
        << log;
  }
  EXPECT_FALSE(contains(log, "overwrite?")) << log;
  EXPECT_EQ(log.rfind("mipshell> read ", 0), 0u) << log;
  EXPECT_EQ(read_file(dir.file("err")), "");
  EXPECT_EQ(read_file(dir.file("script")), script_before);
  EXPECT_EQ(read_file(dir.file("links")), "/proc/self/fd/0\n/proc/self/fd/1\n/proc/self/fd/2\n");
  const bool has_null = read_file(dir.file("mknod.err")).empty();
  EXPECT_EQ(read_file(dir.file("entries")),
            std::string(has_null ? "null\n" : "") + "stderr\nstdin\nstdout\n");
}

// The log on a full device: in a private /dev of its own, a `full` node
// (every write fails with ENOSPC) as standard output. The shell must say so
// and exit 1, for the help and for a script's log alike.
TEST_F(ShellWriteSafety, ALogOnAFullDeviceFailsTheShell) {
  const std::string unshare = ::geteuid() == 0
                                  ? "unshare --mount --propagation private"
                                  : "unshare --mount --propagation private --map-root-user";
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const auto probe = mrd_test::run_in(
      dir.path().string(),
      unshare + " sh -c 'mount -t tmpfs none /dev && mknod -m 666 /dev/full c 1 7'");
  if (probe.exit_status != 0) {
    GTEST_SKIP() << "no private mount namespace with a device node of its own here: " << probe.err;
  }

  mrd_test::write_file(dir.file("script"), kSolve + "quit\n");
  const std::string shell = mrd::shell_quote(MIPSHELL_EXE);
  mrd_test::write_file(dir.file("inside.sh"),
                       "mount -t tmpfs none /dev || exit 20\n"
                       "mknod -m 666 /dev/full c 1 7 || exit 21\n" +
                           shell +
                           " --help > /dev/full 2> help.err\n"
                           "echo $? > help.status\n" +
                           shell +
                           " < script > /dev/full 2> log.err\n"
                           "echo $? > log.status\n");
  const auto run = mrd_test::run_in(dir.path().string(), unshare + " sh inside.sh");
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(read_file(dir.file("help.status")), "1\n");
  EXPECT_EQ(read_file(dir.file("help.err")),
            "mipshell: cannot write to standard output: No space left on device\n");
  EXPECT_EQ(read_file(dir.file("log.status")), "1\n");
  EXPECT_EQ(read_file(dir.file("log.err")),
            "mipshell: cannot write the log to standard output: No space left on device\n");
}

}  // namespace
