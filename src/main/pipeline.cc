#include "main/pipeline.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "common/types.h"
#include "main/command_script.h"
#include "main/report.h"
#include "main/solver_command.h"
#include "main/solver_outcome.h"
#include "model/lp_writer.h"
#include "solver/solution_variables.h"
#include "solver/unreadable_solution.h"

namespace mrd {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of wall time since `start`: the solver runs in a child
// process, so the processor time of this process alone would leave it out.
std::int32_t clicks_since(Clock::time_point start) {
  return static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// A solution left by an earlier run must not be reported as this run's.
void remove_stale_solution(const std::string& solution_file) {
  if (::unlink(solution_file.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error(
        solution_file + ": cannot remove the solution of an earlier run: " + std::strerror(errno));
  }
}

}  // namespace

int run_pipeline(const std::string& solver_path) {
  const std::string lp_file = "min_reaction_damage.lp";
  const std::string script_file = "cplexcomp";
  const std::string solution_file = "min_reaction_damage_sol";
  const std::string log_file = "cplexlog";
  const std::int32_t reaction_count = 3;
  const std::int32_t compound_count = 9;
  ResultTable reaction_table;
  ResultTable compound_table;

  const Clock::time_point start = Clock::now();
  create_lp(lp_file, reaction_count, compound_count);
  createbatchfile(script_file, lp_file, solution_file);
  remove_stale_solution(solution_file);

  std::string failure = describe_solver_failure(
      std::system(solver_command(solver_path, script_file, log_file).c_str()), log_file);

  if (!read_solution_variables(solution_file, reaction_table, compound_table)) {
    report_unreadable_solution();
    if (failure.empty()) failure = "the solver wrote no solution file " + solution_file;
  }
  write_report(std::cout, reaction_table, compound_table);
  write_timing_line(stdout, clicks_since(start));

  if (failure.empty()) return 0;
  std::fflush(stdout);
  std::cerr << "min_reaction_damage: " << failure << std::endl;
  return 1;
}

}  // namespace mrd
