// The name a mistyped word most likely meant: the nearest by edit distance
// (insertions, deletions and substitutions of one character each), offered
// only when it is close enough to be what was meant.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

// The number of single-character insertions, deletions and substitutions
// that turn `a` into `b`.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The name among `names` nearest to `word`, the first of those equally
// near; nullopt when none is within 2 edits and a third of the word's length
// (at least 1), so that a word unlike every name gets no guess.
std::optional<std::string_view> nearest_name(std::string_view word,
                                             const std::vector<std::string_view>& names);

// `message`, followed by "; did you mean 'NAME'?" when a name is near `word`.
std::string with_suggestion(std::string message, std::string_view word,
                            const std::vector<std::string_view>& names);

}  // namespace mipshell
