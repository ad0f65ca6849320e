// The LP relaxation of a model: each kind of column made continuous within
// the bounds it takes, sets and indicators dropped, and everything else as
// it was, so that a solve of it is an LP's.
#include "mipshell/model/relaxation.h"

#include <gtest/gtest.h>

#include <vector>

#include "mipshell/model/model.h"

namespace {

using mipshell::ColumnKind;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::RowSense;

// Integer and binary columns keep their bounds untouched. The semi kinds may also take 0 outside
// their bounds, so their relaxed range is stretched just far enough to hold it: [2, 9] becomes [0,
// 9], [-6, -3] becomes [-6, 0], and [-1, 4], which already spans 0, stays.
TEST(LpRelaxation, EachKindOfColumnBecomesContinuousWithinTheBoundsItTakes) {
  static const struct {
    const char* name;
    ColumnKind kind;
    double lower, upper;
    double relaxed_lower, relaxed_upper;
  } kCases[] = {
      {"continuous", ColumnKind::continuous, -2, 7.5, -2, 7.5},
      {"integer, bounds as given, not rounded", ColumnKind::integer, 0.5, 3.7, 0.5, 3.7},
      {"binary", ColumnKind::binary, 0, 1, 0, 1},
      {"semi-continuous above 0: 0 joins its range", ColumnKind::semi_continuous, 2, 9, 0, 9},
      {"semi-continuous around 0", ColumnKind::semi_continuous, -1, 4, -1, 4},
      {"semi-integer below 0", ColumnKind::semi_integer, -6, -3, -6, 0},
      {"semi-continuous without upper bound", ColumnKind::semi_continuous, 5, kInfinity, 0,
       kInfinity},
  };
  for (const auto& c : kCases) {
    // A fresh model for each case keeps the column under test at index 0.
    Model m;
    add_column(m, "x", c.lower, c.upper, c.kind);
    const Model relaxed = mipshell::lp_relaxation(m);
    EXPECT_EQ(relaxed.column_kind[0], ColumnKind::continuous) << c.name;
    EXPECT_EQ(relaxed.column_lower[0], c.relaxed_lower) << c.name;
    EXPECT_EQ(relaxed.column_upper[0], c.relaxed_upper) << c.name;
    EXPECT_FALSE(is_mip(relaxed)) << c.name;
  }
}

TEST(LpRelaxation, SetsAndIndicatorsGoWhileRowsObjectiveAndNamesStay) {
  Model m;
  m.file_name = "m.lp";
  m.sense = mipshell::ObjectiveSense::maximize;
  add_column(m, "x", 0, 4, ColumnKind::integer);
  add_column(m, "y", 0, 1, ColumnKind::binary);
  // One coefficient per column, x then y, set once both columns exist.
  m.objective = {3, -1};
  m.objective_constant = 2;
  // A ranged row uses both bounds, 1 <= x + 2y <= 5, so losing either side would show below.
  add_row(m, "r", {0, 1}, {1, 2}, RowSense::ranged, 1, 5);
  // The set's name, type and members lie in parallel arrays; end_row closes the member list x, y
  // with weights 1 and 2.
  m.sos.names.add("s");
  m.sos.type.push_back(1);
  m.sos.members.add_entry(0, 1);
  m.sos.members.add_entry(1, 2);
  m.sos.members.end_row();
  // The indicator reads y = 1 -> x <= 2, its row holding the single entry for x.
  m.indicators.names.add("i");
  m.indicators.column.push_back(1);
  m.indicators.value.push_back(1);
  m.indicators.rows.add_entry(0, 1);
  m.indicators.rows.end_row();
  m.indicators.sense.push_back(RowSense::less_equal);
  m.indicators.rhs.push_back(2);
  // Stops here if the arrays filled by hand do not fit together, so that later failures point to
  // the relaxation.
  ASSERT_EQ(mipshell::shape_fault(m), "");
  const Model relaxed = mipshell::lp_relaxation(m);
  EXPECT_EQ(relaxed.sos_count(), 0);
  EXPECT_EQ(relaxed.indicator_count(), 0);
  EXPECT_EQ(mipshell::shape_fault(relaxed), "");
  EXPECT_EQ(relaxed.file_name, "m.lp");
  EXPECT_EQ(relaxed.sense, m.sense);
  EXPECT_EQ(relaxed.objective, m.objective);
  EXPECT_EQ(relaxed.objective_constant, 2);
  EXPECT_EQ(relaxed.column_names[1], "y");
  EXPECT_EQ(relaxed.row_names[0], "r");
  EXPECT_EQ(relaxed.rows.value, m.rows.value);
  EXPECT_EQ(relaxed.row_lower, m.row_lower);
  EXPECT_EQ(relaxed.row_upper, m.row_upper);
  // With y no longer binary, its upper bound of 1 is what still limits it.
  EXPECT_EQ(relaxed.column_upper, (std::vector<double>{4, 1}));
  // The model relaxed is left as it was.
  EXPECT_EQ(m.sos_count(), 1);
  EXPECT_EQ(m.column_kind[0], ColumnKind::integer);
}

}  // namespace
