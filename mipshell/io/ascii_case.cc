/*
 * Folds case by byte range, without the locale, so bytes outside A to Z pass unchanged.
 */
#include "mipshell/io/ascii_case.h"

#include <algorithm>

namespace mipshell {

namespace {

char small(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ascii_lower_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = small(c);
  return out;
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
  // Sizes are compared first because std::equal reads text.size() characters of lower_word; only
  // text is folded.
  return text.size() == lower_word.size() &&
         std::equal(text.begin(), text.end(), lower_word.begin(),
                    [](char a, char b) { return small(a) == b; });
}

}  // namespace mipshell
