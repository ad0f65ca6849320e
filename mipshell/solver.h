// Solving the loaded model with GLPK, as the library's own solver does by
// default: the LP presolver and the simplex method for a model without
// integer columns, the MIP presolver and branch and cut for one with them.
// The presolvers end the process on some models (assertions on bounds they
// derive); the library's error hook turns that into a return here, after
// which the library's whole environment is freed, the model is read again
// from its file and solved without the presolvers. The library's own
// messages stay off. The result records what came of it; the values
// themselves stay in the GLPK problem.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "mipshell/model.h"

namespace mipshell {

enum class SolveOutcome {
  optimal,             // an optimal solution is stored in the problem
  feasible,            // a feasible solution is stored, optimality not proven
  infeasible,          // the model (or its LP relaxation) has no feasible point
  integer_infeasible,  // the relaxation is feasible, no integer point is
  unbounded,           // the objective is unbounded in the direction of optimisation
  no_solution,         // the solver stopped without finding a feasible solution
  error                // the solver failed; detail says why
};

// Why a solve ended before it had finished.
enum class SolveStop {
  none,         // it ran to its end
  time_limit,   // the time limit was reached
  interrupted,  // the caller's stop flag was raised
};

struct SolveResult {
  SolveOutcome outcome = SolveOutcome::error;
  SolveStop stop = SolveStop::none;
  bool mip = false;        // solved as a MIP (the model has integer columns)
  double objective = 0.0;  // meaningful when has_solution()
  std::string detail;      // the solver's reason when outcome is error
};

struct GlpkSettings {
  double time_limit = 0;  // seconds; 0 for none
  bool presolve = true;   // false solves without the presolvers from the start
};

// What the caller gives a running solve: a flag that stops the branch-and-
// cut search when it becomes non-zero (the simplex method runs to its end),
// and where lines for the log go: a progress line every progress_interval
// seconds of the search, and the note when the presolver failed.
struct GlpkMonitor {
  const volatile std::sig_atomic_t* stop = nullptr;
  std::function<void(const std::string&)> log;
  double progress_interval = 5;
};

// Solves m's problem in place. Never throws for solver failures: they come
// back as outcome error with a reason in detail. When the library failed
// inside a presolver, m holds the model read again from m.file_name
// (its old problem pointer is gone); when it could not be read again,
// m.problem is null. A solution whose objective or any value is not finite
// comes back as an error.
SolveResult solve(GlpkModel& m, const GlpkSettings& settings = {}, const GlpkMonitor& monitor = {});

// Tells whether the result holds a solution that can be written out.
bool has_solution(const SolveResult& result);

// Appends the objective as the log and the solution file show it: a MIP
// objective within 1e-9 of an integer as that integer, else the shortest form.
void append_objective(std::string& out, const SolveResult& result);

// Appends the value of column (counted from 1) of the solution that solve()
// left in problem, as the solution file and the display show it: integer
// columns of a MIP as integers, everything else in the shortest form.
void append_column_value(std::string& out, glp_prob* problem, const SolveResult& result,
                         int column);

// One log line on the result, e.g. "Integer optimal solution found;
// objective 3." or "Model is infeasible; no solution."
std::string describe(const SolveResult& result);

// The progress line of a search: seconds since it began, nodes explored and
// open, the best integer objective and the best bound (NaN when there is
// none yet) and the relative gap between them.
std::string progress_line(double seconds, int explored, int open, double best_integer, double bound,
                          double gap);

}  // namespace mipshell
