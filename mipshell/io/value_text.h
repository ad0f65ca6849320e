// How the numbers of a solution read in the solution file and on the log:
// a MIP's objective within 1e-9 of an integer as that integer, the values of
// a MIP's integer columns as integers, everything else in the shortest form
// that reads back to the same double.
#pragma once

#include <string>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Appends the solution's objective value.
void append_objective(std::string& out, const Solution& solution);

// Appends the value of `column` (counted from 0) of `m` in the solution.
// Precondition: has_solution(`solution`).
void append_column_value(std::string& out, const Model& m, const Solution& solution, int column);

}  // namespace mipshell
