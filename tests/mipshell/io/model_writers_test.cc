// The solver shell's LP and MPS writers: every LP fixture and every model of
// GLPK's examples written and read back comes back field by field; names
// that look like keywords wherever they may stand; ranges that only some
// forms state exactly; the text of a small model; and what each format
// cannot hold, refused with the exact message.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/io/files.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/io/lp_writer.h"
#include "mipshell/io/mps_reader.h"
#include "mipshell/io/mps_writer.h"
#include "tests/mipshell/io/glpk_corpus.h"
#include "tests/mipshell/io/round_trip.h"
#include "tests/mipshell/io/same_model.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::Model;
using mipshell_test::expect_same_model;
using mipshell_test::through_lp;
using mipshell_test::through_mps;

// The LP reader's fixtures: one per feature of the format.
TEST(ModelWriters, LpFixturesComeBackTheSame) {
  mrd_test::ScratchDir dir("writers-test");
  int compared = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(MIPSHELL_TEST_DATA) + "/lp")) {
    const std::string path = entry.path().string();
    try {
      const Model m = mipshell::read_lp(path);
      expect_same_model(m, through_lp(m, dir.file("back.lp")), path + " through LP");
      ++compared;
    } catch (const std::exception& e) {
      ADD_FAILURE() << path << ": " << e.what();
    }
  }
  EXPECT_GE(compared, 30);
}

