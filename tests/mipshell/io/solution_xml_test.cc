// The solution file written for solved models: the line features its readers
// rely on, every row and column in the model's order, slacks and values that
// agree with the model, an LP's duals and basis after them, the point's
// quality, and names escaped for XML, so that any name gives a well-formed
// file.
//
// Escaping of names placed in XML attribute values: entities, references for
// the blanks a parser would normalise, and U+FFFD for whatever XML 1.0 does
// not allow, so that any bytes at all give a well-formed document.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "mipshell/io/xml_escape.h"
#include "tests/mipshell/test_support.h"

namespace {

using SolutionFile = mipshell_test::ShellFilesTest;

using mipshell_test::fixture;
using mipshell_test::item_lines;
using mipshell_test::ItemLine;
using mipshell_test::objective_values;
using mipshell_test::run_script;
using mrd_test::read_lines;

// A model in the driver's plain LP layout: one row per line, unit
// coefficients joined by + and -, no named rows.
struct PlainRow {
  // The sign as 1 or -1, with the name it belongs to; this layout has no other coefficients.
  std::vector<std::pair<double, std::string>> terms;
  // The operator as the file spells it. The slack test handles "=" and ">=" and stops at anything
  // else.
  std::string sense;
  double rhs = 0.0;
};

struct PlainLp {
  // Names without their signs. The objective test adds the values up as they are, which holds as
  // long as the terms of the fixture's objective are joined by +.
  std::vector<std::string> objective;
  std::vector<PlainRow> rows;
  std::vector<std::string> binaries;
  std::vector<std::string> first_seen;  // every name, in order of first appearance
};

// Splits at the signs. For "A - B" the minus stores (1, A) and sets the sign to -1, and the
// closing plus stores (-1, B).
std::vector<std::pair<double, std::string>> parse_terms(const std::string& text) {
  std::vector<std::pair<double, std::string>> terms;
  double sign = 1.0;
  std::string name;
  // The added plus ends the last name, which would otherwise never be stored, since a term is
  // stored when the next sign is met.
  for (const char c : text + "+") {
    if (c == '+' || c == '-') {
      // The name is empty when the text opens with a sign; then there is no term to store and the
      // sign applies to the name that follows.
      if (!name.empty()) terms.emplace_back(sign, name);
      name.clear();
      sign = c == '-' ? -1.0 : 1.0;
    } else if (c != ' ') {
      // Blanks are dropped rather than treated as separators, so a coefficient would run into its
      // name: "2 x" would be read as the name "2x". The function suits unit coefficients alone.
      name += c;
    }
  }
  return terms;
}

// A small reader of its own, so that the solution file is checked against the text of the model
// and not against the reader under test. It goes line by line, and the last section header seen
// decides how a line is read.
PlainLp parse_plain_lp(const std::vector<std::string>& lines) {
  PlainLp lp;
  // Keeps the order of first appearance, which is the order the variables are expected in. The
  // search is linear, which is enough for a small fixture.
  auto note = [&lp](const std::string& name) {
    if (std::find(lp.first_seen.begin(), lp.first_seen.end(), name) == lp.first_seen.end()) {
      lp.first_seen.push_back(name);
    }
  };
  std::string section;
  for (const std::string& line : lines) {
    // Blank lines and comment lines, which start with a backslash in LP files, carry nothing.
    if (line.empty() || line[0] == '\\') continue;
    // A header has to be the whole line, with no blanks around it.
    if (line == "ST" || line == "Binary" || line == "End") {
      section = line;
    } else if (line.rfind("Min ", 0) == 0) {
      // The first four characters are "Min ". The objective comes before the rows, so its names
      // are noted first.
      for (const auto& term : parse_terms(line.substr(4))) {
        lp.objective.push_back(term.second);
        note(term.second);
      }
    } else if (section == "ST") {
      // For "A - B >= 0" the operator starts at 6 and ends before 8, which gives the terms "A - B
      // ", the sense ">=" and the right side 0; strtod skips the blank before the number. A row
      // therefore has to stand on one line with its operator and right side.
      const std::size_t sense_at = line.find_first_of("<>=");
      const std::size_t rhs_at = line.find_first_not_of("<>=", sense_at);
      PlainRow row{parse_terms(line.substr(0, sense_at)), line.substr(sense_at, rhs_at - sense_at),
                   std::strtod(line.c_str() + rhs_at, nullptr)};
      for (const auto& term : row.terms) note(term.second);
      lp.rows.push_back(row);
    } else if (section == "Binary") {
      lp.binaries.push_back(line);
      // A binary that no row or objective mentions still gets its place, after the names seen so
      // far.
      note(line);
    }
  }
  return lp;
}

// Turns the value texts into numbers for sums over the model. Should a name come twice, the later
// value replaces the earlier one.
std::map<std::string, double> values_by_name(const std::vector<ItemLine>& variables) {
  std::map<std::string, double> values;
  for (const auto& v : variables) values[v.name] = std::strtod(v.value.c_str(), nullptr);
  return values;
}

// The names are returned as they stand in the file, entities included, as the tests of escaping
// expect.
std::vector<std::string> names_of(const std::vector<ItemLine>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  return names;
}

// Solves the LP file at model_path and returns the lines of its solution file.
std::vector<std::string> solution_lines(const mrd_test::ScratchDir& dir,
                                        const std::string& model_path) {
  // The fixed name matters to AnyProblemNameGivesWellFormedXml, which checks the file "solution"
  // in the same directory afterwards.
  const std::string target = dir.file("solution");
  const auto run = run_script("read " + model_path + "\nopt\nwrite " + target + " sol\nquit\n");
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one. The log is added so that a failed run explains itself.
  EXPECT_EQ(run.status, 0) << run.log;
  return read_lines(target);
}

// GoogleTest builds a new fixture for each test, so the model is solved again for every TEST_F of
// this class and no test sees what another left behind.
class DriverSolution : public mipshell_test::ShellFilesTest {
 protected:
  void SetUp() override {
    // The order of these steps matters: the path is needed for both the parse and the solve, the
    // item lists are cut from the solution's lines, and the values come from the variables.
    model_path = fixture("min_reaction_damage.lp");
    model = parse_plain_lp(read_lines(model_path));
    lines = solution_lines(dir, model_path);
    variables = item_lines(lines, "variable", "value");
    constraints = item_lines(lines, "constraint", "slack");
    values = values_by_name(variables);
  }

