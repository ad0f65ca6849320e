/*
 * Parses, stores and shows the values of the `set` command through one table, setting_entries(),
 * whose rows pair a name and its help with an apply and a show function. `set` finds the row,
 * calls its apply and, when that returns an empty string, prints the row with show_setting; a
 * non-empty string is the reason for refusal, which becomes the command's error. An apply function
 * changes the settings only once the value is accepted, so a refused value leaves the old one in
 * force. The parsers keep no state and report a bad value as nullopt.
 */
#include "mipshell/shell/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "mipshell/engine/engine_table.h"
#include "mipshell/io/ascii_case.h"
#include "mipshell/io/number_format.h"
#include "mipshell/shell/command_line.h"

namespace mipshell {

namespace {

// Unlike std::isdigit, this is defined for a negative char and does not depend on the locale.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `text` written as a plain decimal number of at least 0 (an
// exponent allowed; no sign in front, no hexadecimal, inf or nan); nullopt
// for anything else, and for a number beyond a double or too small to be
// told from 0 (strtod's ERANGE).
std::optional<double> parse_decimal(std::string_view text) {
  // strtod alone would also take leading blanks, a sign, "0x10", "inf" and "nan". The character
  // set shuts out blanks and those words, and the test of the first character shuts out "+5", "-5"
  // and "e5".
  const bool decimal_characters = std::all_of(text.begin(), text.end(), [](char c) {
    return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
  });
  if (text.empty() || !decimal_characters || (!is_digit(text.front()) && text.front() != '.')) {
    return std::nullopt;
  }
  // strtod needs a closing NUL, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno only on failure, so an ERANGE left by an earlier call would otherwise refuse
  // a good number.
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  // The end pointer catches what the character set lets through: "1e", "1.2.3" and "1-2" stop
  // short of the end, and "." converts nothing.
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
  // Looks at the digits before the exponent, since a result of 0 means no limit. "0e5" has none
  // from 1 to 9 and stays a valid 0; "1e-400" has one, so it is refused even if strtod returned 0
  // without ERANGE.
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  const bool written_positive =
      std::any_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
  if (written_positive && *seconds == 0) return std::nullopt;
  return seconds;
}

// Whole words only: unlike the setting's name, an engine cannot be shortened to a prefix.
std::optional<EngineChoice> parse_engine(std::string_view text) {
  if (equals_ignoring_case(text, kAutomaticWord)) return EngineChoice::automatic;
  for (const EngineEntry& entry : engine_entries()) {
    if (equals_ignoring_case(text, entry.word)) return entry.choice;
  }
  return std::nullopt;
}

std::optional<int> parse_threads(std::string_view text) {
  // At most two digits reach stoi, so it can neither overflow nor throw. "08" gives 8, while "008"
  // is refused for its length; a kMostThreads above 99 would need a longer limit here.
  if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), is_digit)) {
    return std::nullopt;
  }
  const int threads = std::stoi(std::string(text));
  if (threads < 1 || threads > kMostThreads) return std::nullopt;
  return threads;
}

std::optional<double> parse_mip_gap(std::string_view text) {
  const std::optional<double> gap = parse_decimal(text);
  // The gap is a fraction, not a percentage: 0.05 means 5%, and "5" is refused. parse_decimal has
  // already ruled out negative values.
  if (!gap || *gap > 1) return std::nullopt;
  return gap;
}

namespace {

std::string apply_time_limit(std::string_view text, ShellSettings& settings) {
  const std::optional<double> seconds = parse_time_limit(text);
  if (!seconds) {
    return "time limit '" + std::string(text) + "' is neither a number of seconds nor 'none'";
  }
  // 0 is stored for both "0" and "none", so show_time_limit cannot tell them apart and shows
  // "none" for either.
  settings.solve.time_limit = *seconds;
  return "";
}

std::string show_time_limit(const ShellSettings& settings) {
  if (settings.solve.time_limit <= 0) return "none";
  std::string limit;
  append_number(limit, settings.solve.time_limit);
  return limit + " s";
}

// The words `set engine` takes, auto's first, with `between` between two
// and `last` before the last: "auto|glpk|cbc|clp", "auto, glpk, cbc and clp".
std::string engine_words(const char* between, const char* last) {
  const std::vector<EngineEntry>& entries = engine_entries();
  std::string words = kAutomaticWord;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // The separator goes in front of each engine's word, as auto's is already there, so nothing is
    // left over at the end.
    words += k + 1 == entries.size() ? last : between;
    words += entries[k].word;
  }
  return words;
}

std::string apply_engine(std::string_view text, ShellSettings& settings) {
  const std::optional<EngineChoice> engine = parse_engine(text);
  if (!engine) {
    // The words come from the engines' table, so the message follows the table when an engine is
    // added.
    return "engine '" + std::string(text) + "' is none of " + engine_words(", ", " and ");
  }
  settings.solve.engine = *engine;
  return "";
}

std::string show_engine(const ShellSettings& settings) {
  return engine_word(settings.solve.engine);
}

std::string apply_threads(std::string_view text, ShellSettings& settings) {
  const std::optional<int> threads = parse_threads(text);
  if (!threads) {
    return "threads '" + std::string(text) + "' is not a whole number from 1 to " +
           std::to_string(kMostThreads);
  }
  settings.solve.threads = *threads;
  return "";
}

std::string show_threads(const ShellSettings& settings) {
  return std::to_string(settings.solve.threads);
}

// Takes the two words in full, in any case; the final else returns before anything is assigned.
std::string apply_parallel(std::string_view text, ShellSettings& settings) {
  if (equals_ignoring_case(text, "deterministic")) {
    settings.solve.parallel = ParallelMode::deterministic;
  } else if (equals_ignoring_case(text, "opportunistic")) {
    settings.solve.parallel = ParallelMode::opportunistic;
  } else {
    return "parallel '" + std::string(text) + "' is neither deterministic nor opportunistic";
  }
  return "";
}

