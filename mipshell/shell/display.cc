/*
 * Turns a model, its solution or a conflict into text for the log. The tables of variables,
 * constraints and sensitivity ranges share one path: a function that builds the cells of one line
 * is handed to show_table, which filters by name and value and collects the lines in a Table,
 * printed at the end because column widths depend on all of them. Conflict members take another
 * path and use number(), which keeps full precision, where the tables round through readable().
 * Solution vectors are indexed by the model's rows and columns, so both must belong together.
 */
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
  // Negative zero also compares equal to 0 and ends here; "%.0f" would print it as "-0".
  if (v == 0) return "0";
  char text[32];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
  }
  // Tries ever more digits until the text reads back exactly: 0.125 gives 0.1, then 0.12, then
  // 0.125 and stops. Seventeen significant digits suffice for a finite double, so the last round
  // needs no fallback.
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
    // The sign is written apart from the magnitude, directly before the first term and between
    // blanks before later ones, so the coefficients -1 and 2.5 on x and y give "-x + 2.5 y".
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

// The row's sense, not the values of its bounds, picks the form, and just the bounds that form
// needs are read; an equality takes its right-hand side from row_lower. A free row leaves the
// switch and gets the word "free" after its terms.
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
    // Both bounds are tested, so an integer column fixed at 0 or at 1 counts as well, while one
    // with bounds 0 and 3 does not.
    const bool within_unit = m.column_lower[j] >= 0 && m.column_upper[j] <= 1;
    binary += is_integer_kind(m.column_kind[j]) && within_unit ? 1 : 0;
  }
  return binary;
}

// "1 term", "12 terms".
std::string counted(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The quadratic parts of `m` and their sizes, as display problem gives them:
// "objective (12 terms), 3 rows (40 terms)".
std::string quadratic_parts(const Model& m) {
  std::string parts;
  if (!m.objective_quadratic.empty()) {
    parts = "objective (" + counted(m.objective_quadratic.size(), "term") + ")";
  }
  if (!m.quadratic_rows.empty()) {
    if (!parts.empty()) parts += ", ";
    parts += counted(static_cast<std::size_t>(m.quadratic_rows.size()), "row") + " (" +
             counted(m.quadratic_rows.terms.size(), "term") + ")";
  }
  return parts;
}

}  // namespace

