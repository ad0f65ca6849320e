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
#include <vector>

#include "mipshell/io/lp_reader.h"
#include "tests/mipshell/support/glpk_corpus.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/mipshell/support/round_trip.h"
#include "tests/mipshell/support/same_model.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::Model;
using mipshell_test::expect_same_model;

// An MPS file and the LP file of the same model (every row named, the
// objective named after the first N row, columns first named in the MPS
// order), with the warnings the MPS file gives.
struct MpsCase {
  // Passed to both parsers as the source name, so it is also the expected `Model::file_name`, and
  // it labels the failures of the case.
  const char* name;
  // The text as the parser gets it, line ends included. The lines that warnings quote count from 1
  // at the first line of this text, so adding a line to a case shifts the numbers in its
  // `warnings`.
  const char* mps;
  // The expected model, with the MPS defaults spelled out. An RHS entry of -5 on the objective row
  // stands here as the constant + 5, an integer column without bounds as `y <= 1`, and a column
  // whose entries are all zero stays in the model through a term such as `0 z`.
  const char* lp;
  std::vector<std::string> warnings = {};
};

// The table shared by the two tests below. The range cases are the least obvious. With a range R,
// a G row with right-hand side 1 and R = 3 becomes [1, 4], and an L row with 5 and R = -3 becomes
// [2, 5], as the sign does not count there. On an E row with right-hand side 2 the sign picks the
// side: R = 4 gives [2, 6] and R = -4 gives [-2, 2]. A zero range closes the row to one value, on
// a G row too.
const std::vector<MpsCase>& mps_cases() {
  // Quadratic terms take some arithmetic to check. QUADOBJ lists one triangle, so its entry `x y
  // 3` counts twice and gives `6 x * y` inside the LP format's `[ ] / 2`; QMATRIX lists both
  // entries of 3 and reaches the same 6. QCMATRIX has no halving: `x y 0.5` and `y x 0.5` add up
  // to `x * y` in the row. SOS members without weights are numbered from 1 in file order.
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
      // Integer columns that no bound names are 0-1 columns; one that a bound
      // names keeps [0, +inf) where the bound does not say.
      {"integer_markers_default_bounds",
       "NAME\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\n"
       " MARKER 'MARKER' 'INTORG'\n y obj 1 c 1\n z obj 1\n v obj 1\n"
       " MARKER 'MARKER' 'INTEND'\n w obj 1\nRHS\n rhs c 10\nBOUNDS\n LO BND v 2\nENDATA\n",
       "Minimize\n obj: x + y + z + v + w\nSubject To\n c: x + y <= 10\nBounds\n y <= 1\n"
       " z <= 1\n v >= 2\nGeneral\n y z v\nEnd\n"},
      {"intorg_left_open_up_to_the_next_section",
       "NAME\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\n MARKER 'MARKER' 'INTORG'\n"
       " y obj 1 c 1\nRHS\n rhs c 4\nBOUNDS\n UP BND y 3\nENDATA\n",
       "Minimize\n obj: x + y\nSubject To\n c: x + y <= 4\nBounds\n y <= 3\nGeneral\n y\nEnd\n",
       {"line 9: the marker 'INTORG' of line 7 has no 'INTEND' before the section 'COLUMNS' "
        "ends: the columns after it are integer"}},
      {"intorg_left_open_up_to_endata",
       "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\n M 'MARKER' 'INTORG'\n y obj 1\n z obj 1\n"
       "ENDATA\n",
       "Minimize\n obj: x + y + z\nSubject To\nBounds\n y <= 1\n z <= 1\nGeneral\n y z\nEnd\n",
       {"line 9: the marker 'INTORG' of line 6 has no 'INTEND' before the section 'COLUMNS' "
        "ends: the columns after it are integer"}},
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
      {"zeros_dropped",
       "NAME\nROWS\n N obj\n G c\n G d\nCOLUMNS\n x obj 1 c 5\n y c 0 d 1\n z obj 0\n"
       "RHS\n rhs c 1\nENDATA\n",
       "Minimize\n obj: x + 0 y + 0 z\nSubject To\n c: 5 x >= 1\n d: y >= 0\nEnd\n"},
      // Lines of a second vector are ignored, even where they name a row twice
      // or name none; a line without a set name belongs to the first.
      {"only_the_first_vector_read",
       "NAME\nROWS\n N obj\n L c\n G d\nCOLUMNS\n x obj 1 c 1\n x d 1\n y obj 1 c 1\n"
       "RHS\n A c 4\n B c 9 d 7\n A d 1\n B d 3 c 5\n C c 2\n"
       "RANGES\n R1 d 2\n R2 d 5\nBOUNDS\n UP B1 x 3\n UP B2 x 8\n LO B2 y 1\n UP y 6\n"
       "ENDATA\n",
       "Minimize\n obj: x + y\nSubject To\n c: x + y <= 4\n d: 1 <= x <= 3\nBounds\n x <= 3\n"
       " y <= 6\nEnd\n",
       {"line 12: the RHS vector 'B' is ignored; only the first, 'A', is read",
        "line 15: the RHS vector 'C' is ignored; only the first, 'A', is read",
        "line 18: the RANGES vector 'R2' is ignored; only the first, 'R1', is read",
        "line 21: the BOUNDS vector 'B2' is ignored; only the first, 'B1', is read"}},
      {"sos_sets",
       "NAME\nROWS\n N obj\nCOLUMNS\n x1 obj 1\n x2 obj 2\n x3 obj 3\nBOUNDS\n UP BND x1 4\n"
       " UP BND x2 4\n UP BND x3 4\nSOS\n S1 SOS s1 1\n    x1 1\n    x2 2\n S2 SOS s2\n"
       "    x3 1.5\n    x1 2.5\nENDATA\n",
       "Minimize\n obj: x1 + 2 x2 + 3 x3\nSubject To\nBounds\n x1 <= 4\n x2 <= 4\n x3 <= 4\n"
       "SOS\n s1: S1:: x1:1 x2:2\n s2: S2:: x3:1.5 x1:2.5\nEnd\n"},
      {"sos_members_without_weights",
       "NAME\nROWS\n N obj\nCOLUMNS\n x1 obj 1\n x2 obj 2\n x3 obj 3\nBOUNDS\n UP BND x1 4\n"
       " UP BND x2 4\n UP BND x3 4\nSOS\n S1 SOS s1\n    x2\n    x3\n    x1\nENDATA\n",
       "Minimize\n obj: x1 + 2 x2 + 3 x3\nSubject To\nBounds\n x1 <= 4\n x2 <= 4\n x3 <= 4\n"
       "SOS\n s1: S1:: x2:1 x3:2 x1:3\nEnd\n"},
      {"semi_integer_by_si",
       "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\n y obj 1\n z obj 1\nBOUNDS\n SI BND x 10\n"
       " LO BND x 2\n SI BND y\n SI z 7.5\nENDATA\n",
       "Minimize\n obj: x + y + z\nSubject To\nBounds\n 2 <= x <= 10\n z <= 7.5\nGeneral\n x y z\n"
       "Semi-continuous\n x y z\nEnd\n"},
      {"semi_integer_between_markers",
       "NAME\nROWS\n N obj\nCOLUMNS\n MARKER 'MARKER' 'INTORG'\n s obj 1\n t obj 1\n"
       " MARKER 'MARKER' 'INTEND'\n u obj 1\nBOUNDS\n SC BND s 5\n LO BND s 2\n SC BND t\n"
       " SC u\nENDATA\n",
       "Minimize\n obj: s + t + u\nSubject To\nBounds\n 2 <= s <= 5\nGeneral\n s t\n"
       "Semi-continuous\n s t u\nEnd\n"},
      {"quadratic_objective_one_triangle_and_rows",
       "NAME\nROWS\n N obj\n L c1\n G c2\nCOLUMNS\n x obj 3 c1 1\n y c2 1\nRHS\n rhs c1 4\n"
       "QUADOBJ\n x x 2\n x y 3\nQCMATRIX c2\n x y 0.5\n y x 0.5\nQCMATRIX c1\n x x 1\nENDATA\n",
       "Minimize\n obj: 3 x + 0 y + [ 2 x ^ 2 + 6 x * y ] / 2\nSubject To\n c1: x + [ x ^ 2 ] <= "
       "4\n"
       " c2: y + [ x * y ] >= 0\nEnd\n"},
      {"quadratic_objective_whole_matrix",
       "NAME\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 3 c1 1\n y c1 1\nRHS\n rhs c1 4\n"
       "QMATRIX\n x x 2\n x y 3\n y x 3\n y y -1\nENDATA\n",
       "Minimize\n obj: 3 x + 0 y + [ 2 x ^ 2 + 6 x * y - y ^ 2 ] / 2\nSubject To\n"
       " c1: x + y <= 4\nEnd\n"},
      {"binary_with_bounds_after_it",
       "NAME\nROWS\n N obj\nCOLUMNS\n b obj 1\n c obj 1\n MARKER 'MARKER' 'INTORG'\n i obj 1\n"
       " MARKER 'MARKER' 'INTEND'\nBOUNDS\n BV BND b\n FX BND b 1\n BV BND c\n UP BND c 3\n"
       " UP BND i 1\nENDATA\n",
       "Minimize\n obj: b + c + i\nSubject To\nBinary\n b c\nBounds\n b = 1\n c <= 3\n"
       " i <= 1\nGeneral\n i\nEnd\n"},
  };
  return cases;
}

