#include "mipshell/engine/clp/clp_engine.h"

#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinError.hpp>
#include <CoinFinite.hpp>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/engine/clp/clp_basis.h"
#include "mipshell/engine/clp/clp_quadratic.h"
#include "mipshell/engine/clp/clp_ranges.h"
#include "mipshell/engine/clp/clp_watch.h"
#include "mipshell/engine/number_range.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/engine/work_budget.h"
#include "mipshell/model/convexity.h"
#include "mipshell/model/solution_check.h"

namespace mipshell {

namespace {

// The magnitudes of numbers the library handles, narrower than those of
// number_range.h: it takes a finite bound above kLargestBound for none (min
// x over x >= -1e+30 comes back unbounded), drops a coefficient below
// kSmallestCoefficient (1e-25 x >= 1e-25 comes back infeasible), gives up
// on one above kLargestCoefficient, and ends the process on an assertion
// for an objective coefficient of 1e+25 or more.
constexpr double kLargestBound = 1e+27;
constexpr double kSmallestCoefficient = 1e-20;
constexpr double kLargestCoefficient = 1e+20;

std::string number(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

std::string outside(const std::string& what, double value, const std::string& owner,
                    const std::string& range) {
  return what + " " + number(value) + " of " + owner +
         " lies outside the range the CLP engine takes" + range;
}

// The reason to refuse the first finite one of a column's or row's bounds
// above kLargestBound in magnitude, named as number_range.h names it; ""
// when there is none.
std::string bound_reason(double lower, double upper, bool row, const std::string& owner) {
  const bool ranged = row && std::isfinite(lower) && std::isfinite(upper) && lower != upper;
  const std::string range = " for bounds (up to " + number(kLargestBound) + " in magnitude)";
  if (std::isfinite(lower) && std::fabs(lower) > kLargestBound) {
    return outside(row && !ranged ? "right-hand side" : "lower bound", lower, owner, range);
  }
  if (upper != lower && std::isfinite(upper) && std::fabs(upper) > kLargestBound) {
    return outside(row && !ranged ? "right-hand side" : "upper bound", upper, owner, range);
  }
  return "";
}

std::string column_reason(const Model& m, int j) {
  const std::size_t k = static_cast<std::size_t>(j);
  const std::string owner = "column " + quoted(m.column_names[j]);
  if (std::string reason = bound_reason(m.column_lower[k], m.column_upper[k], false, owner);
      !reason.empty()) {
    return reason;
  }
  if (std::fabs(m.objective[k]) > kLargestCoefficient) {
    return outside(
        "objective coefficient", m.objective[k], owner,
        " for objective coefficients (up to " + number(kLargestCoefficient) + " in magnitude)");
  }
  return "";
}

std::string row_reason(const Model& m, int i) {
  const std::string row = quoted(m.row_names[i]);
  for (std::size_t e = m.rows.begin(i); e < m.rows.end(i); ++e) {
    const double magnitude = std::fabs(m.rows.value[e]);
    if (magnitude == 0 || (magnitude >= kSmallestCoefficient && magnitude <= kLargestCoefficient)) {
      continue;
    }
    return outside("coefficient", m.rows.value[e],
                   quoted(m.column_names[m.rows.column[e]]) + " in row " + row,
                   " for coefficients (" + number(kSmallestCoefficient) + " to " +
                       number(kLargestCoefficient) + " in magnitude)");
  }
  const std::size_t k = static_cast<std::size_t>(i);
  return bound_reason(m.row_lower[k], m.row_upper[k], true, "row " + row);
}

// The reason to refuse the first number of `m` outside the library's
// range, in the order of number_range.h; "" when there is none.
std::string clp_number_out_of_range(const Model& m) {
  for (int j = 0; j < m.column_count(); ++j) {
    if (std::string reason = column_reason(m, j); !reason.empty()) return reason;
  }
  for (int i = 0; i < m.row_count(); ++i) {
    if (std::string reason = row_reason(m, i); !reason.empty()) return reason;
  }
  return "";
}

// What the engine refuses before the library sees the model: all that is
// more than continuous columns and linear rows (save integer columns and
// convex quadratic rows of a model with quadratic terms, which
// clp_quadratic.h searches over), a quadratic part that is not convex,
// numbers outside the range the other engines take, and those the library
// does not handle.
std::string not_native(const Model& m) {
  if (const std::string part = first_special_part(m); !part.empty()) {
    return "the CLP engine takes no " + part;
  }
  if (std::string fault = convexity_fault(m); !fault.empty()) return fault;
  for (int j = 0; j < m.column_count() && !has_quadratic_terms(m); ++j) {
    if (is_integer_kind(m.column_kind[static_cast<std::size_t>(j)])) {
      return "the CLP engine takes no integer or binary column ('" +
             std::string(m.column_names[j]) + "')";
    }
  }
  if (m.rows.entries() > static_cast<std::size_t>(INT_MAX)) {
    return "the model has more coefficients than the CLP engine takes (" + std::to_string(INT_MAX) +
           ")";
  }
  if (std::string reason = number_out_of_range(m); !reason.empty()) return reason;
  return clp_number_out_of_range(m);
}

// The coefficients of `m` in the library's column-ordered form, each
// column's entries in the order of their rows. Entries of one column
// repeated in a row are summed.
struct ColumnMatrix {
  std::vector<CoinBigIndex> start;
  std::vector<int> row;
  std::vector<double> value;
};

ColumnMatrix column_matrix(const Model& m) {
  const int rows = m.row_count();
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  // The rows with their repeats summed, then turned into columns.
  std::vector<std::size_t> row_end(static_cast<std::size_t>(rows));
  std::vector<int> column;
  std::vector<double> value;
  column.reserve(m.rows.entries());
  value.reserve(m.rows.entries());
  std::vector<std::size_t> position(columns, SIZE_MAX);
  for (int i = 0; i < rows; ++i) {
    const std::size_t row_start = value.size();
    for (std::size_t e = m.rows.begin(i); e < m.rows.end(i); ++e) {
      const std::size_t j = static_cast<std::size_t>(m.rows.column[e]);
      if (position[j] != SIZE_MAX && position[j] >= row_start) {
        value[position[j]] += m.rows.value[e];
        continue;
      }
      position[j] = value.size();
      column.push_back(m.rows.column[e]);
      value.push_back(m.rows.value[e]);
    }
    row_end[static_cast<std::size_t>(i)] = value.size();
  }
  ColumnMatrix matrix;
  matrix.start.assign(columns + 1, 0);
  for (const int j : column) ++matrix.start[static_cast<std::size_t>(j) + 1];
  for (std::size_t j = 0; j < columns; ++j) matrix.start[j + 1] += matrix.start[j];
  matrix.row.resize(value.size());
  matrix.value.resize(value.size());
  std::vector<CoinBigIndex> next(matrix.start.begin(), matrix.start.end() - 1);
  std::size_t e = 0;
  for (int i = 0; i < rows; ++i) {
    for (; e < row_end[static_cast<std::size_t>(i)]; ++e) {
      const std::size_t at = static_cast<std::size_t>(next[static_cast<std::size_t>(column[e])]++);
      matrix.row[at] = i;
      matrix.value[at] = value[e];
    }
  }
  return matrix;
}

// The library's bound of `value`: its own infinity for none.
double library_bound(double value) {
  return value >= kInfinity ? COIN_DBL_MAX : value <= -kInfinity ? -COIN_DBL_MAX : value;
}

// Gives `simplex` the objective's quadratic terms as the library takes them,
// c'x + x'Hx / 2 with H by columns and only the entries on and below the
// diagonal: H_jj twice a square's coefficient, H_ij a product's.
void load_quadratic_objective(const QuadraticTerms& terms, ClpSimplex& simplex) {
  const std::size_t columns = static_cast<std::size_t>(simplex.numberColumns());
  std::vector<CoinBigIndex> start(columns + 1, 0);
  for (std::size_t k = 0; k < terms.size(); ++k) {
    ++start[static_cast<std::size_t>(terms.first[k]) + 1];
  }
  for (std::size_t j = 0; j < columns; ++j) start[j + 1] += start[j];
  std::vector<int> row(terms.size());
  std::vector<double> value(terms.size());
  std::vector<CoinBigIndex> next(start.begin(), start.end() - 1);
  // The terms are in order of (first, second): each column's rows ascend.
  for (std::size_t k = 0; k < terms.size(); ++k) {
    const std::size_t at =
        static_cast<std::size_t>(next[static_cast<std::size_t>(terms.first[k])]++);
    row[at] = terms.second[k];
    value[at] = terms.first[k] == terms.second[k] ? 2 * terms.value[k] : terms.value[k];
  }
  simplex.loadQuadraticObjective(static_cast<int>(columns), start.data(), row.data(), value.data());
}

// Loads `m` into `simplex` in bulk: the matrix by columns, bounds and the
// objective as arrays, and the sense. The objective's constant stays out of
// the library, which is given nothing it does not solve with.
void load(const Model& m, ClpSimplex& simplex) {
  const ColumnMatrix matrix = column_matrix(m);
  std::vector<double> column_lower(m.column_lower.size()), column_upper(m.column_upper.size());
  for (std::size_t j = 0; j < column_lower.size(); ++j) {
    column_lower[j] = library_bound(m.column_lower[j]);
    column_upper[j] = library_bound(m.column_upper[j]);
  }
  std::vector<double> row_lower(m.row_lower.size()), row_upper(m.row_upper.size());
  for (std::size_t i = 0; i < row_lower.size(); ++i) {
    row_lower[i] = library_bound(m.row_lower[i]);
    row_upper[i] = library_bound(m.row_upper[i]);
  }
  simplex.loadProblem(m.column_count(), m.row_count(), matrix.start.data(), matrix.row.data(),
                      matrix.value.data(), column_lower.data(), column_upper.data(),
                      m.objective.data(), row_lower.data(), row_upper.data());
  simplex.setOptimizationDirection(m.sense == ObjectiveSense::maximize ? -1 : 1);
  if (!m.objective_quadratic.empty()) load_quadratic_objective(m.objective_quadratic, simplex);
}

// CLP's iterations of the dual simplex method for one of GLPK's in a race's
// count of work (work_budget.h), as their times compare: 80bau3b takes CLP
// 5395 iterations and 0.12 s, GLPK 5513 and 0.32 s; FINE's tmpcaa CLP 9198
// and 0.13 s, GLPK 5174 and 0.63 s.
constexpr int kIterationsPerWork = 3;

// The library's statuses of a solve, as its documentation of status() and
// secondaryStatus() numbers them.
constexpr int kOptimal = 0;
constexpr int kPrimalInfeasible = 1;
constexpr int kDualInfeasible = 2;
constexpr int kStoppedOnLimit = 3;
constexpr int kStoppedOnErrors = 4;
constexpr int kStoppedByEvent = 5;

// Why a solve ended without a status to stand by, with the library's
// status and secondary status, as in "the simplex method gave up on
// numerical difficulties (CLP status 4/8)".
std::string failure_reason(int status, int secondary) {
  const std::string what = status == kStoppedOnErrors ? "gave up on numerical difficulties"
                           : status == -1             ? "ended without an optimum after postsolve"
                                                      : "stopped";
  return "the simplex method " + what + " (CLP status " + std::to_string(status) + "/" +
         std::to_string(secondary) + ")";
}

// The point, objective, duals, reduced costs and basis of the library's
// optimum. The library's duals and reduced costs have the model's signs in
// both senses (d objective / d bound), and a row's status is that of its
// activity.
void take_optimum(const ClpSimplex& simplex, const Model& m, Solution& result) {
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  result.objective = simplex.objectiveValue() + m.objective_constant;
  // In a maximisation the library gives the quadratic part's value with
  // the wrong sign; the point is right.
  if (!m.objective_quadratic.empty()) {
    result.objective =
        objective_value(m, std::vector<double>(simplex.primalColumnSolution(),
                                               simplex.primalColumnSolution() + columns));
  }
  result.column_value.assign(simplex.primalColumnSolution(),
                             simplex.primalColumnSolution() + columns);
  result.row_activity.assign(simplex.primalRowSolution(), simplex.primalRowSolution() + rows);
  result.row_dual.assign(simplex.dualRowSolution(), simplex.dualRowSolution() + rows);
  result.column_reduced_cost.assign(simplex.dualColumnSolution(),
                                    simplex.dualColumnSolution() + columns);
  result.row_status.resize(rows);
  result.column_status.resize(columns);
  if (!m.objective_quadratic.empty()) {
    // The barrier method leaves no basis: each status says where the value
    // stands.
    for (std::size_t i = 0; i < rows; ++i) {
      result.row_status[i] = status_at(result.row_activity[i], m.row_lower[i], m.row_upper[i]);
    }
    for (std::size_t j = 0; j < columns; ++j) {
      result.column_status[j] =
          status_at(result.column_value[j], m.column_lower[j], m.column_upper[j]);
    }
    return;
  }
  // An empty model is solved without a basis.
  const bool has_basis = simplex.statusArray() != nullptr;
  for (std::size_t i = 0; i < rows; ++i) {
    const ClpSimplex::Status status =
        has_basis ? simplex.getRowStatus(static_cast<int>(i)) : ClpSimplex::basic;
    result.row_status[i] = basis_status(status, m.row_lower[i], m.row_upper[i]);
  }
  for (std::size_t j = 0; j < columns; ++j) {
    const ClpSimplex::Status status =
        has_basis ? simplex.getColumnStatus(static_cast<int>(j)) : ClpSimplex::atLowerBound;
    result.column_status[j] = basis_status(status, m.column_lower[j], m.column_upper[j]);
  }
}

struct Attempt {
  bool abnormal = false;  // ended without a status to stand by; `reason` says how
  std::string reason;
  Solution result;
};

// Maps how the library's solve ended to the shell's outcome and stop.
void classify(const ClpSimplex& simplex, const Model& m, const SolveMonitor& monitor, Attempt& a) {
  Solution& result = a.result;
  const int status = simplex.status();
  switch (status) {
    case kOptimal:
      result.outcome = SolveOutcome::optimal;
      take_optimum(simplex, m, result);
      return;
    case kPrimalInfeasible:
      result.outcome = SolveOutcome::infeasible;
      return;
    case kDualInfeasible:
      result.outcome = SolveOutcome::unbounded;
      return;
    case kStoppedOnLimit:
      // No limit of iterations is set: the clock stopped it.
      result.outcome = SolveOutcome::no_solution;
      result.stop = SolveStop::time_limit;
      return;
    default:
      break;
  }
  if (status == kStoppedByEvent || (monitor.stop != nullptr && *monitor.stop != 0)) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::interrupted;
    return;
  }
  a.abnormal = true;
  a.reason = failure_reason(status, simplex.secondaryStatus());
}

// The dual simplex method's word that the model has no feasible point, or
// no optimum, is not proof: on gas11 (feasible, its objective unbounded) it
// says infeasible, presolved or not, and so does the primal simplex method
// from scratch. So the model is solved again for a feasible point alone, an
// objective of zeros, which the dual simplex method starts from without
// the fake bounds a dual infeasible start needs; from a feasible point the
// primal simplex method goes on with the objective to its optimum or to a
// ray. Leaves the library's status as that last solve ended.
// Returns the iterations of the solves it made, which the library counts
// from 0 at each.
long long confirm_no_optimum(ClpSimplex& simplex) {
  if (simplex.status() != kPrimalInfeasible && simplex.status() != kDualInfeasible) return 0;
  double* objective = simplex.objective();
  const std::vector<double> kept(objective, objective + simplex.numberColumns());
  std::fill(objective, objective + simplex.numberColumns(), 0.0);
  simplex.dual();
  long long iterations = simplex.numberIterations();
  std::copy(kept.begin(), kept.end(), objective);
  if (simplex.status() == kOptimal) {
    simplex.primal();
    iterations += simplex.numberIterations();
  }
  return iterations;
}

// Beyond this magnitude, a value on a side where its column has no bound
// is taken for a ray the library followed, not an optimum: on a QP
// unbounded below the barrier method ends "optimal" near 1e+19, the primal
// method at the library's infinity.
constexpr double kRunaway = 1e+15;

// Tells whether a column of the library's point lies beyond kRunaway on a
// side where it has no bound.
bool runs_off(const Model& m, const ClpSimplex& simplex) {
  const double* x = simplex.primalColumnSolution();
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    if (!(x[j] >= -kRunaway || std::isfinite(m.column_lower[k])) ||
        !(x[j] <= kRunaway || std::isfinite(m.column_upper[k])) || std::isnan(x[j])) {
      return true;
    }
  }
  return false;
}

// Tells whether the library's point meets the bounds of the columns and
// rows of `m` within 1e-6 of their scale (max(1, |bound|)).
bool meets_linear_parts(const Model& m, const ClpSimplex& simplex) {
  const auto within = [](double value, double lower, double upper) {
    return value >= lower - 1e-6 * std::max(1.0, std::fabs(lower)) &&
           value <= upper + 1e-6 * std::max(1.0, std::fabs(upper));
  };
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    if (!within(simplex.primalColumnSolution()[j], m.column_lower[k], m.column_upper[k])) {
      return false;
    }
  }
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (!within(simplex.primalRowSolution()[i], m.row_lower[k], m.row_upper[k])) return false;
  }
  return true;
}