  // Set while the fixture is constructed, which is before SetUp runs and uses it.
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  std::string model_path;
  PlainLp model;
  std::vector<std::string> lines;
  std::vector<ItemLine> variables;
  std::vector<ItemLine> constraints;
  // Read with at(), which throws on a name the solution file lacks and so fails the test, where
  // operator[] would quietly count it as 0.
  std::map<std::string, double> values;
};

TEST_F(DriverSolution, HasObjectiveThreeWithReactionThreeOn) {
  EXPECT_EQ(objective_values(lines), std::vector<std::string>{"3"});
  // The objective is added up again from the written values, so the figure in the header and the
  // variables' lines have to agree with each other.
  double objective = 0.0;
  for (const std::string& name : model.objective) objective += values.at(name);
  EXPECT_EQ(objective, 3.0);
  static const struct {
    const char* name;
    // Compared as text, so a switched-on reaction has to read "1" and not something close to it.
    const char* value;
  } reactions[] = {{"TR1", "0"}, {"TR2", "0"}, {"TR3", "1"}};
  for (const auto& r : reactions) {
    const auto found = std::find_if(variables.begin(), variables.end(),
                                    [&r](const ItemLine& v) { return v.name == r.name; });
    // Stops the test before the iterator is followed when the reaction is not listed.
    ASSERT_NE(found, variables.end()) << r.name;
    EXPECT_EQ(found->value, r.value) << r.name;
  }
}

TEST_F(DriverSolution, ListsEveryVariableInTheOrderTheFileNamesThem) {
  // Compares names, order and number at once, so the loop below can take the list as complete.
  EXPECT_EQ(names_of(variables), model.first_seen);
  for (std::size_t j = 0; j < variables.size(); ++j) {
    const ItemLine& v = variables[j];
    // Indices count from 0 and follow the order of the lines.
    EXPECT_EQ(v.index, std::to_string(j)) << v.name;
    const bool binary =
        std::find(model.binaries.begin(), model.binaries.end(), v.name) != model.binaries.end();
    if (binary) {
      // The text itself is checked: an almost integral value such as 0.9999999 would fail, so the
      // file has to hold clean integers for binaries.
      EXPECT_TRUE(v.value == "0" || v.value == "1") << v.name << " = " << v.value;
    } else {
      // Columns of an LP file have a lower bound of 0 unless a bound says otherwise.
      EXPECT_GE(values.at(v.name), 0.0) << v.name;
    }
  }
}

TEST_F(DriverSolution, ListsEveryRowWithItsSlack) {
  // The loop indexes both lists by the same i, so their sizes have to agree first.
  ASSERT_EQ(constraints.size(), model.rows.size());
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    const ItemLine& c = constraints[i];
    // The rows have no names in this layout, so they are named by position from 1, while the index
    // counts from 0: the first row is c1 with index 0.
    EXPECT_EQ(c.name, "c" + std::to_string(i + 1));
    EXPECT_EQ(c.index, std::to_string(i)) << c.name;
    double activity = 0.0;
    // The row's left side, worked out from the model's text and the written values.
    for (const auto& term : model.rows[i].terms) activity += term.first * values.at(term.second);
    const double rhs = model.rows[i].rhs;
    const double slack = std::strtod(c.value.c_str(), nullptr);
    // An equality row has nothing to spare: its activity meets the right side exactly and its
    // slack is the plain text "0", not "-0" or a tiny remainder.
    if (model.rows[i].sense == "=") {
      EXPECT_EQ(activity, rhs) << c.name;
      EXPECT_EQ(c.value, "0") << c.name;
    } else {
      // The slack below is taken as activity minus right side, which fits ">=" alone; a "<=" row
      // would need the difference the other way round, so such a row stops the test.
      ASSERT_EQ(model.rows[i].sense, ">=") << c.name;
      EXPECT_GE(activity, rhs) << c.name;
      // Compared without a tolerance, so the written slack has to be the very double that the
      // written values give.
      EXPECT_EQ(slack, activity - rhs) << c.name;
    }
  }
}

