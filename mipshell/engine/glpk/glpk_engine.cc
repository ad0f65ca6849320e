#include "mipshell/engine/glpk/glpk_engine.h"

#include <glpk.h>

#include <climits>
#include <cmath>
#include <csetjmp>
#include <string_view>
#include <vector>

#include "mipshell/engine/number_range.h"
#include "mipshell/engine/solve_clock.h"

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

// The library's bound type of [`lower`, `upper`], infinities meaning no bound.
int bound_type(double lower, double upper) {
  const bool has_lower = std::isfinite(lower), has_upper = std::isfinite(upper);
  if (has_lower && has_upper) return lower == upper ? GLP_FX : GLP_DB;
  if (has_lower) return GLP_LO;
  if (has_upper) return GLP_UP;
  return GLP_FR;
}

// Builds the library's problem of `m` in bulk: all rows and columns at once,
// bounds and kinds one by one, the whole matrix in one call. Entries of one
// column repeated in a row are summed (the library refuses repeated
// indices). The bounds of integer columns are rounded inwards, as the
// library refuses fractional ones; the check of the answer holds the point
// to the bounds as given. Names are of no use to the library.
glp_prob* build_problem(const Model& m) {
  glp_prob* problem = glp_create_prob();
  glp_set_obj_dir(problem, m.sense == ObjectiveSense::maximize ? GLP_MAX : GLP_MIN);
  glp_set_obj_coef(problem, 0, m.objective_constant);
  const int rows = m.row_count(), columns = m.column_count();
  if (rows > 0) glp_add_rows(problem, rows);
  if (columns > 0) glp_add_cols(problem, columns);
  for (int i = 0; i < rows; ++i) {
    const double lower = m.row_lower[static_cast<std::size_t>(i)];
    const double upper = m.row_upper[static_cast<std::size_t>(i)];
    glp_set_row_bnds(problem, i + 1, bound_type(lower, upper), lower, upper);
  }
  for (int j = 0; j < columns; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    const auto [lower, upper] = effective_bounds(m, j);
    if (is_integer_kind(m.column_kind[k])) glp_set_col_kind(problem, j + 1, GLP_IV);
    glp_set_col_bnds(problem, j + 1, bound_type(lower, upper), lower, upper);
    glp_set_obj_coef(problem, j + 1, m.objective[k]);
  }
  // Index 0 of the library's arrays is unused.
  std::vector<int> row_index(1), column_index(1);
  std::vector<double> value(1);
  row_index.reserve(m.rows.entries() + 1);
  column_index.reserve(m.rows.entries() + 1);
  value.reserve(m.rows.entries() + 1);
  std::vector<std::size_t> position(static_cast<std::size_t>(columns), 0);  // 0: not in this row
  for (int i = 0; i < rows; ++i) {
    const std::size_t row_start = value.size();
    for (std::size_t e = m.rows.begin(i); e < m.rows.end(i); ++e) {
      const std::size_t column = static_cast<std::size_t>(m.rows.column[e]);
      if (position[column] >= row_start) {
        value[position[column]] += m.rows.value[e];
        continue;
      }
      position[column] = value.size();
      row_index.push_back(i + 1);
      column_index.push_back(m.rows.column[e] + 1);
      value.push_back(m.rows.value[e]);
    }
  }
  glp_load_matrix(problem, static_cast<int>(value.size()) - 1, row_index.data(),
                  column_index.data(), value.data());
  // The library's lists of each row's and column's entries in ascending
  // order, as its own LP reader leaves them: the order steers the simplex
  // method's pivots, and unsorted lists made hard MIPs two to five times
  // slower (tsp 0.47 s against 0.20 s, magic 0.78 s against 0.32 s).
  glp_sort_matrix(problem);
  return problem;
}

// One solve with the library on a built problem: its parameters, what the
// branch-and-cut callback watches the search with, and what the library
// returned. Plain data, as the guarded part below and the callback work on
// it and may be left by the error hook's longjmp, which must pass over no
// object with a destructor.
struct GlpkSolve {
  glp_prob* problem;
  glp_smcp simplex;
  glp_iocp search;   // its callback's data is this solve
  int has_integers;  // branch and cut follows the relaxation
  int presolve;
  int simplex_code;       // what glp_simplex returned; -1 when it did not run
  int search_code;        // what glp_intopt returned; -1 when it did not run
  int relaxation_code;    // the relaxation solved without presolver to classify
  int relaxation_status;  // a presolver's verdict of no solution; -1: not solved
  const SolveMonitor* monitor;
  double started;           // seconds_now() when the solve began
  double next_report;       // seconds_now() at which the next progress report is due
  int node_limit;           // the nodes the search may explore; 0 for no limit
  bool node_limit_reached;  // set when the search was stopped for it
};

