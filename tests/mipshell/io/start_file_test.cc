// The MIP start file: a plain list of names and values with comments, the
// XML solution file the shell writes (escaped names, only the variables'
// lines), and the exact message of each line it refuses and of a file
// that is not there.
#include "mipshell/io/start_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

using mipshell::StartEntry;

// "name=value@line" for each entry, so that a case states them on one line.
std::string listed(const std::vector<StartEntry>& entries) {
  std::string text;
  for (const StartEntry& e : entries) {
    if (!text.empty()) text += ' ';
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", e.value);
    text += e.name + '=' + value + '@' + std::to_string(e.line);
  }
  return text;
}

TEST(StartFile, ReadsThePlainListAndTheSolutionFile) {
  static const struct {
    const char* text;
    const char* entries;
  } cases[] = {
      {"x 1\ny 2.5\n", "x=1@1 y=2.5@2"},
      {"# a start\n\n  x\t-3   # the first\r\ny 1e3\n#z 4\n", "x=-3@3 y=1000@4"},
      {"x 1", "x=1@1"},
      {"", ""},
      {"   \n# nothing but a comment\n", ""},
      // The solution file: constraints and the header pass; names escaped
      // as the writer escapes them come back whole.
      {"<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<CPLEXSolution version=\"1.2\">\n"
       " <header\n   problemName=\"m.lp\"\n   objectiveValue=\"9\"/>\n"
       " <linearConstraints>\n"
       "  <constraint name=\"c1\" index=\"0\" slack=\"0\"/>\n"
       " </linearConstraints>\n"
       " <variables>\n"
       "  <variable name=\"x\" index=\"0\" value=\"2\"/>\n"
       "  <variable name=\"a&amp;b&lt;&quot;&#9;\" index=\"1\" value=\"-0.5\" reducedCost=\"0\" "
       "status=\"BS\"/>\n"
       " </variables>\n"
       "</CPLEXSolution>\n",
       "x=2@10 a&b<\"\t=-0.5@11"},
      {"\n  <variables>\n<variable name=\"x\" index=\"0\" value=\"1\"/>\n", "x=1@3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listed(mipshell::parse_start(c.text, "s.sol")), c.entries) << c.text;
  }
}

TEST(StartFile, RefusesAMalformedLineNamingIt) {
  static const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x 1\ny\n", "s.sol: cannot read: line 2: expected a name and a value, found 'y'"},
      {"x 1 2 # three\n", "s.sol: cannot read: line 1: expected a name and a value, found 'x 1 2'"},
      {"x one\n", "s.sol: cannot read: line 1: the value 'one' of 'x' is not a finite number"},
      {"x 1.5.2\n", "s.sol: cannot read: line 1: the value '1.5.2' of 'x' is not a finite number"},
      {"x inf\n", "s.sol: cannot read: line 1: the value 'inf' of 'x' is not a finite number"},
      {"x nan\n", "s.sol: cannot read: line 1: the value 'nan' of 'x' is not a finite number"},
      {"x 1\n\ny 2\nx 3\n",
       "s.sol: cannot read: line 4: 'x' is given a second time (first on line 1)"},
      {"<variables>\n <variable name=\"x\" index=\"0\"/>\n",
       "s.sol: cannot read: line 2: a <variable> without its name=\"...\" or value=\"...\""},
      {"<variables>\n <variable index=\"0\" value=\"1\"/>\n",
       "s.sol: cannot read: line 2: a <variable> without its name=\"...\" or value=\"...\""},
      {"<variables>\n <variable name=\"x\" index=\"0\" value=\"\"/>\n",
       "s.sol: cannot read: line 2: the value '' of 'x' is not a finite number"},
  };
  for (const auto& c : cases) {
    try {
      mipshell::parse_start(c.text, "s.sol");
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(StartFile, ReadsAFileAndNamesOneThatIsNotThere) {
  const mrd_test::ScratchDir dir("start-file");
  mrd_test::write_file(dir.file("s.txt"), "x 1\n# y 2\nz 3\n");
  EXPECT_EQ(listed(mipshell::read_start(dir.file("s.txt"))), "x=1@1 z=3@3");
  const std::string missing = dir.file("missing.sol");
  try {
    mipshell::read_start(missing);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open: No such file or directory");
  }
}

}  // namespace
