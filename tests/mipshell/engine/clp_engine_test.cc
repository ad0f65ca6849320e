// The CLP engine in this process, and in its program through the front,
// beside the GLPK engine: the LP fixtures with the same outcome, objective,
// and where the LP has one optimum and one dual solution the same values,
// duals, reduced costs and basis; a hand-worked LP's duals and reduced costs
// in both senses; infeasible and unbounded models told apart; the caller's
// flag and the time limit ending a solve; and what the engine refuses by
// name.
#include "mipshell/engine/clp/clp_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/glpk/glpk_engine.h"
#include "mipshell/engine/solve.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"

namespace {

using mipshell::BasisStatus;
using mipshell::ColumnKind;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::ObjectiveSense;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::SolveStop;
using mipshell_test::fixture;

mipshell::SolveSettings with_presolve(bool presolve) {
  mipshell::SolveSettings settings;
  settings.presolve = presolve;
  return settings;
}

// Tells whether `a` and `b` agree to within 1e-9 of their magnitude.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

void expect_near_each(const std::vector<double>& ours, const std::vector<double>& theirs,
                      const std::string& what) {
  ASSERT_EQ(ours.size(), theirs.size()) << what;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    EXPECT_TRUE(near(ours[k], theirs[k]))
        << what << " " << k << ": " << ours[k] << " against " << theirs[k];
  }
}

// How much of the GLPK engine's answer the CLP engine's must match: a model
// with several optima or several dual solutions is held to the objective.
enum class Compare { outcome, objective, everything };

TEST(ClpEngine, AgreesWithTheGlpkEngineOnTheLpFixtures) {
  static const struct {
    const char* file;
    Compare compare;
  } cases[] = {
      {"infeasible.lp", Compare::outcome},
      {"lp/row_without_terms_infeasible.lp", Compare::outcome},
      // Every row but one binds a column of its own.
      {"continuous.lp", Compare::everything},
      {"lp/every_operator.lp", Compare::everything},
      {"lp/objective_constant.lp", Compare::everything},
      // A maximum, one of its two rows binding.
      {"lp/maximum_s_t.lp", Compare::everything},
      // One optimum; its two binding rows are degenerate, so many duals.
      {"names.lp", Compare::objective},
      // Optima along an edge, or columns without a cost between bounds.
      {"row_names.lp", Compare::objective},
      {"lp/ranged_rows.lp", Compare::objective},
      {"lp/bound_forms.lp", Compare::objective},
      {"lp/repeated_columns_summed.lp", Compare::objective},
      {"lp/rows_without_terms.lp", Compare::objective},
      {"lp/infinity_spellings.lp", Compare::objective},
  };
  for (const auto& c : cases) {
    const Model m = mipshell::read_lp(fixture(c.file));
    ASSERT_FALSE(mipshell::is_mip(m)) << c.file;
    // In this process, and through the front in the engine's program.
    for (const auto& [presolve, program] :
         {std::pair(true, false), {false, false}, {true, true}, {false, true}}) {
      const Solution glpk = mipshell::solve_with_glpk(m, with_presolve(presolve));
      mipshell::SolveSettings settings = with_presolve(presolve);
      settings.engine = mipshell::EngineChoice::clp;
      const Solution s =
          program ? mipshell::solve(m, settings) : mipshell::solve_with_clp(m, settings);
      const std::string where = std::string(c.file) + " presolve " + std::to_string(presolve) +
                                (program ? " in its program" : "");
      EXPECT_EQ(s.outcome, glpk.outcome) << where << ": " << s.detail;
      EXPECT_EQ(s.stop, SolveStop::none) << where;
      EXPECT_FALSE(s.mip) << where;
      EXPECT_EQ(s.column_value.empty(), glpk.column_value.empty()) << where;
      if (c.compare == Compare::outcome || s.outcome != SolveOutcome::optimal) continue;
      EXPECT_TRUE(near(s.objective, glpk.objective))
          << where << ": " << s.objective << " against " << glpk.objective;
      ASSERT_EQ(s.column_value.size(), static_cast<std::size_t>(m.column_count())) << where;
      ASSERT_EQ(s.row_activity.size(), static_cast<std::size_t>(m.row_count())) << where;
      for (int i = 0; i < m.row_count(); ++i) {
        EXPECT_TRUE(near(s.row_activity[static_cast<std::size_t>(i)],
                         mipshell::row_activity(m, i, s.column_value)))
            << where << " row " << i;
      }
      ASSERT_EQ(s.row_dual.size(), static_cast<std::size_t>(m.row_count())) << where;
      ASSERT_EQ(s.column_reduced_cost.size(), static_cast<std::size_t>(m.column_count())) << where;
      if (c.compare != Compare::everything) continue;
      expect_near_each(s.column_value, glpk.column_value, where + " value");
      expect_near_each(s.row_dual, glpk.row_dual, where + " dual");
      expect_near_each(s.column_reduced_cost, glpk.column_reduced_cost, where + " reduced cost");
      EXPECT_EQ(s.row_status, glpk.row_status) << where;
      EXPECT_EQ(s.column_status, glpk.column_status) << where;
    }
  }
}

