/*
 * Screens a script by its text alone: names_only_files_inside parses each line and hands the first
 * argument of a read or write to stays_inside.
 */
#include "fuzz/script_paths.h"

#include "fuzz/input_pieces.h"
#include "mipshell/command.h"

namespace mrd_fuzz {

bool stays_inside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  while (!path.empty()) {
    const auto slash = path.find('/');
    // Compares whole components, so "a/../b" is refused but "..a/b" passes. Without a further
    // slash, substr takes the rest, which catches a final "..".
    if (path.substr(0, slash) == "..") return false;
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return true;
}

bool names_only_files_inside(std::string_view script) {
  for (const std::string_view line : getline_lines(script)) {
    const mipshell::command command = mipshell::parse_command(line);
    if (command.name != "read" && command.name != "write") continue;
    // A file command without arguments names no file and does not refuse the script.
    if (!command.args.empty() && !stays_inside(command.args.front())) return false;
  }
  return true;
}

}  // namespace mrd_fuzz
