/*
 * Runs the shell for tests, either in this process on a script held in a string or as a separate
 * program reading a commands file, and picks apart what it leaves behind. Logs can be reduced to
 * the parts that are the same from run to run before they are compared. Lines of solution files
 * are parsed strictly, so a change of layout becomes a test failure. The fixture owns its scratch
 * folders and, after each test, has the XML files in them checked with xmllint.
 */
#include "tests/mipshell/test_support.h"

#include <filesystem>
#include <regex>
#include <sstream>

#include "mipshell/shell/shell.h"
#include "src/solver/outside_solver.h"
#include "tests/support/run_command.h"

namespace fs = std::filesystem;

namespace mipshell_test {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Replaces the varying rest of a summary line: "Solved in 0.12 s.\n" becomes "Solved in #.\n".
// Other lines are copied unchanged.
std::string with_summaries_masked(const std::string& log) {
  static const char* const openings[] = {"Solved in ", "Stopped after ", "No point found after ",
                                         "Searched in "};
  std::string masked;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    // One past the newline, so that each piece keeps its line end and the loop moves on; a last
    // line without a newline runs to the end of the log.
    end = end == std::string::npos ? log.size() : end + 1;
    const std::string line = log.substr(at, end - at);
    at = end;
    bool summary = false;
    for (const char* opening : openings) {
      if (line.rfind(opening, 0) == 0 && line.size() >= 2 && line[line.size() - 2] == '.') {
        masked += std::string(opening) + "#.\n";
        summary = true;
        break;
      }
    }
    if (!summary) masked += line;
  }
  return masked;
}

std::string without_search_progress(const std::string& log) {
  std::string kept;
  std::size_t at = 0;
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    end = end == std::string::npos ? log.size() : end + 1;
    // 8 is the length of "Search: ". The summary opening "Searched in " differs at the seventh
    // character and is kept.
    if (log.compare(at, 8, "Search: ") != 0) kept.append(log, at, end - at);
    at = end;
  }
  return kept;
}

ShellRun run_script(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream log;
  const int status = mipshell::run_shell(in, log);
  return {status, log.str()};
}

// The commands file is named without its folder, as the command itself runs there. set_up and
// arguments reach the command line unquoted, so set_up must end in its own separator, such as a
// space after a variable assignment.
mrd_test::CommandResult run_mipshell(const fs::path& folder, const std::string& input,
                                     const std::string& arguments, const std::string& set_up) {
  mrd_test::write_file((folder / kCommandsFile).string(), input);
  return mrd_test::run_in(folder.string(), set_up + mrd::shell_quote(MIPSHELL_EXE) + " " +
                                               arguments + " < " + kCommandsFile);
}

std::string xml_errors(const std::string& path) {
  const auto result = mrd_test::run_in(".", "xmllint --noout " + mrd::shell_quote(path));
  if (result.exit_status == 0) return "";
  return "xmllint exit status " + std::to_string(result.exit_status) + "\n" + result.out +
         result.err;
}

void expect_well_formed_xml_files(const mrd_test::ScratchDir& dir) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir.path(), error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string path = it->path().string();
    // Only files that begin with an XML declaration are checked; models and logs in the same
    // folder are passed over.
    if (mrd_test::read_file(path).rfind("<?xml", 0) != 0) continue;
    const std::string errors = xml_errors(path);
    if (!errors.empty()) ADD_FAILURE() << "not well-formed XML: " << path << "\n" << errors;
  }
}

// Each folder is held through its own pointer, so references returned earlier stay valid when
// dirs_ grows.
const mrd_test::ScratchDir& ShellFilesTest::new_scratch_dir() {
  dirs_.push_back(std::make_unique<mrd_test::ScratchDir>("mipshell-test"));
  return *dirs_.back();
}

// Runs after the test body, while dirs_ still holds the folders and their files.
void ShellFilesTest::TearDown() {
  for (const auto& dir : dirs_) expect_well_formed_xml_files(*dir);
}

// With kind "variable" and attribute "value", the line `  <variable name="x" index="0"
// value="3"/>` gives x, 0, 3 and an empty rest; further attributes land in the rest with their
// leading space. kind and attribute become part of the pattern, so characters special to regular
// expressions would act as such.
std::vector<ItemLine> item_lines(const std::vector<std::string>& lines, const std::string& kind,
                                 const std::string& attribute) {
  const std::regex layout("  <" + kind + " name=\"([^\"]*)\" index=\"([^\"]*)\" " + attribute +
                          "=\"([^\"]*)\"((?: [A-Za-z]+=\"[^\"]*\")*)/>");
  std::vector<ItemLine> items;
  for (const std::string& line : lines) {
    // The space after the kind keeps out longer tags such as a plural list element.
    if (line.find("<" + kind + " ") == std::string::npos) continue;
    std::smatch match;
    if (!std::regex_match(line, match, layout)) {
      ADD_FAILURE() << "badly laid out " << kind << " line: " << line;
      continue;
    }
    items.push_back({match[1], match[2], match[3], match[4]});
  }
  return items;
}

std::vector<std::string> objective_values(const std::vector<std::string>& lines) {
  const std::regex layout("[ \t]+objectiveValue=\"([^\"]*)\"");
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    std::smatch match;
    // The attribute must stand alone on an indented line; other lines are skipped without a
    // failure.
    if (std::regex_match(line, match, layout)) values.push_back(match[1]);
  }
  return values;
}

}  // namespace mipshell_test