TEST_F(DriverSolution, HeaderHasTheFixedLayout) {
  ASSERT_GT(lines.size(), 9u);
  // Positions are fixed because readers of the file go by lines. The entries at 1 and 8 are not
  // compared here.
  EXPECT_EQ(lines[0], "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  EXPECT_EQ(lines[2], " <header");
  EXPECT_EQ(lines[3], "   problemName=\"" + model_path + "\"");
  // The path is compared as it stands, which works because it holds no character that XML needs
  // escaped; EscapesNamesAndKeepsNamedRows covers the others.
  EXPECT_EQ(lines[4], "   solutionName=\"incumbent\"");
  EXPECT_EQ(lines[5], "   objectiveValue=\"3\"");
  EXPECT_EQ(lines[6], "   solutionStatusString=\"integer optimal solution\"");
  EXPECT_EQ(lines[7], "   solutionMethodString=\"mip\"");
  EXPECT_EQ(lines[9], "   writeLevel=\"1\"/>");
  // The check's figures for the point, which meets the model exactly.
  EXPECT_EQ(lines[10],
            " <quality maxBoundViolation=\"0\" maxRowViolation=\"0\" "
            "maxIntegralityViolation=\"0\"/>");
  // Sixteen lines belong to the frame, whatever the model's size, and each row and column adds
  // one. A new line in the frame changes this number.
  EXPECT_EQ(lines.size(), 16 + constraints.size() + variables.size());
  // A MIP has no duals or basis to write.
  for (const auto& items : {constraints, variables}) {
    // The rest is what follows the attributes the readers look for; in an LP's file that is where
    // the dual, the reduced cost and the status stand.
    for (const ItemLine& item : items) EXPECT_EQ(item.rest, "") << item.name;
  }
}

// The LP's lines, worked out by hand (as in the engine's tests): for
// min 2 x + 3 y, c1: x + y >= 2, c2: x <= 5, x = 2 is basic, c1 binds with
// dual 2 and y stays at 0 with reduced cost 3 - 2 = 1. For max x + 2 y + 5 z,
// c1: x + y <= 4, c2: x - y >= -10, x <= 10, y <= 3, z = 1: y at its upper
// bound 3 with reduced cost 2 - 1 = 1, x = 1 basic, c1 binding with dual 1,
// z fixed with reduced cost 5.
TEST_F(SolutionFile, AnLpsLinesCarryDualsReducedCostsAndBasisAfterTheReadersAttributes) {
  static const struct {
    const char* name;
    const char* lp;
    // Constraints first, then variables, each in the model's order. A binding >= row has the
    // status LL and a binding <= row UL. In the second case x = 1 and y = 3 give c2 the activity
    // -2, which is -2 - (-10) = 8 above its right side, hence the slack 8.
    std::vector<std::string> items;  // the constraint and variable lines
  } cases[] = {
      {">= binding",
       "Minimize\n obj: 2 x + 3 y\nSubject To\n c1: x + y >= 2\n c2: x <= 5\nEnd\n",
       {"  <constraint name=\"c1\" index=\"0\" slack=\"0\" dual=\"2\" status=\"LL\"/>",
        "  <constraint name=\"c2\" index=\"1\" slack=\"3\" dual=\"0\" status=\"BS\"/>",
        "  <variable name=\"x\" index=\"0\" value=\"2\" reducedCost=\"0\" status=\"BS\"/>",
        "  <variable name=\"y\" index=\"1\" value=\"0\" reducedCost=\"1\" status=\"LL\"/>"}},
      {"max, upper bounds, fixed column",
       "Maximize\n obj: x + 2 y + 5 z\nSubject To\n c1: x + y <= 4\n c2: x - y >= -10\n"
       "Bounds\n x <= 10\n y <= 3\n z = 1\nEnd\n",
       {"  <constraint name=\"c1\" index=\"0\" slack=\"0\" dual=\"1\" status=\"UL\"/>",
        "  <constraint name=\"c2\" index=\"1\" slack=\"8\" dual=\"0\" status=\"BS\"/>",
        "  <variable name=\"x\" index=\"0\" value=\"1\" reducedCost=\"0\" status=\"BS\"/>",
        "  <variable name=\"y\" index=\"1\" value=\"3\" reducedCost=\"1\" status=\"UL\"/>",
        "  <variable name=\"z\" index=\"2\" value=\"1\" reducedCost=\"5\" status=\"FX\"/>"}},
  };
  for (const auto& c : cases) {
    // Both engines have to give the same lines, down to signs and the spelling of numbers. Each of
    // these LPs has a single optimum, so the engines have no choice between solutions.
    for (const char* engine : {"glpk", "cbc"}) {
      // A new directory for each run means the target does not exist yet, so the script needs no
      // answer to a question about overwriting.
      const mrd_test::ScratchDir& dir = new_scratch_dir();
      const std::string model_path = dir.file("model.lp");
      mrd_test::write_file(model_path, c.lp);
      const std::string target = dir.file("solution");
      // The engine is chosen before opt, so that it is the one that solves the model.
      const auto run = run_script("set engine " + std::string(engine) + "\nread " + model_path +
                                  "\nopt\nwrite " + target + " sol\nquit\n");
      ASSERT_EQ(run.status, 0) << c.name << " " << engine << run.log;
      const auto lines = read_lines(target);
      std::vector<std::string> items;
      // Picks the item lines out of the file by their indentation and tag and keeps them whole, so
      // that the comparison covers every attribute.
      for (const std::string& line : lines) {
        if (line.rfind("  <constraint ", 0) == 0 || line.rfind("  <variable ", 0) == 0) {
          items.push_back(line);
        }
      }
      EXPECT_EQ(items, c.items) << c.name << " " << engine;
      // Guards the index 10 below.
      ASSERT_GT(lines.size(), 10u) << c.name;
      EXPECT_EQ(lines[10],
                " <quality maxBoundViolation=\"0\" maxRowViolation=\"0\" "
                "maxIntegralityViolation=\"0\"/>")
          << c.name << " " << engine;
      // The readers' search finds what it found before the attributes came.
      EXPECT_EQ(item_lines(lines, "variable", "value").size(), c.items.size() - 2) << c.name;
    }
  }
}

TEST_F(SolutionFile, SeveralObjectivesKeepTheHeaderAndGiveEachObjectiveALineNoReaderMatches) {
  // Priority 2 holds x + y at 4, priority 1 then takes x = 3: each label
  // holds a word the readers search for, written so that they find none.
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model_path = dir.file("multi.lp");
  // The constant takes part in the reported value: x + y is held at 4, and the first objective is
  // 4 + 1 = 5. The second then picks x = 3, its upper bound, among the points with x + y = 4.
  mrd_test::write_file(model_path,
                       "Maximize multi-objectives\n total_name_index: Priority=2\n  x + y + 1\n"
                       " valueOfX: Priority=1\n  x\nSubject To\n c1: x + y <= 4\n"
                       "Bounds\n x <= 3\n y <= 3\nEnd\n");
  const std::string target = dir.file("solution");
  const auto run = run_script("read " + model_path + "\nopt\nwrite " + target +
                              " sol\ndisplay solution objective\nquit\n");
  ASSERT_EQ(run.status, 0) << run.log;
  // The log tells of the solves in the order of priority, the higher number first.
  EXPECT_NE(run.log.find("Priority 2 ('total_name_index'): objective 5.\n"
                         "Priority 1 ('valueOfX'): objective 3.\n"),
            std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("Objective value: 5\n"
                         "Objective Name    Priority  Weight  Value\n"
                         "total_name_index  2         1       5\n"
                         "valueOfX          1         1       3\n"),
            std::string::npos)
      << run.log;
  const std::vector<std::string> lines = read_lines(target);
  // The header has one objective value, that of the first objective, and the reader's search must
  // find no second one in the element added below it.
  EXPECT_EQ(objective_values(lines), std::vector<std::string>({"5"}));
  // The first letter of each word the readers look for is written as a character reference: &#110;
  // is n, &#105; is i and &#118; is v. An XML parser still reads total_name_index and valueOfX,
  // while a plain search for name, index or value finds nothing.
  const std::vector<std::string> expected = {
      " <objectives>",
      "  <objective label=\"total_&#110;ame_&#105;ndex\" result=\"5\"/>",
      "  <objective label=\"&#118;alueOfX\" result=\"3\"/>",
      " </objectives>",
  };
  const auto at = std::find(lines.begin(), lines.end(), expected.front());
  ASSERT_NE(at, lines.end()) << run.log;
  // The block is copied by length from its first line, so the file has to hold that many lines
  // from there on.
  ASSERT_LE(expected.size(), static_cast<std::size_t>(lines.end() - at));
  EXPECT_EQ(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  // Checks the property itself and not only the expected spelling, so a change to the lines above
  // cannot bring one of the words back unnoticed. The attributes are called label and result for
  // the same reason.
  for (auto line = at; line != at + static_cast<std::ptrdiff_t>(expected.size()); ++line) {
    for (const char* word : {"objectiveValue", "name", "index", "value"}) {
      EXPECT_EQ(line->find(word), std::string::npos) << *line;
    }
  }
  const auto variables = item_lines(lines, "variable", "value");
  ASSERT_EQ(variables.size(), 2u);
  // x takes its bound 3 from the lower priority, and the 4 held by the higher one leaves 1 for y.
  EXPECT_EQ(variables[0].value, "3");
  EXPECT_EQ(variables[1].value, "1");
  // One objective: no objectives element.
  mrd_test::write_file(model_path, "Maximize\n x\nSubject To\n c1: x <= 4\nEnd\n");
  // The target is still there from the first run, so this script answers "yes" after the write
  // command.
  ASSERT_EQ(
      run_script("read " + model_path + "\nopt\nwrite " + target + " sol\nyes\nquit\n").status, 0);
  for (const std::string& line : read_lines(target)) {
    EXPECT_EQ(line.find("objectives"), std::string::npos) << line;
  }
}

TEST_F(SolutionFile, GeneralConstraintsAddNothingToTheFileTheLogOrDisplay) {
  // r = MAX ( x , y , 2 ) with x + y >= 3: 2, the constant.
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model_path = dir.file("general.lp");
  // Without the constant the best r would be 1.5, at x = y = 1.5. The 2 inside MAX lifts it, so
  // the objective of 2 also shows that the constraint was applied.
  mrd_test::write_file(model_path,
                       "Minimize\n r\nSubject To\n c: x + y >= 3\nBounds\n x <= 4\n y <= 4\n"
                       "General Constraints\n g: r = MAX ( x , y , 2 )\nEnd\n");
  const std::string target = dir.file("solution");
  const auto run = run_script("read " + model_path + "\nopt\nwrite " + target +
                              " sol\ndisplay solution variables all\n"
                              "display solution constraints all\nquit\n");
  ASSERT_EQ(run.status, 0) << run.log;
  // The log includes both display listings, and no name or message in it may hold this sign.
  EXPECT_EQ(run.log.find('#'), std::string::npos) << run.log;
  const std::vector<std::string> lines = read_lines(target);
  EXPECT_EQ(objective_values(lines), std::vector<std::string>({"2"}));
  // r comes first because the objective names it first; no further columns may be listed.
  EXPECT_EQ(names_of(item_lines(lines, "variable", "value")),
            std::vector<std::string>({"r", "x", "y"}));
  // The general constraint g is not a row of the model, so it has no line here.
  EXPECT_EQ(names_of(item_lines(lines, "constraint", "slack")), std::vector<std::string>({"c"}));
}

TEST_F(SolutionFile, EscapesNamesAndKeepsNamedRows) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  // Holds an ampersand and an apostrophe, so the path itself has to be escaped in the header.
  const std::string model_path = dir.file("a&b's.lp");
  mrd_test::write_file(model_path, mrd_test::read_file(fixture("names.lp")));
  const auto lines = solution_lines(dir, model_path);
  // Eight is the length of "a&b's.lp". The directory before it is taken over as it is, so it must
  // hold nothing that needs escaping.
  std::string escaped_path = model_path.substr(0, model_path.size() - 8) + "a&amp;b&apos;s.lp";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   problemName=\"" + escaped_path + "\""),
            lines.end());
  const auto variables = item_lines(lines, "variable", "value");
  // item_lines returns the attribute as written, so the expected names are the escaped ones.
  EXPECT_EQ(names_of(variables), (std::vector<std::string>{"a&amp;b", "q&quot;x", "it&apos;s"}));
  const auto constraints = item_lines(lines, "constraint", "slack");
  // Given names stay, and the unnamed row between them is named by its position, c2.
  EXPECT_EQ(names_of(constraints), (std::vector<std::string>{"both", "c2", "cap"}));
  // The only optimum: q"x = 1, the others 0. cap: a&b + it's <= 3 has slack 3.
  static const struct {
    std::size_t row;
    const char* slack;
  } slacks[] = {{0, "0"}, {1, "0"}, {2, "3"}};
  for (const auto& s : slacks) {
    EXPECT_EQ(constraints.at(s.row).value, s.slack) << constraints.at(s.row).name;
  }
  EXPECT_EQ(variables.at(1).value, "1");
}

