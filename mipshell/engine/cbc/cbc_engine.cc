#include "mipshell/engine/cbc/cbc_engine.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CbcSOS.hpp>
#include <CbcSolver.hpp>
#include <CbcTree.hpp>
#include <ClpSimplex.hpp>
#include <CoinError.hpp>
#include <CoinFinite.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "mipshell/engine/cbc/cbc_arguments.h"
#include "mipshell/engine/clp/clp_basis.h"
#include "mipshell/engine/clp/clp_ranges.h"
#include "mipshell/engine/clp/clp_watch.h"
#include "mipshell/engine/number_range.h"
#include "mipshell/engine/solve_clock.h"
#include "mipshell/engine/work_budget.h"

namespace mipshell {

namespace {

// What the engine refuses before the libraries see the model: all that is
// more than integer, binary and continuous columns, linear rows and SOS
// sets, and sets the library cannot take.
std::string not_native(const Model& m) {
  const bool semi = std::any_of(m.column_kind.begin(), m.column_kind.end(), [](ColumnKind kind) {
    return kind == ColumnKind::semi_continuous || kind == ColumnKind::semi_integer;
  });
  if (semi || m.indicator_count() > 0) return "the CBC engine takes no " + first_special_part(m);
  for (int k = 0; k < m.sos_count(); ++k) {
    if (std::string wrong = sos_set_fault(m, k); !wrong.empty()) return wrong;
    const std::string set = "SOS set '" + std::string(m.sos.names[k]) + "'";
    // The library's sets stop the program on a member below 0.
    for (std::size_t e = m.sos.members.begin(k); e < m.sos.members.end(k); ++e) {
      const int j = m.sos.members.column[e];
      if (!(m.column_lower[static_cast<std::size_t>(j)] >= 0)) {
        return "the CBC engine takes no " + set + " with a member that may be negative ('" +
               std::string(m.column_names[j]) + "')";
      }
    }
  }
  if (m.rows.entries() > static_cast<std::size_t>(INT_MAX)) {
    return "the model has more coefficients than the CBC engine takes (" + std::to_string(INT_MAX) +
           ")";
  }
  return number_out_of_range(m);
}

// Loads `m` into `solver` in bulk: the rows as one row-ordered matrix, bounds
// and objective as arrays. Entries of one column repeated in a row are
// summed, infinities become the library's, and the bounds of integer
// columns are rounded inwards as the GLPK engine rounds them.
void load(const Model& m, OsiClpSolverInterface& solver) {
  const double infinity = solver.getInfinity();
  const auto bound = [infinity](double value) {
    return value >= kInfinity ? infinity : value <= -kInfinity ? -infinity : value;
  };
  const int rows = m.row_count(), columns = m.column_count();
  std::vector<CoinBigIndex> start;
  std::vector<int> length, index;
  std::vector<double> value;
  start.reserve(static_cast<std::size_t>(rows) + 1);
  length.reserve(static_cast<std::size_t>(rows));
  index.reserve(m.rows.entries());
  value.reserve(m.rows.entries());
  std::vector<std::size_t> position(static_cast<std::size_t>(columns), SIZE_MAX);
  for (int i = 0; i < rows; ++i) {
    const std::size_t row_start = value.size();
    start.push_back(static_cast<CoinBigIndex>(row_start));
    for (std::size_t e = m.rows.begin(i); e < m.rows.end(i); ++e) {
      const std::size_t column = static_cast<std::size_t>(m.rows.column[e]);
      if (position[column] != SIZE_MAX && position[column] >= row_start) {
        value[position[column]] += m.rows.value[e];
        continue;
      }
      position[column] = value.size();
      index.push_back(m.rows.column[e]);
      value.push_back(m.rows.value[e]);
    }
    length.push_back(static_cast<int>(value.size() - row_start));
  }
  start.push_back(static_cast<CoinBigIndex>(value.size()));
  const CoinPackedMatrix matrix(false, columns, rows, static_cast<CoinBigIndex>(value.size()),
                                value.data(), index.data(), start.data(), length.data());
  std::vector<double> column_lower(static_cast<std::size_t>(columns));
  std::vector<double> column_upper(static_cast<std::size_t>(columns));
  for (std::size_t j = 0; j < column_lower.size(); ++j) {
    const auto [lower, upper] = effective_bounds(m, static_cast<int>(j));
    column_lower[j] = bound(lower);
    column_upper[j] = bound(upper);
  }
  std::vector<double> row_lower(static_cast<std::size_t>(rows));
  std::vector<double> row_upper(static_cast<std::size_t>(rows));
  for (std::size_t i = 0; i < row_lower.size(); ++i) {
    row_lower[i] = bound(m.row_lower[i]);
    row_upper[i] = bound(m.row_upper[i]);
  }
  solver.loadProblem(matrix, column_lower.data(), column_upper.data(), m.objective.data(),
                     row_lower.data(), row_upper.data());
  solver.setObjSense(m.sense == ObjectiveSense::maximize ? -1 : 1);
  for (int j = 0; j < columns; ++j) {
    if (is_integer_kind(m.column_kind[static_cast<std::size_t>(j)])) solver.setInteger(j);
  }
}

// The messages of the libraries off: CLP's, and Osi's around it.
void silence(OsiClpSolverInterface& solver) {
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->messageHandler()->setLogLevel(0);
  solver.setHintParam(OsiDoReducePrint, true, OsiHintTry);
}

// What the search's event handler shares with its copies (the library
// copies it into the preprocessed model and into each thread's).
struct WatchState {
  const SolveMonitor* monitor;
  double started;
  double next_report;
  double objective_constant;
  WorkMeter* meter;
  long long relaxation_iterations;  // before the search
  long long nodes;                  // node events so far, those of the small trees included
  long long search_iterations;      // the search's own, the small trees' left out
  bool small;                       // at most kMostEntriesOfSmallSearch coefficients
  std::mutex lock;                  // the threads of a parallel search report one at a time
  // The best bound of the search (not of the small trees it searches at
  // deep nodes) at its last node, without the constant; NaN before the
  // first. CBC's own figure, once a limit has stopped the search, is the
  // best integer objective's.
  double bound = NAN;
  // The objective of the first incumbent the search holds at any event,
  // constant included; NaN before it.
  double first_incumbent;
};

// What a node of the search adds to its count of work besides the
// iterations of the search itself, as the GLPK engine counts each of its
// callbacks. The small trees the search completes at deep nodes count by
// their nodes alone: their models report counts of iterations in the tens
// of millions where the whole search takes 8000 (slow_search.lp). CBC's
// nodes are cheap beside GLPK's: cap6000 takes CBC 3676 nodes and 0.8 s,
// GLPK 4.7 s.
constexpr long long kWorkOfNode = 10;

// CLP's iterations, in the relaxation and the search, for one of GLPK's in
// the race's count, as the CLP engine counts them (80bau3b: 5395 iterations
// and 0.12 s with CLP, 5513 and 0.32 s with GLPK).
constexpr long long kIterationsPerWork = 3;

// On models of up to kMostEntriesOfSmallSearch coefficients (work_budget.h),
// each of the search's iterations counts kWorkPerSmallIteration: there
// CBC's cuts, probing and heuristics make an iteration dearer than GLPK's,
// not cheaper (GLPK's examples tsp, misp, magic, jssp: 70 to 210 us an
// iteration with CBC, 33 to 55 us with GLPK, with cuts; rout, 2431
// coefficients, goes the other way).
constexpr long long kWorkPerSmallIteration = 3;

// The search's count of work so far.
long long search_work(const WatchState& state) {
  const long long iterations = state.relaxation_iterations + state.search_iterations;
  return (state.small ? iterations * kWorkPerSmallIteration : iterations / kIterationsPerWork) +
         kWorkOfNode * state.nodes;
}

// Called by CBC at the end of each node and at other points of the search:
// stops the search when the caller's flag is raised and reports its progress
// when a report is due.
class Watch : public CbcEventHandler {
 public:
  explicit Watch(WatchState* state) : state_(state) {}
  CbcEventHandler* clone() const override { return new Watch(*this); }

