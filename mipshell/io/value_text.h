// How the numbers of a solution read in the solution file and on the log:
// a MIP's objective within 1e-9 of an integer as that integer, the values of
// a MIP's integer columns as integers, everything else in the shortest form
// that reads back to the same double, or where the shell shows them to a
// person, to 10 significant digits.
#pragma once

#include <string>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// How a number that is not written as an integer is written: in full, as
// the solution file keeps it, or readable, as the shell shows it
// (append_readable_number).
enum class Precision { full, readable };

// Appends the solution's objective value.
void append_objective(std::string& out, const Solution& solution,
                      Precision precision = Precision::full);

// Appends `value`, an objective value or a bound on one, as append_objective
// writes the objective of a solution whose mip is `mip`.
void append_objective_value(std::string& out, double value, bool mip,
                            Precision precision = Precision::full);

// Appends the value of `column` (counted from 0) of `m` in the solution.
// Precondition: has_solution(`solution`).
void append_column_value(std::string& out, const Model& m, const Solution& solution, int column,
                         Precision precision = Precision::full);

}  // namespace mipshell
