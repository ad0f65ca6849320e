/*
 * Compares the exact text of two writers: write_report, which fills a C++ stream, and
 * write_timing_line, which prints to a C FILE that timing_line catches in memory.
 */
#include "src/main/pipeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

TEST(WriteReport, ListsBothTablesWithIndicesFromZeroInEach) {
  // Cells are joined with no separator: row 0, {"R1", "0"}, becomes "getsol 0row: R10", which is
  // R1 followed by 0. The index starts again at 0 for the compounds.
  const mrd::ResultTable reactions = {{"R1", "0"}, {"R2", "0"}, {"R3", "1"}};
  const mrd::ResultTable compounds = {{"C1", "1"}, {"C2", "0"}, {"C3", "0"}};
  std::ostringstream out;
  mrd::write_report(out, reactions, compounds);
  EXPECT_EQ(out.str(),
            "getsol 0row: R10\n"
            "getsol 1row: R20\n"
            "getsol 2row: R31\n"
            "getsol 0row: C11\n"
            "getsol 1row: C20\n"
            "getsol 2row: C30\n");
}

// Only a table without rows writes nothing; a row without cells, or with empty ones, still gets
// its index prefix and a line end.
TEST(WriteReport, EmptyTableWritesNothingAndRowsOfAnyLengthAreJoined) {
  static const struct {
    mrd::ResultTable reactions;
    mrd::ResultTable compounds;
    const char* expected;
  } cases[] = {
      {{}, {}, ""},
      {{}, {{"C4", "-"}}, "getsol 0row: C4-\n"},
      {{{"R12", "1"}}, {}, "getsol 0row: R121\n"},
      {{{}, {"a", "b", "c"}, {"", ""}}, {}, "getsol 0row: \ngetsol 1row: abc\ngetsol 2row: \n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    mrd::write_report(out, c.reactions, c.compounds);
    EXPECT_EQ(out.str(), c.expected);
  }
}

std::string timing_line(std::int32_t clicks) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  mrd::write_timing_line(out, clicks);
  // The stream must be closed before text and size are read, since open_memstream brings them up
  // to date only on a flush or close. The buffer is then the caller's to free.
  std::fclose(out);
  std::string line(text, size);
  std::free(text);
  return line;
}

// The 65536 case tells the precisions apart: the float nearest to 65.536 prints as 65.536003,
// where a double would print 65.536000.
TEST(WriteTimingLine, DividesInSinglePrecision) {
  static const struct {
    std::int32_t clicks;
    const char* line;
  } cases[] = {
      {0, "It took me 0 clicks (0.000000 seconds).\n"},
      {1234, "It took me 1234 clicks (1.234000 seconds).\n"},
      {65536, "It took me 65536 clicks (65.536003 seconds).\n"},
      {-1, "It took me -1 clicks (-0.001000 seconds).\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(timing_line(c.clicks), c.line) << c.clicks;
}

}  // namespace
