/*
 * Turns one line of shell input into a command word and its arguments, and matches shortened words
 * against a list of full names. parse_command cuts words off the front of a shrinking view and
 * copies each into the result, while trim and resolve_prefix hand back views into the caller's own
 * text.
 */
#include "mipshell/shell/command_line.h"

#include <algorithm>
#include <stdexcept>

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
  if (!line.empty() && line.front() == '#') return result;
  bool first = true;
  while (!line.empty()) {
    std::string word;
    std::size_t end = 0;
    if (line.front() == '"') {
      end = line.find('"', 1);
      if (end == std::string_view::npos) {
        throw std::invalid_argument("a double quote without its closing one");
      }
      word = std::string(line.substr(1, end - 1));
      ++end;
      // An empty name already stands for a blank line or a comment, so "" is refused as the
      // command, yet it is kept as an argument.
      if (first && word.empty()) throw std::invalid_argument("an empty command name");
    } else {
      while (end < line.size() && !is_blank(line[end])) ++end;
      word = std::string(line.substr(0, end));
    }
    if (first) {
      first = false;
      result.name = std::move(word);
    } else {
      result.args.push_back(std::move(word));
    }
    // A closing quote ends the word even with no blank after it: "a b"c gives the two words a b
    // and c.
    line = trim(line.substr(end));
  }
  return result;
}

std::optional<std::string_view> resolve_prefix(std::string_view word,
                                               const std::vector<std::string_view>& names,
                                               const std::vector<int>& meaning,
                                               std::string_view what) {
  for (const std::string_view name : names) {
    // A full match wins before prefixes are tried, so a name that also begins a longer one is not
    // ambiguous.
    if (name == word) return name;
  }
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An empty word would begin every name, so it is made to match none and ends in nullopt.
    if (word.empty() || names[i].substr(0, word.size()) != word) continue;
    const bool alias = std::any_of(found.begin(), found.end(),
                                   [&](std::size_t k) { return meaning[k] == meaning[i]; });
    // Of several matches with one meaning, the first in the list is kept and returned.
    if (!alias) found.push_back(i);
  }
  if (found.empty()) return std::nullopt;
  if (found.size() == 1) return names[found.front()];
  std::string message = "ambiguous ";
  message.append(what).append(" '").append(word).append("': ");
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (k > 0) message += k + 1 == found.size() ? " or " : ", ";
    message.append(names[found[k]]);
  }
  throw std::invalid_argument(message);
}

}  // namespace mipshell
