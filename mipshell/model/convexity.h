// Whether the quadratic parts of a model make it a convex program, tested
// before any engine sees it: the objective's matrix must be positive
// semidefinite for a minimisation (negative semidefinite for a
// maximisation), a quadratic <= row's positive semidefinite and a >= row's
// negative semidefinite; a quadratic equality or ranged row is never
// convex. Each matrix is tested by a factorisation with symmetric pivoting
// (the largest diagonal first) and a tolerance relative to its largest
// entry, one block of connected columns at a time; a matrix that fails is
// named with the columns of a direction along which it curves the wrong
// way.
#pragma once

#include <string>

#include "mipshell/model/model.h"
#include "mipshell/model/quadratic.h"

namespace mipshell {

// Entries below this times the matrix's largest entry in magnitude count as
// zero, on the diagonal as pivots and off it.
constexpr double kConvexityTolerance = 1e-9;

// The columns of a direction d along which the terms [begin, end) of
// `terms` curve down (d'Qd < 0 for the symmetric Q of x'Qx), as their
// indices in increasing order; empty when Q is positive semidefinite within
// kConvexityTolerance. `sign` -1 tests -Q (negative semidefinite) instead.
std::vector<int> negative_curvature(const QuadraticTerms& terms, std::size_t begin, std::size_t end,
                                    double sign = 1);

// Why `m` is not a convex program, in words: "the quadratic objective is
// not convex: its matrix has a negative eigenvalue direction along x, y",
// "row 'r' is a quadratic equality, which is not convex"; "" when its
// quadratic parts (if any) make it one. For a model whose shape_fault is "".
std::string convexity_fault(const Model& m);

}  // namespace mipshell
