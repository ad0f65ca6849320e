/*
 * Tests the LP model writer in its file form, create_lp, and its stream form, write_lp_model. Both
 * are held to the golden file, whose first line depends on the path and therefore gets separate
 * treatment. Further tests vary the reaction and compound counts to pin down the generated rows
 * and declarations, and the last ones check the messages for files that cannot be opened or
 * written.
 */
#include "min_reaction_damage/model/lp_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/main/run_files.h"
#include "tests/support/scratch_dir.h"

namespace {

using mrd_test::split_lines;

// The file that a run writes, line for line: the golden copy of the driver's
// model, which the solver shell's tests and the fuzz corpus read too.
const std::vector<std::string>& driver_model() {
  // Read once, on the first call, and then shared by the tests of this process.
  static const std::vector<std::string> lines =
      mrd_test::read_lines(MRD_TEST_DATA "/min_reaction_damage.lp");
  return lines;
}

std::vector<std::string> model_lines(const std::string& path, std::int32_t reactions,
                                     std::int32_t compounds) {
  std::ostringstream out;
  mrd::write_lp_model(out, path, reactions, compounds);
  return split_lines(out.str());
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CreateLp, DriverModelIsTheSeventyLinesOfTheNetwork) {
  mrd_test::ScratchDir dir;
  const std::string path = dir.file(mrd::kModelFile);
  // The file starts with other text, so the comparison below also fails if create_lp appends or
  // leaves any of it behind.
  mrd_test::write_file(path,
                       "an older, longer model that must disappear entirely\n"
                       "second line\nthird line\n");
  mrd::create_lp(path, mrd::kReactionCount, mrd::kCompoundCount);

  // The first line carries this run's scratch path, so it is built here and the golden lines are
  // taken from index 1. Comparing one string also checks that the last line ends in a newline.
  std::string expected = "\\Program name: " + path + "\n";
  for (std::size_t i = 1; i < driver_model().size(); ++i) expected += driver_model()[i] + "\n";
  EXPECT_EQ(mrd_test::read_file(path), expected);
}

TEST(CreateLp, StreamFormMatchesTheDriverModelExactly) {
  const std::vector<std::string> lines =
      model_lines(mrd::kModelFile, mrd::kReactionCount, mrd::kCompoundCount);
  // Both sizes are asserted first because the loop indexes both lists. The path is the plain
  // kModelFile here, so the first line is compared as well.
  ASSERT_EQ(lines.size(), 70u);
  ASSERT_EQ(driver_model().size(), 70u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], driver_model()[i]) << "line " << i + 1;
  }
}

// Generated rows and declarations follow the counts; the first 26 lines,
// "Binary" and "End" never change.
TEST(CreateLp, GeneratedPartFollowsTheCounts) {
  // Each equation adds one row and two declarations. Reaction 1 has only its TR1 row, while
  // reaction 2 brings a TR2 and a TER2 row. Thus 2 reactions and 1 compound give 4 rows, "Binary",
  // 8 names and "End", 14 lines. Counts of zero or below generate nothing, down to INT32_MIN,
  // where computing count - 1 would overflow.
  static const struct {
    std::int32_t reactions;
    std::int32_t compounds;
    std::vector<std::string> generated;  // rows after line 26, then the declarations
  } cases[] = {
      {1, 0, {"TR1+FR1=1", "Binary", "TR1", "FR1", "End"}},
      {2,
       1,
       {"TR1+FR1=1", "TR2+FR2=1", "TER2+FER2=1", "TC1+FC1=1", "Binary", "TR1", "FR1", "TR2", "FR2",
        "TER2", "FER2", "TC1", "FC1", "End"}},
      {0, 0, {"Binary", "End"}},
      {-5, -1, {"Binary", "End"}},
      {INT32_MIN, INT32_MIN, {"Binary", "End"}},
      {0, 12, {"TC1+FC1=1", "TC2+FC2=1", "TC3+FC3=1", "TC4+FC4=1",   "TC5+FC5=1",   "TC6+FC6=1",
               "TC7+FC7=1", "TC8+FC8=1", "TC9+FC9=1", "TC10+FC10=1", "TC11+FC11=1", "TC12+FC12=1",
               "Binary",    "TC1",       "FC1",       "TC2",         "FC2",         "TC3",
               "FC3",       "TC4",       "FC4",       "TC5",         "FC5",         "TC6",
               "FC6",       "TC7",       "FC7",       "TC8",         "FC8",         "TC9",
               "FC9",       "TC10",      "FC10",      "TC11",        "FC11",        "TC12",
               "FC12",      "End"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = model_lines("m.lp", c.reactions, c.compounds);
    const std::string label =
        std::to_string(c.reactions) + " reactions, " + std::to_string(c.compounds) + " compounds";
    ASSERT_EQ(lines.size(), 26 + c.generated.size()) << label;
    // Index 0 is left out, as it names "m.lp" and not the golden file's path.
    for (std::size_t i = 1; i < 26; ++i) EXPECT_EQ(lines[i], driver_model()[i]) << label;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 26, lines.end()), c.generated) << label;
  }
}

TEST(CreateLp, TwoReactionsLeaveTheThirdUndeclared) {
  const std::vector<std::string> lines = model_lines("m.lp", 2, 9);
  EXPECT_TRUE(contains(lines, "TR3+FC6+FER2>=1"));
  EXPECT_FALSE(contains(lines, "TR3+FR3=1"));
  // contains compares whole lines, so this looks for a declaration of TR3; the name itself still
  // occurs inside the fixed constraint above.
  EXPECT_FALSE(contains(lines, "TR3"));
  EXPECT_FALSE(contains(lines, "TER3"));
  // 28 is the 26 fixed lines with "Binary" and "End". Every equation adds three lines: two for TR
  // and FR, one for TER2 and nine for the compounds, 64 in all.
  EXPECT_EQ(lines.size(), 28u + 3 * 2 + 3 * 1 + 3 * 9);
}

TEST(CreateLp, FirstLineCarriesThePathAsPassed) {
  EXPECT_EQ(model_lines("out/m.lp", 3, 9).front(), "\\Program name: out/m.lp");
  // An empty path still leaves the prefix with its trailing blank.
  EXPECT_EQ(model_lines("", 3, 9).front(), "\\Program name: ");
}

TEST(CreateLp, UnopenableFileIsReportedWithItsNameAndReason) {
  mrd_test::ScratchDir dir;
  const std::string folder = dir.file("model.lp");
  // A folder under the file's name makes opening fail even for root, which permission bits would
  // not stop.
  std::filesystem::create_directory(folder);
  try {
    mrd::create_lp(folder, 3, 9);
    FAIL() << "no error for a folder in place of the model file";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), folder + ": cannot open for writing: Is a directory");
  }
}

TEST(CreateLp, FullDeviceIsReportedAsAWriteError) {
  try {
    // On Linux this device opens normally and refuses every write. With buffered output the error
    // may surface only at the final flush, so the writer's check has to reach that far.
    mrd::create_lp("/dev/full", 3, 9);
    FAIL() << "no error for a device that takes no data";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "/dev/full: cannot write: No space left on device");
  }
}

}  // namespace