// The barrier method's end on a quadratic objective other than an optimum
// that meets the rows (it may end "optimal" at a point that does not), or
// than a real time limit, is no proof either: the linear rows alone are solved for a feasible point
// by the dual simplex method, which proves them infeasible or gives a start
// from which the primal method on the quadratic objective goes on to its
// optimum or finds it unbounded. Leaves the library's status as the last
// solve ended; returns the iterations of the solves it made.
long long confirm_quadratic_outcome(const Model& m, ClpSimplex& simplex, bool timed) {
  if ((simplex.status() == kOptimal && meets_linear_parts(m, simplex) && !runs_off(m, simplex)) ||
      (simplex.status() == kStoppedOnLimit && timed) || simplex.status() == kStoppedByEvent) {
    return 0;
  }
  ClpSimplex feasible;
  feasible.setLogLevel(0);
  Model linear = m;
  linear.objective_quadratic.clear();
  std::fill(linear.objective.begin(), linear.objective.end(), 0.0);
  load(linear, feasible);
  feasible.dual();
  long long iterations = feasible.numberIterations();
  if (feasible.status() != kOptimal) {
    simplex.setProblemStatus(feasible.status() == kPrimalInfeasible ? kPrimalInfeasible
                                                                    : feasible.status());
    return iterations;
  }
  simplex.copyinStatus(feasible.statusArray());
  std::copy(feasible.primalColumnSolution(),
            feasible.primalColumnSolution() + feasible.numberColumns(),
            simplex.primalColumnSolution());
  simplex.primal();
  iterations += simplex.numberIterations();
  // The primal method on a quadratic objective walks an unbounded ray out
  // to the library's infinity and stops there, calling it optimal.
  if (runs_off(m, simplex)) simplex.setProblemStatus(kDualInfeasible);
  return iterations;
}

