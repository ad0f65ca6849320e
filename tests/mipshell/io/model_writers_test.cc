// The solver shell's LP and MPS writers: every LP fixture and every model of
// GLPK's examples written and read back comes back field by field; names
// that look like keywords wherever they may stand; ranges that only some
// forms state exactly; the text of a small model; an objective without
// terms; names that a format cannot hold, written changed with a warning
// and read back so; and what else each format cannot hold, refused with the
// exact message.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/io/lp_reader.h"
#include "mipshell/io/lp_writer.h"
#include "mipshell/io/mps_reader.h"
#include "mipshell/io/mps_writer.h"
#include "mipshell/io/whole_write.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_corpus.h"
#include "tests/mipshell/support/round_trip.h"
#include "tests/mipshell/support/same_model.h"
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
  for (const auto& entry : std::filesystem::directory_iterator(mipshell_test::fixture("lp"))) {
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
      // The spellings of General and of the objective's keywords.
      "Minimize\n obj: int + integer\nSubject To\n 1 minimise + int >= 1\n 1 maximise <= 3\n"
      "Bounds\n 0 <= int <= 4\n integer <= 9\nGeneral int maximise\nEnd\n",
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

TEST(ModelWriters, LpRefusesWhatItCannotHold) {
  Model sos = with_names("x", "r");
  sos.sos.names.add("s");
  sos.sos.type.push_back(1);
  sos.sos.members.add_entry(0, -1);
  sos.sos.members.end_row();
  Model no_columns;
  mipshell::add_row(no_columns, "r", {}, {}, mipshell::RowSense::less_equal, 0, 1);
  static const struct {
    Model model;
    std::string message;
  } cases[] = {
      {sos, "the LP format cannot hold the negative weights of the SOS set 's'"},
      {no_columns,
       "the row 'r' has no entries and the model no columns: the LP format cannot "
       "state it"},
      {mipshell::parse_mps("NAME\nROWS\n N obj\nCOLUMNS\n x obj 1\n y obj 1\nQUADOBJ\n x y "
                           "1.5e308\nENDATA\n",
                           "q.mps"),
       "the LP format cannot hold the quadratic term of 'x' and 'y' in the objective, whose "
       "coefficient doubled is beyond the range of a double"},
  };
  for (const auto& c : cases) EXPECT_EQ(lp_error(c.model), c.message) << c.message;
}

TEST(ModelWriters, MpsRefusesWhatItCannotHold) {
  // A square of the objective whose coefficient no file gives: each reader
  // halves it.
  Model huge_square = with_names("x", "r");
  huge_square.objective_quadratic.add(0, 0, 1.5e308);
  const Model indicator = mipshell::parse_lp(
      "Minimize\n x\nSubject To\n on: b = 1 -> x >= 1\nBinary\n b\nEnd\n", "i.lp");
  const Model lazy =
      mipshell::parse_lp("Minimize\n x\nLazy Constraints\n l: x >= 1\nEnd\n", "l.lp");
  const Model cut = mipshell::parse_lp("Minimize\n x\nUser Cuts\n x >= 1\nEnd\n", "u.lp");
  const Model empty_range =
      mipshell::parse_lp("Minimize\n x\nSubject To\n e: 3 <= x <= 1\nEnd\n", "e.lp");
  static const struct {
    Model model;
    std::string message;
  } cases[] = {
      {indicator, "the MPS format cannot hold the indicator constraint 'on'"},
      {lazy, "the MPS format cannot hold the lazy constraint 'l'"},
      {cut, "the MPS format cannot hold the user cut 'c1'"},
      {empty_range, "the MPS format cannot hold the empty range of the row 'e'"},
      {huge_square,
       "the MPS format cannot hold the quadratic term of 'x' squared in the objective, whose "
       "coefficient doubled is beyond the range of a double"},
  };
  for (const auto& c : cases) EXPECT_EQ(mps_error(c.model), c.message) << c.message;
}

// The text `write` puts in `path`, and the warnings it gives.
std::string written(const Model& m, const std::string& path, bool mps,
                    std::vector<std::string>* warnings) {
  mipshell::write_file_atomically(path, [&](mipshell::BufferedFile& out) {
    if (mps) {
      mipshell::write_mps(out, m, warnings);
    } else {
      mipshell::write_lp(out, m, warnings);
    }
  });
  return mrd_test::read_file(path);
}

// The line of `text` after its first.
std::string second_line(const std::string& text) {
  const std::size_t begin = text.find('\n') + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

// An objective without terms names the first column with a coefficient of
// 0, as other readers want a name there; without columns the constant
// stands alone. Each comes back as it was.
TEST(ModelWriters, LpKeepsSeveralObjectivesAndTheirRanks) {
  static const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"ranks, weights, tolerances and constants",
       "Minimize multi-objectives\n a: Priority=3 Weight=0.5 AbsTol=1 RelTol=0.25\n  x + 2\n"
       " b: Priority=-1 Weight=-2 AbsTol=0 RelTol=0\n  - y + 3 x - 1.5\n"
       "Subject To\n c: x + y >= 1\nEnd\n"},
      {"empty objectives, and one naming a column no row holds first",
       "Maximize multi-objectives\n e: Priority=0 Weight=1 AbsTol=0 RelTol=0\n"
       " f: Priority=1 Weight=1 AbsTol=0 RelTol=0\n  w + y\n"
       " g: Priority=2 Weight=1 AbsTol=0 RelTol=0\n"
       "Subject To\n c: x + y <= 1\nBounds\n w <= 1\nEnd\n"},
  };
  mrd_test::ScratchDir dir("writers-test");
  for (const auto& c : cases) {
    const Model m = mipshell::parse_lp(c.text, "multi.lp");
    Model back = through_lp(m, dir.file("multi.lp"));
    back.file_name = m.file_name;
    expect_same_model(m, back, c.what);
    EXPECT_EQ(back.more_objectives.size(), m.more_objectives.size()) << c.what;
  }
  const Model m = mipshell::parse_lp(cases[0].text, "multi.lp");
  std::string message;
  try {
    through_mps(m, dir.file("multi.mps"));
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message,
            "the MPS format cannot hold the objective 'b', one of several; write the "
            "model as LP");
}

