#include "mipshell/engine/clp/clp_engine.h"

#include <ClpEventHandler.hpp>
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
#include "mipshell/engine/number_range.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/engine/work_budget.h"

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
// more than continuous columns and linear rows, numbers outside the range
// the other engines take, and those the library does not handle.
std::string not_native(const Model& m) {
  if (const std::string part = first_special_part(m); !part.empty()) {
    return "the CLP engine takes no " + part;
  }
  for (int j = 0; j < m.column_count(); ++j) {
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
}

// Called by the library as the simplex method goes: ends the solve, with
// the library's status 5, at the first iteration or factorization after
// the caller's flag was raised.
// CLP's iterations of the dual simplex method for one of GLPK's in a race's
// count of work (work_budget.h), as their times compare: 80bau3b takes CLP
// 5395 iterations and 0.12 s, GLPK 5513 and 0.32 s; FINE's tmpcaa CLP 9198
// and 0.13 s, GLPK 5174 and 0.63 s.
constexpr int kIterationsPerWork = 3;

// Its count of work goes to `meter` at each iteration.
class StopOnFlag : public ClpEventHandler {
 public:
  StopOnFlag(const volatile std::sig_atomic_t* stop, WorkMeter* meter)
      : stop_(stop), meter_(meter) {}
  ClpEventHandler* clone() const override { return new StopOnFlag(*this); }

  int event(Event which) override {
    if (which != endOfIteration && which != endOfFactorization) return -1;
    if (which == endOfIteration && model_ != nullptr) {
      meter_->seen(model_->numberIterations() / kIterationsPerWork);
    }
    return stop_ != nullptr && *stop_ != 0 ? 0 : -1;
  }

 private:
  const volatile std::sig_atomic_t* stop_;
  WorkMeter* meter_;
};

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
  result.column_value.assign(simplex.primalColumnSolution(),
                             simplex.primalColumnSolution() + columns);
  result.row_activity.assign(simplex.primalRowSolution(), simplex.primalRowSolution() + rows);
  result.row_dual.assign(simplex.dualRowSolution(), simplex.dualRowSolution() + rows);
  result.column_reduced_cost.assign(simplex.dualColumnSolution(),
                                    simplex.dualColumnSolution() + columns);
  result.row_status.resize(rows);
  result.column_status.resize(columns);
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
void confirm_no_optimum(ClpSimplex& simplex) {
  if (simplex.status() != kPrimalInfeasible && simplex.status() != kDualInfeasible) return;
  double* objective = simplex.objective();
  const std::vector<double> kept(objective, objective + simplex.numberColumns());
  std::fill(objective, objective + simplex.numberColumns(), 0.0);
  simplex.dual();
  std::copy(kept.begin(), kept.end(), objective);
  if (simplex.status() == kOptimal) simplex.primal();
}

// One solve of `m` by the dual simplex method, with the library's
// presolver when `settings.presolve`.
Attempt try_solve(const Model& m, const SolveSettings& settings, double seconds_left,
                  const SolveMonitor& monitor) {
  Attempt a;
  try {
    ClpSimplex simplex;
    simplex.setLogLevel(0);
    load(m, simplex);
    if (settings.strict) simplex.setPrimalTolerance(kStrictTolerance);
    WorkMeter meter(monitor);
    if (monitor.stop != nullptr || monitor.work) {
      const StopOnFlag watch(monitor.stop, &meter);
      simplex.passInEventHandler(&watch);  // the library keeps a copy
    }
    ClpSolve options;
    options.setSolveType(ClpSolve::useDual);
    options.setPresolveType(settings.presolve ? ClpSolve::presolveOn : ClpSolve::presolveOff);
    // Set last, as the library counts the seconds from here.
    if (seconds_left > 0) simplex.setMaximumWallSeconds(seconds_left);
    simplex.initialSolve(options);
    confirm_no_optimum(simplex);
    classify(simplex, m, monitor, a);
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

Solution solve_with_clp(const Model& m, const SolveSettings& settings,
                        const SolveMonitor& monitor) {
  const double started = seconds_now();
  if (std::string refused = not_native(m); !refused.empty()) {
    Solution result;
    result.mip = is_mip(m);
    result.detail = std::move(refused);
    return result;
  }
  Attempt a = try_solve(m, settings, time_left(settings, started), monitor);
  if (a.abnormal && settings.presolve) {
    if (monitor.note) {
      monitor.note("The presolver failed (" + a.reason + "); solving without presolvers.");
    }
    SolveSettings without = settings;
    without.presolve = false;
    a = try_solve(m, without, time_left(settings, started), monitor);
  }
  if (a.abnormal) {
    Solution failed;
    failed.detail = a.reason;
    return failed;
  }
  return a.result;
}

}  // namespace mipshell
