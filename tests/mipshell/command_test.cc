// Splitting input lines into a command word and its arguments.
#include "command.h"

#include <gtest/gtest.h>

namespace {

// Spaces, tabs and a trailing carriage return all count as blanks, and a run of them separates
// only once. A line of nothing but blanks is no error: it gives an empty name and no arguments.
TEST(Command, SplitsWordsAndDropsSurroundingBlanks) {
  static const struct {
    const char* line;
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"read min_reaction_damage.lp", "read", {"min_reaction_damage.lp"}},
      {"  write  out.sol \t sol\r", "write", {"out.sol", "sol"}},
      {"\topt\t", "opt", {}},
      {"quit\r", "quit", {}},
      {"", "", {}},
      {" \t \r", "", {}},
  };
  for (const auto& c : cases) {
    const mipshell::command parsed = mipshell::parse_command(c.line);
    EXPECT_EQ(parsed.name, c.name) << '"' << c.line << '"';
    EXPECT_EQ(parsed.args, c.args) << '"' << c.line << '"';
  }
}

// Only the ends are stripped, so "a  b" keeps both its spaces, while a line of carriage returns
// alone becomes empty.
TEST(Command, TrimKeepsInnerBlanks) {
  static const struct {
    const char* line;
    const char* trimmed;
  } cases[] = {
      {"  y \r", "y"},
      {"a  b", "a  b"},
      {"\r\r", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mipshell::trim(c.line), c.trimmed) << '"' << c.line << '"';
}

}  // namespace
