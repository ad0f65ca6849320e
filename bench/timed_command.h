// One command of a timing run and running it once under a wall clock. The
// command is started with fork and exec and waited for, so the time covers
// exactly one process from its start to its end, with no shell around it.
#pragma once

#include <string>
#include <vector>

namespace mrd_bench {

struct TimedCommand {
  std::string name;               // how the results call it
  std::vector<std::string> argv;  // the program (found on PATH) and its arguments
  std::string cwd;                // folder to run in; empty: the timer's own
  bool fresh_cwd = false;         // run each time in a new empty folder made under cwd
  std::string stdin_file;         // what the command reads; empty: the null device
};

// Runs `command` once with its standard output and error sent to the null
// device and returns its wall time in seconds, from just before the fork to
// the return of waitpid. A fresh folder is made before the clock starts and
// removed after it stops. Throws std::runtime_error naming the command when
// it cannot be started or does not exit with status 0.
double run_once(const TimedCommand& command);

// Throws std::runtime_error when /dev/null is not the character device it
// must be: writes into a regular file there would be timed as well.
void check_null_device();

}  // namespace mrd_bench
