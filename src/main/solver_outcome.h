// What the status that the shell returned says about the solver's run.
#pragma once

#include <string>

namespace mrd {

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

}  // namespace mrd
