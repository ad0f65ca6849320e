// Explaining an infeasible model: the conflict found is the one worked out
// by hand, infeasible as it stands and feasible without any one of its
// members, for an LP, an LP whose conflict holds a bound and a MIP whose
// relaxation is feasible; a feasible model has none; a time limit stops the
// search with what it has, still infeasible; conflict and opt agree on
// whether a model has a point, also where it misses one only within the
// tolerances.
#include "mipshell/engine/conflict.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/test_models.h"

namespace {

using mipshell::ColumnKind;
using mipshell::Conflict;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::RowSense;
using mipshell::SolveOutcome;
using mipshell::SolveSettings;
using mipshell::SolveStop;

std::string conflict_fixture(const std::string& name) {
  return mipshell_test::fixture("conflict/" + name);
}

// x + y >= 4 (a) against x <= 1 (b) and y <= 2 (c), x and y free: the sum is
// at most 3. Without a, x = y = 0 meets the rest; without b, x = y = 2;
// without c, x = 1 and y = 3. Rows d, e and f hold at each of those points,
// so {a, b, c} is the only conflict.
Model three_rows() {
  Model m;
  const int x = add_column(m, "x", -kInfinity, kInfinity);
  const int y = add_column(m, "y", -kInfinity, kInfinity);
  add_row(m, "d", {x, y}, {1, -1}, RowSense::less_equal, 0, 10);
  add_row(m, "a", {x, y}, {1, 1}, RowSense::greater_equal, 4, 0);
  add_row(m, "e", {x, y}, {1, 2}, RowSense::greater_equal, -5, 0);
  add_row(m, "b", {x}, {1}, RowSense::less_equal, 0, 1);
  add_row(m, "f", {x, y}, {3, 1}, RowSense::less_equal, 0, 100);
  add_row(m, "c", {y}, {1}, RowSense::less_equal, 0, 2);
  m.objective = {1, 1};
  return m;
}

// A chain: x(k+1) - x(k) >= 1 for k < n with x0 >= 0 asks xn >= n, against
// xn <= last. Infeasible for last < n, and then every row and those two
// bounds are needed, the other columns' lower bounds of 0 are not.
Model chain(int n, double last) {
  Model m;
  for (int k = 0; k <= n; ++k) add_column(m, "x" + std::to_string(k), 0, k == n ? last : kInfinity);
  for (int k = 0; k < n; ++k) {
    add_row(m, "r" + std::to_string(k), {k, k + 1}, {-1, 1}, RowSense::greater_equal, 1, 0);
  }
  m.objective.assign(static_cast<std::size_t>(n) + 1, 1);
  return m;
}

// m with only the members of c (and what the search always keeps): every
// other row free, every other bound infinite, except the bounds of
// semi-continuous columns. When skip_row or skip_lower or skip_upper is not
// -1, that member goes too. Without an objective, so that a model with
// points never ends unbounded.
Model restricted(const Model& m, const Conflict& c, int skip_row = -1, int skip_lower = -1,
                 int skip_upper = -1) {
  Model r = m;
  r.objective.assign(r.objective.size(), 0);
  auto in = [](const std::vector<int>& list, int k, int skip) {
    if (k == skip) return false;
    for (const int member : list) {
      if (member == k) return true;
    }
    return false;
  };
  for (int i = 0; i < m.row_count(); ++i) {
    if (in(c.rows, i, skip_row)) continue;
    r.row_sense[static_cast<std::size_t>(i)] = RowSense::free;
    r.row_lower[static_cast<std::size_t>(i)] = -kInfinity;
    r.row_upper[static_cast<std::size_t>(i)] = kInfinity;
  }
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    const bool keep_lower = in(c.lower_bounds, j, skip_lower);
    const bool keep_upper = in(c.upper_bounds, j, skip_upper);
    if (!keep_lower) r.column_lower[k] = -kInfinity;
    if (!keep_upper) r.column_upper[k] = kInfinity;
    if ((!keep_lower || !keep_upper) && r.column_kind[k] == ColumnKind::binary) {
      r.column_kind[k] = ColumnKind::integer;
    }
  }
  return r;
}

