#include "mipshell/engine/objective_levels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "mipshell/engine/solve_clock.h"
#include "mipshell/io/number_format.h"
#include "mipshell/model/solution_check.h"

namespace mipshell {

namespace {

// The rank of objective `k` of `m`.
const ObjectiveRank& rank_of(const Model& m, int k) {
  return k == 0 ? m.objective_rank : m.more_objectives[static_cast<std::size_t>(k) - 1].rank;
}

std::string_view name_of(const Model& m, int k) {
  return k == 0 ? std::string_view(m.objective_name)
                : std::string_view(m.more_objectives[static_cast<std::size_t>(k) - 1].name);
}

// The level's objectives by name, "'a'" or "'a', 'b' blended by their
// weights", for the log.
std::string level_names(const Model& m, const ObjectiveLevel& level) {
  std::string text;
  for (const int k : level.objectives) {
    if (!text.empty()) text += ", ";
    text.append("'").append(name_of(m, k)).append("'");
  }
  if (level.objectives.size() > 1) text += " blended by their weights";
  return text;
}

// The degradation that the levels below may cost `level`'s blended
// objective at its optimum `x`: per objective, its weight times
// max(abstol, reltol * |its value at the point|); the smallest of them.
double allowed_loss(const Model& m, const ObjectiveLevel& level, const std::vector<double>& x) {
  double loss = -1;
  for (const int k : level.objectives) {
    const ObjectiveRank& rank = rank_of(m, k);
    const double value = objective_value(m, k, x);
    const double own =
        std::fabs(rank.weight) * std::max(rank.abstol, rank.reltol * std::fabs(value));
    loss = loss < 0 ? own : std::min(loss, own);
  }
  return std::max(loss, 0.0);
}

// The rounding that a level's point may carry, within which the engines
// meet a row: the slack that the rows holding the levels get where the
// levels below find no point with them held exactly.
double rounding_of(double optimum) { return kCheckTolerance * std::max(1.0, std::fabs(optimum)); }

// A row that holds a level, and the slack it gets when loosened.
struct Hold {
  int row;
  double rounding;
};

// Loosens each row of `holds` in `held` by its rounding.
void loosen(Model& held, const std::vector<Hold>& holds) {
  for (const Hold& h : holds) {
    const std::size_t r = static_cast<std::size_t>(h.row);
    if (held.row_sense[r] == RowSense::less_equal) {
      held.row_upper[r] += h.rounding;
    } else {
      held.row_lower[r] -= h.rounding;
    }
  }
}

// Adds to `held` the row that keeps the blended objective of `level`
// (the objective `held` has) within `loss` of `optimum`: at most optimum +
// loss for a minimum, at least optimum - loss for a maximum; returns its
// index, or -1 for an objective without terms, which needs no row.
int hold_level(Model& held, int number, double optimum, double loss) {
  std::vector<int> columns;
  std::vector<double> coefficients;
  for (std::size_t j = 0; j < held.objective.size(); ++j) {
    if (held.objective[j] == 0) continue;
    columns.push_back(static_cast<int>(j));
    coefficients.push_back(held.objective[j]);
  }
  if (columns.empty()) return -1;  // an objective of a constant alone moves nowhere
  const double bound = optimum - held.objective_constant;
  const std::string name = "#level" + std::to_string(number);
  if (held.sense == ObjectiveSense::minimize) {
    return add_row(held, name, columns, coefficients, RowSense::less_equal, 0, bound + loss);
  }
  return add_row(held, name, columns, coefficients, RowSense::greater_equal, bound - loss, 0);
}

// Sets `out`'s objective to the blend of `level`'s objectives of `m` by
// their weights (each weight 1 for a model of one objective).
void set_blend(const Model& m, const ObjectiveLevel& level, Model& out) {
  out.objective.assign(m.objective.size(), 0);
  out.objective_quadratic.clear();
  out.objective_constant = 0;
  out.objective_name = std::string(name_of(m, level.objectives.front()));
  const bool several = !m.more_objectives.empty();
  for (const int k : level.objectives) {
    const double weight = several ? rank_of(m, k).weight : 1;
    if (k == 0) {
      for (std::size_t j = 0; j < m.objective.size(); ++j) {
        out.objective[j] += weight * m.objective[j];
      }
      out.objective_constant += weight * m.objective_constant;
      continue;
    }
    const Objective& o = m.more_objectives[static_cast<std::size_t>(k) - 1];
    for (std::size_t e = 0; e < o.column.size(); ++e) {
      out.objective[static_cast<std::size_t>(o.column[e])] += weight * o.value[e];
    }
    out.objective_constant += weight * o.constant;
  }
}

}  // namespace

std::vector<ObjectiveLevel> objective_levels(const Model& m) {
  std::vector<ObjectiveLevel> levels;
  for (int k = 0; k < m.objective_count(); ++k) {
    const int priority = m.more_objectives.empty() ? 0 : rank_of(m, k).priority;
    auto level = std::find_if(levels.begin(), levels.end(),
                              [&](const ObjectiveLevel& l) { return l.priority == priority; });
    if (level == levels.end()) {
      levels.push_back({priority, {}});
      level = levels.end() - 1;
    }
    level->objectives.push_back(k);
  }
  std::stable_sort(
      levels.begin(), levels.end(),
      [](const ObjectiveLevel& a, const ObjectiveLevel& b) { return a.priority > b.priority; });
  return levels;
}

Model level_model(const Model& m, const ObjectiveLevel& level) {
  Model out = m;
  out.more_objectives.clear();
  out.objective_rank = ObjectiveRank();
  set_blend(m, level, out);
  return out;
}

Solution solve_by_priority(const Model& m, const SolveSettings& settings,
                           const SolveMonitor& monitor, const Engine& solve_one) {
  const double started = seconds_now();
  const std::vector<ObjectiveLevel> levels = objective_levels(m);
  // The rows that hold the levels solved so far, added to each level's model.
  Model held = m;
  held.more_objectives.clear();
  held.objective_rank = ObjectiveRank();
  const int rows = m.row_count();
  Solution answer;
  bool all_optimal = true;
  std::vector<Hold> holds;
  bool loosened = false;  // the rows of holds within their rounding
  // What the levels took together, for the summary: their nodes and
  // iterations, and the first level's bound, on the objective the answer
  // gives.
  long long nodes = -1;
  long long iterations = -1;
  double first_bound = std::numeric_limits<double>::quiet_NaN();
  const auto count = [&nodes, &iterations](const Solution& s) {
    if (s.nodes >= 0) nodes = std::max(nodes, 0LL) + s.nodes;
    if (s.iterations >= 0) iterations = std::max(iterations, 0LL) + s.iterations;
  };
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const ObjectiveLevel& level = levels[i];
    // `held` has the rows, `m` the objectives.
    set_blend(m, level, held);
    SolveSettings left = settings;
    left.time_limit = time_left(settings, started);
    Solution s = solve_one(held, left, monitor);
    count(s);
    std::string line =
        "Priority " + std::to_string(level.priority) + " (" + level_names(m, level) + "): ";
    const bool none =
        s.outcome == SolveOutcome::infeasible || s.outcome == SolveOutcome::integer_infeasible;
    if (none && !holds.empty() && !loosened) {
      // The point of the level above may meet its row only within the
      // engines' rounding: held within it, the level is solved again.
      if (monitor.note) {
        monitor.note(line +
                     "no point with the priorities above held exactly; solving again "
                     "with them held within the check's tolerance.");
      }
      loosen(held, holds);
      loosened = true;
      left.time_limit = time_left(settings, started);
      s = solve_one(held, left, monitor);
      count(s);
    }
    if (!has_solution(s)) {
      if (i == 0) {
        s.row_activity.clear();
        return s;
      }
      if (monitor.note) {
        monitor.note(line + "no point" + (s.detail.empty() ? "" : " (" + s.detail + ")") +
                     "; the point of the priority above stands.");
      }
      all_optimal = false;
      answer.stop = s.stop;
      break;
    }
    const double optimum = s.objective;
    if (i == 0) first_bound = s.best_bound;
    if (s.outcome != SolveOutcome::optimal) all_optimal = false;
    line += s.outcome == SolveOutcome::optimal ? "objective " : "objective (not proven optimal) ";
    append_number(line, optimum);
    line += '.';
    if (monitor.note) monitor.note(line);
    if (i + 1 < levels.size()) {
      const double rounding = rounding_of(optimum);
      const double loss = allowed_loss(m, level, s.column_value);
      const int row =
          hold_level(held, static_cast<int>(i) + 1, optimum, loosened ? loss + rounding : loss);
      if (row >= 0) holds.push_back({row, rounding});
    }
    answer = std::move(s);
  }
  // The last point found, as an answer for `m`: its rows without those
  // that held the levels, checked against `m` as read.
  answer.row_activity.resize(static_cast<std::size_t>(rows));
  clear_basis(answer);
  answer.nodes = nodes;
  answer.iterations = iterations;
  answer.best_bound = first_bound;
  answer.objective = objective_value(m, answer.column_value);
  if (!all_optimal && answer.outcome == SolveOutcome::optimal) {
    answer.outcome = SolveOutcome::feasible;
  }
  check_solution(m, answer);
  if (!has_solution(answer)) return answer;
  answer.objective_values.clear();
  for (int k = 0; k < m.objective_count(); ++k) {
    answer.objective_values.push_back(objective_value(m, k, answer.column_value));
  }
  // The first level's blended objective at the point, which the levels
  // below may have moved within its tolerance.
  answer.objective = 0;
  for (const int k : levels.front().objectives) {
    answer.objective += rank_of(m, k).weight * answer.objective_values[static_cast<std::size_t>(k)];
  }
  answer.seconds = seconds_now() - started;
  return answer;
}

}  // namespace mipshell
