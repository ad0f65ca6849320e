// Models of several objectives solved level by level, each worked out by
// hand: a lower priority that moves the point but not the value of the
// one above, a relative and an absolute tolerance that let a lower
// priority gain by giving up part of the one above, two objectives of one
// priority blended by their weights, and MIPs of two levels; by each
// engine that solves the model. The log names every level's objective.
#include "mipshell/engine/objective_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/model/model.h"

namespace {

using mipshell::EngineChoice;
using mipshell::Model;
using mipshell::Solution;
using mipshell::SolveOutcome;

// x + y <= 4, x and y in [0, 3]: the LPs' shared rows and bounds.
const char* const kSquare = "Subject To\n c1: x + y <= 4\nBounds\n x <= 3\n y <= 3\nEnd\n";

// Binaries a, b and c of which at least two are picked: the MIPs' rows.
const char* const kPickTwo = "Subject To\n c1: a + b + c >= 2\nBinary\n a b c\nEnd\n";

TEST(ObjectiveLevels, SolvesEachPriorityWithTheOnesAboveHeld) {
  static const struct {
    const char* what;
    std::string text;
    bool mip;
    std::vector<double> point;       // the columns in the file's order
    std::vector<double> objectives;  // each objective's value, in the file's order
    double objective;                // the first level's blended objective
    std::vector<std::string> log;
  } cases[] = {
      {"the second priority moves the point, not the first's value",
       std::string("Maximize multi-objectives\n total: Priority=2 Weight=1 AbsTol=0 RelTol=0\n"
                   "  x + y\n xonly: Priority=1 Weight=1 AbsTol=0 RelTol=0\n  x\n") +
           kSquare,
       false,
       {3, 1},
       {4, 3},
       4,
       {"Priority 2 ('total'): objective 4.", "Priority 1 ('xonly'): objective 3."}},
      {"RelTol lets the second gain by giving up a quarter of the first",
       std::string("Maximize multi-objectives\n total: Priority=2 Weight=1 AbsTol=0 RelTol=0.25\n"
                   "  x + y\n lean: Priority=1 Weight=1 AbsTol=0 RelTol=0\n  x - 2 y\n") +
           kSquare,
       false,
       {3, 0},
       {3, 3},
       3,
       {"Priority 2 ('total'): objective 4.", "Priority 1 ('lean'): objective 3."}},
      {"AbsTol lets a minimum rise by at most its amount",
       std::string("Minimize multi-objectives\n cost: Priority=5 AbsTol=1.5\n  - x - y\n"
                   " ylow: Priority=3\n  y - x\n") +
           kSquare,
       false,
       {3, 0},
       {-3, -3},
       -3,
       {"Priority 5 ('cost'): objective -4.", "Priority 3 ('ylow'): objective -3."}},
      {"two objectives of one priority blended by their weights",
       std::string("Maximize multi-objectives\n xs: Priority=0 Weight=1 AbsTol=0 RelTol=0\n  x\n"
                   " ys: Priority=0 Weight=2 AbsTol=0 RelTol=0\n  y\n") +
           kSquare,
       false,
       {1, 3},
       {1, 3},
       7,
       {"Priority 0 ('xs', 'ys' blended by their weights): objective 7."}},
      {"a MIP of two levels: the second picks among the first's optima",
       std::string(
           "Minimize multi-objectives\n cost: Priority=2 Weight=1 AbsTol=0 RelTol=0\n"
           "  2 a + 2 b + 2 c\n late: Priority=1 Weight=-1 AbsTol=0 RelTol=0\n  b + 2 c\n") +
           kPickTwo,
       true,
       {0, 1, 1},
       {4, 3},
       4,
       {"Priority 2 ('cost'): objective 4.", "Priority 1 ('late'): objective -3."}},
      {"a MIP whose AbsTol lets the second take all three",
       std::string("Minimize multi-objectives\n cost: Priority=2 Weight=1 AbsTol=2 RelTol=0\n"
                   "  2 a + 2 b + 2 c + 1\n many: Priority=1 Weight=-1 AbsTol=0 RelTol=0\n"
                   "  a + b + c\n") +
           kPickTwo,
       true,
       {1, 1, 1},
       {7, 3},
       7,
       {"Priority 2 ('cost'): objective 5.", "Priority 1 ('many'): objective -3."}},
  };
  for (const auto& c : cases) {
    const Model m = mipshell::parse_lp(c.text, "levels.lp");
    for (const EngineChoice engine :
         {EngineChoice::automatic, EngineChoice::glpk, EngineChoice::cbc, EngineChoice::clp}) {
      if (engine == EngineChoice::clp && c.mip) continue;
      mipshell::SolveSettings settings;
      settings.engine = engine;
      std::vector<std::string> log;
      mipshell::SolveMonitor monitor;
      monitor.note = [&log](const std::string& line) { log.push_back(line); };
      const Solution s = mipshell::solve(m, settings, monitor);
      const std::string what =
          std::string(c.what) + ", engine " + std::to_string(static_cast<int>(engine));
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << what << ": " << s.detail;
      ASSERT_EQ(s.column_value.size(), c.point.size()) << what;
      for (std::size_t j = 0; j < c.point.size(); ++j) {
        EXPECT_NEAR(s.column_value[j], c.point[j], 1e-6) << what << ", column " << j;
      }
      ASSERT_EQ(s.objective_values.size(), c.objectives.size()) << what;
      for (std::size_t k = 0; k < c.objectives.size(); ++k) {
        EXPECT_NEAR(s.objective_values[k], c.objectives[k], 1e-6) << what << ", objective " << k;
      }
      EXPECT_NEAR(s.objective, c.objective, 1e-6) << what;
      EXPECT_EQ(s.row_activity.size(), 1u) << what;
      EXPECT_TRUE(s.row_dual.empty()) << what;
      EXPECT_EQ(log, c.log) << what;
    }
  }
}

TEST(ObjectiveLevels, OrdersLevelsByPriorityAndBlendsEach) {
  const Model m = mipshell::parse_lp(
      "Minimize multi-objectives\n a: Priority=1 Weight=2\n  x + 1\n b: Priority=3\n  y\n"
      " c: Priority=1 Weight=-1\n  x + y\nSubject To\n r: x + y >= 1\nEnd\n",
      "levels.lp");
  const std::vector<mipshell::ObjectiveLevel> levels = mipshell::objective_levels(m);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].priority, 3);
  EXPECT_EQ(levels[0].objectives, std::vector<int>({1}));
  EXPECT_EQ(levels[1].priority, 1);
  EXPECT_EQ(levels[1].objectives, std::vector<int>({0, 2}));
  const Model blend = mipshell::level_model(m, levels[1]);
  EXPECT_EQ(blend.objective, std::vector<double>({1, -1}));  // 2 x - (x + y)
  EXPECT_EQ(blend.objective_constant, 2);
  EXPECT_EQ(blend.objective_name, "a");
  EXPECT_TRUE(blend.more_objectives.empty());
}

TEST(ObjectiveLevels, AnInfeasibleFirstLevelIsTheAnswer) {
  const Model m = mipshell::parse_lp(
      "Minimize multi-objectives\n a: Priority=2\n  x\n b: Priority=1\n  y\n"
      "Subject To\n r: x + y >= 5\n s: x + y <= 4\nEnd\n",
      "levels.lp");
  std::vector<std::string> log;
  mipshell::SolveMonitor monitor;
  monitor.note = [&log](const std::string& line) { log.push_back(line); };
  const Solution s = mipshell::solve(m, {}, monitor);
  EXPECT_EQ(s.outcome, SolveOutcome::infeasible);
  EXPECT_TRUE(s.objective_values.empty());
  EXPECT_TRUE(log.empty());
}

}  // namespace
