// The CBC engine: solves a model with COIN-OR's libraries in the calling
// process. An LP goes to CLP's simplex method; a MIP has its relaxation
// solved by CLP first (which tells infeasible and unbounded models apart)
// and then CBC's own default strategy of preprocessing, cuts, heuristics
// and branch and cut, as its solver program runs it, with every message
// of the libraries off. The engine takes integer, binary and continuous
// columns, linear rows and SOS1 and SOS2 sets of members that cannot be
// negative, on which CBC branches itself whatever the upper bounds of their
// members (reformulation.h turns the
// rest into those), with the same range of numbers as the GLPK engine, so that both
// engines refuse the same models.
#pragma once

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Solves `m` with CBC within `settings.time_limit` (as far as the library looks
// at the clock; child_solve.h holds it for the rest) on `settings.threads`
// threads of CBC's deterministic parallel search. Reports the search through
// `monitor` every `monitor.progress_interval` seconds at the end of a node and
// stops it when `*monitor.stop` becomes non-zero. The solution holds the
// library's values for every column of `m` and its objective, for an LP
// also CLP's duals and basis and, under `settings.ranges`, its sensitivity
// ranges (clp_ranges.h); nothing is checked here. Never throws for solver failures: numbers outside
// the range of number_range.h, a semi-continuous column, an indicator, an SOS set of a type other
// than 1 or 2, with a weight that is not finite or with a member whose lower bound is below 0, and
// the library's own failures come back as outcome error with the reason in detail.
Solution solve_with_cbc(const Model& m, const SolveSettings& settings = {},
                        const SolveMonitor& monitor = {});

}  // namespace mipshell
