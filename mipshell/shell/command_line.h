// Splitting the shell's input lines into commands: surrounding blanks and a
// trailing carriage return are dropped, words are separated by runs of
// blanks or tabs, a word that begins with a double quote runs to the next
// one and may hold blanks (the quotes are not part of it; there is no
// escape inside), and a line whose first word begins with # is a comment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

// An input line split into a command word and its arguments.
struct Command {
  std::string name;               // empty for a blank line or a comment
  std::vector<std::string> args;  // the words after the name
};

// Returns `line` without leading and trailing blanks, tabs and carriage returns.
std::string_view trim(std::string_view line);

// Splits a line into its command word and arguments; a blank line or a
// comment gives an empty name. Throws std::invalid_argument for a double
// quote that is not closed and for a command name of "".
Command parse_command(std::string_view line);

// The name among `names` that `word` stands for: the name itself, or the one
// name that begins with `word`. `names[i]` and `names[j]` with the same `meaning[i]`
// and `meaning[j]` (an alias) count as one. Throws std::invalid_argument,
// naming `what` (as "command") and the candidates, when `word` begins several
// names of different meanings: "ambiguous command 'd': display or delete";
// returns nullopt when it begins none.
std::optional<std::string_view> resolve_prefix(std::string_view word,
                                               const std::vector<std::string_view>& names,
                                               const std::vector<int>& meaning,
                                               std::string_view what);

}  // namespace mipshell