// Tells whether the signs of the library's reduced costs and duals at its
// point are those of an optimum: in the minimising sense, >= 0 at a lower
// bound, <= 0 at an upper one and 0 between, each within 1e-7 of the
// largest of them (1 at least). The primal method on a quadratic objective
// can end "optimal" at a bound whose reduced cost says the objective falls
// away from it (min x^2 over -10 <= x <= 10 at x = -10).
bool signs_of_an_optimum(const Model& m, const ClpSimplex& simplex) {
  const double sense = m.sense == ObjectiveSense::maximize ? -1 : 1;
  const int columns = m.column_count(), rows = m.row_count();
  double largest = 1;
  for (int j = 0; j < columns; ++j) {
    largest = std::max(largest, std::fabs(simplex.dualColumnSolution()[j]));
  }
  for (int i = 0; i < rows; ++i) {
    largest = std::max(largest, std::fabs(simplex.dualRowSolution()[i]));
  }
  const double tolerance = 1e-7 * largest;
  const auto fits = [tolerance](double value, double lower, double upper, double d) {
    const auto near = [value](double bound) {
      return std::isfinite(bound) &&
             std::fabs(value - bound) <= 1e-7 * std::max(1.0, std::fabs(bound));
    };
    if (near(lower) && near(upper)) return true;
    if (near(lower)) return d >= -tolerance;
    if (near(upper)) return d <= tolerance;
    return std::fabs(d) <= tolerance;
  };
  for (int j = 0; j < columns; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    if (!fits(simplex.primalColumnSolution()[j], m.column_lower[k], m.column_upper[k],
              sense * simplex.dualColumnSolution()[j])) {
      return false;
    }
  }
  for (int i = 0; i < rows; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (!fits(simplex.primalRowSolution()[i], m.row_lower[k], m.row_upper[k],
              sense * simplex.dualRowSolution()[i])) {
      return false;
    }
  }
  return true;
}

