/*
 * Checks three list helpers on tables of small cases: getcon picks the values whose flag is 1 and
 * lists their positions, isdiff tells whether one list fails to begin another, and find_nonzero
 * gives the index of the first entry that differs from zero. Further getcon tests cover an input
 * list that is also an output, and values that run out.
 */
#include "min_reaction_damage/results/vector_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using mrd::IntList;

// Positions count from 1, and only the exact value 1 selects: flags {0, 2, -1, 1} over {5, 6, 7,
// 8} give position 4 and value 8.
TEST(Getcon, SelectsOnlyPositionsFlaggedWithOne) {
  static const struct {
    IntList flags;
    IntList values;
    IntList positions;
    IntList selected;
  } cases[] = {
      {{1, 0, 1}, {10, 20, 30}, {1, 3}, {10, 30}},
      {{0, 2, -1, 1}, {5, 6, 7, 8}, {4}, {8}},
      {{}, {1, 2}, {}, {}},
      {{0, 0}, {}, {}, {}},
      {{1}, {4, 5, 6}, {1}, {4}},
      {{0, 1, 0, 0}, {7, 8}, {2}, {8}},  // values past the last 1 are never needed
  };
  for (const auto& c : cases) {
    // The outputs start with leftovers, so appending instead of replacing would fail even in the
    // empty cases.
    IntList positions = {100, 200, 300};
    IntList selected = {-1};
    mrd::getcon(c.flags, c.values, positions, selected);
    EXPECT_EQ(positions, c.positions) << ::testing::PrintToString(c.flags);
    EXPECT_EQ(selected, c.selected) << ::testing::PrintToString(c.flags);
  }
}

TEST(Getcon, InputsAreTakenBeforeTheOutputsChange) {
  IntList list = {1, 0, 1};
  IntList selected;
  // The flags and the positions are one list here: clearing the positions before reading the flags
  // would select nothing.
  mrd::getcon(list, {10, 20, 30}, list, selected);
  EXPECT_EQ(list, (IntList{1, 3}));
  EXPECT_EQ(selected, (IntList{10, 30}));

  IntList values = {10, 20, 30};
  IntList positions;
  mrd::getcon({0, 1, 1}, values, positions, values);
  EXPECT_EQ(positions, (IntList{2, 3}));
  EXPECT_EQ(values, (IntList{20, 30}));
}

TEST(Getcon, ShortValuesAreRejectedWithTheOutputsUntouched) {
  IntList positions = {9};
  IntList selected = {8};
  // The third flag has no value, although the first could already be selected; no partial result
  // may reach the outputs.
  EXPECT_THROW(mrd::getcon({1, 0, 1}, {10, 20}, positions, selected), std::out_of_range);
  EXPECT_EQ(positions, (IntList{9}));
  EXPECT_EQ(selected, (IntList{8}));
}

TEST(Isdiff, IsZeroExactlyWhenFirstIsAPrefixOfSecond) {
  static const struct {
    IntList first;
    IntList second;
    std::int32_t result;
  } cases[] = {
      {{}, {}, 0},
      {{}, {1}, 0},
      {{1}, {}, 1},
      {{1, 2, 3}, {1, 2, 3}, 0},
      {{1, 2}, {1, 2, 3}, 0},
      {{1, 2, 3}, {1, 2}, 1},
      {{1, 3}, {1, 2, 3}, 1},
      {{2}, {1}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mrd::isdiff(c.first, c.second), c.result)
        << ::testing::PrintToString(c.first) << " vs " << ::testing::PrintToString(c.second);
  }
}

TEST(FindNonzero, ComparesExactlyWithZero) {
  // NaN is unequal to zero and so is found at index 1.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  static const struct {
    std::vector<double> entries;
    std::int32_t position;
  } cases[] = {
      {{}, -1},    {{0.0, 0.0, -0.0}, -1}, {{0.0, -0.0, 2.5}, 2}, {{0.0, nan, 1.0}, 1},
      {{tiny}, 0}, {{-1e-300, 0.0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mrd::find_nonzero(c.entries), c.position) << ::testing::PrintToString(c.entries);
  }
}

}  // namespace
