#include "mipshell/engine/clp/clp_quadratic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/clp/clp_basis.h"
#include "mipshell/engine/clp/clp_engine.h"
#include "mipshell/engine/solve_clock.h"

namespace mipshell {

namespace {

// A relaxation's point meets a quadratic row once it breaks it by no more
// than this times the row's scale (max(1, |bound|, its largest term at the
// point)): well within the check's tolerance, above the feasibility
// tolerance the relaxations are solved to (kStrictTolerance), below which a
// cut would not move the point.
constexpr double kRowTolerance = 1e-11;

// A point that breaks its rows by no more than this (on the same scale) is
// taken once the cuts stop closing in on it: the relaxation's own rounding
// holds it there. Below the check's tolerance.
constexpr double kStalledRowTolerance = 1e-7;

// The most rounds of cuts one relaxation takes before the search gives up.
constexpr int kMostCutRounds = 2000;

// A relaxation whose objective is unbounded before the cuts bound it is
// solved again with each missing bound at this magnitude; a point that
// still reaches one of them after the cuts shows the model unbounded.
constexpr double kArtificialBound = 1e7;

// An integer column's value counts as integral within this of an integer.
constexpr double kIntegrality = 1e-7;

// A tangent cut of quadratic row `row`: column' value <= or >= rhs, as the
// row's sense.
struct Cut {
  int row = 0;
  std::vector<int> column;
  std::vector<double> value;
  double rhs = 0;
};

// The relaxation of `m` that the search solves: linear rows as they are,
// quadratic rows kept free (their linear parts only), continuous columns.
Model relaxation_base(const Model& m) {
  Model base = m;
  base.quadratic_rows.clear();
  for (const int row : m.quadratic_rows.row) {
    const std::size_t i = static_cast<std::size_t>(row);
    base.row_sense[i] = RowSense::free;
    base.row_lower[i] = -kInfinity;
    base.row_upper[i] = kInfinity;
  }
  std::fill(base.column_kind.begin(), base.column_kind.end(), ColumnKind::continuous);
  return base;
}

class Search {
 public:
  // An open node of the branch and bound: its columns' bounds.
  struct Node {
    std::vector<double> lower, upper;
    double bound = -kInfinity;  // the parent's relaxation objective, minimised
  };

  Search(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor)
      : m_(m), settings_(settings), monitor_(monitor), base_(relaxation_base(m)) {}

  Solution run() {
    Solution s = is_mip(m_) ? branch_and_bound()
                            : continuous(polish(solve_node(m_.column_lower, m_.column_upper)));
    s.iterations = iterations_;
    return s;
  }

  // A continuous model's optimum solved again with the tangent cuts of its
  // binding quadratic rows at its point, a few times: the cuts that hold
  // the point were taken at points near it, so their duals sum only
  // roughly to the rows' duals, and over a linear objective the point lies
  // off the optimum along the row by the root of its excess; a cut at the
  // point itself takes the duals and moves the point on, until it stands.
  Solution polish(Solution s) {
    constexpr int kRounds = 8;
    constexpr double kBinding = -1e-6;
    // Each round's cuts replace the last round's, so that no two cuts of a
    // row lie nearly on one another (which slows the library down).
    const std::size_t pool = cuts_.size();
    for (int round = 0; round < kRounds && s.outcome == SolveOutcome::optimal; ++round) {
      if (stop_raised() || out_of_time()) break;
      cuts_.resize(pool);
      add_cuts(s.column_value, kBinding);
      if (cuts_.size() == pool) break;
      SolveSettings once = settings_;
      once.strict = true;
      once.time_limit = time_left(settings_, started_);
      Solution again = solve_relaxation(relaxation(m_.column_lower, m_.column_upper), once);
      if (again.outcome != SolveOutcome::optimal ||
          largest_excess(again.column_value) > kStalledRowTolerance) {
        break;
      }
      double moved = 0;
      for (std::size_t j = 0; j < s.column_value.size(); ++j) {
        moved = std::max(moved, std::fabs(again.column_value[j] - s.column_value[j]) /
                                    std::max(1.0, std::fabs(s.column_value[j])));
      }
      s = std::move(again);
      if (moved <= 1e-10) break;
    }
    // The duals of `s` are those of the cuts it was solved with.
    const std::size_t rows = static_cast<std::size_t>(m_.row_count());
    if (s.row_dual.size() >= rows) cuts_.resize(std::min(cuts_.size(), s.row_dual.size() - rows));
    return s;
  }

