// Quadratic terms in the LP and MPS formats: small models written out by
// hand in each form (LP brackets, MPS QUADOBJ, QMATRIX, QSECTION and
// QCMATRIX), read into the terms that the model stores, compared with those
// terms written out by hand, and written back by both writers and read
// again; malformed quadratic text refused with its place and the exact
// message; names that hold brackets and commas read as names beside the
// brackets of quadratic terms.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "mipshell/io/lp_reader.h"
#include "mipshell/io/mps_reader.h"
#include "mipshell/io/number_format.h"
#include "tests/mipshell/support/round_trip.h"
#include "tests/mipshell/support/same_model.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::Model;
using mipshell::QuadraticTerms;
using mipshell_test::expect_same_model;

// The terms [begin, end) as "x*y:1.5 y*y:-1", by the columns' names.
std::string terms_text(const Model& m, const QuadraticTerms& t, std::size_t begin,
                       std::size_t end) {
  // An empty range gives an empty text, which is why a case without quadratic terms in its
  // objective expects "".
  std::string text;
  for (std::size_t k = begin; k < end; ++k) {
    // The test is against begin, not 0, because the range of a quadratic row may start in the
    // middle of the shared arrays; the first term of the range takes no space before it.
    if (k > begin) text += ' ';
    // The stored pair holds column indices, and the names come out in stored order. A reader that
    // kept y * x as it was written, with the later column first, would show as "y*x" and fail the
    // comparison with "x*y".
    text.append(m.column_names[t.first[k]]).append("*").append(m.column_names[t.second[k]]);
    text += ':';
    // The terms are compared as text, so the number has to come out exactly as the table spells
    // it, such as 1.5 or -0.5.
    mipshell::append_number(text, t.value[k]);
  }
  return text;
}

// The quadratic rows as "c1: x*x:1 y*y:1; c3: x*y:1".
std::string rows_text(const Model& m) {
  // Rows without brackets do not show up in the text: a linear row beside quadratic ones is simply
  // absent, and a model with no quadratic rows gives "".
  const mipshell::QuadraticRows& q = m.quadratic_rows;
  std::string text;
  // The counter runs over the quadratic rows, not over the rows of the model. In
  // lp_columns_first_named_in_brackets the row c2 is linear, so part 1 is c3, and q.row turns the
  // part into the model's row index.
  for (int part = 0; part < q.size(); ++part) {
    if (part > 0) text += "; ";
    text.append(m.row_names[q.row[static_cast<std::size_t>(part)]]).append(": ");
    // The rows share one list of terms; begin(part) and end(part) cut out the stretch that belongs
    // to this row.
    text += terms_text(m, q.terms, q.begin(part), q.end(part));
  }
  return text;
}

// Errors of the readers pass through as exceptions, so the looping callers catch them and name the
// case that failed.
Model parse(const std::string& text, bool mps) {
  return mps ? mipshell::parse_mps(text, "m.mps") : mipshell::parse_lp(text, "m.lp");
}

