// Faults of a whole run of the tool, as one table. Each row says how the
// fault is made, what the tool must print on standard output and standard
// error, its exit status, and what must not happen: the solver started when
// the run should stop before it, or a solution left by an earlier run
// reported as this run's. Every row runs a copy of the tool in a scratch
// folder, beside the stand-in solver (or no solver at all), in a working
// folder that holds such an old solution.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::regex kTimingLine(R"(It took me \d+ clicks \(\d+\.\d{6} seconds\)\.)");

// Lines that the command shell itself writes to standard error (such as its
// "not found" or "Segmentation fault"), which are not the tool's.
const std::string kShellLines = "(?:(?!min_reaction_damage:)[^\n]*\n)*";

// What the stand-in ending with SIGSEGV makes the tool say. Which of the two
// depends on whether the command shell runs the solver as a child or in its
// own place.
const std::string kCrashLine =
    "min_reaction_damage: the solver (?:was ended by signal 11 \\(Segmentation fault\\)|"
    "failed with exit status 139 \\(as after signal 11, Segmentation fault\\)); "
    "its log is in cplexlog\n";

const std::string kExit1Line =
    "min_reaction_damage: the solver failed with exit status 1; its log is in cplexlog\n";

// The solution of an earlier run: rows that must never be reported.
const std::string kStaleSolution =
    "  <variable name=\"TRstale\" index=\"0\" value=\"9\"/>\n"
    "  <variable name=\"TCstale\" index=\"1\" value=\"9\"/>\n";

// A solution cut off in the middle of its third variable line.
const std::string kTruncatedSolution =
    " <variables>\n"
    "  <variable name=\"TR1\" index=\"0\" value=\"0\"/>\n"
    "  <variable name=\"TC1\" index=\"1\" value=\"1\"/>\n"
    "  <variable name=\"TR2\" index=\"2\" val";

// Random bytes, NUL bytes included, around one line that gives a compound
// row; the file has no final line terminator.
std::string garbage_solution() {
  std::mt19937 bits(20240611u);
  const auto random_bytes = [&bits](std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(bits() & 0xffu);
    return bytes;
  };
  return random_bytes(2048) + "\n" + std::string("\0\0", 2) +
         "<variable name=\"TC5\" index=\"0\" value=\"1\"/>" + std::string("\0\xfe\n", 3) +
         random_bytes(2048);
}

enum class Solver { none, stand_in };
enum class Payload { none, empty, truncated, garbage };

std::string payload_text(Payload payload) {
  switch (payload) {
    case Payload::truncated:
      return kTruncatedSolution;
    case Payload::garbage:
      return garbage_solution();
    default:
      return "";
  }
}

// The folders of one row: the tool's (with the solver beside it) and the
// working folder in which it runs.
struct Layout {
  mrd_test::ScratchDir scratch{"mrd-fault"};
  fs::path bin = scratch.path() / "bin";
  fs::path work = scratch.path() / "work";
  std::string tool = (bin / "min_reaction_damage").string();

  std::string in_work(const std::string& name) const { return (work / name).string(); }
};

// What a row's fault maker hands back: a reason to skip the row, or how to
// run the tool when that is not plainly.
struct Prepared {
  std::string skip_reason;
  std::string command;
};

Prepared make_nothing(const Layout&) { return {}; }

Prepared model_is_a_folder(const Layout& at) {
  fs::create_directory(at.in_work("min_reaction_damage.lp"));
  return {};
}

Prepared model_leads_to_full_device(const Layout& at) {
  fs::create_symlink("/dev/full", at.in_work("min_reaction_damage.lp"));
  return {};
}

Prepared model_is_a_dangling_link(const Layout& at) {
  fs::create_symlink("missing/min_reaction_damage.lp", at.in_work("min_reaction_damage.lp"));
  return {};
}

Prepared script_is_a_folder(const Layout& at) {
  fs::create_directory(at.in_work("cplexcomp"));
  return {};
}

Prepared script_leads_to_full_device(const Layout& at) {
  fs::create_symlink("/dev/full", at.in_work("cplexcomp"));
  return {};
}

// unlink() refuses a folder, empty or not, whoever runs it.
Prepared old_solution_is_a_folder(const Layout& at) {
  fs::create_directories(at.in_work("min_reaction_damage_sol") + "/kept");
  return {};
}

