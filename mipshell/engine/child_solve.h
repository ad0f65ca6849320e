// Running an engine in a child process of its own, so that a solve ends
// when its time limit has passed whatever the engine is doing (a library's
// presolvers, scaling and basis construction do not look at the clock) and
// a crash of the engine's library ends only the child; or in a program of
// its own, so that a library only some models need is loaded only when one
// of them is solved. The child is forked (it sees the model by
// copy-on-write) or started from a program (it reads the model from a
// pipe), never outlives the caller, ignores the terminal's interrupt (which
// is the caller's to handle) and sends its notes, progress and answer back
// through a pipe (solve_wire.h).
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "mipshell/engine/engine.h"
#include "mipshell/engine/solve_wire.h"
#include "mipshell/model/model.h"
#include "mipshell/model/solution.h"

namespace mipshell {

// Runs `engine(m, settings, ...)` in a child process and returns its answer;
// the caller's monitor receives the notes and progress as the child sends
// them. When `*monitor.stop` becomes non-zero the child's own stop flag is
// raised; a child that has not answered stop_grace seconds later is ended
// and the answer is "interrupted, no solution". A child that has not
// answered time_limit_grace(`settings.time_limit`) seconds after the limit is
// ended and the answer is "time limit reached, no solution". A child that
// dies, cannot be started or sends bytes that are no records (a child that
// does is ended) gives outcome error with the reason in detail.
Solution solve_in_child(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                        const Engine& engine);

// solve_in_child() with the engine of the program at `program`, which is
// started with the request (solve_wire.h) on its standard input and answers
// on its standard output as answer_as_child() does. A program that cannot
// be started gives outcome error naming it.
Solution solve_in_program(const Model& m, const SolveSettings& settings,
                          const SolveMonitor& monitor, const std::string& program);

// A solve started in a child process or an engine's program and answered
// later, so that the caller can do other work meanwhile: wait() gives what
// solve_in_child() or solve_in_program() would have, counting the time limit
// from the start; step() gives it too, once it has come; cancel(), or
// letting it go without waiting, ends the child. The monitor given at the
// start must outlive it.
class RunningSolve {
 public:
  struct State;
  explicit RunningSolve(Solution failed);
  explicit RunningSolve(std::unique_ptr<State> state);
  RunningSolve(RunningSolve&& other) noexcept;
  RunningSolve& operator=(RunningSolve&&) = delete;
  RunningSolve(const RunningSolve&) = delete;
  RunningSolve& operator=(const RunningSolve&) = delete;
  ~RunningSolve();

  Solution wait();
  void cancel();

  // Waits up to `seconds` for the child and passes on what it sent; its
  // answer (what wait() gives) once the solve is over, after which the
  // solve is done with; nothing while it runs on.
  std::optional<Solution> step(double seconds);
  // The pipe the child's records come through, for a caller that waits on
  // several solves at once; -1 once the solve is over.
  int descriptor() const;
  // The child's process; -1 once the solve is over or where it never began.
  pid_t pid() const;

 private:
  std::unique_ptr<State> state_;
  Solution failed_;  // the answer when the child could not be started
};

// solve_in_child() and solve_in_program(), started and not waited for.
RunningSolve start_in_child(const Model& m, const SolveSettings& settings,
                            const SolveMonitor& monitor, const Engine& engine);
RunningSolve start_in_program(const Model& m, const SolveSettings& settings,
                              const SolveMonitor& monitor, const std::string& program);

// A solve begun in this process that may be carried on, from where it
// stands, in a child forked there: the engine calls fork_here() through
// its monitor's carry_on (engine.h), which forks. In the child, fork_here()
// points `engine_monitor` at the pipe back, as answer_as_child() does with
// its own, and returns true; the engine goes on and the caller, once it
// returns there, gives its answer to finish_in_child(), which never
// returns. In this process it returns false, the engine stops as at its
// limit and take() gives the child's solve, watched as start_in_child()'s
// is through `watcher_monitor`. Where no child can be forked, fork_here()
// returns false and take() gives nothing. `engine_monitor`, `settings` and
// `watcher_monitor` must outlive this object.
class CarriedSolve {
 public:
  CarriedSolve(SolveMonitor& engine_monitor, const SolveSettings& settings,
               const SolveMonitor& watcher_monitor);
  CarriedSolve(const CarriedSolve&) = delete;
  CarriedSolve& operator=(const CarriedSolve&) = delete;
  ~CarriedSolve();

  bool fork_here();
  bool in_child() const { return child_fd_ >= 0; }
  [[noreturn]] void finish_in_child(const Solution& s) const;
  std::optional<RunningSolve> take();

 private:
  SolveMonitor& engine_monitor_;
  const SolveSettings& settings_;
  const SolveMonitor& watcher_monitor_;
  int child_fd_ = -1;                    // in the child: the pipe back
  std::optional<RunningSolve> carried_;  // in this process: the child's solve
};

// The child's side of both: raises the engine's stop flag on SIGUSR1 (let
// through here if it came while blocked), ignores SIGINT and SIGPIPE, sends
// what a library prints on standard output nowhere, runs `engine` and writes
// its notes and progress (as `watching` asks) and its answer as records to
// `fd`. Never returns: the process ends with status 0 once the answer is
// written, 3 when the caller has gone.
[[noreturn]] void answer_as_child(int fd, const Model& m, const SolveSettings& settings,
                                  const Watching& watching, const Engine& engine);

// The seconds beyond a time limit of `limit` seconds that a child is given to
// answer before it is ended: 5% of the limit and a quarter of a second, so
// that a solve ends within 10% and half a second of its limit.
double time_limit_grace(double limit);

// The seconds a child is given to answer once its stop flag was raised.
constexpr double kStopGrace = 1.0;

}  // namespace mipshell
