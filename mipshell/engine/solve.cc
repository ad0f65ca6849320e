#include "mipshell/engine/solve.h"

#include <poll.h>

#include <algorithm>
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
#include "mipshell/engine/work_budget.h"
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
  s.objective = objective_value(m, s.column_value);
  if (monitor.note) {
    monitor.note("The search stopped without a point of its own; the MIP start stands.");
  }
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

// No size or shape of a model tells beforehand which engine is faster:
// among the hard MIPLIB models CBC solves mitre in 1.5 s where GLPK sits
// 45 s at its root, and among LPs CLP takes d6cube in 0.08 s (GLPK 1.2 s)
// but tas in 1.71 s (GLPK 0.22 s). So every model that fits twice in
// memory is raced, the engines' counts of work (work_budget.h) telling which
// answer counts. Large but easy models stay with GLPK: the driver's model
// at 10^6 compounds (2 million integer columns) takes 3.1 s and 2.0 GB with
// GLPK, 5.6 s and 2.5 GB with CBC.
AutomaticChoice automatic_engine(const Model& m) {
  // Only the CLP engine solves quadratic models.
  if (has_quadratic_terms(m)) return {EngineChoice::clp, false, EngineChoice::clp, {}};
  if (std::string refusal = sos_refusal(m); !refusal.empty()) {
    for (const EngineEntry& entry : engine_entries()) {
      if (model_refusal(entry, m).empty() && sos_refusal(m, entry.native).empty()) {
        return {entry.choice, false, entry.choice, std::move(refusal)};
      }
    }
  }
  if (!is_mip(m)) {
    if (m.rows.entries() > kMostEntriesForClp) return {};
    return {EngineChoice::glpk, true, EngineChoice::clp, {}};
  }
  if (integer_column_count(m) > kMostColumnsForCbc) return {};
  return {EngineChoice::glpk, true, EngineChoice::cbc, {}};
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

// Whether `s` is an engine's last word on the model: a solve that ran to
// its end, not one stopped by a limit or the caller, nor a failure.
bool ended(const Solution& s) {
  return s.stop == SolveStop::none && s.outcome != SolveOutcome::error;
}

// One engine of a race: its solve, what its monitor has seen of its work,
// the notes it sent (which go to the log only when its answer counts) and
// its answer once it has come.
struct Racer {
  EngineChoice engine = EngineChoice::glpk;
  int seed = 0;  // CBC's seed (SolveSettings), 0 for its own
  int threads = 1;
  SolveMonitor monitor;
  long long known_work = 0;  // the largest count of work it has reported (work_budget.h)
  std::vector<std::string> notes;
  std::optional<RunningSolve> solve;
  std::optional<Solution> answer;
  // The work its solve ended within; none for an answer that is no last
  // word (ended) or while there is no answer.
  std::optional<long long> final_work() const {
    if (!answer || !ended(*answer)) return std::nullopt;
    return std::max(known_work, answer->work);
  }
};

// The racer whose answer counts, once that is settled; nullptr while it is
// not. Deterministic: the answer of a racer counts once every racer ahead
// of it in `racers` has ended after more work or spent more without ending,
// and every one after it has ended after as much or more or spent as much,
// so that the smallest count of work wins and ties go to the earlier racer,
// whenever the answers and reports come. Opportunistic: the first last word
// counts.
const Racer* settled(const std::vector<Racer>& racers, ParallelMode mode) {
  for (std::size_t a = 0; a < racers.size(); ++a) {
    const std::optional<long long> work = racers[a].final_work();
    if (!work) continue;
    if (mode == ParallelMode::opportunistic) return &racers[a];
    bool ahead_of_all = true;
    for (std::size_t j = 0; j < racers.size() && ahead_of_all; ++j) {
      if (j == a) continue;
      const long long beaten_at = *work + (j < a ? 1 : 0);  // the work j must reach to lose
      if (const std::optional<long long> other = racers[j].final_work()) {
        ahead_of_all = *other >= beaten_at;
      } else if (!racers[j].answer) {
        ahead_of_all = racers[j].known_work >= beaten_at;
      }
    }
    if (ahead_of_all) return &racers[a];
  }
  return nullptr;
}

// The answer of a race in which no engine had the last word (each stopped
// by the time limit or the caller, or failed): that of the best point, the
// earlier engine's where two are as good, else the first engine's.
const Racer& best_of_unfinished(const std::vector<Racer>& racers, ObjectiveSense sense) {
  const Racer* best = nullptr;
  for (const Racer& r : racers) {
    if (!r.answer || !has_solution(*r.answer)) continue;
    const double objective = r.answer->objective;
    if (best == nullptr ||
        (sense == ObjectiveSense::maximize ? objective > best->answer->objective
                                           : objective < best->answer->objective)) {
      best = &r;
    }
  }
  return best != nullptr ? *best : racers.front();
}

// A racer's name in the log: its engine's, with its seed where it has one.
std::string racer_name(const Racer& r) {
  std::string name = engine_name(r.engine);
  return r.seed > 0 ? name + " with seed " + std::to_string(r.seed) : name;
}

// Why `winner` answers, for the log.
std::string why_it_answers(const Racer& winner, const std::vector<Racer>& racers,
                           ParallelMode mode) {
  // "GLPK's", or "those of GLPK and CBC with seed 7".
  std::string others;
  for (const Racer& r : racers) {
    if (&r == &winner) continue;
    if (!others.empty()) others += " and ";
    others += racer_name(r);
  }
  others = racers.size() > 2 ? "those of " + others : others + "'s";
  std::string text = racer_name(winner) + " answers: ";
  if (mode == ParallelMode::opportunistic) return text + "its solve ended first.";
  if (winner.final_work()) {
    return text + "its solve ended within " + std::to_string(winner.answer->work) +
           " units of work, before " + others + ".";
  }
  if (winner.answer && has_solution(*winner.answer)) {
    return text + "no engine's solve ended, and its point is the best found.";
  }
  return text + "no engine's solve ended.";
}

// The seed of the second CBC that joins a race given three threads or
// more: on the 16 hard MIPs, CBC alone took 248 s with its own seed (an
// unsolved model counted at 60 s) and 263 s with this one, and the better
// of the two on each model 234 s (misc07 21 s against 32 s; air04 30 s
// against 44 s the other way); seeds 13 and 99 gave as much. In the race,
// with the second CBC the hard MIPs took 264 s in place of 256 s (one run
// each; 15 solved in place of 14: qiu in 59 s; misc07 21 s against 32 s,
// but air04 46 s against 32 s, where the second CBC counts less work over
// more time) and 1.5 times the CPU; opportunistic, 231 s against 235 s.
// So it joins only where the threads are given.
constexpr int kSecondCbcSeed = 7;

// The racers of `choice` given `threads` threads (`set threads`): `first`,
// then `rival` with them all; where the rival is CBC and there are three
// threads or more, a second CBC with kSecondCbcSeed after it, each CBC
// with one thread, so that the race's processes are three. CBC's own
// deterministic threads did not pay: on the hard MIPs two of them took
// 302 s (misc07 unsolved, stein45 29 s against 8.6 s) where one took 248 s.
std::vector<Racer> racers_of(const AutomaticChoice& choice, int threads) {
  std::vector<Racer> racers(2);
  racers[0].engine = choice.first;
  racers[1].engine = choice.rival;
  racers[1].threads = threads;
  if (choice.rival == EngineChoice::cbc && threads >= 3) {
    racers[1].threads = 1;
    racers.emplace_back();
    racers[2].engine = EngineChoice::cbc;
    racers[2].seed = kSecondCbcSeed;
  }
  return racers;
}

// Automatic's race on a model that needs no reformulating. `first` solves
// alone, in this process where no time limit is set, so that a model it
// solves within kRivalStartWork pays no process start; past that, a MIP
// search is carried on in a child forked where it stands (CarriedSolve),
// beside the rivals started in processes of their own. Under a time limit
// `first` runs in a child of its own from the start, and the rivals start
// once it reports more than kRivalStartWork. Its answer within its first
// budget (work_alone()) counts whatever the rivals do. An LP without a time
// limit, whose simplex method stops at the budget with no call back, spends
// its first budget alone in this process, and then both engines start
// afresh. Each engine reports its work as it grows (WorkMeter), and the
// answer counts as settled() says. An engine reports nothing inside one
// solve of an LP (GLPK calls back only between them): the race then waits
// for its next report, which may cost time but never changes which engine
// answers. The losers are ended as soon as the answer is settled; the
// caller's stop flag and the time limit reach every engine.
Solution race(const AutomaticChoice& choice, const Model& m, const SolveSettings& settings,
              const SolveMonitor& monitor) {
  const double started = seconds_now();
  std::vector<Racer> racers = racers_of(choice, settings.threads);
  for (Racer& r : racers) {
    r.monitor.stop = monitor.stop;
    // Progress of the first engine alone, so that the log's lines go on
    // from where they were.
    if (&r == &racers.front()) r.monitor.progress = monitor.progress;
    r.monitor.progress_interval = monitor.progress_interval;
    r.monitor.note = [&r](const std::string& text) { r.notes.push_back(text); };
    r.monitor.work = [&r](long long work) { r.known_work = std::max(r.known_work, work); };
  }
  // An answer of the first engine within its first budget counts whatever
  // the others do, as though each had spent that much.
  const long long first_budget = work_alone(m.rows.entries());
  for (std::size_t i = 1; i < racers.size(); ++i) racers[i].known_work = first_budget;
  const EngineEntry& first = *engine_entry(choice.first);
  const bool in_this_process = first.program.empty() && settings.time_limit <= 0;
  SolveMonitor alone_monitor = monitor;
  CarriedSolve carried(alone_monitor, settings, racers.front().monitor);
  if (in_this_process) {
    alone_monitor.carry_on = [&carried] { return carried.fork_here(); };
    SolveSettings budgeted = settings;
    budgeted.work_limit = is_mip(m) ? std::min(kRivalStartWork, first_budget) : first_budget;
    Solution alone;
    try {
      alone = run(first, m, budgeted, alone_monitor);
    } catch (const std::exception& e) {
      if (carried.in_child()) carried.finish_in_child(failed(m, e.what()));
      throw;
    }
    if (carried.in_child()) carried.finish_in_child(alone);
    if (alone.stop != SolveStop::work_limit) return alone;
    racers[0].known_work = alone.work;  // what it spent alone, past the budget
  }
  const auto start_racer = [&](Racer& r) {
    SolveSettings own = settings;
    own.time_limit = time_left(settings, started);
    own.seed = r.seed;
    own.threads = r.threads;
    r.solve.emplace(start(*engine_entry(r.engine), m, own, r.monitor));
  };
  if (std::optional<RunningSolve> carried_on = carried.take()) {
    racers[0].solve.emplace(std::move(*carried_on));
  } else {
    start_racer(racers[0]);
  }
  bool rivals_started = false;
  const Racer* winner = nullptr;
  while (winner == nullptr) {
    // The rivals start once the first engine has passed kRivalStartWork, or
    // has ended past its first budget before it said so (an answer within it
    // has settled the race already); not after it failed or was stopped.
    const std::optional<Solution>& first_answer = racers[0].answer;
    if (!rivals_started && (racers[0].known_work > kRivalStartWork || first_answer) &&
        (!first_answer || ended(*first_answer))) {
      for (std::size_t i = 1; i < racers.size(); ++i) start_racer(racers[i]);
      rivals_started = true;
    }
    std::vector<pollfd> waiting;
    for (const Racer& r : racers) {
      if (r.solve && !r.answer) waiting.push_back({r.solve->descriptor(), POLLIN, 0});
    }
    if (waiting.empty()) break;
    // Short waits, so that each solve's watcher sees the stop flag and the
    // deadline in time.
    ::poll(waiting.data(), waiting.size(), 50);
    for (Racer& r : racers) {
      if (r.solve && !r.answer) r.answer = r.solve->step(0);
    }
    winner = settled(racers, settings.parallel);
  }
  if (winner == nullptr) winner = &best_of_unfinished(racers, m.sense);
  for (Racer& r : racers) {
    if (r.solve) r.solve->cancel();
  }
  if (monitor.note) {
    for (const std::string& text : winner->notes) monitor.note(text);
    if (rivals_started) monitor.note(why_it_answers(*winner, racers, settings.parallel));
  }
  return *winner->answer;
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
      if (choice.race) return race(choice, model, given, watch);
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
  if (settings.engine == EngineChoice::automatic && !choice.race) {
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
