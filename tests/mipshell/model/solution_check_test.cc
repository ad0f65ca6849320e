// The check of an engine's answer: every kind of condition a model states,
// broken by a small change of one point that meets them all, is reported by
// name and amount; values within the tolerance pass, a row's measured on
// the scale of its terms and the objective's on that of its own; a checked
// solution carries the objective and activities recomputed from its point.
#include "mipshell/model/solution_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/model/model.h"

namespace {

using mipshell::ColumnKind;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;

// Columns x n s t a b c d e y w (in this order); rows c1 c2 c3; SOS1 s1 of
// a and b; SOS2 s2 of c, d, e with weights putting them in the order d e c;
// indicator i1: y = 1 -> w <= 3. The objective x + n + 2 w + 10.
Model checked_model() {
  Model m;
  const int x = add_column(m, "x", 0, 4);
  const int n = add_column(m, "n", 0, 10, ColumnKind::integer);
  add_column(m, "s", 2, 5, ColumnKind::semi_continuous);
  add_column(m, "t", 1, 3, ColumnKind::semi_integer);
  const int a = add_column(m, "a", 0, 1);
  const int b = add_column(m, "b", 0, 1);
  const int c = add_column(m, "c", 0, 1);
  const int d = add_column(m, "d", 0, 1);
  const int e = add_column(m, "e", 0, 1);
  const int y = add_column(m, "y", 0, 1, ColumnKind::binary);
  const int w = add_column(m, "w", 0, 10);
  add_row(m, "c1", {x, n}, {1, 1}, RowSense::less_equal, 0, 6);
  add_row(m, "c2", {x, n}, {1, -1}, RowSense::greater_equal, -4, 0);
  add_row(m, "c3", {x, w}, {1, 1}, RowSense::equal, 5, 0);
  m.sos.names.add("s1");
  m.sos.type.push_back(1);
  m.sos.members.add_entry(a, 1);
  m.sos.members.add_entry(b, 2);
  m.sos.members.end_row();
  m.sos.names.add("s2");
  m.sos.type.push_back(2);
  m.sos.members.add_entry(c, 3);
  m.sos.members.add_entry(d, 1);
  m.sos.members.add_entry(e, 2);
  m.sos.members.end_row();
  m.indicators.names.add("i1");
  m.indicators.column.push_back(y);
  m.indicators.value.push_back(1);
  m.indicators.rows.add_entry(w, 1);
  m.indicators.rows.end_row();
  m.indicators.sense.push_back(RowSense::less_equal);
  m.indicators.rhs.push_back(3);
  m.objective[static_cast<std::size_t>(x)] = 1;
  m.objective[static_cast<std::size_t>(n)] = 1;
  m.objective[static_cast<std::size_t>(w)] = 2;
  m.objective_constant = 10;
  return m;
}

// A point that meets every condition of checked_model(): objective 21.
std::vector<double> good_point() { return {2, 3, 0, 0, 0, 0, 0, 0, 0, 1, 3}; }

enum Col { X, N, S, T, A, B, C, D, E, Y, W };

TEST(FindViolation, NamesTheFirstBrokenConditionAndByHowMuch) {
  static const struct {
    std::vector<std::pair<Col, double>> changes;  // from good_point()
    const char* reason;                           // "" when the point passes
  } cases[] = {
      {{}, ""},
      // Bounds, with the tolerance of 1e-6 relative to the bound (at least 1e-6).
      {{{X, 4.5}, {W, 0.5}},
       "the solver's point breaks column 'x' by 0.5 (value 4.5, upper bound 4)"},
      {{{X, -1e-6}, {W, 5}, {Y, 0}}, ""},
      {{{X, -2e-6}, {W, 5}},
       "the solver's point breaks column 'x' by 2e-06 (value -2e-06, lower bound 0)"},
      {{{N, 10.25}, {X, 0}, {W, 5}},
       "the solver's point breaks column 'n' by 0.25 (value 10.25, upper bound 10)"},
      // Integrality, also of binary and semi-integer columns.
      {{{N, 2.5}}, "the solver's point breaks the integrality of column 'n' by 0.5 (value 2.5)"},
      {{{N, 3 + 5e-7}}, ""},
      {{{Y, 0.5}}, "the solver's point breaks the integrality of column 'y' by 0.5 (value 0.5)"},
      {{{T, 2.5}}, "the solver's point breaks the integrality of column 't' by 0.5 (value 2.5)"},
      // Semi-continuous and semi-integer: 0 or within the bounds.
      {{{S, 3}}, ""},
      {{{S, 1e-7}}, ""},
      {{{S, 1.5}},
       "the solver's point breaks semi-continuous column 's' by 0.5 (value 1.5, neither 0 nor "
       "within [2, 5])"},
      {{{S, 0.25}},
       "the solver's point breaks semi-continuous column 's' by 0.25 (value 0.25, neither 0 nor "
       "within [2, 5])"},
      {{{S, 6}},
       "the solver's point breaks semi-continuous column 's' by 1 (value 6, neither 0 nor within "
       "[2, 5])"},
      {{{T, 3}}, ""},
      {{{T, 4}},
       "the solver's point breaks semi-integer column 't' by 1 (value 4, neither 0 nor within [1, "
       "3])"},
      // Rows, relative to their bounds and terms: c3 (= 5, terms 2 and 3)
      // may be off by 5e-6.
      {{{N, 5}}, "the solver's point breaks row 'c1' by 1 (activity 7, upper bound 6)"},
      {{{X, 0}, {N, 5}, {W, 5}},
       "the solver's point breaks row 'c2' by 1 (activity -5, lower bound -4)"},
      {{{W, 2.5}}, "the solver's point breaks row 'c3' by 0.5 (activity 4.5, lower bound 5)"},
      {{{W, 3 - 4e-6}}, ""},
      // Special ordered sets, SOS2 in the order of the weights (d e c).
      {{{A, 0.5}}, ""},
      {{{A, 0.5}, {B, 0.25}},
       "the solver's point breaks SOS1 set 's1': columns 'a' and 'b' are both non-zero (0.5 and "
       "0.25)"},
      {{{A, 0.5}, {B, 1e-7}}, ""},
      {{{E, 0.5}, {C, 0.75}}, ""},
      {{{D, 0.25}, {E, 0.5}}, ""},
      {{{D, 0.25}, {C, 0.75}},
       "the solver's point breaks SOS2 set 's2': columns 'd' and 'c' are non-zero and not adjacent "
       "(0.25 and 0.75)"},
      {{{D, 0.25}, {E, 0.5}, {C, 0.75}},
       "the solver's point breaks SOS2 set 's2': columns 'd' and 'c' are non-zero and not adjacent "
       "(0.25 and 0.75)"},
      // The indicator binds only while y = 1.
      {{{X, 1.5}, {W, 3.5}},
       "the solver's point breaks indicator constraint 'i1' by 0.5 (activity 3.5, upper bound 3, "
       "while 'y' = 1)"},
      {{{X, 1.5}, {W, 3.5}, {Y, 0}}, ""},
  };
  const Model m = checked_model();
  for (const auto& c : cases) {
    std::vector<double> x = good_point();
    std::string changes;
    for (const auto& [column, value] : c.changes) {
      x[static_cast<std::size_t>(column)] = value;
      changes += std::string(m.column_names[column]) + "=" + std::to_string(value) + " ";
    }
    EXPECT_EQ(mipshell::find_violation(m, x), c.reason) << changes;
  }
}

// Columns a, b in [0, 10]; bal: 1e6 a - 1e6 b = 0, a row of large terms
// whose bound is 0, as in models of energy flows; cap: a + b <= 4.
Model balance_model() {
  Model m;
  const int a = add_column(m, "a", 0, 10);
  const int b = add_column(m, "b", 0, 10);
  add_row(m, "bal", {a, b}, {1e6, -1e6}, RowSense::equal, 0, 0);
  add_row(m, "cap", {a, b}, {1, 1}, RowSense::less_equal, 0, 4);
  return m;
}

TEST(FindViolation, RecomputesEachGeneralConstraintAtThePoint) {
  using mipshell::GeneralConstraint;
  using mipshell::GeneralKind;
  // Columns r, x, y; each constraint r = f(x, y).
  static const struct {
    GeneralKind kind;
    bool has_constant;
    double constant;
    std::vector<double> point_x, point_y;
    std::vector<double> x;  // r, x, y
    const char* reason;
  } cases[] = {
      {GeneralKind::max, false, 0, {}, {}, {3, 3, -1}, ""},
      {GeneralKind::max,
       true,
       5,
       {},
       {},
       {3, 3, -1},
       "the solver's point breaks general constraint 'g' by 2 ('r' is 3, MAX of its arguments 5)"},
      {GeneralKind::min, false, 0, {}, {}, {-1, 3, -1}, ""},
      {GeneralKind::min,
       false,
       0,
       {},
       {},
       {3, 3, -1},
       "the solver's point breaks general constraint 'g' by 4 ('r' is 3, MIN of its arguments -1)"},
      {GeneralKind::all,
       false,
       0,
       {},
       {},
       {1, 1, 0},
       "the solver's point breaks general constraint 'g' by 1 ('r' is 1, AND of its arguments 0)"},
      {GeneralKind::any, false, 0, {}, {}, {1, 1, 0}, ""},
      {GeneralKind::norm1, false, 0, {}, {}, {4, 3, -1}, ""},
      {GeneralKind::norm_inf,
       false,
       0,
       {},
       {},
       {4, 3, -1},
       "the solver's point breaks general constraint 'g' by 1 ('r' is 4, NORM of its arguments 3)"},
      {GeneralKind::pwl, false, 0, {0, 1, 3}, {0, 2, 3}, {2.5, 2, 7}, ""},
      {GeneralKind::pwl, false, 0, {0, 1, 3}, {0, 2, 3}, {3.5, 4, 7}, ""},
      {GeneralKind::pwl, false, 0, {0, 1, 3}, {0, 2, 3}, {-2, -1, 7}, ""},
      {GeneralKind::pwl,
       false,
       0,
       {0, 1, 3},
       {0, 2, 3},
       {2, 2, 7},
       "the solver's point breaks general constraint 'g' by 0.5 ('r' is 2, PWL of its arguments "
       "2.5)"},
  };
  for (const auto& c : cases) {
    Model m;
    const int r = mipshell::add_column(m, "r", -kInfinity, kInfinity);
    const int x = mipshell::add_column(m, "x", -kInfinity, kInfinity);
    const int y = mipshell::add_column(m, "y", -kInfinity, kInfinity);
    GeneralConstraint g;
    g.name = "g";
    g.kind = c.kind;
    g.result = r;
    g.columns = c.kind == GeneralKind::pwl ? std::vector<int>{x} : std::vector<int>{x, y};
    g.has_constant = c.has_constant;
    g.constant = c.constant;
    g.point_x = c.point_x;
    g.point_y = c.point_y;
    m.general_constraints.push_back(g);
    EXPECT_EQ(mipshell::find_violation(m, c.x), c.reason)
        << mipshell::general_kind_word(c.kind) << " at " << c.x[0] << ", " << c.x[1];
  }
}

TEST(FindViolation, MeasuresARowOnTheScaleOfItsTerms) {
  // Offsets of a from b = 1 that are powers of 2, so that the activity of
  // bal is exact: 1e6 times the offset.
  static const struct {
    double a;
    const char* reason;
  } cases[] = {
      {1, ""},
      // bal misses 0 by 9.3e-4, 9.3e-10 of its terms: the rounding of the
      // engines' arithmetic, far above 1e-6 absolutely.
      {1 + 0x1p-30, ""},
      {1 - 0x1p-30, ""},
      // 2^-20 of the terms, just under the tolerance.
      {1 + 0x1p-20, ""},
      // Some 1e-3 of the terms: refused, by the absolute amount.
      {1 + 0x1p-10,
       "the solver's point breaks row 'bal' by 976.5625 (activity 976.5625, upper bound 0)"},
      {1 - 0x1p-10,
       "the solver's point breaks row 'bal' by 976.5625 (activity -976.5625, lower bound 0)"},
  };
  const Model m = balance_model();
  for (const auto& c : cases) {
    const std::vector<double> x = {c.a, 1};
    EXPECT_EQ(mipshell::find_violation(m, x), c.reason) << "a = " << c.a;
  }
  // The passing offsets break bal by far more than 1e-6 absolutely.
  EXPECT_GT(mipshell::row_activity(m, 0, {1 + 0x1p-30, 1}), 1e-6);
}

TEST(MeasureQuality, GivesEachViolationOnTheScaleTheCheckHoldsItTo) {
  const Model m = balance_model();
  static const struct {
    std::vector<double> x;
    double bound, row;  // the violations over their scales, worked out by hand
  } cases[] = {
      {{1, 1}, 0, 0},
      // bal off by 1e6 * 2^-30 on the scale of its larger term 1e6 (1 + 2^-30).
      {{1 + 0x1p-30, 1}, 0, 0x1p-30 / (1 + 0x1p-30)},
      // a above 10 by 2^-20 on the scale of the bound; cap above 4 by
      // 16 + 2^-20 on that of its larger term a, more than bal's 2^-20.
      {{10 + 0x1p-20, 10}, 0x1p-20 / 10, (16 + 0x1p-20) / (10 + 0x1p-20)},
      // b below 0 by 1, a bound of 0 on the scale of 1; bal off by 1e6 on 1e6.
      {{0, -1}, 1, 1},
  };
  for (const auto& c : cases) {
    const mipshell::SolutionQuality q = mipshell::measure_quality(m, c.x);
    EXPECT_DOUBLE_EQ(q.max_bound_violation, c.bound) << c.x[0] << " " << c.x[1];
    EXPECT_DOUBLE_EQ(q.max_row_violation, c.row) << c.x[0] << " " << c.x[1];
    EXPECT_EQ(q.max_integrality_violation, 0);
  }
}

Solution planted(std::vector<double> x, double objective,
                 SolveOutcome outcome = SolveOutcome::optimal) {
  Solution s;
  s.outcome = outcome;
  s.mip = true;
  s.objective = objective;
  s.column_value = std::move(x);
  return s;
}

TEST(CheckSolution, APointThatPassesGetsTheRecomputedObjectiveAndActivities) {
  const Model m = checked_model();
  // Within the tolerance of the recomputed 21, the engine's figure is replaced.
  Solution s = planted(good_point(), 21 + 1e-5);
  mipshell::check_solution(m, s);
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.objective, 21);
  EXPECT_EQ(s.row_activity, (std::vector<double>{5, -1, 5}));
  EXPECT_EQ(s.column_value, good_point());
}

