// Loading LP files: the reader's failures become one message with the file,
// line and reason, files cut short and files that are not regular files are
// refused, the reader's warnings reach the log, and rows the file left
// unnamed are told from named ones in time linear in the file's size.
#include "mipshell/model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "tests/mipshell/test_support.h"

namespace {

using mipshell_test::fixture;
using mipshell_test::run_script;
using mrd_test::read_file;
using mrd_test::write_file;

// The message of the error that reading path gives, or "" when it reads.
std::string read_error(const std::string& path) {
  try {
    mipshell::read_lp_glpk(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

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
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string fifo = dir.file("fifo.lp");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {fixture("missing.lp"), fixture("missing.lp") + ": cannot open: " + std::strerror(ENOENT)},
      {fixture("malformed.lp"),
       fixture("malformed.lp") + ": cannot read: line 5: missing constraint sense"},
      {fixture(""), fixture("") + ": cannot read: " + std::strerror(EISDIR)},
      // Endless input, no input at all, and a FIFO without a writer, which
      // must not make the read wait.
      {"/dev/zero", "/dev/zero: cannot read: not a regular file"},
      {"/dev/null", "/dev/null: cannot read: not a regular file"},
      {fifo, fifo + ": cannot read: not a regular file"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.path), c.message) << c.path;
}

TEST(ReadLp, RefusesEveryPrefixOfAModelThatLacksItsEnd) {
  const std::string text = read_file(fixture("min_reaction_damage.lp"));
  const std::size_t end_keyword = text.rfind("\nEnd");
  ASSERT_NE(end_keyword, std::string::npos);
  const std::size_t shortest_whole = end_keyword + 4;  // up to "End" without its line end
  ASSERT_GT(text.size(), shortest_whole);
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string path = dir.file("cut.lp");
  for (std::size_t size = 0; size <= text.size(); ++size) {
    write_file(path, text.substr(0, size));
    const std::string error = read_error(path);
    if (size >= shortest_whole)
      EXPECT_EQ(error, "") << size;
    else
      EXPECT_NE(error, "") << size << ": " << text.substr(0, size);
  }
}

TEST(ReadLp, SaysWhereAFileCutShortEnds) {
  const std::string text = read_file(fixture("min_reaction_damage.lp"));
  auto after_line = [&text](int lines) {
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
    return at;
  };
  static const struct {
    int whole_lines;   // the prefix holds this many lines ...
    const char* more;  // ... and then the start of the next one
    int line;          // the line that the message names
  } cases[] = {
      {30, "", 30},
      {41, "TR", 42},  // within the Binary section: would declare a column "TR"
      // Within the closing keyword, which GLPK's reader would take as it is.
      {69, "E", 70},
      {69, "En", 70},
  };
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string path = dir.file("cut.lp");
  for (const auto& c : cases) {
    const std::string prefix = text.substr(0, after_line(c.whole_lines));
    const std::string next_line = text.substr(prefix.size(), std::strlen(c.more));
    ASSERT_EQ(next_line, c.more) << c.whole_lines;
    write_file(path, prefix + c.more);
    EXPECT_EQ(read_error(path), path + ": cannot read: line " + std::to_string(c.line) +
                                    ": the file ends without the keyword 'end'; it may be cut "
                                    "short")
        << c.whole_lines << c.more;
  }
}

TEST(ReadLp, AFileCutShortKeepsTheEarlierModel) {
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string cut = dir.file("cut.lp");
  const std::string text = read_file(fixture("names.lp"));
  write_file(cut, text.substr(0, text.rfind("End")));
  const auto run =
      run_script("read " + fixture("min_reaction_damage.lp") + "\nread " + cut + "\nopt\nquit\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.log.find("Error: " + cut + ": cannot read: line 9: "), std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("Integer optimal solution found; objective 3.\n"), std::string::npos)
      << run.log;
}

TEST(ReadLp, ShowsTheReadersWarningsOnTheLog) {
  const std::string path = fixture("reader_warnings.lp");
  std::vector<std::string> warnings;
  mipshell::read_lp_glpk(path, &warnings);
  const std::vector<std::string> expected = {
      "line 8: upper bound of variable 'x' redefined",
      "line 9: missing final end of line",
  };
  EXPECT_EQ(warnings, expected);
  const auto run = run_script("read " + path + "\nopt\n");
  EXPECT_EQ(run.status, 0) << run.log;
  std::string lines;
  for (const std::string& w : expected) lines += "Warning: '" + path + "': " + w + "\n";
  lines += "Read '" + path + "': 1 row, 1 column (0 integer).\n";
  EXPECT_NE(run.log.find(lines), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("Optimal solution found; objective 1.\n"), std::string::npos) << run.log;
}

TEST(ReadLp, RefusesAFileNameHoldingANul) {
  static const struct { const char* command; } cases[] = {{"read"}, {"write"}};
  for (const auto& c : cases) {
    // The part before the NUL names a file that exists and would be read.
    const std::string script = "read " + fixture("names.lp") + "\nopt\n" + c.command + " " +
                               fixture("names.lp") + std::string(1, '\0') + "x\n";
    const auto run = run_script(script);
    EXPECT_EQ(run.status, 1) << c.command;
    EXPECT_NE(run.log.find("Error: a file name cannot hold a NUL character\n"), std::string::npos)
        << c.command << run.log;
  }
}

TEST(ReadFailureReason, PassesOverWarnings) {
  EXPECT_EQ(mipshell::read_failure_reason(
                "m.lp", "m.lp:3: warning: upper bound of variable 'x' redefined\nm.lp:4: bad\n"),
            "line 4: bad");
}

TEST(ReadLp, KeepsTheFileNameAsGiven) {
  const std::string path = std::string(MIPSHELL_TEST_DATA) + "/./names.lp";
  EXPECT_EQ(mipshell::read_lp_glpk(path).file_name, path);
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
      // A comment after a term of the row that the reader names r.7.
      {"row_name_collisions.lp", {true, false, true, false, true, true}},
      {"infeasible.lp", {false, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mipshell::read_lp_glpk(fixture(c.file)).unnamed_row, c.unnamed) << c.file;
}

TEST(RowNames, ReadsALongCommentOfNameLikeTextInLinearTime) {
  // 10^6 copies of "r.1:" on one comment line: a scan that looks back over
  // the line for every colon takes minutes; a linear one, milliseconds.
  mrd_test::ScratchDir dir("mipshell-test");
  const std::string path = dir.file("comment.lp");
  std::string text = "\\ ";
  for (int i = 0; i < 1000000; ++i) text += "r.1:";
  text += "\nMinimize\n obj: x\nSubject To\n x >= 1\n r.1: x <= 2\nEnd\n";
  write_file(path, text);
  const auto start = std::chrono::steady_clock::now();
  const auto m = mipshell::read_lp_glpk(path);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took.count(), 5.0);
  EXPECT_EQ(m.unnamed_row, (std::vector<bool>{true, false}));
}

}  // namespace
