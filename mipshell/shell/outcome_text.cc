#include "mipshell/shell/outcome_text.h"

#include <cmath>
#include <cstdio>

#include "mipshell/engine/engine_table.h"
#include "mipshell/engine/solve.h"
#include "mipshell/io/value_text.h"

namespace mipshell {

namespace {

// Below this magnitude an objective or a bound is rounding noise: the
// solver's own feasibility and integrality tolerances are far larger.
constexpr double kNoise = 1e-9;

double without_noise(double value) { return std::fabs(value) < kNoise ? 0.0 : value; }

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string automatic_engine_line(const Model& m) {
  const AutomaticChoice choice = automatic_engine(m);
  if (!choice.glpk_refusal.empty()) {
    return "Engine: " + std::string(engine_name(choice.first)) +
           " (auto: it takes SOS sets as they stand; for GLPK, " + choice.glpk_refusal + ").";
  }
  // A race is told of after the solve, by the engine that answers.
  const std::string engine = engine_name(choice.first);
  return "Engine: " + engine + " (auto: " + std::to_string(integer_column_count(m)) + " of " +
         std::to_string(m.column_count()) + " columns integer).";
}

std::string outcome_line(const Solution& solution) {
  std::string objective;
  append_objective(objective, solution);
  std::string stopped;
  if (solution.stop == SolveStop::time_limit) {
    stopped = "Time limit reached; ";
  } else if (solution.stop == SolveStop::interrupted) {
    stopped = "Search interrupted; ";
  }
  switch (solution.outcome) {
    case SolveOutcome::optimal:
      return std::string(solution.mip ? "Integer optimal" : "Optimal") +
             " solution found; objective " + objective + ".";
    case SolveOutcome::feasible:
      return (stopped.empty() ? std::string("Integer feasible") : stopped + "integer feasible") +
             " solution found, optimality not proven; objective " + objective + ".";
    case SolveOutcome::infeasible:
      return "Model is infeasible; no solution.";
    case SolveOutcome::integer_infeasible:
      return "Model is integer infeasible; no solution.";
    case SolveOutcome::unbounded:
      return "Model is unbounded; no solution.";
    case SolveOutcome::no_solution:
      if (stopped.empty()) return "No feasible solution found.";
      return stopped + (solution.mip ? "no integer feasible solution found." : "no solution.");
    case SolveOutcome::error:
      break;
  }
  return "solver failed: " + solution.detail;
}

std::string progress_line(const SolveProgress& progress) {
  // Ten significant digits: enough to follow a search, short enough to read.
  std::string line = "Search: " + formatted("%.0f", progress.seconds) + " s, " +
                     std::to_string(progress.explored) +
                     (progress.explored == 1 ? " node" : " nodes") + " explored, " +
                     std::to_string(progress.open) + " open; ";
  if (std::isnan(progress.best_integer)) {
    line += "no integer solution yet";
  } else {
    line += "best integer " + formatted("%.10g", without_noise(progress.best_integer));
  }
  if (!std::isnan(progress.bound)) {
    line += ", bound " + formatted("%.10g", without_noise(progress.bound));
  }
  if (std::isfinite(progress.gap)) line += ", gap " + formatted("%.2f", progress.gap * 100) + "%";
  line += '.';
  return line;
}

}  // namespace mipshell
