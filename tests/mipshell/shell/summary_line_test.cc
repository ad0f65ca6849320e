// The line after opt's outcome that sums up the solve, and the one after
// conflict's verdict: their wording for each outcome, the figures of each
// engine against what the model is known to give, and the bound and gap
// that a time limit leaves; and the progress line of the simplex method.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include "mipshell/shell/outcome_text.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/test_support.h"

namespace {

using mipshell::SolveOutcome;
using mipshell::SolveStop;
using mipshell_test::fixture;
using mipshell_test::run_script;

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

mipshell::Solution solution(SolveOutcome outcome, SolveStop stop, bool mip, double objective,
                            double seconds, long long nodes, long long iterations, double bound) {
  mipshell::Solution s;
  s.outcome = outcome;
  s.stop = stop;
  s.mip = mip;
  s.objective = objective;
  s.seconds = seconds;
  s.nodes = nodes;
  s.iterations = iterations;
  s.best_bound = bound;
  return s;
}

TEST(SummaryLine, SaysHowTheSolveEndedAndWhatItTook) {
  static const struct {
    mipshell::Solution solution;
    const char* line;
  } cases[] = {
      {solution(SolveOutcome::optimal, SolveStop::none, true, 8161, 0.37, 1214, 8301, 8161),
       "Solved in 0.37 s: 1214 nodes, 8301 iterations; bound 8161, gap 0%."},
      // A time limit: the bound and the gap that it leaves open.
      {solution(SolveOutcome::feasible, SolveStop::time_limit, true, 8159.5, 10, 52311, 910233,
                8120.5),
       "Stopped after 10.00 s: 52311 nodes, 910233 iterations; bound 8120.5, gap 0.478%."},
      {solution(SolveOutcome::feasible, SolveStop::interrupted, true, -4, 2.5, 1, 1, -5),
       "Stopped after 2.50 s: 1 node, 1 iteration; bound -5, gap 25%."},
      // A search that stopped at the caller's gap ran to its end.
      {solution(SolveOutcome::feasible, SolveStop::none, true, 103, 0.098, 458, 2433, 100),
       "Solved in 0.0980 s: 458 nodes, 2433 iterations; bound 100, gap 2.91%."},
      // Without a point there is a bound but no gap.
      {solution(SolveOutcome::no_solution, SolveStop::time_limit, true, 0, 2, 0, 1007134, 681.5),
       "No point found after 2.00 s: 0 nodes, 1007134 iterations; bound 681.5."},
      {solution(SolveOutcome::no_solution, SolveStop::interrupted, true, 0, 2, 7, 9, kUnknown),
       "No point found after 2.00 s: 7 nodes, 9 iterations."},
      // An LP has no nodes, bound or gap, whatever the engine says.
      {solution(SolveOutcome::optimal, SolveStop::none, false, 0.5, 0.02, 0, 312, 0.5),
       "Solved in 0.0200 s: 312 iterations."},
      {solution(SolveOutcome::no_solution, SolveStop::time_limit, false, 0, 1, -1, 50, kUnknown),
       "No point found after 1.00 s: 50 iterations."},
      // No point and no proof: no bound to give.
      {solution(SolveOutcome::infeasible, SolveStop::none, false, 0, 0.001, -1, 3, kUnknown),
       "Solved in 0.00100 s: 3 iterations."},
      {solution(SolveOutcome::integer_infeasible, SolveStop::none, true, 0, 0.5, 1, 1, 7),
       "Solved in 0.50 s: 1 node, 1 iteration."},
      {solution(SolveOutcome::unbounded, SolveStop::none, true, 0, 0.5, 0, 2, kUnknown),
       "Solved in 0.50 s: 0 nodes, 2 iterations."},
      // Figures not known are left out.
      {solution(SolveOutcome::optimal, SolveStop::none, true, 3, 1, -1, -1, kUnknown),
       "Solved in 1.00 s."},
      {solution(SolveOutcome::optimal, SolveStop::none, true, 3, 1, -1, 4, 3),
       "Solved in 1.00 s: 4 iterations; bound 3, gap 0%."},
      // The bound written as the objective is: a MIP's near-integer as an
      // integer, rounding noise as 0, anything else in full.
      {solution(SolveOutcome::feasible, SolveStop::time_limit, true, 1, 1, 2, 3, 0.9999999999999),
       "Stopped after 1.00 s: 2 nodes, 3 iterations; bound 1, gap 0%."},
      {solution(SolveOutcome::feasible, SolveStop::time_limit, true, 1, 1, 2, 3, 5.7e-14),
       "Stopped after 1.00 s: 2 nodes, 3 iterations; bound 0, gap 100%."},
      {solution(SolveOutcome::feasible, SolveStop::time_limit, true, 2.5, 1, 2, 3,
                2.3333333333333335),
       "Stopped after 1.00 s: 2 nodes, 3 iterations; bound 2.3333333333333335, gap 6.67%."},
      // A gap from 100% up in whole percent.
      {solution(SolveOutcome::feasible, SolveStop::time_limit, true, -5.620476946999487, 4.05, 1619,
                67623, -589.5368569469995),
       "Stopped after 4.05 s: 1619 nodes, 67623 iterations; bound -589.5368569469995, gap 10389%."},
      // An objective of 0 measures the gap against 1e-10.
      {solution(SolveOutcome::feasible, SolveStop::time_limit, true, 0, 1, 2, 3, -1e-12),
       "Stopped after 1.00 s: 2 nodes, 3 iterations; bound 0, gap 0%."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mipshell::summary_line(c.solution), c.line) << c.line;
  }
}

TEST(SummaryLine, WritesSecondsWithTwoDecimalsOrThreeSignificantDigits) {
  static const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-1, "0"},
      {0.1, "0.10"},
      {0.37, "0.37"},
      {12.345, "12.35"},
      {3600, "3600.00"},
      {0.0999, "0.0999"},
      {0.0123, "0.0123"},
      {0.00456, "0.00456"},
      {0.000204, "0.000204"},
      {4e-6, "0.000004"},
      {4e-8, "0.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(mipshell::seconds_text(c.seconds), c.text) << c.seconds;
}

mipshell::SolveProgress simplex_at(double seconds, long long iterations, double objective,
                                   double infeasibility) {
  mipshell::SolveProgress p;
  p.simplex = true;
  p.seconds = seconds;
  p.iterations = iterations;
  p.objective = objective;
  p.infeasibility = infeasibility;
  // The search's figures, which a line of the simplex method never shows.
  p.explored = 99;
  p.open = 98;
  p.best_integer = 97;
  p.bound = 96;
  return p;
}

TEST(ProgressLine, ShowsTheSimplexMethodsIterationsObjectiveAndInfeasibility) {
  static const struct {
    mipshell::SolveProgress progress;
    const char* line;
  } cases[] = {
      {simplex_at(5.2, 3156, -2172.481369, 2.972e-11),
       "Simplex: 5 s, 3156 iterations; objective -2172.481369, infeasibility 2.97e-11."},
      {simplex_at(10, 1334, 6942.434086, 0),
       "Simplex: 10 s, 1334 iterations; objective 6942.434086, feasible."},
      // A first phase gives no objective, only the infeasibility it lowers.
      {simplex_at(5, 584, kUnknown, 911.1065720),
       "Simplex: 5 s, 584 iterations; infeasibility 911."},
      {simplex_at(5, 1, 5.7e-14, 0), "Simplex: 5 s, 1 iteration; objective 0, feasible."},
  };
  for (const auto& c : cases) EXPECT_EQ(mipshell::progress_line(c.progress), c.line) << c.line;
}

// The figures of a summary line as the shell wrote it.
struct Summary {
  bool found = false;
  std::string opening;  // "Solved in", "Stopped after" or "No point found after"
  double seconds = 0;
  long long nodes = -1;  // -1: left out
  long long iterations = -1;
  bool has_bound = false;
  double bound = 0;
  bool has_gap = false;
  double gap = 0;  // percent
};

Summary summary_of(const std::string& log) {
  static const std::regex line(
      "(?:^|\\n)(Solved in|Stopped after|No point found after) ([0-9.]+) s"
      "(?:: (?:([0-9]+) nodes?, )?([0-9]+) iterations?)?"
      "(?:; bound (-?[0-9.e+-]+)(?:, gap ([0-9.e+-]+)%)?)?\\.\\n");
  std::smatch match;
  Summary s;
  if (!std::regex_search(log, match, line)) return s;
  s.found = true;
  s.opening = match[1];
  s.seconds = std::stod(match[2]);
  if (match[3].matched) s.nodes = std::stoll(match[3]);
  if (match[4].matched) s.iterations = std::stoll(match[4]);
  s.has_bound = match[5].matched;
  if (s.has_bound) s.bound = std::stod(match[5]);
  s.has_gap = match[6].matched;
  if (s.has_gap) s.gap = std::stod(match[6]);
  return s;
}

// The objective of the outcome line, as the log writes it.
double objective_of(const std::string& log) {
  static const std::regex line("; objective (-?[0-9.e+-]+)\\.\\n");
  std::smatch match;
  if (!std::regex_search(log, match, line)) return kUnknown;
  return std::stod(match[1]);
}

TEST(SummaryLine, EachEngineGivesItsFiguresForAnLpAndAMip) {
  static const struct {
    const char* engine;
    const char* model;
    bool mip;
    const char* outcome;  // the outcome line
    double objective;     // known from the model (NaN: no point)
  } cases[] = {
      {"glpk", "continuous.lp", false, "Optimal solution found; objective ", 0.9333333333333333},
      {"cbc", "continuous.lp", false, "Optimal solution found; objective ", 0.9333333333333333},
      {"clp", "continuous.lp", false, "Optimal solution found; objective ", 0.9333333333333333},
      {"glpk", "min_reaction_damage.lp", true, "Integer optimal solution found; objective ", 3},
      {"cbc", "min_reaction_damage.lp", true, "Integer optimal solution found; objective ", 3},
      {"glpk", "infeasible.lp", false, "Model is infeasible; no solution.", kUnknown},
      {"clp", "infeasible.lp", false, "Model is infeasible; no solution.", kUnknown},
      {"glpk", "integer_infeasible.lp", true, "Model is integer infeasible; no solution.",
       kUnknown},
      {"cbc", "integer_infeasible.lp", true, "Model is integer infeasible; no solution.", kUnknown},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.engine) + " on " + c.model;
    const auto run = run_script("set engine " + std::string(c.engine) + "\nread " +
                                fixture(c.model) + "\nopt\n");
    ASSERT_EQ(run.status, 0) << what << run.log;
    ASSERT_TRUE(mipshell_test::contains(run.log, c.outcome)) << what << run.log;
    const Summary s = summary_of(run.log);
    ASSERT_TRUE(s.found) << what << run.log;
    // The summary follows the outcome line directly.
    EXPECT_TRUE(mipshell_test::contains(run.log, ".\n" + s.opening + " ")) << what << run.log;
    EXPECT_EQ(s.opening, "Solved in") << what;
    EXPECT_GE(s.seconds, 0) << what;
    EXPECT_GE(s.iterations, 0) << what << run.log;
    if (!std::isnan(c.objective)) {
      EXPECT_EQ(objective_of(run.log), c.objective) << what;
    }
    if (!c.mip) {
      EXPECT_EQ(s.nodes, -1) << what << run.log;
      EXPECT_FALSE(s.has_bound) << what << run.log;
      continue;
    }
    EXPECT_GE(s.nodes, 0) << what << run.log;
    if (std::isnan(c.objective)) {
      EXPECT_FALSE(s.has_bound) << what << run.log;
      continue;
    }
    // A minimum proven optimal: the bound meets the objective.
    ASSERT_TRUE(s.has_bound && s.has_gap) << what << run.log;
    EXPECT_LE(s.bound, c.objective + 1e-9) << what;
    EXPECT_EQ(s.gap, 0) << what << run.log;
  }
}

