/*
 * Tests get_pre, which appends one list to each of six collections per call: four lists as given
 * and two converted from the second cells of tables. The tests cover which cells convert, which
 * collection each argument reaches, and that a rejected table changes nothing.
 */
#include "min_reaction_damage/results/result_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using mrd::IntList;
using mrd::IntListCollection;
using mrd::ResultTable;

struct Collections {
  IntListCollection c[6];
};

// Collections follow argument order: l1 and l2 go to c[0] and c[1], the tables to c[2] and c[3],
// l3 and l4 to c[4] and c[5].
void call(const IntList& l1, const IntList& l2, const ResultTable& t1, const ResultTable& t2,
          const IntList& l3, const IntList& l4, Collections& out) {
  mrd::get_pre(l1, l2, t1, t2, l3, l4, out.c[0], out.c[1], out.c[2], out.c[3], out.c[4], out.c[5]);
}

TEST(GetPre, ConvertsValueStringsThatReadWholeAndSkipsTheRest) {
  // The whole second cell must read as an int: "+5" does, but " 1", "1.0" and 2147483648, one past
  // the maximum, do not. A skipped row leaves no gap, so "1", "-", "0" gives {1, 0}.
  static const struct {
    ResultTable table;
    IntList values;
  } cases[] = {
      {{}, {}},
      {{{"R1", "1"}, {"R2", "0"}, {"R3", "1"}}, {1, 0, 1}},
      {{{"C1", "1"}, {"C2", "-"}, {"C3", "0"}}, {1, 0}},
      {{{"C1", "12"}, {"C2", "-7"}, {"C3", "+5"}}, {12, -7, 5}},
      {{{"a", " 1"}, {"b", "1 "}, {"c", "1.0"}, {"d", ""}, {"e", "x"}, {"f", "2147483648"}}, {}},
      {{{"a", "2147483647"}, {"b", "-2147483648"}}, {2147483647, -2147483647 - 1}},
      {{{"", "3"}, {"C9", "4", "ignored", "x"}}, {3, 4}},
  };
  for (const auto& c : cases) {
    Collections out;
    call({}, {}, c.table, c.table, {}, {}, out);
    ASSERT_EQ(out.c[2].size(), 1u);
    EXPECT_EQ(out.c[2][0], c.values);
    EXPECT_EQ(out.c[3][0], c.values);
  }
}

TEST(GetPre, EachCallAppendsOneListToEveryCollectionInPositionOrder) {
  Collections out;
  // The list already present must survive in front of the new ones.
  out.c[0].push_back({99});
  call({1}, {2}, {{"R1", "3"}}, {{"C1", "4"}}, {5}, {6}, out);
  // Empty inputs, and a table with nothing to convert, still append an empty list, so list k of
  // each collection belongs to call k when all start empty.
  call({}, {7, 8}, {}, {{"C1", "-"}}, {9}, {}, out);
  EXPECT_EQ(out.c[0], (IntListCollection{{99}, {1}, {}}));
  EXPECT_EQ(out.c[1], (IntListCollection{{2}, {7, 8}}));
  EXPECT_EQ(out.c[2], (IntListCollection{{3}, {}}));
  EXPECT_EQ(out.c[3], (IntListCollection{{4}, {}}));
  EXPECT_EQ(out.c[4], (IntListCollection{{5}, {9}}));
  EXPECT_EQ(out.c[5], (IntListCollection{{6}, {}}));
}

TEST(GetPre, OneCollectionInSeveralPositionsReceivesTheirListsInOrder) {
  IntListCollection shared;
  IntListCollection other[4];
  // Positions 1, 2 and 6 share one collection, so it gains three lists from a single call.
  mrd::get_pre({1}, {2}, {{"R", "3"}}, {}, {5}, {6}, shared, shared, other[0], other[1], other[2],
               shared);
  EXPECT_EQ(shared, (IntListCollection{{1}, {2}, {6}}));
  EXPECT_EQ(other[0], (IntListCollection{{3}}));
}

TEST(GetPre, ShortRowIsRejectedWithEveryCollectionUntouched) {
  // In the second table a good row precedes the short one, so an append made while still checking
  // rows would show.
  static const ResultTable short_tables[] = {{{"R1"}}, {{"R1", "1"}, {}}};
  for (const ResultTable& bad : short_tables) {
    for (int position : {1, 2}) {
      Collections out;
      out.c[4].push_back({1});
      const ResultTable good = {{"C1", "1"}};
      EXPECT_THROW(
          call({1}, {2}, position == 1 ? bad : good, position == 1 ? good : bad, {3}, {4}, out),
          std::invalid_argument);
      // Only c[4] began with a list, so untouched means size 1 there and 0 elsewhere.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(out.c[i].size(), i == 4 ? 1u : 0u) << i;
    }
  }
}

}  // namespace
