/*
 * Tests two ways of reading objectiveValue from a solution file. The strict way, objective_in_line
 * and getobj, accepts only a whole 32-bit number; the lenient way, objective_in_piece and getsol,
 * accepts a floating-point number and puts it in a matrix cell. Tables check single lines first,
 * then the fixture's tests run the file readers on files in a scratch folder. On a missing file
 * getobj returns with the objective kept, while getsol ends the process.
 */
#include "min_reaction_damage/solver/objective_value.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

// After the last character is dropped, the rest must convert completely. A line ending in "/>
// loses only the >, so the quote and slash remain and nothing is returned; a trailing blank or \r
// leaves the quote in the same way. 2147483648 is one above the largest 32-bit value and is
// refused, not wrapped.
TEST(ObjectiveInLine, TakesTheWholeNumberBeforeTheLastCharacter) {
  static const struct {
    const char* line;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"   objectiveValue=\"12\"", 12},
      {"objectiveValue=\"-3\"", -3},
      {"objectiveValue=\"+5\"", 5},
      {"objectiveValue=\"2147483647\"", 2147483647},
      {"objectiveValue=\"-2147483648\"", INT32_MIN},
      {"  <header objectiveValue=\"7\"", 7},  // the word counts wherever it stands
      {"objectiveValue=\"12x", 12},           // the last character is dropped whatever it is
      {"objectiveValue=\"1.5\"", std::nullopt},
      {"objectiveValue=\"1e+01\"", std::nullopt},
      {"objectiveValue=\"2147483648\"", std::nullopt},
      {"objectiveValue=\"12\" ", std::nullopt},
      {"objectiveValue=\"12\"\r", std::nullopt},
      {"objectiveValue=\"12\"/>", std::nullopt},
      {"objectiveValue=\" 12\"", std::nullopt},
      {"objectiveValue=\"\"", std::nullopt},
      {"objectiveValue=\"", std::nullopt},
      {"objectiveValue=", std::nullopt},
      {"objectiveValue", std::nullopt},
      {"objectivevalue=\"12\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(mrd::objective_in_line(c.line), c.value) << c.line;
}

class ObjectiveFileTest : public ::testing::Test {
 protected:
  mrd_test::ScratchDir dir_;
  // Built from dir_, which must therefore stay declared first.
  std::string file_ = dir_.file("sol");
};

TEST_F(ObjectiveFileTest, GetobjKeepsTheLastLineThatConverts) {
  mrd_test::write_file(file_,
                       " objectiveValue=\"4\"\n objectiveValue=\"9\"\n objectiveValue=\"1.5\"\n x");
  // The 9 replaces the 4, and the later 1.5 and x do not convert, so they leave the 9 in place.
  std::int32_t objective = -1;
  mrd::getobj(file_, objective);
  EXPECT_EQ(objective, 9);
}

TEST_F(ObjectiveFileTest, GetobjLeavesTheObjectiveWhenNothingConvertsOrTheFileIsMissing) {
  mrd_test::write_file(file_, " objectiveValue=\"3.5\"\n objectiveValue=\"\n");
  std::int32_t objective = 42;
  mrd::getobj(file_, objective);
  EXPECT_EQ(objective, 42);

  testing::internal::CaptureStdout();
  mrd::getobj(dir_.file("missing"), objective);
  // The message says cplexres whatever path was passed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cannot open cplexres\n");
  EXPECT_EQ(objective, 42);
}

TEST(ObjectiveInPiece, NeedsOnlyWhiteSpaceBeforeTheWordAndIgnoresWhatFollows) {
  static const struct {
    const char* piece;
    std::optional<double> value;
  } cases[] = {
      {"objectiveValue=\"12.5\"", 12.5},
      {"  \t objectiveValue=\"3\"/>\n", 3.0},
      {"objectiveValue=\"1e+01\"", 10.0},
      {"objectiveValue=\"-0\"", -0.0},
      {"objectiveValue=\" 7\"", 7.0},  // %lf skips white space itself
      {"<header objectiveValue=\"3\"", std::nullopt},
      {"x objectiveValue=\"3\"", std::nullopt},
      {"objectiveValue = \"3\"", std::nullopt},
      {"objectiveValue=\"abc\"", std::nullopt},
      {"objectiveValue=\"", std::nullopt},
      {"", std::nullopt},
  };
  // This comparison treats -0.0 and 0.0 as equal; the sign is checked in
  // GetsolStoresZeroWithoutReportingIt.
  for (const auto& c : cases) EXPECT_EQ(mrd::objective_in_piece(c.piece), c.value) << c.piece;
}

TEST_F(ObjectiveFileTest, GetsolStoresEveryMatchAndReportsTheNonZeroOnes) {
  mrd_test::write_file(file_,
                       "<header\n objectiveValue=\"12.5\"\n\tobjectiveValue=\"0\"\n"
                       "   objectiveValue=\"-0\"\n  objectiveValue=\"0.33333333333\"/>\n"
                       " solutionName=\"x\"\n");
  // Four lines match in turn and write the same cell, so the last one stays. The report shows six
  // significant digits, 0.333333, while the cell keeps the full value.
  mrd::ValueMatrix matrix(3, std::vector<double>(6, -1.0));
  testing::internal::CaptureStderr();
  mrd::getsol(2, 5, matrix, file_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "defend! (2,5) 12.5\ndefend! (2,5) 0.333333\n");
  EXPECT_DOUBLE_EQ(matrix[2][5], 0.33333333333);
  EXPECT_EQ(matrix[2][4], -1.0);
  EXPECT_EQ(matrix[1][5], -1.0);
}

TEST_F(ObjectiveFileTest, GetsolStoresZeroWithoutReportingIt) {
  mrd_test::write_file(file_, "  objectiveValue=\"3\"\n  objectiveValue=\"-0\"\n");
  // The 5 is a value the file does not hold: the cell first takes the 3, then the -0, which is
  // stored although nothing is reported for it.
  mrd::ValueMatrix matrix(1, std::vector<double>(1, 5.0));
  testing::internal::CaptureStderr();
  mrd::getsol(0, 0, matrix, file_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "defend! (0,0) 3\n");
  EXPECT_EQ(matrix[0][0], 0.0);
  // Since -0.0 equals 0.0, only signbit shows that the minus sign was kept.
  EXPECT_TRUE(std::signbit(matrix[0][0]));
}

// A line longer than the buffer is tested in pieces of 999 characters: the
// word standing at the start of the second piece matches there.
TEST_F(ObjectiveFileTest, GetsolTestsALongLineInPieces) {
  // The x and 998 blanks fill the first 999 characters, so the second piece starts with the word.
  // On the next line the word starts at offset 991 and is cut after eight characters: the first
  // piece has y before it, the second begins in mid-word, and the 9 is not found.
  const std::string second_piece = "objectiveValue=\"8\"";
  mrd_test::write_file(file_, "x" + std::string(998, ' ') + second_piece + "\n" + "y" +
                                  std::string(990, ' ') + "objectiveValue=\"9\"\n");
  mrd::ValueMatrix matrix(1, std::vector<double>(1, 0.0));
  testing::internal::CaptureStderr();
  mrd::getsol(0, 0, matrix, file_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "defend! (0,0) 8\n");
  EXPECT_EQ(matrix[0][0], 8.0);
}

TEST_F(ObjectiveFileTest, GetsolRejectsACellOutsideTheMatrixBeforeReading) {
  // The rows differ in length, so the column must be checked against its own row: {1, 1} would fit
  // row 0 but not row 1.
  mrd::ValueMatrix matrix = {{1.0, 2.0}, {3.0}};
  const mrd::ValueMatrix before = matrix;
  static const struct {
    std::int32_t row;
    std::int32_t column;
  } cells[] = {{-1, 0}, {0, -1}, {2, 0}, {1, 1}, {0, 2}, {INT32_MAX, 0}};
  for (const auto& cell : cells) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The file does not exist, so opening it before checking the cell would end the process
    // instead of throwing.
    EXPECT_THROW(mrd::getsol(cell.row, cell.column, matrix, dir_.file("missing")),
                 std::out_of_range)
        << cell.row << "," << cell.column;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(matrix, before);
  }
}

// EXPECT_EXIT runs its statement in a child process, so the exit leaves the test program running.
// Its pattern is matched against standard error only.
TEST(GetsolDeathTest, MissingFileEndsTheProcessWithStatusOne) {
  mrd::ValueMatrix matrix(1, std::vector<double>(1, 0.0));
  // Standard output goes to standard error in the child, where the death test sees it.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        mrd::getsol(0, 0, matrix, "no/such/solution");
      },
      testing::ExitedWithCode(1), "^cannot open cplexres\n$");
}

}  // namespace
