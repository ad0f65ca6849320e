/*
 * Helpers over number lists that share no state: one gathers flagged positions and values, one
 * compares two lists from the front, and one finds the first nonzero entry.
 */
#include "min_reaction_damage/results/vector_helpers.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace mrd {

void getcon(IntList flags, IntList values, IntList& positions, IntList& selected) {
  // All flags are checked before either output is cleared, so a throw leaves both outputs as they
  // were.
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == 1 && i >= values.size()) {
      throw std::out_of_range("getcon: position " + std::to_string(i + 1) +
                              " is flagged but values holds only " + std::to_string(values.size()) +
                              " element(s)");
    }
  }
  positions.clear();
  selected.clear();
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] != 1) continue;
    // Positions count from 1: flags {0,1,1} with values {5,6,7} give positions {2,3} and selected
    // {6,7}.
    positions.push_back(static_cast<std::int32_t>(i + 1));
    selected.push_back(values[i]);
  }
}

std::int32_t isdiff(IntList first, IntList second) {
  auto a = first.begin();
  auto b = second.begin();
  while (a != first.end() && b != second.end() && *a == *b) {
    ++a;
    ++b;
  }
  return a != first.end() ? 1 : 0;
}

std::int32_t find_nonzero(const std::vector<double>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] != 0.0) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace mrd
