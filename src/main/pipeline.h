// One run of the tool: write the model and the command script, run the
// solver on them through the shell, read its solution back and report it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "min_reaction_damage/common/types.h"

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
// is not started) when standard output or standard error goes to one of the
// run's four files (nothing is touched then), when the model or the script
// cannot be written or stands as something other than a regular file, or
// when a solution or log of an earlier run is not a regular file or cannot
// be removed. SIGTERM or SIGHUP while the solver runs ends this process at
// once; the solver goes on to its end and keeps the folder locked until then.
RunOutcome run_pipeline(const std::string& solver_path);

// The report: "getsol <index>row: <strings>" for every row of
// `reaction_table`, then of `compound_table`, indices counted from 0 in each
// table; each line is flushed.
void write_report(std::ostream& out, const ResultTable& reaction_table,
                  const ResultTable& compound_table);

// Writes "It took me <clicks> clicks (<seconds> seconds)." with printf
// formatting; the seconds are the clicks divided by 1000 in single precision.
void write_timing_line(std::FILE* out, std::int32_t clicks);

}  // namespace mrd