// min 2 x - y + z - w + 3 v + f + 10 over x >= 0, 0 <= y <= 2, z free,
// 0 <= w <= 1, v >= 0, f = 2, with
//   e: x + y + z + w = 4,  g: z + v >= 1,  r: 0 <= x - y <= 5,  n: x + y <= 10.
// Its optimum x = y = z = w = 1, v = 0 (objective 13) has x, y, z and n's
// activity in the basis strictly within their bounds, and every nonbasic
// row and column with a dual or reduced cost other than 0: one point, one
// dual solution. From 2 = pe + pr, -1 = pe - pr and 1 = pe + pg, the duals
// are pe = 0.5, pr = 1.5, pg = 0.5; the reduced costs of w, v and f are
// -1 - pe, 3 - pg and 1. The maximum of the negated objective has the same
// point and every dual and reduced cost negated.
Model hand_worked(ObjectiveSense sense) {
  Model m;
  m.sense = sense;
  const int x = add_column(m, "x");
  const int y = add_column(m, "y", 0, 2);
  const int z = add_column(m, "z", -kInfinity, kInfinity);
  const int w = add_column(m, "w", 0, 1);
  const int v = add_column(m, "v");
  add_column(m, "f", 2, 2);
  add_row(m, "e", {x, y, z, w}, {1, 1, 1, 1}, RowSense::equal, 4, 4);
  add_row(m, "g", {z, v}, {1, 1}, RowSense::greater_equal, 1, 0);
  add_row(m, "r", {x, y}, {1, -1}, RowSense::ranged, 0, 5);
  add_row(m, "n", {x, y}, {1, 1}, RowSense::less_equal, 0, 10);
  const double sign = sense == ObjectiveSense::minimize ? 1 : -1;
  m.objective = {2 * sign, -1 * sign, 1 * sign, -1 * sign, 3 * sign, 1 * sign};
  m.objective_constant = 10 * sign;
  return m;
}

TEST(ClpEngine, AHandWorkedLpHasItsDualsAndReducedCostsInTheModelsSignsInBothSenses) {
  using B = BasisStatus;
  for (const ObjectiveSense sense : {ObjectiveSense::minimize, ObjectiveSense::maximize}) {
    const double sign = sense == ObjectiveSense::minimize ? 1 : -1;
    const Model m = hand_worked(sense);
    for (const bool presolve : {true, false}) {
      const Solution s = mipshell::solve_with_clp(m, with_presolve(presolve));
      const std::string where =
          (sign > 0 ? "min" : "max") + std::string(" presolve ") + std::to_string(presolve);
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
      EXPECT_TRUE(near(s.objective, 13 * sign)) << where << ": " << s.objective;
      expect_near_each(s.column_value, {1, 1, 1, 1, 0, 2}, where + " value");
      expect_near_each(s.row_activity, {4, 1, 0, 2}, where + " activity");
      expect_near_each(s.row_dual, {0.5 * sign, 0.5 * sign, 1.5 * sign, 0}, where + " dual");
      expect_near_each(s.column_reduced_cost, {0, 0, 0, -1.5 * sign, 2.5 * sign, 1 * sign},
                       where + " reduced cost");
      EXPECT_EQ(s.row_status, (std::vector<B>{B::fixed, B::at_lower, B::at_lower, B::basic}))
          << where;
      EXPECT_EQ(s.column_status,
                (std::vector<B>{B::basic, B::basic, B::basic, B::at_upper, B::at_lower, B::fixed}))
          << where;
      // GLPK's answer is the same.
      const Solution glpk = mipshell::solve_with_glpk(m, with_presolve(presolve));
      expect_near_each(s.row_dual, glpk.row_dual, where + " GLPK's dual");
      EXPECT_EQ(s.column_status, glpk.column_status) << where;
    }
  }
}

// min -x + y over x free and 0 <= y, the case adding the rows and bounds.
Model open_model() {
  Model m;
  add_column(m, "x", -kInfinity, kInfinity);
  add_column(m, "y");
  m.objective = {-1, 1};
  return m;
}