TEST_F(SolutionFile, AnyProblemNameGivesWellFormedXml) {
  // The problem name is the model's file name as the read command gave it;
  // a file name may hold any byte but the slash and NUL.
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    // A std::string, so that the names can be put together with the replacement character.
    std::string name;
    // Three control bytes give three replacements, and the cut sequence E2 82 gives one for its
    // two bytes. Valid UTF-8 and DEL pass unchanged.
    std::string escaped;
  } cases[] = {
      {"ctl\x01\x1B\x0B.lp", "ctl" + fffd + fffd + fffd + ".lp"},
      {"latin1-\xE9t\xE9.lp", "latin1-" + fffd + "t" + fffd + ".lp"},
      {"cut-\xE2\x82.lp", "cut-" + fffd + ".lp"},
      {"nonchar-\xEF\xBF\xBE.lp", "nonchar-" + fffd + ".lp"},
      {"utf8-\xC3\xA9t\xC3\xA9-\xF0\x9F\x98\x80.lp", "utf8-\xC3\xA9t\xC3\xA9-\xF0\x9F\x98\x80.lp"},
      {"del\x7F.lp", "del\x7F.lp"},
      {"&<>\"'.lp", "&amp;&lt;&gt;&quot;&apos;.lp"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string model_path = dir.file(c.name);
    mrd_test::write_file(model_path, mrd_test::read_file(fixture("names.lp")));
    const auto lines = solution_lines(dir, model_path);
    // Only the file's name is given in escaped form; the directory is inserted as it is and has to
    // be plain text.
    const std::string expected = "   problemName=\"" + dir.path().string() + "/" + c.escaped + "\"";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << c.escaped;
    // Finding the line does not show that the document around it parses, so the whole file goes
    // through an XML check as well.
    EXPECT_EQ(mipshell_test::xml_errors(dir.file("solution")), "") << c.escaped;
  }
}