bool has_point(const Model& m) { return has_solution(mipshell::solve(m)); }

std::vector<std::string> names(const mipshell::NameList& list, const std::vector<int>& indices) {
  std::vector<std::string> out;
  for (const int i : indices) out.push_back(std::string(list[i]));
  return out;
}

TEST(FindConflict, FindsTheConflictWorkedOutByHandAndItIsIrreducible) {
  using Strings = std::vector<std::string>;
  static const struct {
    const char* name;
    std::function<Model()> model;
    Strings rows, lower, upper;
    bool needs_integrality;
  } cases[] = {
      {"three rows", three_rows, {"a", "b", "c"}, {}, {}, false},
      {"a bound", mipshell_test::bound_in_conflict, {"r1", "r2"}, {}, {"x"}, false},
      {"integer only",
       [] { return mipshell::read_lp(conflict_fixture("parity.lp")); },
       {"a", "b", "c"},
       {},
       {},
       true},
      {"chain of 30", [] { return chain(30, 29.5); }, {}, {"x0"}, {"x30"}, false},
  };
  for (const auto& t : cases) {
    const Model m = t.model();
    const Conflict c = mipshell::find_conflict(m);
    Strings rows = t.rows;
    if (rows.empty()) {  // the chain: every row
      for (int i = 0; i < m.row_count(); ++i) rows.push_back(std::string(m.row_names[i]));
    }
    EXPECT_EQ(names(m.row_names, c.rows), rows) << t.name;
    EXPECT_EQ(names(m.column_names, c.lower_bounds), t.lower) << t.name;
    EXPECT_EQ(names(m.column_names, c.upper_bounds), t.upper) << t.name;
    EXPECT_EQ(c.needs_integrality, t.needs_integrality) << t.name;
    EXPECT_FALSE(c.feasible) << t.name;
    EXPECT_TRUE(c.complete) << t.name;
    EXPECT_TRUE(c.proven) << t.name;
    EXPECT_EQ(c.stop, SolveStop::none) << t.name;
    EXPECT_EQ(c.detail, "") << t.name;

    EXPECT_FALSE(has_point(restricted(m, c))) << t.name;
    for (const int i : c.rows) {
      EXPECT_TRUE(has_point(restricted(m, c, i))) << t.name << ": without row " << m.row_names[i];
    }
    for (const int j : c.lower_bounds) {
      EXPECT_TRUE(has_point(restricted(m, c, -1, j)))
          << t.name << ": without the lower bound of " << m.column_names[j];
    }
    for (const int j : c.upper_bounds) {
      EXPECT_TRUE(has_point(restricted(m, c, -1, -1, j)))
          << t.name << ": without the upper bound of " << m.column_names[j];
    }
  }
}

TEST(FindConflict, TheIntegerConflictsRelaxationIsFeasible) {
  Model m = mipshell::read_lp(conflict_fixture("parity.lp"));
  const Conflict c = mipshell::find_conflict(m);
  Model relaxed = restricted(m, c);
  for (auto& kind : relaxed.column_kind) kind = ColumnKind::continuous;
  EXPECT_TRUE(has_point(relaxed));
  EXPECT_EQ(mipshell::solve(m).outcome, SolveOutcome::integer_infeasible);
}

// No engine solves quadratic terms yet, so conflict refuses them by name.
TEST(FindConflict, RefusesQuadraticTermsByName) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Minimize\n obj: x + [ 2 x ^ 2 ] / 2\nSubject To\n c: x >= 5\nBounds\n x <= 4\nEnd\n",
       "cannot find a conflict: the model has a quadratic objective, which conflict does not "
       "take"},
      {"Minimize\n obj: x\nSubject To\n c: x >= 5\n q: x + [ x * y ] <= 1\nBounds\n x <= 4\n"
       "End\n",
       "cannot find a conflict: the model has quadratic terms in row 'q', which conflict does "
       "not take"},
  };
  for (const auto& c : cases) {
    const Model m = mipshell::parse_lp(c.text, "m.lp");
    std::string message;
    try {
      mipshell::find_conflict(m);
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
  }
}

