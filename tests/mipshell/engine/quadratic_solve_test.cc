// Convex quadratic programs solved through the front, by the CLP engine in
// its program and checked: small models worked out by hand (the conditions
// of optimality in each case's comment) with their objectives, points and,
// for the continuous ones, duals and reduced costs; models that are not
// convex refused by name before any engine sees them; and the engines that
// take no quadratic terms refusing them when named.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "mipshell/engine/clp/clp_engine.h"
#include "mipshell/engine/solve.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/model/model.h"

namespace {

using mipshell::EngineChoice;
using mipshell::Model;
using mipshell::Solution;
using mipshell::SolveOutcome;

// Tells whether `a` lies within `tolerance` of `b`, relative to max(1, |b|).
bool near(double a, double b, double tolerance = 1e-6) {
  return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

void expect_near_each(const std::vector<double>& ours, const std::vector<double>& expected,
                      const std::string& what, double tolerance = 1e-6) {
  ASSERT_EQ(ours.size(), expected.size()) << what;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    EXPECT_TRUE(near(ours[k], expected[k], tolerance))
        << what << " " << k << ": " << ours[k] << ", expected " << expected[k];
  }
}

Model model_of(const char* text) { return mipshell::parse_lp(text, "q.lp"); }

mipshell::SolveSettings engine(EngineChoice choice) {
  mipshell::SolveSettings settings;
  settings.engine = choice;
  return settings;
}

TEST(QuadraticSolve, HandWorkedModelsHaveTheirOptimaPointsAndDuals) {
  static const struct {
    const char* name;
    const char* lp;
    double objective;
    std::vector<double> point;
    // Empty for a MIP, which has none.
    std::vector<double> duals;
    std::vector<double> reduced_costs;
  } cases[] = {
      // min x^2 - 6x + y^2 + 2y over 0 <= x <= 2, 0 <= y <= 5: the gradient
      // (2x - 6, 2y + 2) is (-2, 2) at (2, 0), the reduced costs of x at its
      // upper bound and y at its lower; the row is slack, its dual 0.
      {"convex objective with bounds",
       "Minimize\n obj: - 6 x + 2 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\n"
       "Subject To\n c: x + y <= 10\nBounds\n x <= 2\n y <= 5\nEnd\n",
       -8,
       {2, 0},
       {0},
       {-2, 2}},
      // min x^2 over -10 <= x <= 10 with y = 1 fixed by a row: 0 at x = 0,
      // no dual, no reduced cost (CLP's primal method ends "optimal" at
      // x = -10 with the reduced cost -20 at its lower bound).
      {"convex objective whose minimum lies between the bounds",
       "Minimize\n obj: [ 2 x ^ 2 ] / 2\nSubject To\n c: y = 1\nBounds\n -10 <= x <= 10\nEnd\n",
       0,
       {0, 1},
       {0},
       {0, 0}},
      // min x^2 + 2y^2 + x s.t. x + y = 3: 2x + 1 = l and 4y = l with
      // x + y = 3 give y = 7/6, x = 11/6, l = 14/3; the objective 285/36.
      {"equality row",
       "Minimize\n obj: x + [ 2 x ^ 2 + 4 y ^ 2 ] / 2\nSubject To\n e: x + y = 3\nEnd\n",
       285.0 / 36,
       {11.0 / 6, 7.0 / 6},
       {14.0 / 3},
       {0, 0}},
      // max 4x + 6y - x^2 - y^2 - xy s.t. x + y <= 3: unconstrained at
      // (2/3, 8/3), beyond the row; on it 4 - 2x - y = u = 6 - 2y - x gives
      // y = x + 2, so (0.5, 2.5) with u = 0.5, the row's dual (a binding <=
      // row of a maximum: >= 0); the objective 9.25.
      {"maximisation of a concave objective",
       "Maximize\n obj: 4 x + 6 y + [ - 2 x ^ 2 - 2 y ^ 2 - 2 x * y ] / 2\n"
       "Subject To\n c: x + y <= 3\nEnd\n",
       9.25,
       {0.5, 2.5},
       {0.5},
       {0, 0}},
      // min (x - 2)^2 + (y - 2)^2 - 8 s.t. x^2 + y^2 <= 2: the nearest point
      // of the disc to (2, 2) is (1, 1); 2(x - 2) + 2 u x = 0 gives u = 1,
      // the row's dual -1 (a binding <= row of a minimum: <= 0).
      {"convex quadratic row",
       "Minimize\n obj: - 4 x - 4 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\n"
       "Subject To\n c: [ x ^ 2 + y ^ 2 ] <= 2\nEnd\n",
       -6,
       {1, 1},
       {-1},
       {0, 0}},
      // The same disc, from its concave side: max -(x-2)^2 - (y-2)^2 + 8
      // s.t. -x^2 - y^2 >= -2: again (1, 1), the row's dual -1 (a binding >=
      // row of a maximum: <= 0).
      {"concave quadratic >= row of a maximisation",
       "Maximize\n obj: 4 x + 4 y + [ - 2 x ^ 2 - 2 y ^ 2 ] / 2\n"
       "Subject To\n c: [ - x ^ 2 - y ^ 2 ] >= -2\nEnd\n",
       6,
       {1, 1},
       {-1},
       {0, 0}},
      // min x^2 + y^2 - 5.2x - 2.8y s.t. x + y <= 3.5, x, y integer: the
      // relaxation's optimum is (2.35, 1.15) on the row (x - y = 1.2),
      // objective -8.595; of the integer points within the row (2, 1) is
      // least: -8.2 (against (3, 0) -6.6, (2, 0) -6.4, (1, 2) -5.8).
      {"MIQP whose optimum differs from its relaxation's",
       "Minimize\n obj: - 5.2 x - 2.8 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\n"
       "Subject To\n c: x + y <= 3.5\nBounds\n x <= 10\n y <= 10\nGeneral\n x y\nEnd\n",
       -8.2,
       {2, 1},
       {},
       {}},
      // A MIQP with a quadratic row: min -x - 2y s.t. x^2 + y^2 <= 4.5, x, y
      // integer in [0, 3]: the relaxation's optimum is along (1, 2) on the
      // circle, (0.949, 1.897), objective -4.743; of the integer points
      // within it ((1, 2) and (2, 1) have 5, outside) (0, 2) is least: -4
      // (against (1, 1) -3, (2, 0) -2).
      {"MIQP with a convex quadratic row",
       "Minimize\n obj: - x - 2 y\nSubject To\n c: [ x ^ 2 + y ^ 2 ] <= 4.5\n"
       "Bounds\n x <= 3\n y <= 3\nGeneral\n x y\nEnd\n",
       -4,
       {0, 2},
       {},
       {}},
  };
  for (const auto& c : cases) {
    const Model m = model_of(c.lp);
    for (const EngineChoice choice : {EngineChoice::automatic, EngineChoice::clp}) {
      const std::string where = std::string(c.name) + (choice == EngineChoice::clp ? " (clp)" : "");
      const Solution s = mipshell::solve(m, engine(choice));
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
      EXPECT_TRUE(near(s.objective, c.objective)) << where << ": " << s.objective;
      if (!c.point.empty()) expect_near_each(s.column_value, c.point, where + " value");
      // A quadratic row's dual is the sum of its tangent cuts' duals from
      // the barrier method, which holds them to some 1e-6.
      const double dual_tolerance = m.quadratic_rows.empty() ? 1e-6 : 1e-5;
      expect_near_each(s.row_dual, c.duals, where + " dual", dual_tolerance);
      expect_near_each(s.column_reduced_cost, c.reduced_costs, where + " reduced cost",
                       dual_tolerance);
      if (c.duals.empty()) {
        EXPECT_TRUE(std::isnan(s.quality.max_dual_residual)) << where;
      } else {
        EXPECT_LE(s.quality.max_dual_residual, dual_tolerance) << where;
      }
    }
  }
}

TEST(QuadraticSolve, TheSummaryCountsTheIterationsOfEverySolveAndASearchsNodes) {
  static const struct {
    const char* name;
    const char* lp;
    // -1 for a continuous model, which has no nodes.
    long long nodes;
  } cases[] = {
      {"QP whose optimum lies on its row",
       "Minimize\n obj: - x - 2 y + [ 2 x ^ 2 + 2 y ^ 2 - 2 x * y ] / 2\n"
       "Subject To\n c: x + y <= 2\nBounds\n x <= 10\n y <= 10\nEnd\n",
       -1},
      {"QP with an equality row",
       "Minimize\n obj: x + [ 2 x ^ 2 + 4 y ^ 2 ] / 2\nSubject To\n e: x + y = 3\nEnd\n", -1},
      {"QP whose minimum lies between the bounds",
       "Minimize\n obj: [ 2 x ^ 2 ] / 2\nSubject To\n c: y = 1\nBounds\n -10 <= x <= 10\nEnd\n",
       -1},
      {"convex quadratic row, solved by rounds of cuts",
       "Minimize\n obj: - 4 x - 4 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\n"
       "Subject To\n c: [ x ^ 2 + y ^ 2 ] <= 2\nEnd\n",
       -1},
      // Depth first from the root at (2.35, 1.15), the side nearer the
      // relaxation's value first, to (2, 1): five relaxations solved.
      {"MIQP",
       "Minimize\n obj: - 5.2 x - 2.8 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\n"
       "Subject To\n c: x + y <= 3.5\nBounds\n x <= 10\n y <= 10\nGeneral\n x y\nEnd\n",
       5},
      {"MIQP with a convex quadratic row",
       "Minimize\n obj: - x - 2 y\nSubject To\n c: [ x ^ 2 + y ^ 2 ] <= 4.5\n"
       "Bounds\n x <= 3\n y <= 3\nGeneral\n x y\nEnd\n",
       7},
  };
  for (const auto& c : cases) {
    const Solution s = mipshell::solve_with_clp(model_of(c.lp));
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
    EXPECT_GT(s.iterations, 0) << c.name;
    EXPECT_EQ(s.nodes, c.nodes) << c.name;
  }
}

TEST(QuadraticSolve, AnIntegerSearchReportsItsProgressAndItsRelaxationsNone) {
  // The MIQP of the summary's test, and the same maximised: the search
  // minimises the negated objective, the reports give the model's own.
  static const struct {
    const char* name;
    const char* lp;
    double best;
    double sign;  // 1 where minimised: the bound lies below the best
  } cases[] = {
      {"minimisation",
       "Minimize\n obj: - 5.2 x - 2.8 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\n"
       "Subject To\n c: x + y <= 3.5\nBounds\n x <= 10\n y <= 10\nGeneral\n x y\nEnd\n",
       -8.2, 1},
      {"maximisation",
       "Maximize\n obj: 5.2 x + 2.8 y + [ - 2 x ^ 2 - 2 y ^ 2 ] / 2\n"
       "Subject To\n c: x + y <= 3.5\nBounds\n x <= 10\n y <= 10\nGeneral\n x y\nEnd\n",
       8.2, -1},
  };
  for (const auto& c : cases) {
    std::vector<mipshell::SolveProgress> reports;
    mipshell::SolveMonitor monitor;
    monitor.progress_interval = 0;
    monitor.progress = [&](const mipshell::SolveProgress& p) { reports.push_back(p); };
    const Solution s = mipshell::solve_with_clp(model_of(c.lp), {}, monitor);
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
    EXPECT_TRUE(near(s.objective, c.best)) << c.name << ": " << s.objective;
    ASSERT_FALSE(reports.empty()) << c.name;
    // Before the root: nothing explored, the root open, no integer point.
    EXPECT_EQ(reports.front().explored, 0) << c.name;
    EXPECT_EQ(reports.front().open, 1) << c.name;
    EXPECT_TRUE(std::isnan(reports.front().best_integer)) << c.name;
    long long explored = 0;
    for (const auto& p : reports) {
      EXPECT_FALSE(p.simplex) << c.name << ": a relaxation's simplex progress at node "
                              << p.explored;
      EXPECT_GE(p.explored, explored) << c.name;
      explored = p.explored;
    }
    EXPECT_LT(explored, s.nodes) << c.name;
    // Once (2, 1) is found, its objective is the best integer one, the
    // open nodes' bound on the far side of it.
    const auto& last = reports.back();
    EXPECT_TRUE(near(last.best_integer, c.best)) << c.name << ": " << last.best_integer;
    EXPECT_LE(c.sign * last.bound, c.sign * last.best_integer) << c.name << ": " << last.bound;
    EXPECT_GE(last.gap, 0) << c.name;
  }
}

TEST(QuadraticSolve, ALinearObjectiveOverADiscHasItsOptimumAndDual) {
  // min -x - y s.t. x^2 + y^2 <= 2: (1, 1), -1 + 2 u x = 0 gives u = 0.5,
  // the row's dual -0.5. The objective is flat along the disc's edge at the
  // optimum, so the point stands within the root of the cuts' tolerance
  // there; the objective and the dual to 1e-6.
  const Model m =
      model_of("Minimize\n obj: - x - y\nSubject To\n c: [ x ^ 2 + y ^ 2 ] <= 2\nEnd\n");
  const Solution s = mipshell::solve(m);
  ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_TRUE(near(s.objective, -2)) << s.objective;
  expect_near_each(s.row_dual, {-0.5}, "dual");
  for (std::size_t j = 0; j < 2; ++j) {
    EXPECT_TRUE(near(s.column_value[j], 1, 1e-4)) << j << ": " << s.column_value[j];
  }
}

TEST(QuadraticSolve, InfeasibleAndUnboundedQpsAreToldAsSuch) {
  static const struct {
    const char* name;
    const char* lp;
    SolveOutcome outcome;
  } cases[] = {
      {"rows that no point meets",
       "Minimize\n obj: x + [ 2 x ^ 2 ] / 2\nSubject To\n c: x + y >= 42\n"
       "Bounds\n x <= 10\n y <= 10\nEnd\n",
       SolveOutcome::infeasible},
      {"a ray along which the objective falls",
       "Minimize\n obj: - y + [ 2 x ^ 2 ] / 2\nSubject To\n c: x - y <= 1\nEnd\n",
       SolveOutcome::unbounded},
      {"a quadratic row that no point meets",
       "Minimize\n obj: x\nSubject To\n c: [ x ^ 2 + y ^ 2 ] <= 1\n d: x + y >= 2\nEnd\n",
       SolveOutcome::infeasible},
      {"an integer model with no integer point",
       "Minimize\n obj: [ 2 x ^ 2 ] / 2\nSubject To\n c: 2 x = 1\nGeneral\n x\nEnd\n",
       SolveOutcome::integer_infeasible},
  };
  for (const auto& c : cases) {
    const Solution s = mipshell::solve(model_of(c.lp));
    EXPECT_EQ(s.outcome, c.outcome) << c.name << ": " << s.detail;
  }
}

TEST(QuadraticSolve, WhatIsNotConvexIsRefusedByName) {
  static const struct {
    const char* name;
    const char* lp;
    const char* detail;
  } cases[] = {
      {"indefinite objective", "Minimize\n obj: [ 2 x * y ] / 2\nSubject To\n c: x + y <= 1\nEnd\n",
       "the quadratic objective is not convex: its matrix has a negative eigenvalue direction "
       "along x, y"},
      // x^2 + 4xy + y^2: the pivot on x leaves 2 - 16/2 = -6 for y, along
      // (-2, 1).
      {"negative direction found after a pivot",
       "Minimize\n obj: [ 2 x ^ 2 + 8 x * y + 2 y ^ 2 + 2 z ^ 2 ] / 2\n"
       "Subject To\n c: x + y + z <= 1\nEnd\n",
       "the quadratic objective is not convex: its matrix has a negative eigenvalue direction "
       "along x, y"},
      {"convex objective maximised",
       "Maximize\n obj: x + [ 2 x ^ 2 ] / 2\nSubject To\n c: x <= 1\nEnd\n",
       "the quadratic objective is not concave: its matrix has a positive eigenvalue direction "
       "along x"},
      {"quadratic equality", "Minimize\n obj: x\nSubject To\n e: x + [ x ^ 2 ] = 1\nEnd\n",
       "row 'e' is a quadratic equality, which is not convex"},
      {"convex form in a >= row",
       "Minimize\n obj: x\nSubject To\n g: [ x ^ 2 + y ^ 2 ] >= 1\nEnd\n",
       "row 'g' is not convex: its matrix has a positive eigenvalue direction along x, as a >= "
       "row must not"},
      {"indefinite <= row", "Minimize\n obj: x\nSubject To\n r: [ x ^ 2 - y ^ 2 ] <= 1\nEnd\n",
       "row 'r' is not convex: its matrix has a negative eigenvalue direction along y"},
  };
  for (const auto& c : cases) {
    for (const EngineChoice choice :
         {EngineChoice::automatic, EngineChoice::clp, EngineChoice::glpk}) {
      const Solution s = mipshell::solve(model_of(c.lp), engine(choice));
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
      EXPECT_EQ(s.detail, c.detail) << c.name;
    }
  }
}

TEST(QuadraticSolve, ARangedQuadraticRowIsRefusedByName) {
  Model m = model_of("Minimize\n obj: x\nSubject To\n r: x + [ x ^ 2 ] <= 4\nEnd\n");
  m.row_sense[0] = mipshell::RowSense::ranged;
  m.row_lower[0] = 1;
  const Solution s = mipshell::solve(m);
  EXPECT_EQ(s.detail, "row 'r' is a ranged quadratic row, which is not convex");
}

TEST(QuadraticSolve, TheEnginesThatTakeNoQuadraticTermsRefuseThemWhenNamed) {
  static const struct {
    EngineChoice engine;
    const char* lp;
    const char* detail;
  } cases[] = {
      {EngineChoice::glpk, "Minimize\n obj: x + [ 2 x ^ 2 ] / 2\nSubject To\n c: x >= 1\nEnd\n",
       "GLPK does not solve models with a quadratic objective; the CLP engine does"},
      {EngineChoice::cbc, "Minimize\n obj: x\nSubject To\n c: [ x ^ 2 ] <= 1\nEnd\n",
       "CBC does not solve models with quadratic terms in row 'c'; the CLP engine does"},
  };
  for (const auto& c : cases) {
    const Solution s = mipshell::solve(model_of(c.lp), engine(c.engine));
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.detail;
    EXPECT_EQ(s.detail, c.detail);
  }
}

TEST(QuadraticSolve, TheCallersFlagStopsTheSearchAndTheEngineRefusesWhatIsNotConvexItself) {
  static const struct {
    const char* name;
    const char* lp;
  } cases[] = {
      {"MIQP",
       "Minimize\n obj: - x + [ 2 x ^ 2 ] / 2\nSubject To\n c: x <= 3.5\nGeneral\n x\nEnd\n"},
      {"quadratic row", "Minimize\n obj: - x\nSubject To\n c: [ x ^ 2 ] <= 2\nEnd\n"},
  };
  for (const auto& c : cases) {
    const Model m = model_of(c.lp);
    const volatile std::sig_atomic_t raised = 1;
    mipshell::SolveMonitor monitor;
    monitor.stop = &raised;
    const Solution stopped = mipshell::solve_with_clp(m, {}, monitor);
    EXPECT_EQ(stopped.outcome, SolveOutcome::no_solution) << c.name << ": " << stopped.detail;
    EXPECT_EQ(stopped.stop, mipshell::SolveStop::interrupted) << c.name;
    const Solution solved = mipshell::solve_with_clp(m);
    EXPECT_EQ(solved.outcome, SolveOutcome::optimal) << c.name << ": " << solved.detail;
  }
  const Solution refused = mipshell::solve_with_clp(
      model_of("Minimize\n obj: [ - 2 x ^ 2 ] / 2\nSubject To\n c: x <= 1\nEnd\n"));
  EXPECT_EQ(refused.outcome, SolveOutcome::error);
  EXPECT_EQ(refused.detail,
            "the quadratic objective is not convex: its matrix has a negative eigenvalue direction "
            "along x");
}

}  // namespace
