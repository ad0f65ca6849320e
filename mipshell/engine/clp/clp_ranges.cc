#include "mipshell/engine/clp/clp_ranges.h"

#include <CoinFinite.hpp>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace mipshell {

namespace {

// The dual tolerance of the library's ranging.
constexpr double kRangingTolerance = 1e-12;

// The library's changes of a figure, COIN_DBL_MAX (or any beyond its
// infinity of 1e30) for none, as the ends of a range around `value`.
// A change of the wrong sign, which the rounding of a reduced cost near 0
// can give, is none.
double range_end(double value, double change, double sign) {
  if (!(change < 1e30)) return sign * kInfinity;
  return value + sign * std::max(0.0, change);
}

// The right-hand side range of basic row `i` at `activity`: the bound
// that row_slack measures from may move up without limit from the activity
// (an upper bound, also that of a ranged row) or down from it (a lower
// bound); an equality's only where the activity stands, a free row's
// anywhere.
void basic_row_range(const Model& m, int i, double activity, double& lower, double& upper) {
  lower = -kInfinity;
  upper = kInfinity;
  switch (m.row_sense[static_cast<std::size_t>(i)]) {
    case RowSense::less_equal:
    case RowSense::ranged:
      lower = activity;
      break;
    case RowSense::greater_equal:
      upper = activity;
      break;
    case RowSense::equal:
      lower = upper = activity;
      break;
    case RowSense::free:
      break;
  }
}

// The bound that nonbasic row `i` of status `status` stands at.
double active_bound(const Model& m, int i, ClpSimplex::Status status) {
  const std::size_t k = static_cast<std::size_t>(i);
  return status == ClpSimplex::atUpperBound ? m.row_upper[k] : m.row_lower[k];
}

// The ranges of a basis whose rows are all basic and whose columns all
// stand at a bound (or are free at 0): that of a model without rows, of one
// the library solved without a basis (its presolver took every row out),
// or any other whose basis is its rows alone, where the library's ranging
// refuses a matrix without entries. A column keeps its bound while its reduced cost, which moves
// with its coefficient, keeps the sign the bound needs (at a minimum >= 0 at the lower bound, <= 0
// at the upper; at a maximum the reverse), and a fixed one's coefficient may be any; a row's range
// is that of a basic row.
void take_ranges_without_basis(const Model& m, Solution& result) {
  const std::size_t n = static_cast<std::size_t>(m.column_count());
  const bool maximize = m.sense == ObjectiveSense::maximize;
  result.column_cost_lower.assign(n, -kInfinity);
  result.column_cost_upper.assign(n, kInfinity);
  for (std::size_t j = 0; j < n; ++j) {
    const double at_zero = m.objective[j] - result.column_reduced_cost[j];
    switch (result.column_status[j]) {
      case BasisStatus::at_lower:
        (maximize ? result.column_cost_upper[j] : result.column_cost_lower[j]) = at_zero;
        break;
      case BasisStatus::at_upper:
        (maximize ? result.column_cost_lower[j] : result.column_cost_upper[j]) = at_zero;
        break;
      case BasisStatus::free:
        result.column_cost_lower[j] = result.column_cost_upper[j] = m.objective[j];
        break;
      case BasisStatus::basic:
      case BasisStatus::fixed:
        break;
    }
    // A reduced cost of the wrong sign within the library's tolerance
    // leaves the coefficient no room on that side.
    result.column_cost_lower[j] = std::min(result.column_cost_lower[j], m.objective[j]);
    result.column_cost_upper[j] = std::max(result.column_cost_upper[j], m.objective[j]);
  }
  const std::size_t r = static_cast<std::size_t>(m.row_count());
  result.row_rhs_lower.assign(r, -kInfinity);
  result.row_rhs_upper.assign(r, kInfinity);
  for (std::size_t i = 0; i < r; ++i) {
    const int row = static_cast<int>(i);
    basic_row_range(m, row, row_activity(m, row, result.column_value), result.row_rhs_lower[i],
                    result.row_rhs_upper[i]);
  }
}

}  // namespace

void take_clp_ranges(ClpSimplex& simplex, const Model& m, Solution& result) {
  const int rows = m.row_count(), columns = m.column_count();
  bool rows_alone = true;
  for (int i = 0; i < rows && rows_alone && simplex.statusArray() != nullptr; ++i) {
    rows_alone = simplex.getRowStatus(i) == ClpSimplex::basic;
  }
  if (rows_alone) {
    const bool whole = result.column_status.size() == static_cast<std::size_t>(columns) &&
                       result.column_reduced_cost.size() == result.column_status.size() &&
                       result.column_value.size() == result.column_status.size();
    if (whole) take_ranges_without_basis(m, result);
    return;
  }
  const std::size_t n = static_cast<std::size_t>(columns);
  std::vector<int> which(n);
  std::iota(which.begin(), which.end(), 0);
  std::vector<double> increase(n), decrease(n);
  std::vector<int> entering(n), leaving(n);
  // The library's ratio test lets a reduced cost pass 0 by its dual
  // tolerance, which widens every range by that much (1.9999999 for 2):
  // ranged with one far below the digits shown, the ends are where the
  // reduced costs reach 0. The library takes no tolerance of 0.
  const double tolerance = simplex.dualTolerance();
  simplex.setDualTolerance(kRangingTolerance);
  const int refused = columns > 0
                          ? simplex.dualRanging(columns, which.data(), increase.data(),
                                                entering.data(), decrease.data(), leaving.data())
                          : 0;
  simplex.setDualTolerance(tolerance);
  if (refused != 0) return;
  std::vector<double> cost_lower(n), cost_upper(n);
  for (std::size_t j = 0; j < n; ++j) {
    cost_lower[j] = range_end(m.objective[j], decrease[j], -1);
    cost_upper[j] = range_end(m.objective[j], increase[j], 1);
  }
  // Rows by the library's sequence numbers, after the columns.
  std::vector<int> nonbasic;
  for (int i = 0; i < rows; ++i) {
    const ClpSimplex::Status status = simplex.getRowStatus(i);
    if (status != ClpSimplex::basic && status != ClpSimplex::isFree &&
        status != ClpSimplex::superBasic) {
      nonbasic.push_back(columns + i);
    }
  }
  const std::size_t count = nonbasic.size();
  std::vector<double> up(count), down(count);
  std::vector<int> up_by(count), down_by(count);
  if (count > 0 && simplex.primalRanging(static_cast<int>(count), nonbasic.data(), up.data(),
                                         up_by.data(), down.data(), down_by.data()) != 0) {
    return;
  }
  const std::size_t r = static_cast<std::size_t>(rows);
  std::vector<double> rhs_lower(r), rhs_upper(r);
  const double* activity = simplex.primalRowSolution();
  std::size_t next = 0;
  for (int i = 0; i < rows; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (next < count && nonbasic[next] == columns + i) {
      const double bound = active_bound(m, i, simplex.getRowStatus(i));
      rhs_lower[k] = range_end(bound, down[next], -1);
      rhs_upper[k] = range_end(bound, up[next], 1);
      ++next;
    } else if (simplex.getRowStatus(i) == ClpSimplex::basic) {
      basic_row_range(m, i, activity[k], rhs_lower[k], rhs_upper[k]);
    } else {
      rhs_lower[k] = -kInfinity;
      rhs_upper[k] = kInfinity;
    }
  }
  result.column_cost_lower = std::move(cost_lower);
  result.column_cost_upper = std::move(cost_upper);
  result.row_rhs_lower = std::move(rhs_lower);
  result.row_rhs_upper = std::move(rhs_upper);
}

}  // namespace mipshell
