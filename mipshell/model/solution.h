// A solution of a model, as the shell holds it after a solve: what came of
// the solve, and where there is a point, its value for every column and the
// activity of every row of the model, in the model's order; for an LP also
// the row duals, the reduced costs and the basis; and how closely the point
// meets the model.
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
  node_limit,   // the search explored its budget of nodes (SolveSettings)
  work_limit,   // the solve spent its budget of simplex iterations (SolveSettings)
};

// Where a row's activity or a column's value stands in the final basis of
// the simplex method: in the basis, nonbasic at its lower or its upper
// bound, nonbasic without a bound (free or superbasic), or nonbasic with
// both bounds equal.
enum class BasisStatus { basic, at_lower, at_upper, free, fixed };

// The largest violations the check found at the point, each on the scale
// the check holds it to (solution_check.h), so that a point that passes has
// figures up to the check's tolerance (a violation within it passes but is
// still measured): of a column's bounds, relative to max(1, |bound|) (for a
// semi-continuous column, the distance to 0 or that to its range,
// whichever is nearer); of a row's bounds, relative to max(1, |bound|,
// largest |term| at the point); and of an integer column's distance to the
// nearest integer, absolute. 0 for a point that meets everything exactly.
struct SolutionQuality {
  double max_bound_violation = 0;
  double max_row_violation = 0;
  double max_integrality_violation = 0;
};

struct Solution {
  SolveOutcome outcome = SolveOutcome::error;
  SolveStop stop = SolveStop::none;
  bool mip = false;                  // is_mip of the model; the front of a solve sets it
  double objective = 0;              // the objective at the point, constant included
  std::vector<double> column_value;  // one per column, when has_solution()
  std::vector<double> row_activity;  // one per row, when has_solution()
  // For an LP with a point (not mip), one per row and one per column; empty
  // for a MIP. Signs are those of the model's objective in both senses: a
  // row's dual is the change of the objective per unit increase of the
  // row's bounds, and a column's reduced cost is its objective coefficient
  // minus the duals times its coefficients, the change of the objective per
  // unit increase of the column. So at a minimum a binding >= row has a
  // dual >= 0 and a binding <= row one <= 0, and at a maximum the reverse.
  std::vector<double> row_dual;
  std::vector<double> column_reduced_cost;
  std::vector<BasisStatus> row_status;
  std::vector<BasisStatus> column_status;
  SolutionQuality quality;  // set by the check (solution_check.h), when has_solution()
  std::string detail;       // why, when outcome is error
  // Outcome error because the process of the solve ended by a signal (an
  // assertion of a library, say), not because the model was refused.
  bool ended_abnormally = false;
  // The engine's count of work for automatic's race (work_budget.h): simplex
  // iterations and a share for each node; -1 where it did not say.
  long long work = -1;
};

// Tells whether the solution holds a point that can be shown and written.
inline bool has_solution(const Solution& s) {
  return s.outcome == SolveOutcome::optimal || s.outcome == SolveOutcome::feasible;
}

}  // namespace mipshell
