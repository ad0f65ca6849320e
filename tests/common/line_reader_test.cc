#include "src/common/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  mrd::for_each_line(in, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// The same lines as std::getline gives, for every shape a file can have.
TEST(ForEachLine, GivesTheLinesThatGetlineGives) {
  const std::string block_sized(1 << 16, 'x');
  static const std::string cases[] = {
      "",
      "\n",
      "\n\n",
      "one",
      "one\ntwo\n",
      "one\ntwo",
      "one\n\ntwo\n\n",
      std::string("nul\0inside\n\0\n", 13),
      "carriage\r\nreturn\r\n",
      block_sized,                                  // one line exactly a block long
      block_sized + "\n" + "after",                 // the terminator opens the next block
      std::string((1 << 16) - 1, 'y') + "\nz\n",    // the terminator ends the block
      std::string(3 * (1 << 16) + 5, 'w') + "\nv",  // a line over several blocks
  };
  for (const std::string& text : cases) {
    std::istringstream in(text);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    EXPECT_EQ(lines_of(text), expected) << text.substr(0, 40);
  }
}

}  // namespace