TEST(ClpEngine, InfeasibleAndUnboundedModelsAreToldApartAsTheGlpkEngineTellsThem) {
  static const struct {
    const char* name;
    void (*change)(Model&);
    SolveOutcome outcome;
  } cases[] = {
      {"x grows without limit",
       [](Model& m) {
         add_row(m, "c", {0, 1}, {1, 1}, RowSense::greater_equal, 0, 0);
       },
       SolveOutcome::unbounded},
      {"y has no feasible value",
       [](Model& m) {
         add_row(m, "low", {1}, {1}, RowSense::greater_equal, 2, 0);
         add_row(m, "high", {1}, {1}, RowSense::less_equal, 0, 1);
         add_row(m, "c", {0, 1}, {1, -1}, RowSense::less_equal, 0, 0);
       },
       SolveOutcome::infeasible},
      // No feasible point, and a ray along which the objective falls
      // without limit: infeasible.
      {"both",
       [](Model& m) {
         add_row(m, "low", {1}, {1}, RowSense::greater_equal, 2, 0);
         add_row(m, "high", {1}, {1}, RowSense::less_equal, 0, 1);
       },
       SolveOutcome::infeasible},
      {"x held by a row",
       [](Model& m) {
         add_row(m, "c", {0, 1}, {1, -1}, RowSense::less_equal, 0, 3);
       },
       SolveOutcome::optimal},
      {"x bounded", [](Model& m) { m.column_upper[0] = 4; }, SolveOutcome::optimal},
  };
  for (const auto& c : cases) {
    Model m = open_model();
    c.change(m);
    for (const bool presolve : {true, false}) {
      const Solution s = mipshell::solve_with_clp(m, with_presolve(presolve));
      const Solution glpk = mipshell::solve_with_glpk(m, with_presolve(presolve));
      EXPECT_EQ(s.outcome, c.outcome) << c.name << " presolve " << presolve << ": " << s.detail;
      EXPECT_EQ(glpk.outcome, c.outcome) << c.name << " presolve " << presolve;
      EXPECT_EQ(s.column_value.empty(), c.outcome != SolveOutcome::optimal) << c.name;
    }
  }
}

// A transportation LP of `n` sources and `n` sinks, each supplying and
// needing 10, with costs spread by a fixed rule: the simplex method takes
// hundreds of iterations.
Model transport(int n) {
  Model m;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      add_column(m, "x" + std::to_string(i) + "_" + std::to_string(j));
      m.objective.push_back((i * 7 + j * 13) % 17 + 1);
    }
  }
  for (int i = 0; i < n; ++i) {
    std::vector<int> row(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) row[static_cast<std::size_t>(j)] = i * n + j;
    add_row(m, "s" + std::to_string(i), row, std::vector<double>(row.size(), 1),
            RowSense::less_equal, 0, 10);
  }
  for (int j = 0; j < n; ++j) {
    std::vector<int> column(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) column[static_cast<std::size_t>(i)] = i * n + j;
    add_row(m, "d" + std::to_string(j), column, std::vector<double>(column.size(), 1),
            RowSense::greater_equal, 10, 0);
  }
  return m;
}

TEST(ClpEngine, TheCallersFlagAndTheTimeLimitEndTheSolveWithoutAPoint) {
  const Model m = transport(30);
  for (const bool presolve : {true, false}) {
    // Unraised, the flag changes nothing.
    static volatile std::sig_atomic_t raised = 0;
    mipshell::SolveMonitor monitor;
    monitor.stop = &raised;
    raised = 0;
    const Solution solved = mipshell::solve_with_clp(m, with_presolve(presolve), monitor);
    EXPECT_EQ(solved.outcome, SolveOutcome::optimal) << presolve << ": " << solved.detail;
    EXPECT_TRUE(near(solved.objective, mipshell::solve_with_glpk(m).objective)) << presolve;
    raised = 1;
    const Solution stopped = mipshell::solve_with_clp(m, with_presolve(presolve), monitor);
    EXPECT_EQ(stopped.stop, SolveStop::interrupted) << presolve;
    EXPECT_EQ(stopped.outcome, SolveOutcome::no_solution) << presolve << ": " << stopped.detail;
    EXPECT_TRUE(stopped.column_value.empty()) << presolve;
  }
  // The shortest limit the engine passes on, a millisecond, runs out long
  // before the simplex method solves 90,000 columns.
  const Model large = transport(300);
  for (const bool presolve : {true, false}) {
    mipshell::SolveSettings settings = with_presolve(presolve);
    settings.time_limit = 1e-6;
    const Solution s = mipshell::solve_with_clp(large, settings);
    EXPECT_EQ(s.stop, SolveStop::time_limit) << presolve;
    EXPECT_EQ(s.outcome, SolveOutcome::no_solution) << presolve << ": " << s.detail;
  }
}

// min x + y with the row c1: 2 x + 3 y >= 1 and x, y >= 0; the case changes
// one part.
Model small_model() {
  Model m;
  const int x = add_column(m, "x");
  const int y = add_column(m, "y");
  add_row(m, "c1", {x, y}, {2, 3}, RowSense::greater_equal, 1, 0);
  m.objective = {1, 1};
  return m;
}