// The LP reader serves as the yardstick here: both texts of a case are parsed and the two models
// compared, so a failure can come from either reader or from a mistake in either text.
TEST(MpsReader, ReadsEachSectionAsTheLpFileOfTheModel) {
  for (const MpsCase& c : mps_cases()) {
    // Declared inside the loop so that each case starts with an empty list and no warning of an
    // earlier case leaks into the comparison.
    std::vector<std::string> warnings;
    // Declared outside the `try` because the comparisons come after it; a throw from either parser
    // skips them through `continue`.
    Model mps, lp;
    try {
      mps = mipshell::parse_mps(c.mps, c.name, &warnings);
      lp = mipshell::parse_lp(c.lp, c.name);
    } catch (const std::exception& e) {
      // A non-fatal failure, so one case that throws does not hide the results of the cases after
      // it.
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    EXPECT_EQ(mps.file_name, c.name);
    // The LP reader marks every row named; so does the MPS reader.
    expect_same_model(lp, mps, c.name);
    // Checks text, count and order at once. The name is streamed because the two vectors alone
    // would not tell which case failed.
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

// Each case's model written back reads the same, in MPS as in LP.
TEST(MpsReader, CasesComeBackTheSameThroughEitherWriter) {
  // One directory serves the whole test, and each case uses the same two file names in it. A case
  // therefore has to be done with its files before the next one starts.
  mrd_test::ScratchDir dir("mps-round-trip");
  for (const MpsCase& c : mps_cases()) {
    try {
      // The warnings argument is left out here and the other test checks them; this one is about
      // the model alone.
      const Model mps = mipshell::parse_mps(c.mps, c.name);
      // The model before writing is the expected side, and the one read back the actual side. A
      // mismatch points at the writer or at the reading of what it wrote, since the first reading
      // is held to the LP text in the test above.
      expect_same_model(mps, mipshell_test::through_mps(mps, dir.file("m.mps")),
                        std::string(c.name) + " through MPS");
      // The LP half starts from the case's own LP text and not from `mps`, so the comparison of
      // one format does not depend on the reader of the other. Both halves share one `try`,
      // though: an exception in the MPS half also skips the LP half of that case.
      const Model lp = mipshell::parse_lp(c.lp, c.name);
      expect_same_model(lp, mipshell_test::through_lp(lp, dir.file("m.lp")),
                        std::string(c.name) + " through LP");
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
  }
}

// Turns the outcome of a parse into a string that can be compared: the message of the exception,
// or an empty string when the text is accepted. Just `std::runtime_error` is caught; an exception
// of another kind leaves the helper and fails the calling test. The name `m.mps` is the one that
// the expected messages start with.
std::string parse_error(const std::string& text) {
  try {
    mipshell::parse_mps(text, "m.mps");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Each case pins the full message, so a change in wording, in the line or in the field number
// shows up here. Fields count from 1 within the line, and a field number one past the last word
// means that the line ended too soon: ` y obj` is reported at field 3.
TEST(MpsReader, RefusesMalformedFilesSayingWhere) {
  const std::string head = "NAME\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\n";  // 6 lines
  static const struct {
    // An owning string, unlike the message, because most cases build their text by appending to
    // `head`.
    std::string text;
    // An empty message marks a text that must be accepted, as with the bytes that follow ENDATA in
    // one case. Bytes outside ASCII are expected as escapes, so the message spells out `\xc2\xa7`
    // in plain characters.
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
      // A second entry of one column in one row, on the objective too, on the
      // same line or another.
      {head + " y obj 1e308 obj 1e308\nENDATA\n",
       "line 7, field 4: the column 'y' has a second entry in the row 'obj'"},
      {head + " y c 1 c -1\nENDATA\n",
       "line 7, field 4: the column 'y' has a second entry in the row 'c'"},
      {head + " x c 2\nENDATA\n",
       "line 7, field 2: the column 'x' has a second entry in the row 'c'"},
      {head + " x obj 1\nENDATA\n",
       "line 7, field 2: the column 'x' has a second entry in the row 'obj'"},
      {head + " y c 0\n y obj 1 c 0\nENDATA\n",
       "line 8, field 4: the column 'y' has a second entry in the row 'c'"},
      {head + " y obj 1\n x c 1\nENDATA\n",
       "line 8, field 1: the column 'x' comes earlier in the section 'COLUMNS', apart from this "
       "line"},
      {head + " M 'MARKER' 'INTEND'\nENDATA\n",
       "line 7, field 3: found 'INTEND' without an 'INTORG' before it"},
      {head + " M 'MARKER' 'INTORG'\n M 'MARKER' 'INTORG'\nENDATA\n",
       "line 8, field 3: found 'INTORG' where 'INTEND' was expected"},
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
      // A second value of one row in the vector read.
      {head + "RHS\n rhs c 1\n rhs c 2\nENDATA\n",
       "line 9, field 2: the row 'c' has a second entry in the section 'RHS'"},
      {head + "RHS\n c 1 c 2\nENDATA\n",
       "line 8, field 3: the row 'c' has a second entry in the section 'RHS'"},
      {head + "RHS\n rhs obj 1\n other c 1\n rhs c 1 obj 2\nENDATA\n",
       "line 10, field 4: the row 'obj' has a second entry in the section 'RHS'"},
      {head + "RANGES\n rng c 1\n rng c 1\nENDATA\n",
       "line 9, field 2: the row 'c' has a second entry in the section 'RANGES'"},
      {head + "BOUNDS\n XX BND x 1\nENDATA\n",
       "line 8, field 1: found 'XX' where 'UP', 'LO', 'FX', 'FR', 'MI', 'PL', 'BV', 'LI', 'UI', "
       "'SC' or 'SI' was expected"},
      {head + "BOUNDS\n SI BND x -inf\nENDATA\n",
       "line 8, field 4: the upper bound '-inf' is minus infinity, so column 'x' can take no "
       "value"},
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
      // Sections known but not supported, refused by name wherever they stand.
      // Quadratic sections are read (quadratic_io_test.cc), cones and
      // indicators not.
      {head + "CSECTION k 0 QUAD\n x\nENDATA\n",
       "line 7, field 1: the section 'CSECTION' holds cone constraints, which are not supported"},
      {head + "INDICATORS\n IF c x 1\nENDATA\n",
       "line 7, field 1: the section 'INDICATORS' holds indicator constraints, which are not "
       "supported in MPS"},
      {head + "QUADRATIC\nENDATA\n",
       "line 7, field 1: found 'QUADRATIC' where a section's name such as 'ROWS' was expected"},
      // A name with a blank in it that the fixed columns do not hold either.
      {"NAME\nROWS\n E       LIM 1\nENDATA\n",
       "line 3, field 3: found '1' where the end of the line was expected"},
      {"NAME\nROWS\n E  LIM 1\nCOLUMNS\n    X 1       LIM 1     1.5          7\nENDATA\n",
       "line 5, field 6: found '7' where the end of the line was expected"},
      {head + "ENDATA\n\xc2\xa7\n", ""},
      {"NAME\nROWS\n \xc2\xa7 c\nENDATA\n",
       "line 3, field 1: found '\\xc2\\xa7' where 'N', 'E', 'L' or 'G' was expected"},
  };
  for (const auto& c : cases) {
    const std::string message = parse_error(c.text);
    // Made a `std::string` so that the test is on the content; comparing the `const char*` itself
    // would compare addresses.
    if (std::string(c.message).empty()) {
      EXPECT_EQ(message, "") << c.text;
    } else {
      // The prefix is the source name given in `parse_error` and the kind of failure. It is added
      // here so that the table can hold just the part that differs.
      EXPECT_EQ(message, std::string("m.mps: cannot read: ") + c.message) << c.text;
    }
  }
}

// The model with every blank in its names made '_'.
Model with_blanks_made_underscores(Model m) {
  auto replace_blanks = [](std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
  };
  for (mipshell::NameList* names : {&m.row_names, &m.column_names}) {
    for (int i = 0; i < names->size(); ++i) {
      // The name is copied into a string of its own before `replace` changes the entry, so the new
      // name does not depend on the storage being overwritten.
      names->replace(i, replace_blanks(std::string((*names)[i])));
    }
  }
  // The objective's name is held apart from `row_names`, so the loop above does not reach it.
  m.objective_name = replace_blanks(m.objective_name);
  return m;
}

// Tells whether the fixed columns were really used: split at blanks, a name could not contain one.
// An empty list gives false.
bool has_name_with_blank(const mipshell::NameList& names) {
  for (int i = 0; i < names.size(); ++i) {
    if (names[i].find(' ') != std::string_view::npos) return true;
  }
  return false;
}

// Fixed-format files whose names hold blanks, read by the fixed columns, give
// the model of the same file in free format with '_' for each of those
// blanks. The first case has blanks in names of each kind, a line that goes
// on with the column before and one whose words would be five fields; the
// second reads by blanks until a column's name holds one; the third has a
// line that its words read otherwise.
TEST(MpsReader, ReadsNamesWithBlanksFromTheFixedColumns) {
  // `fixed` is the text under test and `free` the yardstick. The free text spells out what the
  // fixed one leaves blank or implies: a line without a column name repeats the column before, so
  // `LIM 2     2` becomes `X_1 LIM_2 2`, and a second RHS vector that the reader ignores is left
  // out.
  static const struct {
    const char* name;
    // The spacing is data. Fields start at columns 2, 5, 15, 25, 40 and 50, so `X 1` at column 5
    // and `COST` at column 15 are two names whatever blanks they hold. Adding or removing one
    // blank moves the rest of the line into other fields.
    const char* fixed;
    const char* free;
    // Expected from the fixed text alone. They quote names as the file has them, as in 'RHS 2',
    // because the blanks are replaced later and in the model, not in the messages.
    std::vector<std::string> warnings;
  } cases[] = {
      {"blanks_everywhere",
       // clang-format off
       "NAME          FIXED\n"
       "ROWS\n"
       " N  COST\n"
       " E  LIM 1\n"
       " G  LIM 2\n"
       "COLUMNS\n"
       "    X 1       COST               1.5   LIM 1               1.\n"
       "              LIM 2     2\n"
       "    Y 1       COST      -1             LIM 2     1\n"
       "    Z 12      LIM 1     -1.\n"
       "RHS\n"
       "    RHS 1     LIM 1     4              LIM 2     1\n"
       "    RHS 2     LIM 1     9\n"
       "BOUNDS\n"
       " UP BND 1     X 1       3\n"
       " LO           Y 1       0.5\n"
       "ENDATA\n",
       // clang-format on
       "NAME FIXED\nROWS\n N COST\n E LIM_1\n G LIM_2\nCOLUMNS\n X_1 COST 1.5 LIM_1 1.\n"
       " X_1 LIM_2 2\n Y_1 COST -1 LIM_2 1\n Z_12 LIM_1 -1.\nRHS\n RHS_1 LIM_1 4 LIM_2 1\n"
       "BOUNDS\n UP BND_1 X_1 3\n LO Y_1 0.5\nENDATA\n",
       {"line 13: the RHS vector 'RHS 2' is ignored; only the first, 'RHS 1', is read"}},
      {"blanks_in_column_names_only",
       // clang-format off
       "NAME\n"
       "ROWS\n"
       " N  obj\n"
       " L  r\n"
       "COLUMNS\n"
       "    PLAIN     obj       1              r         1\n"
       "    A 1       obj       2              r         1\n"
       "RHS\n"
       "    RHS       r         5\n"
       "BOUNDS\n"
       " UP BND       A 1       4\n"
       " UP BND       PLAIN     2\n"
       "ENDATA\n",
       // clang-format on
       "NAME\nROWS\n N obj\n L r\nCOLUMNS\n PLAIN obj 1 r 1\n A_1 obj 2 r 1\nRHS\n RHS r 5\n"
       "BOUNDS\n UP BND A_1 4\n UP BND PLAIN 2\nENDATA\n",
       {}},
      // Once a line needs the fixed columns, they come first: the words of the
      // bound would free the column 'X' of the set 'BND'.
      {"fixed_columns_first_once_needed",
       // clang-format off
       "NAME\n"
       "ROWS\n"
       " N  obj\n"
       " E  R 1\n"
       "COLUMNS\n"
       "    X         obj       1              R 1       1\n"
       "    X 1       obj       1              R 1       1\n"
       "BOUNDS\n"
       " FR BND       X 1\n"
       "ENDATA\n",
       // clang-format on
       "NAME\nROWS\n N obj\n E R_1\nCOLUMNS\n X obj 1 R_1 1\n X_1 obj 1 R_1 1\nBOUNDS\n"
       " FR BND X_1\nENDATA\n",
       {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    Model fixed, free;
    try {
      // Both texts are parsed under the same source name, so the two models do not differ in
      // `file_name`.
      fixed = mipshell::parse_mps(c.fixed, c.name, &warnings);
      free = mipshell::parse_mps(c.free, c.name);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    // Guards the comparison below. If no column name held a blank, replacing blanks would change
    // none of them, and equality would say little about the fixed columns.
    EXPECT_TRUE(has_name_with_blank(fixed.column_names)) << c.name;
    // The free model is the expected side. The blanks are replaced just for this comparison, in a
    // copy, and `fixed` itself stays as it was read.
    expect_same_model(free, with_blanks_made_underscores(fixed), c.name);
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

// The counterpart of `parse_error` for a file on disk: it goes through `read_mps`, so failures to
// open or read the file show up as well as malformed text.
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
  // A directory can be opened for reading on Linux and fails at the first read, which is why its
  // message says `cannot read` where the missing file's says `cannot open`.
  const std::string folder = dir.path().string();
  const std::string cut = dir.file("cut.mps");
  // Ends in the middle of ENDATA and without a line end. The last line must still be taken as a
  // line, and its word be refused as an unknown section, instead of being dropped.
  mrd_test::write_file(cut, "NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\nENDAT");
  const std::string long_line = dir.file("long.mps");
  // `2 << 20` is 2097152, twice the limit of 1048576 bytes that the message names, so the first
  // line is too long wherever the reader notices it.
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
  // The whole message is compared, and it starts with the path, so a caller can show it as it is.
  for (const auto& c : cases) EXPECT_EQ(read_error(c.path), c.message) << c.path;
}

// A file read in blocks gives the model that the same text in memory gives,
// also where lines straddle the blocks' ends.
TEST(MpsReader, ReadsAFileAcrossItsBlocks) {
  // Built in memory first, so that the very same bytes can be both written to the file and parsed
  // directly.
  std::string text = "NAME BIG\nROWS\n N obj\n";
  const int rows = 50000;
  for (int i = 0; i < rows; ++i) text += " G r" + std::to_string(i) + "\n";
  text += "COLUMNS\n";
  // Runs until the text reaches 5 MiB, 5242880 bytes. The two rows of a column are 7 apart modulo
  // 50000 and so differ, as a second entry in one row would be refused: column 49995 gets `r49995`
  // and `r2`. The second value runs through -2, -1, 0, 1 and 2, so one column in five also has a
  // zero entry.
  for (int j = 0; text.size() < (std::size_t{5} << 20); ++j) {
    text += " x" + std::to_string(j) + " r" + std::to_string(j % rows) + " 1.25e-1 r" +
            std::to_string((j + 7) % rows) + " " + std::to_string(j % 5 - 2) + "\n";
  }
  // These sections come after the long COLUMNS section, so a reader that stopped early or lost its
  // place would miss them. They name a row and a column from the very start of the file, `r1` and
  // `x0`.
  text += "RHS\n rhs r1 4\nBOUNDS\n UP bnd x0 4\nENDATA\n";
  mrd_test::ScratchDir dir("mps-reader-test");
  const std::string path = dir.file("big.mps");
  mrd_test::write_file(path, text);
  const Model from_file = mipshell::read_mps(path);
  // The path is passed as the source name so that both models carry the same one, although this
  // call parses the text in memory.
  const Model from_text = mipshell::parse_mps(text, path);
  expect_same_model(from_text, from_file, path);
  // The comparison above would also pass if both readings lost the same columns. A column line
  // takes at most 34 bytes and the rows under 0.5 million, so the rest of the 5 MiB holds more
  // than 139000 columns.
  EXPECT_GT(from_file.column_count(), 100000);
  // The objective row is not counted, so the expected number is that of the G rows alone.
  EXPECT_EQ(from_file.row_count(), rows);
}

// --- the reader against GLPK's MPS reader on GLPK's example models -------

TEST(MpsReader, AgreesWithGlpkOnItsExampleModels) {
  const std::string missing = mipshell_test::glpk_corpus_missing();
  // Without the corpus the test is reported as skipped, with the reason, and returns here; it
  // neither passes nor fails.
  if (!missing.empty()) GTEST_SKIP() << missing;
  // Created before the loop and kept until the test ends, because the corpus is given its path.
  mrd_test::ScratchDir dir("mps-reader-glpk");
  int compared = 0;
  for (const auto& model : mipshell_test::glpk_corpus(dir.path().string())) {
    // Each model can give two comparisons, one for each format, and the two are independent: a
    // `continue` below moves on to the other format of the same model.
    for (const bool free_format : {false, true}) {
      const std::string& path = free_format ? model.free_mps : model.fixed_mps;
      // An empty path means that the model has no file in this format. It is passed over and not
      // counted in `compared`.
      if (path.empty()) continue;
      Model ours, glpk;
      try {
        // GLPK goes first because the two failures mean different things: a file that GLPK refuses
        // is skipped, while one that GLPK reads and this reader refuses is a failure. In the other
        // order, a file refused by both would count against this reader.
        glpk = mipshell_test::read_mps_with_glpk(path, free_format);
      } catch (const std::exception&) {
        continue;  // GLPK refuses what its writer wrote: nothing to hold ours to
      }
      try {
        ours = mipshell::read_mps(path);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        continue;
      }
      mipshell_test::expect_same_as_glpk(ours, glpk, path);
      // Counts the comparisons that were made, not those that agreed; a mismatch is reported by
      // the comparison itself.
      ++compared;
    }
  }
  // Each `continue` above drops a file, so without this floor the test could pass having compared
  // next to none.
  EXPECT_GE(compared, 40) << "too few of GLPK's examples translated";
}

}  // namespace
