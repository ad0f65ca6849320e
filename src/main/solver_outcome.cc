#include "main/solver_outcome.h"

#include <sys/wait.h>

#include <csignal>
#include <cstring>

// The shell reports a command that a signal ended as 128 plus the signal.

namespace mrd {

std::string describe_solver_failure(int system_status, const std::string& log_file) {
  if (system_status == -1) return "the command shell could not be started";
  if (WIFSIGNALED(system_status)) {
    const int signal = WTERMSIG(system_status);
    return "the solver was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) +
           "); its log is in " + log_file;
  }
  if (!WIFEXITED(system_status)) return "the solver ended abnormally; its log is in " + log_file;
  const int status = WEXITSTATUS(system_status);
  if (status == 0) return "";
  if (status == 127) return "the solver could not be started (exit status 127)";
  if (status > 128 && status - 128 < NSIG) {
    const int signal = status - 128;
    return "the solver failed with exit status " + std::to_string(status) + " (as after signal " +
           std::to_string(signal) + ", " + strsignal(signal) + "); its log is in " + log_file;
  }
  return "the solver failed with exit status " + std::to_string(status) + "; its log is in " +
         log_file;
}

}  // namespace mrd
