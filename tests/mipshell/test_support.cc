#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "shell.h"
#include "support/run_command.h"

namespace fs = std::filesystem;

namespace mipshell_test {

scratch_dir::~scratch_dir() {
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string path = it->path().string();
    if (read_file(path).rfind("<?xml", 0) != 0) continue;
    const std::string errors = xml_errors(path);
    if (!errors.empty()) ADD_FAILURE() << "not well-formed XML: " << path << "\n" << errors;
  }
}

std::string xml_errors(const std::string& path) {
  const auto result = mrd_test::run_in(".", "xmllint --noout " + mrd_test::quoted(path));
  if (result.exit_status == 0) return "";
  return "xmllint exit status " + std::to_string(result.exit_status) + "\n" + result.out +
         result.err;
}

std::vector<std::string> scratch_dir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string fixture(const std::string& name) {
  return std::string(MIPSHELL_TEST_DATA) + "/" + name;
}

bool file_exists(const std::string& path) { return fs::exists(path); }

shell_run run_script(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream log;
  const int status = mipshell::run_shell(in, log);
  return {status, log.str()};
}

std::vector<item_line> item_lines(const std::vector<std::string>& lines, const std::string& kind,
                                  const std::string& attribute) {
  const std::regex layout("  <" + kind + " name=\"([^\"]*)\" index=\"([^\"]*)\" " + attribute +
                          "=\"([^\"]*)\"/>");
  std::vector<item_line> items;
  for (const std::string& line : lines) {
    if (line.find("<" + kind + " ") == std::string::npos) continue;
    std::smatch match;
    if (!std::regex_match(line, match, layout)) {
      ADD_FAILURE() << "badly laid out " << kind << " line: " << line;
      continue;
    }
    items.push_back({match[1], match[2], match[3]});
  }
  return items;
}

std::vector<std::string> objective_values(const std::vector<std::string>& lines) {
  const std::regex layout("[ \t]+objectiveValue=\"([^\"]*)\"");
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_match(line, match, layout)) values.push_back(match[1]);
  }
  return values;
}

}  // namespace mipshell_test
