// What `display` shows: the loaded problem's size and the range of its
// coefficients, and of the last solution the objective value and a table of
// variables with their values, each as the solution file gives it.
#pragma once

#include <iosfwd>
#include <string_view>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// The problem's name, its rows, columns (integer and binary among them),
// non-zeros and the smallest and largest magnitude of its coefficients.
void show_problem(std::ostream& out, const Model& m);

// "Objective value: V".
void show_objective(std::ostream& out, const Solution& solution);

// A table of `m`'s variables whose names begin with `prefix`, in the model's
// order, with their values; a line saying so when none does.
void show_variables(std::ostream& out, const Model& m, const Solution& solution,
                    std::string_view prefix);

}  // namespace mipshell
