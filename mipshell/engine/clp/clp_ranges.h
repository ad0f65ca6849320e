// The sensitivity ranges of CLP's optimal basis of an LP, for the engines
// that solve LPs by CLP's simplex method: CLP itself and CBC, whose LP
// answer is CLP's.
#pragma once

#include <ClpSimplex.hpp>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Sets the ranges of `result` (solution.h) from `simplex`'s optimal basis of
// `m`, which it was loaded from: each column's objective coefficient range
// by the library's dual ranging, each nonbasic row's right-hand side range
// by its primal ranging, and each basic row's from its activity; for a
// model without rows or one solved without a basis (every row taken out by
// the presolver), from `result`'s point, reduced costs and statuses. Leaves
// them empty where the library refuses (it needs an optimal basis).
void take_clp_ranges(ClpSimplex& simplex, const Model& m, Solution& result);

}  // namespace mipshell
