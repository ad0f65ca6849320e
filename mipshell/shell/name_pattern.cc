#include "mipshell/shell/name_pattern.h"

namespace mipshell {

bool has_wildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool pattern_picks(std::string_view pattern, std::string_view name) {
  if (!has_wildcard(pattern)) return name.substr(0, pattern.size()) == pattern;
  // Greedy matching that goes back to the last `*` on a mismatch: each `*`
  // takes one more character of the name at a time, so the work stays
  // within the product of the two lengths.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace mipshell
