/*
 * Runs a program in a child process with chosen output, signals and process group, and collects
 * what it wrote. The constructor prepares the descriptors and starts the child, and wait() polls
 * until it ends or the time is up, then reads the captured files. They share pid_, which is
 * positive while the child is still to be reaped and -1 afterwards, so a second wait() throws and
 * the destructor has nothing to kill.
 */
#include "tests/support/run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/support/scratch_dir.h"

namespace mrd_test {

namespace {

int open_or_throw(const std::string& path, int flags) {
  // O_CLOEXEC keeps these descriptors out of the started program; the copies that dup2 makes on 0,
  // 1 and 2 do not inherit the flag.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  return fd;
}

}  // namespace

StartedProgram::StartedProgram(const std::string& folder, const std::vector<std::string>& argv,
                               const ProgramOptions& options)
    : capture_(std::make_unique<ScratchDir>("mrd-capture")), options_(options) {
  // Everything the child needs is made before fork(), which leaves it only
  // async-signal-safe calls to make.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const int in = open_or_throw("/dev/null", O_RDONLY);
  const int err = open_or_throw(capture_->file("err"), O_WRONLY | O_CREAT | O_TRUNC);
  // Left at -1, this makes the child close descriptor 1.
  int out = -1;
  switch (options.output) {
    case Output::captured:
      out = open_or_throw(capture_->file("out"), O_WRONLY | O_CREAT | O_TRUNC);
      break;
    case Output::closed:
      break;
    case Output::full_device:
      out = open_or_throw("/dev/full", O_WRONLY);
      break;
    case Output::broken_pipe: {
      // With no reader left, a write raises SIGPIPE, or fails with EPIPE where that signal is
      // ignored.
      int ends[2];
      if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
      ::close(ends[0]);
      out = ends[1];
      break;
    }
  }

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    ::setpgid(0, 0);
    // _exit skips the exit handlers and the buffered output copied from the parent.
    if (::chdir(folder.c_str()) != 0) ::_exit(125);
    ::dup2(in, 0);
    if (out >= 0) {
      ::dup2(out, 1);
    } else {
      ::close(1);
    }
    ::dup2(err, 2);
    ::signal(SIGPIPE, options.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    // Ignored signals and the signal mask survive execv, so both are reset here.
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::setpgid(pid_, pid_);  // so that the group exists before the child runs on
  ::close(in);
  ::close(err);
  if (out >= 0) ::close(out);
}

StartedProgram::~StartedProgram() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::string StartedProgram::err_so_far() const { return read_file(capture_->file("err")); }

// Without the test of pid_, kill(-1, signal) would reach every process the caller may signal.
bool StartedProgram::send(int signal) const { return pid_ > 0 && ::kill(pid_, signal) == 0; }

ProgramResult StartedProgram::wait() {
  ProgramResult result;
  if (pid_ <= 0) throw std::logic_error("the program was waited for already");
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options_.timeout_seconds);
  int status = 0;
  for (;;) {
    // WNOHANG returns 0 while the program runs, which lets the loop watch the deadline.
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) break;
    if (ended < 0 && errno != EINTR) throw std::runtime_error("cannot wait for the program");
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Cleared before the files are read: if reading throws, the destructor must not signal a number
  // that may by now belong to another process.
  pid_ = -1;
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  // The other output choices create no such file, so out stays empty.
  if (options_.output == Output::captured) result.out = read_file(capture_->file("out"));
  result.err = read_file(capture_->file("err"));
  return result;
}

ProgramResult run_program(const std::string& folder, const std::vector<std::string>& argv,
                          const ProgramOptions& options) {
  return StartedProgram(folder, argv, options).wait();
}

CommandResult run_in(const std::string& folder, const std::string& command) {
  return run_program(folder, {"/bin/sh", "-c", command});
}

}  // namespace mrd_test