TEST(CheckSolution, AFailingAnswerBecomesAnErrorWithoutValues) {
  std::vector<double> broken_row = good_point();
  broken_row[N] = 5;
  const double nan = std::nan("");
  std::vector<double> not_finite = good_point();
  not_finite[W] = nan;
  static const struct {
    const char* name;
    Solution answer;
    const char* detail;
  } cases[] = {
      {"row", planted(broken_row, 23),
       "the solver's point breaks row 'c1' by 1 (activity 7, upper bound 6)"},
      {"objective", planted(good_point(), 22),
       "the solver's objective 22 differs from the objective 21 at its point"},
      {"feasible, wrong objective", planted(good_point(), 20.9, SolveOutcome::feasible),
       "the solver's objective 20.9 differs from the objective 21 at its point"},
      {"too few values", planted({1, 2}, 3), "the solver's point has 2 values for 11 columns"},
      {"value not finite", planted(not_finite, 21),
       "numerical failure: the solution holds values that are not finite"},
      {"objective not finite", planted(good_point(), nan),
       "numerical failure: the solution holds values that are not finite"},
  };
  const Model m = checked_model();
  for (const auto& c : cases) {
    Solution s = c.answer;
    mipshell::check_solution(m, s);
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
    EXPECT_EQ(s.detail, c.detail) << c.name;
    EXPECT_TRUE(s.mip) << c.name;
    EXPECT_TRUE(s.column_value.empty()) << c.name;
    EXPECT_TRUE(s.row_activity.empty()) << c.name;
  }
}

