#include "src/main/pipeline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "min_reaction_damage/common/types.h"
#include "min_reaction_damage/main/command_script.h"
#include "min_reaction_damage/model/lp_writer.h"
#include "min_reaction_damage/solver/solution_variables.h"
#include "src/main/folder_lock.h"
#include "src/main/replace_file.h"
#include "src/main/report.h"
#include "src/main/solver_command.h"
#include "src/main/solver_outcome.h"
#include "src/solver/unreadable_solution.h"

namespace mrd {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kProgram = "min_reaction_damage: ";

// Milliseconds of wall time since `start`: the solver runs in a child
// process, so the processor time of this process alone would leave it out.
std::int32_t clicks_since(Clock::time_point start) {
  return static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Removes `file` as a file of an earlier run; a missing one is fine.
void remove_earlier(const std::string& file, const char* what) {
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error(file + ": cannot remove the " + what +
                             " of an earlier run: " + std::strerror(errno));
  }
}

bool exists(const std::string& file) {
  struct stat status;
  return ::lstat(file.c_str(), &status) == 0;
}

// Why no solution could be read. A missing file may also be one that
// someone else removed after the solver wrote it, so the sentence does not
// say that the solver wrote none.
std::string unreadable_solution(const std::string& solution_file) {
  if (!exists(solution_file)) {
    return "the solver ended, but there is no solution file " + solution_file;
  }
  return "the solution file " + solution_file + " cannot be read";
}

// Records in `error` the reason of the first failed write to standard
// output; errno is cleared before each group of writes.
void note_output_error(int& error) {
  if (error == 0 && (!std::cout || std::ferror(stdout))) error = errno != 0 ? errno : EIO;
}

}  // namespace

RunOutcome run_pipeline(const std::string& solver_path) {
  const std::string lp_file = "min_reaction_damage.lp";
  const std::string script_file = "cplexcomp";
  const std::string solution_file = "min_reaction_damage_sol";
  const std::string log_file = "cplexlog";
  const std::int32_t reaction_count = 3;
  const std::int32_t compound_count = 9;
  ResultTable reaction_table;
  ResultTable compound_table;

  const Clock::time_point start = Clock::now();
  std::string failure;
  int end_signal = 0;
  bool solution_read = false;
  {
    const FolderLock lock(
        ".", [](const std::string& notice) { std::cerr << kProgram << notice << std::endl; });
    replace_file(lp_file, [&](std::ostream& out) {
      write_lp_model(out, lp_file, reaction_count, compound_count);
    });
    replace_file(script_file, [&](std::ostream& out) {
      write_command_script(out, script_file, lp_file, solution_file);
    });
    // The shell creates the log anew, so a link or FIFO of its name is not
    // written through, and a log missing afterwards tells that the shell
    // could not set up the command.
    remove_earlier(log_file, "log");
    remove_earlier(solution_file, "solution");

    const int status = std::system(solver_command(solver_path, script_file, log_file).c_str());
    failure = describe_solver_failure(status, log_file, exists(log_file));
    end_signal = solver_end_signal(status);
    solution_read = read_solution_variables(solution_file, reaction_table, compound_table);
    if (!solution_read && failure.empty()) failure = unreadable_solution(solution_file);
  }

  int output_error = 0;
  errno = 0;
  if (!solution_read) report_unreadable_solution();
  write_report(std::cout, reaction_table, compound_table);
  note_output_error(output_error);
  errno = 0;
  write_timing_line(stdout, clicks_since(start));
  std::fflush(stdout);
  note_output_error(output_error);

  if (!failure.empty()) std::cerr << kProgram << failure << std::endl;
  if (output_error != 0) {
    std::cerr << kProgram
              << "cannot write the report to standard output: " << std::strerror(output_error)
              << std::endl;
  }
  const bool succeeded = failure.empty() && output_error == 0;
  return {succeeded ? 0 : 1, end_signal};
}

}  // namespace mrd
