/*
 * Completion runs in two steps: the words before the cursor are parsed to decide which names may
 * come next, then those names are filtered by the word being typed. An empty list means nothing
 * fits, while nullopt hands the word over to file name completion, so callers must keep the two
 * apart.
 */
#include "mipshell/shell/completion.h"

#include <stdexcept>

#include "mipshell/shell/command_line.h"
#include "mipshell/shell/settings.h"
#include "mipshell/shell/shell.h"

namespace mipshell {

namespace {

// The names expected after the words of `before`; nullopt for a file name.
std::optional<std::vector<std::string_view>> expected_names(std::string_view before) {
  Command c;
  try {
    c = parse_command(before);
  } catch (const std::invalid_argument&) {
    return std::nullopt;  // within a quoted word: a file name
  }
  if (c.name.empty()) return command_names();
  // With no command found, the optional is empty and equals none of the names below, so control
  // reaches the final nullopt.
  const std::optional<std::string_view> command = command_named(c.name);
  if (command == "help") {
    if (c.args.empty()) return command_names();
    return std::vector<std::string_view>{};
  }
  if (command == "set") {
    if (!c.args.empty()) return std::vector<std::string_view>{};
    std::vector<std::string_view> names;
    for (const SettingEntry& entry : setting_entries()) names.push_back(entry.name);
    return names;
  }
  if (command == "opt" || command == "optimize") {
    if (c.args.empty()) return std::vector<std::string_view>{"relaxation"};
    return std::vector<std::string_view>{};
  }
  if (command == "display") {
    if (c.args.empty()) return display_topics();
    const std::string_view solution = "solution";
    // The topic may be abbreviated: "sol" is a prefix of "solution". An empty argument would pass
    // the prefix test too, so it is ruled out first.
    if (c.args.size() == 1 && !c.args[0].empty() && solution.rfind(c.args[0], 0) == 0) {
      return solution_parts();
    }
    return std::vector<std::string_view>{};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> complete_word(std::string_view before,
                                                      std::string_view word) {
  const std::optional<std::vector<std::string_view>> names = expected_names(before);
  if (!names) return std::nullopt;
  std::vector<std::string> found;
  for (const std::string_view name : *names) {
    if (name.substr(0, word.size()) == word) found.emplace_back(name);
  }
  return found;
}

}  // namespace mipshell
