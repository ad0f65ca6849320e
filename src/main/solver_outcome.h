// What the status that the shell returned says about the solver's run.
#pragma once

#include <string>

namespace mrd {

// Empty when the command ended with exit status 0; otherwise one sentence
// saying how it failed (shell not started, exit status, signal), pointing to
// the solver's log in `log_file`.
std::string describe_solver_failure(int system_status, const std::string& log_file);

}  // namespace mrd
