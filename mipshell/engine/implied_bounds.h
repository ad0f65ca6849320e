// Bounds on columns that the rows of a model imply beyond the ones it
// gives: from a row l <= sum a_j x_j <= u whose other terms have a finite
// least (or greatest) activity within their columns' bounds, a_k x_k lies
// at most u less that least activity and at least l less that greatest
// one. The reformulation takes them for the constants of the rows it adds
// where a column's own bound is infinite; they never change the model.
#pragma once

#include <vector>

#include "mipshell/model/model.h"

namespace mipshell {

struct ColumnBounds {
  std::vector<double> lower;
  std::vector<double> upper;
};

// The bounds of every column of `m`: the tighter of its own and the
// tightest one a row implies within `passes` passes over the rows (each
// pass starting from the bounds the one before found); infinite where
// neither is finite. A
// semi-continuous or semi-integer column's range is widened to hold 0. An
// implied bound is widened by the rounding its sum of the other terms may
// carry, so that it never cuts off a point that meets every row.
ColumnBounds implied_bounds(const Model& m, int passes = 3);

}  // namespace mipshell
