#include "mipshell/shell/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "mipshell/io/number_format.h"
#include "mipshell/shell/command_line.h"

namespace mipshell {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `text` written as a plain decimal number of at least 0 (an
// exponent allowed; no sign in front, no hexadecimal, inf or nan); nullopt
// for anything else, and for a number beyond a double or too small to be
// told from 0 (strtod's ERANGE).
std::optional<double> parse_decimal(std::string_view text) {
  const bool decimal_characters = std::all_of(text.begin(), text.end(), [](char c) {
    return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
  });
  if (text.empty() || !decimal_characters || (!is_digit(text.front()) && text.front() != '.')) {
    return std::nullopt;
  }
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<double> parse_time_limit(std::string_view text) {
  if (equals_ignoring_case(text, "none")) return 0.0;
  const std::optional<double> seconds = parse_decimal(text);
  if (!seconds) return std::nullopt;
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  const bool written_positive =
      std::any_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
  if (written_positive && *seconds == 0) return std::nullopt;
  return seconds;
}

std::optional<EngineChoice> parse_engine(std::string_view text) {
  if (equals_ignoring_case(text, "auto")) return EngineChoice::automatic;
  if (equals_ignoring_case(text, "glpk")) return EngineChoice::glpk;
  if (equals_ignoring_case(text, "cbc")) return EngineChoice::cbc;
  return std::nullopt;
}

std::optional<int> parse_threads(std::string_view text) {
  if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), is_digit)) {
    return std::nullopt;
  }
  const int threads = std::stoi(std::string(text));
  if (threads < 1 || threads > kMostThreads) return std::nullopt;
  return threads;
}

std::optional<double> parse_mip_gap(std::string_view text) {
  const std::optional<double> gap = parse_decimal(text);
  if (!gap || *gap > 1) return std::nullopt;
  return gap;
}

void show_settings(std::ostream& out, const SolveSettings& settings) {
  std::string limit;
  if (settings.time_limit > 0) {
    append_number(limit, settings.time_limit);
    limit += " s";
  } else {
    limit = "none";
  }
  const char* engine = settings.engine == EngineChoice::glpk  ? "glpk"
                       : settings.engine == EngineChoice::cbc ? "cbc"
                                                              : "auto";
  std::string gap;
  append_number(gap, settings.mip_gap);
  out << "Settings:\n  timelimit  " << limit << "\n  engine     " << engine << "\n  threads    "
      << settings.threads << "\n  mipgap     " << gap << '\n';
}

}  // namespace mipshell
