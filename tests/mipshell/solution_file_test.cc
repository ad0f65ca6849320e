// The solution file written for solved models: the line features its readers
// rely on, every row and column in the model's order, slacks and values that
// agree with the model, and names escaped for XML, so that any name gives a
// well-formed file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "number_format.h"
#include "test_support.h"

namespace {

using mipshell_test::fixture;
using mipshell_test::item_line;
using mipshell_test::item_lines;
using mipshell_test::objective_values;
using mipshell_test::read_lines;
using mipshell_test::run_script;
using mipshell_test::scratch_dir;

// A model in the driver's plain LP layout: one row per line, unit
// coefficients joined by + and -, no named rows.
struct plain_row {
  std::vector<std::pair<double, std::string>> terms;
  std::string sense;
  double rhs = 0.0;
};

// Both the objective and the binaries are kept as names alone, so the sign of an objective term is
// lost; first_seen holds each name once and is the order the variables are checked against.
struct plain_lp {
  std::vector<std::string> objective;
  std::vector<plain_row> rows;
  std::vector<std::string> binaries;
  std::vector<std::string> first_seen;  // every name, in order of first appearance
};

// Splits text at each sign: "x - y" gives (1, x) and (-1, y). Blanks are dropped and everything
// else joins the name, so a coefficient such as "2 x" would become the name "2x"; the layout must
// have unit coefficients only.
std::vector<std::pair<double, std::string>> parse_terms(const std::string& text) {
  std::vector<std::pair<double, std::string>> terms;
  double sign = 1.0;
  std::string name;
  // The added + closes the last term, which would otherwise never be stored. A leading sign meets
  // an empty name and only sets the sign of the term after it.
  for (const char c : text + "+") {
    if (c == '+' || c == '-') {
      if (!name.empty()) terms.emplace_back(sign, name);
      name.clear();
      sign = c == '-' ? -1.0 : 1.0;
    } else if (c != ' ') {
      name += c;
    }
  }
  return terms;
}

// Reads line by line, remembering the last section heading. Headings must match the whole line,
// and the objective and each row must fit on one line, since nothing joins continued lines.
plain_lp parse_plain_lp(const std::vector<std::string>& lines) {
  plain_lp lp;
  // Skips names already noted, so a variable keeps the place of its first use, be it in the
  // objective, a row or the binaries.
  auto note = [&lp](const std::string& name) {
    if (std::find(lp.first_seen.begin(), lp.first_seen.end(), name) == lp.first_seen.end())
      lp.first_seen.push_back(name);
  };
  std::string section;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '\\') continue;
    if (line == "ST" || line == "Binary" || line == "End") {
      section = line;
    } else if (line.rfind("Min ", 0) == 0) {
      for (const auto& term : parse_terms(line.substr(4))) {
        lp.objective.push_back(term.second);
        note(term.second);
      }
    } else if (section == "ST") {
      // For "x + y >= 1" sense_at is 6 and rhs_at 8, which gives the terms "x + y ", the sense
      // ">=" and, as strtod skips the blank, the right-hand side 1. Every row line needs a
      // relation and a number after it.
      const std::size_t sense_at = line.find_first_of("<>=");
      const std::size_t rhs_at = line.find_first_not_of("<>=", sense_at);
      plain_row row{parse_terms(line.substr(0, sense_at)), line.substr(sense_at, rhs_at - sense_at),
                    std::strtod(line.c_str() + rhs_at, nullptr)};
      for (const auto& term : row.terms) note(term.second);
      lp.rows.push_back(row);
    } else if (section == "Binary") {
      lp.binaries.push_back(line);
      note(line);
    }
  }
  return lp;
}

// Keyed by the name as the file writes it, escapes included, so lookups by model name work only
// for names that need no escaping.
std::map<std::string, double> values_by_name(const std::vector<item_line>& variables) {
  std::map<std::string, double> values;
  for (const auto& v : variables) values[v.name] = std::strtod(v.value.c_str(), nullptr);
  return values;
}

std::vector<std::string> names_of(const std::vector<item_line>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  return names;
}

// Solves the LP file at model_path and returns the lines of its solution file.
std::vector<std::string> solution_lines(const scratch_dir& dir, const std::string& model_path) {
  // The target must not exist yet, as the script has no answer to a question about overwriting.
  // EXPECT is used because ASSERT needs a function returning void; after a failed run the reading
  // still goes on.
  const std::string target = dir.path("solution");
  const auto run = run_script("read " + model_path + "\nopt\nwrite " + target + " sol\nquit\n");
  EXPECT_EQ(run.status, 0) << run.log;
  return read_lines(target);
}

