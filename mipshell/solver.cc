#include "mipshell/solver.h"

#include <glpk.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <exception>
#include <string_view>

#include "mipshell/io/number_format.h"

namespace mipshell {

namespace {

std::string failure_reason(int code) {
  switch (code) {
    case GLP_EBADB:
      return "the initial basis is invalid";
    case GLP_ESING:
      return "the basis matrix is singular";
    case GLP_ECOND:
      return "the basis matrix is ill-conditioned";
    case GLP_EBOUND:
      return "a variable has incorrect bounds";
    case GLP_EFAIL:
      return "the solver failed";
    case GLP_EROOT:
      return "no optimal basis for the LP relaxation";
    case GLP_EITLIM:
      return "the iteration limit was reached";
    case GLP_ETMLIM:
      return "the time limit was reached";
    default:
      return "the solver returned code " + std::to_string(code);
  }
}

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the branch-and-cut callback needs; plain data, as it lives in a frame
// that the error hook's longjmp may pass over.
struct SearchWatch {
  const GlpkMonitor* monitor;
  double started;      // seconds_now() when the solve began
  double next_report;  // seconds_now() at which the next progress line is due
};

void report_progress(const SearchWatch& watch, double now, int explored, int open,
                     double best_integer, double bound, double gap) {
  watch.monitor->log(progress_line(now - watch.started, explored, open, best_integer, bound, gap));
}

// Called by the library during branch and cut. Every library call comes
// before any object with a destructor exists, so an error raised inside
// one passes over no such object.
void watch_search(glp_tree* tree, void* info) {
  SearchWatch& watch = *static_cast<SearchWatch*>(info);
  const GlpkMonitor& monitor = *watch.monitor;
  if (monitor.stop != nullptr && *monitor.stop != 0) {
    glp_ios_terminate(tree);
    return;
  }
  if (!monitor.log || glp_ios_reason(tree) != GLP_ISELECT) return;
  const double now = seconds_now();
  if (now < watch.next_report) return;
  watch.next_report = now + monitor.progress_interval;
  int active = 0, in_tree = 0, total = 0;
  glp_ios_tree_size(tree, &active, &in_tree, &total);
  glp_prob* problem = glp_ios_get_prob(tree);
  const int status = glp_mip_status(problem);
  const double best_integer =
      status == GLP_FEAS || status == GLP_OPT ? glp_mip_obj_val(problem) : NAN;
  const int best_node = glp_ios_best_node(tree);
  const double bound = best_node != 0 ? glp_ios_node_bound(tree, best_node) : NAN;
  const double gap = std::isnan(best_integer) ? NAN : glp_ios_mip_gap(tree);
  report_progress(watch, now, total - active, active, best_integer, bound, gap);
}

// One attempt at solving, as plain data: the guarded part below may be
// left by a longjmp, which must pass over no object with a destructor.
struct SolveCall {
  glp_prob* problem;
  glp_smcp simplex;
  glp_iocp search;
  int mip;
  int presolve;
  int simplex_code;       // what glp_simplex returned; -1 when it did not run
  int search_code;        // what glp_intopt returned; -1 when it did not run
  int relaxation_code;    // the relaxation solved without presolver to classify
  int relaxation_status;  // a presolver's verdict of no solution; -1: not solved
};

// The relaxation without presolver, from a scaled problem and a crash basis.
int solve_plain_relaxation(SolveCall* call, int* status) {
  glp_scale_prob(call->problem, GLP_SF_AUTO);
  glp_adv_basis(call->problem, 0);
  glp_smcp parameters = call->simplex;
  parameters.presolve = GLP_OFF;
  const int code = glp_simplex(call->problem, &parameters);
  *status = glp_get_status(call->problem);
  return code;
}

// The library's presolvers answer "no primal (or dual) feasible solution"
// without telling infeasible, integer infeasible and unbounded apart; the
// relaxation without presolver does.
void classify_no_solution(SolveCall* call, int code) {
  if (code != GLP_ENOPFS && code != GLP_ENODFS) return;
  call->relaxation_code = solve_plain_relaxation(call, &call->relaxation_status);
}

void run_solve(SolveCall* call) {
  if (call->presolve) {
    if (call->mip) {
      call->search_code = glp_intopt(call->problem, &call->search);
      classify_no_solution(call, call->search_code);
    } else {
      call->simplex_code = glp_simplex(call->problem, &call->simplex);
      classify_no_solution(call, call->simplex_code);
    }
    return;
  }
  int status = 0;
  call->simplex_code = solve_plain_relaxation(call, &status);
  if (call->mip && call->simplex_code == 0 && status == GLP_OPT)
    call->search_code = glp_intopt(call->problem, &call->search);
}

void return_from_error(void* info) { std::longjmp(*static_cast<std::jmp_buf*>(info), 1); }

// Runs the solve with the library's error hook set to come back here.
// Returns false when the library raised an error: then its environment is
// in an undefined state and must be freed. Only plain data lives in this
// frame and in those the longjmp passes over.
bool run_guarded(SolveCall* call) {
  std::jmp_buf back;
  if (setjmp(back) != 0) return false;
  glp_error_hook(return_from_error, &back);
  run_solve(call);
  glp_error_hook(nullptr, nullptr);
  return true;
}

// The branch-and-cut settings: the library's defaults, chosen by timing the
// library's example models with each cut family, branching and backtracking
// rule and the feasibility pump. Clique cuts alone were faster (the MIPs'
// total time 0.7 of the defaults'), but the library's clique cut generator
// writes past the end of a heap block on some models (a 0-1 model of two
// columns tied by an equality is enough), so they stay off; Gomory cuts ran
// one example past 40 s, and the other families and rules each made some
// models several times slower. The MIP gap stays at exact optimality.
void apply_search_settings(glp_iocp& search) { static_cast<void>(search); }

int milliseconds(double seconds) {
  const double ms = std::ceil(seconds * 1000);
  return ms >= INT_MAX ? INT_MAX : ms < 1 ? 1 : static_cast<int>(ms);
}

SolveCall prepare(glp_prob* problem, bool presolve, double seconds_left, SearchWatch* watch) {
  SolveCall call;
  call.problem = problem;
  call.mip = glp_get_num_int(problem) > 0;
  call.presolve = presolve;
  call.simplex_code = call.search_code = call.relaxation_code = -1;
  call.relaxation_status = -1;
  glp_init_smcp(&call.simplex);
  call.simplex.msg_lev = GLP_MSG_OFF;
  call.simplex.presolve = presolve ? GLP_ON : GLP_OFF;
  glp_init_iocp(&call.search);
  call.search.msg_lev = GLP_MSG_OFF;
  call.search.presolve = presolve ? GLP_ON : GLP_OFF;
  apply_search_settings(call.search);
  call.search.cb_func = watch_search;
  call.search.cb_info = watch;
  if (seconds_left > 0) call.simplex.tm_lim = call.search.tm_lim = milliseconds(seconds_left);
  return call;
}

SolveStop stop_of(int code) {
  if (code == GLP_ETMLIM) return SolveStop::time_limit;
  if (code == GLP_ESTOP) return SolveStop::interrupted;
  return SolveStop::none;
}

SolveOutcome lp_outcome(int status) {
  switch (status) {
    case GLP_OPT:
      return SolveOutcome::optimal;
    case GLP_NOFEAS:
      return SolveOutcome::infeasible;
    case GLP_UNBND:
      return SolveOutcome::unbounded;
    default:
      return SolveOutcome::no_solution;
  }
}

// The outcome a presolver's "no solution" stands for, told by the relaxation
// solved without it: for an LP that relaxation is the model itself.
void classify(const SolveCall& call, SolveResult& result) {
  if (call.relaxation_code == GLP_ETMLIM) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::time_limit;
    return;
  }
  if (call.relaxation_code != 0) {
    result.detail = failure_reason(call.relaxation_code);
    return;
  }
  if (call.relaxation_status == GLP_OPT && call.mip) {
    result.outcome = call.search_code == GLP_ENOPFS ? SolveOutcome::integer_infeasible
                                                    : SolveOutcome::no_solution;
    return;
  }
  result.outcome = lp_outcome(call.relaxation_status);
  if (result.outcome == SolveOutcome::optimal) result.objective = glp_get_obj_val(call.problem);
}

SolveOutcome mip_outcome(int status) {
  switch (status) {
    case GLP_OPT:
      return SolveOutcome::optimal;
    case GLP_FEAS:
      return SolveOutcome::feasible;
    case GLP_NOFEAS:
      return SolveOutcome::integer_infeasible;
    default:
      return SolveOutcome::no_solution;
  }
}

// What came of a call that the library returned from.
SolveResult outcome_of(const SolveCall& call) {
  SolveResult result;
  result.mip = call.mip != 0;
  glp_prob* problem = call.problem;
  if (call.relaxation_code >= 0) {
    classify(call, result);
    return result;
  }
  const int simplex_code = call.simplex_code;
  if (simplex_code == GLP_ETMLIM) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::time_limit;
    return result;
  }
  if (simplex_code > 0) {
    result.detail = failure_reason(simplex_code);
    return result;
  }
  if (!call.mip || call.search_code < 0) {
    // An LP, or a MIP whose relaxation had no optimum.
    result.outcome = lp_outcome(glp_get_status(problem));
    result.objective = glp_get_obj_val(problem);
    return result;
  }
  const int code = call.search_code;
  if (code != 0 && code != GLP_ETMLIM && code != GLP_EMIPGAP && code != GLP_ESTOP) {
    result.detail = failure_reason(code);
    return result;
  }
  result.stop = stop_of(code);
  result.outcome = mip_outcome(glp_mip_status(problem));
  result.objective = glp_mip_obj_val(problem);
  return result;
}

