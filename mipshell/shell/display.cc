#include "mipshell/shell/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mipshell/io/number_format.h"
#include "mipshell/io/value_text.h"

namespace mipshell {

namespace {

// The shortest decimal form of `v` that reads back to `v`, an integer below
// 10^15 without exponent (10, not 1e+01).
std::string number(double v) {
  if (v == 0) return "0";
  char text[32];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
}

// Row `i`'s terms written out ("2 x - y", "0" for none), or their count
// beyond 10.
std::string expression(const Model& m, int i) {
  const std::size_t begin = m.rows.begin(i), end = m.rows.end(i);
  if (end - begin > 10) return "(" + std::to_string(end - begin) + " terms)";
  if (begin == end) return "0";
  std::string text;
  for (std::size_t k = begin; k < end; ++k) {
    const double a = m.rows.value[k];
    if (k == begin) {
      text += a < 0 ? "-" : "";
    } else {
      text += a < 0 ? " - " : " + ";
    }
    if (std::fabs(a) != 1) text += number(std::fabs(a)) + " ";
    text += m.column_names[m.rows.column[k]];
  }
  return text;
}

std::string row_line(const Model& m, int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  std::string line = std::string(m.row_names[i]) + ": ";
  const std::string terms = expression(m, i);
  switch (m.row_sense[k]) {
    case RowSense::less_equal:
      return line + terms + " <= " + number(m.row_upper[k]);
    case RowSense::greater_equal:
      return line + terms + " >= " + number(m.row_lower[k]);
    case RowSense::equal:
      return line + terms + " = " + number(m.row_lower[k]);
    case RowSense::ranged:
      return line + number(m.row_lower[k]) + " <= " + terms + " <= " + number(m.row_upper[k]);
    case RowSense::free:
      break;
  }
  return line + terms + " free";
}

}  // namespace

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

std::vector<std::string> conflict_lines(const Model& m, const Conflict& c) {
  std::vector<std::string> lines;
  for (const int i : c.rows) lines.push_back(row_line(m, i));
  std::size_t lower = 0, upper = 0;
  while (lower < c.lower_bounds.size() || upper < c.upper_bounds.size()) {
    const bool take_lower =
        upper == c.upper_bounds.size() ||
        (lower < c.lower_bounds.size() && c.lower_bounds[lower] <= c.upper_bounds[upper]);
    const int j = take_lower ? c.lower_bounds[lower++] : c.upper_bounds[upper++];
    const std::size_t k = static_cast<std::size_t>(j);
    lines.push_back(std::string(m.column_names[j]) + (take_lower ? " >= " : " <= ") +
                    number(take_lower ? m.column_lower[k] : m.column_upper[k]));
  }
  return lines;
}

}  // namespace mipshell