// Googletest makes a new object for each test, so every test solves the model afresh in its own
// folder. SetUp's order matters: the items are cut from lines, and values is built from variables.
class DriverSolution : public testing::Test {
 protected:
  void SetUp() override {
    model_path = fixture("min_reaction_damage.lp");
    model = parse_plain_lp(read_lines(model_path));
    lines = solution_lines(dir, model_path);
    variables = item_lines(lines, "variable", "value");
    constraints = item_lines(lines, "constraint", "slack");
    values = values_by_name(variables);
  }

  scratch_dir dir;
  std::string model_path;
  plain_lp model;
  std::vector<std::string> lines;
  std::vector<item_line> variables;
  std::vector<item_line> constraints;
  std::map<std::string, double> values;
};

TEST_F(DriverSolution, HasObjectiveThreeWithReactionThreeOn) {
  EXPECT_EQ(objective_values(lines), std::vector<std::string>{"3"});
  double objective = 0.0;
  // Adding plain values is right only while every objective term has the coefficient +1. A name
  // missing from the solution makes at() throw, which fails the test.
  for (const std::string& name : model.objective) objective += values.at(name);
  EXPECT_EQ(objective, 3.0);
  static const struct {
    const char* name;
    const char* value;
  } reactions[] = {{"TR1", "0"}, {"TR2", "0"}, {"TR3", "1"}};
  for (const auto& r : reactions) {
    const auto found = std::find_if(variables.begin(), variables.end(),
                                    [&r](const item_line& v) { return v.name == r.name; });
    // Must stop the test here, as the lines below read through found.
    ASSERT_NE(found, variables.end()) << r.name;
    EXPECT_EQ(found->value, r.value) << r.name;
  }
}

TEST_F(DriverSolution, ListsEveryVariableInTheOrderTheFileNamesThem) {
  // Equal lists also rule out missing, extra and repeated variables.
  EXPECT_EQ(names_of(variables), model.first_seen);
  for (std::size_t j = 0; j < variables.size(); ++j) {
    const item_line& v = variables[j];
    EXPECT_EQ(v.index, std::to_string(j)) << v.name;
    // Binaries are compared as text, so "1.0" or "0.9999999" fails. Other variables are only held
    // to the LP format's default lower bound of 0.
    const bool binary =
        std::find(model.binaries.begin(), model.binaries.end(), v.name) != model.binaries.end();
    if (binary)
      EXPECT_TRUE(v.value == "0" || v.value == "1") << v.name << " = " << v.value;
    else
      EXPECT_GE(values.at(v.name), 0.0) << v.name;
  }
}

TEST_F(DriverSolution, ListsEveryRowWithItsSlack) {
  // Stops on a mismatch, because the loop uses the index of a constraint to reach into model.rows.
  ASSERT_EQ(constraints.size(), model.rows.size());
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    const item_line& c = constraints[i];
    // Names count from 1 and indices from 0: the first row is "c1" with index "0".
    EXPECT_EQ(c.name, "c" + std::to_string(i + 1));
    EXPECT_EQ(c.index, std::to_string(i)) << c.name;
    double activity = 0.0;
    // Recomputes the row's left side from the written values, so the slack is checked against the
    // file's own variables and not against a stored answer.
    for (const auto& term : model.rows[i].terms) activity += term.first * values.at(term.second);
    const double rhs = model.rows[i].rhs;
    const double slack = std::strtod(c.value.c_str(), nullptr);
    // These comparisons have no tolerance and so rely on values that add up without rounding, as
    // whole numbers do. An equality row must show exactly "0", not "-0" or a tiny remainder.
    if (model.rows[i].sense == "=") {
      EXPECT_EQ(activity, rhs) << c.name;
      EXPECT_EQ(c.value, "0") << c.name;
    } else {
      // The slack of a >= row is activity minus right-hand side: activity 2 against 1 gives 1. A
      // <= row in the fixture would stop the test here, as its slack has the opposite order.
      ASSERT_EQ(model.rows[i].sense, ">=") << c.name;
      EXPECT_GE(activity, rhs) << c.name;
      EXPECT_EQ(slack, activity - rhs) << c.name;
    }
  }
}

