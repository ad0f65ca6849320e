// Splitting an input line of the shell into a command word and its arguments.
// Surrounding blanks and a trailing carriage return are dropped, words are
// separated by runs of blanks or tabs.
#ifndef MIPSHELL_COMMAND_H
#define MIPSHELL_COMMAND_H

#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

struct command {
  std::string name;               // empty for a blank line
  std::vector<std::string> args;  // the words after the name
};

// Returns line without leading and trailing blanks, tabs and carriage returns.
std::string_view trim(std::string_view line);

// Splits a line into its command word and arguments; a blank line gives an
// empty name.
command parse_command(std::string_view line);

}  // namespace mipshell

#endif