TEST(CheckSolution, MeasuresTheObjectiveOnTheScaleOfItsTerms) {
  // At a = b = 1 the objective's terms are c_a, c_b and the constant; the
  // engine's figure may be off by 1e-6 of the sum of their magnitudes.
  static const struct {
    double c_a, c_b, constant;
    double engine;       // the engine's objective at a = b = 1
    const char* detail;  // "" when the answer passes
  } cases[] = {
      // Objective 0 from terms of 1e6: 2e6 of magnitude, 2 of tolerance.
      {1e6, -1e6, 0, 0, ""},
      {1e6, -1e6, 0, 1.5, ""},
      {1e6, -1e6, 0, -1.5, ""},
      {1e6, -1e6, 0, 3, "the solver's objective 3 differs from the objective 0 at its point"},
      // The constant counts: 1e6 - 1e6 a is 0 with 2e6 of magnitude.
      {-1e6, 0, 1e6, 1.5, ""},
      {-1e6, 0, 1e6, 3, "the solver's objective 3 differs from the objective 0 at its point"},
      // Small terms: at least 1e-6 absolutely.
      {1, -1, 0, 5e-7, ""},
      {1, -1, 0, 5e-6, "the solver's objective 5e-06 differs from the objective 0 at its point"},
      // A large objective of large terms: relative to its own size.
      {1e6, 1e6, 0, 2e6 + 1, ""},
      {1e6, 1e6, 0, 2e6 + 3,
       "the solver's objective 2000003 differs from the objective 2e+06 at its point"},
  };
  for (const auto& c : cases) {
    Model m = balance_model();
    m.objective = {c.c_a, c.c_b};
    m.objective_constant = c.constant;
    Solution s = planted({1, 1}, c.engine, SolveOutcome::optimal);
    s.mip = false;
    mipshell::check_solution(m, s);
    const std::string name = std::to_string(c.c_a) + " a + " + std::to_string(c.c_b) + " b + " +
                             std::to_string(c.constant) + ", engine " + std::to_string(c.engine);
    if (*c.detail == '\0') {
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << name << ": " << s.detail;
      EXPECT_EQ(s.objective, c.c_a + c.c_b + c.constant) << name;
    } else {
      EXPECT_EQ(s.outcome, SolveOutcome::error) << name;
      EXPECT_EQ(s.detail, c.detail) << name;
    }
  }
}

