// One run of the tool: write the model and the command script, run the
// solver on them through the shell, read its solution back and report it.
#pragma once

#include <string>

namespace mrd {

// Runs the whole sequence in the current directory with the solver at
// `solver_path`, writing the report and the timing line to standard output.
// Returns 0 when the solver ended successfully and its solution was read,
// otherwise writes one line saying what failed to standard error and
// returns 1. Throws std::runtime_error (the solver then is not started) when
// the model or the script cannot be written, or when a solution file of an
// earlier run cannot be removed.
int run_pipeline(const std::string& solver_path);

}  // namespace mrd