TEST_F(SolutionFile, OverwritesKeepTheModeAndLongNamesCanBeWritten) {
  static const struct {
    // 255 bytes is the usual limit for a file name on Linux. With 250 or 255 there is little or no
    // room to append a suffix, so a temporary name made from the target's own would not fit.
    std::size_t name_length;
    int old_mode;  // of the file replaced, or -1 for none
  } cases[] = {{250, -1}, {255, -1}, {250, 0600}, {8, 0600}, {8, 0640}, {8, 0444}};
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file(std::string(c.name_length, 's'));
    if (c.old_mode >= 0) {
      mrd_test::write_file(target, "old\n");
      // Set explicitly, because the mode given to a new file passes through the umask. The mode
      // 0444 shows that a read-only file is replaced too and stays read-only.
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.old_mode)), 0);
    }
    // An existing target makes the write command ask, and the extra line answers it. There is no
    // quit here: the script simply ends.
    const auto run = run_script("read " + fixture("names.lp") + "\nopt\nwrite " + target +
                                (c.old_mode >= 0 ? "\ny\n" : "\n"));
    EXPECT_EQ(run.status, 0) << c.name_length << run.log;
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0) << c.name_length;
    // The umask can only be read by setting it, so it is set to 0 for a moment and put back on the
    // next line.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A replaced file keeps its mode, and a new one gets the ordinary default: with a umask of 022
    // that is 0644.
    const mode_t expected = c.old_mode >= 0 ? static_cast<mode_t>(c.old_mode) : 0666 & ~mask;
    // The mask drops the file type and keeps the permissions with the setuid, setgid and sticky
    // bits.
    EXPECT_EQ(status.st_mode & 07777, expected) << c.name_length << " " << std::oct << c.old_mode;
    EXPECT_EQ(objective_values(read_lines(target)), std::vector<std::string>{"1"});
    // The model is read from the fixtures, so the target is the one entry allowed; a temporary
    // file left beside it would make two.
    EXPECT_EQ(dir.entries().size(), 1u) << c.name_length;
  }
}

