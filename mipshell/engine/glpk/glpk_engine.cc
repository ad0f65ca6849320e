#include "mipshell/engine/glpk/glpk_engine.h"

#include <glpk.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "mipshell/engine/number_range.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/engine/work_budget.h"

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
  // Where an LP's sensitivity ranges go at its optimum, one per column and
  // one per row, when the settings ask for them (wants_ranges). ranged is
  // set once they are all there.
  bool wants_ranges;
  double* cost_lower;
  double* cost_upper;
  double* rhs_lower;
  double* rhs_upper;
  bool ranged;
  // The search as the callback last saw it, for the answer's figures once
  // the library has freed its tree: the nodes created and those still
  // active, the simplex iterations of the problem it searches (the
  // presolved one, whose count the library does not carry back) and the
  // best bound (NaN while there is none), taken at most every
  // kBoundInterval seconds since finding it costs a pass over the active
  // nodes; next_bound is when it is due.
  int total_nodes;
  int active_nodes;
  int search_iterations;
  double bound;
  double next_bound;
  // The MIP start as the library counts columns, from index 1; null for
  // none. It is offered at the first request for a heuristic solution.
  const double* start;
  bool start_offered;
  double first_incumbent;      // the objective of the search's first incumbent; NaN before it
  long long work_limit;        // the iterations the search may spend; 0 for no limit
  bool work_limit_reached;     // set when the search was stopped for it
  WorkMeter* meter;            // counts the search's work at each callback
  long long callbacks;         // calls of the callback so far
  long long work_of_callback;  // what each call adds to the count of work
};

// Seconds between two readings of the search's best bound: a bound read
// that long before the search stops is still a bound, only a little weaker.
constexpr double kBoundInterval = 0.05;

// Records what the answer's figures need from the search at one call of the
// callback, reading the bound afresh where `ending`: where the callback
// itself ends the search.
void record_search(glp_tree* tree, GlpkSolve& solve, bool ending) {
  int active = 0, in_tree = 0, total = 0;
  glp_ios_tree_size(tree, &active, &in_tree, &total);
  solve.total_nodes = total;
  solve.active_nodes = active;
  solve.search_iterations = glp_get_it_cnt(glp_ios_get_prob(tree));
  const double now = seconds_now();
  if (!ending && now < solve.next_bound) return;
  solve.next_bound = now + kBoundInterval;
  const int best_node = glp_ios_best_node(tree);
  solve.bound = best_node != 0 ? glp_ios_node_bound(tree, best_node) : NAN;
}

// What a call of the callback adds to the search's count of work besides
// its iterations: the library's heuristics at the root call back again and
// again with hardly an iteration between (mitre: 7000 calls in 12 s, 1500
// iterations), so iterations alone would hold the race (solve.h) there.
constexpr long long kWorkOfCallback = 10;

// On models of up to kMostEntriesOfSmallSearch coefficients (work_budget.h)
// a call counts kWorkOfSmallCallback: there a call
// costs next to nothing and ten would count GLPK's search at 2 to 5 us a
// unit where CBC's costs 15 to 60 us, so that the race waited for CBC long
// after GLPK had answered. Measured with cuts, GLPK's examples: jssp 7409
// iterations and 5971 calls in 0.35 s, magic 4569 and 2678 in 0.15 s, misp
// 2845 and 1700 in 0.09 s; with one a call GLPK's unit costs 15 to 26 us
// there, and magic and misp end within the first budget.
constexpr long long kWorkOfSmallCallback = 1;

// Beyond this a number in the library's output is no count of iterations.
constexpr long long kMostCountedIterations = 1000000000000LL;

