// Turning the value strings of result tables into integer lists, recorded
// together with four lists of the caller's in six collections, one list per
// collection and call.
#pragma once

#include "min_reaction_damage/common/types.h"

namespace mrd {

// Converts the value string (the second string) of every row of `table_1`
// and of `table_2` to an int, skipping strings that do not read whole as a
// decimal int, then appends in this order: `list_1` to `collection_1`,
// `list_2` to `collection_2`, the values of `table_1` to `collection_3`,
// those of `table_2` to `collection_4`, `list_3` to `collection_5` and
// `list_4` to `collection_6`. Throws std::invalid_argument, with every
// collection as it was, when a row holds fewer than two strings.
void get_pre(IntList list_1, IntList list_2, ResultTable table_1, ResultTable table_2,
             IntList list_3, IntList list_4, IntListCollection& collection_1,
             IntListCollection& collection_2, IntListCollection& collection_3,
             IntListCollection& collection_4, IntListCollection& collection_5,
             IntListCollection& collection_6);

}  // namespace mrd
