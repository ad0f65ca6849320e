// Loading LP files: the reader's failures become one message with the file,
// line and reason, and rows the file left unnamed are told from named ones.
#include "lp_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "row_names.h"
#include "test_support.h"

namespace {

using mipshell_test::fixture;

TEST(ReadFailureReason, TakesLineAndReasonFromTheReadersMessage) {
  static const struct {
    const char* path;
    const char* output;
    const char* reason;
  } cases[] = {
      {"m.lp", "Reading problem data from 'm.lp'...\nm.lp:4: missing constraint sense\n",
       "line 4: missing constraint sense"},
      {"dir/a:b.lp", "dir/a:b.lp:12: symbol 'x' in wrong position\n",
       "line 12: symbol 'x' in wrong position"},
      {"m.lp", "other.lp:3: something\n", "other.lp:3: something"},
      {"m.lp", "m.lp:x: not a line number\nlast words\r\n", "last words"},
      {"m.lp", "", "the LP reader rejected the file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mipshell::read_failure_reason(c.path, c.output), c.reason) << c.output;
}

TEST(ReadLp, ReportsUnreadableFilesWithFileAndReason) {
  static const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {fixture("missing.lp"),
       "cannot open '" + fixture("missing.lp") + "': " + std::strerror(ENOENT)},
      {fixture("malformed.lp"),
       "cannot read '" + fixture("malformed.lp") + "': line 5: missing constraint sense"},
      {fixture(""), "cannot read '" + fixture("") + "': " + std::strerror(EISDIR)},
  };
  for (const auto& c : cases) {
    try {
      mipshell::read_lp(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.path;
    }
  }
}

TEST(ReadLp, KeepsTheFileNameAsGiven) {
  const std::string path = std::string(MIPSHELL_TEST_DATA) + "/./names.lp";
  EXPECT_EQ(mipshell::read_lp(path).file_name, path);
}

TEST(RowNames, RecognisesTheReadersGeneratedForm) {
  static const struct {
    const char* name;
    bool generated;
  } cases[] = {
      {"r.4", true},  {"r.123", true}, {"r.", false}, {"r.4a", false},
      {"R.4", false}, {"xr.4", false}, {"c4", false}, {"r4", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mipshell::is_generated_row_name(c.name), c.generated) << c.name;
}

TEST(RowNames, TellsRowsTheFileLeftUnnamed) {
  static const struct {
    const char* file;
    std::vector<bool> unnamed;
  } cases[] = {
      // both and cap are named; the row between them is not.
      {"names.lp", {false, true, false}},
      // A comment naming r.5, an objective named r.8 and a file-given r.9
      // that the reader also generates for a later row.
      {"row_names.lp", {true, false, false, true, true}},
      {"infeasible.lp", {false, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mipshell::read_lp(fixture(c.file)).unnamed_row, c.unnamed) << c.file;
}

}  // namespace
