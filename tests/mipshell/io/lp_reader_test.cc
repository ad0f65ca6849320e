// The solver shell's LP reader: one small file per feature of the format,
// each checked on the whole model it gives (and kept as a fixture under
// data/lp/ with its optimum for the solve tests); malformed files with the
// exact message each gives; files that cannot be read; and the reader held
// to GLPK's reader on GLPK's example models.
#include "mipshell/io/lp_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/io/name_index.h"
#include "mipshell/io/number_format.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::Model;

// Infinities are spelled out here and the rest goes through the shell's own append_number, so the
// models expected in the table hold numbers in the form it gives: 1.5E-3 in a file is told as
// 0.0015.
std::string number(double value) {
  if (value == mipshell::kInfinity) return "inf";
  if (value == -mipshell::kInfinity) return "-inf";
  std::string out;
  mipshell::append_number(out, value);
  return out;
}

// The words describe() puts at the end of a column's line. A kind without a case here would be
// told as "?", which no model in the table gives as a kind.
const char* kind_name(mipshell::ColumnKind kind) {
  switch (kind) {
    case mipshell::ColumnKind::continuous:
      return "continuous";
    case mipshell::ColumnKind::integer:
      return "integer";
    case mipshell::ColumnKind::binary:
      return "binary";
    case mipshell::ColumnKind::semi_continuous:
      return "semi-continuous";
    case mipshell::ColumnKind::semi_integer:
      return "semi-integer";
  }
  return "?";
}

// "free" is a row without a finite side: "x + y >= -1e30" counts as unbounded and is told as "free
// [-inf, inf]". "ranged" is a row with a sense on either side, such as -2 <= x + y <= 4.
const char* sense_name(mipshell::RowSense sense) {
  switch (sense) {
    case mipshell::RowSense::less_equal:
      return "<=";
    case mipshell::RowSense::greater_equal:
      return ">=";
    case mipshell::RowSense::equal:
      return "=";
    case mipshell::RowSense::ranged:
      return "ranged";
    case mipshell::RowSense::free:
      return "free";
  }
  return "?";
}

// Rows, SOS members and the rows of indicators share the SparseRows form, so one function prints
// all three. Each entry brings its own leading space; a row without entries therefore gives "" and
// its line ends at the colon, as in "row c2 <= [-inf, 9]:".
std::string entries(const Model& m, const mipshell::SparseRows& rows, int i) {
  std::string out;
  // Row i owns the half-open range from begin(i) to end(i) of the flat value and column arrays, so
  // equal ends mean a row without entries.
  for (std::size_t k = rows.begin(i); k < rows.end(i); ++k) {
    out += " " + number(rows.value[k]) + " " + std::string(m.column_names[rows.column[k]]);
  }
  return out;
}

// The whole model as lines of text, one line per part, so that a case
// states everything the reader made of its file:
//   min obj: 1 x 2 y + 3          sense, name, coefficients, constant
//   col x [0, inf] integer        each column in order
//   row c1* >= [2, inf]: 1 x 1 y  * for a generated name; lazy/cut section
//   sos s1 S1: 1 x 2 y            members with weights
//   ind i1* b=1: 1 x >= 5
std::string describe(const Model& m) {
  // The text is compared as one string with what the table expects, so each space and line end
  // counts. A change of the form here has to be made in all of the table's models as well.
  std::string out = m.sense == mipshell::ObjectiveSense::minimize ? "min" : "max";
  // An objective without a name gives "min:" and one with a name but no terms "min obj:", so the
  // two stay apart.
  if (!m.objective_name.empty()) out += " " + m.objective_name;
  out += ":";
  for (int j = 0; j < m.column_count(); ++j) {
    // Zero coefficients are left out. In "x + x + y - y" the y cancels and the line reads "2 x";
    // that y is still a column of the model shows in the "col" lines.
    if (m.objective[static_cast<std::size_t>(j)] != 0) {
      out += " " + number(m.objective[static_cast<std::size_t>(j)]) + " " +
             std::string(m.column_names[j]);
    }
  }
  // The terms' constants are summed by the reader: "x + 10 - 3" is told as "1 x + 7". A constant
  // of 0 is not printed.
  if (m.objective_constant != 0) out += " + " + number(m.objective_constant);
  out += "\n";
  // Columns are printed in the model's own order, so the text also pins the order in which the
  // reader numbers them: by first appearance, objective before rows and rows before the later
  // sections.
  for (int j = 0; j < m.column_count(); ++j) {
    const std::size_t c = static_cast<std::size_t>(j);
    out += "col " + std::string(m.column_names[j]) + " [" + number(m.column_lower[c]) + ", " +
           number(m.column_upper[c]) + "] " + kind_name(m.column_kind[c]) + "\n";
  }
  for (int i = 0; i < m.row_count(); ++i) {
    const std::size_t r = static_cast<std::size_t>(i);
    // The star tells a name the reader made up from the same name written in the file, which the
    // name alone would not show.
    out += "row " + std::string(m.row_names[i]) + (m.row_unnamed[r] ? "*" : "");
    // Rows of the ordinary section get no word, so a missing "lazy" or "cut" is a difference the
    // comparison sees.
    if (m.row_section[r] == mipshell::RowSection::lazy_constraints) out += " lazy";
    if (m.row_section[r] == mipshell::RowSection::user_cuts) out += " cut";
    // The sense and both bounds are printed although one mostly follows from the other. A row
    // whose sense was read right but whose bounds were not, or the other way round, shows up this
    // way.
    out += std::string(" ") + sense_name(m.row_sense[r]) + " [" + number(m.row_lower[r]) + ", " +
           number(m.row_upper[r]) + "]:" + entries(m, m.rows, i) + "\n";
  }
  // The "S" and the type make the set's head as the file writes it, S1 or S2. The numbers before
  // the members are their weights, printed by the same code as a row's coefficients.
  for (int k = 0; k < m.sos_count(); ++k) {
    out += "sos " + std::string(m.sos.names[k]) + " S" +
           std::to_string(m.sos.type[static_cast<std::size_t>(k)]) + ":" +
           entries(m, m.sos.members, k) + "\n";
  }
  // An indicator has one sense and one right-hand side instead of two bounds. "b = 0 -> x + 1 >=
  // 3" is told as "b=0: 1 x >= 2", with the constant already moved to the right.
  for (int k = 0; k < m.indicator_count(); ++k) {
    const std::size_t r = static_cast<std::size_t>(k);
    out += "ind " + std::string(m.indicators.names[k]) + " " +
           std::string(m.column_names[m.indicators.column[r]]) + "=" +
           std::to_string(m.indicators.value[r]) + ":" + entries(m, m.indicators.rows, k) + " " +
           sense_name(m.indicators.sense[r]) + " " + number(m.indicators.rhs[r]) + "\n";
  }
  return out;
}

// The size of every array agrees with the counts, as the model requires.
void expect_consistent(const Model& m, const std::string& what) {
  // describe() walks up to the counts and so cannot show an array that is too long; the sizes are
  // therefore checked by themselves. The counts are taken from the model and every other length is
  // held against them.
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  EXPECT_EQ(m.column_lower.size(), columns) << what;
  EXPECT_EQ(m.column_upper.size(), columns) << what;
  EXPECT_EQ(m.column_kind.size(), columns) << what;
  EXPECT_EQ(m.objective.size(), columns) << what;
  // size() counts rows here, not entries, so an unfinished or an extra row would show.
  EXPECT_EQ(static_cast<std::size_t>(m.rows.size()), rows) << what;
  EXPECT_EQ(m.row_sense.size(), rows) << what;
  EXPECT_EQ(m.row_lower.size(), rows) << what;
  EXPECT_EQ(m.row_upper.size(), rows) << what;
  EXPECT_EQ(m.row_unnamed.size(), rows) << what;
  EXPECT_EQ(m.row_section.size(), rows) << what;
  // For the sets and the indicators the sparse part is likewise held to one row for each set or
  // indicator, even where that row has no entries.
  EXPECT_EQ(m.sos.members.size(), m.sos_count()) << what;
  EXPECT_EQ(m.indicators.rows.size(), m.indicator_count()) << what;
}

// One feature of the format: the file, its optimum worked out by hand (the
// first line of its fixture), the model it gives and the warnings.
struct FeatureCase {
  // Names the case in failures, is handed to the parser as the file's name, and is also the stem
  // of the fixture under data/lp/. It must therefore be unique and fit for a file name.
  const char* name;
  const char* objective;  // "infeasible" or the optimum, as the fixture's first line says
  // The file without the fixture's first line. The line numbers in the warnings count within this
  // text; in the fixture on disk the same line stands one further down.
  const char* text;
  // What describe() must give for the text, to the letter.
  const char* model;
  // The warnings in the order they are given. The default is not "unchecked": a case that leaves
  // it out demands that the reader warns of nothing.
  std::vector<std::string> warnings = {};
};

// 255 characters is the longest name the reader takes; the table of malformed files holds one of
// 256, which is refused.
const std::string kLongName(255, 'n');