std::string show_parallel(const ShellSettings& settings) {
  return settings.solve.parallel == ParallelMode::opportunistic ? "opportunistic" : "deterministic";
}

std::string apply_mip_gap(std::string_view text, ShellSettings& settings) {
  const std::optional<double> gap = parse_mip_gap(text);
  if (!gap) return "MIP gap '" + std::string(text) + "' is not a number from 0 to 1";
  settings.solve.mip_gap = *gap;
  return "";
}

std::string show_mip_gap(const ShellSettings& settings) {
  std::string gap;
  append_number(gap, settings.solve.mip_gap);
  return gap;
}

std::string apply_on_error(std::string_view text, ShellSettings& settings) {
  if (equals_ignoring_case(text, "stop")) {
    // run_shell reads this flag when a command fails, so a change holds from the next failure on.
    settings.stop_on_error = true;
  } else if (equals_ignoring_case(text, "continue")) {
    settings.stop_on_error = false;
  } else {
    return "onerror '" + std::string(text) + "' is neither stop nor continue";
  }
  return "";
}

std::string show_on_error(const ShellSettings& settings) {
  return settings.stop_on_error ? "stop" : "continue";
}

std::string apply_ranges(std::string_view text, ShellSettings& settings) {
  if (equals_ignoring_case(text, "on")) {
    // opt copies the solve settings when it starts, so this counts from the next opt; a solution
    // already found gains no ranges.
    settings.solve.ranges = true;
  } else if (equals_ignoring_case(text, "off")) {
    settings.solve.ranges = false;
  } else {
    return "ranges '" + std::string(text) + "' is neither on nor off";
  }
  return "";
}

std::string show_ranges(const ShellSettings& settings) {
  return settings.solve.ranges ? "on" : "off";
}

// The values start in one column, two blanks after the longest name.
std::size_t name_width() {
  // Measured from the table at each call, so a longer name widens the column by itself. With
  // "timelimit" the longest, the width is 9.
  std::size_t width = 0;
  for (const SettingEntry& entry : setting_entries()) width = std::max(width, entry.name.size());
  return width;
}

}  // namespace

// The table is built on the first call and shared from then on. Nothing called while it is being
// built may call this function again, as re-entering the initialisation of a static is undefined;
// name_width does call it, so it must stay out of the rows.
const std::vector<SettingEntry>& setting_entries() {
  // The engine's words are those of the engines' table.
  static const std::string engine_usage = "set engine " + engine_words("|", "|");
  // This text and engine_usage must stay static and come before the table: a row holds only
  // string_views of them, which would dangle if the strings were locals. The other rows view
  // string literals, which last as long as the program.
  static const std::string engine_help =
      "  " + engine_usage +
      "\n"
      "                     the engine of opt; auto (the default) races GLPK against\n"
      "                     CBC (MIPs) or CLP (LPs) once GLPK's solve passes its first\n"
      "                     budget of work, and gives CLP the quadratic models; clp\n"
      "                     solves LPs and QPs only\n";
  // The order of the rows is the order in `display settings` and in help. Each row needs its own
  // matching apply and show, since `set` prints the new value through show right after apply. A
  // new name should not be the start of another.
  static const std::vector<SettingEntry> entries = {
      {"timelimit", "set timelimit SECONDS|none",
       "  set timelimit SECONDS|none\n"
       "                     stop opt after SECONDS (0 or none: no limit, the default)\n",
       apply_time_limit, show_time_limit},
      {"engine", engine_usage, engine_help, apply_engine, show_engine},
      {"threads", "set threads N",
       "  set threads N      threads of CBC's deterministic search (1 to 64; 1);\n"
       "                     under auto, 3 or more race a second CBC\n",
       apply_threads, show_threads},
      {"parallel", "set parallel deterministic|opportunistic",
       "  set parallel deterministic|opportunistic\n"
       "                     how auto's race picks the answer: by the engines' counts of\n"
       "                     work, the same on every run (deterministic, the default),\n"
       "                     or the first to end (opportunistic)\n",
       apply_parallel, show_parallel},
      {"mipgap", "set mipgap GAP",
       "  set mipgap GAP     stop a search within the relative GAP of the bound\n"
       "                     (0, the default, to 1)\n",
       apply_mip_gap, show_mip_gap},
      {"onerror", "set onerror stop|continue",
       "  set onerror stop|continue\n"
       "                     after a command that fails, end the run (stop) or go on\n"
       "                     (continue; the default, but stop in a one-line run)\n",
       apply_on_error, show_on_error},
      {"ranges", "set ranges on|off",
       "  set ranges on|off  compute an LP's sensitivity ranges in opt, for display\n"
       "                     sensitivity (off, the default: they cost time)\n",
       apply_ranges, show_ranges},
  };
  return entries;
}

void show_settings(std::ostream& out, const ShellSettings& settings) {
  out << "Settings:\n";
  for (const SettingEntry& entry : setting_entries()) show_setting(out, entry, settings);
}

void show_setting(std::ostream& out, const SettingEntry& entry, const ShellSettings& settings) {
  // Pads to the common column: "engine" has 6 characters, so 9 + 2 - 6 = 5 blanks follow it.
  // `entry` must come from the table, since the unsigned subtraction would wrap for a name more
  // than two characters longer than the longest there.
  out << "  " << entry.name << std::string(name_width() + 2 - entry.name.size(), ' ')
      << entry.show(settings) << '\n';
}

}  // namespace mipshell
