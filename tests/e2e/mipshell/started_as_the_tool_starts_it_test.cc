// The built solver shell started as the tool starts it, through the command
// shell with the script on its standard input: it writes names that XML must
// escape, writes nothing outside the path it is given, and refuses models
// whose coefficients would make GLPK abort the whole process.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/mipshell/test_support.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The solution files these tests write are parsed as XML when they end.
using ShellCommand = mipshell_test::ShellFilesTest;

using mipshell_test::kCommandsFile;
using mipshell_test::run_mipshell;

// A model whose names hold characters that XML escapes, in rows as well as
// in columns, as far as the LP format allows them in names.
const char* const kNamesModel =
    "Minimize\n"
    " o&bj: x&y + 2 a'b + c\"d\n"
    "Subject To\n"
    " r&1: x&y + a'b >= 1\n"
    " q\"'!#$%(){}|~@?;,./: c\"d + a'b >= 1\n"
    "Binary\n"
    " x&y a'b c\"d\n"
    "End\n";

TEST_F(ShellCommand, EscapesRowAndColumnNamesInTheSolution) {
  const mrd_test::ScratchDir& work = new_scratch_dir();
  mrd_test::write_file(work.file("names.lp"), kNamesModel);
  const auto result = run_mipshell(work.path(), "read names.lp\nopt\nwrite sol sol\nquit\n");
  ASSERT_EQ(result.exit_status, 0) << result.out;
  const std::vector<std::string> lines = mrd_test::read_lines(work.file("sol"));
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const auto start = line.find(" name=\"");
    if (start == std::string::npos) continue;
    const auto end = line.find('"', start + 7);
    names.push_back(line.substr(start + 7, end - start - 7));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"r&amp;1", "q&quot;&apos;!#$%(){}|~@?;,./", "x&amp;y",
                                             "a&apos;b", "c&quot;d"}));
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("&&"), std::string::npos) << line;
  }
}

TEST_F(ShellCommand, WritesOnlyThePathItIsGiven) {
  static const struct {
    const char* name;
    const char* target;
    const char* log_line;  // a line the log must hold
    std::set<std::string> files_after;
    bool outside_replaced;  // the file outside the folder holds the solution
  } cases[] = {
      {"through a folder and back",
       "sub/../x",
       "Solution written to 'sub/../x'.",
       {"names.lp", kCommandsFile, "link", "x", "sub/keep"},
       false},
      // The link stays; the file it leads to is replaced.
      {"over a link to a file outside",
       "link",
       "Solution written to 'link'.",
       {"names.lp", kCommandsFile, "link", "sub/keep"},
       true},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& scratch = new_scratch_dir();
    const fs::path work = scratch.path() / "work";
    fs::create_directories(work / "sub");
    mrd_test::write_file((work / "sub" / "keep").string(), "");
    mrd_test::write_file((work / "names.lp").string(), kNamesModel);
    const std::string outside = scratch.file("outside");
    mrd_test::write_file(outside, "outside\n");
    fs::create_symlink("../outside", work / "link");

    const auto result = run_mipshell(
        work, "read names.lp\nopt\nwrite " + std::string(c.target) + " sol\ny\nquit\n");

    EXPECT_NE(result.out.find(std::string(c.log_line) + "\n"), std::string::npos) << c.name << "\n"
                                                                                  << result.out;
    std::set<std::string> files_after{"outside"};
    for (const std::string& file : c.files_after) files_after.insert("work/" + file);
    EXPECT_EQ(mrd_test::files_below(scratch.path()), files_after) << c.name;
    EXPECT_TRUE(fs::is_symlink(work / "link")) << c.name;
    EXPECT_EQ(fs::read_symlink(work / "link"), "../outside") << c.name;
    if (c.outside_replaced) {
      EXPECT_EQ(mrd_test::read_file(outside).rfind("<?xml", 0), 0u) << c.name;
    } else {
      EXPECT_EQ(mrd_test::read_file(outside), "outside\n") << c.name;
    }
  }
}

// A model whose row "big" has the given coefficient of x1.
std::string model_with_coefficient(const std::string& coefficient) {
  return "Minimize\n obj: x1 + x2\nSubject To\n c1: x1 + x2 >= 1\n big: " + coefficient +
         " x1 + x2 <= 10\nEnd\n";
}

TEST_F(ShellCommand, RefusesCoefficientsTheSolverCannotScale) {
  static const struct {
    std::string model;
    const char* log_line;  // a line the log must hold
    int exit_status;
  } cases[] = {
      // A model that made GLPK's scaling end the process ("invalid scale
      // factor"); its right-hand side of 1e300 is infinite to the reader.
      {"Minimize\n obj: x1 - 1e-300 x2\nSubject To\n c1: x1 >= 1e300\n"
       " c2: -1e+307 x1 + x2 <= 12345678901234567890\nEnd",
       "Error: m.lp: cannot read: line 4, column 12: the right-hand side '1e300' is infinite, so "
       "no activity satisfies the row; no model loaded now",
       1},
      {model_with_coefficient("1e-300"),
       "Error: solver failed: coefficient 1e-300 of 'x1' in row 'big' lies outside the "
       "range the solver handles (1e-100 to 1e+100 in magnitude)",
       1},
      // The bounds of the range go to the solver, whose answer on a matrix
      // this badly scaled breaks a row: the check keeps it from being
      // called a solution, and when neither engine gives a point that
      // passes, the first refusal is the error.
      {model_with_coefficient("-1e+100"),
       "Error: solver failed: the solver's point breaks row 'c1' by 1 (activity 0, lower bound 1)",
       1},
      // GLPK's point breaks c1 with presolvers and without; CBC's passes.
      // Automatic races every model that fits twice, so its answer is
      // repaired as automatic's: each engine without presolvers.
      {model_with_coefficient("1e-100"),
       "GLPK's point fails the check too (the solver's point breaks row 'c1' by 1 (activity 0, "
       "lower bound 1)); solving again with CBC without presolvers, with strict tolerances.",
       0},
      {model_with_coefficient("1e-100"), "Optimal solution found; objective 1.", 0},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& work = new_scratch_dir();
    mrd_test::write_file(work.file("m.lp"), c.model);
    const auto result = run_mipshell(work.path(), "read m.lp\nopt\nquit\n");
    EXPECT_EQ(result.exit_status, c.exit_status) << c.model << "\n" << result.out;
    EXPECT_NE(result.out.find(std::string(c.log_line) + "\n"), std::string::npos) << c.model << "\n"
                                                                                  << result.out;
  }
}

}  // namespace
