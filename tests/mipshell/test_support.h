// Helpers of the solver shell's tests: fixture paths, running the command
// loop on a script in the test's process or the built executable on it
// through /bin/sh, a test whose scratch folders have every XML file in them
// parsed before they go, and picking the item and objective lines out of a
// solution file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/mipshell/support/fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace mipshell_test {

// Tells whether part occurs in text, and how often (overlapping occurrences
// counted).
bool contains(const std::string& text, const std::string& part);
std::size_t count(const std::string& text, const std::string& part);

// `log` with the figures of each line that sums up a solve (opt's "Solved
// in 0.37 s: ...", "Stopped after ...", "No point found after ...",
// conflict's "Searched in ...") replaced by "#", as in "Solved in #.", so
// that a test can compare a whole log without the time.
std::string with_summaries_masked(const std::string& log);

// `log` without the progress lines of a search ("Search: 5 s, …"), which a
// solve writes every 5 s and so only where it runs that long.
std::string without_search_progress(const std::string& log);

struct ShellRun {
  int status;
  std::string log;
};

// Runs the command loop on script, with echo on as for redirected input.
ShellRun run_script(const std::string& script);

// The file in the folder of run_mipshell that holds the commands.
inline constexpr char kCommandsFile[] = "commands";

// Runs the built executable through /bin/sh in `folder`, as the tool starts
// it, with `arguments` and its standard input from kCommandsFile there, which
// is made to hold `input`, after the shell commands in `set_up` (as in
// "ulimit -f 4 && "). Throws std::runtime_error when the file cannot be written.
mrd_test::CommandResult run_mipshell(const std::filesystem::path& folder, const std::string& input,
                                     const std::string& arguments = "",
                                     const std::string& set_up = "");

// Parses the file at path with xmllint; returns "" when it is well-formed
// XML, else what xmllint said (or that it could not be run).
std::string xml_errors(const std::string& path);

// Parses every file below dir that begins as an XML document does ("<?xml")
// with xmllint; a file that is not well-formed fails the test.
void expect_well_formed_xml_files(const mrd_test::ScratchDir& dir);

// A test of the shell's files: its scratch folders live until the test ends,
// and then every solution file written in them is checked as above.
class ShellFilesTest : public ::testing::Test {
 protected:
  // A new empty scratch folder.
  const mrd_test::ScratchDir& new_scratch_dir();
  void TearDown() override;

 private:
  std::vector<std::unique_ptr<mrd_test::ScratchDir>> dirs_;
};

// One constraint or variable line of a solution file: the three attributes,
// and what follows them before the line's "/>" (the LP's dual and status).
struct ItemLine {
  std::string name;
  std::string index;
  std::string value;
  std::string rest;
};

// The lines of kind ("constraint" or "variable") with the exact layout
// '  <kind name="N" index="I" attr="V"/>', in file order, where further
// attributes ' a="..."' may stand before the "/>". Lines of that kind in any
// other layout are reported as test failures.
std::vector<ItemLine> item_lines(const std::vector<std::string>& lines, const std::string& kind,
                                 const std::string& attribute);

// The values of all objective lines: blanks, objectiveValue="V", end of line.
std::vector<std::string> objective_values(const std::vector<std::string>& lines);

}  // namespace mipshell_test
