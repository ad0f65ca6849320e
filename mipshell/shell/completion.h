// Completing the word under the cursor at the prompt: a command at the
// start of the line (and after help), relaxation after opt, a setting
// after set, a topic after display and a part after display solution; file
// names everywhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

// The names that complete `word`, the word being typed, when `before` is
// the line up to it: those of the names expected there that begin with
// `word`, none when no name fits there, nullopt when a file name is
// expected (for the editor to complete from the files).
std::optional<std::vector<std::string>> complete_word(std::string_view before,
                                                      std::string_view word);

}  // namespace mipshell
