// General constraints as rows and columns that every engine takes: MAX and
// MIN with one binary per argument choosing the one the result equals,
// ABS with one binary choosing the sign, AND and OR as rows over their
// binaries, the 1-norm as a sum of absolute values and the infinity norm
// as a MAX of them, and a piecewise-linear function as a convex combination
// of its points held to two adjacent ones by an SOS2, with a ray beyond
// each end where the column's bounds reach past it. The constants the rows
// need come from the columns' bounds (general_fault, model.h, names a
// bound that is missing).
#pragma once

#include <string>

#include "mipshell/model/model.h"

namespace mipshell {

// Sets `out` to `m` with its general constraints replaced by rows, columns
// and SOS2 sets appended after those of `m`, the added names ending in
// '#...'; returns "" on success, or what keeps a constraint from being
// reformulated, "general constraint 'g' (MAX) needs a finite upper bound
// on column 'x'", with `out` then of no use.
std::string expand_general_constraints(const Model& m, Model& out);

}  // namespace mipshell