// Runs `script` as `sh -c` in a private mount namespace, with $0 and $1 set.
std::string in_own_mounts(const std::string& script, const std::string& zero,
                          const std::string& one) {
  return "unshare -m sh -c " + mrd_test::quoted(script) + " " + mrd_test::quoted(zero) + " " +
         mrd_test::quoted(one);
}

const char* const kReadOnlyMount = "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\"";

// Permission bits do not stop root, so as root the working folder becomes a
// read-only bind mount of itself, in a mount namespace of the run's own that
// ends with it. Anyone else gets a folder without write permission.
Prepared working_folder_is_read_only(const Layout& at) {
  if (::geteuid() != 0) {
    fs::permissions(at.work, fs::perms::owner_read | fs::perms::owner_exec);
    return {};
  }
  const std::string probe = std::string(kReadOnlyMount) + " && ! (: >\"$1/probe\") 2>/dev/null";
  const auto probed =
      mrd_test::run_in(at.scratch.path(), in_own_mounts(probe, "probe", at.work.string()));
  if (probed.exit_status != 0) {
    return {"read-only bind mounts are not available here (" + probed.err +
                "), and as root permission bits cannot make a folder read-only",
            ""};
  }
  const std::string run = std::string(kReadOnlyMount) + " && cd \"$1\" && exec \"$0\"";
  return {"", in_own_mounts(run, at.tool, at.work.string())};
}

// What the working folder's solution file must hold after the run.
enum class SolutionAfter { absent, payload, stale, untouched };

