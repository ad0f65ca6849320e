#include "row_names.h"

#include <glpk.h>

#include <charconv>
#include <cstring>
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
// outside comments (a backslash comments out the rest of its line). One pass
// over the text: the digits looked at before one colon lie after the previous
// colon, so no character is looked at more than twice.
std::unordered_map<std::string_view, int> count_explicit_generated_names(std::string_view text) {
  std::unordered_map<std::string_view, int> counts;
  bool in_comment = false;
  for (std::size_t colon = 0; colon < text.size(); ++colon) {
    const char c = text[colon];
    if (c == '\n') {
      in_comment = false;
      continue;
    }
    if (in_comment) continue;
    if (c == '\\') {
      in_comment = true;
      continue;
    }
    if (c != ':') continue;
    std::size_t start = colon;
    while (start > 0 && is_digit(text[start - 1])) --start;
    if (start == colon || start < 2 || text[start - 1] != '.' || text[start - 2] != 'r') continue;
    start -= 2;
    if (start > 0 && is_name_char(text[start - 1])) continue;
    ++counts[text.substr(start, colon - start)];
  }
  return counts;
}

void append_decimal(std::string& out, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// Tells whether name could be one that generated_row_names makes: "c" and a
// digit at its start is all it checks, which is enough to keep the set small.
bool may_be_generated_name(const char* name) {
  return name != nullptr && name[0] == 'c' && is_digit(name[1]);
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

generated_row_names::generated_row_names(glp_prob* problem, const std::vector<bool>& unnamed_row) {
  auto note = [this](const char* name) {
    if (may_be_generated_name(name)) taken.insert(name);
  };
  note(glp_get_obj_name(problem));
  const int rows = glp_get_num_rows(problem);
  for (int i = 1; i <= rows; ++i)
    if (!unnamed_row[static_cast<std::size_t>(i - 1)]) note(glp_get_row_name(problem, i));
  const int columns = glp_get_num_cols(problem);
  for (int j = 1; j <= columns; ++j) note(glp_get_col_name(problem, j));
}

void generated_row_names::append(std::string& out, int row) const {
  const std::size_t start = out.size();
  out += 'c';
  append_decimal(out, row);
  if (taken.empty() || taken.count(out.substr(start)) == 0) return;
  const std::string stem = out.substr(start) + '_';
  for (int k = 1;; ++k) {
    out.resize(start);
    out += stem;
    append_decimal(out, k);
    if (taken.count(out.substr(start)) == 0) return;
  }
}

}  // namespace mipshell
