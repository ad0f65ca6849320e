// A solution of a model, as the shell holds it after a solve: what came of
// the solve, and where there is a point, its value for every column and the
// activity of every row of the model, in the model's order; for an LP also
// the row duals, the reduced costs, the basis and, when asked for, the
// sensitivity ranges; how closely the point meets the model; and what the
// solve took.
#pragma once

#include <limits>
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
// For a continuous model with quadratic terms and duals, also the largest
// residual of the conditions of optimality: per column, the objective's
// gradient minus the rows' gradients times their duals minus the reduced
// cost, relative to max(1, the largest of those terms), and reduced costs
// and duals of the wrong sign for where their columns and rows stand
// (solution_check.h); NaN where it is not measured (LPs, MIPs, answers
// without duals).
struct SolutionQuality {
  double max_bound_violation = 0;
  double max_row_violation = 0;
  double max_integrality_violation = 0;
  double max_dual_residual = std::numeric_limits<double>::quiet_NaN();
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
  // Sensitivity ranges of an LP's optimal basis, where the settings asked for
  // them (SolveSettings::ranges) and the engine gives them; else empty. Per
  // column, the lowest and highest objective coefficient at which the basis
  // stays optimal; per row, the lowest and highest value of its right-hand
  // side (the bound its activity stands at, or for a basic row the bound
  // row_slack measures from) at which the basis stays feasible. -kInfinity
  // and kInfinity where there is no limit.
  std::vector<double> column_cost_lower;
  std::vector<double> column_cost_upper;
  std::vector<double> row_rhs_lower;
  std::vector<double> row_rhs_upper;
  // For a model of several objectives, each one's value at the point, in
  // the model's order (objective_value(m, k, x)); `objective` is then the
  // first level's blended objective (objective_levels.h). Empty otherwise.
  std::vector<double> objective_values;
  SolutionQuality quality;  // set by the check (solution_check.h), when has_solution()
  std::string detail;       // why, when outcome is error
  // Outcome error because the process of the solve ended by a signal (an
  // assertion of a library, say), not because the model was refused.
  bool ended_abnormally = false;
  // What the solve took, for the log's summary of it: its wall time as the
  // front measured it, the nodes of a MIP's search and the simplex
  // iterations (-1: not known), and a MIP search's best bound on the
  // objective, constant included (NaN: not known, or an LP).
  double seconds = 0;
  long long nodes = -1;
  long long iterations = -1;
  double best_bound = std::numeric_limits<double>::quiet_NaN();
  // The objective of the first integer point the engine's search reported
  // as its incumbent, constant included (a MIP start it took, say); NaN
  // where it reported none.
  double first_incumbent = std::numeric_limits<double>::quiet_NaN();
  // The engine's count of work for automatic's race (work_budget.h): simplex
  // iterations and a share for each node; -1 where it did not say.
  long long work = -1;
};

// Tells whether the solution holds a point that can be shown and written.
inline bool has_solution(const Solution& s) {
  return s.outcome == SolveOutcome::optimal || s.outcome == SolveOutcome::feasible;
}

}  // namespace mipshell
