// The safety of the command line through which the tool starts the solver.
// The tool runs from folders whose names hold characters that the command
// shell would otherwise act on, beside a stand-in solver that records how it
// was started, and beside decoys that would run if the name were split or
// expanded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "src/main/run_files.h"
#include "src/solver/outside_solver.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tool_copy.h"

namespace {

namespace fs = std::filesystem;

// A short solution that the stand-in solver hands back, and its report.
const std::string kSmallSolution =
    " <variables>\n"
    "  <variable name=\"TR1\" index=\"0\" value=\"1\"/>\n"
    "  <variable name=\"TC1\" index=\"1\" value=\"0\"/>\n"
    " </variables>\n";
const std::vector<std::string> kSmallReport{"getsol 0row: R11", "getsol 0row: C10"};

// A decoy leaves "<its path>.ran" when it runs.
const char* const kDecoy = "#!/bin/sh\n: > \"$0.ran\"\n";

void install_program(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  mrd_test::write_file(path.string(), text);
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

struct FolderName {
  const char* name;
  // Programs that a command line split or expanded at the wrong place would
  // run, relative to the scratch root; "@" stands for the folder itself and
  // "~" for the value of HOME.
  std::vector<std::string> decoys;
};

// Replaces "@" by `folder` and "~" by the value of HOME.
std::string expand(const std::string& pattern, const std::string& folder) {
  const char* home = std::getenv("HOME");
  std::string path;
  for (const char c : pattern) {
    if (c == '@') {
      path += folder;
    } else if (c == '~') {
      path += home ? home : "";
    } else {
      path += c;
    }
  }
  return path;
}

TEST(SolverCommand, RunsExactlyTheSolverBesideTheTool) {
  static const FolderName cases[] = {
      {"a b'c\"d;e$HOME", {"a", "@/e~/mipshell", "@/e$HOME/mipshell", "@/e/mipshell"}},
      {"x$(touch subst)`touch tick`", {}},
      {"new\nline;touch broken", {"new"}},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir scratch("mrd-quote");
    const fs::path folder = scratch.path() / c.name;
    const mrd_test::ToolCopy copy = mrd_test::copy_tool(TOOL_EXE, folder, STAND_IN_SOLVER);
    mrd_test::write_file(copy.beside("solution"), kSmallSolution);
    std::set<std::string> expected_files;
    for (const std::string& decoy : c.decoys) {
      const std::string path = expand(decoy, c.name);
      install_program(scratch.path() / path, kDecoy);
      expected_files.insert(path);
    }

    const auto result = mrd_test::run_in(folder.string(), mrd::shell_quote(copy.tool));

    EXPECT_EQ(result.exit_status, 0) << c.name << "\n" << result.err;
    EXPECT_EQ(result.err, "") << c.name;
    std::vector<std::string> lines = mrd_test::split_lines(result.out);
    if (!lines.empty()) lines.pop_back();  // the timing line
    EXPECT_EQ(lines, kSmallReport) << c.name << "\n" << result.out;

    // The stand-in ran once, without arguments, with the script on its
    // standard input and its standard output in the log.
    const std::string here = folder.string() + "/";
    EXPECT_EQ(mrd_test::read_file(here + "solver_argv"), "") << c.name;
    EXPECT_EQ(mrd_test::read_file(here + "solver_stdin"),
              mrd_test::read_file(here + mrd::kScriptFile))
        << c.name;
    EXPECT_EQ(mrd_test::read_file(here + mrd::kLogFile), "stand-in solver ran\n") << c.name;

    // Nothing else ran: no decoy left its mark and no other file appeared.
    for (const char* name :
         {"min_reaction_damage", "mipshell", "solution", "solver_ran", "solver_argv",
          "solver_stdin", mrd::kModelFile, mrd::kScriptFile, mrd::kLogFile, mrd::kSolutionFile}) {
      expected_files.insert(std::string(c.name) + "/" + name);
    }
    EXPECT_EQ(mrd_test::files_below(scratch.path()), expected_files) << c.name;
  }
}

}  // namespace
