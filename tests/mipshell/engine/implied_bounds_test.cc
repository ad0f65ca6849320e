// Bounds the rows imply: each side of a row bounds a column from the other
// terms' least or greatest activity, with the coefficient's sign deciding
// which of its bounds it is; a term without the bound it needs gives none,
// a column's own tighter bound stays, and later passes build on earlier
// ones.
#include "mipshell/engine/implied_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mipshell/model/model.h"

namespace {

using mipshell::ColumnKind;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::RowSense;

// A column as add_column() takes it, without a name. For a semi-continuous column the bounds are
// those of its non-zero range.
struct Column {
  double lower, upper;
  ColumnKind kind;
};

// The vectors are parallel: values[k] is the coefficient of the column with index columns[k].
// One-sided rows give an infinity for the side they lack.
struct Row {
  std::vector<int> columns;
  std::vector<double> values;
  RowSense sense;
  double lower, upper;
};

Model model_of(const std::vector<Column>& columns, const std::vector<Row>& rows) {
  Model m;
  for (std::size_t j = 0; j < columns.size(); ++j) {
    // Columns are added in order, so the indices used in Row::columns are also the model's
    // indices, and "c1" is column 1.
    add_column(m, "c" + std::to_string(j), columns[j].lower, columns[j].upper, columns[j].kind);
  }
  // Rows refer to columns by index, so they come after all the columns. They may share the name
  // "r" because nothing here looks a row up by name.
  for (const Row& r : rows) add_row(m, "r", r.columns, r.values, r.sense, r.lower, r.upper);
  return m;
}

constexpr auto kCont = ColumnKind::continuous;

// Implied bounds carry a margin for rounding of the order of 1e-12.
void expect_bound(double found, double expected, const std::string& where) {
  // Infinities are compared for equality, as their difference is not a number. A finite bound
  // found where none is implied therefore fails too.
  if (std::isinf(expected)) {
    EXPECT_EQ(found, expected) << where;
  } else {
    EXPECT_NEAR(found, expected, 1e-9) << where;
  }
}

// Two cases traced: 2 c0 + 3 c1 <= 11 with c1 in [1, 2] leaves c0 at most (11 - 3 * 1) / 2 = 4,
// while c1's (11 - 0) / 3 is weaker than its own 2. In -2 c0 + c1 <= 5 with c1 at least 0,
// dividing by -2 turns the side around and gives c0 >= -2.5.
TEST(ImpliedBounds, RowsBoundTheirColumnsFromTheOtherTerms) {
  // A free column has neither a least nor a greatest activity, so it denies the other columns of
  // its row a bound but can still receive one from them.
  const Column free{-kInfinity, kInfinity, kCont};
  const Column plus{0, kInfinity, kCont};
  static const struct {
    const char* name;
    std::vector<Column> columns;
    std::vector<Row> rows;
    // One expected entry per column. For the semi-continuous column in [2, 3] the lower entry is
    // 0, not 2, so the other column's upper bound is 5 - 0 = 5 and not 5 - 2 = 3.
    std::vector<double> lower, upper;
  } cases[] = {
      {"a convexity row bounds each member by 1",
       {plus, plus, plus},
       {{{0, 1, 2}, {1, 1, 1}, RowSense::equal, 1, 1}},
       {0, 0, 0},
       {1, 1, 1}},
      {"<= with a positive coefficient bounds above, over the coefficient",
       {plus, {1, 2, kCont}},
       {{{0, 1}, {2, 3}, RowSense::less_equal, -kInfinity, 11}},
       {0, 1},
       {4, 2}},
      {"<= with a negative coefficient bounds below",
       {free, {0, 3, kCont}},
       {{{0, 1}, {-2, 1}, RowSense::less_equal, -kInfinity, 5}},
       {-2.5, 0},
       {kInfinity, 3}},
      {">= with a positive coefficient bounds below, the others at their greatest",
       {free, {0, 3, kCont}},
       {{{0, 1}, {1, 1}, RowSense::greater_equal, 5, kInfinity}},
       {2, 0},
       {kInfinity, 3}},
      {"an equality bounds both sides",
       {free, {-1, 2, kCont}},
       {{{0, 1}, {1, -1}, RowSense::equal, 4, 4}},
       {3, -1},
       {6, 2}},
      {"a ranged row bounds both sides",
       {free, {0, 1, kCont}},
       {{{0, 1}, {1, 1}, RowSense::ranged, 2, 7}},
       {1, 0},
       {7, 1}},
      {"another term without the bound needed gives none, and is bounded itself",
       {plus, free},
       {{{0, 1}, {1, 1}, RowSense::less_equal, -kInfinity, 3}},
       {0, -kInfinity},
       {kInfinity, 3}},
      {"the one term without its bound is bounded by the others, which get none from it",
       {free, {0, 1, kCont}, {0, 2, kCont}},
       {{{0, 1, 2}, {1, 1, 1}, RowSense::less_equal, -kInfinity, 3}},
       {-kInfinity, 0, 0},
       {3, 1, 2}},
      {"a column's own tighter bound stays",
       {{0, 0.5, kCont}, plus},
       {{{0, 1}, {1, 1}, RowSense::less_equal, -kInfinity, 1}},
       {0, 0},
       {0.5, 1}},
      {"a semi-continuous column may be 0",
       {plus, {2, 3, ColumnKind::semi_continuous}},
       {{{0, 1}, {1, 1}, RowSense::less_equal, -kInfinity, 5}},
       {0, 0},
       {5, 3}},
      {"a second pass builds on the first",
       {plus, plus, plus},
       {{{0, 1}, {1, -1}, RowSense::less_equal, -kInfinity, 0},
        {{1, 2}, {1, 1}, RowSense::less_equal, -kInfinity, 4}},
       {0, 0, 0},
       {4, 4, 4}},
      {"a free row bounds nothing",
       {free},
       {{{0}, {1}, RowSense::free, -kInfinity, kInfinity}},
       {-kInfinity},
       {kInfinity}},
  };
  for (const auto& c : cases) {
    const Model m = model_of(c.columns, c.rows);
    // The default number of passes must be at least two, or column 0 of the second-pass case would
    // stay without an upper bound.
    const mipshell::ColumnBounds b = mipshell::implied_bounds(m);
    ASSERT_EQ(b.lower.size(), c.columns.size()) << c.name;
    for (std::size_t j = 0; j < c.columns.size(); ++j) {
      const std::string where = std::string(c.name) + ", column " + std::to_string(j);
      expect_bound(b.lower[j], c.lower[j], where + " lower");
      expect_bound(b.upper[j], c.upper[j], where + " upper");
    }
    // The model keeps its own bounds.
    for (std::size_t j = 0; j < c.columns.size(); ++j) {
      // For the semi-continuous case this differs from the result: the model still says 2 where
      // the implied lower bound is 0.
      EXPECT_EQ(m.column_lower[j], c.columns[j].lower) << c.name;
      EXPECT_EQ(m.column_upper[j], c.columns[j].upper) << c.name;
    }
  }
}

TEST(ImpliedBounds, OnePassFindsOnlyWhatTheModelsOwnBoundsGive) {
  // x0 <= x1 and x1 + x2 <= 4: x1 is bounded in the first pass, x0 only in
  // the second.
  const Model m = model_of({{0, kInfinity, kCont}, {0, kInfinity, kCont}, {0, kInfinity, kCont}},
                           {{{0, 1}, {1, -1}, RowSense::less_equal, -kInfinity, 0},
                            {{1, 2}, {1, 1}, RowSense::less_equal, -kInfinity, 4}});
  // The row that needs the other's result comes first, so a single pass in row order meets c0 <=
  // c1 while c1 is still unbounded. The second row then gives c1 <= 4 - 0 = 4, and the next pass
  // carries that 4 over to c0.
  const std::vector<double> after_one = mipshell::implied_bounds(m, 1).upper;
  const std::vector<double> after_two = mipshell::implied_bounds(m, 2).upper;
  // The first index is the number of passes less one, the second the column.
  const double expected[2][3] = {{kInfinity, 4, 4}, {4, 4, 4}};
  for (std::size_t j = 0; j < 3; ++j) {
    expect_bound(after_one[j], expected[0][j], "one pass, column " + std::to_string(j));
    expect_bound(after_two[j], expected[1][j], "two passes, column " + std::to_string(j));
  }
}

}  // namespace
