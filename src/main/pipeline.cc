#include "src/main/pipeline.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "min_reaction_damage/main/command_script.h"
#include "min_reaction_damage/model/lp_writer.h"
#include "min_reaction_damage/solver/solution_variables.h"
#include "src/common/output_file.h"
#include "src/main/folder_lock.h"
#include "src/main/run_files.h"
#include "src/solver/outside_solver.h"

namespace mrd {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kMessagePrefix = "min_reaction_damage: ";

// Milliseconds of wall time since `start`: the solver runs in a child
// process, so the processor time of this process alone would leave it out.
std::int32_t clicks_since(Clock::time_point start) {
  return static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Throws, naming the file, when standard output or standard error is one
// of the run's `files` (the file that a write to that name would reach, a
// link followed): the run would replace or remove it, and the report or the
// error lines would be lost with it.
void refuse_standard_descriptors_into(const std::vector<std::string>& files) {
  static const struct {
    int fd;
    const char* name;
  } kDescriptors[] = {{1, "standard output"}, {2, "standard error"}};
  for (const auto& descriptor : kDescriptors) {
    struct stat open_file;
    if (::fstat(descriptor.fd, &open_file) != 0) continue;
    for (const std::string& file : files) {
      struct stat named;
      if (::stat(file.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
          named.st_ino == open_file.st_ino) {
        throw std::runtime_error(std::string(descriptor.name) + " goes to " + file +
                                 ", one of the files that a run rewrites; nothing was changed");
      }
    }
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

void write_table(std::ostream& out, const ResultTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    out << "getsol " << static_cast<std::int32_t>(i) << "row: ";
    for (const std::string& text : table[i]) out << text;
    out << std::endl;
  }
}

}  // namespace

RunOutcome run_pipeline(const std::string& solver_path) {
  ResultTable reaction_table;
  ResultTable compound_table;

  refuse_standard_descriptors_into({kModelFile, kScriptFile, kLogFile, kSolutionFile});

  const Clock::time_point start = Clock::now();
  std::string failure;
  int end_signal = 0;
  bool solution_read = false;
  {
    const FolderLock lock(
        ".", [](const std::string& notice) { std::cerr << kMessagePrefix << notice << std::endl; });
    replace_file(kModelFile, [](std::ostream& out) {
      write_lp_model(out, kModelFile, kReactionCount, kCompoundCount);
    });
    replace_file(kScriptFile, [](std::ostream& out) {
      write_command_script(out, kScriptFile, kModelFile, kSolutionFile);
    });
    // The shell creates the log anew, and a log missing afterwards tells
    // that the shell could not set up the command. Only regular files are
    // removed: anything else under those names stops the run here.
    remove_earlier_file(kLogFile, "log");
    remove_earlier_file(kSolutionFile, "solution");

    const SolverRun solver = run_solver(solver_path, kScriptFile, kLogFile);
    failure = solver.failure;
    end_signal = solver.end_signal;
    solution_read = read_solution_variables(kSolutionFile, reaction_table, compound_table);
    if (!solution_read && failure.empty()) failure = unreadable_solution(kSolutionFile);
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

  if (!failure.empty()) std::cerr << kMessagePrefix << failure << std::endl;
  if (output_error != 0) {
    std::cerr << kMessagePrefix
              << "cannot write the report to standard output: " << std::strerror(output_error)
              << std::endl;
  }
  const bool succeeded = failure.empty() && output_error == 0;
  return {succeeded ? 0 : 1, end_signal};
}

void write_report(std::ostream& out, const ResultTable& reaction_table,
                  const ResultTable& compound_table) {
  write_table(out, reaction_table);
  write_table(out, compound_table);
}

void write_timing_line(std::FILE* out, std::int32_t clicks) {
  const float seconds = static_cast<float>(clicks) / 1000.0f;
  std::fprintf(out, "It took me %d clicks (%f seconds).\n", static_cast<int>(clicks),
               static_cast<double>(seconds));
}

}  // namespace mrd