// A model in one format and its quadratic terms as the model stores them
// (x_i * x_j once, i <= j, with the plain coefficient of the product):
// worked out by hand from the conventions, c'x + [ ... ] / 2 in LP and
// c'x + x'Qx / 2 in MPS for the objective, x'Qx for rows.
const struct QuadraticCase {
  // Besides labelling failures, the name is a key: MpsObjectiveFormsGiveOneModel looks up four MPS
  // cases by it, so renaming one of those means changing that test too.
  const char* name;
  // True sends the text to the MPS reader, false to the LP reader.
  bool mps;
  std::string text;
  // Written as terms_text gives it. In LP, - [ 4 x ^ 2 - 2 x * y + y ^ 2 ] / 2 becomes -4/2 = -2,
  // 2/2 = 1 and -1/2 = -0.5. In MPS, QUADOBJ with x x 2 and x y 3 lists one triangle: the diagonal
  // gives 2/2 = 1, and the 3 counts for both x*y and y*x, (3 + 3)/2 = 3.
  const char* objective;
  // Written as rows_text gives it, with nothing halved. The LP row [ - x * y ] keeps -1, and the
  // QCMATRIX entries x y 0.5 and y x 0.5 add up to 0.5 + 0.5 = 1.
  const char* rows;
} kCases[] = {
    {"lp_objective_halved", false,
     "Minimize\n obj: 3 x + [ 2 x ^ 2 + 3 x * y ] / 2\nSubject To\n c: x + y >= 1\nEnd\n",
     "x*x:1 x*y:1.5", ""},
    {"lp_objective_glued_and_in_any_case", false,
     "MINIMIZE\n obj: 3 x +[2 x^2 + 3 x*y]/2\nSUBJECT TO\n c: x + y >= 1\nEND\n", "x*x:1 x*y:1.5",
     ""},
    {"lp_objective_over_lines_with_slash_apart", false,
     "Minimize\n obj: 3 x\n + [ 2 x ^ 2\n + 3 y * x\n ] /2\nSubject To\n c: x + y >= 1\nEnd\n",
     "x*x:1 x*y:1.5", ""},
    {"lp_objective_minus_before_the_brackets", false,
     "Maximize\n obj: x - [ 4 x ^ 2 - 2 x * y + y ^ 2 ] / 2\nSubject To\n c: x + y <= 1\nEnd\n",
     "x*x:-2 x*y:1 y*y:-0.5", ""},
    {"lp_pairs_summed_and_zero_dropped", false,
     "Minimize\n obj: x + [ x * y + y * x + x ^ 2 - x ^ 2 ] / 2\nSubject To\n c: x + y >= 1\nEnd\n",
     "x*y:1", ""},
    {"lp_rows", false,
     "Minimize\n obj: x + y\nSubject To\n c1: x + y + [ x ^ 2 + y ^ 2 ] <= 4\n"
     " c2: -2 <= x + [ - x * y ] <= 7\n c3: [x*y]>=1\nEnd\n",
     "", "c1: x*x:1 y*y:1; c2: x*y:-1; c3: x*y:1"},
    // The writer keeps the order of the columns where brackets name them
    // first: z, then w before y, v and u.
    {"lp_columns_first_named_in_brackets", false,
     "Minimize\n obj: x + [ z ^ 2 ] / 2\nSubject To\n c1: x + [ w * x ] <= 1\n c2: z + y >= 1\n"
     " c3: -1 <= [ y * w - 2 v ^ 2 ] <= 1\n c4: [ u ^ 2 ] <= 4\nEnd\n",
     "z*z:0.5", "c1: x*w:1; c3: w*y:1 v*v:-2; c4: u*u:1"},
    // Written in the order of the terms, the brackets would name c before b.
    {"lp_objective_terms_out_of_the_order_of_columns", false,
     "Minimize\n obj: a + [ b ^ 2 + a * c ] / 2\nSubject To\n c1: a + b + c >= 1\nEnd\n",
     "a*c:0.5 b*b:0.5", ""},
    {"lp_names_with_brackets_and_commas", false,
     "Minimize\n obj: x[1,2] + [ x[1,2] ^ 2 + 2 x[1,2] * y[3]]/2\nSubject To\n"
     " c[1]: x[1,2] + [ y[3] * x[1,2]] >= 1\n c[2]: y[3] + [x[1,2]^2] <= 2\nEnd\n",
     "x[1,2]*x[1,2]:0.5 x[1,2]*y[3]:1", "c[1]: x[1,2]*y[3]:1; c[2]: x[1,2]*x[1,2]:1"},
    {"mps_quadobj_one_triangle", true,
     "NAME\nROWS\n N obj\n G c\nCOLUMNS\n x obj 3 c 1\n y c 1\nRHS\n rhs c 1\n"
     "QUADOBJ\n x x 2\n x y 3\nENDATA\n",
     "x*x:1 x*y:3", ""},
    {"mps_quadobj_other_triangle_and_duplicates_summed", true,
     "NAME\nROWS\n N obj\n G c\nCOLUMNS\n x obj 3 c 1\n y c 1\nRHS\n rhs c 1\n"
     "QUADOBJ\n y x 1\n x x 2\n y x 2\nENDATA\n",
     "x*x:1 x*y:3", ""},
    {"mps_qmatrix_both_triangles", true,
     "NAME\nROWS\n N obj\n G c\nCOLUMNS\n x obj 3 c 1\n y c 1\nRHS\n rhs c 1\n"
     "QMATRIX\n x x 2\n x y 3\n y x 3\nENDATA\n",
     "x*x:1 x*y:3", ""},
    {"mps_qsection_of_the_objective", true,
     "NAME\nROWS\n N obj\n G c\nCOLUMNS\n x obj 3 c 1\n y c 1\nRHS\n rhs c 1\n"
     "QSECTION obj\n x x 2\n x y 3\nENDATA\n",
     "x*x:1 x*y:3", ""},
    {"mps_qcmatrix_rows_in_any_order", true,
     "NAME\nROWS\n N obj\n L c1\n G c2\nCOLUMNS\n x obj 1 c1 1\n y c2 1\nRHS\n rhs c1 4\n"
     "QCMATRIX c2\n x y 0.5\n y x 0.5\nqcmatrix c1\n x x 1\n y y 1\nENDATA\n",
     "", "c1: x*x:1 y*y:1; c2: x*y:1"},
    {"mps_quadratic_terms_of_a_dropped_free_row_dropped", true,
     "NAME\nROWS\n N obj\n N spare\n L c\nCOLUMNS\n x obj 1 c 1\nQCMATRIX spare\n x x 1\n"
     "QUADOBJ\n x x 4\nENDATA\n",
     "x*x:2", ""},
};