  // The largest scaled excess of the quadratic rows at `x`, as add_cuts
  // measures it, without cutting.
  double largest_excess(const std::vector<double>& x) {
    const std::size_t kept = cuts_.size();
    const double excess = add_cuts(x, 0);
    cuts_.resize(kept);
    return excess;
  }

 private:
  bool stop_raised() const { return monitor_.stop != nullptr && *monitor_.stop != 0; }
  bool out_of_time() const {
    return settings_.time_limit > 0 && seconds_now() - started_ >= settings_.time_limit;
  }

  // One relaxation solved by the barrier method first, its iterations
  // counted into the search's. A MIP's relaxations report no progress of
  // their own: the search reports where it stands instead.
  Solution solve_relaxation(const Model& r, const SolveSettings& once) {
    SolveMonitor inner = monitor_;
    if (is_mip(m_)) inner.progress = nullptr;
    Solution s = solve_clp_relaxation(r, once, inner, QuadraticMethod::barrier_first);
    if (s.iterations > 0) iterations_ += s.iterations;
    return s;
  }

  // Reports where the search stands to the monitor's receiver of progress
  // once progress_interval seconds have passed since the last report: the
  // nodes explored and open, the best integer objective and the smallest
  // bound of the open nodes (both as the model states them).
  void report_progress(long long explored, const std::vector<Node>& open, double best) {
    if (!monitor_.progress) return;
    const double now = seconds_now();
    if (now < next_report_) return;
    next_report_ = now + monitor_.progress_interval;
    double bound = open.empty() ? best : kInfinity;
    for (const Node& node : open) bound = std::min(bound, node.bound);
    const double sign = m_.sense == ObjectiveSense::maximize ? -1 : 1;
    SolveProgress progress;
    progress.seconds = now - started_;
    progress.explored = explored;
    progress.open = static_cast<long long>(open.size());
    progress.best_integer = best < kInfinity ? sign * best : NAN;
    progress.bound = std::isfinite(bound) ? sign * bound : NAN;
    progress.gap = NAN;
    if (!std::isnan(progress.best_integer) && !std::isnan(progress.bound)) {
      progress.gap = std::abs(progress.best_integer - progress.bound) /
                     std::max(1e-10, std::abs(progress.best_integer));
    }
    monitor_.progress(progress);
  }

  // The relaxation within [lower, upper], with the cuts so far.
  Model relaxation(const std::vector<double>& lower, const std::vector<double>& upper) const {
    Model r = base_;
    r.column_lower = lower;
    r.column_upper = upper;
    if (boxed_) {
      for (std::size_t j = 0; j < lower.size(); ++j) {
        r.column_lower[j] = std::max(r.column_lower[j], -kArtificialBound);
        r.column_upper[j] = std::min(r.column_upper[j], kArtificialBound);
      }
    }
    for (const Cut& cut : cuts_) {
      r.row_names.add("cut");
      for (std::size_t k = 0; k < cut.column.size(); ++k) {
        r.rows.add_entry(cut.column[k], cut.value[k]);
      }
      r.rows.end_row();
      const bool at_most = m_.row_sense[static_cast<std::size_t>(cut.row)] == RowSense::less_equal;
      r.row_sense.push_back(at_most ? RowSense::less_equal : RowSense::greater_equal);
      r.row_lower.push_back(at_most ? -kInfinity : cut.rhs);
      r.row_upper.push_back(at_most ? cut.rhs : kInfinity);
      r.row_unnamed.push_back(true);
      r.row_section.push_back(RowSection::constraints);
    }
    return r;
  }