// Called by the library during branch and cut. Every library call comes
// before any object with a destructor exists, so an error raised inside
// one passes over no such object.
void watch_search(glp_tree* tree, void* info) {
  GlpkSolve& solve = *static_cast<GlpkSolve*>(info);
  const SolveMonitor& monitor = *solve.monitor;
  if (monitor.stop != nullptr && *monitor.stop != 0) {
    glp_ios_terminate(tree);
    return;
  }
  if (solve.node_limit > 0) {
    int active = 0, in_tree = 0, total = 0;
    glp_ios_tree_size(tree, &active, &in_tree, &total);
    if (total - active >= solve.node_limit) {
      solve.node_limit_reached = true;
      glp_ios_terminate(tree);
      return;
    }
  }
  // At any point of the search, as a dive down the tree never selects a node.
  if (!monitor.progress) return;
  const double now = seconds_now();
  if (now < solve.next_report) return;
  solve.next_report = now + monitor.progress_interval;
  int active = 0, in_tree = 0, total = 0;
  glp_ios_tree_size(tree, &active, &in_tree, &total);
  glp_prob* problem = glp_ios_get_prob(tree);
  const int status = glp_mip_status(problem);
  SolveProgress progress;
  progress.seconds = now - solve.started;
  progress.explored = total - active;
  progress.open = active;
  progress.best_integer = status == GLP_FEAS || status == GLP_OPT ? glp_mip_obj_val(problem) : NAN;
  const int best_node = glp_ios_best_node(tree);
  progress.bound = best_node != 0 ? glp_ios_node_bound(tree, best_node) : NAN;
  progress.gap = std::isnan(progress.best_integer) ? NAN : glp_ios_mip_gap(tree);
  monitor.progress(progress);
}

// The relaxation without presolver, from a scaled problem and a crash basis.
int solve_plain_relaxation(GlpkSolve* solve, int* status) {
  glp_scale_prob(solve->problem, GLP_SF_AUTO);
  glp_adv_basis(solve->problem, 0);
  glp_smcp parameters = solve->simplex;
  parameters.presolve = GLP_OFF;
  const int code = glp_simplex(solve->problem, &parameters);
  *status = glp_get_status(solve->problem);
  return code;
}

// The library's presolvers answer "no primal (or dual) feasible solution"
// without telling infeasible, integer infeasible and unbounded apart; the
// relaxation without presolver does.
void classify_no_solution(GlpkSolve* solve, int code) {
  if (code != GLP_ENOPFS && code != GLP_ENODFS) return;
  solve->relaxation_code = solve_plain_relaxation(solve, &solve->relaxation_status);
}

void run_solve(GlpkSolve* solve) {
  if (solve->presolve) {
    if (solve->has_integers) {
      solve->search_code = glp_intopt(solve->problem, &solve->search);
      classify_no_solution(solve, solve->search_code);
    } else {
      solve->simplex_code = glp_simplex(solve->problem, &solve->simplex);
      classify_no_solution(solve, solve->simplex_code);
    }
    return;
  }
  int status = 0;
  solve->simplex_code = solve_plain_relaxation(solve, &status);
  if (solve->has_integers && solve->simplex_code == 0 && status == GLP_OPT) {
    solve->search_code = glp_intopt(solve->problem, &solve->search);
  }
}

void return_from_error(void* info) { std::longjmp(*static_cast<std::jmp_buf*>(info), 1); }

// Runs the solve with the library's error hook set to come back here.
// Returns false when the library raised an error: then its environment is
// in an undefined state and must be freed. Only plain data lives in this
// frame and in those the longjmp passes over.
bool run_guarded(GlpkSolve* solve) {
  std::jmp_buf back;
  if (setjmp(back) != 0) return false;
  glp_error_hook(return_from_error, &back);
  run_solve(solve);
  glp_error_hook(nullptr, nullptr);
  return true;
}

int milliseconds(double seconds) {
  const double ms = std::ceil(seconds * 1000);
  return ms >= INT_MAX ? INT_MAX : ms < 1 ? 1 : static_cast<int>(ms);
}

// The most columns of a model whose search gets the library's MIR and cover
// cuts. Chosen by timing (CPU seconds, 60 s limit, an unsolved model
// counted at the limit) every cut class alone and in pairs on the MIPs of
// the library's examples (35), of the real models with a definite answer
// (100) and on 16 hard MIPs. Against no cuts, MIR and cover cuts took, over
// the models that either way took 0.1 s or more, 0.53 of the time in
// geometric mean on the examples (total 75 s against 182 s), 0.89 on the
// real models (85 s against 85 s), and solved 9 hard MIPs in place of 7
// (484 s against 634 s). Gomory cuts on top solved as many hard MIPs (one
// other in place of one of these, 467 s) but took 0.72 of the time on the
// examples and 1.05 on the real models; cover cuts alone took 53 times as
// long on one real model, MIR cuts alone 19 times. No model above 3,000
// columns gained (of 6,000 to 10,700 columns, two took 1.6 and 3.8 times as
// long), and the generators' arrays, made before the root is solved, cost
// the driver's model at 10^6 compounds (2 million columns) a tenth more
// memory and 0.4 s for no cut: above this size the search has none.
constexpr int kMostColumnsForCuts = 5000;

