/*
 * Measures how many edits separate two words, picks the closest of a list within a small limit,
 * and appends that pick to an error message, which stays unchanged when nothing is near.
 */
#include "mipshell/shell/nearest_name.h"

#include <algorithm>

namespace mipshell {

std::size_t edit_distance(std::string_view a, std::string_view b) {
  // One row of the table at a time: row[j] is the distance between the
  // first i characters of a and the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's entry for j - 1, which the write to row[j - 1] has already
    // replaced; a substitution builds on it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substituted = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substituted});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::optional<std::string_view> nearest_name(std::string_view word,
                                             const std::vector<std::string_view>& names) {
  // Words of up to five characters allow one edit, longer ones two. Swapped neighbours cost two,
  // so "otp" does not suggest "opt".
  const std::size_t allowed = std::min<std::size_t>(2, std::max<std::size_t>(1, word.size() / 3));
  std::optional<std::string_view> nearest;
  std::size_t nearest_distance = allowed + 1;
  for (const std::string_view name : names) {
    const std::size_t distance = edit_distance(word, name);
    // Strictly less, so a later name at the same distance does not displace an earlier one.
    if (distance < nearest_distance) {
      nearest = name;
      nearest_distance = distance;
    }
  }
  return nearest;
}

std::string with_suggestion(std::string message, std::string_view word,
                            const std::vector<std::string_view>& names) {
  if (const std::optional<std::string_view> name = nearest_name(word, names)) {
    message.append("; did you mean '").append(*name).append("'?");
  }
  return message;
}

}  // namespace mipshell
