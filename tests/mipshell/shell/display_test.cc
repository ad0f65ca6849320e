// The lines `display conflict` shows: each kind of row and bound of a
// conflict written out, and those of the conflict that find_conflict()
// finds in a model worked out by hand.
#include "mipshell/shell/display.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/conflict.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/test_models.h"

namespace {

using mipshell::Conflict;
using mipshell::Model;
using mipshell::RowSense;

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

}  // namespace
