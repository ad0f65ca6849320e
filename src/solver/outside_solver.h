// The boundary to the outside solver: where its executable is, the command
// line that runs it through the shell, and what the shell's status says
// about how it ended.
#pragma once

#include <string>

namespace mrd {

// `text` quoted for the POSIX shell so that it stands for itself as one word,
// whatever blanks, quotes or other shell characters it holds.
std::string shell_quote(const std::string& text);

// "<quoted solver> < <script_file> > <log_file>": the solver reads the script
// on its standard input and its console output goes to the log.
std::string solver_command(const std::string& solver_path, const std::string& script_file,
                           const std::string& log_file);

// The solver that a run starts: the path baked in at build time if there is
// one, otherwise "mipshell" in the folder of the running executable.
// Throws std::runtime_error when the running executable cannot be found.
std::string locate_solver();

// Empty when the command ended with exit status 0; otherwise one sentence
// saying how it failed (shell not started, solver not started, exit status,
// signal), pointing to the solver's log in `log_file`. `log_exists` tells
// whether the log is there after the command: the shell creates it before
// it starts the solver, so a failed command without it is one whose input or
// output the shell could not set up, and the sentence then says that the
// solver may not have run and points to no log.
std::string describe_solver_failure(int system_status, const std::string& log_file,
                                    bool log_exists = true);

// SIGINT or SIGQUIT when the command was ended by one of them, as the status
// says directly or as the shell's exit status 128 plus the signal; otherwise
// 0. Those are the signals of a user who stops the run from the terminal.
int solver_end_signal(int system_status);

// How the solver's command ended: `failure` as describe_solver_failure says
// it, and the signal that solver_end_signal finds, or 0.
struct SolverRun {
  std::string failure;
  int end_signal = 0;
};

// Runs the solver at `solver_path` through the command shell with the script
// on its standard input and its output in the log, and waits until the
// command has ended. The log of an earlier run must be gone beforehand, so
// that a log missing afterwards tells that the shell could not set it up.
SolverRun run_solver(const std::string& solver_path, const std::string& script_file,
                     const std::string& log_file);

}  // namespace mrd
