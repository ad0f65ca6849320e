/*
 * Turns a typed time limit into seconds and prints settings, objective and variable values to a
 * stream. Values are read from the GLPK problem at the time of the call, so it must still hold the
 * solution that the solve_result describes. A limit of 0 stands for no limit both when parsed and
 * when shown.
 */
#include "display.h"

#include <glpk.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "number_format.h"

namespace mipshell {

namespace {

// Only text is lowered, so word must be given in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// A column's value as the solution file writes it: integer columns of a MIP
// as integers, everything else in the shortest form.
std::string value_text(glp_prob* problem, const solve_result& result, int column) {
  std::string text;
  if (!result.mip)
    append_number(text, glp_get_col_prim(problem, column));
  else if (glp_get_col_kind(problem, column) == GLP_CV)
    append_number(text, glp_mip_col_val(problem, column));
  else
    append_integer(text, glp_mip_col_val(problem, column));
  return text;
}

}  // namespace

std::optional<double> parse_time_limit(std::string_view text) {
  if (equals_ignoring_case(text, "none")) return 0.0;
  // Only a plain decimal number: no sign, no hexadecimal, inf or nan.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char ch) {
        return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == 'e' ||
               ch == 'E' || ch == '+' || ch == '-';
      }))
    return std::nullopt;
  // Signs and e are let through above for exponents, so a leading one is refused here: "1e-3"
  // passes, "-1" and "e5" do not.
  if (!std::isdigit(static_cast<unsigned char>(text.front())) && text.front() != '.')
    return std::nullopt;
  // strtod needs a terminating null, which a string_view need not have.
  const std::string copy(text);
  char* end = nullptr;
  const double seconds = std::strtod(copy.c_str(), &end);
  // A partly read text such as "1.2.3" stops short of the end, and "1e999" overflows to infinity;
  // both are refused.
  if (end != copy.c_str() + copy.size() || !std::isfinite(seconds) || seconds < 0)
    return std::nullopt;
  return seconds;
}

void show_settings(std::ostream& out, const solve_settings& settings) {
  std::string limit;
  if (settings.time_limit > 0) {
    append_number(limit, settings.time_limit);
    limit += " s";
  } else {
    limit = "none";
  }
  out << "Settings:\n  timelimit  " << limit << '\n';
}

void show_objective(std::ostream& out, const solve_result& result) {
  std::string objective;
  append_objective(objective, result);
  out << "Objective value: " << objective << '\n';
}

void show_variables(std::ostream& out, const model& m, const solve_result& result,
                    std::string_view prefix) {
  glp_prob* problem = m.problem.get();
  std::vector<std::pair<std::string_view, std::string>> rows;
  std::size_t width = 13;  // "Variable Name"
  const int columns = glp_get_num_cols(problem);
  // GLPK numbers columns from 1.
  for (int j = 1; j <= columns; ++j) {
    const char* name = glp_get_col_name(problem, j);
    // An unnamed column counts as having an empty name, so it is listed only when prefix is empty
    // too.
    const std::string_view view = name != nullptr ? name : "";
    if (view.substr(0, prefix.size()) != prefix) continue;
    rows.emplace_back(view, value_text(problem, result, j));
    width = std::max(width, view.size());
  }
  if (rows.empty()) {
    out << "No variable name begins with '" << prefix << "'.\n";
    return;
  }
  const auto line = [&](std::string_view name, std::string_view value) {
    // width is at least the length of each name printed, so the unsigned subtraction cannot wrap;
    // at width 13, "x1" is followed by 13 blanks and its value starts after 15 characters.
    out << name << std::string(width + 2 - name.size(), ' ') << value << '\n';
  };
  line("Variable Name", "Solution Value");
  for (const auto& [name, value] : rows) line(name, value);
}

}  // namespace mipshell