// The stored terms are compared with texts worked out by hand, so this test does not depend on the
// writers. The round trips below compare models with each other and would miss an error that
// reading makes the same way both times.
TEST(QuadraticIo, ReadsTheTermsAsTheModelStoresThem) {
  for (const QuadraticCase& c : kCases) {
    Model m;
    // A case that throws is reported by name and passed over, so the remaining cases still run.
    // The model is declared outside the try block because the checks after it need it.
    try {
      m = parse(c.text, c.mps);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    // The objective has a single list of terms, so its range is the whole list.
    EXPECT_EQ(terms_text(m, m.objective_quadratic, 0, m.objective_quadratic.size()), c.objective)
        << c.name;
    EXPECT_EQ(rows_text(m), c.rows) << c.name;
    // Matching terms do not show that the rest of the model fits together, so the model's own
    // shape check has to report nothing as well.
    EXPECT_EQ(mipshell::shape_fault(m), "") << c.name;
  }
}

// Each case goes through both writers whatever format it was read from, so LP cases are also
// written as MPS and the other way round. The model compared against is the one first read from
// the case's text.
TEST(QuadraticIo, ComesBackTheSameThroughEitherWriter) {
  mrd_test::ScratchDir dir("quadratic-io");
  for (const QuadraticCase& c : kCases) {
    // One try block covers both trips: if the trip through LP throws, the one through MPS is not
    // run for that case, and the loop goes on with the next.
    try {
      const Model m = parse(c.text, c.mps);
      expect_same_model(m, mipshell_test::through_lp(m, dir.file("m.lp")),
                        std::string(c.name) + " through LP");
      expect_same_model(m, mipshell_test::through_mps(m, dir.file("m.mps")),
                        std::string(c.name) + " through MPS");
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
    }
  }
}

// The first of several objectives holds quadratic terms as a lone one does,
// and the LP writer keeps them.
TEST(QuadraticIo, TheFirstOfSeveralObjectivesKeepsItsTerms) {
  mrd_test::ScratchDir dir("quadratic-io");
  // Objective a has the priority 1 and b the priority 2, yet a stays the model's own objective
  // because it comes first in the text. Its brackets halve to 2/2 = 1 for both terms.
  const Model m = mipshell::parse_lp(
      "Minimize multi-objectives\n a: Priority=1\n  [ 2 x ^ 2 + 2 x * y ] / 2\n"
      " b: Priority=2\n  x + y\nSubject To\n c: x + y >= 2\nEnd\n",
      "m.lp");
  EXPECT_EQ(terms_text(m, m.objective_quadratic, 0, m.objective_quadratic.size()), "x*x:1 x*y:1");
  // The list holds the objectives after the first, here b alone. If the reader had dropped or
  // misplaced it, the comparison after the round trip would say little, so the test stops here.
  ASSERT_EQ(m.more_objectives.size(), 1U);
  expect_same_model(m, mipshell_test::through_lp(m, dir.file("m.lp")), "through LP");
}

// One model in the objective forms of MPS: QUADOBJ, QMATRIX and QSECTION
// give the same model.
TEST(QuadraticIo, MpsObjectiveFormsGiveOneModel) {
  // Finds a case's text by its name. An unknown name is recorded as a failure, but ADD_FAILURE
  // does not leave the lambda, so an empty text is still returned.
  const auto text_of = [](const std::string& name) {
    for (const QuadraticCase& c : kCases) {
      if (c.name == name) return c.text;
    }
    ADD_FAILURE() << "no case " << name;
    return std::string();
  };
  // The yardstick is the one-triangle form: x x 2 and x y 3.
  const Model quadobj = parse(text_of("mps_quadobj_one_triangle"), true);
  // The other forms reach the same x*y coefficient of 3 by different ways: the duplicates y x 1
  // and y x 2 are summed to 3, QMATRIX gives both triangles as 3 and 3, which halve to 3, and
  // QSECTION names the objective and lists one triangle.
  for (const char* name : {"mps_quadobj_other_triangle_and_duplicates_summed",
                           "mps_qmatrix_both_triangles", "mps_qsection_of_the_objective"}) {
    expect_same_model(quadobj, parse(text_of(name), true), name);
  }
}

TEST(QuadraticIo, RefusesMalformedLpTermsSayingWhere) {
  const std::string row_head = "Minimize\n obj: x\nSubject To\n";  // 3 lines
  static const struct {
    std::string text;
    // The two overflow cases show when a sum is judged. In a row nothing is halved, so 1e308 +
    // 1e308 is already too large. In the objective each 1.5e308 is halved to 0.75e308: two make
    // 1.5e308, which still fits, and the third makes 2.25e308, so the message points at column 55,
    // where the third bracket opens.
    const char* message;  // after "m.lp: cannot read: "
  } cases[] = {
      {"Minimize\n obj: [ x ^ 2 ] / 3\nEnd\n",
       "line 2, column 17: the quadratic terms of the objective end in '/ 2', not '/ 3'"},
      {"Minimize\n obj: [ x ^ 2 ]/4\nEnd\n",
       "line 2, column 16: the quadratic terms of the objective end in '/ 2', not '/4'"},
      {"Minimize\n obj: [ x * y]/3\nEnd\n",
       "line 2, column 15: the quadratic terms of the objective end in '/ 2', not '/3'"},
      {"Minimize\n obj: [ x ^ 3 ] / 2\nEnd\n",
       "line 2, column 13: found '3' where the power 2 after '^' was expected"},
      {"Minimize\n obj: [ x * ] / 2\nEnd\n",
       "line 2, column 13: found ']' where a name was expected"},
      {"Minimize\n obj: [ x ] / 2\nEnd\n",
       "line 2, column 9: the term of 'x' inside the brackets of quadratic terms is not a product "
       "('^ 2' or '* name')"},
      {"Minimize\n obj: [ ] / 2\nEnd\n",
       "line 2, column 9: the brackets of quadratic terms hold no term"},
      {"Minimize\n obj: [ x ^ 2 y ^ 2 ] / 2\nEnd\n",
       "line 2, column 15: found 'y' where '+', '-' or ']' was expected"},
      {"Minimize\n obj: [ x ^ 2 + y ^ 2\nSubject To\n c: x >= 1\nEnd\n",
       "line 3, column 1: found 'Subject' where '+', '-' or ']' was expected"},
      {"Minimize\n obj: [ x * y ]\nSubject To\n c: x >= 1\nEnd\n",
       "line 3, column 1: found 'Subject' where '/ 2' after the quadratic terms of the objective "
       "was expected"},
      {"Minimize\n obj: 2 [ x ^ 2 ] / 2\nEnd\n",
       "line 2, column 9: a coefficient stands before '['; quadratic terms take their "
       "coefficients inside the brackets"},
      {row_head + " c: x + [ x ^ 2 ] / 2 <= 1\nEnd\n",
       "line 4, column 19: the quadratic terms of a row take no '/ 2'; only the objective's do"},
      {row_head + " c: x + [ x * y]/2 <= 1\nEnd\n",
       "line 4, column 17: the quadratic terms of a row take no '/ 2'; only the objective's do"},
      {row_head + " c: x + ] >= 1\nEnd\n",
       "line 4, column 9: found ']' where a coefficient or a name was expected"},
      {row_head + " c: x ^ 2 >= 1\nEnd\n",
       "line 4, column 7: found '^' outside brackets; quadratic terms stand inside '[ ... ]'"},
      {row_head + " c: [ b ^ 2 ] = 1 -> x >= 1\nBinary\n b\nEnd\n",
       "line 4, column 19: found '->' after a condition other than 'name = 0' or 'name = 1'"},
      {row_head + " c: b + [ x * y ] = 1 -> x >= 1\nBinary\n b\nEnd\n",
       "line 4, column 23: found '->' after a condition other than 'name = 0' or 'name = 1'"},
      {row_head + " c: b = 1 -> x + [ x ^ 2 ] >= 1\nBinary\n b\nEnd\n",
       "line 4, column 18: quadratic terms in an indicator constraint, which the format does not "
       "allow"},
      {"Minimize multi-objectives\n a: Priority=2\n  x\n b: Priority=1\n  x + [ x ^ 2 ] / 2\nEnd\n",
       "line 5, column 7: quadratic terms in an objective after the first of several, which this "
       "shell does not take"},
      {row_head + " c: [ 1e308 x ^ 2 + 1e308 x ^ 2 ] <= 1\nEnd\n",
       "line 4, column 5: the quadratic terms of 'x' and 'x' sum beyond the range of a double"},
      {"Minimize\n obj: [ 1.5e308 x * y ] / 2 + [ 1.5e308 y * x ] / 2 + [ 1.5e308 x * y ] / 2\n"
       "End\n",
       "line 2, column 55: the quadratic terms of 'x' and 'y' sum beyond the range of a double"},
  };
  for (const auto& c : cases) {
    // Stays empty if the reader accepts the text, so a malformed model that gets through fails the
    // comparison below.
    std::string message;
    try {
      mipshell::parse_lp(c.text, "m.lp");
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    // The whole message is compared, place included, so rewording an error or shifting its column
    // by one has to be followed in the table.
    EXPECT_EQ(message, std::string("m.lp: cannot read: ") + c.message) << c.text;
  }
}

TEST(QuadraticIo, RefusesMalformedMpsSectionsSayingWhere) {
  const std::string head = "NAME\nROWS\n N obj\n L c\nCOLUMNS\n x obj 1 c 1\n";  // 6 lines
  static const struct {
    std::string text;
    const char* message;  // after "m.mps: cannot read: "
  } cases[] = {
      {head + "QUADOBJ\n x 1\nENDATA\n",
       "line 8, field 3: the line ends where a number was expected"},
      {head + "QUADOBJ\n x\nENDATA\n",
       "line 8, field 2: the line ends where a column's name was expected"},
      {head + "QUADOBJ\n x x 1 2\nENDATA\n",
       "line 8, field 4: found '2' where the end of the line was expected"},
      {head + "QUADOBJ\n x q 1\nENDATA\n",
       "line 8, field 2: the column 'q' is not in the COLUMNS section"},
      {head + "QMATRIX\n x x one\nENDATA\n",
       "line 8, field 3: found 'one' where a number was expected"},
      {head + "QUADOBJ\n x x 1\nQUADOBJ\n x x 1\nENDATA\n",
       "line 9, field 1: the section 'QUADOBJ' comes a second time"},
      {"NAME\nROWS\n N obj\nQUADOBJ\n x x 1\nENDATA\n",
       "line 4, field 1: found 'QUADOBJ' before the section 'COLUMNS'"},
      {head + "QCMATRIX\n x x 1\nENDATA\n",
       "line 7, field 2: the line ends where a row's name was expected"},
      {head + "QCMATRIX c\n x 1\nENDATA\n",
       "line 8, field 3: the line ends where a number was expected"},
      {head + "QCMATRIX d\n x x 1\nENDATA\n",
       "line 7, field 2: the row 'd' is not in the ROWS section"},
      {head + "QCMATRIX obj\n x x 1\nENDATA\n",
       "line 7, field 2: the section 'QCMATRIX' names the objective 'obj'; its quadratic terms go "
       "in 'QUADOBJ' or 'QMATRIX'"},
      {head + "QCMATRIX c\n x x 1\nQCMATRIX c\n x x 1\nENDATA\n",
       "line 9, field 2: the row 'c' has a second section 'QCMATRIX'"},
      {head + "QSECTION c\n x x 1\nENDATA\n",
       "line 7, field 2: the section 'QSECTION' names the row 'c', not the objective; the "
       "quadratic terms of rows go in 'QCMATRIX'"},
      {head + "QUADOBJ\n x x 1e308\n x x 1e308\n x x 1e308\n x x 1e308\nENDATA\n",
       "line 12, field 1: the quadratic entries of 'x' and 'x' in the objective sum beyond the "
       "range of a double"},
      {head + " y c 1\nQCMATRIX c\n x y 1e308\n y x 1e308\nENDATA\n",
       "line 11, field 1: the quadratic entries of 'x' and 'y' in the row 'c' sum beyond the range "
       "of a double"},
      {head + "QUADOBJ\n x x nan\nENDATA\n",
       "line 8, field 3: found 'nan' where a number was expected"},
  };
  // As in the LP test, a text that is accepted leaves the message empty and fails the comparison.
  for (const auto& c : cases) {
    std::string message;
    try {
      mipshell::parse_mps(c.text, "m.mps");
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, std::string("m.mps: cannot read: ") + c.message) << c.text;
  }
}

}  // namespace
