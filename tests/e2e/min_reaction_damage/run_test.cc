// The built tool run in scratch folders, as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "min_reaction_damage/main/command_script.h"
#include "min_reaction_damage/model/lp_writer.h"
#include "min_reaction_damage/solver/objective_value.h"
#include "src/main/run_files.h"
#include "src/solver/outside_solver.h"
#include "tests/support/optimal_report.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_copy.h"

namespace {

namespace fs = std::filesystem;
using mrd_test::read_lines;
using mrd_test::run_in;

using mrd_test::kOptimalReport;
using mrd_test::kTimingLine;

// Checks the report's closing line. Its first captured number must be exactly a thousand times the
// second, as with 1234 and 1.234. A failed ASSERT returns only from this helper, so the calling
// test carries on.
void expect_timing_line(const std::string& line) {
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, kTimingLine)) << line;
  // Exact comparison of doubles holds here: the division and the parse both round to the double
  // nearest the same decimal value.
  EXPECT_EQ(std::stod(match[2].str()), std::stoi(match[1].str()) / 1000.0);
}

TEST(Run, SolvesTheModelAndListsEveryReactionAndCompound) {
  mrd_test::ScratchDir work("mrd-run");
  const auto result = run_in(work.path(), mrd::shell_quote(TOOL_EXE));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = mrd_test::split_lines(result.out);
  // The extra line is the timing line. This has to be an ASSERT, because the loop below indexes
  // `lines` by the positions of `kOptimalReport`.
  ASSERT_EQ(lines.size(), kOptimalReport.size() + 1) << result.out;
  for (std::size_t i = 0; i < kOptimalReport.size(); ++i) EXPECT_EQ(lines[i], kOptimalReport[i]);
  expect_timing_line(lines.back());

  EXPECT_EQ(read_lines(work.file(mrd::kModelFile)).size(), 70u);

  // The model and the script are written by way of temporary files, yet
  // hold what the writers give for the real names, with a new file's mode.
  std::ostringstream model;
  mrd::write_lp_model(model, mrd::kModelFile, mrd::kReactionCount, mrd::kCompoundCount);
  EXPECT_EQ(mrd_test::read_file(work.file(mrd::kModelFile)), model.str());
  std::ostringstream script;
  mrd::write_command_script(script, mrd::kScriptFile, mrd::kModelFile, mrd::kSolutionFile);
  EXPECT_EQ(mrd_test::read_file(work.file(mrd::kScriptFile)), script.str());
  // The mask can be read only by setting it, so it is cleared and put back at once. The tool, as a
  // child process, inherits the same mask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (const char* name : {mrd::kModelFile, mrd::kScriptFile}) {
    struct stat file;
    ASSERT_EQ(::stat(work.file(name).c_str(), &file), 0) << name;
    // With a mask of 022, for example, the expected mode is 0666 & ~022 = 0644. A temporary file
    // created as 0600 and renamed without a mode change would fail here.
    EXPECT_EQ(file.st_mode & 0777, 0666 & ~mask) << name;
  }

  // The report lists the TR variables, then the TC variables, each in the
  // solution file's order.
  std::vector<std::string> reactions;
  std::vector<std::string> compounds;
  // Captures the name without its leading T and just the first digit of the value, so TR3 with
  // value "1" becomes "R3" + "1" = "R31", the form used in the report's rows.
  const std::regex variable(R"re(<variable name="T([RC]\d+)" index="\d+" value="(\d))re");
  for (const std::string& line : read_lines(work.file(mrd::kSolutionFile))) {
    std::smatch match;
    if (!std::regex_search(line, match, variable)) continue;
    (match[1].str()[0] == 'R' ? reactions : compounds).push_back(match[1].str() + match[2].str());
  }
  std::vector<std::string> file_order = reactions;
  file_order.insert(file_order.end(), compounds.begin(), compounds.end());
  std::vector<std::string> reported;
  // The bound leaves out the last line, which is the timing line. From "getsol 2row: R31" the text
  // after ": " is kept, giving "R31".
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    reported.push_back(lines[i].substr(lines[i].find(": ") + 2));
  }
  EXPECT_EQ(reported, file_order);
}

// The one test that spells out the names of the run's files and the counts
// of its model; every other test takes them from src/main/run_files.h. A
// run leaves exactly these four files, each a regular file, and reports a
// row for each of the 3 reactions and the 9 compounds.
TEST(Run, LeavesTheFourFilesNamedSoAndReportsEveryReactionAndCompound) {
  EXPECT_STREQ(mrd::kModelFile, "min_reaction_damage.lp");
  EXPECT_STREQ(mrd::kScriptFile, "cplexcomp");
  EXPECT_STREQ(mrd::kLogFile, "cplexlog");
  EXPECT_STREQ(mrd::kSolutionFile, "min_reaction_damage_sol");
  EXPECT_EQ(mrd::kReactionCount, 3);
  EXPECT_EQ(mrd::kCompoundCount, 9);

  mrd_test::ScratchDir work("mrd-run");
  const auto result = run_in(work.path(), mrd::shell_quote(TOOL_EXE));
  ASSERT_EQ(result.exit_status, 0) << result.err;
  // The vectors are compared element by element, so the order counts: these names are in byte
  // order, with '.' before '_'.
  const std::vector<std::string> names{"cplexcomp", "cplexlog", "min_reaction_damage.lp",
                                       "min_reaction_damage_sol"};
  EXPECT_EQ(work.entries(), names);
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::is_regular_file(work.file(name))) << name;
  }
  int reactions = 0;
  int compounds = 0;
  // The final [01] is the value and the digits before it are the variable's number: "R31" is read
  // as R3 with value 1. The whole line must match, so a line of any other form is not counted.
  const std::regex row(R"(getsol \d+row: ([RC])\d+[01])");
  for (const std::string& line : mrd_test::split_lines(result.out)) {
    std::smatch match;
    if (std::regex_match(line, match, row)) ++(match[1] == "R" ? reactions : compounds);
  }
  EXPECT_EQ(reactions, 3) << result.out;
  EXPECT_EQ(compounds, 9) << result.out;
}

