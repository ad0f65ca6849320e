// The CLP engine's search for models that the library does not solve in
// one call: a convex quadratic program with quadratic rows, integer
// columns, or both. Quadratic rows are met by outer approximation: each
// relaxation holds their linear parts free and, for each, the tangent cuts
// (gradient linearisations) at the points where it was broken, added until
// the relaxation's point meets every quadratic row; a cut of a convex row
// holds at every point of it, so the cuts are kept for every node. Integer
// columns are met by a depth-first branch and bound over those relaxations
// on the most fractional column, pruned at the best integer objective
// found, to a gap of 0.
#pragma once

#include "mipshell/engine/engine.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Solves `m`, convex (convexity.h) and of numbers CLP takes, within
// `settings.time_limit` and `settings.node_limit`, stopping at the next
// node once `*monitor.stop` is non-zero. A continuous model's optimum
// carries duals (a quadratic row's dual the sum of its cuts') and reduced
// costs; a MIP's none. The library's failures come back as outcome error.
Solution solve_quadratic_search(const Model& m, const SolveSettings& settings,
                                const SolveMonitor& monitor);

}  // namespace mipshell
