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
#include "mipshell/shell/name_pattern.h"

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

// The integer columns that can take only 0 or 1: those whose bounds lie
// within [0, 1], whether declared binary or integer. A column declared
// binary that its bounds let take other values is not one.
int binary_column_count(const Model& m) {
  int binary = 0;
  for (int j = 0; j < m.column_count(); ++j) {
    const bool within_unit = m.column_lower[j] >= 0 && m.column_upper[j] <= 1;
    binary += is_integer_kind(m.column_kind[j]) && within_unit ? 1 : 0;
  }
  return binary;
}

}  // namespace

void show_problem(std::ostream& out, const Model& m) {
  const int binary = binary_column_count(m);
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
  append_objective(objective, solution, Precision::readable);
  out << "Objective value: " << objective << '\n';
}

namespace {

std::string readable(double value) {
  std::string text;
  append_readable_number(text, value);
  return text;
}

// A table with a heading line, each column as wide as its widest cell and
// two spaces apart, the last column not padded.
class Table {
 public:
  explicit Table(std::vector<std::string> heading) { add(std::move(heading)); }
  void add(std::vector<std::string> cells) { lines_.push_back(std::move(cells)); }
  bool has_body() const { return lines_.size() > 1; }
  void print(std::ostream& out) const {
    std::vector<std::size_t> width(lines_.front().size(), 0);
    for (const auto& cells : lines_) {
      for (std::size_t k = 0; k < cells.size(); ++k) width[k] = std::max(width[k], cells[k].size());
    }
    for (const auto& cells : lines_) {
      for (std::size_t k = 0; k + 1 < cells.size(); ++k) {
        out << cells[k] << std::string(width[k] + 2 - cells[k].size(), ' ');
      }
      out << cells.back() << '\n';
    }
  }

 private:
  std::vector<std::vector<std::string>> lines_;
};

// What a table of `noun`s ("variable") shows of the first `count` of
// `names`: for each picked name the line that `make_line` gives, those whose
// first figure reads "0" left out unless `choice.all`, then a line counting
// these as `zero` ("at 0"); or, when no name is picked, a line saying so.
template <typename MakeLine>
void show_table(std::ostream& out, const std::string& noun, const std::string& zero,
                const NameList& names, int count, const TableChoice& choice, Table table,
                const MakeLine& make_line) {
  bool picked = false;
  int hidden = 0;
  for (int k = 0; k < count; ++k) {
    const std::string_view name = names[k];
    if (!pattern_picks(choice.pattern, name)) continue;
    picked = true;
    std::vector<std::string> cells = make_line(k);
    if (!choice.all && cells[1] == "0") {
      ++hidden;
      continue;
    }
    table.add(std::move(cells));
  }
  if (!picked) {
    out << "No " << noun << " name " << (has_wildcard(choice.pattern) ? "matches" : "begins with")
        << " '" << choice.pattern << "'.\n";
    return;
  }
  if (table.has_body()) table.print(out);
  if (hidden > 0) {
    std::string command = "display solution " + noun + "s";
    if (!choice.pattern.empty()) command += " " + std::string(choice.pattern);
    out << '(' << hidden << ' ' << noun << (hidden == 1 ? " " : "s ") << zero << " not shown; '"
        << command << " all' shows " << (hidden == 1 ? "it" : "them") << ")\n";
  }
}

}  // namespace

void show_variables(std::ostream& out, const Model& m, const Solution& solution,
                    const TableChoice& choice) {
  const bool lp = !solution.column_reduced_cost.empty();
  std::vector<std::string> heading{"Variable Name", "Solution Value"};
  if (lp) heading.emplace_back("Reduced Cost");
  show_table(
      out, "variable", "at 0", m.column_names, m.column_count(), choice, Table(std::move(heading)),
      [&](int j) {
        std::vector<std::string> cells{std::string(m.column_names[j]), ""};
        append_column_value(cells[1], m, solution, j, Precision::readable);
        if (lp) {
          cells.push_back(readable(solution.column_reduced_cost[static_cast<std::size_t>(j)]));
        }
        return cells;
      });
}

void show_constraints(std::ostream& out, const Model& m, const Solution& solution,
                      const TableChoice& choice) {
  const bool lp = !solution.row_dual.empty();
  std::vector<std::string> heading{"Constraint Name", "Activity", "Slack"};
  if (lp) heading.emplace_back("Dual");
  show_table(out, "constraint", "of activity 0", m.row_names, m.row_count(), choice,
             Table(std::move(heading)), [&](int i) {
               const double activity = solution.row_activity[static_cast<std::size_t>(i)];
               std::vector<std::string> cells{std::string(m.row_names[i]), readable(activity),
                                              readable(row_slack(m, i, activity))};
               if (lp) cells.push_back(readable(solution.row_dual[static_cast<std::size_t>(i)]));
               return cells;
             });
}

void show_quality(std::ostream& out, const Solution& solution) {
  const SolutionQuality& q = solution.quality;
  out << "Largest bound violation:        " << readable(q.max_bound_violation)
      << " (relative to the bound, or to 1 if larger)\n"
      << "Largest row violation:          " << readable(q.max_row_violation)
      << " (relative to the row's bound or largest term, or to 1 if larger)\n"
      << "Largest integrality violation:  " << readable(q.max_integrality_violation)
      << " (distance to the nearest integer)\n";
  if (!std::isnan(q.max_dual_residual)) {
    out << "Largest dual residual:          " << readable(q.max_dual_residual)
        << " (stationarity, relative to the gradient's largest term, or to 1 if larger)\n";
  }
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