// Tells whether the primal method's end on a quadratic objective stands:
// an optimum that meets the rows within the library's range of values with
// the signs of an optimum, or a stop by the caller's flag or the time
// limit.
bool primal_answers(const Model& m, const ClpSimplex& simplex, bool timed) {
  if (simplex.status() == kStoppedByEvent || (simplex.status() == kStoppedOnLimit && timed)) {
    return true;
  }
  if (simplex.status() != kOptimal || !meets_linear_parts(m, simplex) || runs_off(m, simplex) ||
      !signs_of_an_optimum(m, simplex)) {
    return false;
  }
  // Nor is an end whose duals leave the gradient unbalanced (the check
  // measures the same residual).
  const auto values = [](const double* from, int count) {
    return std::vector<double>(from, from + count);
  };
  return stationarity_residual(m, values(simplex.primalColumnSolution(), m.column_count()),
                               values(simplex.dualRowSolution(), m.row_count()),
                               values(simplex.dualColumnSolution(), m.column_count())) <= 1e-6;
}

// Gives `simplex` the model `m` with the settings' tolerance, the caller's
// flag and progress reports through `state`, every message off.
void prepare(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
             ClpWatchState& state, ClpSimplex& simplex) {
  simplex.setLogLevel(0);
  load(m, simplex);
  if (settings.strict) simplex.setPrimalTolerance(kStrictTolerance);
  if (monitor.stop != nullptr || monitor.progress || monitor.work) {
    const ClpWatch watch(&state);
    simplex.passInEventHandler(&watch);  // the library keeps a copy, which points at `state`
  }
}

