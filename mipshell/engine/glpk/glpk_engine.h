// The GLPK engine: solves a model with the library in the calling process,
// as the library's own solver does by default (the LP presolver and the
// simplex method for a model without integer columns, the MIP presolver and
// branch and cut for one with them, the library's messages off). The
// presolvers end the process on some models (assertions on bounds they
// derive); the library's error hook turns that into a return here, after
// which the library's whole environment is freed, the problem is built
// again from the model in memory and solved without the presolvers. The
// engine takes only what the library solves natively: integer, binary and
// continuous columns and linear rows (reformulation.h turns the rest into
// those).
#pragma once

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Solves `m` with GLPK within `settings.time_limit` as far as the library looks
// at the clock (its presolvers, scaling and basis construction do not; see
// child_solve.h). Reports the search through `monitor` and stops it when
// `*monitor.stop` becomes non-zero. The solution holds the library's values
// for every column of `m` and its objective, for an LP also its duals and
// basis and, under `settings.ranges` at an optimum, the sensitivity ranges
// of the library's analysis of its basis; nothing is checked here.
// Never throws for solver failures: a number outside what the library
// handles (number_range.h), a semi-continuous column, an SOS or an
// indicator, and the library's own failures come back as outcome error
// with the reason in detail. Frees the library's environment after a
// failure inside it, so no other GLPK object may be alive in the process.
Solution solve_with_glpk(const Model& m, const SolveSettings& settings = {},
                         const SolveMonitor& monitor = {});

}  // namespace mipshell