TEST(CheckSolution, AnAnswerWithoutPointKeepsItsOutcomeAndCarriesNoValues) {
  const Model m = checked_model();
  Solution s = planted(good_point(), 21, SolveOutcome::no_solution);
  s.stop = mipshell::SolveStop::time_limit;
  mipshell::check_solution(m, s);
  EXPECT_EQ(s.outcome, SolveOutcome::no_solution);
  EXPECT_EQ(s.stop, mipshell::SolveStop::time_limit);
  EXPECT_TRUE(s.column_value.empty());
}

}  // namespace

namespace {

// min x^2 + y^2 - 4x s.t. q: x + [x^2 + y^2] <= 6 (x, y free): worked in
// the case below.
Model quadratic_model() {
  Model m;
  const int x = add_column(m, "x", -kInfinity, kInfinity);
  const int y = add_column(m, "y", -kInfinity, kInfinity);
  m.objective = {-4, 0};
  m.objective_quadratic.add(x, x, 1);
  m.objective_quadratic.add(y, y, 1);
  add_row(m, "q", {x}, {1}, RowSense::less_equal, 0, 6);
  m.quadratic_rows.terms.add(x, x, 1);
  m.quadratic_rows.terms.add(y, y, 1);
  m.quadratic_rows.end_part(0);
  return m;
}

TEST(CheckSolution, HoldsQuadraticRowsAndObjectivesWithTheirTerms) {
  static const struct {
    std::vector<double> x;
    const char* reason;
  } cases[] = {
      {{2, 0}, ""},
      // Activity 3 + 9 = 12 against 6.
      {{3, 0}, "the solver's point breaks row 'q' by 6 (activity 12, upper bound 6)"},
      // Activity 1e6 misses 6 by far more than the tolerance on the scale
      // of its term y^2 = 1e6.
      {{0, 1000}, "the solver's point breaks row 'q' by 999994 (activity 1e+06, upper bound 6)"},
  };
  const Model m = quadratic_model();
  for (const auto& c : cases) {
    EXPECT_EQ(mipshell::find_violation(m, c.x), c.reason) << c.x[0] << ", " << c.x[1];
  }
  // 1e-4 over its bound on a term of 1e6 passes within the term's scale.
  Model large = quadratic_model();
  large.row_upper[0] = 1e6;
  EXPECT_EQ(mipshell::find_violation(large, {0, 1000.00000005}), "");
  Solution s;
  s.outcome = SolveOutcome::optimal;
  s.column_value = {2, 0};
  s.objective = -4;  // 4 - 8
  mipshell::check_solution(m, s);
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.row_activity, std::vector<double>{6});
  s.column_value = {2, 0};
  s.objective = -8;  // the linear part alone
  mipshell::check_solution(m, s);
  EXPECT_EQ(s.detail, "the solver's objective -8 differs from the objective -4 at its point");
}

