// The check every answer of an engine passes before the shell calls it a
// solution: the point is held against the model as it was read (bounds,
// rows, integrality, semi-continuous columns, special ordered sets and
// indicator constraints) within a relative tolerance, and the objective and
// the row activities shown are those recomputed from the point, so that
// the log and the solution file always agree with the model.
#pragma once

#include <string>
#include <vector>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// How far a point may lie outside a bound b: kCheckTolerance * max(1, |b|);
// an integer value may lie kCheckTolerance from an integer, and a value
// counts as zero within kCheckTolerance of it.
constexpr double kCheckTolerance = 1e-6;

// Returns "" when x, one value per column of m, meets every condition of m
// within the tolerance; else what the first broken condition is and by how
// much, e.g. "the solver's point breaks row 'c3' by 0.5 (activity 2.5,
// upper bound 2)". Columns come first, then rows, sets and indicators.
std::string find_violation(const Model& m, const std::vector<double>& x);

// Checks the point of s (when it has one) against m and, when it passes,
// sets s.objective and s.row_activity to the values recomputed from it; the
// engine's own objective must agree with the recomputed one within the
// tolerance. A point that fails (or has the wrong number of values, or one
// that is not finite) turns s into an error naming why, without values.
void check_solution(const Model& m, Solution& s);

}  // namespace mipshell
