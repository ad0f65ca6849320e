#include "solver/solution_variables.h"

#include <fstream>
#include <iostream>

#include "solver/unreadable_solution.h"

namespace mrd {
namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;

// The value text starts after `value="`.
constexpr std::string_view::size_type kValueOffset = 7;

// The name starts after the T at `family_pos` and ends two characters before
// "index" (its closing quote and the blank).
void append_row(std::string_view line, std::string_view::size_type family_pos,
                std::string_view::size_type index_pos, std::string_view::size_type value_pos,
                ResultTable& table) {
  if (family_pos == npos || index_pos == npos || family_pos >= index_pos) return;
  if (index_pos - family_pos < 3) return;
  if (value_pos == npos || value_pos + kValueOffset >= line.size()) return;
  table.push_back({std::string(line.substr(family_pos + 1, index_pos - family_pos - 3)),
                   std::string(1, line[value_pos + kValueOffset])});
}

}  // namespace

void read_variable_line(std::string_view line, ResultTable& reaction_table,
                        ResultTable& compound_table) {
  if (line.find("name") == npos) return;
  const auto index_pos = line.find("index");
  const auto value_pos = line.find("value");
  append_row(line, line.find("TR"), index_pos, value_pos, reaction_table);
  append_row(line, line.find("TC"), index_pos, value_pos, compound_table);
}

bool read_solution_variables(const std::string& file_name, ResultTable& reaction_table,
                             ResultTable& compound_table) {
  std::ifstream in(file_name);
  if (!in.is_open()) return false;
  reaction_table.clear();
  std::string line;
  while (std::getline(in, line)) read_variable_line(line, reaction_table, compound_table);
  return true;
}

void getres(const std::string& file_name, ResultTable& reaction_table,
            ResultTable& compound_table) {
  if (!read_solution_variables(file_name, reaction_table, compound_table)) {
    report_unreadable_solution();
  }
}

}  // namespace mrd
