// What `display` shows: the loaded problem's size and the range of its
// coefficients; of the last solution the objective value, tables of the
// variables and of the constraints, and how closely the point meets the
// model, with numbers as the solution file gives them but to 10
// significant digits; an LP's sensitivity ranges; and the members of the conflict that `conflict`
// found.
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

// For a model `m` of several objectives, a table of each objective's name,
// priority, weight and value at the solution's point after the line of
// show_objective; nothing for a model of one.
void show_objectives(std::ostream& out, const Model& m, const Solution& solution);

// Which lines a table of the solution holds: those whose names `pattern`
// picks (name_pattern.h), and unless `all`, of those only the ones whose
// first figure is not 0.
struct TableChoice {
  std::string_view pattern;
  bool all = false;
};

// A table of `m`'s variables, in the model's order, with their values and,
// for an LP, their reduced costs; a line counting those left out at 0 and
// the command that shows them; a line saying so when no name is picked.
void show_variables(std::ostream& out, const Model& m, const Solution& solution,
                    const TableChoice& choice);

// A table of `m`'s constraints, in the model's order, with their activity,
// their slack (as the solution file writes it: row_slack) and, for an LP,
// their duals; those of activity 0 left out and counted as show_variables
// does.
void show_constraints(std::ostream& out, const Model& m, const Solution& solution,
                      const TableChoice& choice);

// The sensitivity ranges of `solution`, an LP's that holds them: a table of
// the variables whose names `pattern` picks (name_pattern.h), with their
// values, reduced costs, objective coefficients and the range of each
// coefficient, then one of the constraints so picked, with their activity,
// dual, right-hand side and its range; an infinite end as "+inf" or "-inf",
// as in a written LP file.
void show_sensitivity(std::ostream& out, const Model& m, const Solution& solution,
                      std::string_view pattern);

// The three figures of the solution's quality, one line each, in words.
void show_quality(std::ostream& out, const Solution& solution);

// One line per member of `c`, a conflict of `m`, in the order rows, then bounds
// by column (lower before upper): a row as "name: 2 x - y >= 1" (ranged as
// "name: 1 <= x + y <= 4") or, with more than 10 terms, as
// "name: (37 terms) >= 1"; a bound as "x >= 0" or "x <= 4".
std::vector<std::string> conflict_lines(const Model& m, const Conflict& c);

}  // namespace mipshell
