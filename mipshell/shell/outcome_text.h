// What the log says about a solve: the engine that automatic chose, one
// line on its outcome, and the progress lines of a long branch-and-cut
// search.
#pragma once

#include <string>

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

// The progress line of a search: seconds since it began, nodes explored and
// open, the best integer objective and the best bound where there are any,
// and the relative gap between them. Values closer to 0 than the solver's
// tolerances (rounding noise such as 5.7e-14) read as 0.
std::string progress_line(const SolveProgress& progress);

}  // namespace mipshell
