#include "mipshell/engine/solve.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <optional>

#include "mipshell/engine/child_solve.h"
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

}  // namespace

Solution solve_with(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor,
                    const Engine& engine) {
  const double started = seconds_now();
  std::optional<Reformulation> reformulation;
  Solution s;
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

Solution solve(const Model& m, const SolveSettings& settings, const SolveMonitor& monitor) {
  return solve_with(m, settings, monitor,
                    [](const Model& model, const SolveSettings& left, const SolveMonitor& watch) {
                      return solve_in_child(model, left, watch, solve_with_glpk);
                    });
}

}  // namespace mipshell
