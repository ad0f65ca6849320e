#include "mipshell/engine/conflict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "mipshell/engine/solve.h"
#include "mipshell/engine/solve_clock.h"

namespace mipshell {

namespace {

enum class MemberKind { row, lower, upper };

// A row or one bound of a column that the search may drop.
struct Member {
  MemberKind kind;
  int index;
};

enum class Verdict { infeasible, feasible, undecided };

bool is_semi_kind(ColumnKind kind) {
  return kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer;
}

// `m` as a feasibility problem: the objective does not matter to whether a
// point exists, and without one no solve can end unbounded.
Model without_objective(const Model& m) {
  Model w = m;
  w.objective.assign(w.objective.size(), 0);
  w.objective_constant = 0;
  w.objective_quadratic.clear();
  w.more_objectives.clear();
  return w;
}

// The continuous relaxation of `m`: every column continuous, a semi-continuous
// or semi-integer one between 0 and its bounds, no SOS, no indicators and
// no general constraints.
Model relaxation(const Model& m) {
  Model r = without_objective(m);
  for (std::size_t j = 0; j < r.column_kind.size(); ++j) {
    if (is_semi_kind(r.column_kind[j])) {
      r.column_lower[j] = std::min(0.0, r.column_lower[j]);
      r.column_upper[j] = std::max(0.0, r.column_upper[j]);
    }
    r.column_kind[j] = ColumnKind::continuous;
  }
  r.sos.clear();
  r.indicators.clear();
  r.general_constraints.clear();
  return r;
}

// The rows and bounds of `base` that the search may drop. For a MIP, the
// bounds of columns in an SOS or an indicator stay, since the reformulation
// of those needs them (reformulation.h), as do the bounds of semi-continuous
// and semi-integer columns in every case.
std::vector<Member> candidates(const Model& base) {
  std::vector<bool> held(static_cast<std::size_t>(base.column_count()), false);
  for (int j = 0; j < base.column_count(); ++j) {
    held[static_cast<std::size_t>(j)] = is_semi_kind(base.column_kind[static_cast<std::size_t>(j)]);
  }
  for (const int j : base.sos.members.column) held[static_cast<std::size_t>(j)] = true;
  for (const int j : base.indicators.rows.column) held[static_cast<std::size_t>(j)] = true;
  for (const int j : base.indicators.column) held[static_cast<std::size_t>(j)] = true;

  std::vector<Member> members;
  for (int i = 0; i < base.row_count(); ++i) {
    if (base.row_sense[static_cast<std::size_t>(i)] != RowSense::free) {
      members.push_back({MemberKind::row, i});
    }
  }
  for (int j = 0; j < base.column_count(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    if (held[k]) continue;
    if (std::isfinite(base.column_lower[k])) members.push_back({MemberKind::lower, j});
    if (std::isfinite(base.column_upper[k])) members.push_back({MemberKind::upper, j});
  }
  return members;
}

// `base` with the members marked in `dropped` taken out: a row made free, a
// bound made infinite (a binary column without one of its bounds becomes a
// plain integer one).
Model with_dropped(const Model& base, const std::vector<Member>& members,
                   const std::vector<char>& dropped) {
  Model w = base;
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (!dropped[k]) continue;
    const std::size_t i = static_cast<std::size_t>(members[k].index);
    switch (members[k].kind) {
      case MemberKind::row:
        w.row_sense[i] = RowSense::free;
        w.row_lower[i] = -kInfinity;
        w.row_upper[i] = kInfinity;
        break;
      case MemberKind::lower:
        w.column_lower[i] = -kInfinity;
        if (w.column_kind[i] == ColumnKind::binary) w.column_kind[i] = ColumnKind::integer;
        break;
      case MemberKind::upper:
        w.column_upper[i] = kInfinity;
        if (w.column_kind[i] == ColumnKind::binary) w.column_kind[i] = ColumnKind::integer;
        break;
    }
  }
  return w;
}

// What one solve said about whether its model has a point; records in `c` why
// it could not tell.
Verdict verdict_of(const Solution& s, Conflict& c) {
  switch (s.outcome) {
    case SolveOutcome::infeasible:
    case SolveOutcome::integer_infeasible:
      return Verdict::infeasible;
    case SolveOutcome::optimal:
    case SolveOutcome::feasible:
    case SolveOutcome::unbounded:
      return Verdict::feasible;
    case SolveOutcome::no_solution:
    case SolveOutcome::error:
      break;
  }
  if (s.stop != SolveStop::none && c.stop == SolveStop::none) c.stop = s.stop;
  if (s.outcome == SolveOutcome::error && c.detail.empty()) c.detail = s.detail;
  return Verdict::undecided;
}

// The first checks: whether `base` has a point at all, within all the time
// left. A failed solve here leaves nothing to search and is an error. The
// answer is kept in `answer` when one is given.
Verdict check(const Model& base, const SolveSettings& settings, const SolveMonitor& watch,
              const Engine& solver, double deadline, Conflict& c, Solution* answer = nullptr) {
  SolveSettings left = settings;
  if (deadline > 0) {
    const double now = seconds_now();
    if (now >= deadline) {
      c.stop = SolveStop::time_limit;
      return Verdict::undecided;
    }
    left.time_limit = deadline - now;
  }
  Solution s = solver(base, left, watch);
  ++c.solves;
  if (s.outcome == SolveOutcome::error) {
    throw std::runtime_error("cannot find a conflict: " + s.detail);
  }
  const Verdict v = verdict_of(s, c);
  if (answer != nullptr) *answer = std::move(s);
  return v;
}

// Tells whether `m` as opt solves it, with its objective and `settings`
// (within the time left), has no point. A solve that fails or runs out of
// time tells nothing either way and gives false.
bool infeasible_as_opt_solves(const Model& m, const SolveSettings& settings,
                              const SolveMonitor& watch, const Engine& solver, double deadline,
                              Conflict& c) {
  SolveSettings left = settings;
  if (deadline > 0) {
    const double now = seconds_now();
    if (now >= deadline) return false;
    left.time_limit = deadline - now;
  }
  const Solution s = solver(m, left, watch);
  ++c.solves;
  return s.outcome == SolveOutcome::infeasible || s.outcome == SolveOutcome::integer_infeasible;
}

bool stop_raised(const SolveMonitor& watch) { return watch.stop != nullptr && *watch.stop != 0; }

// The deletion filter with bisection over the members of `base`, an
// infeasible model: a block of undecided members is dropped when `base`
// without it (and without what was dropped before) is still infeasible, and
// split in two when it is not; a single member that cannot go is kept. Every
// member kept was tested against a superset of the final set, so the final
// set without it is feasible: the set is irreducible.
void search(const Model& base, const SolveSettings& settings, const SolveMonitor& watch,
            const Engine& solver, double deadline, Conflict& c) {
  const std::vector<Member> members = candidates(base);
  std::vector<char> dropped(members.size(), 0);
  std::vector<std::pair<std::size_t, std::size_t>> blocks;  // [begin, end), the next one last
  if (!members.empty()) blocks.push_back({0, members.size()});
  std::size_t undecided = members.size();
  while (!blocks.empty()) {
    if (stop_raised(watch)) {
      c.stop = SolveStop::interrupted;
      break;
    }
    SolveSettings share = settings;
    if (deadline > 0) {
      const double left = deadline - seconds_now();
      if (left <= 0) {
        c.stop = SolveStop::time_limit;
        break;
      }
      share.time_limit = left / static_cast<double>(std::min<std::size_t>(8, undecided));
    }
    const auto [begin, end] = blocks.back();
    blocks.pop_back();
    std::vector<char> trial = dropped;
    std::fill(trial.begin() + static_cast<std::ptrdiff_t>(begin),
              trial.begin() + static_cast<std::ptrdiff_t>(end), 1);
    const Verdict v = verdict_of(solver(with_dropped(base, members, trial), share, watch), c);
    ++c.solves;
    if (v == Verdict::infeasible) {
      dropped = std::move(trial);
      undecided -= end - begin;
    } else if (end - begin == 1) {
      --undecided;
      if (v == Verdict::undecided) c.complete = false;
    } else {
      const std::size_t middle = begin + (end - begin) / 2;
      blocks.push_back({middle, end});
      blocks.push_back({begin, middle});
    }
  }
  if (!blocks.empty()) c.complete = false;
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (dropped[k]) continue;
    switch (members[k].kind) {
      case MemberKind::row:
        c.rows.push_back(members[k].index);
        break;
      case MemberKind::lower:
        c.lower_bounds.push_back(members[k].index);
        break;
      case MemberKind::upper:
        c.upper_bounds.push_back(members[k].index);
        break;
    }
  }
}

// find_conflict() but for the time it took.
Conflict conflict_of(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                     const Engine& solver) {
  Conflict c;
  const double deadline = settings.time_limit > 0 ? seconds_now() + settings.time_limit : 0;
  // Hundreds of solves would flood the caller's log with their progress and
  // notes; the search passes on only the stop flag.
  SolveMonitor watch;
  watch.stop = monitor.stop;

  Solution point;
  const Model relaxed = relaxation(m);
  Verdict v = check(relaxed, settings, watch, solver, deadline, c, &point);
  if (v == Verdict::infeasible) {
    search(relaxed, settings, watch, solver, deadline, c);
    return c;
  }
  if (v == Verdict::feasible && is_mip(m)) {
    const Model whole = without_objective(m);
    v = check(whole, settings, watch, solver, deadline, c, &point);
    if (v == Verdict::infeasible) {
      c.needs_integrality = true;
      search(whole, settings, watch, solver, deadline, c);
      return c;
    }
  }
  if (v == Verdict::feasible) {
    // The point was found without the objective; opt solves with it, and
    // where that finds none, the model is infeasible only within the
    // tolerances: conflict never calls feasible what opt calls infeasible.
    if (infeasible_as_opt_solves(m, settings, watch, solver, deadline, c)) {
      c.within_tolerance = true;
      c.quality = point.quality;
    } else {
      c.feasible = true;
    }
    return c;
  }
  c.proven = false;
  c.complete = false;
  return c;
}

}  // namespace