TEST(FindConflict, TakesModelsOfSeveralObjectivesAndGeneralConstraints) {
  // x <= 1 and y <= 2 cannot give x + y >= 5, whatever the objectives and
  // the MAX and OR; the OR's binaries are continuous in the relaxation.
  static const struct {
    const char* what;
    const char* text;
    std::vector<int> rows;
  } cases[] = {
      {"infeasible",
       "Minimize multi-objectives\n a: Priority=2\n  r\n b: Priority=1\n  x\n"
       "Subject To\n c1: x + y >= 5\n c2: x <= 1\n c3: y <= 2\n c4: r + o <= 9\n"
       "Bounds\n x <= 4\n y <= 4\nBinary\n o b1 b2\n"
       "General Constraints\n g: r = MAX ( x , y )\n h: o = OR ( b1 , b2 )\nEnd\n",
       {0, 1, 2}},
      {"feasible",
       "Minimize multi-objectives\n a: Priority=2\n  r\n b: Priority=1\n  x\n"
       "Subject To\n c1: x + y >= 3\n c2: x <= 1\n c3: y <= 2\n"
       "Bounds\n x <= 4\n y <= 4\nBinary\n o b1 b2\n"
       "General Constraints\n g: r = MAX ( x , y )\n h: o = OR ( b1 , b2 )\nEnd\n",
       {}},
  };
  for (const auto& c : cases) {
    const Model m = mipshell::parse_lp(c.text, "conflict.lp");
    const Conflict conflict = mipshell::find_conflict(m);
    EXPECT_EQ(conflict.feasible, c.rows.empty()) << c.what;
    EXPECT_EQ(conflict.rows, c.rows) << c.what;
    EXPECT_TRUE(conflict.lower_bounds.empty()) << c.what;
    EXPECT_TRUE(conflict.upper_bounds.empty()) << c.what;
  }
}

TEST(FindConflict, AFeasibleModelHasNone) {
  static const struct {
    const char* name;
    std::function<Model()> model;
  } cases[] = {
      {"LP", [] { return chain(5, 5); }},
      {"MIP",
       [] {
         Model m;
         const int x = add_column(m, "x", 0, 3, ColumnKind::integer);
         const int y = add_column(m, "y", 0, 2);
         add_row(m, "c1", {x, y}, {1, 1}, RowSense::ranged, 1, 4);
         m.objective = {1, 1};
         return m;
       }},
      {"unbounded LP",
       [] {
         Model m;
         const int x = add_column(m, "x", 0, kInfinity);
         add_row(m, "c1", {x}, {1}, RowSense::greater_equal, 1, 0);
         m.sense = mipshell::ObjectiveSense::maximize;
         m.objective = {1};
         return m;
       }},
  };
  for (const auto& t : cases) {
    const Model m = t.model();
    const Conflict c = mipshell::find_conflict(m);
    EXPECT_TRUE(c.feasible) << t.name;
    EXPECT_TRUE(c.proven) << t.name;
    EXPECT_TRUE(c.rows.empty() && c.lower_bounds.empty() && c.upper_bounds.empty()) << t.name;
  }
}

TEST(FindConflict, TheTimeLimitEndsTheSearchWithAnInfeasibleSet) {
  // 2,000 members that each need a solve of their own to be kept: far more
  // than half a second of solves in child processes.
  const Model m = chain(2000, 1999);
  SolveSettings settings;
  settings.time_limit = 0.5;
  const auto start = std::chrono::steady_clock::now();
  const Conflict c = mipshell::find_conflict(m, settings);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 0.5 * 1.1 + 1.5);
  EXPECT_FALSE(c.complete);
  EXPECT_TRUE(c.proven);
  EXPECT_FALSE(c.feasible);
  EXPECT_EQ(c.stop, SolveStop::time_limit);
  // Undecided members are kept: every row is needed, so none went.
  EXPECT_EQ(c.rows.size(), 2000u);
  EXPECT_FALSE(has_point(restricted(m, c)));
}

