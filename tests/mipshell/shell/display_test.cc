// The lines `display conflict` shows: each kind of row and bound of a
// conflict written out, and those of the conflict that find_conflict()
// finds in a model worked out by hand. The tables of the solution: the
// names a pattern picks, the lines at 0 left out and counted or shown with
// all, and the columns of an LP solved from a model worked out by hand.
// The summary of the problem, whose binary columns are all the integer ones
// that can take only 0 and 1.
#include "mipshell/shell/display.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/conflict.h"
#include "mipshell/engine/solve.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"
#include "tests/mipshell/support/test_models.h"

namespace {

using mipshell::ColumnKind;
using mipshell::Conflict;
using mipshell::Model;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::TableChoice;

Conflict members(std::vector<int> rows, std::vector<int> lower, std::vector<int> upper) {
  Conflict c;
  c.rows = std::move(rows);
  c.lower_bounds = std::move(lower);
  c.upper_bounds = std::move(upper);
  return c;
}

TEST(ConflictLines, TheFoundConflictAsTheShellShowsIt) {
  const Model m = mipshell_test::bound_in_conflict();
  EXPECT_EQ(mipshell::conflict_lines(m, mipshell::find_conflict(m)),
            (std::vector<std::string>{"r1: 2 x + y >= 15", "r2: -4 <= -y <= 1", "x <= 5"}));
}

TEST(ConflictLines, EachKindOfRowAndBound) {
  Model m;
  std::vector<int> all;
  for (int j = 0; j < 11; ++j) all.push_back(add_column(m, "z" + std::to_string(j), -1.5, 0.25));
  add_row(m, "le", {0, 1}, {-1, 0.5}, RowSense::less_equal, 0, 1e-7);
  add_row(m, "ge", {0, 1, 2}, {3, -1, -2.25}, RowSense::greater_equal, -2, 0);
  add_row(m, "eq", {1}, {1}, RowSense::equal, 0.1, 0);
  add_row(m, "ranged", {0}, {-2}, RowSense::ranged, -3, 4);
  add_row(m, "ten", std::vector<int>(all.begin(), all.begin() + 10), std::vector<double>(10, 1),
          RowSense::less_equal, 0, 5);
  add_row(m, "eleven", all, std::vector<double>(11, 1), RowSense::greater_equal, 1, 0);
  add_row(m, "empty", {}, {}, RowSense::less_equal, 0, -1);
  add_row(m, "numbers", {0, 1, 2}, {10, -1200, 0.1}, RowSense::equal, -1e15, 0);
  static const struct {
    const char* name;
    Conflict conflict;
    std::vector<std::string> lines;
  } cases[] = {
      {"no members", Conflict(), {}},
      {"less", members({0}, {}, {}), {"le: -z0 + 0.5 z1 <= 1e-07"}},
      {"greater", members({1}, {}, {}), {"ge: 3 z0 - z1 - 2.25 z2 >= -2"}},
      {"equal", members({2}, {}, {}), {"eq: z1 = 0.1"}},
      {"ranged", members({3}, {}, {}), {"ranged: -3 <= -2 z0 <= 4"}},
      {"ten terms",
       members({4}, {}, {}),
       {"ten: z0 + z1 + z2 + z3 + z4 + z5 + z6 + z7 + z8 + z9 <= 5"}},
      {"eleven terms", members({5}, {}, {}), {"eleven: (11 terms) >= 1"}},
      {"no terms", members({6}, {}, {}), {"empty: 0 <= -1"}},
      {"integers without exponent",
       members({7}, {}, {}),
       {"numbers: 10 z0 - 1200 z1 + 0.1 z2 = -1e+15"}},
      {"bounds by column, lower first",
       members({}, {1, 3}, {0, 1}),
       {"z0 <= 0.25", "z1 >= -1.5", "z1 <= 0.25", "z3 >= -1.5"}},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(mipshell::conflict_lines(m, t.conflict), t.lines) << t.name;
  }
}

// A MIP's point: the integers i1, i2, i10 (i2 at 0, i10 near 1 as a
// search leaves it), the continuous y1 at a sum that misses 84.8 in its
// last digit and ab at 0; rows of activity 3, 0 and 84.8.
struct MipPoint {
  Model m;
  Solution s;
  MipPoint() {
    using mipshell::ColumnKind;
    add_column(m, "i1", 0, 10, ColumnKind::integer);
    add_column(m, "i2", 0, 10, ColumnKind::integer);
    add_column(m, "i10", 0, 10, ColumnKind::integer);
    add_column(m, "y1");
    add_column(m, "ab");
    add_row(m, "cap", {0, 2}, {1, 1}, RowSense::less_equal, 0, 5);
    add_row(m, "link", {1, 4}, {1, -1}, RowSense::equal, 0, 0);
    add_row(m, "least", {3}, {1}, RowSense::greater_equal, 80, 0);
    s.outcome = SolveOutcome::optimal;
    s.mip = true;
    s.column_value = {2, 0, 0.9999999999, 84.80000000000001, 0};
    s.row_activity = {2.9999999999, 0, 84.80000000000001};
  }
};

std::string shown(void (*show)(std::ostream&, const Model&, const Solution&, const TableChoice&),
                  const Model& m, const Solution& s, const TableChoice& choice) {
  std::ostringstream out;
  show(out, m, s, choice);
  return out.str();
}

TEST(SolutionTables, PatternsPickNamesAndZerosAreCounted) {
  const MipPoint p;
  static const struct {
    const char* pattern;
    bool all;
    const char* lines;
  } cases[] = {
      {"", false,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "i10            1\n"
       "y1             84.8\n"
       "(2 variables at 0 not shown; 'display solution variables all' shows them)\n"},
      {"", true,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "i2             0\n"
       "i10            1\n"
       "y1             84.8\n"
       "ab             0\n"},
      // Without a wildcard a prefix, as always.
      {"i1", false,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "i10            1\n"},
      {"i?", false,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "(1 variable at 0 not shown; 'display solution variables i? all' shows it)\n"},
      {"i?", true,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "i2             0\n"},
      {"*1", false,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "y1             84.8\n"},
      {"i*0", true,
       "Variable Name  Solution Value\n"
       "i10            1\n"},
      // Every picked line at 0: the count alone.
      {"a", false, "(1 variable at 0 not shown; 'display solution variables a all' shows it)\n"},
      {"z", false, "No variable name begins with 'z'.\n"},
      {"i", false,
       "Variable Name  Solution Value\n"
       "i1             2\n"
       "i10            1\n"
       "(1 variable at 0 not shown; 'display solution variables i all' shows it)\n"},
      {"i?0?", true, "No variable name matches 'i?0?'.\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(mipshell::show_variables, p.m, p.s, {c.pattern, c.all}), c.lines)
        << c.pattern << ' ' << c.all;
  }
}

TEST(SolutionTables, AMipsConstraintsHaveActivityAndSlack) {
  const MipPoint p;
  EXPECT_EQ(shown(mipshell::show_constraints, p.m, p.s, {"", false}),
            "Constraint Name  Activity  Slack\n"
            "cap              3         2\n"
            "least            84.8      4.8\n"
            "(1 constraint of activity 0 not shown; 'display solution constraints all' shows "
            "it)\n");
  EXPECT_EQ(shown(mipshell::show_constraints, p.m, p.s, {"l*", true}),
            "Constraint Name  Activity  Slack\n"
            "link             0         0\n"
            "least            84.8      4.8\n");
  EXPECT_EQ(shown(mipshell::show_constraints, p.m, p.s, {"x*", false}),
            "No constraint name matches 'x*'.\n");
}

// max 3x + 2y - w over x <= 3 and
//   c1:   x + y + w <= 4
//   c2:   0.1 x + 0.3 y <= 0.9
//   r:    1 <= x - y <= 5
//   wcap: w <= 2
// x gains most, so it goes to its bound 3, y = 1 fills c1 and w stays at 0:
// objective 11. y is basic: 2 - dual(c1) = 0, so dual(c1) = 2 (raising 4 to
// 5 gives y = 2 and 13); x's reduced cost is 3 - 2 = 1, w's -1 - 2 = -3.
// c2 holds 0.6 with slack 0.3 (its doubles miss both in the last digit),
// r holds 2 with slack 3 to its upper bound, wcap holds 0 with slack 2; the
// rows with slack have dual 0.
TEST(SolutionTables, AnLpsColumnsAsWorkedOutByHand) {
  Model m;
  m.sense = mipshell::ObjectiveSense::maximize;
  const int x = add_column(m, "x", 0, 3);
  const int y = add_column(m, "y");
  const int w = add_column(m, "w");
  m.objective = {3, 2, -1};
  add_row(m, "c1", {x, y, w}, {1, 1, 1}, RowSense::less_equal, 0, 4);
  add_row(m, "c2", {x, y}, {0.1, 0.3}, RowSense::less_equal, 0, 0.9);
  add_row(m, "r", {x, y}, {1, -1}, RowSense::ranged, 1, 5);
  add_row(m, "wcap", {w}, {1}, RowSense::less_equal, 0, 2);
  const Solution s = mipshell::solve(m);
  ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  static const struct {
    bool constraints;
    bool all;
    const char* lines;
  } cases[] = {
      {false, false,
       "Variable Name  Solution Value  Reduced Cost\n"
       "x              3               1\n"
       "y              1               0\n"
       "(1 variable at 0 not shown; 'display solution variables all' shows it)\n"},
      {false, true,
       "Variable Name  Solution Value  Reduced Cost\n"
       "x              3               1\n"
       "y              1               0\n"
       "w              0               -3\n"},
      {true, false,
       "Constraint Name  Activity  Slack  Dual\n"
       "c1               4         0      2\n"
       "c2               0.6       0.3    0\n"
       "r                2         3      0\n"
       "(1 constraint of activity 0 not shown; 'display solution constraints all' shows it)\n"},
      {true, true,
       "Constraint Name  Activity  Slack  Dual\n"
       "c1               4         0      2\n"
       "c2               0.6       0.3    0\n"
       "r                2         3      0\n"
       "wcap             0         2      0\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.constraints ? mipshell::show_constraints : mipshell::show_variables, m, s,
                    {"", c.all}),
              c.lines)
        << c.constraints << ' ' << c.all;
  }
  std::ostringstream objective;
  mipshell::show_objective(objective, s);
  EXPECT_EQ(objective.str(), "Objective value: 11\n");
}

TEST(SolutionTables, QualityInWords) {
  Solution s;
  s.outcome = SolveOutcome::feasible;
  s.quality = {0, 1.0 / 3.0 * 1e-9, 2.5e-7};
  std::ostringstream out;
  mipshell::show_quality(out, s);
  EXPECT_EQ(out.str(),
            "Largest bound violation:        0 (relative to the bound, or to 1 if larger)\n"
            "Largest row violation:          3.333333333e-10 (relative to the row's bound or "
            "largest term, or to 1 if larger)\n"
            "Largest integrality violation:  2.5e-07 (distance to the nearest integer)\n");
}

TEST(ProblemSummary, BinaryColumnsAreTheIntegerOnesWithinZeroAndOne) {
  static const struct {
    ColumnKind kind;
    double lower, upper;
    int integer, binary;
  } cases[] = {
      {ColumnKind::binary, 0, 1, 1, 1},       {ColumnKind::binary, 0, 5, 1, 0},
      {ColumnKind::integer, 0, 1, 1, 1},      {ColumnKind::integer, 1, 1, 1, 1},
      {ColumnKind::semi_integer, 0, 1, 1, 1}, {ColumnKind::integer, 0, 2, 1, 0},
      {ColumnKind::integer, -1, 1, 1, 0},     {ColumnKind::integer, 0, mipshell::kInfinity, 1, 0},
      {ColumnKind::continuous, 0, 1, 0, 0},   {ColumnKind::semi_continuous, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    Model m;
    m.file_name = "one.lp";
    add_column(m, "x", c.lower, c.upper, c.kind);
    add_column(m, "y", 0, 1);
    add_row(m, "r", {0, 1}, {2, -0.5}, RowSense::less_equal, 0, 4);
    std::ostringstream out;
    mipshell::show_problem(out, m);
    EXPECT_EQ(out.str(), "Problem 'one.lp':\n  rows          1\n  columns       2 (" +
                             std::to_string(c.integer) + " integer, " + std::to_string(c.binary) +
                             " binary)\n  non-zeros     2\n  coefficients  0.5 to 2 in magnitude\n")
        << static_cast<int>(c.kind) << ' ' << c.lower << ' ' << c.upper;
  }
}

// display problem counts the quadratic terms of the objective and of the
// rows, in a line of its own that a linear model does not have.
TEST(ProblemSummary, CountsTheQuadraticTerms) {
  static const struct {
    int objective_terms;
    std::vector<int> row_terms;  // per row
    const char* line;            // "" for none
  } cases[] = {
      {0, {0, 0}, ""},
      {1, {0, 0}, "  quadratic     objective (1 term)\n"},
      {3, {0, 0}, "  quadratic     objective (3 terms)\n"},
      {0, {0, 2}, "  quadratic     1 row (2 terms)\n"},
      {2, {1, 3}, "  quadratic     objective (2 terms), 2 rows (4 terms)\n"},
  };
  for (const auto& c : cases) {
    Model m;
    m.file_name = "q.lp";
    for (const char* name : {"x", "y", "z"}) add_column(m, name, 0, 1);
    add_row(m, "r", {0}, {1}, RowSense::less_equal, 0, 4);
    add_row(m, "s", {1}, {1}, RowSense::less_equal, 0, 4);
    for (int k = 0; k < c.objective_terms; ++k) m.objective_quadratic.add(k, 2, 1);
    for (int row = 0; row < 2; ++row) {
      for (int k = 0; k < c.row_terms[static_cast<std::size_t>(row)]; ++k) {
        m.quadratic_rows.terms.add(k, k, 1);
      }
      m.quadratic_rows.end_part(row);
    }
    std::ostringstream out;
    mipshell::show_problem(out, m);
    EXPECT_EQ(out.str(),
              std::string("Problem 'q.lp':\n  rows          2\n  columns       3 (0 integer, 0 "
                          "binary)\n  non-zeros     2\n  coefficients  1 to 1 in "
                          "magnitude\n") +
                  c.line)
        << c.line;
  }
}

}  // namespace