TEST_F(SolutionFile, NamesRowsTheFileLeftUnnamedByPosition) {
  static const struct {
    const char* file;
    // Positions count all rows, named or not: in the first file the rows after r.9 are c4 and c5,
    // not c2 and c3. In the second, row 1 finds c1 and c1_1 taken and becomes c1_2, row 3 finds c3
    // taken and becomes c3_1, and row 6 is free to be c6.
    std::vector<std::string> rows;
  } cases[] = {
      {"row_names.lp", {"c1", "r.6", "r.9", "c4", "c5"}},
      // c1 is a column and c1_1 a row, c3 a row and c5 the objective: the
      // unnamed rows in those places take the next name the file leaves free.
      {"row_name_collisions.lp", {"c1_2", "c3", "c3_1", "c1_1", "c5_1", "c6"}},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const auto constraints =
        item_lines(solution_lines(dir, fixture(c.file)), "constraint", "slack");
    EXPECT_EQ(names_of(constraints), c.rows) << c.file;
  }
}

TEST_F(SolutionFile, WritesContinuousValuesInShortestExactForm) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const auto lines = solution_lines(dir, fixture("continuous.lp"));
  // A model without integer columns has the status "optimal", where the MIP above has "integer
  // optimal solution".
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   solutionStatusString=\"optimal\""),
            lines.end());
  const auto variables = item_lines(lines, "variable", "value");
  const auto objective = objective_values(lines);
  ASSERT_EQ(objective.size(), 1u);
  // The shortest texts that read back to the doubles nearest 1/10, 1/2 and
  // 1/3 (which needs 16 digits), and to their sum, 14/15.
  static const struct {
    const char* name;
    double value;
    const char* text;
  } expected[] = {{"x", 0.1, "0.1"}, {"y", 0.5, "0.5"}, {"z", 1.0 / 3.0, "0.3333333333333333"}};
  // Guards the table, which the loop indexes by the position of the variable.
  ASSERT_EQ(variables.size(), std::size(expected));
  double sum = 0.0;
  for (std::size_t j = 0; j < variables.size(); ++j) {
    EXPECT_EQ(variables[j].name, expected[j].name);
    // The tolerance is there to tell a wrong solution from a wrong spelling: if this passes and
    // the comparison of texts below fails, the fault is in the last digits.
    EXPECT_NEAR(std::strtod(variables[j].value.c_str(), nullptr), expected[j].value, 1e-12)
        << expected[j].name;
    EXPECT_EQ(variables[j].value, expected[j].text) << expected[j].name;
    sum += expected[j].value;
  }
  EXPECT_NEAR(std::strtod(objective[0].c_str(), nullptr), sum, 1e-12);
  // The text is given by hand and not made from the sum, because adding three rounded doubles may
  // end in a different last digit.
  EXPECT_EQ(objective[0], "0.9333333333333333");
}

