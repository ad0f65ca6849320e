// The sensitivity ranges of an LP's optimal basis from every engine that
// solves LPs, in this process and through the front (a child for GLPK,
// the engines' programs for CLP and CBC, so that the ranges cross the
// wire): two 2x2 LPs worked out by hand, one in each sense, one with an
// equality, a ranged row and a column at its upper bound, one without
// rows and one whose basis is its rows alone, with and without presolvers; none unless the settings
// ask, none for a MIP.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mipshell/engine/cbc/cbc_engine.h"
#include "mipshell/engine/clp/clp_engine.h"
#include "mipshell/engine/glpk/glpk_engine.h"
#include "mipshell/engine/solve.h"
#include "mipshell/model/model.h"

namespace {

using mipshell::EngineChoice;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::ObjectiveSense;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::SolveSettings;

// max 3x + 2y subject to c1: x + y <= 4, c2: x + 3y <= 6, x, y >= 0. The
// optimum is x = 4, y = 0 (objective 12), with x and c2's activity basic.
// x stays optimal while its coefficient is at least 2 (y's reduced cost,
// 2 - cx, must stay <= 0); y's may rise to 3 (its reduced cost is -1). c1's
// right-hand side b keeps x = b and c2's activity b within 0 <= b <= 6; c2
// is slack at 4 and may fall to 4 or rise without limit.
Model maximum() {
  Model m;
  m.sense = ObjectiveSense::maximize;
  add_column(m, "x");
  add_column(m, "y");
  m.objective = {3, 2};
  add_row(m, "c1", {0, 1}, {1, 1}, RowSense::less_equal, 0, 4);
  add_row(m, "c2", {0, 1}, {1, 3}, RowSense::less_equal, 0, 6);
  return m;
}

// min 2a + 3b subject to r1: a + b >= 2, r2: a + 3b >= 3, a, b >= 0. The
// optimum is a = 1.5, b = 0.5 (objective 4.5), both rows binding. The
// vertex stays optimal while (ca, cb) lies between the rows' normals (1, 1)
// and (1, 3): ca / 3 from 1/3 to 1, so ca from 1 to 3; 2 / cb from 1/3 to 1,
// so cb from 2 to 6. With r1's right-hand side b1, a = (3 b1 - 3) / 2 and
// b = (3 - b1) / 2, both >= 0 for 1 <= b1 <= 3; with r2's b2, a = (6 - b2) / 2
// and b = (b2 - 2) / 2, for 2 <= b2 <= 6.
Model minimum() {
  Model m;
  add_column(m, "a");
  add_column(m, "b");
  m.objective = {2, 3};
  add_row(m, "r1", {0, 1}, {1, 1}, RowSense::greater_equal, 2, 0);
  add_row(m, "r2", {0, 1}, {1, 3}, RowSense::greater_equal, 3, 0);
  return m;
}

// min x - y over 0 <= x <= 4 and 0 <= y <= 3, without rows: x at its lower
// bound with reduced cost 1 stays there while its coefficient is at least
// 0, y at its upper bound with reduced cost -1 while its is at most 0.
Model without_rows() {
  Model m;
  add_column(m, "x", 0, 4);
  add_column(m, "y", 0, 3);
  m.objective = {1, -1};
  return m;
}

// min x + 2y over x, y >= 0 with c: x + y <= 10 and an empty row e: 0 <= 5,
// both slack: the basis is the rows alone, x and y at 0 with reduced costs
// 1 and 2 stay there while their coefficients are at least 0; c's
// right-hand side may fall to its activity 0, e's likewise.
Model rows_alone() {
  Model m;
  add_column(m, "x");
  add_column(m, "y");
  m.objective = {1, 2};
  add_row(m, "c", {0, 1}, {1, 1}, RowSense::less_equal, 0, 10);
  add_row(m, "e", {}, {}, RowSense::less_equal, 0, 5);
  return m;
}

// min -x - 2y over x >= 0 and 0 <= y <= 2 with e: x + y = 3, r: x + 2y <= 6
// and R: -3 <= x - y <= 4. The optimum is y = 2 at its bound, x = 1 basic
// (objective -5), r at 5 and R at -1 slack. y's reduced cost is cy - cx (x
// = 3 - y): the basis stays optimal while cy <= cx, so cx from -2 up and cy
// up to -1. With e's right-hand side b, x = b - 2 >= 0 and r: b + 2 <= 6,
// so b from 2 to 4; r's may fall to 5, and R's upper bound to -1.
Model equality_and_bounds() {
  Model m;
  add_column(m, "x");
  add_column(m, "y", 0, 2);
  m.objective = {-1, -2};
  add_row(m, "e", {0, 1}, {1, 1}, RowSense::equal, 3, 3);
  add_row(m, "r", {0, 1}, {1, 2}, RowSense::less_equal, 0, 6);
  add_row(m, "R", {0, 1}, {1, -1}, RowSense::ranged, -3, 4);
  return m;
}

struct Expected {
  double objective;
  std::vector<double> cost_lower, cost_upper, rhs_lower, rhs_upper;
};

const Expected kMaximum{12, {2, -kInfinity}, {kInfinity, 3}, {0, 4}, {6, kInfinity}};
const Expected kMinimum{4.5, {1, 2}, {3, 6}, {1, 2}, {3, 6}};
const Expected kEqualityAndBounds{
    -5, {-2, -kInfinity}, {kInfinity, -1}, {2, 5, -1}, {4, kInfinity, kInfinity}};
const Expected kWithoutRows{-3, {0, -kInfinity}, {kInfinity, 0}, {}, {}};
const Expected kRowsAlone{0, {0, 0}, {kInfinity, kInfinity}, {0, 0}, {kInfinity, kInfinity}};

bool near(double a, double b) {
  if (std::isinf(b)) return a == b;
  return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

void expect_each(const std::vector<double>& got, const std::vector<double>& want,
                 const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_TRUE(near(got[k], want[k])) << what << " " << k << ": " << got[k] << " for " << want[k];
  }
}

void expect_ranges(const Solution& s, const Expected& e, const std::string& where) {
  ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
  EXPECT_TRUE(near(s.objective, e.objective)) << where << ": " << s.objective;
  expect_each(s.column_cost_lower, e.cost_lower, where + " cost lower");
  expect_each(s.column_cost_upper, e.cost_upper, where + " cost upper");
  expect_each(s.row_rhs_lower, e.rhs_lower, where + " rhs lower");
  expect_each(s.row_rhs_upper, e.rhs_upper, where + " rhs upper");
}

using InProcess = Solution (*)(const Model&, const SolveSettings&, const mipshell::SolveMonitor&);

const struct {
  const char* name;
  EngineChoice choice;
  InProcess engine;
} kEngines[] = {
    {"GLPK", EngineChoice::glpk, mipshell::solve_with_glpk},
    {"CLP", EngineChoice::clp, mipshell::solve_with_clp},
    {"CBC", EngineChoice::cbc, mipshell::solve_with_cbc},
};

const struct {
  const char* name;
  Model (*model)();
  const Expected* expected;
} kModels[] = {
    {"maximum", maximum, &kMaximum},
    {"minimum", minimum, &kMinimum},
    {"an equality, a ranged row and a column at its upper bound", equality_and_bounds,
     &kEqualityAndBounds},
    {"without rows", without_rows, &kWithoutRows},
    {"a basis of the rows alone", rows_alone, &kRowsAlone},
};

TEST(SensitivityRanges, EachEngineGivesTheHandWorkedRangesInThisProcess) {
  for (const auto& engine : kEngines) {
    for (const auto& model : kModels) {
      for (const bool presolve : {true, false}) {
        SolveSettings settings;
        settings.ranges = true;
        settings.presolve = presolve;
        const std::string where =
            std::string(engine.name) + " " + model.name + " presolve " + std::to_string(presolve);
        expect_ranges(engine.engine(model.model(), settings, {}), *model.expected, where);
      }
    }
  }
}

TEST(SensitivityRanges, TheRangesCrossTheWireFromAChildAndFromTheEnginesPrograms) {
  for (const auto& engine : kEngines) {
    for (const auto& model : kModels) {
      SolveSettings settings;
      settings.ranges = true;
      settings.engine = engine.choice;
      settings.time_limit = 60;  // a solve in a child or in the engine's program
      const std::string where = std::string(engine.name) + " " + model.name + " through the front";
      expect_ranges(mipshell::solve(model.model(), settings), *model.expected, where);
    }
  }
}

TEST(SensitivityRanges, NoneUnlessAskedForNorForAMip) {
  Model mip = maximum();
  mip.column_kind[1] = mipshell::ColumnKind::integer;
  static const struct {
    const char* name;
    bool ranges;
    bool integer;
  } cases[] = {
      {"an LP, ranges not asked for", false, false},
      {"a MIP, ranges asked for", true, true},
  };
  for (const auto& c : cases) {
    for (const auto& engine : kEngines) {
      if (c.integer && engine.choice == EngineChoice::clp) continue;  // CLP takes no MIP
      SolveSettings settings;
      settings.ranges = c.ranges;
      settings.engine = engine.choice;
      const Solution s = mipshell::solve(c.integer ? mip : maximum(), settings);
      const std::string where = std::string(c.name) + ", " + engine.name;
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
      EXPECT_TRUE(s.column_cost_lower.empty()) << where;
      EXPECT_TRUE(s.column_cost_upper.empty()) << where;
      EXPECT_TRUE(s.row_rhs_lower.empty()) << where;
      EXPECT_TRUE(s.row_rhs_upper.empty()) << where;
    }
  }
}

}  // namespace
