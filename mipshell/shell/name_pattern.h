// Which names a pattern of `display` picks: with a `*` (any run of
// characters, none included) or a `?` (any one character) the pattern must
// match the whole name; without either it is a prefix, as the shell has
// always taken the word.
#pragma once

#include <string_view>

namespace mipshell {

// Tells whether `pattern` holds a `*` or a `?`.
bool has_wildcard(std::string_view pattern);

// Tells whether `pattern` picks `name`: as a prefix without wildcards,
// else as a match of the whole name. The empty pattern picks every name.
bool pattern_picks(std::string_view pattern, std::string_view name);

}  // namespace mipshell
