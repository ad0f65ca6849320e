// What `display` shows: the loaded problem's size and the range of its
// coefficients, of the last solution the objective value and a table of
// variables with their values, each as the solution file gives it, and the
// members of the conflict that `conflict` found.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/engine/conflict.h"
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

// One line per member of `c`, a conflict of `m`, in the order rows, then bounds
// by column (lower before upper): a row as "name: 2 x - y >= 1" (ranged as
// "name: 1 <= x + y <= 4") or, with more than 10 terms, as
// "name: (37 terms) >= 1"; a bound as "x >= 0" or "x <= 4".
std::vector<std::string> conflict_lines(const Model& m, const Conflict& c);

}  // namespace mipshell