// The table serves two tests, one that parses each text and one that compares it with the fixture
// on disk. A new or changed case therefore needs its file under data/lp/ to change with it.
const std::vector<FeatureCase>& feature_cases() {
  // Built at the first call and kept until the program ends, so the reference handed out and the
  // cases reached through it stay valid.
  static const std::vector<FeatureCase> cases = {
      // min x with x >= 1: x = 1.
      {"keywords_in_any_case", "1", "MINIMIZE\n cost: x\nSUBJECT TO\n low: x >= 1\nEND\n",
       "min cost: 1 x\ncol x [0, inf] continuous\nrow low >= [1, inf]: 1 x\n"},
      // x <= 1 and x + y >= 3: y = 3 - x, objective x + y = 3.
      {"minimum_such_that_bound", "3",
       "Minimum\n x + y\nSuch That\n x + y >= 3\nBound\n x <= 1\nEnd",
       "min: 1 x 1 y\ncol x [0, 1] continuous\ncol y [0, inf] continuous\n"
       "row c1* >= [3, inf]: 1 x 1 y\n"},
      // min 2 x with x >= 1.5: 3.
      {"min_st", "3", "Min\n 2 x\nst\n x >= 1.5\nEnd\n",
       "min: 2 x\ncol x [0, inf] continuous\nrow c1* >= [1.5, inf]: 1 x\n"},
      // max x with x <= 4, twice: 4.
      {"maximum_s_t", "4", "Maximum\n x\ns.t.\n x <= 4\nst.\n x <= 5\nEnd\n",
       "max: 1 x\ncol x [0, inf] continuous\nrow c1* <= [-inf, 4]: 1 x\n"
       "row c2* <= [-inf, 5]: 1 x\n"},
      // max 3 x on the keyword's line, x <= 2: 6.
      {"objective_on_the_keyword_line", "6", "Maximize obj: 3 x\nst\n x <= 2\nEnd\n",
       "max obj: 3 x\ncol x [0, inf] continuous\nrow c1* <= [-inf, 2]: 1 x\n"},
      // A named objective without terms: 0.
      {"empty_named_objective", "0", "Minimize\n obj:\nSubject To\n c: x >= 1\nEnd\n",
       "min obj:\ncol x [0, inf] continuous\nrow c >= [1, inf]: 1 x\n"},
      // No objective at all: 0.
      {"no_objective", "0", "Maximize\nSubject To\n x >= 1\nEnd\n",
       "max:\ncol x [0, inf] continuous\nrow c1* >= [1, inf]: 1 x\n"},
      // min x + 10 - 3 with x >= 2: 9.
      {"objective_constant", "9", "Minimize\n obj: x + 10 - 3\nSubject To\n c: x >= 2\nEnd\n",
       "min obj: 1 x + 7\ncol x [0, inf] continuous\nrow c >= [2, inf]: 1 x\n"},
      // x + y >= 1 and z >= 2, min x + y + z: 3.
      {"expressions_over_lines", "3",
       "Minimize\n obj: x\n + y\n +\n z\nSubject To\n c1: x\n + y\n >=\n 1\n c2: z >= 2\nEnd\n",
       "min obj: 1 x 1 y 1 z\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "col z [0, inf] continuous\nrow c1 >= [1, inf]: 1 x 1 y\nrow c2 >= [2, inf]: 1 z\n"},
      // Every column at least 1 (the upper forms on -a): 7.
      {"every_operator", "7",
       "Minimize\n obj: a + b + c + d + e + f + g\nSubject To\n r1: a > 1\n r2: b >= 1\n"
       " r3: c => 1\n r4: d = 1\n r5: -e < -1\n r6: -f <= -1\n r7: -g =< -1\nEnd\n",
       "min obj: 1 a 1 b 1 c 1 d 1 e 1 f 1 g\ncol a [0, inf] continuous\n"
       "col b [0, inf] continuous\ncol c [0, inf] continuous\ncol d [0, inf] continuous\n"
       "col e [0, inf] continuous\ncol f [0, inf] continuous\ncol g [0, inf] continuous\n"
       "row r1 >= [1, inf]: 1 a\nrow r2 >= [1, inf]: 1 b\nrow r3 >= [1, inf]: 1 c\n"
       "row r4 = [1, 1]: 1 d\nrow r5 <= [-inf, -1]: -1 e\nrow r6 <= [-inf, -1]: -1 f\n"
       "row r7 <= [-inf, -1]: -1 g\n"},
      // x - y >= -1 at best, reached at x = 0, y = 1 (x + y = 1 lies in [-2, 4]).
      {"ranged_rows", "-1",
       "Minimize\n obj: x - y\nSubject To\n r: -2 <= x + y <= 4\n s: 3 >= x - y >= -1\nEnd\n",
       "min obj: 1 x -1 y\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "row r ranged [-2, 4]: 1 x 1 y\nrow s ranged [-1, 3]: 1 x -1 y\n"},
      // x >= 2 from a; w = 4 - x; R1 <= 3: min x = 2.
      {"constants_on_either_side",
       "2",
       "Minimize\n obj: x\nSubject To\n a: 2 <= x\n b: x + 3 >= 4\n c: 1 + x >= 2\n"
       " d: -R1 >= -3\n e: 4 = x + w\n f: 10 >= x - 2\nEnd\n",
       "min obj: 1 x\ncol x [0, inf] continuous\ncol R1 [0, inf] continuous\n"
       "col w [0, inf] continuous\nrow a >= [2, inf]: 1 x\nrow b >= [1, inf]: 1 x\n"
       "row c >= [1, inf]: 1 x\nrow d >= [-3, inf]: -1 R1\nrow e = [4, 4]: 1 x 1 w\n"
       "row f <= [-inf, 12]: 1 x\n",
       {"line 5: row 'b' has the constant 3 beside its terms; it is moved to the other side, "
        "as the row reads (other readers refuse such a row or drop the constant)",
        "line 6: row 'c' has the constant 1 beside its terms; it is moved to the other side, "
        "as the row reads (other readers refuse such a row or drop the constant)",
        "line 9: row 'f' has the constant -2 beside its terms; it is moved to the other side, "
        "as the row reads (other readers refuse such a row or drop the constant)"}},
      // Objective 2 x (y cancels), row x >= 3 (z cancels, its entry dropped): 6.
      {"repeated_columns_summed", "6",
       "Minimize\n obj: x + x + y - y\nSubject To\n c: 2 x - x + z - z >= 3\nEnd\n",
       "min obj: 2 x\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "col z [0, inf] continuous\nrow c >= [3, inf]: 1 x\n"},
      // x >= 1 from c2 and c3, y = z = 0: 2 x = 2.
      {"coefficient_forms", "2",
       "Minimize\n obj: 2 x + 3e0y + 1.5E-3z\nSubject To\n c1: + -3 x - y >= -30\n"
       " c2: - x + 3e2 x >= 299\n c3: 2x >= 2\n c4: .5 z + 2.e1 y >= 0\nEnd\n",
       "min obj: 2 x 3 y 0.0015 z\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "col z [0, inf] continuous\nrow c1 >= [-30, inf]: -3 x -1 y\nrow c2 >= [299, inf]: 299 x\n"
       "row c3 >= [2, inf]: 2 x\nrow c4 >= [0, inf]: 0.5 z 20 y\n"},
      // Each column at the bound that minimises: -2 - 1 + 2 - 3 - 5 - 7 = -16.
      {"bound_forms",
       "-16",
       "Minimize\n obj: a + b + c + d + e - f\nSubject To\n c1: a + b + c + d + e + f >= -100\n"
       "Bounds\n a free\n -1 <= b <= 4\n c = 2\n d >= -3\n -5 <= e\n f <= 7\n a >= -2\n"
       " 4 >= g >= 1\n 3 >= h\nEnd\n",
       "min obj: 1 a 1 b 1 c 1 d 1 e -1 f\ncol a [-2, inf] continuous\n"
       "col b [-1, 4] continuous\ncol c [2, 2] continuous\ncol d [-3, inf] continuous\n"
       "col e [-5, inf] continuous\ncol f [0, 7] continuous\ncol g [1, 4] continuous\n"
       "col h [0, 3] continuous\nrow c1 >= [-100, inf]: 1 a 1 b 1 c 1 d 1 e 1 f\n",
       {"line 5: the section 'Bounds' names 2 columns that no row or objective holds: g, h"}},
      // x and y free, x - y >= -10: -10.
      {"infinity_spellings", "-10",
       "Minimize\n obj: x - y\nSubject To\n c: x - y >= -10\n d: x + y >= -1e30\n"
       " e: x + y <= +INF\nBounds\n -inf <= x <= +INF\n y >= -Infinity\n y <= infinity\n"
       " x <= 1e30\n -1e20 <= y\n x >= -1e400\nEnd\n",
       "min obj: 1 x -1 y\ncol x [-inf, inf] continuous\ncol y [-inf, inf] continuous\n"
       "row c >= [-10, inf]: 1 x -1 y\nrow d free [-inf, inf]: 1 x 1 y\n"
       "row e free [-inf, inf]: 1 x 1 y\n"},
      // x has no lower bound at -1e30; x + y >= 2 still holds: 2.
      {"huge_bound_is_infinite", "2",
       "Minimize\n obj: x + y\nSubject To\n c: x + y >= 2\nBounds\n x >= -1e30\nEnd\n",
       "min obj: 1 x 1 y\ncol x [-inf, inf] continuous\ncol y [0, inf] continuous\n"
       "row c >= [2, inf]: 1 x 1 y\n"},
      // x in [0, -5]: no value at all.
      {"negative_upper_bound",
       "infeasible",
       "Minimize\n obj: x\nSubject To\n c: x >= -10\nBounds\n x <= -5\nEnd\n",
       "min obj: 1 x\ncol x [0, -5] continuous\nrow c >= [-10, inf]: 1 x\n",
       {"line 6: the bounds of column 'x' leave it no value (lower bound 0 above upper bound -5)"}},
      // c + a >= 1 with c free of cost: 0.
      {"column_order",
       "0",
       "Minimize\n obj: b + a\nSubject To\n c1: c + a >= 1\nBounds\n d <= 4\nGeneral\n e\n"
       "Binary\n f\nEnd\n",
       "min obj: 1 b 1 a\ncol b [0, inf] continuous\ncol a [0, inf] continuous\n"
       "col c [0, inf] continuous\ncol d [0, 4] continuous\ncol e [0, inf] integer\n"
       "col f [0, 1] binary\nrow c1 >= [1, inf]: 1 c 1 a\n",
       {"line 5: the section 'Bounds' names 1 column that no row or objective holds: d",
        "line 7: the section 'General' names 1 column that no row or objective holds: e",
        "line 9: the section 'Binary' names 1 column that no row or objective holds: f"}},
      // x = 2 (integer below 2.5), y = 1, z = 3, w = 4 (semi-integer in [2, 4]): 10.
      {"column_kinds", "10",
       "Maximize\n obj: x + y + z + w\nSubject To\n c1: x + y + z + w <= 10.5\nBounds\n"
       " x <= 2.5\n z <= 3\n w <= 4\n 2 <= w\nGeneral\n x\nBinary\n y\nSemi-continuous\n z w\n"
       "Generals\n w\nEnd\n",
       "max obj: 1 x 1 y 1 z 1 w\ncol x [0, 2.5] integer\ncol y [0, 1] binary\n"
       "col z [0, 3] semi-continuous\ncol w [2, 4] semi-integer\n"
       "row c1 <= [-inf, 10.5]: 1 x 1 y 1 z 1 w\n"},
      // a = 1, b = 1, c = 2: 4.
      {"declaration_spellings",
       "4",
       "Maximize\n obj: a + b + c\nSubject To\n c1: a + b + c <= 10\nBounds\n a <= 1.5\n c <= 2\n"
       "Integers\n a\nBin\n b\nSemis\n c\nGen\n c\nBinaries\n d\nSemi\n e\nEnd\n",
       "max obj: 1 a 1 b 1 c\ncol a [0, 1.5] integer\ncol b [0, 1] binary\n"
       "col c [0, 2] semi-integer\ncol d [0, 1] binary\ncol e [0, inf] semi-continuous\n"
       "row c1 <= [-inf, 10]: 1 a 1 b 1 c\n",
       {"line 16: the section 'Binary' names 1 column that no row or objective holds: d",
        "line 18: the section 'Semi-continuous' names 1 column that no row or objective holds: "
        "e"}},
      // The upper bound of Bounds is kept, the lower one 0 as a binary's:
      // x integer in [0, 3], max 3.
      {"bound_after_binary",
       "3",
       "Maximize\n obj: x\nSubject To\n c: x <= 10\nBinary\n x\nBounds\n x <= 3\nEnd\n",
       "max obj: 1 x\ncol x [0, 3] integer\nrow c <= [-inf, 10]: 1 x\n",
       {"line 8: column 'x' is declared binary and keeps the upper bound of the Bounds section, "
        "as most readers of the format do: its values lie in [0, 3], not [0, 1]"}},
      // The same with Bounds first: 3.
      {"bound_before_binary",
       "3",
       "Maximize\n obj: x\nSubject To\n c: x <= 10\nBounds\n x <= 3\nBinary\n x\nEnd\n",
       "max obj: 1 x\ncol x [0, 3] integer\nrow c <= [-inf, 10]: 1 x\n",
       {"line 6: column 'x' is declared binary and keeps the upper bound of the Bounds section, "
        "as most readers of the format do: its values lie in [0, 3], not [0, 1]"}},
      // x fixed at 0 before it is declared binary; y takes 1: -1.
      {"binary_fixed_in_bounds",
       "-1",
       "Minimize\n obj: -x - y\nSubject To\n c: x + y <= 5\nBounds\n x = 0\nBinary\n x y\nEnd\n",
       "min obj: -1 x -1 y\ncol x [0, 0] binary\ncol y [0, 1] binary\n"
       "row c <= [-inf, 5]: 1 x 1 y\n",
       {"line 6: column 'x' is declared binary and keeps the bounds of the Bounds section, as "
        "most readers of the format do: its values lie in [0, 0], not [0, 1]"}},
      // x >= 10 and binary: [10, 1] holds no value.
      {"binary_above_one",
       "infeasible",
       "Minimize\n obj: x\nSubject To\n c: x <= 20\nBounds\n x >= 10\nBinary\n x\nEnd\n",
       "min obj: 1 x\ncol x [10, 1] integer\nrow c <= [-inf, 20]: 1 x\n",
       {"line 6: column 'x' is declared binary and keeps the lower bound of the Bounds section, "
        "as most readers of the format do: that leaves it no value (lower bound 10 above upper "
        "bound 1), so the model is infeasible"}},
      // Binary first, then x <= -3: [0, -3] holds no value.
      {"binary_below_zero",
       "infeasible",
       "Maximize\n obj: -x\nSubject To\n c: x >= -10\nBinary\n x\nBounds\n x <= -3\nEnd\n",
       "max obj: -1 x\ncol x [0, -3] integer\nrow c >= [-10, inf]: 1 x\n",
       {"line 8: column 'x' is declared binary and keeps the upper bound of the Bounds section, "
        "as most readers of the format do: that leaves it no value (lower bound 0 above upper "
        "bound -3), so the model is infeasible"}},
      // Integer before Bounds, int and INTEGERS after: x = 2, y = 3, z = 1: 6.
      {"integer_sections", "6",
       "Maximize\n obj: x + y + z\nSubject To\n c: x + y + z <= 10\nInteger\n x\nBounds\n"
       " x <= 2.5\n y <= 3.5\n z <= 1.5\nint\n y\nINTEGERS\n z\nEnd\n",
       "max obj: 1 x 1 y 1 z\ncol x [0, 2.5] integer\ncol y [0, 3.5] integer\n"
       "col z [0, 1.5] integer\nrow c <= [-inf, 10]: 1 x 1 y 1 z\n"},
      // Integer after Binary is a section, not a column: n = 5 (or b = 1, n =
      // 4), 5.
      {"integer_after_binary", "5",
       "Maximize\n obj: b + n\nSubject To\n c: b + n <= 5.5\nBinary\n b\ninteger\n n\nEnd\n",
       "max obj: 1 b 1 n\ncol b [0, 1] binary\ncol n [0, inf] integer\n"
       "row c <= [-inf, 5.5]: 1 b 1 n\n"},
      // Semi-continuous before its bounds: z = 2.5.
      {"semi_continuous_before_bounds", "2.5",
       "Maximize\n obj: z\nSubject To\n c: z <= 2.5\nSemi-continuous\n z\nBounds\n 2 <= z <= 3\n"
       "End\n",
       "max obj: 1 z\ncol z [2, 3] semi-continuous\nrow c <= [-inf, 2.5]: 1 z\n"},
      // Section keywords before a sense are names: int + bin >= 1 with bin
      // >= 0.5: 1.
      {"keywords_before_a_sense", "1",
       "Minimize\n obj: int + bin\nSubject To\n c: int + bin >= 1\nBounds\n int <= 4\n"
       " bin >= 0.5\nEnd\n",
       "min obj: 1 int 1 bin\ncol int [0, 4] continuous\ncol bin [0.5, inf] continuous\n"
       "row c >= [1, inf]: 1 int 1 bin\n"},
      // Declarations of columns that no row holds, each section told of: x
      // = 1.
      {"declared_columns_held_nowhere",
       "1",
       "Minimize\n obj: x\nSubject To\n c: x >= 1\nGenerals\n x x9\nBinary\n x10 x11 x10\n"
       "Binary\n a b c d e f g\nEnd\n",
       "min obj: 1 x\ncol x [0, inf] integer\ncol x9 [0, inf] integer\ncol x10 [0, 1] binary\n"
       "col x11 [0, 1] binary\ncol a [0, 1] binary\ncol b [0, 1] binary\n"
       "col c [0, 1] binary\ncol d [0, 1] binary\ncol e [0, 1] binary\n"
       "col f [0, 1] binary\ncol g [0, 1] binary\nrow c >= [1, inf]: 1 x\n",
       {"line 8: column 'x10' is declared twice in the Binary section",
        "line 5: the section 'General' names 1 column that no row or objective holds: x9",
        "line 7: the section 'Binary' names 2 columns that no row or objective holds: x10, x11",
        "line 9: the section 'Binary' names 7 columns that no row or objective holds: a, b, c, "
        "d, e, ..."}},
      // Rows without terms, named and not, hold at activity 0; a line "<= 9"
      // after a whole row is a row of its own, "<= 4" after "c3: x" is c3's
      // sense. x + y >= 2: 2.
      {"rows_without_terms",
       "2",
       "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 2\n c2: <= 9\n _C2: = +0\n <= 9\n"
       " diag2(36): >= -1\n c3: x\n <= 4\nEnd\n",
       "min obj: 1 x 1 y\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "row c1 >= [2, inf]: 1 x 1 y\nrow c2 <= [-inf, 9]:\nrow _C2 = [0, 0]:\n"
       "row c4* <= [-inf, 9]:\nrow diag2(36) >= [-1, inf]:\nrow c3 <= [-inf, 4]: 1 x\n",
       {"line 5: row 'c2' has no terms; as most readers of the format do, it is kept with no "
        "entries",
        "line 6: row '_C2' has no terms; as most readers of the format do, it is kept with no "
        "entries",
        "line 7: this row has no terms; as most readers of the format do, it is kept with no "
        "entries",
        "line 8: row 'diag2(36)' has no terms; as most readers of the format do, it is kept "
        "with no entries"}},
      // A row without terms that activity 0 breaks.
      {"row_without_terms_infeasible",
       "infeasible",
       "Minimize\n obj: x\nSubject To\n c: x >= 0\n e: >= 1\nEnd\n",
       "min obj: 1 x\ncol x [0, inf] continuous\nrow c >= [0, inf]: 1 x\nrow e >= [1, inf]:\n",
       {"line 5: row 'e' has no terms, and its activity 0 lies outside its bounds, so the model "
        "is infeasible"}},
      // The three columns sum to at least 1: 1.
      {"name_characters", "1",
       "Minimize\n obj: a!\"#$%&()/,.;?@_`'{}|~z + x[1,2] + frac[0,1]\nSubject To\n"
       " c: a!\"#$%&()/,.;?@_`'{}|~z + x[1,2] + frac[0,1] >= 1\nEnd\n",
       "min obj: 1 a!\"#$%&()/,.;?@_`'{}|~z 1 x[1,2] 1 frac[0,1]\n"
       "col a!\"#$%&()/,.;?@_`'{}|~z [0, inf] continuous\ncol x[1,2] [0, inf] continuous\n"
       "col frac[0,1] [0, inf] continuous\n"
       "row c >= [1, inf]: 1 a!\"#$%&()/,.;?@_`'{}|~z 1 x[1,2] 1 frac[0,1]\n"},
      // Rows and columns named like keywords where no keyword can stand: 1.
      {"keywords_as_names",
       "1",
       "Minimize\n obj: end + free\nSubject To\n st: end + free >= 1\n bounds: free -\n"
       " end <= 3\nBounds\n free <= 4\n x free\nEnd\n",
       "min obj: 1 end 1 free\ncol end [0, inf] continuous\ncol free [0, 4] continuous\n"
       "col x [-inf, inf] continuous\nrow st >= [1, inf]: 1 end 1 free\n"
       "row bounds <= [-inf, 3]: 1 free -1 end\n",
       {"line 7: the section 'Bounds' names 1 column that no row or objective holds: x"}},
      // x >= 2 from the second r: 2.
      {"two_rows_of_one_name",
       "2",
       "Minimize\n obj: x\nSubject To\n r: x >= 1\n r: x >= 2\nEnd\n",
       "min obj: 1 x\ncol x [0, inf] continuous\nrow r >= [1, inf]: 1 x\n"
       "row r >= [2, inf]: 1 x\n",
       {"line 5: a row named 'r' comes earlier in the file"}},
      // x >= 1, c1 = 0: 1. Row 1 is not c1 (a column), nor c1_1 (a row): c1_2;
      // row 2 not c2 (the objective): c2_1.
      {"unnamed_rows_avoid_given_names", "1",
       "Minimize\n c2: x + c1\nSubject To\n x >= 1\n x + c1 >= 0\n c1_1: c1 <= 4\n x <= 5\nEnd\n",
       "min c2: 1 x 1 c1\ncol x [0, inf] continuous\ncol c1 [0, inf] continuous\n"
       "row c1_2* >= [1, inf]: 1 x\nrow c2_1* >= [0, inf]: 1 x 1 c1\n"
       "row c1_1 <= [-inf, 4]: 1 c1\nrow c4* <= [-inf, 5]: 1 x\n"},
      // S1 allows one of x1..x3 (x3 = 4), S2 two neighbours (y1 = y2 = 4):
      // 12 + 8 = 20; the unnamed set holds y1 with x1 = 0.
      {"sos_sets", "20",
       "Maximize\n obj: x1 + 2 x2 + 3 x3 + y1 + y2\nSubject To\n c: x1 + x2 + x3 + y1 + y2 <= 40\n"
       "Bounds\n x1 <= 4\n x2 <= 4\n x3 <= 4\n y1 <= 4\n y2 <= 4\nSOS\n s1: S1:: x1:1 x2:2 x3:3\n"
       " s2: S2:: y1 : 1\n y2 : 2\n S1:: y1:1 x1:2\nEnd\n",
       "max obj: 1 x1 2 x2 3 x3 1 y1 1 y2\ncol x1 [0, 4] continuous\ncol x2 [0, 4] continuous\n"
       "col x3 [0, 4] continuous\ncol y1 [0, 4] continuous\ncol y2 [0, 4] continuous\n"
       "row c <= [-inf, 40]: 1 x1 1 x2 1 x3 1 y1 1 y2\nsos s1 S1: 1 x1 2 x2 3 x3\n"
       "sos s2 S2: 1 y1 2 y2\nsos s3 S1: 1 y1 2 x1\n"},
      // Each set lets one of x, y be nonzero: 3.
      {"sos_in_two_sections", "3",
       "Maximize\n obj: x + y\nSubject To\n c: x + y <= 10\nBounds\n x <= 3\n y <= 3\nSOS\n"
       " s1: S1:: x:1 y:2\nSOS\n s2: S1:: y:1 x:2\nEnd\n",
       "max obj: 1 x 1 y\ncol x [0, 3] continuous\ncol y [0, 3] continuous\n"
       "row c <= [-inf, 10]: 1 x 1 y\nsos s1 S1: 1 x 2 y\nsos s2 S1: 1 y 2 x\n"},
      // b = 0 needs x >= 2 (cost 2), b = 1 needs x + y >= 5: 2.
      {"indicator_rows", "2",
       "Minimize\n obj: x + y\nSubject To\n c1: b = 1 -> x + y >= 5\n b = 0 -> x + 1 >= 3\n"
       " c2: x + y <= 10\nBinary\n b\nEnd\n",
       "min obj: 1 x 1 y\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "col b [0, 1] binary\nrow c2 <= [-inf, 10]: 1 x 1 y\n"
       "ind c1 b=1: 1 x 1 y >= 5\nind i2 b=0: 1 x >= 2\n"},
      // Lazy x >= 2 binds: 2.
      {"lazy_constraints_and_user_cuts", "2",
       "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 1\nLazy Constraints\n l1: x >= 2\n"
       "User Cuts\n x + y >= 2\nEnd\n",
       "min obj: 1 x 1 y\ncol x [0, inf] continuous\ncol y [0, inf] continuous\n"
       "row c1 >= [1, inf]: 1 x 1 y\nrow l1 lazy >= [2, inf]: 1 x\n"
       "row c3* cut >= [2, inf]: 1 x 1 y\n"},
      // Comments anywhere, lines ended by CR LF, tabs: x >= 3.
      {"comments_and_line_ends", "3",
       "\\ a file with comments\r\nMinimize \\ the objective\r\n\tobj: x \\ + y\r\nSubject To\r\n"
       "\tc: x >= 3 \\ c: y >= 4\r\n\\ Bounds\r\nEnd\r\n\\ after the end\r\n",
       "min obj: 1 x\ncol x [0, inf] continuous\nrow c >= [3, inf]: 1 x\n"},
      // "Subject To2 x >= 4": the keyword and then a row, x = 2.
      {"keyword_against_a_number", "2", "Minimize\n x\nSubject To2 x >= 4\nEnd",
       "min: 1 x\ncol x [0, inf] continuous\nrow c1* >= [4, inf]: 2 x\n"},
  };
  return cases;
}

// Runs the table through the parser in memory. The first reading error of a case must not hide the
// later cases, so a throw is noted as a failure and the loop goes on.
TEST(LpReader, ReadsEachFeatureIntoTheModel) {
  for (const FeatureCase& c : feature_cases()) {
    // New for each case, because the reader appends to the list it is given and does not clear it.
    std::vector<std::string> warnings;
    Model m;
    try {
      // The case's name stands in for a path; parse_lp opens nothing and uses it as the model's
      // file name.
      m = mipshell::parse_lp(c.text, c.name, &warnings);
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    EXPECT_EQ(m.file_name, c.name);
    // One comparison covers sense, constant, columns, rows, sets and indicators. In "f: 10 >= x -
    // 2", for example, the -2 moves across, so the row must read [-inf, 12].
    EXPECT_EQ(describe(m), c.model) << c.name;
    // Order matters too. What a line shows at once is told as it is read, while columns that no
    // row or objective holds can be told of when the rest of the file is known, so those warnings
    // come later.
    EXPECT_EQ(warnings, c.warnings) << c.name;
    expect_consistent(m, c.name);
  }
}

TEST(LpReader, ReadsSeveralObjectivesWithTheirRanks) {
  // Empty objectives, a constant before the next label, attributes in any
  // order and case or left out, and a label on a line of its own.
  const Model m = mipshell::parse_lp(
      "Maximize multi-objectives\n first: Priority=2 Weight=1 AbsTol=0.5 RelTol=0.01\n"
      "  x + 2 y + 3\n empty: Priority=0 Weight=1 AbsTol=0 RelTol=0\n  \n"
      " second: reltol=0.2 PRIORITY=-1 weight=-2.5\n  - y + 4 z - y\n"
      " third:\n  z + 1\nSubject To\n c: x + y + z <= 4\nEnd\n",
      "multi.lp");
  // The sense stands once, in the heading, and holds for all of the objectives.
  EXPECT_EQ(m.sense, mipshell::ObjectiveSense::maximize);
  EXPECT_EQ(m.objective_name, "first");
  // The first objective goes into the model's own fields, as a dense array with a 0 for z, which
  // it does not name. The further ones are kept apart as pairs of column and value.
  EXPECT_EQ(m.objective, std::vector<double>({1, 2, 0}));
  EXPECT_EQ(m.objective_constant, 3);
  EXPECT_EQ(m.objective_rank.priority, 2);
  EXPECT_EQ(m.objective_rank.abstol, 0.5);
  EXPECT_EQ(m.objective_rank.reltol, 0.01);
  static const struct {
    const char* name;
    // "third" has no attributes in the file, so its row of the table shows the defaults: priority
    // 0, weight 1 and both tolerances 0. "second" leaves out AbsTol alone, which must then be 0 as
    // well.
    int priority;
    double weight, abstol, reltol;
    // The columns with a coefficient, x, y and z being 0, 1 and 2. "- y + 4 z - y" sums the two y
    // terms, so it gives the columns {1, 2} with the values {-2, 4}.
    std::vector<int> column;
    std::vector<double> value;
    double constant;
  } objectives[] = {
      {"empty", 0, 1, 0, 0, {}, {}, 0},
      {"second", -1, -2.5, 0, 0.2, {1, 2}, {-2, 4}, 0},
      {"third", 0, 1, 0, 0, {2}, {1}, 1},
  };
  // Fatal, since the loop below indexes three objectives. The empty one counts: it keeps its place
  // although it has no terms.
  ASSERT_EQ(m.more_objectives.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& c = objectives[k];
    const mipshell::Objective& o = m.more_objectives[k];
    EXPECT_EQ(o.name, c.name);
    EXPECT_EQ(o.rank.priority, c.priority) << c.name;
    EXPECT_EQ(o.rank.weight, c.weight) << c.name;
    EXPECT_EQ(o.rank.abstol, c.abstol) << c.name;
    EXPECT_EQ(o.rank.reltol, c.reltol) << c.name;
    EXPECT_EQ(o.column, c.column) << c.name;
    EXPECT_EQ(o.value, c.value) << c.name;
    EXPECT_EQ(o.constant, c.constant) << c.name;
  }
  // The later objectives and the row share the columns of the first. z is new in the second
  // objective and is not added again by the third.
  EXPECT_EQ(m.column_count(), 3);
  EXPECT_EQ(m.row_count(), 1);
}

// Each statement is set into the same small file, parsed, and compared field by field. A row whose
// columns are empty stands for a statement that must be refused.
TEST(LpReader, ReadsGeneralConstraints) {
  using mipshell::GeneralKind;
  static const struct {
    const char* statement;  // under General Constraints, columns x[0,1], y, b and r
    const char* name;
    GeneralKind kind;
    std::vector<std::string> columns;  // the result first
    // Numbers among the arguments of MAX and MIN are folded into one constant: the largest of 3
    // and -2 is 3, the smallest of -2.5 and 4 is -2.5. The flag tells "no number given" from a
    // constant of 0.
    bool has_constant;
    double constant;
    // The points of a PWL in the order of the file. Their x may repeat but not go back: 20 twice,
    // with the y values -2 and 7, is a jump and is kept, while -10 after 1.5 is refused.
    std::vector<double> point_x, point_y;
  } cases[] = {
      {" g: r = MAX ( x[0,1] , y , 3 , -2 )",
       "g",
       GeneralKind::max,
       {"r", "x[0,1]", "y"},
       true,
       3,
       {},
       {}},
      {" g: r = MIN ( x[0,1] ,\n   y , -2.5 , 4 )",
       "g",
       GeneralKind::min,
       {"r", "x[0,1]", "y"},
       true,
       -2.5,
       {},
       {}},
      {" r = MAX ( y )", "GC0", GeneralKind::max, {"r", "y"}, false, 0, {}, {}},
      {" a: r = abs ( y )", "a", GeneralKind::abs, {"r", "y"}, false, 0, {}, {}},
      {" a: b = AND ( c , d )", "a", GeneralKind::all, {"b", "c", "d"}, false, 0, {}, {}},
      {" o: b = OR ( c )", "o", GeneralKind::any, {"b", "c"}, false, 0, {}, {}},
      {" n: r = NORM ( 1 ) ( x[0,1] , y )",
       "n",
       GeneralKind::norm1,
       {"r", "x[0,1]", "y"},
       false,
       0,
       {},
       {}},
      {" n: r = NORM ( INF ) ( y )", "n", GeneralKind::norm_inf, {"r", "y"}, false, 0, {}, {}},
      {" p: r = PWL ( y ) : (0, 0) (1.5,2)\n  ( -1e+01 , -2 )",
       "p",
       GeneralKind::pwl,
       {},
       false,
       0,
       {},
       {}},
      {" p: r = PWL ( y ) : (0, 0) (1.5,2)\n  ( 2e+01 , -2 ) ( 20 , 7 )",
       "p",
       GeneralKind::pwl,
       {"r", "y"},
       false,
       0,
       {0, 1.5, 20, 20},
       {0, 2, -2, 7}},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("Minimize\n x[0,1] + y + r\nGeneral Constraints\n") +
                             c.statement + "\nBinary\n b c d\nEnd\n";
    Model m;
    try {
      // No list for warnings is passed here; the argument is optional.
      m = mipshell::parse_lp(text, "g.lp");
    } catch (const std::runtime_error& e) {
      // The third PWL's points go back in x: refused, as the table's empty
      // columns say.
      EXPECT_TRUE(c.columns.empty()) << c.statement << ": " << e.what();
      continue;
    }
    // Reached when the text was parsed. If the row expected a refusal, this is where the missing
    // error shows.
    ASSERT_FALSE(c.columns.empty()) << c.statement;
    ASSERT_EQ(m.general_constraints.size(), 1u) << c.statement;
    const mipshell::GeneralConstraint& g = m.general_constraints[0];
    // A statement without a label gets a name counted from 0, "GC0", unlike unnamed rows, whose
    // numbers start at 1.
    EXPECT_EQ(g.name, c.name) << c.statement;
    EXPECT_EQ(g.kind, c.kind) << c.statement;
    // The result and the arguments are stored apart; they are joined here, result first, to match
    // the table's single list. Names are compared instead of numbers, so the table need not know
    // the order in which the columns were made.
    std::vector<std::string> columns{std::string(m.column_names[g.result])};
    for (const int j : g.columns) columns.emplace_back(m.column_names[j]);
    EXPECT_EQ(columns, c.columns) << c.statement;
    EXPECT_EQ(g.has_constant, c.has_constant) << c.statement;
    EXPECT_EQ(g.constant, c.constant) << c.statement;
    EXPECT_EQ(g.point_x, c.point_x) << c.statement;
    EXPECT_EQ(g.point_y, c.point_y) << c.statement;
    EXPECT_EQ(g.line, 4) << c.statement;
  }
}

// The upper edge of the length that names may have, tried both in the objective and at the start
// of an unnamed row. The reader must see one column, not two, and must keep all 255 characters.
TEST(LpReader, TakesNamesOfTheLongestLength) {
  const Model m = mipshell::parse_lp(
      "Minimize\n obj: " + kLongName + "\nSubject To\n " + kLongName + " >= 1\nEnd\n", "long.lp");
  ASSERT_EQ(m.column_count(), 1);
  EXPECT_EQ(m.column_names[0], kLongName);
}

// Every case of the table is also a fixture for the solve tests, its first
// line telling the optimum; the fixtures must say what the table says.
TEST(LpReader, FixturesHoldTheTable) {
  // The table is the source here: the test writes nothing, it reports each fixture that is missing
  // or differs.
  for (const FeatureCase& c : feature_cases()) {
    const std::string path = mipshell_test::fixture("lp/" + std::string(c.name) + ".lp");
    const std::string objective = std::string(c.objective) == "infeasible"
                                      ? "\\ infeasible\n"
                                      : "\\ objective: " + std::string(c.objective) + "\n";
    std::string text;
    try {
      // A fixture that cannot be read throws; it becomes one failure and the remaining cases are
      // still compared.
      text = mrd_test::read_file(path);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    // Compared byte for byte, line ends included. The fixture with CR LF ends must keep them on
    // disk, after a first line that ends in LF alone.
    EXPECT_EQ(text, objective + c.text) << path;
  }
}

// Each text has one thing wrong, and the message is compared in full, with the line and column it
// names. A change of wording or of the place reported therefore shows up here.
TEST(LpReader, RefusesMalformedFilesSayingWhere) {
  static const struct {
    // A std::string and not a char pointer, because one case is made of three zero bytes, which a
    // C string would end at.
    std::string text;
    // Lines and columns count from 1. In " c: x ^ 2 >= 1" the blank is column 1, the x column 5
    // and the '^' column 7, the place the message gives.
    const char* message;  // after "m.lp: cannot read: "
  } cases[] = {
      {"", "line 1: the file ends without the keyword 'end'; it may be cut short"},
      {"Minimize\n obj: x\nSubject To\n c: x >= 1\n",
       "line 4: the file ends without the keyword 'end'; it may be cut short"},
      {"Minimize\n obj: x\nSubject To\n c: x >= 1\nEn",
       "line 5: the file ends without the keyword 'end'; it may be cut short"},
      {"Minimize\n obj: x\nBinary\n x\ne",
       "line 5: the file ends without the keyword 'end'; it may be cut short"},
      {"Minimize\n obj: x +\n",
       "line 2: the file ends without the keyword 'end'; it may be cut short"},
      {std::string(3, '\0'),
       "line 1, column 1: found byte 0x00 where 'Minimize' or 'Maximize' was expected"},
      {"Subject To\n x >= 1\nEnd\n",
       "line 1, column 1: found 'Subject' where 'Minimize' or 'Maximize' was expected"},
      {"Minimize multi-objectives\nEnd\n",
       "line 1, column 1: found 'Minimize multi-objectives' without an objective"},
      {"Minimize multi-objectives\n x + y\nEnd\n",
       "line 2, column 2: found 'x' where an objective's name and ':' was expected"},
      {"Minimize multi-objectives\n o: Priority=1.5\n  x\nEnd\n",
       "line 2, column 14: the priority '1.5' of objective 'o' is not an integer"},
      {"Minimize multi-objectives\n o: Priority=1 RelTol=-0.1\n  x\nEnd\n",
       "line 2, column 24: the tolerance RelTol of objective 'o' is negative"},
      {"Minimize multi-objectives\n o: Weight=\n  x\nEnd\n",
       "line 3, column 3: found 'x' where a number was expected"},
      {"Minimize\n x\nGeneral Constraints\n g: y = EXP ( x )\nEnd\n",
       "line 4, column 9: function constraints ('EXP'), which this shell does not solve"},
      {"Minimize\n x\nGeneral Constraints\n g: ( FuncPieces=-1 ) y = LOG_2 ( x )\nEnd\n",
       "line 4, column 27: function constraints ('LOG_2'), which this shell does not solve"},
      {"Minimize\n x\nGeneral Constraints\n g: y = NORM ( 2 ) ( x , z )\nEnd\n",
       "line 4, column 9: the 2-norm ('NORM ( 2 )'), a quadratic constraint, which this shell "
       "does not solve"},
      {"Minimize\n x\nGeneral Constraints\n g: y = AND ( x , z )\nBinary\n y z\nEnd\n",
       "line 4, column 9: general constraint 'g' (AND) holds column 'x', which is not binary"},
      {"Minimize\n x\nGeneral Constraints\n g: y = ABS ( x , z )\nEnd\n",
       "line 4, column 9: 'ABS' takes one column, not 2"},
      {"Minimize\n x\nGeneral Constraints\n g: y = AND ( x , 3 )\nEnd\n",
       "line 4, column 19: found '3' where a column was expected"},
      {"Minimize\n x\nGeneral Constraints\n g: y = MAX ( x y )\nEnd\n",
       "line 4, column 17: found 'y' where ',' or ')' was expected"},
      {"Minimize\n x\nGeneral Constraints\n g: y = PWL ( x ) : ( 1 , 0 ) ( 0 , 2 )\nEnd\n",
       "line 4, column 21: the points of a PWL must come in non-decreasing order of x"},
      {"Minimize\n x\nGeneral Constraints\n g: y = PWL ( x ) : ( 1 0 )\nEnd\n",
       "line 4, column 21: found '(10)' where points such as '( 0 , 0 ) ( 1 , 2 )' were "
       "expected"},
      {"Minimize\n x\nMaximize\n y\nEnd\n",
       "line 3, column 1: found 'Maximize': multiple objectives are not supported"},
      // Quadratic terms are read (quadratic_io_test.cc); a '^' outside their
      // brackets is not.
      {"Minimize\n x\nSubject To\n c: x ^ 2 >= 1\nEnd\n",
       "line 4, column 7: found '^' outside brackets; quadratic terms stand inside '[ ... ]'"},
      {"Minimize\n x\nSubject To\n c: x >= 1\nGeneral Constraints\n g: x = OR(y)\nEnd\n",
       "line 6, column 9: found 'OR(y)' where MAX, MIN, ABS, AND, OR, NORM, PWL or a function was "
       "expected"},
      {"Minimize\n cost: x + y\nSubject To\n x + y 2\nEnd\n",
       "line 4, column 8: found '2' where '+', '-', '<=', '>=' or '=' was expected"},
      {"Minimize\n x\nSubject To\n c1: <= x\nEnd\n",
       "line 4, column 9: found 'x' where a number was expected"},
      {"Minimize\n x\nSubject To\n c1: x + >= 3\nEnd\n",
       "line 4, column 10: found '>=' where a coefficient or a name was expected"},
      {"Minimize\n x\nSubject To\n c1: x >= y\nEnd\n",
       "line 4, column 11: found 'y' where a number was expected"},
      {"Minimize\n x y\nEnd\n",
       "line 2, column 4: found 'y' where '+', '-' or a section keyword was expected"},
      {"Minimize\n " + std::string(256, 'x') + "\nEnd\n",
       "line 2, column 2: the name 'xxxxxxxxxxxxxxxxxxxx...' is longer than 255 characters"},
      {"Minimize\n 1e400 x\nEnd\n", "line 2, column 2: the number '1e400' is out of range"},
      {"Minimize\n x\nSubject To\n c: x >= 1e-400\nEnd\n",
       "line 4, column 10: the number '1e-400' is out of range"},
      {"Minimize\n 1e308 x + 1e308 x\nEnd\n",
       "line 2, column 12: the coefficients of 'x' in the objective sum beyond the range of a "
       "double"},
      {"Minimize\n x\nSubject To\n c: x >= 1e30\nEnd\n",
       "line 4, column 10: the right-hand side '1e30' is infinite, so no activity satisfies the "
       "row"},
      {"Minimize\n x\nSubject To\n c: x = -inf\nEnd\n",
       "line 4, column 10: the right-hand side 'inf' is infinite, so no activity satisfies the "
       "row"},
      {"Minimize\n x\nSubject To\n c: 1e30 <= x\nEnd\n",
       "line 4, column 5: the right-hand side '1e30' is infinite, so no activity satisfies the "
       "row"},
      {"Minimize\n x\nBounds\n x >= 1e30\nEnd\n",
       "line 4, column 7: the lower bound '1e30' is infinite, so column 'x' can take no value"},
      {"Minimize\n x\nBounds\n x <= -inf\nEnd\n",
       "line 4, column 8: the upper bound 'inf' is minus infinity, so column 'x' can take no "
       "value"},
      {"Minimize\n x\nBounds\n x = inf\nEnd\n",
       "line 4, column 6: a column cannot be fixed at the infinite value 'inf'"},
      {"Minimize\n x\nBounds\n <= 4\nEnd\n",
       "line 4, column 2: found '<=' where a bound or a section keyword was expected"},
      {"Minimize\n x\nBounds\n x 4\nEnd\n",
       "line 4, column 4: found '4' where 'free', '<=', '>=' or '=' was expected"},
      {"Minimize\n x\nBounds\n 1 <= x >= 0\nEnd\n",
       "line 4, column 9: found '>=' where the end of the bound or a second sense like the first "
       "was expected"},
      {"Minimize\n x\nGeneral\n 3\nEnd\n",
       "line 4, column 2: found '3' where a name or a section keyword was expected"},
      {"Minimize\n x\nSubject To\n c: b = 1 -> x >= 1\nEnd\n",
       "line 4, column 5: the indicator column 'b' is not binary; declare it in a Binary section"},
      {"Minimize\n x\nSubject To\n c: b = 2 -> x >= 1\nBinary\n b\nEnd\n",
       "line 4, column 11: found '->' after a condition other than 'name = 0' or 'name = 1'"},
      {"Minimize\n x\nSOS\n s: S3:: x:1\nEnd\n",
       "line 4, column 5: found 'S3' where 'S1' or 'S2' was expected"},
      {"Minimize\n x\nSOS\n x1:1\nEnd\n",
       "line 4, column 2: found 'x1' where a set's head such as 'S1::' was expected"},
      {"Minimize\n x\nSOS\n s: S1:: x1 2\nEnd\n",
       "line 4, column 13: found '2' where ':' or '::' was expected"},
      {"Minimize\n x\nSubject To\n c: x >= 1\n \xc2\xa7 >= 2\nEnd\n",
       "line 5, column 2: found byte 0xc2 where a row or a section keyword was expected"},
      {"Minimize\n x\nEnd\n y\n",
       "line 4, column 2: found 'y' where the end of the file was expected"},
  };
  for (const auto& c : cases) {
    // Stays empty when the parser accepts the text, so a case that is wrongly accepted fails the
    // comparison below.
    std::string message;
    try {
      mipshell::parse_lp(c.text, "m.lp");
    } catch (const std::runtime_error& e) {
      // The handler takes std::runtime_error and nothing else; an exception of another kind would
      // leave the test and fail it.
      message = e.what();
    }
    // The table leaves out the common start, the file's name and "cannot read: ", which is put in
    // front here and so checked in each case.
    EXPECT_EQ(message, std::string("m.lp: cannot read: ") + c.message) << c.text;
  }
}

// Gives the message read_lp throws, or "" when it read the file, so that callers can compare it as
// a plain string.
std::string read_error(const std::string& path) {
  try {
    mipshell::read_lp(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// A model of real size read through the file path rather than from memory. The counts pin its
// shape; the loop pins the names made up for its rows.
TEST(LpReader, ReadsTheDriversModelFromItsFile) {
  const std::string path = mipshell_test::fixture("min_reaction_damage.lp");
  const Model m = mipshell::read_lp(path);
  // The name is the path as it was given, not shortened to its last part.
  EXPECT_EQ(m.file_name, path);
  EXPECT_EQ(m.row_count(), 37);
  EXPECT_EQ(m.column_count(), 30);
  EXPECT_EQ(mipshell::integer_column_count(m), 28);
  for (int i = 0; i < m.row_count(); ++i) {
    // Rows are indexed from 0 and named from 1, so row 0 is "c1" and the last one "c37". No name
    // in this file forces the reader to step aside to something like "c1_1".
    EXPECT_EQ(m.row_names[i], "c" + std::to_string(i + 1));
    EXPECT_TRUE(m.row_unnamed[static_cast<std::size_t>(i)]) << i;
  }
}

// A file read in blocks gives the model that the same text in memory gives,
// also where names, numbers and keywords straddle the blocks' ends.
TEST(LpReader, ReadsAFileAcrossItsBlocks) {
  std::string text = "Minimize\n obj: x0\nSubject To\n";
  // Bounded by size and not by a count of rows: it stops once the text reaches 5 MiB, 5,242,880
  // bytes. As the indices gain digits the rows grow longer, so their tokens fall at shifting
  // distances from the ends of the blocks.
  for (int i = 0; text.size() < (std::size_t{5} << 20); ++i) {
    // Row i ties x_i to x_(i+1), so each row brings one new column, and i % 7 varies the
    // right-hand side from 0 to 6. A row lost or shifted at a block's end would change the text
    // compared below.
    text += " r" + std::to_string(i) + ": 1.25e-1 x" + std::to_string(i) + " + x" +
            std::to_string(i + 1) + " >= " + std::to_string(i % 7) + "\n";
  }
  // Sections behind the rows show that the reader is still in step when it comes to the end of the
  // file.
  text += "Bounds\n x0 <= 4\nGeneral\n x0\nEnd\n";
  mrd_test::ScratchDir dir("lp-reader-test");
  const std::string path = dir.file("big.lp");
  mrd_test::write_file(path, text);
  const Model from_file = mipshell::read_lp(path);
  // The same path is passed as the name, so the two models have the same file name too.
  const Model from_text = mipshell::parse_lp(text, path);
  EXPECT_EQ(describe(from_file), describe(from_text));
  // Makes sure the text was as large as meant. With indices of six digits a row takes 41 bytes, so
  // 5 MiB hold more than 127,000 rows.
  EXPECT_GT(from_file.row_count(), 100000);
}

// Paths that give no model for different reasons: nothing there, a folder, a FIFO, a file cut
// short and one full of zeros. The message must name the path and tell "cannot open" from "cannot
// read".
TEST(LpReader, SaysWhyAFileCannotBeRead) {
  mrd_test::ScratchDir dir("lp-reader-test");
  const std::string missing = dir.file("missing.lp");
  const std::string fifo = dir.file("fifo");
  // Nobody opens the other end of this FIFO, so a reader that opened it in the ordinary blocking
  // way would wait for ever and the test would hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.path().string();
  const std::string cut = dir.file("cut.lp");
  mrd_test::write_file(cut, "Minimize\n x\nSubject To\n x >= 1\nE");
  const std::string zeros = dir.file("zeros.lp");
  mrd_test::write_file(zeros, std::string(3 << 20, '\0'));
  static const struct {
    std::string path, message;
  } cases[] = {
      {missing, missing + ": cannot open: No such file or directory"},
      {folder, folder + ": cannot read: Is a directory"},
      {fifo, fifo + ": cannot read: not a regular file"},
      {cut, cut + ": cannot read: line 5: the file ends without the keyword 'end'; it may be cut "
                  "short"},
      {zeros, zeros + ": cannot read: line 1, column 1: found byte 0x00 where 'Minimize' or "
                      "'Maximize' was expected"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.path), c.message) << c.path;
}

TEST(LpReader, AppendsWarningsToThoseGiven) {
  // An entry from before the call. It must still be there afterwards, and first.
  std::vector<std::string> warnings = {"earlier"};
  mipshell::parse_lp("Minimize\n x\nGeneral\n x\n y x\nBinary\n z z\nEnd\n", "w.lp", &warnings);
  const std::vector<std::string> expected = {
      "earlier",
      "line 5: column 'x' is declared twice in the General section",
      "line 7: column 'z' is declared twice in the Binary section",
      "line 3: the section 'General' names 1 column that no row or objective holds: y",
      "line 6: the section 'Binary' names 1 column that no row or objective holds: z",
  };
  EXPECT_EQ(warnings, expected);
}

// Rows "r: x >= 1" from line 4 on, `count` of them.
std::string rows_named_r(int count) {
  std::string text = "Minimize\n x\nSubject To\n";
  for (int i = 0; i < count; ++i) text += " r: x >= 1\n";
  return text;
}

std::string row_named_r_at(int line) {
  // The warning names the line of the later row, not that of the row it repeats.
  return "line " + std::to_string(line) + ": a row named 'r' comes earlier in the file";
}

std::string x_declared_twice_at(int line) {
  return "line " + std::to_string(line) + ": column 'x' is declared twice in the General section";
}

// The first five warnings of a kind are shown; one line after the fifth
// counts the rest, and warnings of other kinds keep their places.
TEST(LpReader, CountsTheWarningsOfAKindPastTheFifth) {
  // The cases stand on either side of the limit: five warnings give no counting line, six give one
  // in the singular, and seven of each of two kinds give one in the plural for each.
  static const struct {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
  } cases[] = {
      {"five of a kind: all shown",
       rows_named_r(6) + "End\n",
       {row_named_r_at(5), row_named_r_at(6), row_named_r_at(7), row_named_r_at(8),
        row_named_r_at(9)}},
      {"six of a kind: one counted",
       rows_named_r(7) + "End\n",
       {row_named_r_at(5), row_named_r_at(6), row_named_r_at(7), row_named_r_at(8),
        row_named_r_at(9),
        "1 more warning of this kind (a row named as an earlier one) is not shown"}},
      // Lines 4 to 11 hold r, line 13 declares x eight times.
      {"two kinds, each counted after its fifth",
       rows_named_r(8) + "General\n x x x x x x x x\nEnd\n",
       {row_named_r_at(5), row_named_r_at(6), row_named_r_at(7), row_named_r_at(8),
        row_named_r_at(9),
        "2 more warnings of this kind (a row named as an earlier one) are not shown",
        x_declared_twice_at(13), x_declared_twice_at(13), x_declared_twice_at(13),
        x_declared_twice_at(13), x_declared_twice_at(13),
        "2 more warnings of this kind (a column declared twice in one section) are not shown"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    mipshell::parse_lp(c.text, "w.lp", &warnings);
    EXPECT_EQ(warnings, c.warnings) << c.what;
  }
}

// --- the reader against GLPK's reader on GLPK's example models ----------

bool program_exists(const std::string& name) {
  // "command -v" is the shell's own lookup and succeeds when the name can be run; its output is
  // thrown away. The name goes into the command unquoted, so it has to be a plain word.
  return mrd_test::run_in(".", "command -v " + name + " >/dev/null 2>&1").exit_status == 0;
}

// Uses GLPK as a second opinion. Its examples are turned into LP files by glpsol where needed,
// both readers read the same file, and the two models are compared.
TEST(LpReader, AgreesWithGlpkOnItsExampleModels) {
  const std::string examples = "/usr/share/doc/glpk-utils/examples";
  // Either one missing leaves nothing to compare with, so the test is skipped and not failed.
  if (!program_exists("glpsol") || !std::filesystem::is_directory(examples)) {
    GTEST_SKIP() << "glpsol or GLPK's examples are missing (scripts/install-deps installs "
                    "glpk-utils)";
  }
  mrd_test::ScratchDir dir("lp-reader-glpk");
  // The folder glpsol runs in. The LP files it is told to write go beside it, into the scratch
  // folder, apart from whatever the examples write themselves.
  const std::string work = dir.file("work");
  std::filesystem::create_directory(work);
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    const std::string source = entry.path().string();
    const std::string extension = entry.path().extension().string();
    // The folder holds other files as well, such as data or documentation; only these three kinds
    // are looked at.
    if (extension != ".mod" && extension != ".mps" && extension != ".lp") continue;
    // An LP file of the examples is read as it stands (wolfra6d.lp declares
    // an Integer section after its Binary one); the others as glpsol writes
    // them.
    const std::string lp =
        extension == ".lp" ? source : dir.file(entry.path().stem().string() + ".lp");
    // The options to try in turn: -m for a MathProg model, and for an MPS file the fixed form
    // before the free one, as the extension does not tell which it is. An LP file gets none, so
    // the loop below does not run for it.
    std::vector<std::string> formats;
    if (extension == ".mod") formats = {"-m"};
    if (extension == ".mps") formats = {"--mps", "--freemps"};
    bool translated = extension == ".lp";
    for (const std::string& format : formats) {
      // In a folder of its own: some examples write files.
      const auto run = mrd_test::run_in(work, "timeout 20 glpsol --check " + format + " '" +
                                                  source + "' --wlp '" + lp + "' 2>&1");
      // All three must hold: glpsol succeeded, the model is not empty, and the LP file is there. A
      // run that `timeout` stops after 20 seconds ends with a status other than 0 and so counts as
      // not translated.
      if (run.exit_status == 0 &&
          run.out.find("problem has no rows/columns") == std::string::npos &&
          std::filesystem::exists(lp)) {
        translated = true;
        // The first form that works is taken, so the free form is not tried on a file that reads
        // well as a fixed one.
        break;
      }
    }
    if (!translated) continue;  // needs a data file, or does not translate
    Model ours, glpk;
    try {
      // GLPK goes first, so that a file it refuses is passed over before this reader is asked.
      glpk = mipshell_test::read_lp_with_glpk(lp);
    } catch (const std::exception&) {
      continue;  // GLPK's reader refuses what its writer wrote: nothing to hold ours to
    }
    try {
      ours = mipshell::read_lp(lp);
    } catch (const std::exception& e) {
      // From here on GLPK has accepted the file, so a refusal by this reader is a failure.
      ADD_FAILURE() << e.what();
      continue;
    }
    mipshell_test::expect_same_as_glpk(ours, glpk, lp);
    // Counts the models that both readers took. Those passed over on the way do not count.
    ++compared;
  }
  // Without a lower limit the test would pass when glpsol translated nothing at all.
  EXPECT_GE(compared, 20) << "too few of GLPK's examples translated";
}

// The reader's name index, on families of names that take its different
// paths: numbered names sharing homes, names longer than a slot holds, the
// same number with and without leading zeros, no number at all, and numbers
// too long to read. Each name is found again, in a scrambled order, as the
// table grows from its smallest size or starts at a planned one.
TEST(NameIndex, FindsEachNameAgainAsTheTableGrows) {
  // Each function maps an index to a name, and different indices must give different names, since
  // the test expects name i to get number i.
  static const struct {
    const char* family;
    std::string (*name)(int i);
  } kFamilies[] = {
      {"short numbered", [](int i) { return "x" + std::to_string(i); }},
      {"long numbered", [](int i) { return "a_stem_longer_than_a_slot_" + std::to_string(i); }},
      {"leading zeros",
       [](int i) {
         // Two neighbouring indices share a number: 6 gives "y3" and 7 gives "y000003". An index
         // that compared the numbers alone would take them for one name.
         std::string digits = std::to_string(i / 2);
         // The count is unsigned, so std::min keeps 6 - size from wrapping round should the digits
         // ever be more than six.
         if (i % 2 == 1) digits.insert(0, 6 - std::min<std::size_t>(digits.size(), 6), '0');
         return "y" + digits;
       }},
      {"no number",
       [](int i) {
         std::string name = "v_";
         // Writes i + 1 in base 26 with the lowest digit first and 'a' for 0: index 0 gives "v_b"
         // and index 25 gives "v_ab". Starting from i + 1 leaves no name without a letter, and as
         // the last digit is never 0 no two names are alike.
         for (int k = i + 1; k > 0; k /= 26) name += static_cast<char>('a' + k % 26);
         // Every third name gets a long tail, so short and long names without a number are mixed
         // in one table.
         return name + (i % 3 == 0 ? "_and_a_tail_past_the_slot" : "");
       }},
      {"20 digits", [](int i) { return "z" + std::to_string(1000000000000000000LL + i) + "0"; }},
  };
  // Enough names to make an unplanned table grow many times. The family of 20 digits starts at 1
  // followed by 18 zeros and adds a 0 behind it, so index 7 gives "z10000000000000000070", beyond
  // the range of a signed 64-bit integer.
  constexpr int kNames = 5000;
  for (const auto& f : kFamilies) {
    // The same names go in twice, once with the table growing as they come and once with its size
    // planned; the numbers given must not depend on that.
    for (const bool planned : {false, true}) {
      const std::string label = std::string(f.family) + (planned ? ", planned" : "");
      // The list keeps the names and the index finds them, so each call has to be given the same
      // list. Both are new for each round, or the numbers would not start at 0.
      mipshell::NameList names;
      mipshell::NameIndex index;
      // Planned before the first name goes in, while the table is still empty.
      if (planned) index.plan(kNames);
      for (int i = 0; i < kNames; ++i) {
        // Starts as false so that the check for a new name can pass only if the call sets it.
        bool added = false;
        // A new name gets the next free number, which is its place in the list. A name wrongly
        // taken for an earlier one would give a smaller number here.
        ASSERT_EQ(index.find_or_add(names, f.name(i), &added), i) << label << ": " << f.name(i);
        ASSERT_TRUE(added) << label << ": " << f.name(i);
      }
      ASSERT_EQ(names.size(), kNames) << label;
      for (int k = 0; k < kNames; ++k) {
        // 2971 shares no factor with 5000, so k * 2971 % 5000 meets each index exactly once, in
        // the order 0, 2971, 942 and so on, far from the order of adding.
        const int i = static_cast<int>(static_cast<long long>(k) * 2971 % kNames);
        const std::string name = f.name(i);
        ASSERT_EQ(index.find(names, name), i) << label << ": " << name;
        // Starts as true this time, so the call must set it to false for a name it already has.
        bool added = true;
        // Looking up through find_or_add must give the same number as find and leave the list as
        // it is.
        ASSERT_EQ(index.find_or_add(names, name, &added), i) << label << ": " << name;
        ASSERT_FALSE(added) << label << ": " << name;
      }
      // Names the index was never given: the next of the family, and one
      // that differs from a given one only in its last character.
      EXPECT_EQ(index.find(names, f.name(kNames + 1)), -1) << label;
      // Taken from the middle of the family, so the name it is made from is surely in the table:
      // "x2500" becomes "x250_".
      std::string changed = f.name(kNames / 2);
      // The last character becomes '_', or '-' if it was '_' already, so the changed name differs
      // from the given one in any case.
      changed.back() = changed.back() == '_' ? '-' : '_';
      EXPECT_EQ(index.find(names, changed), -1) << label << ": " << changed;
      // Neither the repeated find_or_add calls nor the searches for unknown names may have added
      // to the list.
      EXPECT_EQ(names.size(), kNames) << label;
    }
  }
}

}  // namespace