Conflict find_conflict(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor) {
  return find_conflict(m, settings, monitor,
                       [](const Model& model, const SolveSettings& given,
                          const SolveMonitor& watch) { return solve(model, given, watch); });
}

Conflict find_conflict(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                       const Engine& solver) {
  // No engine here solves quadratic terms, so no solve could decide a
  // member.
  if (has_quadratic_terms(m)) {
    throw std::runtime_error("cannot find a conflict: the model has " + first_quadratic_part(m) +
                             ", which conflict does not take");
  }
  const double started = seconds_now();
  // Between two solves, once progress_interval seconds have passed since
  // the last, a note says how far the search has come.
  int solves = 0;
  double next_report = started + monitor.progress_interval;
  const Engine watched = [&](const Model& model, const SolveSettings& given,
                             const SolveMonitor& watch) {
    Solution s = solver(model, given, watch);
    ++solves;
    const double now = seconds_now();
    if (monitor.note && now >= next_report) {
      next_report = now + monitor.progress_interval;
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.0f", now - started);
      monitor.note("Conflict search: " + std::string(seconds) + " s, " + std::to_string(solves) +
                   (solves == 1 ? " solve." : " solves."));
    }
    return s;
  };
  Conflict c = conflict_of(m, settings, monitor, watched);
  c.seconds = seconds_now() - started;
  return c;
}

}  // namespace mipshell
