#include "test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "shell.h"

namespace fs = std::filesystem;

namespace mipshell_test {

scratch_dir::scratch_dir() {
  std::string pattern = (fs::temp_directory_path() / "mipshell-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
  root = pattern;
}

scratch_dir::~scratch_dir() {
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

std::string scratch_dir::path(const std::string& name) const { return root + "/" + name; }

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

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return "";
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> read_lines(const std::string& path) {
  std::istringstream in(read_file(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool file_exists(const std::string& path) { return fs::exists(path); }

void write_file(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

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
