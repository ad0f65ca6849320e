// opt relaxation and display sensitivity in the command loop: the LP
// relaxation of a MIP worked out by hand, with its own objective, duals and
// ranges while the MIP stays loaded, solved by each engine, and written as
// an LP's solution; the ranges of the tables; and what display sensitivity
// says where there are none to show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/mipshell/test_support.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell_test::contains;
using mipshell_test::item_lines;
using mipshell_test::ItemLine;
using mipshell_test::run_script;

// max 5x + 4y over integers x, y >= 0 with c1: 6x + 4y <= 24 and
// c2: x + 2y <= 6. Integer optimum x = 4, y = 0 (20). The relaxation's
// optimum is where both rows bind: x = 3, y = 1.5 (21), with duals u, v
// from 6u + v = 5 and 4u + 2v = 4: u = 0.75, v = 0.5. The vertex stays
// optimal while (cx, cy) lies between the rows' normals (6, 4) and (1, 2):
// cx / 4 from 1/2 to 3/2, so cx from 2 to 6, and 5 / cy the same, so cy
// from 10/3 to 10. With c1's right-hand side b, y = (36 - b) / 8 and
// x = (b - 12) / 4, both >= 0 for 12 <= b <= 36; with c2's b, y = (6b - 24)
// / 8 and x = (24 - 2b) / 4, for 4 <= b <= 12.
constexpr char kMip[] =
    "Maximize\n value: 5 x + 4 y\nSubject To\n c1: 6 x + 4 y <= 24\n c2: x + 2 y <= 6\n"
    "General\n x y\nEnd\n";

constexpr char kRanges[] =
    "mipshell> display sensitivity\n"
    "Objective coefficient ranges:\n"
    "Variable Name  Solution Value  Reduced Cost  Coefficient  Lower Range  Upper Range\n"
    "x              3               0             5            2            6\n"
    "y              1.5             0             4            3.333333333  10\n"
    "Right-hand side ranges:\n"
    "Constraint Name  Activity  Dual  Right-Hand Side  Lower Range  Upper Range\n"
    "c1               24        0.75  24               12           36\n"
    "c2               6         0.5   6                4            12\n"
    "mipshell> ";

// The number of attribute `name` in the rest of an item line, NaN without it.
double attribute(const std::string& rest, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = rest.find(key);
  if (at == std::string::npos) return std::nan("");
  return std::stod(rest.substr(at + key.size()));
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9; }

class ShellSensitivity : public mipshell_test::ShellFilesTest {};

TEST_F(ShellSensitivity, TheRelaxationOfAMipHasItsOwnObjectiveDualsAndRangesFromEachEngine) {
  static const struct { const char* engine; } cases[] = {{"glpk"}, {"clp"}, {"cbc"}};
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model = dir.file("mip.lp");
  mrd_test::write_file(model, kMip);
  for (const auto& c : cases) {
    const std::string solution = dir.file(std::string("relaxation-") + c.engine + ".sol");
    const std::string script =
        "set ranges on\nread " + model + "\nset engine cbc\nopt\nset engine " + c.engine +
        "\nopt relaxation\ndisplay sensitivity\nwrite " + solution + "\nopt relaxation extra\n";
    const auto run = run_script(script);
    EXPECT_EQ(run.status, 1) << c.engine << run.log;  // the last line is refused
    // The MIP itself first, then its relaxation, marked as such.
    EXPECT_TRUE(contains(run.log, "mipshell> opt\nInteger optimal solution found; objective 20.\n"))
        << c.engine << run.log;
    EXPECT_TRUE(contains(run.log,
                         "mipshell> opt relaxation\nLP relaxation: Optimal solution "
                         "found; objective 21.\n"))
        << c.engine << run.log;
    EXPECT_TRUE(contains(run.log, kRanges)) << c.engine << run.log;
    EXPECT_TRUE(contains(run.log,
                         "mipshell> opt relaxation extra\nError: usage: opt "
                         "[relaxation]\n"))
        << c.engine << run.log;
    // Written as an LP's solution, with duals and unrounded values.
    const std::vector<std::string> lines = mrd_test::read_lines(solution);
    const std::vector<ItemLine> rows = item_lines(lines, "constraint", "slack");
    ASSERT_EQ(rows.size(), 2U) << c.engine;
    EXPECT_TRUE(near(attribute(rows[0].rest, "dual"), 0.75)) << c.engine << rows[0].rest;
    EXPECT_TRUE(near(attribute(rows[1].rest, "dual"), 0.5)) << c.engine << rows[1].rest;
    const std::vector<ItemLine> columns = item_lines(lines, "variable", "value");
    ASSERT_EQ(columns.size(), 2U) << c.engine;
    EXPECT_TRUE(near(std::stod(columns[1].value), 1.5)) << c.engine << columns[1].value;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    EXPECT_TRUE(contains(text, "solutionMethodString=\"primal\"")) << c.engine << text;
  }
}

