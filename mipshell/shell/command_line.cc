#include "mipshell/shell/command_line.h"

#include <algorithm>
#include <cctype>

namespace mipshell {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string_view trim(std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  return line;
}

Command parse_command(std::string_view line) {
  Command result;
  line = trim(line);
  while (!line.empty()) {
    std::size_t end = 0;
    while (end < line.size() && !is_blank(line[end])) ++end;
    std::string word(line.substr(0, end));
    if (result.name.empty()) {
      result.name = std::move(word);
    } else {
      result.args.push_back(std::move(word));
    }
    line = trim(line.substr(end));
  }
  return result;
}

bool equals_ignoring_case(std::string_view text, std::string_view word) {
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace mipshell
