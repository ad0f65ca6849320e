// The front of a solve, which the shell calls: it reformulates what the
// engine cannot take, runs the engine within the time limit, maps the
// engine's answer back to the model's columns and rows and checks it
// against the model as read before calling it a solution.
#pragma once

#include <cstddef>
#include <string>

#include "mipshell/engine/engine.h"
#include "mipshell/engine/engine_table.h"
#include "mipshell/engine/reformulation.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// What settings.engine automatic does with a model: solve it with `first`
// alone, or where `race`, with `first` and, once its solve has passed
// kRivalStartWork (work_budget.h), `rival` beside it (and, given three
// threads or more, a second CBC), each in a process of its own: `first`'s
// answer within the first budget that work_alone() gives the model counts
// as it stands, and past it the answer goes to the one whose solve ends
// within the smaller count of work, `first` where both end within the
// same; under ParallelMode::opportunistic, to the first to end.
struct AutomaticChoice {
  EngineChoice first = EngineChoice::glpk;
  bool race = false;
  EngineChoice rival = EngineChoice::glpk;
  // Where GLPK cannot take the model and CBC alone solves it: why not, as
  // the reformulation for GLPK refuses it (sos_refusal).
  std::string glpk_refusal;
};

// What automatic does with `m`, from `m` alone: CBC alone, which takes SOS
// sets of members that cannot be negative as they stand, for a model with a
// set that the reformulation for GLPK cannot take for want of bounds and
// CBC can; GLPK alone for a MIP of more than kMostColumnsForCbc integer
// columns and an LP of more than kMostEntriesForClp coefficients, where a
// second copy of the model would not fit beside the first; else GLPK raced
// against CBC for a MIP, against CLP for an LP.
AutomaticChoice automatic_engine(const Model& m);

// Above this many integer columns automatic keeps GLPK.
constexpr int kMostColumnsForCbc = 100000;
// Above this many coefficients automatic keeps GLPK for an LP.
constexpr std::size_t kMostEntriesForClp = 1000000;

// Solves `m` with the engine `settings.engine` names (as automatic_engine(`m`)
// says for automatic, a note going to `monitor.note` saying which engine
// answers and why wherever a race was run), each with what its row of the table takes as it stands
// (engine_table.h): CBC the model's SOS sets where their members cannot be
// negative (its library's sets take no negative values);
// under a time limit in a child process (child_solve.h), so that the limit
// holds for every part of the solve and a crash of the library is an error.
// An engine that solves only LPs, named for a MIP, gives outcome error
// saying so (model_refusal, engine_table.h). A model with a column or row
// that admits no value is infeasible without a solve. Never throws for
// solver failures: they come back as outcome error with a reason in detail.
// A solution's objective and row activities are recomputed from its point
// (solution_check.h). A point that breaks `m` is never the answer: the model
// is solved again without presolvers and with the other engines
// (solve_with), and only when no engine gives a point that passes is the
// answer an error naming what the first point breaks.
// A model of several objectives is solved level by level, each level so
// (solve_by_priority, objective_levels.h).
Solution solve(const Model& m, const SolveSettings& settings = {},
               const SolveMonitor& monitor = {});

// solve() with the given engine, called in this process with the model
// reformulated for what the engine named by the settings takes as it stands
// (`native_of` that engine; nothing where `native_of` is null), or `m`
// itself where nothing needs reformulating, and the time left of the limit.
// An exception from the engine becomes outcome error with its message. The
// members of sets the engine took that its answer leaves within the check's
// tolerance of 0 where the set holds them at 0 are set to 0 (clean_sets).
// When the check refuses the engine's point, the engine is called again with
// settings that name how: the same engine without presolvers (where
// settings.presolve is on), then each other engine of the table
// (engine_table.h) with settings.presolve; for automatic, each engine in
// the table's order (GLPK, CBC, CLP) without presolvers; each only where
// it can solve `m` at all (model_refusal). The first answer
// whose point passes is the solution; each refusal and what was tried next
// go to `monitor.note`. No retry starts once the time limit has run out or
// the stop flag is raised; when none passes, the first refusal is the error.
Solution solve_with(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                    const Engine& engine, NativeParts (*native_of)(EngineChoice) = nullptr);

}  // namespace mipshell
