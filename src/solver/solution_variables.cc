#include "min_reaction_damage/solver/solution_variables.h"

#include <fstream>
#include <iostream>

#include "src/common/line_reader.h"

namespace mrd {
namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;

// The value text starts after `value="`.
constexpr std::string_view::size_type kValueOffset = 7;

// Appends the row of the variable whose name starts at `family_pos`: the name
// runs from after its T to two characters before "index" (the closing quote
// and the blank), the value is the first character of the value text. The
// first "value" of the line is searched only here, for lines that give a row.
void append_row(std::string_view line, std::string_view::size_type family_pos,
                std::string_view::size_type index_pos, ResultTable& table) {
  if (family_pos == npos || index_pos - family_pos < 3) return;
  const auto value_pos = line.find("value");
  if (value_pos == npos || value_pos + kValueOffset >= line.size()) return;
  ResultRow row;
  row.reserve(2);
  row.emplace_back(line.substr(family_pos + 1, index_pos - family_pos - 3));
  row.emplace_back(1, line[value_pos + kValueOffset]);
  table.push_back(std::move(row));
}

}  // namespace

// "TR" or "TC" counts only where its first occurrence on the line stands
// before the first "index", so it is searched for in the part before it
// alone: a match there is the first on the line, and none there means the
// first one stands later.
void read_variable_line(std::string_view line, ResultTable& reaction_table,
                        ResultTable& compound_table) {
  if (line.find("name") == npos) return;
  const auto index_pos = line.find("index");
  if (index_pos == npos) return;
  // One walk over the T's before "index" finds the first TR and the first TC.
  auto tr_pos = npos;
  auto tc_pos = npos;
  for (auto t = line.find('T'); t < index_pos && (tr_pos == npos || tc_pos == npos);
       t = line.find('T', t + 1)) {
    if (line[t + 1] == 'R' && tr_pos == npos) tr_pos = t;
    if (line[t + 1] == 'C' && tc_pos == npos) tc_pos = t;
  }
  append_row(line, tr_pos, index_pos, reaction_table);
  append_row(line, tc_pos, index_pos, compound_table);
}

bool read_solution_variables(const std::string& file_name, ResultTable& reaction_table,
                             ResultTable& compound_table) {
  std::ifstream in(file_name);
  if (!in.is_open()) return false;
  reaction_table.clear();
  for_each_line(
      in, [&](std::string_view line) { read_variable_line(line, reaction_table, compound_table); });
  return true;
}

void getres(const std::string& file_name, ResultTable& reaction_table,
            ResultTable& compound_table) {
  if (!read_solution_variables(file_name, reaction_table, compound_table)) {
    report_unreadable_solution();
  }
}

void report_unreadable_solution() { std::cout << "cannot open cplexres" << std::endl; }

}  // namespace mrd