TEST(ModelWriters, LpKeepsGeneralConstraints) {
  const char* const text =
      "Minimize\n r + m + a + n + p\nSubject To\n c: x[0,1] + y >= 1\n"
      " i: b = 1 -> y <= 2\nBounds\n x[0,1] <= 4\n -3 <= y <= 2\nBinary\n b c d\n"
      "General Constraints\n g1: r = MAX ( x[0,1] , y , 1.5 )\n g2: m = MIN ( y , -2 )\n"
      " g3: a = ABS ( y )\n g4: b = AND ( c , d )\n g5: c = OR ( b , d )\n"
      " g6: n = NORM ( 1 ) ( x[0,1] , y )\n g7: q = NORM ( INF ) ( y )\n"
      " g8: p = PWL ( y ) : ( -1 , 2 ) ( 0 , 0 ) ( 0 , 1 ) ( 2.5 , 1e+30 )\nEnd\n";
  mrd_test::ScratchDir dir("writers-test");
  const Model m = mipshell::parse_lp(text, "general.lp");
  ASSERT_EQ(m.general_constraints.size(), 8u);
  Model back = through_lp(m, dir.file("general.lp"));
  back.file_name = m.file_name;
  expect_same_model(m, back, "general constraints");
  std::string message;
  try {
    through_mps(m, dir.file("general.mps"));
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  EXPECT_EQ(message,
            "the MPS format cannot hold the general constraint 'g1'; write the model as "
            "LP");
}

TEST(ModelWriters, LpWritesAnObjectiveWithoutTerms) {
  static const struct {
    std::vector<std::string> columns;
    bool named;
    double constant;
    const char* line;
  } cases[] = {
      {{"x", "y"}, true, 0, " obj: 0 x"},
      {{"x", "y"}, true, 2.5, " obj: 0 x + 2.5"},
      {{"x", "y"}, false, -2.5, " 0 x - 2.5"},
      {{"end", "y"}, false, 0, " 0 end"},
      {{}, true, 0, " obj: 0"},
      {{}, true, -3, " obj: - 3"},
      {{}, false, 0, " 0"},
      {{}, false, 7, " 7"},
  };
  mrd_test::ScratchDir dir("writers-test");
  for (const auto& c : cases) {
    Model m;
    if (c.named) m.objective_name = "obj";
    m.objective_constant = c.constant;
    for (const std::string& name : c.columns) mipshell::add_column(m, name, 0, 4);
    if (!c.columns.empty()) {
      mipshell::add_row(m, "r", {1, 0}, {1, 2}, mipshell::RowSense::greater_equal, 1, 0);
    }
    const std::string path = dir.file("empty.lp");
    std::vector<std::string> warnings;
    const std::string text = written(m, path, false, &warnings);
    EXPECT_EQ(second_line(text), c.line) << text;
    EXPECT_TRUE(warnings.empty()) << text;
    Model back = mipshell::read_lp(path);
    back.file_name = m.file_name;
    expect_same_model(m, back, text);
  }
}

// `m` with the names of each kind that `renames` lists changed.
struct Rename {
  char kind;  // 'c' column, 'r' row, 'o' objective, 's' SOS set, 'i' indicator
  int index;
  std::string to;
};

Model renamed(Model m, const std::vector<Rename>& renames) {
  for (const Rename& r : renames) {
    switch (r.kind) {
      case 'c':
        m.column_names.replace(r.index, r.to);
        break;
      case 'r':
        m.row_names.replace(r.index, r.to);
        break;
      case 's':
        m.sos.names.replace(r.index, r.to);
        break;
      case 'i':
        m.indicators.names.replace(r.index, r.to);
        break;
      default:
        m.objective_name = r.to;
        break;
    }
  }
  return m;
}

// A model of two columns and two rows with the given names: column 0 in
// the objective, row 1 on column 1 alone.
Model two_by_two(const std::string& c0, const std::string& c1, const std::string& r0,
                 const std::string& r1) {
  Model m;
  m.objective_name = "obj";
  mipshell::add_column(m, c0, 0, 5, mipshell::ColumnKind::integer);
  mipshell::add_column(m, c1, -1, 1);
  m.objective[0] = 3;
  mipshell::add_row(m, r0, {0, 1}, {1, -2}, mipshell::RowSense::less_equal, 0, 4);
  mipshell::add_row(m, r1, {1}, {1}, mipshell::RowSense::ranged, -1, 0.5);
  return m;
}

// Names that the LP format cannot hold are written under names made from
// them, unlike every other name of the model, and come back so; names it
// can hold are kept.
TEST(ModelWriters, LpRenamesWhatItCannotHold) {
  const std::string long_name(256, 'a');
  static const struct {
    Model model;
    std::vector<Rename> renames;
  } cases[] = {
      {two_by_two("1x", "y", "r", "s"), {{'c', 0, "_1x"}}},
      {two_by_two(".5", "y", "r", "s"), {{'c', 0, "_.5"}}},
      {two_by_two("[x]", "y", "r", "s"), {{'c', 0, "_[x]"}}},
      {two_by_two("x-y", "y", "r", "s"), {{'c', 0, "x_y"}}},
      {two_by_two("x*y+z", "x<=1", "r", "s"), {{'c', 0, "x_y_z"}, {'c', 1, "x__1"}}},
      {two_by_two("x", "y", "a b", "\xc3\xa9t\xc3\xa9"), {{'r', 0, "a_b"}, {'r', 1, "__t__"}}},
      {two_by_two("", "y", "r", ""), {{'c', 0, "x1"}, {'r', 1, "r2"}}},
      {two_by_two(long_name, "y", "r", "s"), {{'c', 0, std::string(255, 'a')}}},
      // Made unique: against a kept name of the kind, another new one, a
      // name of another kind.
      {two_by_two("x-y", "x_y", "r", "s"), {{'c', 0, "x_y_1"}}},
      {two_by_two(long_name, std::string(255, 'a'), "r", "s"),
       {{'c', 0, std::string(253, 'a') + "_1"}}},
      {two_by_two("a-b", "a*b", "r", "s"), {{'c', 0, "a_b"}, {'c', 1, "a_b_1"}}},
      {two_by_two("x_1", "y", "x-1", "s"), {{'r', 0, "x_1_1"}}},
      {two_by_two("x1", "y", "r", ""), {{'r', 1, "r2"}}},
      {two_by_two("r2", "y", "r", ""), {{'r', 1, "r2_1"}}},
  };
  mrd_test::ScratchDir dir("writers-test");
  for (const auto& c : cases) {
    const std::string what =
        std::string(c.model.column_names[0]) + " " + std::string(c.model.column_names[1]) + " " +
        std::string(c.model.row_names[0]) + " " + std::string(c.model.row_names[1]);
    std::vector<std::string> warnings;
    written(c.model, dir.file("names.lp"), false, &warnings);
    EXPECT_EQ(warnings.size(), 1u) << what;
    Model back = mipshell::read_lp(dir.file("names.lp"));
    back.file_name = c.model.file_name;
    expect_same_model(renamed(c.model, c.renames), back, what);
  }
}

// A model of every kind of name: the objective, a column, a named and an
// unnamed row, an SOS set and an indicator.
Model every_kind(const std::string& objective, const std::string& column, const std::string& row,
                 const std::string& sos, const std::string& indicator) {
  Model m;
  m.objective_name = objective;
  mipshell::add_column(m, column, 0, 1, mipshell::ColumnKind::binary);
  mipshell::add_column(m, "y");
  m.objective[1] = 1;
  mipshell::add_row(m, row, {0, 1}, {1, 1}, mipshell::RowSense::greater_equal, 1, 0);
  mipshell::add_row(m, "c2", {1}, {1}, mipshell::RowSense::less_equal, 0, 3,
                    mipshell::RowSection::constraints, true);
  m.sos.names.add(sos);
  m.sos.type.push_back(1);
  m.sos.members.add_entry(0, 1);
  m.sos.members.add_entry(1, 2);
  m.sos.members.end_row();
  m.indicators.names.add(indicator);
  m.indicators.column.push_back(0);
  m.indicators.value.push_back(1);
  m.indicators.rows.add_entry(1, 1);
  m.indicators.rows.end_row();
  m.indicators.sense.push_back(mipshell::RowSense::less_equal);
  m.indicators.rhs.push_back(2);
  return m;
}

// The objective, SOS sets and indicators get names the format holds too; a
// row the file leaves unnamed stays so and comes back with its name; the
// warning names the first three changes and counts the rest.
TEST(ModelWriters, LpRenamesEveryKindOfNameAndSaysSo) {
  const Model m = every_kind("*OBJ*", "1b", "c 1", "s 1", "i-1");
  mrd_test::ScratchDir dir("writers-test");
  std::vector<std::string> warnings;
  const std::string text = written(m, dir.file("kinds.lp"), false, &warnings);
  EXPECT_EQ(text,
            "Minimize\n _OBJ_: 0 _1b + y\nSubject To\n c_1: _1b + y >= 1\n y <= 3\n"
            " i_1: _1b = 1 -> y <= 2\nBinary\n _1b\nSOS\n s_1: S1:: _1b:1 y:2\nEnd\n");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "renamed 5 names that the LP format cannot hold: objective '*OBJ*' -> '_OBJ_', "
            "column '1b' -> '_1b', row 'c 1' -> 'c_1' and 2 more");
  Model back = mipshell::read_lp(dir.file("kinds.lp"));
  back.file_name = m.file_name;
  expect_same_model(
      renamed(
          m,
          {{'o', 0, "_OBJ_"}, {'c', 0, "_1b"}, {'r', 0, "c_1"}, {'s', 0, "s_1"}, {'i', 0, "i_1"}}),
      back, text);

  // One change, and none: a model whose names all fit gives no warning.
  warnings.clear();
  written(every_kind("obj", "b", "c1", "s1", "i 1"), dir.file("one.lp"), false, &warnings);
  EXPECT_EQ(warnings, std::vector<std::string>{"renamed 1 name that the LP format cannot hold: "
                                               "indicator constraint 'i 1' -> 'i_1'"});
  warnings.clear();
  written(every_kind("obj", "b", "c1", "s1", "i1"), dir.file("none.lp"), false, &warnings);
  EXPECT_TRUE(warnings.empty());
}

