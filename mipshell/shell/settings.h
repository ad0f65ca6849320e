// The shell's settings as the user gives and sees them: one row of a table
// per setting (the time limit, engine, threads, MIP gap, what a failed
// command does and whether an LP's solve computes sensitivity ranges), which `set`, `display
// settings` and `help set` read, and the parsers of their values.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/engine/engine.h"

namespace mipshell {

// The time limit in seconds that `text` gives: a finite decimal number of
// seconds of at least 0 (an exponent allowed, as in 1e3), or "none" in any
// case; 0 and "none" both mean no limit. nullopt for anything else, and for
// a number written as positive that is too small to be told from 0
// (1e-400), which would otherwise mean no limit at all.
std::optional<double> parse_time_limit(std::string_view text);

// The engine choice `text` names: auto or the word of an engine of the
// table (engine_table.h), in any case; nullopt for anything else.
std::optional<EngineChoice> parse_engine(std::string_view text);

// The number of threads `text` gives: a decimal integer from 1 to kMostThreads
// without sign; nullopt for anything else.
std::optional<int> parse_threads(std::string_view text);

// The relative MIP gap `text` gives: a decimal number from 0 (exact
// optimality, the default) to 1; nullopt for anything else.
std::optional<double> parse_mip_gap(std::string_view text);

// What the shell's settings hold: those of opt and conflict, and whether a
// failed command ends the run.
struct ShellSettings {
  SolveSettings solve;
  bool stop_on_error = false;  // `set onerror stop`
};

// One setting of `set`, as the user names, gives and sees it.
struct SettingEntry {
  std::string_view name;   // what `set` takes, whole or by a prefix no other shares
  std::string_view usage;  // "set NAME VALUES", after "usage: "
  std::string_view help;   // its lines of `help set`, each ending in a newline
  // Sets the value that `text` gives in `settings` and returns ""; leaves
  // `settings` as it was and returns why for a value it does not take.
  std::string (*apply)(std::string_view text, ShellSettings& settings);
  std::string (*show)(const ShellSettings& settings);  // the value as `display settings` shows it
};

// The settings, in the order `display settings` and `help` list them.
const std::vector<SettingEntry>& setting_entries();

// One line per setting, e.g. "  timelimit  none", after a "Settings:" line.
void show_settings(std::ostream& out, const ShellSettings& settings);

// The line of `entry` among those of show_settings, as `set` shows the
// setting it changed.
void show_setting(std::ostream& out, const SettingEntry& entry, const ShellSettings& settings);

}  // namespace mipshell