  // Adds a cut for each quadratic row that `x` breaks by more than
  // `tolerance` times its scale (a negative one cuts rows binding at `x`
  // too; a tangent cut of a convex row holds wherever it is taken); returns
  // the largest scaled excess of the rows it cut, 0 for none or where each
  // lies within its row. Row a'x + q(x) <= b has at x0 the tangent
  // (a + grad q(x0))'x <= b + q(x0), since grad q(x0)'x0 = 2 q(x0).
  double add_cuts(const std::vector<double>& x, double tolerance = kRowTolerance) {
    const QuadraticRows& q = m_.quadratic_rows;
    double worst = 0;
    for (int part = 0; part < q.size(); ++part) {
      const int row = q.row[static_cast<std::size_t>(part)];
      const std::size_t i = static_cast<std::size_t>(row);
      std::vector<double> gradient(x.size(), 0.0);
      double activity = 0, largest = 0, square = 0;
      for (std::size_t e = m_.rows.begin(row); e < m_.rows.end(row); ++e) {
        const std::size_t j = static_cast<std::size_t>(m_.rows.column[e]);
        gradient[j] += m_.rows.value[e];
        activity += m_.rows.value[e] * x[j];
        largest = std::max(largest, std::fabs(m_.rows.value[e] * x[j]));
      }
      for (std::size_t k = q.begin(part); k < q.end(part); ++k) {
        const std::size_t a = static_cast<std::size_t>(q.terms.first[k]);
        const std::size_t b = static_cast<std::size_t>(q.terms.second[k]);
        const double term = q.terms.value[k] * x[a] * x[b];
        square += term;
        largest = std::max(largest, std::fabs(term));
        gradient[a] += q.terms.value[k] * x[b];
        gradient[b] += q.terms.value[k] * x[a];
      }
      activity += square;
      const bool at_most = m_.row_sense[i] == RowSense::less_equal;
      const double bound = at_most ? m_.row_upper[i] : m_.row_lower[i];
      const double excess = at_most ? activity - bound : bound - activity;
      const double scaled = excess / std::max({1.0, std::fabs(bound), largest});
      if (scaled <= tolerance) continue;
      worst = std::max(worst, scaled);
      Cut cut;
      cut.row = row;
      for (std::size_t j = 0; j < gradient.size(); ++j) {
        if (gradient[j] == 0) continue;
        cut.column.push_back(static_cast<int>(j));
        cut.value.push_back(gradient[j]);
      }
      cut.rhs = bound + square;
      cuts_.push_back(std::move(cut));
    }
    return worst;
  }

  // The relaxation within [lower, upper] solved with cuts until its point
  // meets every quadratic row.
  Solution solve_node(const std::vector<double>& lower, const std::vector<double>& upper) {
    double last_excess = kInfinity;
    int stalled = 0;
    for (int round = 0; round < kMostCutRounds; ++round) {
      if (stop_raised() || out_of_time()) {
        Solution stopped;
        stopped.outcome = SolveOutcome::no_solution;
        stopped.stop = stop_raised() ? SolveStop::interrupted : SolveStop::time_limit;
        return stopped;
      }
      SolveSettings once = settings_;
      once.strict = true;
      once.time_limit = time_left(settings_, started_);
      Solution s = solve_relaxation(relaxation(lower, upper), once);
      if (s.outcome == SolveOutcome::unbounded && !m_.quadratic_rows.empty() && !boxed_) {
        boxed_ = true;
        continue;
      }
      if (s.outcome != SolveOutcome::optimal) return s;
      const double excess = add_cuts(s.column_value);
      stalled = excess > 0.5 * last_excess ? stalled + 1 : 0;
      last_excess = std::min(last_excess, excess);
      if (excess == 0 || (excess <= kStalledRowTolerance && stalled >= 10)) {
        if (boxed_ && reaches_artificial_bound(s.column_value)) {
          Solution unbounded;
          unbounded.outcome = SolveOutcome::unbounded;
          return unbounded;
        }
        return s;
      }
    }
    Solution failed;
    failed.detail =
        "the cuts of the quadratic rows did not close in on a point that meets them in " +
        std::to_string(kMostCutRounds) + " rounds";
    return failed;
  }

  bool reaches_artificial_bound(const std::vector<double>& x) const {
    for (std::size_t j = 0; j < x.size(); ++j) {
      const bool free_below = !std::isfinite(m_.column_lower[j]);
      const bool free_above = !std::isfinite(m_.column_upper[j]);
      if ((free_below && x[j] <= -kArtificialBound * (1 - 1e-6)) ||
          (free_above && x[j] >= kArtificialBound * (1 - 1e-6))) {
        return true;
      }
    }
    return false;
  }

  // A continuous model's answer from its relaxation's: the cuts' duals
  // summed into their rows', the rows' statuses where their activities
  // stand.
  Solution continuous(Solution s) const {
    if (s.outcome != SolveOutcome::optimal) return s;
    const std::size_t rows = static_cast<std::size_t>(m_.row_count());
    std::vector<double> dual(s.row_dual.begin(), s.row_dual.begin() + static_cast<long>(rows));
    // The cuts the relaxation held; a stalled point's last cuts came after.
    for (std::size_t c = 0; rows + c < s.row_dual.size(); ++c) {
      dual[static_cast<std::size_t>(cuts_[c].row)] += s.row_dual[rows + c];
    }
    s.row_dual = std::move(dual);
    s.row_activity.resize(rows);
    s.row_status.resize(rows);
    for (const int row : m_.quadratic_rows.row) {
      const std::size_t i = static_cast<std::size_t>(row);
      s.row_activity[i] = row_activity(m_, row, s.column_value);
      s.row_status[i] = status_at(s.row_activity[i], m_.row_lower[i], m_.row_upper[i]);
    }
    return s;
  }

