// The solver shell's MPS reader: one small file per section and bound type,
// each compared field by field with the model that the same model written
// in the LP format gives; malformed files with the exact message each gives;
// files that cannot be read; and the reader held to GLPK's MPS reader on
// GLPK's example models in both MPS formats.
#include "mipshell/io/mps_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/io/lp_reader.h"
#include "tests/mipshell/io/glpk_corpus.h"
#include "tests/mipshell/io/round_trip.h"
#include "tests/mipshell/io/same_model.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::Model;
using mipshell_test::expect_same_model;

// An MPS file and the LP file of the same model (every row named, the
// objective named after the first N row, columns first named in the MPS
// order), with the warnings the MPS file gives.
struct MpsCase {
  const char* name;
  const char* mps;
  const char* lp;
  std::vector<std::string> warnings = {};
};

const std::vector<MpsCase>& mps_cases() {
  static const std::vector<MpsCase> cases = {
      {"rows_of_each_type",
       "NAME          DEMO\nROWS\n N  cost\n L  lim\n G  low\n E  eq\nCOLUMNS\n"
       "    x         cost      1   lim       1\n    x         low       2\n"
       "    y         cost      -3  eq        1\nRHS\n    RHS       lim       4   low       1\n"
       "    RHS       eq        2\nENDATA\n",
       "Minimize\n cost: x - 3 y\nSubject To\n lim: x <= 4\n low: 2 x >= 1\n eq: y = 2\nEnd\n"},
      {"objective_constant_from_its_rhs",
       "NAME\nROWS\n N obj\n G c\nCOLUMNS\n x obj 2 c 1\nRHS\n rhs obj -5 c 1\nENDATA\n",
       "Minimize\n obj: 2 x + 5\nSubject To\n c: x >= 1\nEnd\n"},
      {"further_free_rows_dropped",
       "NAME\nROWS\n N obj\n N spare\n L c\nCOLUMNS\n x obj 1 spare 4\n x c 1\n"
       "RHS\n rhs c 3 spare 7\nRANGES\n rng spare 2\nENDATA\n",
       "Minimize\n obj: x\nSubject To\n c: x <= 3\nEnd\n",
       {"line 4: the free row 'spare' is dropped"}},
      {"objsense_section",
       "NAME\nOBJSENSE\n    MAX\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\nRHS\n r c 4\nENDATA\n",
       "Maximize\n obj: x\nSubject To\n c: x <= 4\nEnd\n"},
      {"objsense_on_one_line",
       "NAME\nOBJSENSE MAXIMIZE\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\nRHS\n r c 4\n"
       "ENDATA\n",
       "Maximize\n obj: x\nSubject To\n c: x <= 4\nEnd\n"},
      {"objsense_minimize_unindented",
       "NAME\nOBJSENSE\nMIN\nROWS\n N obj\nCOLUMNS\n x obj 1\nENDATA\n",
       "Minimize\n obj: x\nSubject To\nEnd\n"},
      {"ranges_by_row_type",
       "NAME\nROWS\n N obj\n G g\n L l\n E ep\n E en\n E ez\n G gz\nCOLUMNS\n x obj 1 g 1\n"
       " x l 1 ep 1\n x en 1 ez 1\n x gz 1\nRHS\n rhs g 1 l 5\n rhs ep 2 en 2\n rhs ez 3 gz 4\n"
       "RANGES\n rng g 3 l -3\n rng ep 4 en -4\n rng ez 0 gz 0\nENDATA\n",
       "Minimize\n obj: x\nSubject To\n g: 1 <= x <= 4\n l: 2 <= x <= 5\n ep: 2 <= x <= 6\n"
       " en: -2 <= x <= 2\n ez: x = 3\n gz: x = 4\nEnd\n"},
      {"integer_markers_default_bounds",
       "NAME\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\n"
       " MARKER 'MARKER' 'INTORG'\n y obj 1 c 1\n z obj 1\n MARKER 'MARKER' 'INTEND'\n"
       " w obj 1\nRHS\n rhs c 10\nENDATA\n",
       "Minimize\n obj: x + y + z + w\nSubject To\n c: x + y <= 10\nGeneral\n y z\nEnd\n"},
      {"bounds_of_each_type",
       "NAME\nROWS\n N obj\nCOLUMNS\n up obj 1\n lo obj 1\n fx obj 1\n fr obj 1\n mi obj 1\n"
       " pl obj 1\n bv obj 1\n li obj 1\n ui obj 1\n sc obj 1\n mu obj 1\nBOUNDS\n"
       " UP BND up 4\n LO BND lo -2\n FX BND fx 3.5\n FR BND fr\n MI BND mi\n UP BND mi 6\n"
       " UP BND pl 8\n PL BND pl\n BV BND bv\n LI BND li 2\n UI BND ui 7\n SC BND sc 9\n"
       " LO BND mu 1\n UP BND mu 5\n LO BND mu -1\nENDATA\n",
       "Minimize\n obj: up + lo + fx + fr + mi + pl + bv + li + ui + sc + mu\nSubject To\n"
       "Bounds\n up <= 4\n lo >= -2\n fx = 3.5\n fr free\n -inf <= mi <= 6\n bv <= 1\n"
       " li >= 2\n ui <= 7\n sc <= 9\n -1 <= mu <= 5\nGeneral\n li ui\nBinary\n bv\n"
       "Semi-continuous\n sc\nEnd\n"},
      {"negative_upper_bound_without_lower",
       "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\n y obj 1\n z obj 1\nBOUNDS\n UP BND x -3\n"
       " LO BND y 0\n UP BND y -3\n UI BND z -1\nENDATA\n",
       "Minimize\n obj: x + y + z\nSubject To\nBounds\n -inf <= x <= -3\n 0 <= y <= -3\n"
       " -inf <= z <= -1\nGeneral\n z\nEnd\n",
       {"line 9: the upper bound -3 of column 'x' is negative and the column has no lower bound: "
        "its lower bound is minus infinity",
        "line 12: the upper bound -1 of column 'z' is negative and the column has no lower "
        "bound: its lower bound is minus infinity",
        "line 11: the bounds of column 'y' leave it no value (lower bound 0 above upper bound "
        "-3)"}},
      {"set_names_left_out",
       "NAME\nROWS\n N obj\n L c\n G d\nCOLUMNS\n x obj 1 c 1\n x d 1\nRHS\n c 4 d 1\n"
       "RANGES\n d 2\nBOUNDS\n UP x 3\n LO x 0.5\nENDATA\n",
       "Minimize\n obj: x\nSubject To\n c: x <= 4\n d: 1 <= x <= 3\nBounds\n 0.5 <= x <= 3\n"
       "End\n"},
      {"infinite_values",
       "NAME\nROWS\n N obj\n L free1\n G free2\n L c\nCOLUMNS\n x obj 1 free1 1\n x free2 1\n"
       " x c 1\n y obj 1 c 1\nRHS\n rhs free1 1e30 free2 -1e20\n rhs c Infinity\nBOUNDS\n"
       " LO BND x -1e30\n UP BND x +INF\n UP BND y 1e+20\n LO BND y -inf\nENDATA\n",
       "Minimize\n obj: x + y\nSubject To\n free1: x <= +inf\n free2: x >= -inf\n"
       " c: x + y <= inf\nBounds\n x free\n y free\nEnd\n"},
      {"comments_blank_lines_and_tabs",
       "* a comment\r\nNAME\tT\r\n\r\nROWS\r\n N\tobj\r\n*  G skipped\r\n G\tc\r\nCOLUMNS\r\n"
       "\tx\tobj\t1.5\tc\t1\r\n   \r\nRHS\r\n\tRHS\tc\t+2\r\nENDATA\r\n",
       "Minimize\n obj: 1.5 x\nSubject To\n c: x >= 2\nEnd\n"},
      {"entries_summed_and_zeros_dropped",
       "NAME\nROWS\n N obj\n G c\nCOLUMNS\n x obj 1 c 2\n x c 3 obj 1\n y c 1 c -1\n z obj 0\n"
       "RHS\n rhs c 1\nENDATA\n",
       "Minimize\n obj: 2 x + 0 y + 0 z\nSubject To\n c: 5 x >= 1\nEnd\n"},
      {"sos_sets",
       "NAME\nROWS\n N obj\nCOLUMNS\n x1 obj 1\n x2 obj 2\n x3 obj 3\nBOUNDS\n UP BND x1 4\n"
       " UP BND x2 4\n UP BND x3 4\nSOS\n S1 SOS s1 1\n    x1 1\n    x2 2\n S2 SOS s2\n"
       "    x3 1.5\n    x1 2.5\nENDATA\n",
       "Minimize\n obj: x1 + 2 x2 + 3 x3\nSubject To\nBounds\n x1 <= 4\n x2 <= 4\n x3 <= 4\n"
       "SOS\n s1: S1:: x1:1 x2:2\n s2: S2:: x3:1.5 x1:2.5\nEnd\n"},
      {"semi_integer_between_markers",
       "NAME\nROWS\n N obj\nCOLUMNS\n MARKER 'MARKER' 'INTORG'\n s obj 1\n t obj 1\n"
       " MARKER 'MARKER' 'INTEND'\n u obj 1\nBOUNDS\n SC BND s 5\n LO BND s 2\n SC BND t\n"
       " SC u\nENDATA\n",
       "Minimize\n obj: s + t + u\nSubject To\nBounds\n 2 <= s <= 5\nGeneral\n s t\n"
       "Semi-continuous\n s t u\nEnd\n"},
      {"binary_with_bounds_after_it",
       "NAME\nROWS\n N obj\nCOLUMNS\n b obj 1\n c obj 1\n MARKER 'MARKER' 'INTORG'\n i obj 1\n"
       " MARKER 'MARKER' 'INTEND'\nBOUNDS\n BV BND b\n FX BND b 1\n BV BND c\n UP BND c 3\n"
       " UP BND i 1\nENDATA\n",
       "Minimize\n obj: b + c + i\nSubject To\nBinary\n b c\nBounds\n b = 1\n c <= 3\n"
       " i <= 1\nGeneral\n i\nEnd\n"},
  };
  return cases;
}