void show_problem(std::ostream& out, const Model& m) {
  const int binary = binary_column_count(m);
  // Zero stands for "nothing seen yet" in both, which works because stored zeros are skipped in
  // the loop. The values 0, -3 and 0.5 give 0.5 as smallest and 3 as largest; if largest is still
  // 0 afterwards, the range stays "none". Only the linear row entries are scanned, not the
  // objective or quadratic terms.
  double smallest = 0, largest = 0;
  for (const double value : m.rows.value) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0) continue;
    if (smallest == 0 || magnitude < smallest) smallest = magnitude;
    largest = std::max(largest, magnitude);
  }
  std::string range = "none";
  if (largest > 0) {
    // append_number adds to the end of the string, so the default word has to go first.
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
  if (has_quadratic_terms(m)) out << "  quadratic     " << quadratic_parts(m) << '\n';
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
  // The heading is stored as the first line, so lines_ is not empty when print calls front(), and
  // a table has a body from its second line on.
  explicit Table(std::vector<std::string> heading) { add(std::move(heading)); }
  void add(std::vector<std::string> cells) { lines_.push_back(std::move(cells)); }
  bool has_body() const { return lines_.size() > 1; }
  void print(std::ostream& out) const {
    // The heading fixes the number of columns: a line with more cells would index past the end of
    // width, and one with no cells would break the call of back() below. Lines with fewer cells
    // are fine.
    std::vector<std::size_t> width(lines_.front().size(), 0);
    for (const auto& cells : lines_) {
      for (std::size_t k = 0; k < cells.size(); ++k) width[k] = std::max(width[k], cells[k].size());
    }
    for (const auto& cells : lines_) {
      // Written as k + 1 < size so that the last cell is left out without subtracting from an
      // unsigned size. The padding cannot go below two, since width holds the maximum: in a column
      // 8 wide, a cell of 3 characters is followed by 7 blanks.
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
    // Set before the test for zero, so a pattern that matches only names at 0 leads to the count
    // of hidden lines and not to the message that no name was picked.
    picked = true;
    std::vector<std::string> cells = make_line(k);
    // The test is on the formatted text, so a line is hidden exactly when its figure would be
    // shown as "0", even if the value behind it is not quite zero. It relies on make_line putting
    // that figure in the second cell.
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
  // When every picked line was hidden, the heading is dropped too and the count below stands
  // alone.
  if (table.has_body()) table.print(out);
  if (hidden > 0) {
    // Builds the command to repeat with the same pattern. Three hidden variables under the pattern
    // x* give "(3 variables at 0 not shown; 'display solution variables x* all' shows them)".
    std::string command = "display solution " + noun + "s";
    if (!choice.pattern.empty()) command += " " + std::string(choice.pattern);
    out << '(' << hidden << ' ' << noun << (hidden == 1 ? " " : "s ") << zero << " not shown; '"
        << command << " all' shows " << (hidden == 1 ? "it" : "them") << ")\n";
  }
}

}  // namespace

void show_objectives(std::ostream& out, const Model& m, const Solution& solution) {
  // Besides a model with one objective, this passes over a solution whose values do not match the
  // objectives in number, since the loop below reads one value for each.
  if (m.more_objectives.empty() ||
      solution.objective_values.size() != static_cast<std::size_t>(m.objective_count())) {
    return;
  }
  Table table({"Objective Name", "Priority", "Weight", "Value"});
  for (int k = 0; k < m.objective_count(); ++k) {
    const bool first = k == 0;
    // Objective 0 lives in fields of the model itself and the others in more_objectives, shifted
    // by one: k = 2 reads entry 1. The pointer is null for k = 0, so each later use of it must
    // stay behind the test of first.
    const Objective* o = first ? nullptr : &m.more_objectives[static_cast<std::size_t>(k) - 1];
    const ObjectiveRank& rank = first ? m.objective_rank : o->rank;
    table.add({first ? m.objective_name : o->name, std::to_string(rank.priority),
               readable(rank.weight),
               readable(solution.objective_values[static_cast<std::size_t>(k)])});
  }
  table.print(out);
}

void show_variables(std::ostream& out, const Model& m, const Solution& solution,
                    const TableChoice& choice) {
  // The presence of reduced costs marks an LP. The same flag adds the heading and the cell, which
  // keeps the lines as long as the heading; change both together.
  const bool lp = !solution.column_reduced_cost.empty();
  std::vector<std::string> heading{"Variable Name", "Solution Value"};
  if (lp) heading.emplace_back("Reduced Cost");
  show_table(
      out, "variable", "at 0", m.column_names, m.column_count(), choice, Table(std::move(heading)),
      [&](int j) {
        // The second cell starts empty because append_column_value appends the value to it.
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
               // The slack is worked out from the full activity and rounded afterwards, so an
               // error from rounding the shown activity does not carry over into it.
               const double activity = solution.row_activity[static_cast<std::size_t>(i)];
               std::vector<std::string> cells{std::string(m.row_names[i]), readable(activity),
                                              readable(row_slack(m, i, activity))};
               if (lp) cells.push_back(readable(solution.row_dual[static_cast<std::size_t>(i)]));
               return cells;
             });
}

namespace {

// A range's end as the written LP file gives an infinite bound: "+inf" and
// "-inf"; a finite one as readable() gives it.
std::string range_end(double value) {
  if (value == kInfinity) return "+inf";
  if (value == -kInfinity) return "-inf";
  return readable(value);
}

// The right-hand side that row `i`'s range is of: the bound its activity
// stands at where the row is nonbasic, else the one row_slack measures from;
// "none" for a free row.
std::string ranged_rhs(const Model& m, const Solution& solution, int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  // A ranged row has two sides, so the basis status is asked first: for 1 <= x + y <= 4 the answer
  // is 1 at the lower bound and 4 at the upper.
  switch (solution.row_status[k]) {
    case BasisStatus::at_lower:
    case BasisStatus::fixed:
      return range_end(m.row_lower[k]);
    case BasisStatus::at_upper:
      return range_end(m.row_upper[k]);
    case BasisStatus::basic:
    case BasisStatus::free:
      break;
  }
  // The status named no side, so the sense decides: a basic row 1 <= x + y <= 4 gives 4, and a
  // basic row with >= gives its lower bound.
  switch (m.row_sense[k]) {
    case RowSense::less_equal:
    case RowSense::ranged:
      return range_end(m.row_upper[k]);
    case RowSense::greater_equal:
    case RowSense::equal:
      return range_end(m.row_lower[k]);
    case RowSense::free:
      break;
  }
  return "none";
}

}  // namespace

void show_sensitivity(std::ostream& out, const Model& m, const Solution& solution,
                      std::string_view pattern) {
  TableChoice choice;
  choice.pattern = pattern;
  // Lines at 0 have ranges worth showing as well. With all set, show_table hides nothing, which is
  // why both calls below can pass an empty text for its count line.
  choice.all = true;
  out << "Objective coefficient ranges:\n";
  show_table(out, "variable", "", m.column_names, m.column_count(), choice,
             Table({"Variable Name", "Solution Value", "Reduced Cost", "Coefficient", "Lower Range",
                    "Upper Range"}),
             [&](int j) {
               const std::size_t k = static_cast<std::size_t>(j);
               std::vector<std::string> cells{std::string(m.column_names[j]), ""};
               append_column_value(cells[1], m, solution, j, Precision::readable);
               cells.push_back(readable(solution.column_reduced_cost[k]));
               cells.push_back(readable(m.objective[k]));
               cells.push_back(range_end(solution.column_cost_lower[k]));
               cells.push_back(range_end(solution.column_cost_upper[k]));
               return cells;
             });
  // The pattern is applied afresh to the constraint names, so one that fits only variables fills
  // the first table and gives the "No constraint name" line here.
  out << "Right-hand side ranges:\n";
  show_table(out, "constraint", "", m.row_names, m.row_count(), choice,
             Table({"Constraint Name", "Activity", "Dual", "Right-Hand Side", "Lower Range",
                    "Upper Range"}),
             [&](int i) {
               const std::size_t k = static_cast<std::size_t>(i);
               return std::vector<std::string>{
                   std::string(m.row_names[i]),          readable(solution.row_activity[k]),
                   readable(solution.row_dual[k]),       ranged_rhs(m, solution, i),
                   range_end(solution.row_rhs_lower[k]), range_end(solution.row_rhs_upper[k])};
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
  // NaN marks a solution without a dual residual; its line is then left out.
  if (!std::isnan(q.max_dual_residual)) {
    out << "Largest dual residual:          " << readable(q.max_dual_residual)
        << " (stationarity, relative to the gradient's largest term, or to 1 if larger)\n";
  }
}

std::vector<std::string> conflict_lines(const Model& m, const Conflict& c) {
  std::vector<std::string> lines;
  for (const int i : c.rows) lines.push_back(row_line(m, i));
  std::size_t lower = 0, upper = 0;
  // Merges the two lists by column and needs each in ascending order. On equal columns the lower
  // bound goes first: lower bounds on columns 0 and 2 and an upper bound on 2 come out as 0 lower,
  // 2 lower, 2 upper.
  while (lower < c.lower_bounds.size() || upper < c.upper_bounds.size()) {
    // The order of the tests guards the indexing: upper_bounds is read only while it has entries
    // left, and once it is used up the loop condition ensures that a lower bound remains.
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