TEST(FindConflict, AModelNotShownInfeasibleInTimeHasNoMembers) {
  // 2x - 2y = 1 with unbounded integers: branch and cut never ends.
  Model m;
  const int x = add_column(m, "x", -kInfinity, kInfinity, ColumnKind::integer);
  const int y = add_column(m, "y", -kInfinity, kInfinity, ColumnKind::integer);
  add_row(m, "odd", {x, y}, {2, -2}, RowSense::equal, 1, 0);
  m.objective = {1, 0};
  static volatile std::sig_atomic_t raised = 1;
  static const struct {
    const char* name;
    double time_limit;
    bool stop_raised;
    SolveStop stop;
  } cases[] = {
      {"time limit", 0.3, false, SolveStop::time_limit},
      {"stop flag", 0, true, SolveStop::interrupted},
  };
  for (const auto& t : cases) {
    SolveSettings settings;
    settings.time_limit = t.time_limit;
    mipshell::SolveMonitor monitor;
    if (t.stop_raised) monitor.stop = &raised;
    const Conflict c = mipshell::find_conflict(m, settings, monitor);
    EXPECT_FALSE(c.proven) << t.name;
    EXPECT_FALSE(c.complete) << t.name;
    EXPECT_FALSE(c.feasible) << t.name;
    EXPECT_EQ(c.stop, t.stop) << t.name;
    EXPECT_TRUE(c.rows.empty() && c.lower_bounds.empty() && c.upper_bounds.empty()) << t.name;
  }
}