// Branch and cut with the library's MIR and cover cuts where `cuts`, its
// other settings its defaults. Clique cuts stay off: the library's
// generator writes past the end of a heap block on some models. The MIP gap
// is the caller's, exact optimality by default. Sets up `solve` in place,
// since the callback's data is its address; the problem is the caller's to
// give.
void prepare(GlpkSolve* solve, bool has_integers, bool cuts, const SolveSettings& settings,
             double seconds_left, const SolveMonitor& monitor, double started) {
  const bool presolve = settings.presolve;
  solve->problem = nullptr;
  solve->has_integers = has_integers;
  solve->presolve = presolve;
  solve->simplex_code = solve->search_code = solve->relaxation_code = -1;
  solve->relaxation_status = -1;
  glp_init_smcp(&solve->simplex);
  solve->simplex.msg_lev = GLP_MSG_OFF;
  solve->simplex.presolve = presolve ? GLP_ON : GLP_OFF;
  glp_init_iocp(&solve->search);
  solve->search.msg_lev = GLP_MSG_OFF;
  solve->search.presolve = presolve ? GLP_ON : GLP_OFF;
  solve->search.mir_cuts = solve->search.cov_cuts = cuts ? GLP_ON : GLP_OFF;
  solve->search.cb_func = watch_search;
  solve->search.cb_info = solve;
  solve->search.mip_gap = settings.mip_gap;
  if (settings.strict) {
    solve->simplex.tol_bnd = kStrictTolerance;
    solve->search.tol_int = kStrictTolerance;
  }
  if (seconds_left > 0) solve->simplex.tm_lim = solve->search.tm_lim = milliseconds(seconds_left);
  solve->monitor = &monitor;
  solve->started = started;
  solve->next_report = seconds_now() + monitor.progress_interval;
  solve->node_limit = settings.node_limit;
  solve->node_limit_reached = false;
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

// Which of the library's solutions a result stands on.
enum class Values { none, simplex, search };

// The outcome a presolver's "no solution" stands for, told by the relaxation
// solved without it: for an LP that relaxation is the model itself.
Values classify(const GlpkSolve& solve, Solution& result) {
  if (solve.relaxation_code == GLP_ETMLIM) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::time_limit;
    return Values::none;
  }
  if (solve.relaxation_code != 0) {
    result.detail = failure_reason(solve.relaxation_code);
    return Values::none;
  }
  if (solve.relaxation_status == GLP_OPT && solve.has_integers) {
    result.outcome = solve.search_code == GLP_ENOPFS ? SolveOutcome::integer_infeasible
                                                     : SolveOutcome::no_solution;
    return Values::none;
  }
  result.outcome = lp_outcome(solve.relaxation_status);
  return Values::simplex;
}

// What came of a solve that the library returned from, and which of its
// solutions holds the point.
Values outcome_of(const GlpkSolve& solve, Solution& result) {
  if (solve.relaxation_code >= 0) return classify(solve, result);
  const int simplex_code = solve.simplex_code;
  if (simplex_code == GLP_ETMLIM) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::time_limit;
    return Values::none;
  }
  if (simplex_code > 0) {
    result.detail = failure_reason(simplex_code);
    return Values::none;
  }
  if (!solve.has_integers || solve.search_code < 0) {
    // An LP, or a MIP whose relaxation had no optimum.
    result.outcome = lp_outcome(glp_get_status(solve.problem));
    return Values::simplex;
  }
  const int code = solve.search_code;
  if (code != 0 && code != GLP_ETMLIM && code != GLP_EMIPGAP && code != GLP_ESTOP) {
    result.detail = failure_reason(code);
    return Values::none;
  }
  result.stop = stop_of(code);
  result.outcome = mip_outcome(glp_mip_status(solve.problem));
  return Values::search;
}

// The shell's status of a variable of the library's basis; a nonbasic
// variable whose bounds are equal is fixed, whichever bound the library
// says it is at.
BasisStatus basis_status(int status, int bound_type) {
  if (status == GLP_BS) return BasisStatus::basic;
  if (status == GLP_NS || bound_type == GLP_FX) return BasisStatus::fixed;
  if (status == GLP_NL) return BasisStatus::at_lower;
  if (status == GLP_NU) return BasisStatus::at_upper;
  return BasisStatus::free;
}

