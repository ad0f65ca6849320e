/*
 * Runs an external solver through the command shell and turns the resulting wait status into a
 * sentence and a stop signal. run_solver builds the command, waits for it, then looks for the log.
 * It gives the same status to the two functions that interpret it. The path comes from the caller,
 * which can get it from locate_solver.
 */
#include "src/solver/outside_solver.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/file_error.h"

#ifndef MRD_SOLVER_PATH
#define MRD_SOLVER_PATH ""
#endif

namespace mrd {
namespace {

// The path of the running executable, read from /proc.
std::string own_executable() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      throw file_error("cannot find the running executable", "/proc/self/exe", errno_text(errno));
    }
    // readlink adds no terminator and does not report a cut path. A result that fills the buffer
    // may be cut, so it is read again with twice the room, 256 bytes and then 512.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
      // added and the quoting opened again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string solver_command(const std::string& solver_path, const std::string& script_file,
                           const std::string& log_file) {
  return shell_quote(solver_path) + " < " + script_file + " > " + log_file;
}

std::string locate_solver() {
  std::string built_in = MRD_SOLVER_PATH;
  if (!built_in.empty()) return built_in;
  const std::string self = own_executable();
  // The slash is kept: /opt/app/run gives /opt/app/mipshell.
  return self.substr(0, self.rfind('/') + 1) + "mipshell";
}

// The shell reports a command that a signal ended as 128 plus the signal.
std::string describe_solver_failure(int system_status, const std::string& log_file,
                                    bool log_exists) {
  // This is std::system's own error value and not a wait status, so it is tested before the status
  // macros.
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
  // By shell convention 126 is a command that cannot be executed and 127 one that is not found.
  if (status == 126 || status == 127) {
    return "the solver could not be started (exit status " + std::to_string(status) + ")";
  }
  if (!log_exists) {
    return "the command shell could not set up the solver's command (exit status " +
           std::to_string(status) + "); the solver may not have run";
  }
  // 130 is read as signal 2. The NSIG bound keeps a large status such as 255 from being taken for
  // a signal.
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
  return signal == SIGINT || signal == SIGQUIT ? signal : 0;
}

SolverRun run_solver(const std::string& solver_path, const std::string& script_file,
                     const std::string& log_file) {
  // std::system ignores SIGINT and SIGQUIT in this process while it waits, so a stop from the
  // terminal is seen only in the status.
  const int status = std::system(solver_command(solver_path, script_file, log_file).c_str());
  struct stat log_status;
  const bool log_exists = ::lstat(log_file.c_str(), &log_status) == 0;
  return {describe_solver_failure(status, log_file, log_exists), solver_end_signal(status)};
}

}  // namespace mrd
