// The progress of the simplex method on an LP, which GLPK gives through its
// own progress lines and CLP (and CBC on an LP) through CLP's event handler: reports with the
// iterations so far, in order, from every way an engine runs; and the
// figures of the answer that the summary line shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mipshell/engine/clp/clp_engine.h"
#include "mipshell/engine/glpk/glpk_engine.h"
#include "mipshell/engine/solve.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/test_models.h"

namespace {

using mipshell::EngineChoice;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::SolveProgress;

mipshell::SolveSettings on(EngineChoice engine, double time_limit) {
  mipshell::SolveSettings settings;
  settings.engine = engine;
  settings.time_limit = time_limit;
  return settings;
}

// Reports every millisecond of the simplex method (GLPK's shortest
// interval) on a transportation LP that takes thousands of iterations,
// solved in this process, in a forked child (under a time limit) and in the
// engine's program: each gives reports of the simplex method with the
// iterations rising, and an answer whose iterations are at least the last
// report's.
TEST(SimplexProgress, EveryEngineReportsTheSimplexMethodOnAnLp) {
  const mipshell::Model m = mipshell_test::transportation(80);
  static const struct {
    const char* name;
    EngineChoice engine;
    bool in_process;
    double time_limit;
  } cases[] = {
      {"GLPK in process", EngineChoice::glpk, true, 0},
      {"GLPK in a child", EngineChoice::glpk, false, 600},
      {"CLP in process", EngineChoice::clp, true, 0},
      {"CLP in its program", EngineChoice::clp, false, 0},
      {"CBC in its program", EngineChoice::cbc, false, 0},
  };
  for (const auto& c : cases) {
    std::vector<SolveProgress> reports;
    mipshell::SolveMonitor monitor;
    monitor.progress_interval = 0.001;
    monitor.progress = [&reports](const SolveProgress& p) { reports.push_back(p); };
    const mipshell::SolveSettings settings = on(c.engine, c.time_limit);
    Solution s;
    if (!c.in_process) {
      s = mipshell::solve(m, settings, monitor);
    } else if (c.engine == EngineChoice::glpk) {
      s = mipshell::solve_with_glpk(m, settings, monitor);
    } else {
      s = mipshell::solve_with_clp(m, settings, monitor);
    }
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
    ASSERT_FALSE(reports.empty()) << c.name;
    long long before = -1;
    double seconds = 0;
    for (const SolveProgress& p : reports) {
      EXPECT_TRUE(p.simplex) << c.name;
      EXPECT_GT(p.iterations, before) << c.name;
      EXPECT_GE(p.seconds, seconds) << c.name;
      EXPECT_GE(p.infeasibility, 0) << c.name;
      before = p.iterations;
      seconds = p.seconds;
    }
    EXPECT_GE(s.iterations, reports.back().iterations) << c.name;
    EXPECT_GT(s.iterations, 100) << c.name;
  }
}

// The simplex method's messages, which GLPK writes only while progress is
// watched, change nothing of the solve: the same point in the same
// iterations.
TEST(SimplexProgress, WatchingChangesNothingOfTheSolve) {
  const mipshell::Model m = mipshell_test::transportation(30);
  const Solution quiet = mipshell::solve_with_glpk(m, on(EngineChoice::glpk, 0), {});
  mipshell::SolveMonitor monitor;
  monitor.progress_interval = 0.001;
  monitor.progress = [](const SolveProgress&) {};
  const Solution watched = mipshell::solve_with_glpk(m, on(EngineChoice::glpk, 0), monitor);
  ASSERT_EQ(quiet.outcome, SolveOutcome::optimal) << quiet.detail;
  ASSERT_EQ(watched.outcome, SolveOutcome::optimal) << watched.detail;
  // Watching changes nothing of the solve itself.
  EXPECT_EQ(watched.objective, quiet.objective);
  EXPECT_EQ(watched.iterations, quiet.iterations);
  EXPECT_EQ(watched.column_value, quiet.column_value);
}

}  // namespace
