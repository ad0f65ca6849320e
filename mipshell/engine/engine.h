// What every engine of the solver shell takes besides the model: the
// settings of a solve and what the caller watches it with; and an engine
// itself, as the front of a solve (solve.h) calls it.
#pragma once

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Which engine solves: automatic lets the front choose by the model
// (solve.h), the others name one, each a row of the engines' table
// (engine_table.h).
enum class EngineChoice { automatic, glpk, cbc, clp };

// How automatic's race between engines picks the answer (solve.h):
// deterministic counts each engine's work and lets an answer count only
// once every engine ahead of it has spent as much, so that the same engine
// answers on every run; opportunistic takes the first answer that comes.
enum class ParallelMode { deterministic, opportunistic };

struct SolveSettings {
  double time_limit = 0;  // seconds; 0 for none
  bool presolve = true;   // false solves without the presolvers from the start
  EngineChoice engine = EngineChoice::automatic;
  int threads = 1;  // CBC's deterministic parallel search above 1; GLPK uses one
  // The seed of CBC's pseudo-random choices (its heuristics' and its LP
  // solver's ties), which change the tree it searches; 0 for its own.
  int seed = 0;
  // The relative gap between the best integer objective and the best bound
  // at which a MIP search may stop, each library's own measure (GLPK: the
  // difference over the integer objective's magnitude; CBC: over the larger
  // of the two, its objective's constant term left out); 0 searches to
  // proven optimality. A search stopped at the gap gives outcome feasible.
  double mip_gap = 0;
  // The search stops once it has explored this many nodes, with stop
  // node_limit; 0 for no limit. The front sets it for automatic (solve.h).
  int node_limit = 0;
  // The search stops once its count of simplex iterations has passed this,
  // with stop work_limit (checked where the engine's callbacks are called,
  // so it may run past it); 0 for no limit. The front sets it for automatic.
  long long work_limit = 0;
  ParallelMode parallel = ParallelMode::deterministic;
  // Integrality and feasibility tolerances of kStrictTolerance in place of
  // each library's own (1e-5 to 1e-6), for solving again a model whose
  // point the check refused: a switch of a reformulated column that sits
  // within a loose integrality tolerance of 0 can hold the column off 0 by
  // the column's bound times that tolerance.
  bool strict = false;
  // Sensitivity ranges of an LP's optimal basis in the answer (Solution's
  // column_cost_lower and the others), from the engine that solved it; they
  // cost a solve with the basis's factors per row and column, so only when
  // asked. A MIP's answer has none.
  bool ranges = false;
  // A point to start a MIP search from, one value per column of the model
  // the front was given (mip_start.h); empty for none. An engine offers it
  // as its first incumbent where the model it solves has those columns.
  std::vector<double> start;
};

constexpr double kStrictTolerance = 1e-9;

// The most threads a solve takes, and `set threads` with it.
constexpr int kMostThreads = 64;

// Where a branch-and-cut search stands: seconds since the solve began, nodes
// explored and open, the best integer objective and the best bound (NaN
// while there is none) and the relative gap between them (NaN without an
// integer point). Or, where `simplex`, where the simplex method on an LP
// stands: seconds, its iterations, the objective at its basis (NaN where
// the method gives none, as in a first phase that minimises the
// infeasibility) and the sum of the basis's infeasibilities, 0 once it is
// feasible; the search's figures are not used then.
struct SolveProgress {
  double seconds = 0;
  long long explored = 0;
  long long open = 0;
  double best_integer = 0;
  double bound = 0;
  double gap = 0;
  bool simplex = false;
  long long iterations = 0;
  double objective = 0;
  double infeasibility = 0;
};

// What the caller gives a running solve: a flag that stops the search when
// it becomes non-zero, a receiver of the progress of the search or of the
// simplex method every progress_interval seconds, one of notes for the log
// (such as a presolver that failed and a solve begun again without it), and
// one of the engine's work for automatic's race.
struct SolveMonitor {
  const volatile std::sig_atomic_t* stop = nullptr;
  std::function<void(const SolveProgress&)> progress;
  std::function<void(const std::string&)> note;
  double progress_interval = 5;
  // A receiver of the engine's count of work so far, called as the count
  // grows (WorkMeter, work_budget.h); engines leave it alone where it is
  // empty.
  std::function<void(long long)> work;
  // Where set, an engine whose search reaches settings.work_limit calls it
  // where it stands, in place of stopping, when it can go on from there in
  // another process: the call returns true in that process, whose search
  // goes on without the limit and reports through this monitor, which the
  // call has pointed elsewhere; false in this one, whose search stops as at
  // the limit (CarriedSolve, child_solve.h).
  std::function<bool()> carry_on;
};

// An engine: solves a model that holds only what it takes natively within
// the settings, reporting through the monitor, and returns its answer with
// a value for every column of the model it was given. Reports its failures
// as outcome error; may throw std::exception, which the front turns into one.
using Engine = std::function<Solution(const Model&, const SolveSettings&, const SolveMonitor&)>;

}  // namespace mipshell