// One solve of `m` with its quadratic objective by `method` first, and by
// the barrier method from scratch where the primal method's end does not
// stand (the barrier method on the primal method's model starts from where
// that ended and can stay there).
void solve_quadratic(const Model& m, const SolveSettings& settings, double seconds_left,
                     const SolveMonitor& monitor, ClpWatchState& state, QuadraticMethod method,
                     Attempt& a) {
  ClpSolve options;
  options.setPresolveType(ClpSolve::presolveOff);  // it keeps no quadratic terms
  const double began = seconds_now();
  // The library's status 3 on a quadratic objective is the time limit only
  // once the time is up: the primal method ends so on an unbounded one too.
  const auto timed_out = [&] { return seconds_left > 0 && seconds_now() - began >= seconds_left; };
  const auto start = [&](ClpSimplex& simplex, ClpSolve::SolveType type, int most_iterations) {
    prepare(m, settings, monitor, state, simplex);
    if (most_iterations > 0) simplex.setMaximumIterations(most_iterations);
    options.setSolveType(type);
    // Set last, as the library counts the seconds from here.
    if (seconds_left > 0) simplex.setMaximumWallSeconds(seconds_left - (seconds_now() - began));
    simplex.initialSolve(options);
  };
  // The iterations of every solve made, primal, barrier and confirming.
  long long iterations = 0;
  if (method == QuadraticMethod::primal_first) {
    ClpSimplex primal;
    // The primal method can crawl on a QP with many nearly parallel rows
    // (over a minute on 50 columns and 50 tangent cuts); past this many
    // iterations the barrier method takes over.
    start(primal, ClpSolve::usePrimal, 20 * (m.row_count() + m.column_count()) + 100);
    iterations = primal.numberIterations();
    if (primal_answers(m, primal, timed_out())) {
      classify(primal, m, monitor, a);
      a.result.iterations = iterations;
      return;
    }
  }
  ClpSimplex barrier;
  start(barrier, ClpSolve::useBarrierNoCross, 0);
  iterations += barrier.numberIterations();
  iterations += confirm_quadratic_outcome(m, barrier, timed_out());
  classify(barrier, m, monitor, a);
  a.result.iterations = iterations;
}