  CbcAction event(CbcEvent which) override {
    const SolveMonitor& monitor = *state_->monitor;
    if (monitor.stop != nullptr && *monitor.stop != 0) return stop;
    if (model_ != nullptr && model_->bestSolution() != nullptr) {
      // Each event comes before a new incumbent replaces the one held
      // (beforeSolution1 and 2), so the first one held is seen here.
      const std::lock_guard<std::mutex> hold(state_->lock);
      if (std::isnan(state_->first_incumbent)) {
        state_->first_incumbent = model_->getObjValue() + state_->objective_constant;
      }
    }
    if (which != node && which != treeStatus) return noAction;
    if (model_ == nullptr) return noAction;
    const std::lock_guard<std::mutex> hold(state_->lock);
    if (model_->parentModel() == nullptr) {
      const double bound = model_->getBestPossibleObjValue();
      if (std::fabs(bound) < COIN_DBL_MAX) state_->bound = bound;
    }
    if (which == node) ++state_->nodes;
    // The small trees the search completes at deep nodes are models of
    // their own, whose counts of iterations are no part of the search's.
    if (model_->parentModel() == nullptr) state_->search_iterations = model_->getIterationCount();
    state_->meter->seen(search_work(*state_));
    if (!monitor.progress) return noAction;
    const double now = seconds_now();
    if (now < state_->next_report) return noAction;
    state_->next_report = now + monitor.progress_interval;
    SolveProgress progress;
    progress.seconds = now - state_->started;
    progress.explored = model_->getNodeCount();
    progress.open = model_->tree() != nullptr ? model_->tree()->size() : 0;
    const bool has_integer = model_->bestSolution() != nullptr;
    progress.best_integer = has_integer ? model_->getObjValue() + state_->objective_constant : NAN;
    progress.bound = model_->getBestPossibleObjValue() + state_->objective_constant;
    if (!std::isfinite(progress.bound)) progress.bound = NAN;
    progress.gap = NAN;
    if (has_integer && !std::isnan(progress.bound)) {
      progress.gap = std::abs(progress.best_integer - progress.bound) /
                     std::max(1e-10, std::abs(progress.best_integer));
    }
    monitor.progress(progress);
    return noAction;
  }

