#include "mipshell/engine/solve.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "mipshell/engine/child_solve.h"
#include "mipshell/engine/engine_program.h"
#include "mipshell/engine/glpk/glpk_engine.h"
#include "mipshell/engine/reformulation.h"
#include "mipshell/model/solution_check.h"

namespace mipshell {

namespace {

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Solution failed(const Model& m, std::string detail) {
  Solution s;
  s.mip = is_mip(m);
  s.detail = std::move(detail);
  return s;
}

// Tells whether some column or row admits no value at all: a lower bound
// above the upper one (the reader warns of such a range), or an integer
// column whose range holds no integer. Such a model is infeasible as it
// stands, whatever an engine would make of its bounds.
bool has_empty_range(const Model& m) {
  for (std::size_t j = 0; j < m.column_lower.size(); ++j) {
    const auto [lower, upper] = effective_bounds(m, static_cast<int>(j));
    const bool zero_allowed = m.column_kind[j] == ColumnKind::semi_continuous ||
                              m.column_kind[j] == ColumnKind::semi_integer;
    if (lower > upper && !zero_allowed) return true;
  }
  for (std::size_t i = 0; i < m.row_lower.size(); ++i)
    if (m.row_lower[i] > m.row_upper[i]) return true;
  return false;
}

}  // namespace

Solution solve_with(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                    const Engine& engine) {
  const double started = seconds_now();
  std::optional<Reformulation> reformulation;
  Solution s;
  if (has_empty_range(m)) {
    Solution s;
    s.mip = is_mip(m);
    s.outcome = SolveOutcome::infeasible;
    return s;
  }
  try {
    if (needs_reformulation(m)) {
      reformulation = reformulate(m);
      if (!reformulation->refusal.empty()) return failed(m, reformulation->refusal);
    }
    SolveSettings left = settings;
    if (settings.time_limit > 0)
      left.time_limit = std::max(0.001, settings.time_limit - (seconds_now() - started));
    s = engine(reformulation ? reformulation->model : m, left, monitor);
  } catch (const std::bad_alloc&) {
    return failed(m, "out of memory");
  } catch (const std::exception& e) {
    return failed(m, e.what());
  }
  if (reformulation) map_back(*reformulation, m.column_count(), s);
  s.mip = is_mip(m);
  check_solution(m, s);
  return s;
}

// Timed on GLPK's example models, CBC's preprocessing, probing and clique
// cuts pay on models of integer columns only from 150 columns on (trick:
// 20 s and more with GLPK, 0.04 s with CBC; sat 0.23 s against 0.05 s;
// planarity 2.0 s against 0.9 s) and on any model from 600 integer columns
// on (hashi 20 s and more against 0.5 s, pentomino 1.5 s against 0.08 s),
// while on LPs and on smaller or mixed MIPs GLPK was as fast or faster (tsp
// 0.5 s against 1.8 s, jssp 0.6 s against 2.0 s, misp 0.09 s against 0.8 s;
// CBC's strategy alone costs up to 0.4 s). Large but easy models stay with
// GLPK: the driver's model at 10^6 compounds (2 million integer columns)
// takes 3.1 s and 2.0 GB with GLPK, 5.6 s and 2.5 GB with CBC, whose
// preprocessing copies the model more than once. The rule looks at the
// model only, so that the same model always goes to the same engine.
EngineChoice automatic_engine(const Model& m) {
  const int integers = integer_column_count(m);
  if (integers == 0 || !is_mip(m) || integers > kMostColumnsForCbc) return EngineChoice::glpk;
  const bool all_integer = integers == m.column_count();
  if ((all_integer && integers >= 150) || integers >= 600) return EngineChoice::cbc;
  return EngineChoice::glpk;
}

Solution solve(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor) {
  const EngineChoice choice =
      settings.engine == EngineChoice::automatic ? automatic_engine(m) : settings.engine;
  if (choice == EngineChoice::cbc) {
    // CBC lives in a program of its own, so that the shell starts without
    // its libraries on the many models GLPK solves; the program is a child
    // too, so the time limit holds there as in the forked child.
    const std::string program = engine_program(kCbcProgram);
    return solve_with(
        m, settings, monitor,
        [&program](const Model& model, const SolveSettings& left, const SolveMonitor& watch) {
          return solve_in_program(model, left, watch, program);
        });
  }
  // Without a time limit nothing needs ending from outside, and solving in
  // this process spares the child's copies of the pages it reuses (a third
  // of the solve on the driver's model at 10^6 compounds).
  if (settings.time_limit <= 0) return solve_with(m, settings, monitor, solve_with_glpk);
  return solve_with(m, settings, monitor,
                    [](const Model& model, const SolveSettings& left, const SolveMonitor& watch) {
                      return solve_in_child(model, left, watch, solve_with_glpk);
                    });
}

}  // namespace mipshell
