// Letters' case as the file formats and the command language ignore it:
// ASCII letters only, whatever the locale, so that a keyword is the same
// keyword on every machine.
#pragma once

#include <string>
#include <string_view>

namespace mipshell {

// `text` with its ASCII capitals made small; every other byte as it is.
std::string ascii_lower_case(std::string_view text);

// Tells whether `text` is `lower_word`, a word in lower case, in any case.
bool equals_ignoring_case(std::string_view text, std::string_view lower_word);

}  // namespace mipshell
