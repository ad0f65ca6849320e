// Running a program as a user would, in a chosen folder, with what it
// printed and its exit status captured.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace mrd_test {

class ScratchDir;

struct CommandResult {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 when the program did not exit normally
};

// Runs the shell command `command` through /bin/sh as run_program runs a
// program: with `folder` as its working directory and no standard input.
CommandResult run_in(const std::string& folder, const std::string& command);

// Where a started program's standard output goes.
enum class Output {
  captured,     // into a file, handed back as `out`
  closed,       // nowhere: descriptor 1 is closed
  full_device,  // /dev/full, where every write fails for want of space
  broken_pipe,  // a pipe whose reading end was closed before the start
};

struct ProgramOptions {
  Output output = Output::captured;
  bool sigpipe_ignored = false;  // otherwise SIGPIPE has its default action
  int timeout_seconds = 60;      // after that the program's group is killed
};

struct ProgramResult : CommandResult {
  int signal = 0;          // the signal that ended the program, or 0
  bool timed_out = false;  // killed for running past the timeout
};

// A program started directly (no shell in between) with `folder` as its
// working directory, standard input from /dev/null, standard error captured,
// SIGHUP, SIGINT, SIGQUIT and SIGTERM at their default actions and no signal
// blocked, in a process group of its own
// (a signal it sends to its group reaches nothing of the test's).
class StartedProgram {
 public:
  StartedProgram(const std::string& folder, const std::vector<std::string>& argv,
                 const ProgramOptions& options = {});
  ~StartedProgram();  // kills the program's group if it still runs
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  // What the program has written to standard error so far.
  std::string err_so_far() const;

  // Sends `signal` to the program alone, not to its group. Returns whether
  // kill() took it; false once the program has been waited for.
  bool send(int signal) const;

  // Waits until the program has ended, or kills its group at the timeout.
  ProgramResult wait();

 private:
  std::unique_ptr<ScratchDir> capture_;
  ProgramOptions options_;
  pid_t pid_ = -1;
};

// Starts the program and waits for it.
ProgramResult run_program(const std::string& folder, const std::vector<std::string>& argv,
                          const ProgramOptions& options = {});

}  // namespace mrd_test