 private:
  WatchState* state_;
};

// How the search ended, as the model that ran it says (CBC's solver
// program leaves the status of the model it was given at that of the
// relaxation), and what the engine saw when the program returned.
struct SearchEnd {
  bool seen = false;
  int status = -1;
  int secondary = -1;
  bool optimal = false;
  bool infeasible = false;
  bool time_limit = false;
  double objective = 0;        // the best integer objective, when there is one
  double bound = 0;            // the best bound
  long long nodes = 0;         // the nodes the search explored
  long long iterations = 0;    // the simplex iterations of the search
  bool has_point = false;      // a best point with a value for every column
  bool asked_to_stop = false;  // the caller's flag was raised
  bool out_of_time = false;    // the search ran until the time left was gone
  bool late = false;           // it returned after kProofTooLate of the time left
};

// Where the callback below records; CBC's callback takes no data of its own.
thread_local SearchEnd search_end;

// CBC's solver program calls this at points of its run, with 4 right
// after branch and bound on the model that ran it.
int record_search_end(CbcModel* model, int where) {
  if (where != 4) return 0;
  search_end.seen = true;
  search_end.status = model->status();
  search_end.secondary = model->secondaryStatus();
  search_end.optimal = model->isProvenOptimal();
  search_end.infeasible = model->isProvenInfeasible();
  // CBC's clock counts from before the search (its program's own start), so
  // a search it stopped can end before the time left by ours is gone, and
  // a stop inside the small trees it completes at deep nodes leaves no
  // limit's status: its own clock past its own limit says so.
  search_end.time_limit =
      model->isSecondsLimitReached() || (model->getMaximumSeconds() < 1e30 &&
                                         model->getCurrentSeconds() >= model->getMaximumSeconds());
  search_end.objective = model->getObjValue();
  search_end.bound = model->getBestPossibleObjValue();
  search_end.nodes = model->getNodeCount();
  search_end.iterations = model->getIterationCount();
  return 0;
}

// The point and objective of a solution with one value per column.
void take_values(const double* values, int columns, double objective, double constant,
                 Solution& result) {
  result.column_value.assign(values, values + columns);
  result.objective = objective + constant;
}

// The row duals, reduced costs and basis of CLP's optimal LP solution. CLP
// gives duals and reduced costs with the model's signs for both senses (d
// objective / d bound), and a row's status is that of its activity.
void take_basis(OsiClpSolverInterface& solver, const Model& m, Solution& result) {
  ClpSimplex* simplex = solver.getModelPtr();
  const int rows = m.row_count(), columns = m.column_count();
  result.row_dual.assign(solver.getRowPrice(), solver.getRowPrice() + rows);
  result.column_reduced_cost.assign(solver.getReducedCost(), solver.getReducedCost() + columns);
  result.row_status.resize(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    result.row_status[k] = basis_status(simplex->getRowStatus(i), m.row_lower[k], m.row_upper[k]);
  }
  result.column_status.resize(static_cast<std::size_t>(columns));
  for (int j = 0; j < columns; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    result.column_status[k] =
        basis_status(simplex->getColumnStatus(j), m.column_lower[k], m.column_upper[k]);
  }
}

// Solves the relaxation (the model itself for an LP, which has nothing to
// branch on) with CLP's simplex method and maps its status; an LP's answer
// holds its point, duals and basis, and its ranges where `settings` ask for
// them. Returns true when it is optimal.
// An LP's simplex method reports its progress to `monitor`; a MIP's
// relaxation, whose solver the search goes on with, does not.
bool solve_relaxation(OsiClpSolverInterface& solver, const SolveSettings& settings,
                      double seconds_left, const Model& m, bool branching,
                      const SolveMonitor& monitor, double started, Solution& result) {
  ClpSimplex* simplex = solver.getModelPtr();
  solver.setHintParam(OsiDoPresolveInInitial, settings.presolve, OsiHintDo);
  ClpWatchState state{
      &monitor, nullptr, started, seconds_now() + monitor.progress_interval, m.objective_constant,
      nullptr,  1};
  if (!branching && monitor.progress) {
    const ClpWatch watch(&state);
    simplex->passInEventHandler(&watch);  // the library keeps a copy
  }
  if (seconds_left > 0) simplex->setMaximumWallSeconds(seconds_left);
  solver.initialSolve();
  result.iterations = solver.getIterationCount();
  if (solver.isProvenOptimal()) {
    if (!branching) {
      take_values(solver.getColSolution(), m.column_count(), solver.getObjValue(),
                  m.objective_constant, result);
      take_basis(solver, m, result);
      if (settings.ranges) take_clp_ranges(*simplex, m, result);
    }
    result.outcome = SolveOutcome::optimal;
    return true;
  }
  if (solver.isProvenPrimalInfeasible()) {
    result.outcome = SolveOutcome::infeasible;
  } else if (solver.isProvenDualInfeasible()) {
    result.outcome = SolveOutcome::unbounded;
  } else if (simplex->status() == 3) {
    result.outcome = SolveOutcome::no_solution;
    result.stop = SolveStop::time_limit;
  } else {
    result.outcome = SolveOutcome::error;
    result.detail = "the LP solver stopped with status " + std::to_string(simplex->status());
  }
  return false;
}

// The SOS sets of `m` as CBC's branching objects of `model`: members in
// weight order (the file's where weights tie) with their weights, or with
// their ranks where two weights lie closer than the library tells apart.
// Sets too small to restrict anything are left out. Tells whether it added
// any.
bool add_sets(const Model& m, CbcModel& model) {
  std::vector<std::unique_ptr<CbcObject>> sets;
  for (int k = 0; k < m.sos_count(); ++k) {
    const SparseRows& members = m.sos.members;
    const int type = m.sos.type[static_cast<std::size_t>(k)];
    std::vector<std::size_t> order(members.end(k) - members.begin(k));
    if (order.size() <= static_cast<std::size_t>(type)) continue;
    std::iota(order.begin(), order.end(), members.begin(k));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return members.value[a] < members.value[b];
    });
    std::vector<int> which;
    std::vector<double> weights;
    bool apart = true;
    for (const std::size_t e : order) {
      const double weight = members.value[e];
      if (!weights.empty() && weight - weights.back() <= 1e-6 * std::max(1.0, std::fabs(weight))) {
        apart = false;
      }
      which.push_back(members.column[e]);
      weights.push_back(weight);
    }
    if (!apart) std::iota(weights.begin(), weights.end(), 1.0);
    sets.push_back(std::make_unique<CbcSOS>(&model, static_cast<int>(which.size()), which.data(),
                                            weights.data(), k, type));
  }
  if (sets.empty()) return false;
  std::vector<CbcObject*> objects;
  for (const auto& set : sets) objects.push_back(set.get());
  model.addObjects(static_cast<int>(objects.size()), objects.data());  // the model copies them
  return true;
}