// The UTF-8 bytes of U+FFFD as a macro, so that it joins with neighbouring string literals.
// Standing apart also ends a hex escape, which would otherwise take in any hex digits that follow
// it.
#define FFFD "\xEF\xBF\xBD"

TEST(XmlEscape, ReplacesTheFiveSpecialCharacters) {
  static const struct {
    // The input is plain text and not XML: "&lt;" is four ordinary characters and becomes
    // "&amp;lt;", so that a parser gives back what was put in.
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a&b", "a&amp;b"},
      {"<x>", "&lt;x&gt;"},
      {"q\"x\"", "q&quot;x&quot;"},
      {"it's", "it&apos;s"},
      {"&&", "&amp;&amp;"},
      {"&lt;", "&amp;lt;"},
      {"plain_name.1", "plain_name.1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // A new string for each case, because the function appends.
    std::string out;
    mipshell::append_xml_escaped(out, c.text);
    EXPECT_EQ(out, c.escaped) << c.text;
  }
}

TEST(XmlEscape, KeepsWhatXmlAllowsAndReplacesTheRestVisibly) {
  static const struct {
    // A std::string built with its length can hold a NUL, at which a plain C string would end. The
    // literal with the stray byte 80 is split before b because b is a hex digit and would become
    // part of the escape.
    std::string text;
    // A sequence that starts well and is cut off gives one replacement, as E2 82 does, and the
    // character that cut it is kept and escaped by itself. Bytes that can start no valid sequence
    // are replaced one by one: the surrogate ED A0 80 gives three. The noncharacters U+FFFE and
    // U+FFFF are complete sequences and give one each.
    std::string escaped;
    // The label for a failure, since many of these texts cannot be printed.
    const char* what;
  } cases[] = {
      {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d", "blanks an attribute would lose"},
      {std::string("a\0b", 3), "a" FFFD "b", "NUL"},
      {"\x01\x08\x0B\x0C\x1B\x1F", FFFD FFFD FFFD FFFD FFFD FFFD, "other C0 controls"},
      {" ~\x7F", " ~\x7F", "space, tilde and DEL are allowed"},
      {"\xC2\x80\xC2\x9F", "\xC2\x80\xC2\x9F", "C1 controls are allowed"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "two, three and four bytes"},
      {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
       "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "U+D7FF, U+E000, U+FFFD, U+10FFFF"},
      {"\xEF\xBF\xBE|\xEF\xBF\xBF", FFFD "|" FFFD, "U+FFFE and U+FFFF"},
      {"\xED\xA0\x80", FFFD FFFD FFFD, "a surrogate"},
      {"\xC0\x80|\xC1\xBF", FFFD FFFD "|" FFFD FFFD, "overlong two-byte forms"},
      {"\xE0\x80\xAF", FFFD FFFD FFFD, "an overlong three-byte form"},
      {"\xF0\x80\x80\xAF", FFFD FFFD FFFD FFFD, "an overlong four-byte form"},
      {"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD, "beyond U+10FFFF"},
      {"\xF5|\xFE|\xFF", FFFD "|" FFFD "|" FFFD, "bytes that never occur"},
      {"a\x80"
       "b",
       "a" FFFD "b", "a stray continuation byte"},
      {"\xE2\x82", FFFD, "a sequence cut at the end"},
      {"\xE2\x82z", FFFD "z", "a sequence cut by another character"},
      {"\xF0\x9F\x98<", FFFD "&lt;", "a sequence cut by a special character"},
      {"&\xFF<\x01>", "&amp;" FFFD "&lt;" FFFD "&gt;", "all kinds together"},
  };
  for (const auto& c : cases) {
    std::string out;
    mipshell::append_xml_escaped(out, c.text);
    EXPECT_EQ(out, c.escaped) << c.what;
  }
}

TEST(XmlEscape, AppendsToWhatIsThere) {
  // The quote already in the string stays as it is; only the appended text is escaped, so callers
  // can build a line piece by piece.
  std::string out = "name=\"";
  mipshell::append_xml_escaped(out, "x&");
  EXPECT_EQ(out, "name=\"x&amp;");
}

// Every text of one or two bytes, and every byte before and after the lead
// bytes of the longer sequences, as attribute values: an XML parser takes
// the whole document.
TEST(XmlEscape, AnyBytesGiveWellFormedXml) {
  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<names>\n";
  // Each text becomes an attribute value, where quotes, blanks and "<" matter most. All of them go
  // into one document, so the parser runs once and not for each text.
  auto add = [&document](const std::string& text) {
    document += " <n v=\"";
    mipshell::append_xml_escaped(document, text);
    document += "\"/>\n";
  };
  for (int a = 0; a < 256; ++a) {
    // The braces build a string of exactly two bytes, so NUL is tried like the rest. This makes
    // 256 * 256 = 65536 values, and the loop below adds 6 * 256 = 1536.
    for (int b = 0; b < 256; ++b) add({static_cast<char>(a), static_cast<char>(b)});
    // After E0, ED, F0 and F4 only part of the continuation bytes is valid, and after EF BF the
    // last byte decides between an allowed character and U+FFFE or U+FFFF. F0 9F 98 lacks just its
    // last byte.
    for (const char* lead : {"\xE0", "\xED", "\xEF\xBF", "\xF0", "\xF4", "\xF0\x9F\x98"}) {
      add(lead + std::string(1, static_cast<char>(a)));
    }
  }
  document += "</names>\n";
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string path = dir.file("names.xml");
  mrd_test::write_file(path, document);
  EXPECT_EQ(mipshell_test::xml_errors(path), "");
}

// The check that every solution file a test of the shell's files leaves
// behind is made of.
TEST(XmlCheck, FailsTheTestForAnXmlFileThatDoesNotParse) {
  static const struct {
    const char* content;
    // Whether the check is to pass. That is also true for the text that is not XML, since the
    // check passes over such a file.
    bool well_formed;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<a name=\"\x01\"/>\n", false},
      {"<?xml version=\"1.0\"?>\n<a name=\"x\">\n", false},
      {"<?xml version=\"1.0\"?>\n<a name=\"x\"/>\n", true},
      {"not XML at all, so not looked at\n", true},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mipshell-test");
    // The file has the same name in every case, without an extension, so it is the content that
    // decides whether it is looked at as XML.
    mrd_test::write_file(dir.file("solution"), c.content);
    if (c.well_formed) {
      mipshell_test::expect_well_formed_xml_files(dir);
    } else {
      // Expects exactly one non-fatal failure whose message holds this text, and catches it, so
      // the failure the check reports does not count against this test.
      EXPECT_NONFATAL_FAILURE(mipshell_test::expect_well_formed_xml_files(dir),
                              "not well-formed XML");
    }
  }
}

}  // namespace
