// The guess offered for a mistyped name: the edit distance, the nearest
// name within the allowed distance, the first of those equally near.
#include "mipshell/shell/nearest_name.h"

#include <gtest/gtest.h>

namespace {

TEST(NearestName, CountsInsertionsDeletionsAndSubstitutions) {
  static const struct {
    const char* a;
    const char* b;
    std::size_t distance;
  } cases[] = {
      {"", "", 0},
      {"", "abc", 3},
      {"abc", "", 3},
      {"read", "read", 0},
      {"reed", "read", 1},
      {"wrte", "write", 1},
      {"writee", "write", 1},
      {"optimise", "optimize", 1},
      {"kitten", "sitting", 3},
      {"ab", "ba", 2},
      {"flaw", "lawn", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mipshell::edit_distance(c.a, c.b), c.distance) << c.a << " " << c.b;
  }
}

TEST(NearestName, OffersOnlyANameCloseEnough) {
  const std::vector<std::string_view> names = {"read", "opt", "optimize", "write", "display"};
  static const struct {
    const char* word;
    const char* nearest;  // "" for none
  } cases[] = {
      {"optimise", "optimize"},
      {"reed", "read"},
      {"rad", "read"},
      {"opr", "opt"},
      {"wirte", ""},  // two edits in a word of five letters
      {"dsplay", "display"},
      {"dispaly", "display"},  // two edits, seven letters
      {"x", ""},
      {"", ""},
      {"frobnicate", ""},
      {"rite", "write"},  // one edit from write, more from read
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> found = mipshell::nearest_name(c.word, names);
    EXPECT_EQ(found.value_or(""), c.nearest) << c.word;
  }
  // Equally near: the first of the names.
  EXPECT_EQ(mipshell::nearest_name("ab", {"ax", "xb"}).value_or(""), "ax");
}

TEST(NearestName, AppendsTheGuessToTheMessage) {
  EXPECT_EQ(mipshell::with_suggestion("unknown 'reed'", "reed", {"read", "write"}),
            "unknown 'reed'; did you mean 'read'?");
  EXPECT_EQ(mipshell::with_suggestion("unknown 'zzz'", "zzz", {"read", "write"}), "unknown 'zzz'");
}

}  // namespace
