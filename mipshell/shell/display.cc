#include "mipshell/shell/display.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/io/number_format.h"
#include "mipshell/io/value_text.h"

namespace mipshell {

void show_problem(std::ostream& out, const Model& m) {
  int binary = 0;
  for (const ColumnKind kind : m.column_kind) binary += kind == ColumnKind::binary ? 1 : 0;
  double smallest = 0, largest = 0;
  for (const double value : m.rows.value) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0) continue;
    if (smallest == 0 || magnitude < smallest) smallest = magnitude;
    largest = std::max(largest, magnitude);
  }
  std::string range = "none";
  if (largest > 0) {
    range.clear();
    append_number(range, smallest);
    range += " to ";
    append_number(range, largest);
    range += " in magnitude";
  }
  out << "Problem '" << m.file_name << "':\n"
      << "  rows          " << m.row_count() << '\n'
      << "  columns       " << m.column_count() << " (" << integer_column_count(m) << " integer, "
      << binary << " binary)\n"
      << "  non-zeros     " << m.rows.entries() << '\n'
      << "  coefficients  " << range << '\n';
}

void show_objective(std::ostream& out, const Solution& solution) {
  std::string objective;
  append_objective(objective, solution);
  out << "Objective value: " << objective << '\n';
}

void show_variables(std::ostream& out, const Model& m, const Solution& solution,
                    std::string_view prefix) {
  std::vector<std::pair<std::string_view, std::string>> rows;
  std::size_t width = 13;  // "Variable Name"
  const int columns = m.column_count();
  for (int j = 0; j < columns; ++j) {
    const std::string_view name = m.column_names[j];
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::string value;
    append_column_value(value, m, solution, j);
    rows.emplace_back(name, std::move(value));
    width = std::max(width, name.size());
  }
  if (rows.empty()) {
    out << "No variable name begins with '" << prefix << "'.\n";
    return;
  }
  const auto line = [&](std::string_view name, std::string_view value) {
    out << name << std::string(width + 2 - name.size(), ' ') << value << '\n';
  };
  line("Variable Name", "Solution Value");
  for (const auto& [name, value] : rows) line(name, value);
}

}  // namespace mipshell