  // The objective of `s` as the search minimises it.
  double key(const Solution& s) const {
    return m_.sense == ObjectiveSense::maximize ? -s.objective : s.objective;
  }

  // The integer column of `x` farthest from an integer; -1 when each lies
  // within kIntegrality of one.
  int most_fractional(const std::vector<double>& x) const {
    int chosen = -1;
    double farthest = kIntegrality;
    for (std::size_t j = 0; j < x.size(); ++j) {
      if (!is_integer_kind(m_.column_kind[j])) continue;
      const double off = std::fabs(x[j] - std::round(x[j]));
      if (off > farthest) {
        farthest = off;
        chosen = static_cast<int>(j);
      }
    }
    return chosen;
  }

  Solution branch_and_bound() {
    std::vector<Node> open;
    open.push_back({m_.column_lower, m_.column_upper, -kInfinity});
    // Binary columns hold no value outside [0, 1] whatever their bounds.
    for (std::size_t j = 0; j < m_.column_kind.size(); ++j) {
      if (m_.column_kind[j] != ColumnKind::binary) continue;
      open.back().lower[j] = std::max(open.back().lower[j], 0.0);
      open.back().upper[j] = std::min(open.back().upper[j], 1.0);
    }
    double best = kInfinity;
    std::vector<double> incumbent;
    SolveStop stop = SolveStop::none;
    long long explored = 0;
    const auto prunes = [&](double bound) {
      if (!(best < kInfinity)) return false;
      const double slack =
          std::max(1e-9 * std::max(1.0, std::fabs(best)), settings_.mip_gap * std::fabs(best));
      return bound >= best - slack;
    };
    while (!open.empty()) {
      if (stop_raised()) {
        stop = SolveStop::interrupted;
        break;
      }
      if (out_of_time()) {
        stop = SolveStop::time_limit;
        break;
      }
      if (settings_.node_limit > 0 && explored >= settings_.node_limit) {
        stop = SolveStop::node_limit;
        break;
      }
      report_progress(explored, open, best);
      Node node = std::move(open.back());
      open.pop_back();
      if (prunes(node.bound)) continue;
      Solution s = solve_node(node.lower, node.upper);
      const bool root = explored++ == 0;
      if (s.outcome == SolveOutcome::infeasible) {
        if (root) return s;
        continue;
      }
      if (s.outcome == SolveOutcome::unbounded) return s;
      if (s.outcome != SolveOutcome::optimal) {
        if (s.stop != SolveStop::none) {
          stop = s.stop;
          break;
        }
        return s;
      }
      const double value = key(s);
      if (prunes(value)) continue;
      const int j = most_fractional(s.column_value);
      if (j < 0) {
        best = value;
        incumbent = s.column_value;
        continue;
      }
      const std::size_t k = static_cast<std::size_t>(j);
      const double x = s.column_value[k];
      Node down{node.lower, node.upper, value};
      down.upper[k] = std::floor(x);
      Node up{std::move(node.lower), std::move(node.upper), value};
      up.lower[k] = std::ceil(x);
      // The side nearer the relaxation's value is explored first, so it is
      // pushed last: `up` holds it after the swap where that is the side
      // down.
      if (x - std::floor(x) < 0.5) std::swap(down, up);
      open.push_back(std::move(down));
      open.push_back(std::move(up));
    }
    Solution result;
    result.nodes = explored;
    if (incumbent.empty()) {
      result.outcome =
          stop == SolveStop::none ? SolveOutcome::integer_infeasible : SolveOutcome::no_solution;
      result.stop = stop;
      return result;
    }
    result.outcome = stop == SolveStop::none ? SolveOutcome::optimal : SolveOutcome::feasible;
    result.stop = stop;
    result.column_value = std::move(incumbent);
    result.objective = objective_value(m_, result.column_value);
    return result;
  }

  const Model& m_;
  SolveSettings settings_;
  SolveMonitor monitor_;
  double started_ = seconds_now();
  Model base_;
  std::vector<Cut> cuts_;
  bool boxed_ = false;
  long long iterations_ = 0;
  double next_report_ = started_ + monitor_.progress_interval;
};

}  // namespace

Solution solve_quadratic_search(const Model& m, const SolveSettings& settings,
                                const SolveMonitor& monitor) {
  Search search(m, settings, monitor);
  Solution s = search.run();
  s.mip = is_mip(m);
  return s;
}

}  // namespace mipshell
