// The entries of the manual page's COMMANDS section as plain text, for
// `help COMMAND`: the page is built into the program, so help and the
// manual say the same.
#pragma once

#include <string>
#include <string_view>

namespace mipshell {

// The entries of the COMMANDS section of `page` (man(7) source) whose tag
// begins with the word `command`, in page order, as plain text: each tag on
// a line of its own after two blanks, its text below it filled to 79
// columns and indented by seven, and examples kept as they stand. Fonts are
// dropped. "" when no entry's tag begins with that word.
std::string manual_entries(std::string_view page, std::string_view command);

// The program's own manual page, man/mipshell.1, as it was when built.
std::string_view built_in_manual();

}  // namespace mipshell
