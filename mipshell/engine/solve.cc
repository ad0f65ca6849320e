#include "mipshell/engine/solve.h"

#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/engine/child_solve.h"
#include "mipshell/engine/engine_program.h"
#include "mipshell/engine/engine_table.h"
#include "mipshell/engine/objective_levels.h"
#include "mipshell/engine/reformulation.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/model/convexity.h"
#include "mipshell/model/solution_check.h"

namespace mipshell {

namespace {

Solution failed(const Model& m, std::string detail) {
  Solution s;
  s.mip = is_mip(m);
  s.detail = std::move(detail);
  return s;
}

// What one engine's run gave: its answer checked against the model as read,
// and whether the check refused the point the engine gave.
struct Checked {
  Solution solution;
  bool refused = false;  // the check refused the point the engine gave
  // The engine's process ended by a signal: another way of solving may not.
  bool ended_abnormally = false;
};

// A search from a MIP start that stopped (at the time limit, say) before
// giving back a point has the start at least: CBC's solver program, stopped
// by its clock, can leave the start it took out of its answer (pp08aCUTS
// and qiu after 5 s). `s` then becomes the start, a feasible point, with a
// note saying so.
void keep_start(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                Solution& s) {
  if (settings.start.size() != static_cast<std::size_t>(m.column_count()) ||
      s.outcome != SolveOutcome::no_solution || s.stop == SolveStop::none) {
    return;
  }
  s.outcome = SolveOutcome::feasible;
  s.column_value = settings.start;
  s.objective = m.objective_constant;
  for (std::size_t j = 0; j < s.column_value.size(); ++j) {
    s.objective += m.objective[j] * s.column_value[j];
  }
  if (monitor.note)
    monitor.note("The search stopped without a point of its own; the MIP start stands.");
}

// Runs `engine` on `m` as an engine that takes `native` as they stand takes
// it: reformulated where it needs to be, the answer mapped back, the members
// of the sets it took cleaned (clean_sets), and checked.
Checked run_checked(const Model& m, NativeParts native, const SolveSettings& settings,
                    const SolveMonitor& monitor, const Engine& engine) {
  Checked c;
  std::optional<Reformulation> reformulation;
  try {
    if (needs_reformulation(m, native)) {
      reformulation = reformulate(m, native);
      if (!reformulation->refusal.empty()) {
        c.solution = failed(m, reformulation->refusal);
        return c;
      }
    }
    const Model& given = reformulation ? reformulation->model : m;
    if (settings.start.empty() ||
        settings.start.size() == static_cast<std::size_t>(given.column_count())) {
      c.solution = engine(given, settings, monitor);
    } else {
      // The start holds no values for the columns the reformulation adds.
      if (monitor.note) {
        monitor.note("The MIP start is left out: the engine solves the model reformulated.");
      }
      SolveSettings without = settings;
      without.start.clear();
      c.solution = engine(given, without, monitor);
    }
  } catch (const std::bad_alloc&) {
    c.solution = failed(m, "out of memory");
    return c;
  } catch (const std::exception& e) {
    c.solution = failed(m, e.what());
    return c;
  }
  Solution& s = c.solution;
  c.ended_abnormally = s.ended_abnormally;
  if (reformulation) map_back(*reformulation, m.column_count(), s);
  if (native.sos) clean_sets(m, s);
  s.mip = is_mip(m);
  keep_start(m, settings, monitor, s);
  const bool had_point = has_solution(s);
  check_solution(m, s);
  c.refused = had_point && s.outcome == SolveOutcome::error;
  return c;
}

// The ways of solving again that may give a point the check passes where
// the first answer's did not, in the order they are tried: the same engine
// without presolvers (whose reductions and the rounding in them are the
// usual cause of a point that misses the model as read), then each other
// engine, whose tolerances and scaling differ; each with strict tolerances,
// so that no switch of a reformulated column holds it off its bounds within
// a loose integrality tolerance. For automatic, whose answer may be any
// engine's, each engine without presolvers. An engine that cannot solve
// `m` at all (model_refusal) is left out.
std::vector<SolveSettings> repairs(const Model& m, const SolveSettings& settings) {
  std::vector<SolveSettings> ways;
  const auto way = [&](EngineChoice engine, bool presolve) {
    SolveSettings again = settings;
    again.engine = engine;
    again.presolve = presolve;
    again.strict = true;
    ways.push_back(again);
  };
  if (settings.engine == EngineChoice::automatic) {
    for (const EngineEntry& entry : engine_entries()) {
      if (model_refusal(entry, m).empty()) way(entry.choice, false);
    }
    return ways;
  }
  way(settings.engine, false);
  for (const EngineEntry& entry : engine_entries()) {
    if (entry.choice != settings.engine && model_refusal(entry, m).empty()) {
      way(entry.choice, settings.presolve);
    }
  }
  return ways;
}

// "GLPK's" for glpk; "The engine's" for automatic, whose answer may be
// either's.
std::string whose(EngineChoice engine) {
  if (engine == EngineChoice::automatic) return "The engine's";
  return std::string(engine_name(engine)) + "'s";
}

// "CBC with strict tolerances" or "GLPK without presolvers, with strict
// tolerances"; "The engine" for automatic, whose answer may be either's.
std::string label(const SolveSettings& way) {
  if (way.engine == EngineChoice::automatic) return "The engine";
  std::string text = engine_name(way.engine);
  if (!way.presolve) text += " without presolvers";
  if (way.strict) text += way.presolve ? " with strict tolerances" : ", with strict tolerances";
  return text;
}

// What an answer without a point that passes says, for the log.
std::string what_came(const Solution& s) {
  switch (s.outcome) {
    case SolveOutcome::infeasible:
    case SolveOutcome::integer_infeasible:
      return "finds no feasible point";
    case SolveOutcome::unbounded:
      return "finds the model unbounded";
    case SolveOutcome::no_solution:
      return s.stop == SolveStop::none ? "finds no point" : "stops without a point";
    case SolveOutcome::optimal:
    case SolveOutcome::feasible:
    case SolveOutcome::error:
      break;
  }
  return "fails: " + s.detail;
}

bool out_of_time(const SolveSettings& settings, double started) {
  return settings.time_limit > 0 && seconds_now() - started >= settings.time_limit;
}

bool stop_raised(const SolveMonitor& monitor) {
  return monitor.stop != nullptr && *monitor.stop != 0;
}

}  // namespace

Solution solve_with(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                    const Engine& engine, NativeParts (*native_of)(EngineChoice)) {
  const double started = seconds_now();
  // The answer's time is that of the whole solve, every attempt and both
  // engines of a race included, while its nodes and iterations are those of
  // the one solve that answered.
  const auto timed = [started](Solution s) {
    s.seconds = seconds_now() - started;
    return s;
  };
  // A column or row that admits no value (the reader warns of such a
  // range) makes the model infeasible as it stands, whatever an engine
  // would make of its bounds.
  if (!empty_range(m).empty()) {
    Solution s;
    s.mip = is_mip(m);
    s.outcome = SolveOutcome::infeasible;
    return timed(std::move(s));
  }
  const auto native = [native_of](const SolveSettings& way) {
    return native_of == nullptr ? NativeParts() : native_of(way.engine);
  };
  SolveSettings left = settings;
  left.time_limit = time_left(settings, started);
  Checked first = run_checked(m, native(settings), left, monitor, engine);
  if (!first.refused && !first.ended_abnormally) return timed(std::move(first.solution));
  // A point the check refuses is never the answer, nor is an engine that
  // ended abnormally the last word: the model is solved again in ways that
  // may repair it, within what is left of the time limit, and the first way
  // whose point passes answers. When none does, the first error stands.
  std::string previous = first.refused ? whose(settings.engine) + " point fails the check (" +
                                             first.solution.detail + ")"
                                       : label(settings) + " fails: " + first.solution.detail;
  const char* end = "; no engine gives a point that passes.";
  for (const SolveSettings& way : repairs(m, settings)) {
    if (stop_raised(monitor) || out_of_time(settings, started)) {
      end = stop_raised(monitor) ? "; the solve was stopped before it could be solved again."
                                 : "; the time limit leaves no time to solve again.";
      break;
    }
    if (monitor.note) monitor.note(previous + "; solving again with " + label(way) + ".");
    SolveSettings again = way;
    again.time_limit = time_left(settings, started);
    Checked next = run_checked(m, native(way), again, monitor, engine);
    if (!next.refused && has_solution(next.solution)) return timed(std::move(next.solution));
    previous = next.refused
                   ? whose(way.engine) + " point fails the check too (" + next.solution.detail + ")"
                   : label(way) + " " + what_came(next.solution);
  }
  if (monitor.note) monitor.note(previous + end);
  return timed(std::move(first.solution));
}

// Timed on GLPK's example models (see the bench's README): CBC's
// preprocessing, probing and clique cuts pay on hard models of integer
// columns only from 150 columns on, while GLPK is as fast or faster on the
// easy ones, which it solves at or near the root of its search (sudoku,
// numbrix, crypto: 1 to 23 nodes), and on LPs and smaller MIPs. So such a
// model goes to GLPK for a budget of nodes first, and to CBC when GLPK's
// search is still open after it. Mixed models of 600 integer columns and
// more split the other way: hashi takes CBC 2 nodes and 0.5 s, GLPK 20 s and
// more; tiling takes GLPK 3.7 s, CBC 13 s. So they go to CBC for a budget
// of nodes first, and to GLPK after it. Budgets of nodes, not of time,
// keep the choice the same on every machine and under any load. Large but
// easy models stay with GLPK: the driver's model at 10^6 compounds (2
// million integer columns) takes 3.1 s and 2.0 GB with GLPK, 5.6 s and
// 2.5 GB with CBC.
AutomaticChoice automatic_engine(const Model& m) {
  // Only the CLP engine solves quadratic models.
  if (has_quadratic_terms(m)) return {EngineChoice::clp, 0, EngineChoice::clp, {}};
  if (std::string refusal = sos_refusal(m); !refusal.empty()) {
    for (const EngineEntry& entry : engine_entries()) {
      if (model_refusal(entry, m).empty() && sos_refusal(m, entry.native).empty()) {
        return {entry.choice, 0, entry.choice, std::move(refusal)};
      }
    }
  }
  const int integers = integer_column_count(m);
  if (integers == 0 || !is_mip(m) || integers > kMostColumnsForCbc) return {};
  const bool all_integer = integers == m.column_count();
  if (all_integer && integers >= 150) {
    return {EngineChoice::glpk, kFirstNodesOfIntegerModels, EngineChoice::cbc, {}};
  }
  if (integers >= 600) return {EngineChoice::cbc, kFirstNodesOfMixedModels, EngineChoice::glpk, {}};
  return {};
}

namespace {

// The engine of `entry` on a model that needs no reformulating, started
// beside the caller: in a forked child, or in its program, which is a child
// too, so that the time limit holds there as in the forked child.
RunningSolve start(const EngineEntry& entry, const Model& m, const SolveSettings& settings,
                   const SolveMonitor& monitor) {
  if (entry.program.empty()) return start_in_child(m, settings, monitor, entry.in_process);
  return start_in_program(m, settings, monitor, engine_program(entry.program));
}

// The engine of `entry` on a model that needs no reformulating, and its
// answer: an engine in process is called in this process without a time
// limit, where nothing needs ending from outside and the child's copies of
// the pages it reuses are spared (a third of GLPK's solve on the driver's
// model at 10^6 compounds); every other solve starts as start() starts it.
Solution run(const EngineEntry& entry, const Model& m, const SolveSettings& settings,
             const SolveMonitor& monitor) {
  if (entry.program.empty() && settings.time_limit <= 0) {
    return entry.in_process(m, settings, monitor);
  }
  return start(entry, m, settings, monitor).wait();
}

// Automatic's two engines on a model that needs no reformulating: the one
// that takes over starts at once beside the first, in a child of its own,
// so that no time is lost when the first's search is still open after its
// budget. Whose answer counts depends on the first's count of nodes alone.
Solution race(const AutomaticChoice& choice, const Model& m, const SolveSettings& settings,
              const SolveMonitor& monitor) {
  RunningSolve then = start(*engine_entry(choice.then), m, settings, monitor);
  SolveSettings first = settings;
  first.node_limit = choice.first_nodes;
  Solution s = run(*engine_entry(choice.first), m, first, monitor);
  if (s.stop != SolveStop::node_limit) {
    then.cancel();
    return s;
  }
  if (monitor.note) {
    monitor.note(std::string(engine_name(choice.first)) + "'s search is still open after " +
                 std::to_string(choice.first_nodes) + " nodes; " + engine_name(choice.then) +
                 ", solving alongside, answers.");
  }
  return then.wait();
}

}  // namespace

namespace {

// solve() for a model of one objective.
Solution solve_one_objective(const Model& m, const SolveSettings& settings,
                             const SolveMonitor& monitor) {
  if (const EngineEntry* named = engine_entry(settings.engine); named != nullptr) {
    if (std::string refusal = model_refusal(*named, m); !refusal.empty()) {
      return failed(m, std::move(refusal));
    }
  }
  // The engine the settings it is given name: those of the solve, or those
  // of a solve begun again with the other engine after a point the check
  // refused (solve_with); automatic as automatic_engine(`m`) says.
  const AutomaticChoice choice =
      settings.engine == EngineChoice::automatic ? automatic_engine(m) : AutomaticChoice();
  const Engine engine = [&choice](const Model& model, const SolveSettings& given,
                                  const SolveMonitor& watch) {
    EngineChoice named = given.engine;
    if (named == EngineChoice::automatic) {
      if (choice.first_nodes != 0) return race(choice, model, given, watch);
      named = choice.first;
    }
    return run(*engine_entry(named), model, given, watch);
  };
  // Each engine takes what its row says as it stands. A race gives both
  // engines the same model, reformulated.
  const auto native_of = [](EngineChoice named) {
    const EngineEntry* entry = engine_entry(named);
    return entry != nullptr ? entry->native : NativeParts();
  };
  if (settings.engine == EngineChoice::automatic && choice.first_nodes == 0) {
    // Automatic's only engine is the one that answers, and the one a point
    // it gives that the check refuses is repaired against.
    SolveSettings named = settings;
    named.engine = choice.first;
    return solve_with(m, named, monitor, engine, native_of);
  }
  return solve_with(m, settings, monitor, engine, native_of);
}

}  // namespace

Solution solve(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor) {
  // A quadratic part that is not convex is refused before any engine sees
  // it, whichever is chosen.
  if (std::string fault = convexity_fault(m); !fault.empty()) return failed(m, std::move(fault));
  if (!m.more_objectives.empty()) {
    // A level's row that holds it would lose the quadratic terms.
    if (!m.objective_quadratic.empty()) {
      return failed(m,
                    "the first of several objectives has quadratic terms, which this shell does "
                    "not solve by priority");
    }
    return solve_by_priority(m, settings, monitor, solve_one_objective);
  }
  return solve_one_objective(m, settings, monitor);
}

}  // namespace mipshell