// One solve of `m`: of an LP by the dual simplex method, with the
// library's presolver when `settings.presolve`; of a QP as solve_quadratic
// solves it.
Attempt try_solve(const Model& m, const SolveSettings& settings, double seconds_left,
                  const SolveMonitor& monitor, double started, QuadraticMethod method) {
  Attempt a;
  WorkMeter meter(monitor);
  ClpWatchState state{&monitor,
                      monitor.stop,
                      started,
                      seconds_now() + monitor.progress_interval,
                      m.objective_constant,
                      &meter,
                      kIterationsPerWork};
  try {
    if (!m.objective_quadratic.empty()) {
      solve_quadratic(m, settings, seconds_left, monitor, state, method, a);
      return a;
    }
    ClpSimplex simplex;
    prepare(m, settings, monitor, state, simplex);
    ClpSolve options;
    options.setSolveType(ClpSolve::useDual);
    options.setPresolveType(settings.presolve ? ClpSolve::presolveOn : ClpSolve::presolveOff);
    // Set last, as the library counts the seconds from here.
    if (seconds_left > 0) simplex.setMaximumWallSeconds(seconds_left);
    simplex.initialSolve(options);
    const long long iterations = simplex.numberIterations();
    const long long confirming = confirm_no_optimum(simplex);
    classify(simplex, m, monitor, a);
    a.result.iterations = iterations + confirming;
    if (settings.ranges && a.result.outcome == SolveOutcome::optimal) {
      take_clp_ranges(simplex, m, a.result);
    }
    meter.seen(simplex.numberIterations() / kIterationsPerWork);
    a.result.work = meter.total();
  } catch (const CoinError& e) {
    a.result = Solution();
    a.abnormal = true;
    a.reason = "CLP: " + e.className() + "::" + e.methodName() + ": " + e.message();
  }
  return a;
}

}  // namespace

Solution solve_clp_relaxation(const Model& m, const SolveSettings& settings,
                              const SolveMonitor& monitor, QuadraticMethod method) {
  const double started = seconds_now();
  Attempt a = try_solve(m, settings, time_left(settings, started), monitor, started, method);
  if (a.abnormal && settings.presolve && m.objective_quadratic.empty()) {
    if (monitor.note) {
      monitor.note("The presolver failed (" + a.reason + "); solving without presolvers.");
    }
    SolveSettings without = settings;
    without.presolve = false;
    a = try_solve(m, without, time_left(settings, started), monitor, started, method);
  }
  if (a.abnormal) {
    Solution failed;
    failed.detail = a.reason;
    return failed;
  }
  return a.result;
}

Solution solve_with_clp(const Model& m, const SolveSettings& settings,
                        const SolveMonitor& monitor) {
  if (std::string refused = not_native(m); !refused.empty()) {
    Solution result;
    result.mip = is_mip(m);
    result.detail = std::move(refused);
    return result;
  }
  if (!m.quadratic_rows.empty() || (has_quadratic_terms(m) && is_mip(m))) {
    return solve_quadratic_search(m, settings, monitor);
  }
  return solve_clp_relaxation(m, settings, monitor);
}

}  // namespace mipshell