// Gives `start`, a value for every column, to `model` as the MIP start
// that CBC's solver program completes and takes as its first incumbent
// where it meets the model. The program finds the start's columns by name,
// so the columns are given names of their own first, and the rows too: CLP's
// presolver copies the names of both once there are any, and reads past
// the end of the row names where only columns have them (rout ended so).
void offer_start(const std::vector<double>& start, CbcModel& model) {
  OsiSolverInterface* solver = model.solver();
  for (int i = 0; i < solver->getNumRows(); ++i) solver->setRowName(i, "r" + std::to_string(i));
  std::vector<std::pair<std::string, double>> named;
  named.reserve(start.size());
  for (std::size_t j = 0; j < start.size(); ++j) {
    std::string name = "c" + std::to_string(j);
    solver->setColName(static_cast<int>(j), name);
    named.emplace_back(std::move(name), start[j]);
  }
  model.setMIPStart(named);
}

// The share of the time limit after which CBC's word that a model has no
// integer point counts as the limit's end, not as a proof.
constexpr double kProofTooLate = 0.9;

// The stop and outcome of a search that ended as `end`, with or without
// `time_limited`, in `result`; outcome error, with CBC's status in detail,
// for an end that says nothing the shell knows.
void classify(const SearchEnd& end, bool time_limited, double mip_gap, Solution& result) {
  // CBC's search, stopped by its clock or by the event handler inside the
  // small trees it completes at deep nodes, can say it completed: a search
  // that ran until the limit or was asked to stop proved nothing.
  if (end.asked_to_stop || (end.status == 1 && end.secondary == 5)) {
    result.stop = SolveStop::interrupted;
  } else if (end.status == 1 && end.secondary == 3) {
    result.stop = SolveStop::node_limit;
  } else if (end.out_of_time || end.time_limit || (end.status == 1 && end.secondary == 4) ||
             // Under a limit, a search that ends with neither a point nor a
             // proof was ended by CBC's clock, which starts before ours.
             (time_limited && !end.infeasible && !end.optimal && !end.has_point) ||
             // Nor is a proof of infeasibility that comes as the limit
             // runs out one: on a loaded machine CBC's clock has cut steps
             // of its search short by then, and it says infeasible.
             (end.infeasible && !end.has_point && time_limited && end.late)) {
    result.stop = SolveStop::time_limit;
  }
  // CBC calls a search that stopped at the caller's gap optimal; it is
  // only where the gap closed.
  const bool gap_left =
      end.seen && std::fabs(end.objective - end.bound) > 1e-9 * std::max(1.0, std::fabs(end.bound));
  if (result.stop == SolveStop::none && end.optimal && end.has_point) {
    result.outcome = mip_gap > 0 && gap_left ? SolveOutcome::feasible : SolveOutcome::optimal;
  } else if (result.stop == SolveStop::none && end.infeasible) {
    // Only a proof makes a model integer infeasible.
    result.outcome = SolveOutcome::integer_infeasible;
  } else if (result.stop != SolveStop::none) {
    result.outcome = end.has_point ? SolveOutcome::feasible : SolveOutcome::no_solution;
  } else {
    result.outcome = SolveOutcome::error;
    result.detail = "the MIP solver stopped with status " + std::to_string(end.status) + "/" +
                    std::to_string(end.secondary);
  }
}

