// The check every answer of an engine passes before the shell calls it a
// solution: the point is held against the model as it was read (bounds,
// rows, integrality, semi-continuous columns, special ordered sets and
// indicator constraints) within a tolerance relative to the size of what is
// measured, and the objective and
// the row activities shown are those recomputed from the point, so that
// the log and the solution file always agree with the model.
#pragma once

#include <string>
#include <vector>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// How far a point may lie outside a bound: kCheckTolerance times the scale
// of what is measured. A column's scale is max(1, |bound|). A row's (and an
// indicator constraint's) is max(1, |bound|, max_j |a_j x_j|), the largest
// of its terms at the point, since the engines' own tolerances hold in the
// terms' rounding, which grows with them: a row of terms near 1e6 summing to
// 0 is met to some 1e-10 of 1e6, not to 1e-6 absolutely. The engine's
// objective may differ from the one recomputed at its point by
// kCheckTolerance times max(1, |objective|, sum_j |c_j x_j| + |constant|).
// An integer value may lie kCheckTolerance from an integer, and a value
// counts as zero within kCheckTolerance of it, both absolutely.
constexpr double kCheckTolerance = 1e-6;

// Returns "" when `x`, one value per column of `m`, meets every condition of `m`
// within the tolerance; else what the first broken condition is and by how
// much, e.g. "the solver's point breaks row 'c3' by 0.5 (activity 2.5,
// upper bound 2)". Columns come first, then rows, sets and indicators.
std::string find_violation(const Model& m, const std::vector<double>& x);

// The largest violations of `m`'s column bounds, row bounds and integrality
// at `x`, one value per column of `m`, however small (SOS and indicator
// constraints are not measured), each on the scale the check holds it to:
// a bound's and a row's violation divided by its scale (so that the check
// passes a figure up to kCheckTolerance), the distance of a semi-continuous
// column to 0 and of an integer column to an integer as they are. Never
// fails; values that are not finite give figures that are not finite.
SolutionQuality measure_quality(const Model& m, const std::vector<double>& x);

// The largest residual of the conditions of optimality of `m` at `x` with
// the duals `row_dual` and `reduced_cost` (one per row and column, in the
// signs of solution.h), as SolutionQuality's max_dual_residual measures
// it: of stationarity, and of the signs of the reduced costs and duals
// (in a minimisation >= 0 at a lower bound, <= 0 at an upper, 0 between;
// a column's on its stationarity scale, a row's relative to the largest
// dual or 1). 0 where they hold exactly.
double stationarity_residual(const Model& m, const std::vector<double>& x,
                             const std::vector<double>& row_dual,
                             const std::vector<double>& reduced_cost);

// Checks the point of `s` (when it has one) against `m` and, when it passes,
// sets `s.objective` and `s.row_activity` to the values recomputed from it and
// `s.quality` to measure_quality of the point (with the residual of
// stationarity for a continuous model with quadratic terms and duals); the engine's own objective
// must agree with the recomputed one within the tolerance. A point that
// fails (or has the wrong number of values, or one that is not finite)
// turns `s` into an error naming why, without values. The duals, reduced
// costs and basis statuses are kept for an LP when there is one of each per
// row and column, and dropped for a MIP, and so are the sensitivity ranges
// where there are any; for an LP with some but not all of them, `s` becomes
// an error naming what the solver's answer lacks.
void check_solution(const Model& m, Solution& s);

// Empties the duals, reduced costs, basis statuses and sensitivity ranges of
// `s`, which belong to an LP's basis.
void clear_basis(Solution& s);

}  // namespace mipshell
