// The CLP engine: solves a linear program with COIN-OR's CLP in the calling
// process, by the dual simplex method, with the library's presolver where
// the settings ask for it and every message of the library off. When a
// presolved solve ends without a status the library stands by (numerical
// difficulties, a postsolve that is not optimal, an exception), the model is
// solved again from the model in memory without the presolver, as the GLPK
// engine does after its presolvers fail. The engine takes only continuous
// columns and linear rows, with the same range of numbers as the GLPK engine
// (engine/number_range.h), so that the engines refuse the same models.
//
// It also takes convex quadratic programs: a quadratic objective goes to
// the library's barrier method; integer columns and quadratic rows of such
// a model to a search of the engine's own over it (clp_quadratic.h). A
// quadratic part that is not convex is refused by name (convexity.h).
#pragma once

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Solves the LP `m` with CLP within `settings.time_limit` (the library's
// clock of elapsed seconds, read at each iteration), with primal
// feasibility held to kStrictTolerance under `settings.strict`, and stops
// at the next iteration once `*monitor.stop` is non-zero (stop interrupted,
// outcome no_solution). The solution holds the library's values for every
// column and row of `m`, its objective with the constant, and at an optimum
// the duals, reduced costs and basis in the signs of solution.h, and the
// sensitivity ranges under `settings.ranges` (clp_ranges.h); nothing is
// checked here. Never throws for solver failures: an integer, binary,
// semi-continuous or semi-integer column, an SOS or an indicator, a number
// outside the range of number_range.h, and the library's own failures come
// back as outcome error with the reason in detail.
Solution solve_with_clp(const Model& m, const SolveSettings& settings = {},
                        const SolveMonitor& monitor = {});

// Which of the library's methods a quadratic objective goes to first, the
// other taking over where it ends without an optimum that stands: the
// primal method ends on the optimum to the last digit (on every QP of the
// corpus), the barrier method within some 1e-8 of it, but far sooner on a
// relaxation that holds many cuts.
enum class QuadraticMethod { primal_first, barrier_first };

// One solve of `m`'s continuous relaxation with its linear rows and its
// objective, quadratic terms included: quadratic rows and integrality are
// left out, and `m` is taken as it stands, unrefused. For the search of
// clp_quadratic.h, and solve_with_clp's solve of an LP or a QP.
Solution solve_clp_relaxation(const Model& m, const SolveSettings& settings,
                              const SolveMonitor& monitor,
                              QuadraticMethod method = QuadraticMethod::primal_first);

}  // namespace mipshell