TEST(MpsReader, ReadsEachSectionAsTheLpFileOfTheModel) {
  for (const MpsCase& c : mps_cases()) {
    std::vector<std::string> warnings;
    Model mps, lp;
    try {
      mps = mipshell::parse_mps(c.mps, c.name, &warnings);
      lp = mipshell::parse_lp(c.lp, c.name);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    EXPECT_EQ(mps.file_name, c.name);
    // The LP reader marks every row named; so does the MPS reader.
    expect_same_model(lp, mps, c.name);
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

// Each case's model written back reads the same, in MPS as in LP.
TEST(MpsReader, CasesComeBackTheSameThroughEitherWriter) {
  mrd_test::ScratchDir dir("mps-round-trip");
  for (const MpsCase& c : mps_cases()) {
    try {
      const Model mps = mipshell::parse_mps(c.mps, c.name);
      expect_same_model(mps, mipshell_test::through_mps(mps, dir.file("m.mps")),
                        std::string(c.name) + " through MPS");
      const Model lp = mipshell::parse_lp(c.lp, c.name);
      expect_same_model(lp, mipshell_test::through_lp(lp, dir.file("m.lp")),
                        std::string(c.name) + " through LP");
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
  }
}

std::string parse_error(const std::string& text) {
  try {
    mipshell::parse_mps(text, "m.mps");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(MpsReader, RefusesMalformedFilesSayingWhere) {
  const std::string head = "NAME\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\n";  // 6 lines
  static const struct {
    std::string text;
    const char* message;  // after "m.mps: cannot read: "
  } cases[] = {
      {"", "line 1: the file ends without the section 'ENDATA'; it may be cut short"},
      {head, "line 6: the file ends without the section 'ENDATA'; it may be cut short"},
      {head + "RHS\n rhs c 1\nEND",
       "line 9, field 1: found 'END' where a section's name such as 'ROWS' was expected"},
      {" x obj 1\n",
       "line 1, field 1: found 'x' where a section's name such as 'ROWS' was expected"},
      {"NAME\nROWS\n X c\nENDATA\n",
       "line 3, field 1: found 'X' where 'N', 'E', 'L' or 'G' was expected"},
      {"NAME\nROWS\n L\nENDATA\n",
       "line 3, field 2: the line ends where a row's name was expected"},
      {"NAME\nROWS\n L c d\nENDATA\n",
       "line 3, field 3: found 'd' where the end of the line was expected"},
      {"NAME\nROWS\n N obj\n L c\n G c\nENDATA\n",
       "line 5, field 2: the row 'c' comes earlier in the section 'ROWS'"},
      {"NAME\nCOLUMNS\n x obj 1\nENDATA\n",
       "line 2, field 1: found 'COLUMNS' before the section 'ROWS'"},
      {"NAME\nROWS\n N obj\nRHS\nENDATA\n",
       "line 4, field 1: found 'RHS' before the section 'COLUMNS'"},
      {"NAME\nROWS\n N obj\nROWS\nENDATA\n",
       "line 4, field 1: the section 'ROWS' comes a second time"},
      {"NAME\nENDATA\n", "line 2, field 1: found 'ENDATA' before the section 'ROWS'"},
      {head + " y q 1\nENDATA\n", "line 7, field 2: the row 'q' is not in the ROWS section"},
      {head + " y obj\nENDATA\n", "line 7, field 3: the line ends where a number was expected"},
      {head + " y\nENDATA\n", "line 7, field 2: the line ends where a row's name was expected"},
      {head + " y obj 1 c\nENDATA\n", "line 7, field 5: the line ends where a number was expected"},
      {head + " y obj 1 c 1 d\nENDATA\n",
       "line 7, field 6: found 'd' where the end of the line was expected"},
      {head + " y obj abc\nENDATA\n", "line 7, field 3: found 'abc' where a number was expected"},
      {head + " y obj nan\nENDATA\n", "line 7, field 3: found 'nan' where a number was expected"},
      {head + " y obj inf\nENDATA\n", "line 7, field 3: found 'inf' where a number was expected"},
      {head + " y obj 1e400\nENDATA\n", "line 7, field 3: the number '1e400' is out of range"},
      {head + " y obj 1e308 obj 1e308\nENDATA\n",
       "line 7, field 5: the entries of column 'y' in the objective sum beyond the range of a "
       "double"},
      {head + " y obj 1\n x c 1\nENDATA\n",
       "line 8, field 1: the column 'x' comes earlier in the section 'COLUMNS', apart from this "
       "line"},
      {head + " M 'MARKER' 'INTEND'\nENDATA\n",
       "line 7, field 3: found 'INTEND' without an 'INTORG' before it"},
      {head + " M 'MARKER' 'INTORG'\n M 'MARKER' 'INTORG'\nENDATA\n",
       "line 8, field 3: found 'INTORG' where 'INTEND' was expected"},
      {head + " M 'MARKER' 'INTORG'\nENDATA\n",
       "line 8, field 1: found 'ENDATA' where 'INTEND' was expected"},
      {head + " M 'MARKER' 'BEGIN'\nENDATA\n",
       "line 7, field 3: found ''BEGIN'' where 'INTORG' or 'INTEND' was expected"},
      {head + "RHS\n rhs d 1\nENDATA\n", "line 8, field 2: the row 'd' is not in the ROWS section"},
      {head + "RHS\n rhs c 1 c\nENDATA\n",
       "line 8, field 5: the line ends where a number was expected"},
      {head + "RHS\n rhs c -1e30\nENDATA\n",
       "line 8, field 3: the right-hand side '-1e30' is infinite, so no activity satisfies the "
       "row"},
      {head + "RHS\n rhs c 1e-400\nENDATA\n",
       "line 8, field 3: the number '1e-400' is out of range"},
      {head + "BOUNDS\n XX BND x 1\nENDATA\n",
       "line 8, field 1: found 'XX' where 'UP', 'LO', 'FX', 'FR', 'MI', 'PL', 'BV', 'LI', 'UI' or "
       "'SC' was expected"},
      {head + "BOUNDS\n UP BND q 1\nENDATA\n",
       "line 8, field 3: the column 'q' is not in the COLUMNS section"},
      {head + "BOUNDS\n UP BND x\nENDATA\n",
       "line 8, field 4: the line ends where a number was expected"},
      {head + "BOUNDS\n UP BND x 1 2\nENDATA\n",
       "line 8, field 5: found '2' where the end of the line was expected"},
      {head + "BOUNDS\n LO BND x 1e30\nENDATA\n",
       "line 8, field 4: the lower bound '1e30' is infinite, so column 'x' can take no value"},
      {head + "BOUNDS\n UP BND x -inf\nENDATA\n",
       "line 8, field 4: the upper bound '-inf' is minus infinity, so column 'x' can take no "
       "value"},
      {head + "BOUNDS\n FX BND x inf\nENDATA\n",
       "line 8, field 4: a column cannot be fixed at the infinite value 'inf'"},
      {"NAME\nOBJSENSE\n    UP\nROWS\nENDATA\n",
       "line 3, field 1: found 'UP' where 'MAX', 'MAXIMIZE', 'MIN' or 'MINIMIZE' was expected"},
      {"NAME\nOBJSENSE\nROWS\nENDATA\n",
       "line 3, field 1: found 'ROWS' where 'MAX' or 'MIN' after 'OBJSENSE' was expected"},
      {head + "SOS\n x 1\nENDATA\n",
       "line 8, field 1: found 'x' where a set's head such as 'S1 SOS s1' was expected"},
      {head + "SOS\n S1 SOS s1\n x one\nENDATA\n",
       "line 9, field 2: found 'one' where a number was expected"},
      {head + "ENDATA\n\xc2\xa7\n", ""},
      {"NAME\nROWS\n \xc2\xa7 c\nENDATA\n",
       "line 3, field 1: found '\\xc2\\xa7' where 'N', 'E', 'L' or 'G' was expected"},
  };
  for (const auto& c : cases) {
    const std::string message = parse_error(c.text);
    if (std::string(c.message).empty()) {
      EXPECT_EQ(message, "") << c.text;
    } else {
      EXPECT_EQ(message, std::string("m.mps: cannot read: ") + c.message) << c.text;
    }
  }
}

std::string read_error(const std::string& path) {
  try {
    mipshell::read_mps(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(MpsReader, SaysWhyAFileCannotBeRead) {
  mrd_test::ScratchDir dir("mps-reader-test");
  const std::string missing = dir.file("missing.mps");
  const std::string folder = dir.path().string();
  const std::string cut = dir.file("cut.mps");
  mrd_test::write_file(cut, "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\nENDAT");
  const std::string long_line = dir.file("long.mps");
  mrd_test::write_file(long_line, "NAME " + std::string(2 << 20, 'n') + "\nENDATA\n");
  static const struct {
    std::string path, message;
  } cases[] = {
      {missing, missing + ": cannot open: No such file or directory"},
      {folder, folder + ": cannot read: Is a directory"},
      {cut, cut + ": cannot read: line 6, field 1: found 'ENDAT' where a section's name such as "
                  "'ROWS' was expected"},
      {long_line, long_line + ": cannot read: line 1: the line is longer than 1048576 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.path), c.message) << c.path;
}

// A file read in blocks gives the model that the same text in memory gives,
// also where lines straddle the blocks' ends.
TEST(MpsReader, ReadsAFileAcrossItsBlocks) {
  std::string text = "NAME BIG\nROWS\n N obj\n";
  const int rows = 50000;
  for (int i = 0; i < rows; ++i) text += " G r" + std::to_string(i) + "\n";
  text += "COLUMNS\n";
  for (int j = 0; text.size() < (std::size_t{5} << 20); ++j) {
    text += " x" + std::to_string(j) + " r" + std::to_string(j % rows) + " 1.25e-1 r" +
            std::to_string((j + 7) % rows) + " " + std::to_string(j % 5 - 2) + "\n";
  }
  text += "RHS\n rhs r1 4\nBOUNDS\n UP bnd x0 4\nENDATA\n";
  mrd_test::ScratchDir dir("mps-reader-test");
  const std::string path = dir.file("big.mps");
  mrd_test::write_file(path, text);
  const Model from_file = mipshell::read_mps(path);
  const Model from_text = mipshell::parse_mps(text, path);
  expect_same_model(from_text, from_file, path);
  EXPECT_GT(from_file.column_count(), 100000);
  EXPECT_EQ(from_file.row_count(), rows);
}

// --- the reader against GLPK's MPS reader on GLPK's example models -------

std::vector<std::pair<int, double>> sorted_row(const mipshell::SparseRows& rows, int i) {
  std::vector<std::pair<int, double>> out;
  for (std::size_t k = rows.begin(i); k < rows.end(i); ++k) {
    out.emplace_back(rows.column[k], rows.value[k]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// GLPK keeps the entries of a row in its own order and has no binary kind
// apart from bounds: rows are compared as sets of entries, kinds as
// integral or not.
void expect_same_as_glpk(const Model& ours, const Model& glpk, const std::string& name) {
  ASSERT_EQ(ours.column_count(), glpk.column_count()) << name;
  ASSERT_EQ(ours.row_count(), glpk.row_count()) << name;
  EXPECT_EQ(ours.sense, glpk.sense) << name;
  EXPECT_EQ(ours.objective_name, glpk.objective_name) << name;
  EXPECT_EQ(ours.objective_constant, glpk.objective_constant) << name;
  for (int j = 0; j < ours.column_count(); ++j) {
    const std::size_t c = static_cast<std::size_t>(j);
    const std::string what = name + " column " + std::string(ours.column_names[j]);
    ASSERT_EQ(ours.column_names[j], glpk.column_names[j]) << what;
    EXPECT_EQ(ours.column_lower[c], glpk.column_lower[c]) << what;
    EXPECT_EQ(ours.column_upper[c], glpk.column_upper[c]) << what;
    EXPECT_EQ(mipshell::is_integer_kind(ours.column_kind[c]),
              mipshell::is_integer_kind(glpk.column_kind[c]))
        << what;
    EXPECT_EQ(ours.objective[c], glpk.objective[c]) << what;
  }
  for (int i = 0; i < ours.row_count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    const std::string what = name + " row " + std::string(ours.row_names[i]);
    ASSERT_EQ(ours.row_names[i], glpk.row_names[i]) << what;
    EXPECT_EQ(ours.row_sense[r], glpk.row_sense[r]) << what;
    EXPECT_EQ(ours.row_lower[r], glpk.row_lower[r]) << what;
    EXPECT_EQ(ours.row_upper[r], glpk.row_upper[r]) << what;
    EXPECT_EQ(sorted_row(ours.rows, i), sorted_row(glpk.rows, i)) << what;
  }
}

TEST(MpsReader, AgreesWithGlpkOnItsExampleModels) {
  const std::string missing = mipshell_test::glpk_corpus_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  mrd_test::ScratchDir dir("mps-reader-glpk");
  int compared = 0;
  for (const auto& model : mipshell_test::glpk_corpus(dir.path().string())) {
    for (const bool free_format : {false, true}) {
      const std::string& path = free_format ? model.free_mps : model.fixed_mps;
      if (path.empty()) continue;
      Model ours, glpk;
      try {
        glpk = mipshell::read_mps_with_glpk(path, free_format);
      } catch (const std::exception&) {
        continue;  // GLPK refuses what its writer wrote: nothing to hold ours to
      }
      try {
        ours = mipshell::read_mps(path);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      expect_same_as_glpk(ours, glpk, path);
      ++compared;
    }
  }
  EXPECT_GE(compared, 40) << "too few of GLPK's examples translated";
}

}  // namespace