// Runs the tool once to get a real solution file, then calls the readers on it inside the test
// process. Both must find the objective value 3.
TEST(Run, ObjectiveReadersFindTheOptimumInTheSolverSolution) {
  mrd_test::ScratchDir work("mrd-run");
  ASSERT_EQ(run_in(work.path(), mrd::shell_quote(TOOL_EXE)).exit_status, 0);
  const std::string solution = work.file(mrd::kSolutionFile);

  // Starts at a value other than the expected one, so a reader that leaves it untouched fails the
  // test.
  std::int32_t objective = -1;
  mrd::getobj(solution, objective);
  EXPECT_EQ(objective, 3);

  // Starts as all zeros, so the comparison at the end also shows that `getsol` filled cell (1,0)
  // and changed no other.
  mrd::ValueMatrix matrix(2, std::vector<double>(2, 0.0));
  testing::internal::CaptureStderr();
  mrd::getsol(1, 0, matrix, solution);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "defend! (1,0) 3\n");
  EXPECT_EQ(matrix, (mrd::ValueMatrix{{0.0, 0.0}, {3.0, 0.0}}));
}

TEST(Run, ArgumentsAreIgnoredAndASecondRunReplacesTheFiles) {
  mrd_test::ScratchDir work("mrd-run");
  // An older script with different content is already in the folder, so the first run has to
  // replace a file too.
  mrd_test::write_file(work.file(mrd::kScriptFile), "quit\n");
  const auto first = run_in(work.path(), mrd::shell_quote(TOOL_EXE) + " --help extra words");
  const auto second = run_in(work.path(), mrd::shell_quote(TOOL_EXE));
  for (const auto& result : {first, second}) {
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = mrd_test::split_lines(result.out);
    ASSERT_EQ(lines.size(), kOptimalReport.size() + 1);
    EXPECT_EQ(lines[2], "getsol 2row: R31");
  }
  // Read after both runs: exactly five lines show that the script was replaced, neither appended
  // to nor left as "quit".
  EXPECT_EQ(
      read_lines(work.file(mrd::kScriptFile)),
      (std::vector<std::string>{std::string("read ") + mrd::kModelFile, "opt",
                                std::string("write ") + mrd::kSolutionFile + " sol", "y", "quit"}));
}

TEST(Run, UnwritableModelFileStopsTheRunBeforeTheSolver) {
  mrd_test::ScratchDir work("mrd-run");
  // A folder under the model's name blocks the write whatever the user's rights, whereas
  // permission bits would not stop root.
  fs::create_directory(work.file(mrd::kModelFile));
  const auto result = run_in(work.path(), mrd::shell_quote(TOOL_EXE));
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "min_reaction_damage: min_reaction_damage.lp: cannot replace: it is a folder; only a "
            "regular file is replaced\n");
  // Neither file exists, so the run ended at the model, before it wrote the script or started the
  // solver's log.
  EXPECT_FALSE(fs::exists(work.file(mrd::kLogFile)));
  EXPECT_FALSE(fs::exists(work.file(mrd::kScriptFile)));
}

// A solution left from earlier must not pass for the result of a run whose solver never started.
// The run removes it, reports that there is nothing to open, still prints the timing line and
// exits with 1.
TEST(Run, StaleSolutionIsNotReportedWhenNoSolverRuns) {
  mrd_test::ScratchDir work("mrd-run");
  // The tool is copied without a solver, so the start fails with 127, the shell's status for a
  // command it cannot find.
  const std::string tool = mrd_test::copy_tool(TOOL_EXE, work.path()).tool;
  // If this file were read, its variable would show up as a row ending in "R11", and the check of
  // the first output line would fail.
  mrd_test::write_file(work.file(mrd::kSolutionFile),
                       "<variable name=\"TR1\" index=\"0\" value=\"1\"/>\n");
  const auto result = run_in(work.path(), mrd::shell_quote(tool));
  EXPECT_EQ(result.exit_status, 1);
  const std::vector<std::string> lines = mrd_test::split_lines(result.out);
  ASSERT_EQ(lines.size(), 2u) << result.out;
  EXPECT_EQ(lines[0], "cannot open cplexres");
  expect_timing_line(lines[1]);
  // Searched for rather than compared whole, since the shell may write its own message to standard
  // error as well.
  EXPECT_NE(
      result.err.find("min_reaction_damage: the solver could not be started (exit status 127)\n"),
      std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(work.file(mrd::kSolutionFile)));
}

}  // namespace