// Called by the library during branch and cut. Every library call comes
// before any object with a destructor exists, so an error raised inside
// one passes over no such object.
void watch_search(glp_tree* tree, void* info) {
  GlpkSolve& solve = *static_cast<GlpkSolve*>(info);
  const SolveMonitor& monitor = *solve.monitor;
  if (monitor.stop != nullptr && *monitor.stop != 0) {
    record_search(tree, solve, true);
    glp_ios_terminate(tree);
    return;
  }
  record_search(tree, solve, false);
  // The library calls back between its LP solves, never inside one: a
  // search can pass its budget by the work of one LP (its root's).
  ++solve.callbacks;
  solve.meter->seen(glp_get_it_cnt(glp_ios_get_prob(tree)) +
                    solve.work_of_callback * solve.callbacks);
  if (solve.work_limit > 0 && solve.meter->total() > solve.work_limit) {
    // Carried on in another process, from here: there the search goes on
    // without the limit.
    if (monitor.carry_on && monitor.carry_on()) {
      solve.work_limit = 0;
      return;
    }
    solve.work_limit_reached = true;
    record_search(tree, solve, true);
    glp_ios_terminate(tree);
    return;
  }
  if (solve.node_limit > 0 && solve.total_nodes - solve.active_nodes >= solve.node_limit) {
    solve.node_limit_reached = true;
    record_search(tree, solve, true);
    glp_ios_terminate(tree);
    return;
  }
  if (solve.start != nullptr && !solve.start_offered && glp_ios_reason(tree) == GLP_IHEUR) {
    solve.start_offered = true;
    // The library refuses a point that breaks the model or is no better
    // than its incumbent; the first incumbent below tells which.
    glp_ios_heur_sol(tree, solve.start);
  }
  if (std::isnan(solve.first_incumbent)) {
    glp_prob* problem = glp_ios_get_prob(tree);
    const int status = glp_mip_status(problem);
    if (status == GLP_FEAS || status == GLP_OPT) solve.first_incumbent = glp_mip_obj_val(problem);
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

// The library's limit of a range, -DBL_MAX or DBL_MAX for none, as the
// shell's.
double range_limit(double value) {
  return value <= -DBL_MAX ? -kInfinity : value >= DBL_MAX ? kInfinity : value;
}

// The library's range of `figure` (a coefficient, a bound), its limits as the
// shell's. On a dual degenerate basis the library's ratio tests, run with
// reduced costs that are 0 only within its tolerance, can put a limit on
// the wrong side of the figure (0.0061 as the lowest right-hand side of a
// row at 0); there the figure has no room on that side.
void take_range(double figure, double* lower, double* upper) {
  *lower = std::min(range_limit(*lower), figure);
  *upper = std::max(range_limit(*upper), figure);
}

// The right-hand side range of basic row `i`: the bound that row_slack
// measures from may move up without limit from the activity (an upper
// bound, also that of a ranged row) or down from it (a lower bound); an
// equality's only where the activity stands, a free row's anywhere.
void basic_row_range(glp_prob* problem, int i, double* lower, double* upper) {
  const double activity = glp_get_row_prim(problem, i);
  *lower = -kInfinity;
  *upper = kInfinity;
  switch (glp_get_row_type(problem, i)) {
    case GLP_UP:
    case GLP_DB:
      *lower = activity;
      break;
    case GLP_LO:
      *upper = activity;
      break;
    case GLP_FX:
      *lower = *upper = activity;
      break;
    default:
      break;
  }
}

// The objective coefficient range of nonbasic column `j`, which the
// library's analysis leaves to the caller: the basis stays optimal while
// the column's reduced cost, which moves with its coefficient, keeps the
// sign its bound needs (at a minimum >= 0 at the lower bound, <= 0 at the
// upper; at a maximum the reverse). A fixed column's may be any, a free
// one's only where it stands.
void nonbasic_cost_range(glp_prob* problem, int j, bool maximize, double* lower, double* upper) {
  const double coefficient = glp_get_obj_coef(problem, j);
  const double at_zero = coefficient - glp_get_col_dual(problem, j);
  *lower = -kInfinity;
  *upper = kInfinity;
  switch (glp_get_col_stat(problem, j)) {
    case GLP_NL:
      (maximize ? *upper : *lower) = at_zero;
      break;
    case GLP_NU:
      (maximize ? *lower : *upper) = at_zero;
      break;
    case GLP_NF:
      *lower = *upper = coefficient;
      break;
    default:
      break;
  }
  // A reduced cost of the wrong sign within the library's tolerance leaves
  // the coefficient no room on that side.
  *lower = std::min(*lower, coefficient);
  *upper = std::max(*upper, coefficient);
}

// The sensitivity ranges of the LP's optimal basis, by the library's
// analysis of each basic column's objective coefficient and each nonbasic row's
// active bound, which need the basis factorised (a presolved solve leaves
// it without factors). Leaves them out where the basis cannot be factorised.
void analyze_ranges(GlpkSolve* solve) {
  glp_prob* problem = solve->problem;
  if (!solve->wants_ranges || glp_get_status(problem) != GLP_OPT) return;
  if (!glp_bf_exists(problem) && glp_factorize(problem) != 0) return;
  const int rows = glp_get_num_rows(problem), columns = glp_get_num_cols(problem);
  int var1 = 0, var2 = 0;
  double value1 = 0, value2 = 0;
  for (int i = 1; i <= rows; ++i) {
    double* lower = &solve->rhs_lower[i - 1];
    double* upper = &solve->rhs_upper[i - 1];
    const int status = glp_get_row_stat(problem, i);
    if (status == GLP_BS) {
      basic_row_range(problem, i, lower, upper);
    } else if (status == GLP_NF) {
      *lower = -kInfinity;
      *upper = kInfinity;
    } else {
      glp_analyze_bound(problem, i, lower, &var1, upper, &var2);
      const double bound =
          status == GLP_NU ? glp_get_row_ub(problem, i) : glp_get_row_lb(problem, i);
      take_range(bound, lower, upper);
    }
  }
  const bool maximize = glp_get_obj_dir(problem) == GLP_MAX;
  for (int j = 1; j <= columns; ++j) {
    double* lower = &solve->cost_lower[j - 1];
    double* upper = &solve->cost_upper[j - 1];
    if (glp_get_col_stat(problem, j) == GLP_BS) {
      glp_analyze_coef(problem, rows + j, lower, &var1, &value1, upper, &var2, &value2);
      take_range(glp_get_obj_coef(problem, j), lower, upper);
    } else {
      nonbasic_cost_range(problem, j, maximize, lower, upper);
    }
  }
  solve->ranged = true;
}

void run_solve(GlpkSolve* solve) {
  if (solve->presolve) {
    if (solve->has_integers) {
      solve->search_code = glp_intopt(solve->problem, &solve->search);
      classify_no_solution(solve, solve->search_code);
    } else {
      solve->simplex_code = glp_simplex(solve->problem, &solve->simplex);
      classify_no_solution(solve, solve->simplex_code);
      if (solve->simplex_code == 0) analyze_ranges(solve);
    }
    return;
  }
  int status = 0;
  solve->simplex_code = solve_plain_relaxation(solve, &status);
  if (solve->has_integers && solve->simplex_code == 0 && status == GLP_OPT) {
    solve->search_code = glp_intopt(solve->problem, &solve->search);
  } else if (!solve->has_integers && solve->simplex_code == 0) {
    analyze_ranges(solve);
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
// give. A MIP start (`start`, counted from 1, or null) is of the model's own
// columns, which the library's callback sees only without its MIP
// presolver: a search with a start runs without it.
void prepare(GlpkSolve* solve, bool has_integers, bool cuts, const SolveSettings& settings,
             double seconds_left, const SolveMonitor& monitor, double started,
             const double* start) {
  const bool presolve = settings.presolve && (start == nullptr || !has_integers);
  solve->problem = nullptr;
  solve->has_integers = has_integers;
  solve->presolve = presolve;
  solve->simplex_code = solve->search_code = solve->relaxation_code = -1;
  solve->relaxation_status = -1;
  glp_init_smcp(&solve->simplex);
  solve->simplex.msg_lev = GLP_MSG_OFF;
  if (monitor.progress) {
    // The simplex method has no callback: its own progress lines, which it
    // writes every out_frq milliseconds once out_dly have passed, come
    // through the capture below and become the monitor's progress.
    solve->simplex.msg_lev = GLP_MSG_ON;
    solve->simplex.out_frq = solve->simplex.out_dly = milliseconds(monitor.progress_interval);
  }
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
  solve->cost_lower = solve->cost_upper = solve->rhs_lower = solve->rhs_upper = nullptr;
  solve->wants_ranges = solve->ranged = false;
  solve->total_nodes = solve->active_nodes = solve->search_iterations = 0;
  solve->bound = NAN;
  solve->next_bound = 0;
  solve->start = has_integers ? start : nullptr;
  solve->start_offered = false;
  solve->first_incumbent = NAN;
  solve->work_limit = settings.work_limit;
  solve->work_limit_reached = false;
  solve->callbacks = 0;
  // The library's simplex method stops at its own limit of iterations, and
  // the search's callback at the budget.
  if (settings.work_limit > 0) {
    solve->simplex.it_lim =
        settings.work_limit >= INT_MAX ? INT_MAX : static_cast<int>(settings.work_limit);
  }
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
  if (simplex_code == GLP_EITLIM) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::work_limit;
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

// The answer's figures: the simplex iterations, and for a MIP the nodes of
// its search (every node created where the search emptied its tree, those
// explored where it stopped early) and its best bound (the objective where
// it proved its point optimal). After take_values.
void take_figures(const GlpkSolve& solve, Values values, Solution& result) {
  result.iterations = std::max(glp_get_it_cnt(solve.problem), solve.search_iterations);
  if (!solve.has_integers) return;
  result.nodes =
      solve.search_code == 0 ? solve.total_nodes : solve.total_nodes - solve.active_nodes;
  if (result.outcome == SolveOutcome::optimal) {
    result.best_bound = result.objective;
  } else if (values == Values::search) {
    result.best_bound = solve.bound;
  }
}

// One progress line of the library's simplex method, as it writes it
// ("*  1334: obj =   6.942434086e+03 inf =   2.220e-16 (430)": '*' once
// primal feasible, '#' in the dual method's second phase, "sum" in place of
// "obj" in its first), as the monitor's progress; nothing for any other
// text.
std::optional<SolveProgress> simplex_progress(const char* text) {
  char marker = 0;
  long long iterations = 0;
  char what[4] = {};
  double value = 0, infeasibility = 0;
  if (std::sscanf(text, "%c%lld: %3s = %lf inf = %lf", &marker, &iterations, what, &value,
                  &infeasibility) != 5 ||
      (marker != ' ' && marker != '*' && marker != '#')) {
    return std::nullopt;
  }
  const std::string_view kind(what);
  if (kind != "obj" && kind != "sum") return std::nullopt;
  SolveProgress progress;
  progress.simplex = true;
  progress.iterations = iterations;
  progress.objective = kind == "obj" ? value : NAN;
  progress.infeasibility = marker == '*' ? 0 : infeasibility;
  return progress;
}

// The count of a line of the simplex method's progress, as in
// " *  1615: obj = ..."; -1 for any other text.
long long progress_count(std::string_view text) {
  std::size_t at = text.find_first_not_of(" *");
  if (at == std::string_view::npos || text[at] < '0' || text[at] > '9') return -1;
  long long count = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    count = count * 10 + (text[at] - '0');
    if (count > kMostCountedIterations) return -1;
  }
  return at < text.size() && text[at] == ':' ? count : -1;
}

// Everything the library prints while a capture is installed, so that its
// messages stay off the real output and an error's message can be reported;
// but the simplex method's progress lines, which go to the monitor of
// `solve`, every progress_interval seconds at most, and where `meter` is
// set, the counts of those lines go to it too.
struct Capture {
  std::string text;
  GlpkSolve* solve;
  WorkMeter* meter = nullptr;
  bool in_progress_line = false;  // the rest of a progress line comes in pieces
  explicit Capture(GlpkSolve* of) : solve(of) { glp_term_hook(&Capture::receive, this); }
  ~Capture() { glp_term_hook(nullptr, nullptr); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  static int receive(void* self, const char* text) {
    static_cast<Capture*>(self)->take(text);
    return 1;  // non-zero: the library prints nothing itself
  }
  void take(const char* piece) {
    const bool ends_line = std::strchr(piece, '\n') != nullptr;
    if (in_progress_line) {
      in_progress_line = !ends_line;
      return;
    }
    const SolveMonitor& monitor = *solve->monitor;
    std::optional<SolveProgress> progress;
    if (monitor.progress) progress = simplex_progress(piece);
    const long long count =
        progress ? progress->iterations : (meter != nullptr ? progress_count(piece) : -1);
    if (!progress && count < 0) {
      text += piece;
      return;
    }
    in_progress_line = !ends_line;
    if (meter != nullptr && count >= 0) meter->seen(count);
    if (!progress) return;
    const double now = seconds_now();
    if (now < solve->next_report) return;
    solve->next_report = now + monitor.progress_interval;
    progress->seconds = now - solve->started;
    monitor.progress(*progress);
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

// The part of the library's captured output that tells of its error: all of
// it, but where the simplex method's messages are on (for its progress
// lines, simplex.msg_lev), which come before the error, only the line
// before the library's last "Error detected in file" and that line on.
std::string_view error_part(std::string_view output, bool chatty) {
  if (!chatty) return output;
  const std::size_t detected = output.rfind("Error detected in file");
  if (detected == std::string_view::npos) return output;
  std::size_t start = detected;
  // Back over the line end before the error's line, then to the start of the line before.
  if (start > 0) --start;
  while (start > 0 && output[start - 1] != '\n') --start;
  return output.substr(start);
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
  std::vector<double> start;
  if (!settings.start.empty() &&
      settings.start.size() == static_cast<std::size_t>(m.column_count())) {
    start.push_back(0);  // index 0 of the library's arrays is unused
    start.insert(start.end(), settings.start.begin(), settings.start.end());
  }
  GlpkSolve solve;
  prepare(&solve, search, m.column_count() <= kMostColumnsForCuts, settings, seconds_left, monitor,
          started, start.empty() ? nullptr : start.data());
  solve.work_of_callback =
      m.rows.entries() <= kMostEntriesOfSmallSearch ? kWorkOfSmallCallback : kWorkOfCallback;
  // The ranges' room, made before the guarded part, which the error hook's
  // longjmp may leave.
  std::vector<double> cost_lower, cost_upper, rhs_lower, rhs_upper;
  if (settings.ranges && !search) {
    const std::size_t columns = static_cast<std::size_t>(m.column_count());
    const std::size_t rows = static_cast<std::size_t>(m.row_count());
    cost_lower.resize(columns);
    cost_upper.resize(columns);
    rhs_lower.resize(rows);
    rhs_upper.resize(rows);
    solve.cost_lower = cost_lower.data();
    solve.cost_upper = cost_upper.data();
    solve.rhs_lower = rhs_lower.data();
    solve.rhs_upper = rhs_upper.data();
    solve.wants_ranges = true;
  }
  Capture capture(&solve);
  WorkMeter meter(monitor);
  solve.meter = &meter;
  // An LP's simplex method calls nothing back; its lines of progress, which
  // it prints every tenth of a second and once more as it ends, with the
  // final count, tell a race (solve.h) how far it has come.
  if (monitor.work && !search) {
    solve.simplex.msg_lev = GLP_MSG_ON;
    solve.simplex.out_frq = 100;
    solve.simplex.out_dly = 0;
    capture.meter = &meter;
  }
  glp_prob* problem = build_problem(m);
  solve.problem = problem;
  if (run_guarded(&solve)) {
    const Values values = outcome_of(solve, a.result);
    take_values(problem, search, values, a.result);
    take_figures(solve, values, a.result);
    if (solve.node_limit_reached) a.result.stop = SolveStop::node_limit;
    if (solve.ranged && has_solution(a.result)) {
      a.result.column_cost_lower = std::move(cost_lower);
      a.result.column_cost_upper = std::move(cost_upper);
      a.result.row_rhs_lower = std::move(rhs_lower);
      a.result.row_rhs_upper = std::move(rhs_upper);
    }
    a.result.first_incumbent = solve.first_incumbent;
    if (solve.work_limit_reached) a.result.stop = SolveStop::work_limit;
    // The search's count, which the callback saw, or the simplex method's on
    // the problem itself (an LP's, or a relaxation's without presolver).
    meter.seen(glp_get_it_cnt(problem));
    a.result.work = meter.total();
    glp_delete_prob(problem);
    return a;
  }
  a.library_failed = true;
  a.message = library_message(error_part(capture.text, solve.simplex.msg_lev != GLP_MSG_OFF));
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