TEST_F(ShellSensitivity, SaysWhyThereAreNoRangesToShow) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string mip = dir.file("mip.lp");
  mrd_test::write_file(mip, kMip);
  const std::string lp = dir.file("lp.lp");
  mrd_test::write_file(lp,
                       "Maximize\n value: 5 x + 4 y\nSubject To\n c1: 6 x + 4 y <= 24\n"
                       " c2: x + 2 y <= 6\nEnd\n");
  const std::string quadratic = dir.file("quadratic.lp");
  mrd_test::write_file(quadratic,
                       "Minimize\n cost: x + [ 2 x ^ 2 ] / 2\nSubject To\n c1: x + y >= 1\nEnd\n");
  const std::string general = dir.file("general.lp");
  mrd_test::write_file(general,
                       "Maximize\n value: r\nSubject To\n c1: x + y <= 4\nBounds\n x <= 3\n"
                       " y <= 3\nGeneral Constraints\n g: r = MAX ( x , y )\nEnd\n");
  static const struct {
    const char* name;
    std::string script;
    const char* log_part;
  } cases[] = {
      {"no solution", "display sensitivity\n",
       "Error: no solution to display; 'opt' has not found one\n"},
      {"a MIP's solution", "set ranges on\nread " + mip + "\nopt\ndisplay sensitivity\n",
       "Error: sensitivity ranges exist only for an LP; 'opt relaxation' solves this MIP's LP "
       "relaxation, which has them\n"},
      {"an LP solved without ranges", "read " + lp + "\nopt\ndisplay sensitivity\n",
       "Error: the last solution has no sensitivity ranges; 'set ranges on' before 'opt' "
       "computes them\n"},
      {"a relaxation solved without ranges", "read " + mip + "\nopt relaxation\nd sen\n",
       "Error: the last solution has no sensitivity ranges; 'set ranges on' before 'opt' "
       "computes them\n"},
      {"too many words", "set ranges on\nread " + lp + "\nopt\ndisplay sensitivity c1 c2\n",
       "| display sensitivity [PATTERN]\n"},
      {"a quadratic model", "set ranges on\nread " + quadratic + "\nopt\ndisplay sensitivity\n",
       "Error: sensitivity ranges exist only for an LP, and the model has a quadratic objective\n"},
      {"a relaxation of general constraints", "read " + general + "\nopt relaxation\n",
       "Error: opt relaxation takes no general constraints, which stand for integer columns of "
       "their own ('g')\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.script);
    EXPECT_EQ(run.status, 1) << c.name << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.name << run.log;
  }
}

TEST_F(ShellSensitivity, APatternPicksTheLinesOfBothTables) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string lp = dir.file("lp.lp");
  mrd_test::write_file(lp,
                       "Maximize\n value: 5 x + 4 y\nSubject To\n c1: 6 x + 4 y <= 24\n"
                       " c2: x + 2 y <= 6\nEnd\n");
  static const struct {
    const char* pattern;
    const char* log_part;
  } cases[] = {
      {"c1",
       "Objective coefficient ranges:\nNo variable name begins with 'c1'.\n"
       "Right-hand side ranges:\n"
       "Constraint Name  Activity  Dual  Right-Hand Side  Lower Range  Upper Range\n"
       "c1               24        0.75  24               12           36\nmipshell> "},
      {"?",
       "Upper Range\nx              3               0             5            2            6\n"
       "y              1.5             0             4            3.333333333  10\n"
       "Right-hand side ranges:\nNo constraint name matches '?'.\nmipshell> "},
  };
  for (const auto& c : cases) {
    const auto run =
        run_script("set ranges on\nread " + lp + "\nopt\ndisplay sensitivity " + c.pattern + "\n");
    EXPECT_EQ(run.status, 0) << c.pattern << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.pattern << run.log;
  }
}

}  // namespace
