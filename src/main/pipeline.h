// One run of the tool: write the model and the command script, run the
// solver on them through the shell, read its solution back and report it.
#pragma once

#include <string>

namespace mrd {

// How a run ends: with `exit_status`, or, when `end_signal` is not 0, by
// that signal (the one that ended the solver) once everything is written.
struct RunOutcome {
  int exit_status = 0;
  int end_signal = 0;
};

// Runs the whole sequence in the current directory with the solver at
// `solver_path`, writing the report and the timing line to standard output.
// Only one run at a time works in a folder: a second one waits for the
// first, saying so on standard error. The outcome's exit status is 0 when the
// solver ended successfully, its solution was read and the whole report
// reached standard output; otherwise one line for each thing that failed goes
// to standard error and it is 1. Throws std::runtime_error (the solver then
// is not started) when the model or the script cannot be written, or when a
// solution or log of an earlier run cannot be removed.
RunOutcome run_pipeline(const std::string& solver_path);

}  // namespace mrd
