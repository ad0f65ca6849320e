// What `display solution` shows: the objective value and a table of
// variables with their values, each as the solution file gives it.
#pragma once

#include <iosfwd>
#include <string_view>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// "Objective value: V".
void show_objective(std::ostream& out, const Solution& solution);

// A table of m's variables whose names begin with prefix, in the model's
// order, with their values; a line saying so when none does.
void show_variables(std::ostream& out, const Model& m, const Solution& solution,
                    std::string_view prefix);

}  // namespace mipshell
