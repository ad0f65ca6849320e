/*
 * Turns the figures of a solve into the lines the log shows; nothing is printed here, each line is
 * returned as a string. The shell's opt asks for the engine line before the solve when the engine
 * is automatic, for progress lines while it runs, and for the outcome and summary lines after it.
 * Unknown figures arrive as NaN, an infinity or a negative count, and their part of the line is
 * left out or replaced by words. No state is kept between calls.
 */
#include "mipshell/shell/outcome_text.h"

#include <algorithm>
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

// The comparison is false for NaN, so NaN passes through unchanged; -0.0 comes back as 0.0, so no
// "-0" is printed.
double without_noise(double value) { return std::fabs(value) < kNoise ? 0.0 : value; }

// `format` must hold exactly one conversion, for a double; snprintf cuts the text at 63
// characters.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The plural is a bare "s", so `noun` must be one that takes it; 0 counts as plural ("0 nodes").
std::string counted(long long count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The relative gap between the objective at the point and the bound, in
// percent and three significant digits ("0.48"), whole from 100% up
// ("10389"), "0" where they differ by rounding noise alone.
std::string gap_text(double objective, double bound) {
  // The noise threshold grows with the objective above magnitude 1 and stays at kNoise below it.
  // For objective 100 and bound 99.52 the difference is 0.48, which gives "0.48". The floor of
  // 1e-10 keeps an objective of 0 from dividing by zero, at the price of a huge percentage.
  const double difference = std::fabs(objective - bound);
  if (difference <= kNoise * std::max(1.0, std::fabs(objective))) return "0";
  const double percent = difference / std::max(1e-10, std::fabs(objective)) * 100;
  // From 100 up "%.3g" would turn to an exponent, 10389 reading as "1.04e+04".
  return formatted(percent >= 100 ? "%.0f" : "%.3g", percent);
}

}  // namespace

std::string automatic_engine_line(const Model& m) {
  const AutomaticChoice choice = automatic_engine(m);
  // Tested before the quadratic terms, so a model with both a GLPK refusal and a quadratic part is
  // explained by the refusal.
  if (!choice.glpk_refusal.empty()) {
    return "Engine: " + std::string(engine_name(choice.first)) +
           " (auto: it takes SOS sets as they stand; for GLPK, " + choice.glpk_refusal + ").";
  }
  const std::string integers = std::to_string(integer_column_count(m)) + " of " +
                               std::to_string(m.column_count()) + " columns integer";
  if (has_quadratic_terms(m)) {
    return "Engine: " + std::string(engine_name(choice.first)) +
           " (auto: " + first_quadratic_part(m) + ", which only it solves; " + integers + ").";
  }
  // A race is told of after the solve, by the engine that answers.
  return "Engine: " + std::string(engine_name(choice.first)) + " (auto: " + integers + ").";
}

std::string outcome_line(const Solution& solution) {
  std::string objective;
  append_objective(objective, solution);
  // Only the feasible and no_solution cases use this prefix; the other outcomes read the same
  // whether or not the search was cut short.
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
      // The word is capitalised only where it opens the line: "Time limit reached; integer
      // feasible solution found, ...".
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
    // Leaves the switch for the failure text at the end, which opt throws as its error message.
    case SolveOutcome::error:
      break;
  }
  return "solver failed: " + solution.detail;
}

std::string seconds_text(double seconds) {
  // Written as a negated test so that NaN gives "0" too, and the logarithm below sees only
  // positive values.
  if (!(seconds > 0)) return "0";
  if (seconds >= 0.1) return formatted("%.2f", seconds);
  // Three significant digits, as fixed decimals down to the microsecond.
  const int decimals = std::min(6, 2 - static_cast<int>(std::floor(std::log10(seconds))));
  // For 0.0123 the floor of the logarithm is -2, so there are 4 decimals: "0.0123". For 0.00004 it
  // is -5, and the 7 decimals are capped at 6: "0.000040".
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, seconds);
  return text;
}

std::string summary_line(const Solution& solution) {
  // no_solution is tested first, so a search that a limit ended without a point reads "No point
  // found after ", not "Stopped after ".
  std::string line = solution.outcome == SolveOutcome::no_solution ? "No point found after "
                     : solution.stop != SolveStop::none            ? "Stopped after "
                                                                   : "Solved in ";
  line += seconds_text(solution.seconds) + " s";
  std::string counts;
  if (solution.mip && solution.nodes >= 0) counts = counted(solution.nodes, "node");
  if (solution.iterations >= 0) {
    if (!counts.empty()) counts += ", ";
    counts += counted(solution.iterations, "iteration");
  }
  if (!counts.empty()) line += ": " + counts;
  // Keeps the bound out of the line for infeasible, unbounded and failed models, even if
  // `best_bound` holds a finite number.
  const bool searched = has_solution(solution) || solution.outcome == SolveOutcome::no_solution;
  if (solution.mip && searched && std::isfinite(solution.best_bound)) {
    line += "; bound ";
    append_objective_value(line, without_noise(solution.best_bound), true);
    if (has_solution(solution)) {
      line += ", gap " + gap_text(solution.objective, solution.best_bound) + "%";
    }
  }
  line += '.';
  return line;
}

std::string conflict_summary_line(const Conflict& conflict) {
  return "Searched in " + seconds_text(conflict.seconds) +
         " s: " + counted(conflict.solves, "solve") + ".";
}

std::string progress_line(const SolveProgress& progress) {
  if (progress.simplex) {
    std::string line = "Simplex: " + formatted("%.0f", progress.seconds) + " s, " +
                       counted(progress.iterations, "iteration");
    // NaN stands for no objective yet; the separator before the infeasibility then becomes "; " as
    // it opens the second part of the line.
    if (!std::isnan(progress.objective)) {
      line += "; objective " + formatted("%.10g", without_noise(progress.objective));
    }
    if (progress.infeasibility > 0) {
      line += std::isnan(progress.objective) ? "; infeasibility " : ", infeasibility ";
      line += formatted("%.3g", progress.infeasibility);
    } else {
      line += ", feasible";
    }
    return line + '.';
  }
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
  // `gap` is a fraction here, so 0.0123 reads "1.23%"; infinity and NaN are left out.
  if (std::isfinite(progress.gap)) line += ", gap " + formatted("%.2f", progress.gap * 100) + "%";
  line += '.';
  return line;
}

}  // namespace mipshell
