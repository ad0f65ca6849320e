/*
 * Both functions take one piece off the front of the view per pass until nothing is left, so empty
 * input gives an empty list.
 */
#include "fuzz/input_pieces.h"

#include <algorithm>

namespace mrd_fuzz {

std::vector<std::string_view> getline_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    // The views point into the caller's bytes, which must outlive them.
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

std::vector<std::string> fgets_pieces(std::string_view bytes, std::size_t buffer_size) {
  std::vector<std::string> pieces;
  const std::size_t most = buffer_size - 1;
  while (!bytes.empty()) {
    const auto newline = bytes.find('\n');
    // With buffer_size 4, "abcde\n" gives "abc" and "de\n". A buffer_size of 1 would make length 0
    // and the loop endless, so it must be at least 2.
    const std::size_t length =
        std::min(most, newline == std::string_view::npos ? bytes.size() : newline + 1);
    const std::string_view piece = bytes.substr(0, length);
    pieces.emplace_back(piece.substr(0, piece.find('\0')));
    // Drops the uncut length, so bytes behind a NUL are skipped, not read as a new piece.
    bytes.remove_prefix(length);
  }
  return pieces;
}

}  // namespace mrd_fuzz
