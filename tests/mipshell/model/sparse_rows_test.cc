// Rows of sparse coefficients: a row closed without its zeros keeps the
// others in their order, leaves the rows before it as they were and may end
// up empty.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "mipshell/model/model.h"

namespace {

using mipshell::SparseRows;

TEST(SparseRows, EndRowDroppingZerosKeepsTheOtherEntriesInOrder) {
  static const struct {
    const char* name;
    std::vector<int> column;
    std::vector<double> value;
    std::vector<int> kept_column;
    std::vector<double> kept_value;
  } kCases[] = {
      {"no zeros", {3, 1, 2}, {1, -2, 0.5}, {3, 1, 2}, {1, -2, 0.5}},
      {"zeros among others", {0, 1, 2, 3, 4}, {0, 2, 0, -0.0, 5}, {1, 4}, {2, 5}},
      {"only zeros", {1, 2}, {0, -0.0}, {}, {}},
      {"no entries", {}, {}, {}, {}},
  };
  for (const auto& c : kCases) {
    SparseRows rows;
    // A row before the one built, with a zero of its own that must stay.
    rows.add_entry(7, 0);
    rows.add_entry(8, 9);
    rows.end_row();
    for (std::size_t k = 0; k < c.column.size(); ++k) rows.add_entry(c.column[k], c.value[k]);
    rows.end_row_dropping_zeros();
    ASSERT_EQ(rows.size(), 2) << c.name;
    EXPECT_EQ(rows.end(0), 2u) << c.name;
    EXPECT_EQ(rows.end(1), 2 + c.kept_column.size()) << c.name;
    EXPECT_EQ(std::vector<int>(rows.column.begin(), rows.column.begin() + 2),
              (std::vector<int>{7, 8}))
        << c.name;
    EXPECT_EQ(std::vector<double>(rows.value.begin(), rows.value.begin() + 2),
              (std::vector<double>{0, 9}))
        << c.name;
    EXPECT_EQ(std::vector<int>(rows.column.begin() + 2, rows.column.end()), c.kept_column)
        << c.name;
    EXPECT_EQ(std::vector<double>(rows.value.begin() + 2, rows.value.end()), c.kept_value)
        << c.name;
  }
}

}  // namespace
