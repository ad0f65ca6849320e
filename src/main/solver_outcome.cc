/*
 * Interprets the wait status of the solver's shell command in two independent ways: as a sentence
 * for the user, and as the signal by which the caller should end too. Both take into account that
 * a signal may have ended the shell itself or be reported by it as an exit status above 128.
 */
#include "src/main/solver_outcome.h"

#include <sys/wait.h>

#include <csignal>
#include <cstring>

// The shell reports a command that a signal ended as 128 plus the signal.

namespace mrd {

std::string describe_solver_failure(int system_status, const std::string& log_file,
                                    bool log_exists) {
  if (system_status == -1) return "the command shell could not be started";
  const std::string log_note = log_exists ? "; its log is in " + log_file : "";
  if (WIFSIGNALED(system_status)) {
    const int signal = WTERMSIG(system_status);
    return "the solver was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) +
           ")" + log_note;
  }
  if (!WIFEXITED(system_status)) return "the solver ended abnormally" + log_note;
  const int status = WEXITSTATUS(system_status);
  if (status == 0) return "";
  // Tested before the log check, so these two statuses give this message whether or not a log
  // exists.
  if (status == 126 || status == 127) {
    return "the solver could not be started (exit status " + std::to_string(status) + ")";
  }
  if (!log_exists) {
    return "the command shell could not set up the solver's command (exit status " +
           std::to_string(status) + "); the solver may not have run";
  }
  // Status 137 reads as signal 9; the NSIG bound keeps larger statuses from being taken for
  // signals.
  if (status > 128 && status - 128 < NSIG) {
    const int signal = status - 128;
    return "the solver failed with exit status " + std::to_string(status) + " (as after signal " +
           std::to_string(signal) + ", " + strsignal(signal) + ")" + log_note;
  }
  return "the solver failed with exit status " + std::to_string(status) + log_note;
}

int solver_end_signal(int system_status) {
  int signal = 0;
  if (system_status == -1) return 0;
  if (WIFSIGNALED(system_status)) {
    signal = WTERMSIG(system_status);
  } else if (WIFEXITED(system_status) && WEXITSTATUS(system_status) > 128) {
    signal = WEXITSTATUS(system_status) - 128;
  }
  // Other signals give 0: status 130 returns SIGINT, while 143 (SIGTERM) returns 0.
  return signal == SIGINT || signal == SIGQUIT ? signal : 0;
}

}  // namespace mrd
