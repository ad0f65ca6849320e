// The event handler that watches CLP's simplex method for the engines that
// solve LPs with it, CLP itself and CBC: it stops the method when the
// caller's flag is raised and reports its progress to the caller's monitor.
#pragma once

#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <csignal>

#include "mipshell/engine/engine.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/engine/work_budget.h"

namespace mipshell {

// What the handler shares with the copies the library makes of it (for the
// presolved model, say).
struct ClpWatchState {
  const SolveMonitor* monitor;
  const volatile std::sig_atomic_t* stop;  // null: the handler never stops the method
  double started;                          // seconds_now() when the solve began
  double next_report;                      // seconds_now() at which the next progress report is due
  double objective_constant;               // which the library is not given
  // Where the method's iterations go as work for automatic's race, one
  // for each iterations_per_work of them (work_budget.h); null for nowhere.
  WorkMeter* meter;
  int iterations_per_work;
};

// Called by the library as the simplex method goes: ends the solve, with
// the library's status 5, at the first iteration or factorization after
// the flag `stop` was raised, and reports the method's progress (its
// iterations, objective and sum of primal infeasibilities) when a report
// is due.
class ClpWatch : public ClpEventHandler {
 public:
  explicit ClpWatch(ClpWatchState* state) : state_(state) {}
  ClpEventHandler* clone() const override { return new ClpWatch(*this); }

  int event(Event which) override {
    if (which != endOfIteration && which != endOfFactorization) return -1;
    if (which == endOfIteration && state_->meter != nullptr && model_ != nullptr) {
      state_->meter->seen(model_->numberIterations() / state_->iterations_per_work);
    }
    if (state_->stop != nullptr && *state_->stop != 0) return 0;
    const SolveMonitor& monitor = *state_->monitor;
    // A factorization ends at the count of the iteration before it, which
    // has been reported already.
    if (which != endOfIteration || !monitor.progress || model_ == nullptr) return -1;
    const double now = seconds_now();
    if (now < state_->next_report) return -1;
    state_->next_report = now + monitor.progress_interval;
    SolveProgress progress;
    progress.simplex = true;
    progress.seconds = now - state_->started;
    progress.iterations = model_->numberIterations();
    progress.objective = model_->objectiveValue() + state_->objective_constant;
    progress.infeasibility =
        model_->numberPrimalInfeasibilities() > 0 ? model_->sumPrimalInfeasibilities() : 0;
    monitor.progress(progress);
    return -1;
  }

 private:
  ClpWatchState* state_;
};

}  // namespace mipshell