TEST(ClpEngine, WhatTheEngineDoesNotTakeIsRefusedByName) {
  static const struct {
    const char* name;
    void (*change)(Model&);
    const char* detail;  // "" when it solves
  } cases[] = {
      {"integer", [](Model& m) { m.column_kind[1] = ColumnKind::integer; },
       "the CLP engine takes no integer or binary column ('y')"},
      {"binary", [](Model& m) { m.column_kind[0] = ColumnKind::binary; },
       "the CLP engine takes no integer or binary column ('x')"},
      {"semi-continuous", [](Model& m) { m.column_kind[1] = ColumnKind::semi_continuous; },
       "the CLP engine takes no semi-continuous or semi-integer column ('y')"},
      {"SOS",
       [](Model& m) {
         m.sos.names.add("s1");
         m.sos.type.push_back(1);
         m.sos.members.add_entry(0, 1);
         m.sos.members.add_entry(1, 2);
         m.sos.members.end_row();
       },
       "the CLP engine takes no SOS ('s1')"},
      {"indicator",
       [](Model& m) {
         m.indicators.names.add("i");
         m.indicators.column.push_back(0);
         m.indicators.value.push_back(1);
         m.indicators.rows.add_entry(1, 1);
         m.indicators.rows.end_row();
         m.indicators.sense.push_back(RowSense::less_equal);
         m.indicators.rhs.push_back(1);
       },
       "the CLP engine takes no indicator constraint ('i')"},
      {"coefficient", [](Model& m) { m.rows.value[0] = 1e-300; },
       "coefficient 1e-300 of 'x' in row 'c1' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
      {"right-hand side", [](Model& m) { m.row_lower[0] = 1e+308; },
       "right-hand side 1e+308 of row 'c1' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
      {"objective", [](Model& m) { m.objective[1] = 1e+150; },
       "objective coefficient 1e+150 of column 'y' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
      // Within the other engines' range, outside the library's.
      {"column bound",
       [](Model& m) {
         m.column_lower[0] = -1e+30;
         m.column_upper[0] = 1e+28;
       },
       "lower bound -1e+30 of column 'x' lies outside the range the CLP engine takes for bounds "
       "(up to 1e+27 in magnitude)"},
      {"row bound", [](Model& m) { m.row_lower[0] = 1e+50; },
       "right-hand side 1e+50 of row 'c1' lies outside the range the CLP engine takes for bounds "
       "(up to 1e+27 in magnitude)"},
      {"ranged row bound",
       [](Model& m) {
         m.row_sense[0] = RowSense::ranged;
         m.row_upper[0] = 1e+28;
       },
       "upper bound 1e+28 of row 'c1' lies outside the range the CLP engine takes for bounds "
       "(up to 1e+27 in magnitude)"},
      {"small coefficient", [](Model& m) { m.rows.value[1] = -1e-25; },
       "coefficient -1e-25 of 'y' in row 'c1' lies outside the range the CLP engine takes for "
       "coefficients (1e-20 to 1e+20 in magnitude)"},
      {"large coefficient", [](Model& m) { m.rows.value[0] = 1e+21; },
       "coefficient 1e+21 of 'x' in row 'c1' lies outside the range the CLP engine takes for "
       "coefficients (1e-20 to 1e+20 in magnitude)"},
      {"large objective coefficient", [](Model& m) { m.objective[1] = -1e+25; },
       "objective coefficient -1e+25 of column 'y' lies outside the range the CLP engine takes "
       "for objective coefficients (up to 1e+20 in magnitude)"},
      {"numbers at the edges of the ranges",
       [](Model& m) {
         m.rows.value[0] = 1e-20;
         m.rows.value[1] = 1e+20;
         m.row_lower[0] = 1e+27;
         m.column_upper[0] = 1e+27;
         m.objective[0] = 1e-100;
         m.objective[1] = 1e+20;
       },
       ""},
  };
  for (const auto& c : cases) {
    Model m = small_model();
    c.change(m);
    const Solution s = mipshell::solve_with_clp(m);
    if (*c.detail == '\0') {
      const Solution glpk = mipshell::solve_with_glpk(m);
      ASSERT_EQ(glpk.outcome, SolveOutcome::optimal) << c.name << ": " << glpk.detail;
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
      EXPECT_TRUE(near(s.objective, glpk.objective)) << c.name << ": " << s.objective;
      continue;
    }
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
    EXPECT_EQ(s.detail, c.detail) << c.name;
    EXPECT_EQ(s.mip, mipshell::is_mip(m)) << c.name;
  }
}

}  // namespace