TEST_F(DriverSolution, HeaderHasTheFixedLayout) {
  // Guards the fixed indices below, which would otherwise read past the end of a short file.
  ASSERT_GT(lines.size(), 9u);
  EXPECT_EQ(lines[0], "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
  EXPECT_EQ(lines[2], " <header");
  EXPECT_EQ(lines[3], "   problemName=\"" + model_path + "\"");
  EXPECT_EQ(lines[4], "   solutionName=\"incumbent\"");
  EXPECT_EQ(lines[5], "   objectiveValue=\"3\"");
  EXPECT_EQ(lines[6], "   solutionStatusString=\"integer optimal solution\"");
  EXPECT_EQ(lines[7], "   solutionMethodString=\"mip\"");
  // Every row and variable takes one line, and all the rest of the file takes 15: 2 rows and 3
  // variables would make 20 lines.
  EXPECT_EQ(lines.size(), 15 + constraints.size() + variables.size());
}

TEST(SolutionFile, EscapesNamesAndKeepsNamedRows) {
  scratch_dir dir;
  const std::string model_path = dir.path("a&b's.lp");
  mipshell_test::write_file(model_path, mipshell_test::read_file(fixture("names.lp")));
  const auto lines = solution_lines(dir, model_path);
  // The file name a&b's.lp has 8 characters; cutting them off leaves the folder with its slash, to
  // which the escaped name is added by hand.
  std::string escaped_path = model_path.substr(0, model_path.size() - 8) + "a&amp;b&apos;s.lp";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   problemName=\"" + escaped_path + "\""),
            lines.end());
  const auto variables = item_lines(lines, "variable", "value");
  // item_lines hands back names as they stand in the file, so the expected ones are in escaped
  // form.
  EXPECT_EQ(names_of(variables), (std::vector<std::string>{"a&amp;b", "q&quot;x", "it&apos;s"}));
  const auto constraints = item_lines(lines, "constraint", "slack");
  EXPECT_EQ(names_of(constraints), (std::vector<std::string>{"both", "c2", "cap"}));
  // The only optimum: q"x = 1, the others 0. cap: a&b + it's <= 3 has slack 3.
  static const struct {
    std::size_t row;
    const char* slack;
  } slacks[] = {{0, "0"}, {1, "0"}, {2, "3"}};
  // Slacks are compared as text, and at() throws on a missing row instead of reading beyond the
  // list.
  for (const auto& s : slacks)
    EXPECT_EQ(constraints.at(s.row).value, s.slack) << constraints.at(s.row).name;
  EXPECT_EQ(variables.at(1).value, "1");
}

TEST(SolutionFile, AnyProblemNameGivesWellFormedXml) {
  // The problem name is the model's file name as the read command gave it;
  // a file name may hold any byte but the slash and NUL.
  const std::string fffd = "\xEF\xBF\xBD";
  // A byte or sequence XML cannot hold becomes U+FFFD. Three control characters give three of
  // them, but the cut sequence E2 82 gives one for its two bytes. Valid UTF-8 and DEL pass
  // unchanged. When adding a case, note that a \x escape swallows all hex digits after it, so a
  // letter from a to f must not follow directly.
  const struct {
    std::string name;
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
    scratch_dir dir;
    const std::string model_path = dir.path(c.name);
    mipshell_test::write_file(model_path, mipshell_test::read_file(fixture("names.lp")));
    const auto lines = solution_lines(dir, model_path);
    // The folder is inserted unescaped, so the scratch path itself must hold no character that
    // needs escaping.
    const std::string expected = "   problemName=\"" + dir.root + "/" + c.escaped + "\"";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << c.escaped;
    // Looks at the whole document, where the search above proves only the one line.
    EXPECT_EQ(mipshell_test::xml_errors(dir.path("solution")), "") << c.escaped;
  }
}

