/*
 * Matches named values to a model's columns and turns them into a point that passes the solution
 * check, or into a reason why none was found. Values that cover the model are tested first as
 * given, then with integer columns rounded. If either test fails, or columns are left open, a copy
 * of the model with the given integer columns fixed is solved for the rest. Both routes end in the
 * same check against the unmodified model, and the verdict they fill is what the log texts at the
 * end are built from.
 */
#include "mipshell/engine/mip_start.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "mipshell/engine/solve.h"
#include "mipshell/io/number_format.h"
#include "mipshell/model/solution.h"
#include "mipshell/model/solution_check.h"

namespace mipshell {

namespace {

// Marks a column that no entry has set. NaN equals nothing, itself included, so it has to be
// tested with std::isnan.
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

std::string readable(double value) {
  std::string text;
  append_readable_number(text, value);
  return text;
}

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// What the check says `x` breaks, without the words that make it the
// solver's: "row 'c1' by 1 (activity 5, upper bound 4)".
std::string what_breaks(const Model& m, const std::vector<double>& x) {
  std::string violation = find_violation(m, x);
  constexpr std::string_view kSolvers = "the solver's point breaks ";
  if (violation.rfind(kSolvers, 0) == 0) violation.erase(0, kSolvers.size());
  return violation;
}

// Semi-integer columns are left out: the repair neither fixes them nor changes their kind, so its
// solve chooses their values.
bool fixable(ColumnKind kind) { return kind == ColumnKind::integer || kind == ColumnKind::binary; }

// The start at `x`, when the check passes it, with its objective; nothing
// otherwise.
std::optional<MipStart> checked(const Model& m, std::vector<double> x, const std::string& file) {
  // The point is dressed up as a feasible MIP solution so that check_solution can judge it;
  // has_solution then tells whether it survived.
  Solution s;
  s.outcome = SolveOutcome::feasible;
  s.mip = true;
  s.column_value = std::move(x);
  double objective = m.objective_constant;
  for (std::size_t j = 0; j < s.column_value.size(); ++j) {
    objective += m.objective[j] * s.column_value[j];
  }
  s.objective = objective;
  check_solution(m, s);
  if (!has_solution(s)) return std::nullopt;
  return MipStart{file, std::move(s.column_value), s.objective};
}

// The reason the repair of `x` failed, from what the solve with the integer
// columns fixed gave.
std::string repair_failure(const Solution& s) {
  switch (s.outcome) {
    case SolveOutcome::infeasible:
    case SolveOutcome::integer_infeasible:
      return "no point meets the model with its integer columns fixed at its values";
    case SolveOutcome::unbounded:
      return "the model with its integer columns fixed at its values is unbounded";
    case SolveOutcome::no_solution:
      return "the solve with its integer columns fixed at its values found no point";
    case SolveOutcome::optimal:
    case SolveOutcome::feasible:
    case SolveOutcome::error:
      break;
  }
  return "the solve with its integer columns fixed at its values failed: " + s.detail;
}

}  // namespace

StartVerdict take_start(const Model& m, const std::vector<StartEntry>& entries,
                        const std::string& file, const SolveSettings& settings,
                        const SolveMonitor& monitor) {
  StartVerdict v;
  std::unordered_map<std::string_view, int> column_of;
  // Runs backwards so that, of columns sharing a name, the one with the lowest index is written
  // last and kept.
  for (int j = m.column_count() - 1; j >= 0; --j) column_of[m.column_names[j]] = j;
  std::vector<double> x(static_cast<std::size_t>(m.column_count()), kNotGiven);
  for (const StartEntry& entry : entries) {
    const auto found = column_of.find(entry.name);
    if (found == column_of.end()) {
      v.unknown_names.push_back(entry.name);
      continue;
    }
    x[static_cast<std::size_t>(found->second)] = entry.value;
    ++v.given;
  }
  const bool complete = v.given == m.column_count();
  std::vector<double> rounded = x;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (is_integer_kind(m.column_kind[j]) && !std::isnan(x[j])) rounded[j] = std::round(x[j]);
  }
  if (complete) {
    // Rounding can break a row that the raw values meet: moving 2.9999999 to 3 under a coefficient
    // of 1e6 shifts the activity by 0.1. Hence both points are tested, the raw one first so that
    // its violation is the one reported.
    v.broken = what_breaks(m, x);
    if (v.broken.empty()) v.broken = what_breaks(m, rounded);
    if (v.broken.empty()) {
      v.start = checked(m, rounded, file);
      if (v.start) return v;
    }
  }
  // The repair: the given integer columns fixed at their rounded values.
  Model fixed = m;
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (!fixable(m.column_kind[j]) || std::isnan(x[j])) continue;
    const auto [lower, upper] = effective_bounds(m, static_cast<int>(j));
    // Tested before the bounds are overwritten below, since the solve could no longer notice the
    // breach. The rounded value decides: with an upper bound of 4, 4.3 passes as 4 while 4.6
    // becomes 5 and drops the start.
    if (rounded[j] < lower || rounded[j] > upper) {
      v.dropped = "the value " + readable(x[j]) + " of integer column " +
                  quoted(m.column_names[static_cast<int>(j)]) + " breaks its " +
                  (rounded[j] < lower ? "lower bound " + readable(lower)
                                      : "upper bound " + readable(upper));
      return v;
    }
    fixed.column_lower[j] = fixed.column_upper[j] = rounded[j];
    // Equal bounds at an integer already keep the column integral, so it need not count as an
    // integer column in the solve.
    fixed.column_kind[j] = ColumnKind::continuous;
  }
  SolveSettings repair = settings;
  repair.start.clear();
  Solution s = solve(fixed, repair, monitor);
  if (!has_solution(s)) {
    v.dropped = (v.broken.empty() ? "" : "it breaks " + v.broken + ", and ") + repair_failure(s);
    return v;
  }
  // The solve may return fixed columns slightly off their integers; the exact values go back in
  // before the point is measured against `m`, whose integer kinds still apply.
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (fixable(m.column_kind[j]) && !std::isnan(x[j])) s.column_value[j] = rounded[j];
  }
  // Taken before the next line moves the point away, as the message may need it.
  const std::string still = what_breaks(m, s.column_value);
  v.start = checked(m, std::move(s.column_value), file);
  if (!v.start) {
    v.dropped = "the point of the solve with its integer columns fixed breaks " + still;
    return v;
  }
  v.repaired = true;
  return v;
}