TEST(FindConflict, RowsOfLargeTermsLeaveTheConflictComplete) {
  // balance_chain (test_models.h) with x0 <= 1: the balances then hold the
  // sum below the demand. Without the bound, each engine's point misses the
  // balances by its rounding of terms near 1e10, which the check passes on
  // their scale; so every member is decided.
  Model m = mipshell_test::balance_chain();
  m.column_upper[0] = 1;
  for (const auto engine : {mipshell::EngineChoice::glpk, mipshell::EngineChoice::cbc}) {
    SolveSettings settings;
    settings.engine = engine;
    const char* name = mipshell::engine_name(engine);
    const Conflict c = mipshell::find_conflict(m, settings);
    EXPECT_TRUE(c.complete) << name << ": " << c.detail;
    EXPECT_EQ(c.detail, "") << name;
    EXPECT_EQ(c.rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << name;
    EXPECT_EQ(c.lower_bounds, std::vector<int>{}) << name;
    EXPECT_EQ(c.upper_bounds, std::vector<int>{0}) << name;
  }
}

TEST(FindConflict, AgreesWithOptOnAModelInfeasibleOnlyWithinTheTolerance) {
  // x + y >= 2 + 1e-6 with x, y <= 1: x = y = 1 misses the row by less than
  // the check's tolerance (1e-6 of 2), within GLPK's tolerances and beyond
  // CBC's. Whatever opt says with an engine, conflict says the same.
  Model m;
  const int x = add_column(m, "x", 0, 1);
  const int y = add_column(m, "y", 0, 1);
  add_row(m, "c1", {x, y}, {1, 1}, RowSense::greater_equal, 2 + 1e-6, 0);
  m.objective = {1, 1};
  for (const auto engine : {mipshell::EngineChoice::glpk, mipshell::EngineChoice::cbc}) {
    SolveSettings settings;
    settings.engine = engine;
    const char* name = mipshell::engine_name(engine);
    const mipshell::Solution opt = mipshell::solve(m, settings);
    const Conflict c = mipshell::find_conflict(m, settings);
    EXPECT_FALSE(c.within_tolerance) << name;
    if (has_solution(opt)) {
      EXPECT_TRUE(c.feasible) << name;
    } else {
      EXPECT_EQ(opt.outcome, SolveOutcome::infeasible) << name << ": " << opt.detail;
      EXPECT_FALSE(c.feasible) << name;
      EXPECT_TRUE(c.complete) << name;
      EXPECT_EQ(c.rows, std::vector<int>{0}) << name;
      EXPECT_EQ(c.upper_bounds, (std::vector<int>{0, 1})) << name;
    }
  }
}

TEST(FindConflict, WhereOnlyTheSolveWithTheObjectiveFindsNoPointItSaysSo) {
  // A stand-in for solve() whose verdict depends on the objective, as an
  // engine's can on a model infeasible only within the tolerances: none
  // with it, with a point it measured as breaking a row by 2.5e-7 of its
  // scale without it.
  int solves = 0;
  const mipshell::Engine solver = [&solves](const Model& model, const SolveSettings&,
                                            const mipshell::SolveMonitor&) {
    ++solves;
    mipshell::Solution s;
    s.mip = is_mip(model);
    bool objective = model.objective_constant != 0;
    for (const double c : model.objective) objective = objective || c != 0;
    if (objective) {
      s.outcome = s.mip ? SolveOutcome::integer_infeasible : SolveOutcome::infeasible;
      return s;
    }
    s.outcome = SolveOutcome::optimal;
    s.column_value.assign(static_cast<std::size_t>(model.column_count()), 0);
    s.quality.max_row_violation = 2.5e-7;
    return s;
  };
  static const struct {
    const char* name;
    std::function<Model()> model;
    int solves;  // as opt, then the relaxation, then a MIP as it stands
  } cases[] = {
      {"LP", three_rows, 2},
      {"MIP", [] { return mipshell::read_lp(conflict_fixture("parity.lp")); }, 3},
  };
  for (const auto& t : cases) {
    solves = 0;
    const Conflict c = mipshell::find_conflict(t.model(), {}, {}, solver);
    EXPECT_TRUE(c.within_tolerance) << t.name;
    EXPECT_FALSE(c.feasible) << t.name;
    EXPECT_TRUE(c.rows.empty() && c.lower_bounds.empty() && c.upper_bounds.empty()) << t.name;
    EXPECT_EQ(c.quality.max_row_violation, 2.5e-7) << t.name;
    EXPECT_EQ(solves, t.solves) << t.name;
    EXPECT_EQ(c.solves, t.solves) << t.name;
  }
}

}  // namespace

namespace {

// The caller's notes get a line on the search's progress between two
// solves once the interval has passed: with an interval of 0 after every
// solve, counting them; with an interval longer than any search, none;
// without a receiver of notes, nothing at all.
TEST(FindConflict, NotesTheSolvesMadeSoFarEveryInterval) {
  static const struct {
    const char* name;
    bool notes;
    double interval;
    bool every_solve;
  } cases[] = {
      {"every solve", true, 0, true},
      {"a day's interval", true, 86400, false},
      {"no receiver", false, 0, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.progress_interval = c.interval;
    if (c.notes) monitor.note = [&notes](const std::string& line) { notes.push_back(line); };
    const Conflict found = mipshell::find_conflict(three_rows(), {}, monitor);
    ASSERT_FALSE(found.rows.empty()) << c.name;
    EXPECT_GE(found.seconds, 0) << c.name;
    if (!c.every_solve) {
      EXPECT_TRUE(notes.empty()) << c.name << ": " << (notes.empty() ? "" : notes.front());
      continue;
    }
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(found.solves)) << c.name;
    for (std::size_t k = 0; k < notes.size(); ++k) {
      const std::string solves = std::to_string(k + 1) + (k == 0 ? " solve." : " solves.");
      const std::string& note = notes[k];
      EXPECT_EQ(note.rfind("Conflict search: ", 0), 0u) << c.name << ": " << note;
      ASSERT_GE(note.size(), solves.size()) << c.name << ": " << note;
      EXPECT_EQ(note.substr(note.size() - solves.size() - 4), " s, " + solves)
          << c.name << ": " << note;
    }
  }
}

}  // namespace