TEST(ModelWriters, GlpkExamplesComeBackTheSame) {
  const std::string missing = mipshell_test::glpk_corpus_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  mrd_test::ScratchDir dir("writers-glpk");
  const std::string back = dir.file("back");
  int lp_compared = 0, mps_compared = 0;
  for (const auto& model : mipshell_test::glpk_corpus(dir.path().string())) {
    try {
      if (!model.lp.empty()) {
        const Model m = mipshell::read_lp(model.lp);
        expect_same_model(m, through_lp(m, back), model.lp + " through LP");
        ++lp_compared;
      }
      for (const std::string& path : {model.fixed_mps, model.free_mps}) {
        if (path.empty()) continue;
        const Model m = mipshell::read_mps(path);
        expect_same_model(m, through_mps(m, back), path + " through MPS");
        ++mps_compared;
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << model.source << ": " << e.what();
    }
  }
  EXPECT_GE(lp_compared, 20);
  EXPECT_GE(mps_compared, 40);
}

// Names the LP reader takes for keywords or infinity where a line starts,
// at the start of the objective, of unnamed rows, of bound and declaration
// lines; columns that the rows name out of order or not at all; binary
// columns with bounds of their own.
TEST(ModelWriters, LpKeepsKeywordNamesAndColumnOrder) {
  static const char* const kFiles[] = {
      "Minimize\n obj: end + free\nSubject To\n 1 end + inf >= 1\n 1 st - bin <= 3\n"
      " -2 <= infinity + end <= 4\n free + 2 st = 1\nBounds\n 0 <= end <= 4\n -1 <= free <= 2\n"
      " 0 <= bin <= 1\n inf free\n 1 <= st <= 1\nGeneral end\nBinary bin\n"
      "Semi-continuous infinity\nEnd\n",
      "Maximize\n obj: 0 a\nSubject To\n c1: c + b >= 1\n c2: a >= 0\nBounds\n d <= 4\n"
      "Binary\n e f\nBounds\n e = 1\n f <= 0\nEnd\n",
      "Minimize\n - x + 3\nSubject To\n 0 x >= -1\nBounds\n y >= -2\n z >= 0\nEnd\n",
      "Maximize\nSubject To\n r: x <= 1\nLazy Constraints\n l: x >= 0\nSubject To\n s: y <= 2\n"
      "User Cuts\n x + y <= 3\nSubject To\n i: b = 0 -> x + y <= 1\nBinary\n b\nEnd\n",
  };
  mrd_test::ScratchDir dir("writers-test");
  for (const char* text : kFiles) {
    try {
      const Model m = mipshell::parse_lp(text, "k.lp");
      expect_same_model(m, through_lp(m, dir.file("back.lp")), text);
    } catch (const std::exception& e) {
      ADD_FAILURE() << text << ": " << e.what();
    }
  }
}

Model ranged(double lower, double upper) {
  Model m;
  m.objective_name = "obj";
  mipshell::add_column(m, "x", -mipshell::kInfinity, mipshell::kInfinity);
  mipshell::add_row(m, "r", {0}, {1}, mipshell::RowSense::ranged, lower, upper);
  return m;
}

// A range [lower, upper] is read back from a right-hand side and a width;
// the writer finds a width that meets both ends exactly where one exists
// (upper - lower alone often does not), and otherwise misses the upper end
// by the least it can.
TEST(ModelWriters, MpsRangesComeBackExactlyWhereTheFormatCan) {
  static const struct {
    double lower, upper;
    bool exact;
  } cases[] = {{0.1, 0.3, true}, {-1e10, 1e-10, true}, {1e-10, 1e10, true}, {3, 1e19, true},
               {-1e19, 2, true}, {0.1, 0.7, true},     {-0.7, 0.9, false}};
  mrd_test::ScratchDir dir("writers-test");
  for (const auto& c : cases) {
    const std::string what = std::to_string(c.lower) + " " + std::to_string(c.upper);
    const Model m = ranged(c.lower, c.upper);
    const Model back = through_mps(m, dir.file("r.mps"));
    if (c.exact) {
      expect_same_model(m, back, what);
      continue;
    }
    ASSERT_EQ(back.row_count(), 1) << what;
    EXPECT_EQ(back.row_lower[0], c.lower) << what;
    EXPECT_NE(back.row_upper[0], c.upper) << what;
    EXPECT_EQ(std::nextafter(back.row_upper[0], c.upper), c.upper) << what;
  }
}

TEST(ModelWriters, WritesASmallModelInEachFormat) {
  const Model m = mipshell::parse_lp(
      "Maximize\n obj: 2 x - y + 1.5\nSubject To\n c1: x + y <= 4\n -1 <= x - y <= 2\n"
      " c3: y >= -inf\nBounds\n x <= 3\n y free\nGeneral\n x\nSOS\n s: S1:: x:1 y:2\nEnd\n",
      "small.lp");
  mrd_test::ScratchDir dir("writers-test");
  const std::string lp = dir.file("small.lp"), mps = dir.file("small.mps");
  mipshell::write_file_atomically(lp, [&](mipshell::BufferedFile& out) { write_lp(out, m); });
  mipshell::write_file_atomically(mps, [&](mipshell::BufferedFile& out) { write_mps(out, m); });
  EXPECT_EQ(mrd_test::read_file(lp),
            "Maximize\n obj: 2 x - y + 1.5\nSubject To\n c1: x + y <= 4\n -1 <= x - y <= 2\n"
            " c3: y <= +inf\nBounds\n x <= 3\n y free\nGeneral\n x\nSOS\n s: S1:: x:1 y:2\nEnd\n");
  EXPECT_EQ(mrd_test::read_file(mps),
            "NAME\nOBJSENSE\n    MAX\nROWS\n N  obj\n L  c1\n G  c2\n L  c3\nCOLUMNS\n"
            "    M1  'MARKER'  'INTORG'\n    x  obj  2\n    x  c1  1\n    x  c2  1\n"
            "    M2  'MARKER'  'INTEND'\n    y  obj  -1\n    y  c1  1\n    y  c2  -1\n"
            "    y  c3  1\nRHS\n    RHS  obj  -1.5\n    RHS  c1  4\n    RHS  c2  -1\n"
            "    RHS  c3  1e30\nRANGES\n    RNG  c2  3\nBOUNDS\n UP BND  x  3\n FR BND  y\n"
            "SOS\n S1 SOS  s\n    x  1\n    y  2\nENDATA\n");
}

// An integer column without an upper bound says so in MPS (PL): some
// readers take an integer column between markers without bounds for a
// binary one, and read a model whose integers may exceed 1 as infeasible.
TEST(ModelWriters, MpsStatesThatAnIntegerColumnHasNoUpperBound) {
  const Model m = mipshell::parse_lp(
      "Minimize\n obj: x + y\nSubject To\n c: x + y >= 3\nBounds\n y <= 4\nGeneral\n x y\nEnd\n",
      "integers.lp");
  mrd_test::ScratchDir dir("writers-test");
  const std::string mps = dir.file("integers.mps");
  mipshell::write_file_atomically(mps, [&](mipshell::BufferedFile& out) { write_mps(out, m); });
  const std::string text = mrd_test::read_file(mps);
  EXPECT_NE(text.find("BOUNDS\n PL BND  x\n UP BND  y  4\nENDATA\n"), std::string::npos) << text;
  Model back = mipshell::read_mps(mps);
  back.file_name = m.file_name;
  mipshell_test::expect_same_model(back, m, "integers");
}

std::string lp_error(const Model& m) {
  try {
    mipshell::BufferedFile out(-1, "none");
    mipshell::write_lp(out, m);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

std::string mps_error(const Model& m) {
  try {
    mipshell::BufferedFile out(-1, "none");
    mipshell::write_mps(out, m);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

Model with_names(const std::string& column, const std::string& row) {
  Model m;
  mipshell::add_column(m, column);
  mipshell::add_row(m, row, {0}, {1}, mipshell::RowSense::less_equal, 0, 1);
  return m;
}

const char kLpNames[] =
    "': its names start with a letter or one of !\"#$%&()/,;?@_`'{}|~, go on with these, digits, "
    "'.', '[' and ']', and have 1 to 255 characters";
const char kMpsNames[] = "': its names are not empty, hold no blanks and do not start with '$'";

TEST(ModelWriters, LpRefusesWhatItCannotHold) {
  Model sos = with_names("x", "r");
  sos.sos_names.add("s");
  sos.sos_type.push_back(1);
  sos.sos_members.add_entry(0, -1);
  sos.sos_members.end_row();
  Model no_columns;
  mipshell::add_row(no_columns, "r", {}, {}, mipshell::RowSense::less_equal, 0, 1);
  static const struct {
    Model model;
    std::string message;
  } cases[] = {
      {with_names("1x", "r"),
       std::string("the LP format cannot hold the name of the column '1x") + kLpNames},
      {with_names("x", "a b"),
       std::string("the LP format cannot hold the name of the row 'a b") + kLpNames},
      {with_names("x-y", "r"),
       std::string("the LP format cannot hold the name of the column 'x-y") + kLpNames},
      {with_names("x", ""),
       std::string("the LP format cannot hold the name of the row '") + kLpNames},
      {with_names(std::string(256, 'x'), "r"),
       "the LP format cannot hold the name of the column '" + std::string(256, 'x') + kLpNames},
      {sos, "the LP format cannot hold the negative weights of the SOS set 's'"},
      {no_columns,
       "the row 'r' has no entries and the model no columns: the LP format cannot "
       "state it"},
  };
  for (const auto& c : cases) EXPECT_EQ(lp_error(c.model), c.message) << c.message;
}

TEST(ModelWriters, MpsRefusesWhatItCannotHold) {
  const Model indicator = mipshell::parse_lp(
      "Minimize\n x\nSubject To\n on: b = 1 -> x >= 1\nBinary\n b\nEnd\n", "i.lp");
  const Model lazy =
      mipshell::parse_lp("Minimize\n x\nLazy Constraints\n l: x >= 1\nEnd\n", "l.lp");
  const Model cut = mipshell::parse_lp("Minimize\n x\nUser Cuts\n x >= 1\nEnd\n", "u.lp");
  const Model empty_range =
      mipshell::parse_lp("Minimize\n x\nSubject To\n e: 3 <= x <= 1\nEnd\n", "e.lp");
  const Model twice =
      mipshell::parse_lp("Minimize\n x\nSubject To\n r: x >= 1\n r: x >= 2\nEnd\n", "t.lp");
  const Model objective_row =
      mipshell::parse_lp("Minimize\n r: x\nSubject To\n r: x >= 1\nEnd\n", "o.lp");
  Model columns_twice = with_names("x", "r");
  mipshell::add_column(columns_twice, "x");
  static const struct {
    Model model;
    std::string message;
  } cases[] = {
      {indicator, "the MPS format cannot hold the indicator constraint 'on'"},
      {lazy, "the MPS format cannot hold the lazy constraint 'l'"},
      {cut, "the MPS format cannot hold the user cut 'c1'"},
      {empty_range, "the MPS format cannot hold the empty range of the row 'e'"},
      {twice, "the MPS format cannot tell apart the two rows named 'r'"},
      {columns_twice, "the MPS format cannot tell apart the two columns named 'x'"},
      {objective_row, "the MPS format cannot tell the objective from the row named 'r'"},
      {with_names("a b", "r"),
       std::string("the MPS format cannot hold the name of the column 'a b") + kMpsNames},
      {with_names("x", "$r"),
       std::string("the MPS format cannot hold the name of the row '$r") + kMpsNames},
      {with_names("x", "'MARKER'"),
       "the MPS format cannot hold a row named ''MARKER'', which marks integer columns there"},
  };
  for (const auto& c : cases) EXPECT_EQ(mps_error(c.model), c.message) << c.message;
}

}  // namespace