struct Fault {
  const char* name;
  Prepared (*make)(const Layout&);
  Solver solver;
  const char* end_with;             // how the stand-in ends: an exit status or "segv"
  Payload payload;                  // the solution file the stand-in writes
  std::vector<std::string> report;  // the lines before the timing line
  bool timing_line;
  std::string err;  // a regular expression for the whole of standard error
  int exit_status;
  bool solver_runs;
  SolutionAfter solution_after;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const std::vector<std::string> kNoSolution{"cannot open cplexres"};
const std::vector<std::string> kTruncatedRows{"getsol 0row: R10", "getsol 0row: C11"};
const std::vector<std::string> kGarbageRows{"getsol 0row: C51"};

const Fault kFaults[] = {
    {"ModelFileIsAFolder",
     model_is_a_folder,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: min_reaction_damage\\.lp: cannot open for writing: Is a directory\n",
     1,
     false,
     SolutionAfter::stale},
    {"ModelFileLeadsToAFullDevice",
     model_leads_to_full_device,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: min_reaction_damage\\.lp: cannot write: No space left on device\n",
     1,
     false,
     SolutionAfter::stale},
    {"ModelFileIsALinkIntoAMissingFolder",
     model_is_a_dangling_link,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: min_reaction_damage\\.lp: cannot open for writing: No such file or "
     "directory\n",
     1,
     false,
     SolutionAfter::stale},
    {"WorkingFolderIsReadOnly",
     working_folder_is_read_only,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: min_reaction_damage\\.lp: cannot open for writing: (?:Read-only file "
     "system|Permission denied)\n",
     1,
     false,
     SolutionAfter::stale},
    {"ScriptFileIsAFolder",
     script_is_a_folder,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: cplexcomp: cannot open for writing: Is a directory\n",
     1,
     false,
     SolutionAfter::stale},
    {"ScriptFileLeadsToAFullDevice",
     script_leads_to_full_device,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: cplexcomp: cannot write: No space left on device\n",
     1,
     false,
     SolutionAfter::stale},
    {"OldSolutionCannotBeRemoved",
     old_solution_is_a_folder,
     Solver::stand_in,
     "0",
     Payload::none,
     {},
     false,
     "min_reaction_damage: min_reaction_damage_sol: cannot remove the solution of an earlier "
     "run: Is a directory\n",
     1,
     false,
     SolutionAfter::untouched},
    {"NoSolverBesideTheTool", make_nothing, Solver::none, "0", Payload::none, kNoSolution, true,
     kShellLines + "min_reaction_damage: the solver could not be started \\(exit status 127\\)\n",
     1, false, SolutionAfter::absent},
    {"SolverCrashes", make_nothing, Solver::stand_in, "segv", Payload::none, kNoSolution, true,
     kShellLines + kCrashLine, 1, true, SolutionAfter::absent},
    {"SolverCrashesAfterATruncatedSolution", make_nothing, Solver::stand_in, "segv",
     Payload::truncated, kTruncatedRows, true, kShellLines + kCrashLine, 1, true,
     SolutionAfter::payload},
    {"SolverExits1", make_nothing, Solver::stand_in, "1", Payload::none, kNoSolution, true,
     kExit1Line, 1, true, SolutionAfter::absent},
    {"SolverWritesAnEmptySolutionAndExits0",
     make_nothing,
     Solver::stand_in,
     "0",
     Payload::empty,
     {},
     true,
     "",
     0,
     true,
     SolutionAfter::payload},
    {"SolverWritesAnEmptySolutionAndExits1",
     make_nothing,
     Solver::stand_in,
     "1",
     Payload::empty,
     {},
     true,
     kExit1Line,
     1,
     true,
     SolutionAfter::payload},
    {"SolverWritesATruncatedSolutionAndExits0", make_nothing, Solver::stand_in, "0",
     Payload::truncated, kTruncatedRows, true, "", 0, true, SolutionAfter::payload},
    {"SolverWritesATruncatedSolutionAndExits1", make_nothing, Solver::stand_in, "1",
     Payload::truncated, kTruncatedRows, true, kExit1Line, 1, true, SolutionAfter::payload},
    {"SolverWritesGarbageAndExits0", make_nothing, Solver::stand_in, "0", Payload::garbage,
     kGarbageRows, true, "", 0, true, SolutionAfter::payload},
    {"SolverWritesGarbageAndExits1", make_nothing, Solver::stand_in, "1", Payload::garbage,
     kGarbageRows, true, kExit1Line, 1, true, SolutionAfter::payload},
};

class Faults : public ::testing::TestWithParam<Fault> {
 protected:
  // Lays out the folders: a copy of the tool, the stand-in solver with its
  // orders beside it, and the old solution in the working folder.
  void lay_out(const Fault& fault) {
    fs::create_directory(at_.bin);
    fs::create_directory(at_.work);
    fs::copy_file(TOOL_EXE, at_.tool);
    if (fault.solver == Solver::stand_in) {
      const fs::path solver = at_.bin / "mipshell";
      fs::copy_file(STAND_IN_SOLVER, solver);
      fs::permissions(solver, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
      mrd_test::write_file((at_.bin / "end_with").string(), fault.end_with);
      if (fault.payload != Payload::none) {
        mrd_test::write_file((at_.bin / "solution").string(), payload_text(fault.payload));
      }
    }
    if (fault.solution_after != SolutionAfter::untouched) {
      mrd_test::write_file(at_.in_work("min_reaction_damage_sol"), kStaleSolution);
    }
  }

  Layout at_;
};

TEST_P(Faults, RunEndsAsTheTableSays) {
  const Fault& fault = GetParam();
  lay_out(fault);
  const Prepared prepared = fault.make(at_);
  if (!prepared.skip_reason.empty()) GTEST_SKIP() << prepared.skip_reason;

  const auto result = mrd_test::run_in(
      at_.work.string(), prepared.command.empty() ? mrd_test::quoted(at_.tool) : prepared.command);

  EXPECT_EQ(result.exit_status, fault.exit_status) << result.err;
  EXPECT_TRUE(std::regex_match(result.err, std::regex(fault.err))) << result.err;
  std::vector<std::string> lines = mrd_test::split_lines(result.out);
  if (fault.timing_line) {
    ASSERT_FALSE(lines.empty()) << result.out;
    EXPECT_TRUE(std::regex_match(lines.back(), kTimingLine)) << lines.back();
    lines.pop_back();
  }
  EXPECT_EQ(lines, fault.report) << result.out;
  EXPECT_EQ(result.out.find("stale"), std::string::npos) << result.out;

  if (fault.solver == Solver::stand_in) {
    EXPECT_EQ(fs::exists(at_.bin / "solver_ran"), fault.solver_runs);
  }
  const std::string solution = at_.in_work("min_reaction_damage_sol");
  switch (fault.solution_after) {
    case SolutionAfter::absent:
      EXPECT_FALSE(fs::exists(solution));
      break;
    case SolutionAfter::payload:
      EXPECT_EQ(mrd_test::read_file(solution), payload_text(fault.payload));
      break;
    case SolutionAfter::stale:
      EXPECT_EQ(mrd_test::read_file(solution), kStaleSolution);
      break;
    case SolutionAfter::untouched:
      EXPECT_TRUE(fs::exists(solution + "/kept"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Run, Faults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
