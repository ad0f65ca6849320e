#include "mipshell/shell/display.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/io/value_text.h"

namespace mipshell {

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