// Runs CBC's default strategy on the loaded MIP, whose relaxation is
// optimal, and maps what came of it.
void search(OsiClpSolverInterface& solver, const Model& m, const SolveSettings& settings,
            double seconds_left, const SolveMonitor& monitor, double started, WorkMeter& meter,
            Solution& result) {
  const long long relaxation_iterations = solver.getIterationCount();
  CbcModel model(solver);
  CbcSolverUsefulData data;
  data.noPrinting_ = true;
  data.useSignalHandler_ = false;  // the terminal's interrupt is the shell's
  CbcMain0(model, data);
  const bool sets = add_sets(m, model);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  silence(*dynamic_cast<OsiClpSolverInterface*>(model.solver()));
  WatchState state{&monitor,
                   started,
                   seconds_now() + monitor.progress_interval,
                   m.objective_constant,
                   &meter,
                   relaxation_iterations,
                   0,
                   0,
                   m.rows.entries() <= kMostEntriesOfSmallSearch,
                   {},
                   NAN,
                   NAN};
  if (!settings.start.empty() &&
      settings.start.size() == static_cast<std::size_t>(m.column_count())) {
    offer_start(settings.start, model);
  }
  Watch watch(&state);
  model.passInEventHandler(&watch);
  const std::vector<std::string> arguments = cbc_arguments(settings, seconds_left, sets);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  search_end = SearchEnd();
  const double search_started = seconds_now();
  CbcMain1(static_cast<int>(argv.size()), argv.data(), model, record_search_end, data);
  SearchEnd end = search_end;
  meter.seen(search_work(state));
  if (!end.seen) {
    // Preprocessing found the model infeasible before any search.
    end.status = model.status();
    end.secondary = model.secondaryStatus();
    end.optimal = model.isProvenOptimal();
    end.infeasible = model.isProvenInfeasible();
    end.time_limit = model.isSecondsLimitReached();
    end.nodes = model.getNodeCount();
    end.iterations = model.getIterationCount();
  }
  const double now = seconds_now();
  end.has_point = model.bestSolution() != nullptr && model.getNumCols() == m.column_count();
  end.asked_to_stop = monitor.stop != nullptr && *monitor.stop != 0;
  end.out_of_time = seconds_left > 0 && now - search_started >= seconds_left - 1e-3;
  end.late = now - started >= kProofTooLate * seconds_left;
  classify(end, seconds_left > 0, settings.mip_gap, result);
  result.nodes = end.nodes;
  result.iterations += end.iterations;
  const double bound = result.outcome == SolveOutcome::optimal ? end.bound : state.bound;
  if (end.seen && std::fabs(bound) < COIN_DBL_MAX) {
    result.best_bound = bound + m.objective_constant;
  }
  result.first_incumbent = state.first_incumbent;
  if (has_solution(result)) {
    take_values(model.bestSolution(), m.column_count(), model.getObjValue(), m.objective_constant,
                result);
  }
}

}  // namespace

