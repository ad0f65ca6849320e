#include "row_names.h"

#include <glpk.h>

#include <cstring>
#include <string>
#include <unordered_map>

namespace mipshell {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The characters the LP format allows in a name besides letters and digits.
bool is_name_char(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || is_digit(c) ||
         (c != '\0' && std::strchr("!\"#$%&()/,.;?@_`'{}|~", c) != nullptr);
}

// Counts the names of the form "r.N" that stand directly before a colon,
// outside comments (a backslash comments out the rest of its line).
std::unordered_map<std::string_view, int> count_explicit_generated_names(std::string_view text) {
  std::unordered_map<std::string_view, int> counts;
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    std::size_t start = colon;
    while (start > 0 && is_digit(text[start - 1])) --start;
    if (start == colon || start < 2 || text[start - 1] != '.' || text[start - 2] != 'r') continue;
    start -= 2;
    if (start > 0 && is_name_char(text[start - 1])) continue;
    const std::size_t line_start = text.rfind('\n', start);
    const std::size_t from = line_start == std::string_view::npos ? 0 : line_start + 1;
    if (text.substr(from, start - from).find('\\') != std::string_view::npos) continue;
    ++counts[text.substr(start, colon - start)];
  }
  return counts;
}

}  // namespace

bool is_generated_row_name(std::string_view name) {
  if (name.size() < 3 || name[0] != 'r' || name[1] != '.') return false;
  for (std::size_t i = 2; i < name.size(); ++i)
    if (!is_digit(name[i])) return false;
  return true;
}

std::vector<bool> find_unnamed_rows(glp_prob* problem, std::string_view lp_text) {
  auto explicit_names = count_explicit_generated_names(lp_text);
  if (const char* objective = glp_get_obj_name(problem)) {
    const auto found = explicit_names.find(objective);
    if (found != explicit_names.end()) --found->second;
  }
  const int rows = glp_get_num_rows(problem);
  std::vector<bool> unnamed(static_cast<std::size_t>(rows), false);
  for (int i = 1; i <= rows; ++i) {
    const char* name = glp_get_row_name(problem, i);
    if (name == nullptr) {
      unnamed[static_cast<std::size_t>(i - 1)] = true;
      continue;
    }
    if (!is_generated_row_name(name)) continue;
    const auto found = explicit_names.find(name);
    if (found != explicit_names.end() && found->second > 0)
      --found->second;
    else
      unnamed[static_cast<std::size_t>(i - 1)] = true;
  }
  return unnamed;
}

}  // namespace mipshell
