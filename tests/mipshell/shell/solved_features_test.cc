// Every feature of the LP format solved end to end: each fixture in
// tests/mipshell/data/lp/ states on its first line the objective worked out
// by hand ("\ objective: 7.5") or that the model has none ("\ infeasible",
// "\ unbounded"), and the shell's read and opt must come to the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/mipshell/test_support.h"

namespace {

namespace fs = std::filesystem;

using mipshell_test::contains;
using mipshell_test::run_script;

// The first line of the fixture: what solving it must give.
std::string expectation(const std::string& path) {
  const std::vector<std::string> lines = mrd_test::read_lines(path);
  return lines.empty() ? "" : lines.front();
}

TEST(SolvedFeatures, EachFixtureReachesItsHandWorkedObjective) {
  std::vector<std::string> paths;
  for (const fs::directory_entry& entry : fs::directory_iterator(mipshell_test::fixture("lp"))) {
    if (entry.path().extension() == ".lp") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    const std::string expected = expectation(path);
    const auto run = run_script("read " + path + "\nopt\ndisplay solution objective\n");
    const std::string objective_mark = "\\ objective: ";
    if (expected.rfind(objective_mark, 0) == 0) {
      const double value = std::strtod(expected.c_str() + objective_mark.size(), nullptr);
      const std::string::size_type at = run.log.find("Objective value: ");
      ASSERT_NE(at, std::string::npos) << path << "\n" << run.log;
      const double found = std::strtod(run.log.c_str() + at + 17, nullptr);
      EXPECT_NEAR(found, value, 1e-6 * std::max(1.0, std::abs(value))) << path << "\n" << run.log;
      EXPECT_EQ(run.status, 0) << path << "\n" << run.log;
    } else if (expected == "\\ infeasible") {
      EXPECT_TRUE(contains(run.log, "infeasible; no solution.")) << path << "\n" << run.log;
    } else if (expected == "\\ unbounded") {
      EXPECT_TRUE(contains(run.log, "Model is unbounded; no solution.")) << path << "\n" << run.log;
    } else {
      ADD_FAILURE() << path << ": the first line states no expected outcome: " << expected;
    }
  }
}

// Where the reader settles a meaning that the file leaves open, the log of
// the read says so before the solve's outcome (the lines counted in the
// fixture, whose first line states its outcome).
TEST(SolvedFeatures, TheLogTellsOfTheMeaningsTheReaderChose) {
  static const struct {
    const char* fixture;
    const char* warning;  // after "Warning: '<path>': "
    const char* outcome;
  } cases[] = {
      {"binary_fixed_in_bounds.lp",
       "line 7: column 'x' is declared binary and keeps the bounds of the Bounds section, as "
       "most readers of the format do: its values lie in [0, 0], not [0, 1]",
       "Objective value: -1"},
      {"binary_above_one.lp",
       "line 7: column 'x' is declared binary and keeps the lower bound of the Bounds section, "
       "as most readers of the format do: that leaves it no value (lower bound 10 above upper "
       "bound 1), so the model is infeasible",
       "infeasible; no solution."},
      {"row_without_terms_infeasible.lp",
       "line 6: row 'e' has no terms, and its activity 0 lies outside its bounds, so the model "
       "is infeasible",
       "infeasible; no solution."},
      {"declared_columns_held_nowhere.lp",
       "line 8: the section 'Binary' names 2 columns that no row or objective holds: x10, x11",
       "Objective value: 1"},
  };
  for (const auto& c : cases) {
    const std::string path = mipshell_test::fixture("lp/" + std::string(c.fixture));
    const auto run = run_script("read " + path + "\nopt\ndisplay solution objective\n");
    const std::string warning = "Warning: '" + path + "': " + c.warning + "\n";
    const std::string::size_type at = run.log.find(warning);
    ASSERT_NE(at, std::string::npos) << c.fixture << "\n" << run.log;
    EXPECT_NE(run.log.find(c.outcome, at), std::string::npos) << c.fixture << "\n" << run.log;
  }
}

}  // namespace
