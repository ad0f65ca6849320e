// What Tab offers for the word being typed: commands, settings, topics and
// parts by where the word stands, file names elsewhere.
#include "mipshell/shell/completion.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(Completion, OffersTheNamesExpectedWhereTheWordStands) {
  static const struct {
    // The line up to the word, closing blank included. After "d s " the word "v" gives variables,
    // so that s is taken as solution although settings and sensitivity begin with it too.
    const char* before;
    const char* word;
    // Compared as a vector, so order counts: "t" must give timelimit before threads.
    Names names;
  } cases[] = {
      {"", "op", {"opt", "optimize"}},
      {"  ", "w", {"write"}},
      {"", "zz", {}},
      {"help ", "c", {"conflict"}},
      {"help opt ", "", {}},
      {"opt ", "r", {"relaxation"}},
      {"optimize ", "", {"relaxation"}},
      {"opt relaxation ", "", {}},
      {"set ", "t", {"timelimit", "threads"}},
      {"s ", "e", {"engine"}},
      {"set timelimit ", "", {}},
      {"display ", "s", {"settings", "solution", "sensitivity"}},
      {"display ", "se", {"settings", "sensitivity"}},
      {"d ", "p", {"problem"}},
      {"display solution ", "", {"objective", "variables", "constraints", "quality"}},
      {"d s ", "v", {"variables"}},
      {"display settings ", "", {}},
  };
  for (const auto& c : cases) {
    const std::optional<Names> found = mipshell::complete_word(c.before, c.word);
    // An empty list, as for "zz", still holds a value; stopping here keeps *found from being read
    // without one.
    ASSERT_TRUE(found.has_value()) << '"' << c.before << "\" " << c.word;
    EXPECT_EQ(*found, c.names) << '"' << c.before << "\" " << c.word;
  }
}

TEST(Completion, LeavesFileNamesToTheEditor) {
  // No value even after a finished file name, inside an open quote or after an unknown command,
  // whereas "help opt " gives an empty list.
  for (const char* before : {"read ", "write ", "write out.sol ", "read \"my ", "frobnicate "}) {
    EXPECT_FALSE(mipshell::complete_word(before, "m").has_value()) << before;
  }
}

}  // namespace
