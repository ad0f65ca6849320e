// A solution of a model, as the shell holds it after a solve: what came of
// the solve, and where there is a point, its value for every column and the
// activity of every row of the model, in the model's order.
#pragma once

#include <string>
#include <vector>

namespace mipshell {

enum class SolveOutcome {
  optimal,             // an optimal point
  feasible,            // a feasible point, optimality not proven
  infeasible,          // the model (or its continuous relaxation) has no feasible point
  integer_infeasible,  // the relaxation is feasible, no integer point is
  unbounded,           // the objective is unbounded in the direction of optimisation
  no_solution,         // the solve stopped without finding a feasible point
  error                // the solve failed; detail says why
};

// Why a solve ended before it had finished.
enum class SolveStop {
  none,         // it ran to its end
  time_limit,   // the time limit was reached
  interrupted,  // the caller's stop flag was raised
};

struct Solution {
  SolveOutcome outcome = SolveOutcome::error;
  SolveStop stop = SolveStop::none;
  bool mip = false;                  // solved as a MIP (is_mip of the model)
  double objective = 0;              // the objective at the point, constant included
  std::vector<double> column_value;  // one per column, when has_solution()
  std::vector<double> row_activity;  // one per row, when has_solution()
  std::string detail;                // why, when outcome is error
};

// Tells whether the solution holds a point that can be shown and written.
inline bool has_solution(const Solution& s) {
  return s.outcome == SolveOutcome::optimal || s.outcome == SolveOutcome::feasible;
}

}  // namespace mipshell