namespace {

// `m` as a minimisation of its negated objective.
Model minimized(const Model& m) {
  Model negated = m;
  negated.sense = ObjectiveSense::minimize;
  for (double& c : negated.objective) c = -c;
  for (double& q : negated.objective_quadratic.value) q = -q;
  negated.objective_constant = -m.objective_constant;
  return negated;
}

// What a solve of minimized(`m`) gave, in the terms of `m` itself.
void negate_objective(Solution& s) {
  s.objective = -s.objective;
  s.first_incumbent = -s.first_incumbent;
  s.best_bound = -s.best_bound;
  for (double& dual : s.row_dual) dual = -dual;
  for (double& cost : s.column_reduced_cost) cost = -cost;
}

}  // namespace

Solution solve_with_cbc(const Model& m, const SolveSettings& settings,
                        const SolveMonitor& monitor) {
  if (!settings.start.empty() && m.sense == ObjectiveSense::maximize) {
    // CBC's solver program sets the cutoff of a MIP start in the sense of a
    // minimisation whatever the model's, so that a maximisation whose start
    // has a negative objective ends at the start, called optimal (-135 for
    // a covering model whose optimum is -22). A maximisation with a start is
    // solved as the minimisation of its negated objective.
    SolveMonitor watch = monitor;
    if (monitor.progress) {
      watch.progress = [&monitor](const SolveProgress& progress) {
        SolveProgress turned = progress;
        turned.best_integer = -progress.best_integer;
        turned.bound = -progress.bound;
        monitor.progress(turned);
      };
    }
    Solution s = solve_with_cbc(minimized(m), settings, watch);
    negate_objective(s);
    return s;
  }
  const double started = seconds_now();
  Solution result;
  if (std::string refused = not_native(m); !refused.empty()) {
    result.detail = std::move(refused);
    return result;
  }
  WorkMeter meter(monitor);
  try {
    OsiClpSolverInterface solver;
    silence(solver);
    load(m, solver);
    // A branch-and-cut search follows the relaxation where there are integer
    // columns or sets to branch on.
    const bool branching = integer_column_count(m) > 0 || m.sos_count() > 0;
    if (branching) result.nodes = 0;  // until the search counts its own
    if (!solve_relaxation(solver, settings, time_left(settings, started), m, branching, monitor,
                          started, result) ||
        !branching) {
      meter.seen(solver.getIterationCount() / kIterationsPerWork);
      result.work = meter.total();
      return result;
    }
    // Integer infeasibility is CBC's to find; a relaxation that is optimal
    // says nothing yet about the MIP.
    result.outcome = SolveOutcome::error;
    search(solver, m, settings, time_left(settings, started), monitor, started, meter, result);
    result.work = meter.total();
  } catch (const CoinError& e) {
    Solution failed;
    failed.detail = "CBC: " + e.className() + "::" + e.methodName() + ": " + e.message();
    return failed;
  }
  return result;
}

}  // namespace mipshell
