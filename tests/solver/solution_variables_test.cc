/*
 * Tests how the lines of a solution file become rows of two result tables. read_variable_line
 * handles one line: a TR name gives a row for the reactions, a TC name one for the compounds.
 * getres does this for a whole file, and the fixture's tests also fix what becomes of rows already
 * in the tables. The two tables are treated differently there, which matters to a caller that
 * reuses them.
 */
#include "min_reaction_damage/solver/solution_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "src/main/run_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using mrd::ResultTable;

// The index and value are strings so that a case can give the exact spelling, such as -0 or 1e-09.
std::string variable_line(const std::string& name, const std::string& index,
                          const std::string& value) {
  return "  <variable name=\"" + name + "\" index=\"" + index + "\" value=\"" + value + "\"/>";
}

// A row's name runs from the R or C up to two characters before "index", normally the closing
// quote and a blank. Its value is the single character after value=", so 0.999 gives 0, 1e-09
// gives 1 and -0 gives a bare minus sign. With "TRx index" the x and the blank are dropped and R
// remains; with "TRindex" there are too few characters to drop, so no row is made.
TEST(ReadVariableLine, FormsRowsFromTheWordsOnTheLine) {
  static const struct {
    std::string line;
    ResultTable reactions;
    ResultTable compounds;
  } cases[] = {
      {variable_line("TR1", "0", "1"), {{"R1", "1"}}, {}},
      {variable_line("TR12", "11", "0"), {{"R12", "0"}}, {}},
      {variable_line("TC10", "4", "1"), {}, {{"C10", "1"}}},
      {variable_line("TC4", "12", "-0"), {}, {{"C4", "-"}}},
      {variable_line("TC4", "12", "0.999"), {}, {{"C4", "0"}}},
      {variable_line("TC4", "12", "1e-09"), {}, {{"C4", "1"}}},
      // Variables of the other names give no row.
      {variable_line("FC4", "13", "1"), {}, {}},
      {variable_line("FR1", "1", "1"), {}, {}},
      {variable_line("TER1", "2", "1"), {}, {}},
      {variable_line("FER2", "3", "0"), {}, {}},
      // The two characters before "index" are dropped whatever they are.
      {"<variable name=\"TR1\"  index=\"0\" value=\"1\"/>", {{"R1\"", "1"}}, {}},
      // A TR or TC first seen after "index" does not count.
      {"<variable name=\"X\" index=\"0\" value=\"TR1\"/>", {}, {}},
      // Matching is case-sensitive.
      {"<variable Name=\"TR1\" index=\"0\" value=\"1\"/>", {}, {}},
      {"<variable name=\"Tr1\" index=\"0\" value=\"1\"/>", {}, {}},
      {"<variable name=\"tc1\" index=\"0\" value=\"1\"/>", {}, {}},
      // Both families before "index": a row to each table.
      {"<variable name=\"TRTC\" index=\"0\" value=\"1\"/>", {{"RTC", "1"}}, {{"C", "1"}}},
      // Without "name" nothing counts.
      {"<variable nom=\"TR1\" index=\"0\" value=\"1\"/>", {}, {}},
      // Shapes a variable line never has: no row and no read past the line.
      {"<variable name=\"TR1\" value=\"1\"/>", {}, {}},
      {"<variable name=\"TR1\" index=\"0\"/>", {}, {}},
      {"<variable name=\"TR1\" index=\"0\" value=", {}, {}},
      {"<variable name=\"TR1\" index=\"0\" value=\"", {}, {}},
      {"name TRindex value=\"1", {}, {}},
      {"name TR index value=\"1", {{"", "1"}}, {}},
      {"name TRx index value=\"1", {{"R", "1"}}, {}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    // Fresh tables for each line, so an empty expectation means that this very line gave no row.
    ResultTable reactions;
    ResultTable compounds;
    mrd::read_variable_line(c.line, reactions, compounds);
    EXPECT_EQ(reactions, c.reactions) << c.line;
    EXPECT_EQ(compounds, c.compounds) << c.line;
  }
}

class GetresTest : public ::testing::Test {
 protected:
  mrd_test::ScratchDir dir_;
  // Needs dir_ to be constructed already, so the order of these two members matters.
  std::string solution_ = dir_.file(mrd::kSolutionFile);
};

// TC2 stands before TC1 and TR3 before TR1, so sorting by name would fail here. The FR3 line
// between them adds nothing.
TEST_F(GetresTest, ReadsRowsInFileOrderIncludingAnUnterminatedLastLine) {
  mrd_test::write_file(
      solution_, "<variables>\n" + variable_line("TC2", "0", "0") + "\n" +
                     variable_line("TR3", "1", "1") + "\n" + variable_line("FR3", "2", "0") + "\n" +
                     variable_line("TC1", "3", "1") + "\n" + variable_line("TR1", "4", "0"));
  ResultTable reactions;
  ResultTable compounds;
  mrd::getres(solution_, reactions, compounds);
  EXPECT_EQ(reactions, (ResultTable{{"R3", "1"}, {"R1", "0"}}));
  EXPECT_EQ(compounds, (ResultTable{{"C2", "0"}, {"C1", "1"}}));
}

TEST_F(GetresTest, EmptiesTheReactionTableButAppendsToTheCompoundTable) {
  mrd_test::write_file(
      solution_, variable_line("TR1", "0", "1") + "\n" + variable_line("TC1", "1", "0") + "\n");
  ResultTable reactions = {{"old", "x"}};
  ResultTable compounds = {{"old", "x"}};
  mrd::getres(solution_, reactions, compounds);
  // The second call empties the reactions again, so R1 appears once, but it adds C1 to the
  // compounds a second time. A caller that wants the compounds of one file only must pass an empty
  // table.
  mrd::getres(solution_, reactions, compounds);
  EXPECT_EQ(reactions, (ResultTable{{"R1", "1"}}));
  EXPECT_EQ(compounds, (ResultTable{{"old", "x"}, {"C1", "0"}, {"C1", "0"}}));
}

TEST_F(GetresTest, FileWithoutVariableLinesEmptiesOnlyTheReactionTable) {
  // An empty file still opens, and that is enough to empty the reactions; compare the missing file
  // below.
  mrd_test::write_file(solution_, "");
  ResultTable reactions = {{"R1", "1"}};
  ResultTable compounds = {{"C1", "1"}};
  mrd::getres(solution_, reactions, compounds);
  EXPECT_TRUE(reactions.empty());
  EXPECT_EQ(compounds, (ResultTable{{"C1", "1"}}));
}

TEST_F(GetresTest, UnopenableFileLeavesBothTablesAndSaysSo) {
  ResultTable reactions = {{"R1", "1"}};
  ResultTable compounds = {{"C1", "1"}};
  testing::internal::CaptureStdout();
  mrd::getres(dir_.file("missing"), reactions, compounds);
  // As with getobj, the text names cplexres and not the path that was passed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot open cplexres\n");
  EXPECT_EQ(reactions, (ResultTable{{"R1", "1"}}));
  EXPECT_EQ(compounds, (ResultTable{{"C1", "1"}}));
  // read_solution_variables tells its caller about the failure by returning false.
  EXPECT_FALSE(mrd::read_solution_variables(dir_.file("missing"), reactions, compounds));
}

}  // namespace