TEST(CheckSolution, MeasuresTheResidualOfStationarityOfAContinuousQuadraticModel) {
  // At (2, 0) q binds (2 + 4 = 6) and the objective's gradient (2x - 4, 2y)
  // is (0, 0): duals of 0 meet stationarity exactly; a dual of -1 leaves
  // the gradient of q, (1 + 2x, 2y) = (5, 0): a residual of 5 on a scale of
  // 5, which a reduced cost of 5 takes up, though x is free, where a
  // reduced cost must be 0: 5 on 5 again; a reduced cost of 0.5 alone
  // leaves 0.5 on a scale of 1. A dual of +1 on the binding <= row of a
  // minimum has the wrong sign (and leaves -5 of stationarity).
  static const struct {
    double dual;
    std::vector<double> reduced_costs;
    double residual;
  } cases[] = {
      {0, {0, 0}, 0}, {-1, {0, 0}, 1}, {-1, {5, 0}, 1}, {0, {0.5, 0}, 0.5}, {1, {0, 0}, 1},
  };
  const Model m = quadratic_model();
  for (const auto& c : cases) {
    Solution s;
    s.outcome = SolveOutcome::optimal;
    s.column_value = {2, 0};
    s.objective = -4;
    s.row_dual = {c.dual};
    s.column_reduced_cost = c.reduced_costs;
    s.row_status = {mipshell::BasisStatus::at_upper};
    s.column_status = {mipshell::BasisStatus::basic, mipshell::BasisStatus::basic};
    mipshell::check_solution(m, s);
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
    EXPECT_DOUBLE_EQ(s.quality.max_dual_residual, c.residual) << "dual " << c.dual;
  }
  // Not measured for an LP, nor for a MIP.
  Model lp = quadratic_model();
  lp.objective_quadratic.clear();
  lp.quadratic_rows.clear();
  Solution s;
  s.outcome = SolveOutcome::optimal;
  s.column_value = {2, 0};
  s.objective = -8;
  s.row_dual = {0};
  s.column_reduced_cost = {0, 0};
  s.row_status = {mipshell::BasisStatus::basic};
  s.column_status = {mipshell::BasisStatus::basic, mipshell::BasisStatus::basic};
  mipshell::check_solution(lp, s);
  ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_TRUE(std::isnan(s.quality.max_dual_residual));
}

}  // namespace
