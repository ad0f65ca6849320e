// What the set and display commands show and accept: the solve settings and
// the solution held after opt, written to the log without opening a file.
#ifndef MIPSHELL_DISPLAY_H
#define MIPSHELL_DISPLAY_H

#include <iosfwd>
#include <optional>
#include <string_view>

#include "model.h"
#include "solver.h"

namespace mipshell {

// The time limit in seconds that text gives: a finite number of seconds of
// at least 0, or "none" in any case; 0 and "none" both mean no limit.
// nullopt for anything else.
std::optional<double> parse_time_limit(std::string_view text);

// One line per setting, e.g. "timelimit  none".
void show_settings(std::ostream& out, const solve_settings& settings);

// The objective value of the solution, as the solution file gives it.
void show_objective(std::ostream& out, const solve_result& result);

// A table of the model's variables whose names begin with prefix, in the
// model's order, with their values as the solution file gives them; a line
// saying so when none does.
void show_variables(std::ostream& out, const model& m, const solve_result& result,
                    std::string_view prefix);

}  // namespace mipshell

#endif
