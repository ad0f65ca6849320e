// The names a pattern of `display` picks: a prefix without wildcards, the
// whole name with `*` and `?`.
#include "mipshell/shell/name_pattern.h"

#include <gtest/gtest.h>

namespace {

// One wildcard changes the rule from prefix to whole name: "x" picks "x12", but "x?" does not, as
// its one character leaves the 2 over. The empty pattern is a prefix of every name. In "x*1*2"
// against "x1a1b2" the first star can take nothing and the second "a1b".
TEST(NamePattern, PicksByPrefixOrByWholeName) {
  static const struct {
    const char* pattern;
    const char* name;
    bool picked;
  } cases[] = {
      {"", "x", true},
      {"", "", true},
      {"x", "x", true},
      {"x", "x12", true},
      {"x12", "x1", false},
      {"X", "x", false},
      {"y", "xy", false},
      {"*", "", true},
      {"*", "anything", true},
      {"x*", "x", true},
      {"x*", "x_1", true},
      {"x*", "yx", false},
      {"*x", "yx", true},
      {"*x", "xy", false},
      {"x?", "x1", true},
      {"x?", "x", false},
      {"x?", "x12", false},
      {"?", "", false},
      {"x*1", "x11", true},
      {"x*1", "x12", false},
      {"x*1*2", "x1a1b2", true},
      {"x*1*2", "x1a1b", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"x[1]*", "x[1]_2", true},
      {"?*?", "ab", true},
      {"?*?", "a", false},
  };
  for (const auto& c : cases) {
    // Quotes in the label keep an empty pattern or name visible when a case fails.
    EXPECT_EQ(mipshell::pattern_picks(c.pattern, c.name), c.picked)
        << '\'' << c.pattern << "' '" << c.name << '\'';
  }
}

TEST(NamePattern, TellsAWildcard) {
  // Brackets are ordinary characters here, so "x_1[2]" still picks by prefix.
  EXPECT_FALSE(mipshell::has_wildcard("x_1[2]"));
  EXPECT_TRUE(mipshell::has_wildcard("x*"));
  EXPECT_TRUE(mipshell::has_wildcard("?"));
}

}  // namespace