// The row duals, reduced costs and basis of the library's simplex
// solution. The library's duals already have the model's signs for both
// senses (d objective / d bound).
void take_basis(glp_prob* problem, Solution& result) {
  const int rows = glp_get_num_rows(problem), columns = glp_get_num_cols(problem);
  result.row_dual.resize(static_cast<std::size_t>(rows));
  result.row_status.resize(static_cast<std::size_t>(rows));
  for (int i = 1; i <= rows; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    result.row_dual[k] = glp_get_row_dual(problem, i);
    result.row_status[k] = basis_status(glp_get_row_stat(problem, i), glp_get_row_type(problem, i));
  }
  result.column_reduced_cost.resize(static_cast<std::size_t>(columns));
  result.column_status.resize(static_cast<std::size_t>(columns));
  for (int j = 1; j <= columns; ++j) {
    const std::size_t k = static_cast<std::size_t>(j - 1);
    result.column_reduced_cost[k] = glp_get_col_dual(problem, j);
    result.column_status[k] =
        basis_status(glp_get_col_stat(problem, j), glp_get_col_type(problem, j));
  }
}

// The point and objective of the solution the result stands on, when it
// has one, and for an LP (no `search`) its duals and basis.
void take_values(glp_prob* problem, bool search, Values values, Solution& result) {
  if (!has_solution(result)) return;
  const bool from_search = values == Values::search;
  result.objective = from_search ? glp_mip_obj_val(problem) : glp_get_obj_val(problem);
  const int columns = glp_get_num_cols(problem);
  result.column_value.resize(static_cast<std::size_t>(columns));
  for (int j = 1; j <= columns; ++j) {
    result.column_value[static_cast<std::size_t>(j - 1)] =
        from_search ? glp_mip_col_val(problem, j) : glp_get_col_prim(problem, j);
  }
  if (!search && values == Values::simplex) take_basis(problem, result);
}

// Everything the library prints while a capture is installed, so that its
// messages stay off the real output and an error's message can be reported.
struct Capture {
  std::string text;
  Capture() { glp_term_hook(&Capture::receive, this); }
  ~Capture() { glp_term_hook(nullptr, nullptr); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  static int receive(void* self, const char* text) {
    static_cast<Capture*>(self)->text += text;
    return 1;  // non-zero: the library prints nothing itself
  }
};

// The library's message from its captured output: its lines joined with
// "; ", without line ends and trailing blanks.
std::string library_message(std::string_view output) {
  std::string message;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (!message.empty()) message += "; ";
    message += line;
  }
  return message.empty() ? "the library raised an error" : message;
}

// What one solve with the library gave: its answer, or the library's
// failure.
struct GlpkAnswer {
  bool library_failed = false;  // the environment was freed
  std::string message;          // the library's message when it failed
  Solution result;
};

GlpkAnswer try_solve(const Model& m, const SolveSettings& settings, double seconds_left,
                     const SolveMonitor& monitor, double started) {
  GlpkAnswer a;
  const bool search = integer_column_count(m) > 0;
  GlpkSolve solve;
  prepare(&solve, search, m.column_count() <= kMostColumnsForCuts, settings, seconds_left, monitor,
          started);
  Capture capture;
  glp_prob* problem = build_problem(m);
  solve.problem = problem;
  if (run_guarded(&solve)) {
    take_values(problem, search, outcome_of(solve, a.result), a.result);
    if (solve.node_limit_reached) a.result.stop = SolveStop::node_limit;
    glp_delete_prob(problem);
    return a;
  }
  a.library_failed = true;
  a.message = library_message(capture.text);
  // Freeing the environment frees every object of the library, the
  // problem among them.
  glp_free_env();
  return a;
}

// What the engine refuses before the library sees the model.
std::string not_native(const Model& m) {
  if (const std::string part = first_special_part(m); !part.empty()) {
    return "the GLPK engine takes no " + part;
  }
  return number_out_of_range(m);
}

}  // namespace

Solution solve_with_glpk(const Model& m, const SolveSettings& settings,
                         const SolveMonitor& monitor) {
  const double started = seconds_now();
  if (std::string refused = not_native(m); !refused.empty()) {
    Solution result;
    result.detail = std::move(refused);
    return result;
  }
  GlpkAnswer a = try_solve(m, settings, time_left(settings, started), monitor, started);
  if (a.library_failed && settings.presolve) {
    if (monitor.note) {
      monitor.note("The presolver failed (" + a.message + "); solving without presolvers.");
    }
    SolveSettings without = settings;
    without.presolve = false;
    a = try_solve(m, without, time_left(settings, started), monitor, started);
  }
  if (a.library_failed) {
    Solution failed;
    failed.detail = a.message;
    return failed;
  }
  return a.result;
}

}  // namespace mipshell
