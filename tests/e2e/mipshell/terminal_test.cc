// The built executable with a person at a terminal (a pseudo-terminal that
// the test types into) and with commands from a pipe: line editing and the
// history, Ctrl-C during opt, and SIGINT's default action for a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/mipshell/test_support.h"

namespace {

using mipshell_test::count;
using mipshell_test::fixture;

using Clock = std::chrono::steady_clock;

// The executable started in a folder with the given descriptors as its
// standard input, output and error; with terminal_path, setsid() and the
// open of that pseudo-terminal make it the child's controlling terminal and
// its standard input, output and error.
pid_t start_shell(const std::string& folder, int in, int out, const char* terminal_path) {
  // Everything the child needs is prepared before fork.
  const std::string home = "HOME=" + folder;  // no editline settings of the user
  char* const argv[] = {const_cast<char*>(MIPSHELL_EXE), nullptr};
  char* const envp[] = {const_cast<char*>("TERM=xterm"), const_cast<char*>(home.c_str()),
                        const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (terminal_path != nullptr) {
    ::setsid();
    in = out = ::open(terminal_path, O_RDWR);  // becomes the controlling terminal
  }
  if (::chdir(folder.c_str()) != 0 || in < 0) ::_exit(126);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  ::execve(MIPSHELL_EXE, argv, envp);
  ::_exit(127);
}

// Reads what fd delivers into text until part appears in it after from, or
// the time is up. Returns whether it appeared.
bool read_until(int fd, std::string& text, const std::string& part, std::size_t from,
                double seconds = 20) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (text.find(part, from) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char block[4096];
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got <= 0) return text.find(part, from) != std::string::npos;  // the other end closed
    for (ssize_t i = 0; i < got; ++i) {
      if (block[i] != '\r') text += block[i];
    }
  }
  return true;
}

// Waits up to seconds for the process to end; returns its wait status, or
// kills it and returns -1.
int wait_for_exit(pid_t pid, double seconds = 20) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// The shell at a new pseudo-terminal; what it shows collects in output.
// Where no pseudo-terminal can be opened (no /dev/pts, no permission), no
// shell starts and unavailable() says why.
class PtyShell {
 public:
  explicit PtyShell(const std::string& folder) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    const char* slave = nullptr;
    if (master < 0) {
      unavailable_ = std::string("posix_openpt: ") + std::strerror(errno);
    } else if (::grantpt(master) != 0) {
      unavailable_ = std::string("grantpt: ") + std::strerror(errno);
    } else if (::unlockpt(master) != 0) {
      unavailable_ = std::string("unlockpt: ") + std::strerror(errno);
    } else if ((slave = ::ptsname(master)) == nullptr) {
      unavailable_ = std::string("ptsname: ") + std::strerror(errno);
    }
    if (!unavailable_.empty()) {
      unavailable_ = "no pseudo-terminal can be opened here (" + unavailable_ + ")";
      return;
    }
    const winsize size{24, 100, 0, 0};
    ::ioctl(master, TIOCSWINSZ, &size);
    pid = start_shell(folder, -1, -1, slave);
  }
  ~PtyShell() {
    if (pid > 0) wait_for_exit(pid, 0);
    if (master >= 0) ::close(master);
  }
  PtyShell(const PtyShell&) = delete;
  PtyShell& operator=(const PtyShell&) = delete;

  void type(const std::string& keys) {
    EXPECT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Waits until part appears in what the shell shows after the last wait.
  bool wait_for(const std::string& part) {
    const bool seen = read_until(master, output, part, seen_up_to);
    if (seen) seen_up_to = output.find(part, seen_up_to) + part.size();
    return seen;
  }
  // Types quit and returns the wait status.
  int quit() {
    type("quit\r");
    const int status = wait_for_exit(pid);
    pid = -1;
    return status;
  }

  // Why the shell could not be started at a pseudo-terminal, or "".
  const std::string& unavailable() const { return unavailable_; }

  std::string output;

 private:
  std::string unavailable_;
  int master = -1;
  pid_t pid = -1;
  std::size_t seen_up_to = 0;
};

const char* const kPrompt = "mipshell> ";