TEST(SolutionFile, OverwritesKeepTheModeAndLongNamesCanBeWritten) {
  // 255 bytes is the longest file name common Linux file systems take, so writing through a
  // temporary file named by lengthening the target's name would fail here. Mode 0444 asks that
  // even a read-only file is replaced and stays read-only.
  static const struct {
    std::size_t name_length;
    int old_mode;  // of the file replaced, or -1 for none
  } cases[] = {{250, -1}, {255, -1}, {250, 0600}, {8, 0600}, {8, 0640}, {8, 0444}};
  for (const auto& c : cases) {
    scratch_dir dir;
    const std::string target = dir.path(std::string(c.name_length, 's'));
    if (c.old_mode >= 0) {
      mipshell_test::write_file(target, "old\n");
      // chmod sets the bits exactly, whereas a mode given at creation would be cut by the umask.
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.old_mode)), 0);
    }
    // The y line goes in only when there is an old file to confirm overwriting. The script has no
    // quit, so the end of input must also finish with status 0.
    const auto run = run_script("read " + fixture("names.lp") + "\nopt\nwrite " + target +
                                (c.old_mode >= 0 ? "\ny\n" : "\n"));
    EXPECT_EQ(run.status, 0) << c.name_length << run.log;
    struct stat status;
    ASSERT_EQ(::stat(target.c_str(), &status), 0) << c.name_length;
    // The umask can only be read by setting it, so it is zeroed and put back at once. It belongs
    // to the whole process: no other thread may create files in between.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A new file gets the usual default: with a umask of 022, 0666 becomes 0644.
    const mode_t expected = c.old_mode >= 0 ? static_cast<mode_t>(c.old_mode) : 0666 & ~mask;
    // 07777 strips the file type from st_mode, leaving the permission and special bits.
    EXPECT_EQ(status.st_mode & 07777, expected) << c.name_length << " " << std::oct << c.old_mode;
    EXPECT_EQ(objective_values(read_lines(target)), std::vector<std::string>{"1"});
    // Only the target may remain, so a temporary file left behind fails the test.
    EXPECT_EQ(dir.entries().size(), 1u) << c.name_length;
  }
}

// A row's position counts named rows too. In the second file row 1 finds c1 and c1_1 taken and
// becomes c1_2, row 3 becomes c3_1, row 5 becomes c5_1, and row 6 finds c6 free.
TEST(SolutionFile, NamesRowsTheFileLeftUnnamedByPosition) {
  static const struct {
    const char* file;
    std::vector<std::string> rows;
  } cases[] = {
      {"row_names.lp", {"c1", "r.6", "r.9", "c4", "c5"}},
      // c1 is a column and c1_1 a row, c3 a row and c5 the objective: the
      // unnamed rows in those places take the next name the file leaves free.
      {"row_name_collisions.lp", {"c1_2", "c3", "c3_1", "c1_1", "c5_1", "c6"}},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    const auto constraints =
        item_lines(solution_lines(dir, fixture(c.file)), "constraint", "slack");
    EXPECT_EQ(names_of(constraints), c.rows) << c.file;
  }
}

TEST(SolutionFile, WritesContinuousValuesInShortestExactForm) {
  scratch_dir dir;
  const auto lines = solution_lines(dir, fixture("continuous.lp"));
  // A model without integers reports "optimal", where a MIP reports "integer optimal solution".
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   solutionStatusString=\"optimal\""),
            lines.end());
  const auto variables = item_lines(lines, "variable", "value");
  const auto objective = objective_values(lines);
  ASSERT_EQ(objective.size(), 1u);
  static const struct {
    const char* name;
    double value;
  } expected[] = {{"x", 0.1}, {"y", 0.5}, {"z", 1.0 / 3.0}};
  ASSERT_EQ(variables.size(), std::size(expected));
  std::vector<std::string> texts;
  double sum = 0.0;
  for (std::size_t j = 0; j < variables.size(); ++j) {
    EXPECT_EQ(variables[j].name, expected[j].name);
    // The tolerance allows for rounding in the solver; 1/3 has no exact double in any case.
    EXPECT_NEAR(std::strtod(variables[j].value.c_str(), nullptr), expected[j].value, 1e-12)
        << expected[j].name;
    texts.push_back(variables[j].value);
    // The objective is the plain sum of the three, about 0.9333.
    sum += expected[j].value;
  }
  texts.push_back(objective[0]);
  EXPECT_NEAR(std::strtod(objective[0].c_str(), nullptr), sum, 1e-12);
  for (const std::string& text : texts) {
    std::string shortest;
    // Parsing a text and formatting it again must give the same text. The tolerance above would
    // let 0.10000000000000001 pass for 0.1; this comparison does not.
    mipshell::append_number(shortest, std::strtod(text.c_str(), nullptr));
    EXPECT_EQ(text, shortest);
  }
}

}  // namespace