// Tells whether the objective and every value of the solution are finite.
bool solution_is_finite(glp_prob* problem, const SolveResult& result) {
  if (!std::isfinite(result.objective)) return false;
  const int rows = glp_get_num_rows(problem);
  for (int i = 1; i <= rows; ++i) {
    const double value = result.mip ? glp_mip_row_val(problem, i) : glp_get_row_prim(problem, i);
    if (!std::isfinite(value)) return false;
  }
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) {
    const double value = result.mip ? glp_mip_col_val(problem, j) : glp_get_col_prim(problem, j);
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// The library's message from its captured output: its lines joined.
std::string library_message(const std::string& output) {
  std::string message;
  for (const std::string_view line : output_lines(output)) {
    if (!message.empty()) message += "; ";
    message += line;
  }
  return message.empty() ? "the library raised an error" : message;
}

struct Attempt {
  bool library_failed = false;  // the environment was freed; the problem is gone
  std::string message;          // the library's message when it failed
  SolveResult result;
};

Attempt try_solve(GlpkModel& m, bool presolve, double seconds_left, const GlpkMonitor& monitor,
                  double started) {
  Attempt a;
  SearchWatch watch{&monitor, started, seconds_now() + monitor.progress_interval};
  SolveCall call = prepare(m.problem.get(), presolve, seconds_left, &watch);
  GlpkCapture capture;  // keeps any library message off the real output
  if (run_guarded(&call)) {
    a.result = outcome_of(call);
    return a;
  }
  a.library_failed = true;
  a.message = library_message(capture.text());
  // Freeing the environment frees every object of the library, the
  // model's problem among them.
  static_cast<void>(m.problem.release());
  glp_free_env();
  return a;
}

// The figures that tell whether a file read again holds the same model.
struct ModelShape {
  int rows, columns, integers, nonzeros;
  bool operator==(const ModelShape& other) const {
    return rows == other.rows && columns == other.columns && integers == other.integers &&
           nonzeros == other.nonzeros;
  }
};

ModelShape shape_of(glp_prob* problem) {
  return {glp_get_num_rows(problem), glp_get_num_cols(problem), glp_get_num_int(problem),
          glp_get_num_nz(problem)};
}

// Reads m's file again after the library's environment was freed. Returns
// an empty string, or why the model could not be had again (m.problem is
// then null).
std::string read_again(GlpkModel& m, const ModelShape& shape) {
  try {
    GlpkModel again = read_lp_glpk(m.file_name);
    if (!(shape_of(again.problem.get()) == shape))
      return "the file '" + m.file_name + "' changed since it was read";
    m = std::move(again);
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

SolveResult failed(std::string detail) {
  SolveResult result;
  result.detail = std::move(detail);
  return result;
}

}  // namespace

SolveResult solve(GlpkModel& m, const GlpkSettings& settings, const GlpkMonitor& monitor) {
  const double started = seconds_now();
  const auto seconds_left = [&]() -> double {
    if (settings.time_limit <= 0) return 0;
    const double left = settings.time_limit - (seconds_now() - started);
    return left > 0.001 ? left : 0.001;
  };
  const ModelShape shape = shape_of(m.problem.get());
  Attempt a = try_solve(m, settings.presolve, seconds_left(), monitor, started);
  if (a.library_failed && settings.presolve) {
    if (monitor.log)
      monitor.log("The presolver failed (" + a.message + "); solving without presolvers.");
    const std::string not_read = read_again(m, shape);
    if (!not_read.empty()) return failed(a.message + "; reading the model again: " + not_read);
    a = try_solve(m, false, seconds_left(), monitor, started);
  }
  if (a.library_failed) {
    // Keep the model loaded for the commands that follow when the file allows.
    const std::string not_read = read_again(m, shape);
    return failed(not_read.empty() ? a.message
                                   : a.message + "; reading the model again: " + not_read);
  }
  if (has_solution(a.result) && !solution_is_finite(m.problem.get(), a.result))
    return failed("numerical failure: the solution holds values that are not finite");
  return a.result;
}

bool has_solution(const SolveResult& result) {
  return result.outcome == SolveOutcome::optimal || result.outcome == SolveOutcome::feasible;
}

void append_objective(std::string& out, const SolveResult& result) {
  if (result.mip && is_near_integer(result.objective))
    append_integer(out, result.objective);
  else
    append_number(out, result.objective);
}

void append_column_value(std::string& out, glp_prob* problem, const SolveResult& result,
                         int column) {
  if (!result.mip)
    append_number(out, glp_get_col_prim(problem, column));
  else if (glp_get_col_kind(problem, column) == GLP_CV)
    append_number(out, glp_mip_col_val(problem, column));
  else
    append_integer(out, glp_mip_col_val(problem, column));
}

std::string describe(const SolveResult& result) {
  std::string objective;
  append_objective(objective, result);
  std::string stopped;
  if (result.stop == SolveStop::time_limit)
    stopped = "Time limit reached; ";
  else if (result.stop == SolveStop::interrupted)
    stopped = "Search interrupted; ";
  switch (result.outcome) {
    case SolveOutcome::optimal:
      return std::string(result.mip ? "Integer optimal" : "Optimal") +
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
      return stopped.empty()
                 ? "No feasible solution found."
                 : stopped + (result.mip ? "no integer feasible solution found." : "no solution.");
    case SolveOutcome::error:
      break;
  }
  return "solver failed: " + result.detail;
}

std::string progress_line(double seconds, int explored, int open, double best_integer, double bound,
                          double gap) {
  // Ten significant digits: enough to follow a search, short enough to read.
  const auto number = [](const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::string(text);
  };
  std::string line = "Search: " + number("%.0f", seconds) + " s, " + std::to_string(explored) +
                     (explored == 1 ? " node" : " nodes") + " explored, " + std::to_string(open) +
                     " open; ";
  line += std::isnan(best_integer) ? "no integer solution yet"
                                   : "best integer " + number("%.10g", best_integer);
  if (!std::isnan(bound)) line += ", bound " + number("%.10g", bound);
  if (std::isfinite(gap)) line += ", gap " + number("%.2f", gap * 100) + "%";
  line += '.';
  return line;
}

}  // namespace mipshell
