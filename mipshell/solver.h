// Solving the loaded model with GLPK. A model without integer columns goes
// to the simplex method; one with integer columns has its LP relaxation
// solved that way first, then goes to branch and cut from that basis. The
// library's presolvers are not used (they end the process on some models)
// and its own messages stay off. The result records what
// came of it; the values themselves stay in the GLPK problem.
#ifndef MIPSHELL_SOLVER_H
#define MIPSHELL_SOLVER_H

#include <string>

#include "model.h"

namespace mipshell {

enum class solve_outcome {
  optimal,             // an optimal solution is stored in the problem
  feasible,            // a feasible solution is stored, optimality not proven
  infeasible,          // the model (or its LP relaxation) has no feasible point
  integer_infeasible,  // the relaxation is feasible, no integer point is
  unbounded,           // the objective is unbounded in the direction of optimisation
  no_solution,         // the solver stopped without finding a feasible solution
  error                // the solver failed; detail says why
};

struct solve_result {
  solve_outcome outcome = solve_outcome::error;
  bool mip = false;        // solved as a MIP (the model has integer columns)
  double objective = 0.0;  // meaningful when has_solution()
  std::string detail;      // the solver's reason when outcome is error
};

// Solves the model's problem in place. Never throws for solver failures:
// they come back as outcome error with a reason in detail.
solve_result solve(const model& m);

// Tells whether the result holds a solution that can be written out.
bool has_solution(const solve_result& result);

// Appends the objective as the log and the solution file show it: a MIP
// objective within 1e-9 of an integer as that integer, else the shortest form.
void append_objective(std::string& out, const solve_result& result);

// One log line on the result, e.g. "Integer optimal solution found;
// objective 3." or "Model is infeasible; no solution."
std::string describe(const solve_result& result);

}  // namespace mipshell

#endif