std::string start_line(const StartVerdict& verdict, const std::string& file) {
  std::string line = "MIP start from '" + file + "'";
  if (!verdict.start) return line + " dropped: " + verdict.dropped + ".";
  const std::string objective = "objective " + readable(verdict.start->objective);
  if (!verdict.repaired) {
    return line + ": " + std::to_string(verdict.given) + " columns, " + objective + ".";
  }
  // A repaired start with nothing recorded as broken is reported as completed instead.
  if (!verdict.broken.empty()) {
    return line + " breaks " + verdict.broken +
           "; repaired with its integer columns fixed: " + objective + ".";
  }
  return line + " gives " + std::to_string(verdict.given) + " of " +
         std::to_string(verdict.start->point.size()) +
         " columns; completed with its integer columns fixed: " + objective + ".";
}

std::string unknown_names_warning(const std::vector<std::string>& names) {
  if (names.empty()) return "";
  const std::size_t count = names.size();
  std::string text = std::to_string(count) + (count == 1 ? " name" : " names") + " of the file " +
                     (count == 1 ? "is" : "are") + " no column of the model, passed over: ";
  // Seven names give five quoted ones followed by "and 2 more".
  for (std::size_t k = 0; k < count && k < 5; ++k) {
    if (k > 0) text += ", ";
    text += quoted(names[k]);
  }
  if (count > 5) text += " and " + std::to_string(count - 5) + " more";
  return text;
}

}  // namespace mipshell