// What MPS cannot hold or cannot tell apart is written under new names and
// comes back so: blanks, a first '$', an empty name, the later of two rows
// or columns of one name, a row named as the MARKER lines, the objective
// named as a row.
TEST(ModelWriters, MpsRenamesWhatItCannotHold) {
  static const struct {
    Model model;
    std::vector<Rename> renames;
    std::string warning;
  } cases[] = {
      {two_by_two("a b", "y", "r", "s"),
       {{'c', 0, "a_b"}},
       "renamed 1 name that the MPS format cannot hold or tell apart: column 'a b' -> 'a_b'"},
      {two_by_two("x", "y", "$r", "s"),
       {{'r', 0, "_$r"}},
       "renamed 1 name that the MPS format cannot hold or tell apart: row '$r' -> '_$r'"},
      {two_by_two("x", "", "r", "s"),
       {{'c', 1, "x2"}},
       "renamed 1 name that the MPS format cannot hold or tell apart: column '' -> 'x2'"},
      {two_by_two("x", "x", "r", "r"),
       {{'r', 1, "r_1"}, {'c', 1, "x_1"}},
       "renamed 2 names that the MPS format cannot hold or tell apart: row 'r' -> 'r_1', column "
       "'x' -> 'x_1'"},
      {two_by_two("x", "y", "MARKER", "'MARKER'"),
       {{'r', 0, "MARKER_1"}, {'r', 1, "'MARKER'_1"}},
       "renamed 2 names that the MPS format cannot hold or tell apart: row 'MARKER' -> 'MARKER_1', "
       "row "
       "''MARKER'' -> ''MARKER'_1'"},
      {two_by_two("x", "y", "obj", "s"),
       {{'o', 0, "obj_1"}},
       "renamed 1 name that the MPS format cannot hold or tell apart: objective 'obj' -> 'obj_1'"},
  };
  mrd_test::ScratchDir dir("writers-test");
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const std::string text = written(c.model, dir.file("names.mps"), true, &warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning}) << text;
    Model back = mipshell::read_mps(dir.file("names.mps"));
    back.file_name = c.model.file_name;
    expect_same_model(renamed(c.model, c.renames), back, text);
  }
}

}  // namespace