TEST(Terminal, RunsEditedAndRecalledLinesAsTyped) {
  mrd_test::ScratchDir dir("mipshell-test");
  PtyShell shell(dir.path().string());
  if (!shell.unavailable().empty()) GTEST_SKIP() << shell.unavailable();
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  // "st timelimit 79": rub out the 9, go to the start, one character on,
  // insert the e.
  shell.type(
      "st timelimit 79\x7f\x01\x06"
      "e\r");
  ASSERT_TRUE(shell.wait_for("\n  timelimit  7 s\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  shell.type("set timelimit 3\r");
  ASSERT_TRUE(shell.wait_for("\n  timelimit  3 s\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  // Two lines back in the history (the arrow key, then the control key).
  shell.type("\x1b[A\x10\r");
  ASSERT_TRUE(shell.wait_for("\n  timelimit  7 s\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  shell.type("display settings\r");
  ASSERT_TRUE(shell.wait_for("\nSettings:\n  timelimit  7 s\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  const int status = shell.quit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << shell.output;
  // Nothing failed: no line ran other than as typed.
  EXPECT_EQ(count(shell.output, "Error:"), 0u) << shell.output;
}

TEST(Terminal, DisplaysTheSolutionAfterOpt) {
  mrd_test::ScratchDir dir("mipshell-test");
  PtyShell shell(dir.path().string());
  if (!shell.unavailable().empty()) GTEST_SKIP() << shell.unavailable();
  ASSERT_TRUE(shell.wait_for(kPrompt));
  shell.type("read " + fixture("min_reaction_damage.lp") + "\r");
  ASSERT_TRUE(shell.wait_for("Read '")) << shell.output;
  shell.type("opt\r");
  ASSERT_TRUE(shell.wait_for("Integer optimal solution found; objective 3.\n")) << shell.output;
  // The line that sums up the solve follows at a terminal as in a script.
  ASSERT_TRUE(shell.wait_for("Solved in ")) << shell.output;
  ASSERT_TRUE(shell.wait_for("; bound 3, gap 0%.\n")) << shell.output;
  shell.type("display solution objective\r");
  ASSERT_TRUE(shell.wait_for("\nObjective value: 3\n")) << shell.output;
  shell.type("display solution variables TC\r");
  ASSERT_TRUE(shell.wait_for("\nVariable Name  Solution Value\nTC1            1\n"))
      << shell.output;
  ASSERT_TRUE(shell.wait_for("\nTC9            ")) << shell.output;
  ASSERT_TRUE(shell.wait_for(
      " variables at 0 not shown; 'display solution variables TC all' shows them)\n"))
      << shell.output;
  const int status = shell.quit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << shell.output;
}

TEST(Terminal, CtrlCStopsTheSearchAndTheShellGoesOn) {
  // auto's race: GLPK's search carried on in a child beside CBC's, both of
  // which ignore the terminal's interrupt and are stopped by the shell.
  for (const std::string engine : {"glpk", "cbc", "auto"}) {
    mrd_test::ScratchDir dir("mipshell-test");
    PtyShell shell(dir.path().string());
    if (!shell.unavailable().empty()) GTEST_SKIP() << shell.unavailable();
    ASSERT_TRUE(shell.wait_for(kPrompt));
    shell.type("set engine " + engine + "\r");
    ASSERT_TRUE(shell.wait_for("  engine     " + engine)) << shell.output;
    shell.type("read " + fixture("endless_search.lp") + "\r");
    ASSERT_TRUE(shell.wait_for("Read '")) << engine << shell.output;
    shell.type("opt\r");
    // The handler is in place once the hint shows.
    ASSERT_TRUE(shell.wait_for("Solving; Ctrl-C stops the search.\n")) << engine << shell.output;
    ::usleep(engine == "auto" ? 1500000 : 200000);  // well into the search, or the race
    shell.type("\x03");
    ASSERT_TRUE(shell.wait_for("\nSearch interrupted; no integer feasible solution found.\n"))
        << engine << shell.output;
    ASSERT_TRUE(shell.wait_for("No point found after ")) << engine << shell.output;
    ASSERT_TRUE(shell.wait_for(" s: ")) << engine << shell.output;  // its nodes follow
    ASSERT_TRUE(shell.wait_for(kPrompt)) << engine << shell.output;
    shell.type("write solution\r");
    ASSERT_TRUE(shell.wait_for("Error: no solution to write; 'opt' has not found one\n"))
        << engine << shell.output;
    shell.type("help\r");
    ASSERT_TRUE(shell.wait_for("Commands:\n")) << engine << shell.output;
    const int status = shell.quit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << engine << status << shell.output;
    EXPECT_TRUE(dir.entries().empty()) << engine;
  }
}

TEST(Terminal, CtrlCAtThePromptDropsTheLineAndTheShellGoesOn) {
  mrd_test::ScratchDir dir("mipshell-test");
  PtyShell shell(dir.path().string());
  if (!shell.unavailable().empty()) GTEST_SKIP() << shell.unavailable();
  ASSERT_TRUE(shell.wait_for(kPrompt));
  shell.type("read " + fixture("min_reaction_damage.lp") + "\r");
  ASSERT_TRUE(shell.wait_for("Read '")) << shell.output;
  shell.type("opt\r");
  ASSERT_TRUE(shell.wait_for("Integer optimal solution found; objective 3.\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  // A line half typed, then Ctrl-C: a new prompt, and the line is gone.
  shell.type("write nowhere");
  ASSERT_TRUE(shell.wait_for("write nowhere")) << shell.output;
  shell.type("\x03");
  ASSERT_TRUE(shell.wait_for("\n" + std::string(kPrompt))) << shell.output;
  shell.type("\x03");
  ASSERT_TRUE(shell.wait_for("\n" + std::string(kPrompt))) << shell.output;
  // The solution is still there.
  shell.type("display solution objective\r");
  ASSERT_TRUE(shell.wait_for("\nObjective value: 3\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  const int status = shell.quit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << shell.output;
  EXPECT_TRUE(dir.entries().empty());
}

TEST(Terminal, TabCompletesCommandsAndTopics) {
  mrd_test::ScratchDir dir("mipshell-test");
  mrd_test::write_file(dir.file("model_one.lp"),
                       mrd_test::read_file(fixture("min_reaction_damage.lp")));
  PtyShell shell(dir.path().string());
  if (!shell.unavailable().empty()) GTEST_SKIP() << shell.unavailable();
  ASSERT_TRUE(shell.wait_for(kPrompt));
  // The editor redraws the completed word its own way: what counts is that
  // the line runs as completed.
  shell.type("disp\tsett\t\r");
  ASSERT_TRUE(shell.wait_for("\nSettings:\n  timelimit  ")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  shell.type("se\tthr\t4\r");
  ASSERT_TRUE(shell.wait_for("\n  threads    4\n")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  // After read, the names of the files.
  shell.type("read mod\t\r");
  ASSERT_TRUE(shell.wait_for("\nRead 'model_one.lp': 37 rows")) << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  const int status = shell.quit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << shell.output;
  EXPECT_EQ(count(shell.output, "Error:"), 0u) << shell.output;
}

TEST(Terminal, SuggestsTheNearestNameForAnUnknownOne) {
  mrd_test::ScratchDir dir("mipshell-test");
  PtyShell shell(dir.path().string());
  if (!shell.unavailable().empty()) GTEST_SKIP() << shell.unavailable();
  ASSERT_TRUE(shell.wait_for(kPrompt));
  shell.type("optimise\r");
  ASSERT_TRUE(
      shell.wait_for("\nError: unknown command 'optimise'; 'help' lists the commands; did you mean "
                     "'optimize'?\n"))
      << shell.output;
  ASSERT_TRUE(shell.wait_for(kPrompt)) << shell.output;
  const int status = shell.quit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << shell.output;
}

TEST(Pipe, SigintDuringOptEndsTheShellAsSigintDoes) {
  mrd_test::ScratchDir dir("mipshell-test");
  int commands[2];
  int log[2];
  ASSERT_EQ(::pipe(commands), 0);
  ASSERT_EQ(::pipe(log), 0);
  const pid_t pid = start_shell(dir.path().string(), commands[0], log[1], nullptr);
  ::close(commands[0]);
  ::close(log[1]);
  const std::string script = "read " + fixture("endless_search.lp") + "\nopt\n";
  ASSERT_EQ(::write(commands[1], script.data(), script.size()),
            static_cast<ssize_t>(script.size()));
  // The echo of opt reaches the log before the search begins.
  std::string output;
  EXPECT_TRUE(read_until(log[0], output, "mipshell> opt\n", 0)) << output;
  ::usleep(200000);
  ::kill(pid, SIGINT);
  const int status = wait_for_exit(pid);
  ::close(commands[1]);
  ::close(log[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << output;
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