// gap_search.lp: a minimum whose bound is 100 while no search proves its
// integer points optimal within any test's patience; a time limit leaves a
// point, the bound and the gap between them.
TEST(SummaryLine, ATimeLimitLeavesTheBoundAndTheGap) {
  static const char* const engines[] = {"glpk", "cbc", "auto"};
  for (const char* engine : engines) {
    const auto run = run_script("set engine " + std::string(engine) + "\nset timelimit 1\nread " +
                                fixture("gap_search.lp") + "\nopt\n");
    ASSERT_EQ(run.status, 0) << engine << run.log;
    ASSERT_TRUE(mipshell_test::contains(
        run.log, "Time limit reached; integer feasible solution found, optimality not proven"))
        << engine << run.log;
    const Summary s = summary_of(run.log);
    ASSERT_TRUE(s.found) << engine << run.log;
    EXPECT_EQ(s.opening, "Stopped after") << engine;
    EXPECT_GE(s.seconds, 0.5) << engine << run.log;
    EXPECT_GE(s.nodes, 1) << engine << run.log;
    EXPECT_GE(s.iterations, 1) << engine << run.log;
    ASSERT_TRUE(s.has_bound && s.has_gap) << engine << run.log;
    const double objective = objective_of(run.log);
    EXPECT_LE(s.bound, objective) << engine;
    EXPECT_GE(s.bound, 100 - 1e-6) << engine << run.log;
    // The gap is the difference over the objective, to three digits.
    const double gap = (objective - s.bound) / std::fabs(objective) * 100;
    EXPECT_NEAR(s.gap, gap, 0.005 * gap) << engine << run.log;
    EXPECT_GT(s.gap, 0) << engine << run.log;
  }
}

TEST(SummaryLine, ConflictSaysHowLongItSearchedAndHowManySolvesItMade) {
  static const struct {
    const char* model;
    const char* verdict;
  } cases[] = {
      {"infeasible.lp", "Conflict found: "},
      {"continuous.lp", "The model is feasible; there is no conflict.\n"},
  };
  static const std::regex line("\\nSearched in [0-9.]+ s: ([0-9]+) solves?\\.\\n");
  for (const auto& c : cases) {
    const auto run = run_script("read " + fixture(c.model) + "\nconflict\n");
    ASSERT_EQ(run.status, 0) << c.model << run.log;
    EXPECT_TRUE(mipshell_test::contains(run.log, c.verdict)) << c.model << run.log;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.log, match, line)) << c.model << run.log;
    // At least the first check and, for a conflict, one solve per member.
    EXPECT_GE(std::stoi(match[1]), 1) << c.model << run.log;
  }
}

}  // namespace
