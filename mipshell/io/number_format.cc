/*
 * Turns doubles into text with std::to_chars, which ignores the locale; each append function
 * formats into a stack buffer and adds only the characters written.
 */
#include "mipshell/io/number_format.h"

#include <charconv>
#include <cmath>

namespace mipshell {

void append_number(std::string& out, double value) {
  if (value == 0.0) {
    out += '0';
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_readable_number(std::string& out, double value) {
  if (value == 0.0) {
    out += '0';
    return;
  }
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
  out.append(buffer, result.ptr);
}

void append_rounded(std::string& out, double value) {
  const double rounded = std::nearbyint(value);
  // Beyond 2^63 every double is an integer already; the shortest form is exact.
  if (!(std::fabs(rounded) < 9.2e18)) {
    append_number(out, rounded);
    return;
  }
  char buffer[24];
  // A value of -0.3 rounds to -0.0, which the cast turns into a plain 0.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
  out.append(buffer, result.ptr);
}

bool is_near_integer(double value) { return std::fabs(value - std::nearbyint(value)) <= 1e-9; }

}  // namespace mipshell
