// What the log says about a solve: the engine that automatic chose, one
// line on its outcome, one that sums up what it took, and the progress
// lines of a long branch-and-cut search.
#pragma once

#include <string>

#include "mipshell/engine/conflict.h"
#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// The line that says which engine automatic chose for `m` and what it looked
// at, e.g. "Engine: GLPK (auto: 28 of 30 columns integer)." or "Engine:
// GLPK, with CBC alongside should its search pass 30 nodes (auto: 676 of 676
// columns integer)." or, where only CBC takes the model's SOS sets, "Engine:
// CBC (auto: it takes SOS sets as they stand; for GLPK, SOS2 set 's' needs a
// finite upper bound on column 'x')." or, for a quadratic model, "Engine:
// CLP (auto: a quadratic objective, which only it solves; 0 of 2 columns
// integer)."
std::string automatic_engine_line(const Model& m);

// One log line on the solution, e.g. "Integer optimal solution found;
// objective 3." or "Model is infeasible; no solution."; for an error
// outcome "solver failed: " and the detail.
std::string outcome_line(const Solution& solution);

// The line after the outcome's that sums up what the solve took, e.g.
// "Solved in 0.37 s: 1214 nodes, 8301 iterations; bound 8161, gap 0%." or,
// for an LP, "Solved in 0.02 s: 312 iterations."; "Stopped after " in place
// of "Solved in " for a search that a limit or the stop flag ended with a
// point, "No point found after " for one that ended without (whatever
// ended it). Figures not known are left out; the bound and the gap, the
// difference of the objective and the bound over the objective's magnitude,
// only for a MIP (the gap only with a point), the bound written as
// outcome_line writes the objective. Seconds as seconds_text gives them.
std::string summary_line(const Solution& solution);

// `seconds` with two decimals from 0.1 s up ("12.30"), to three significant
// digits below ("0.0123"), "0" for no time at all.
std::string seconds_text(double seconds);

// The line after the verdict of conflict that sums up its search, e.g.
// "Searched in 0.52 s: 14 solves."
std::string conflict_summary_line(const Conflict& conflict);

// The progress line of a search: seconds since it began, nodes explored and
// open, the best integer objective and the best bound where there are any,
// and the relative gap between them. Values closer to 0 than the solver's
// tolerances (rounding noise such as 5.7e-14) read as 0. For the simplex
// method: seconds, iterations, the objective where there is one and the
// basis's infeasibility or "feasible", as in "Simplex: 5 s, 3156
// iterations; objective -2172.481369, infeasibility 2.97e-11.".
std::string progress_line(const SolveProgress& progress);

}  // namespace mipshell
