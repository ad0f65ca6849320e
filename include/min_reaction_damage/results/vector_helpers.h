// Small operations on lists of numbers for callers that post-process
// solutions: selecting flagged positions, testing whether one list departs
// from another, finding the first non-zero value.
#pragma once

#include <cstdint>
#include <vector>

#include "min_reaction_damage/common/types.h"

namespace mrd {

// Replaces `positions` with the 1-based position of every element of `flags`
// that equals 1, in ascending order, and `selected` with the element of
// `values` at each of them. Throws std::out_of_range, with both outputs as
// they were, when `values` has no element at such a position.
void getcon(IntList flags, IntList values, IntList& positions, IntList& selected);

// 0 when `first` is a prefix of `second` (an empty `first`, or one equal to
// `second`, included), 1 otherwise.
std::int32_t isdiff(IntList first, IntList second);

// The 0-based position of the first entry that is not exactly 0.0 (a NaN
// counts as non-zero, -0.0 as zero), or -1 when there is none.
std::int32_t find_nonzero(const std::vector<double>& entries);

}  // namespace mrd
