#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "shell.h"

namespace fs = std::filesystem;

namespace mipshell_test {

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
