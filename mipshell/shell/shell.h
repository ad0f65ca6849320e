// The command loop of the solver shell. The loop reads one command per line,
// shows a prompt and, for input that is not a terminal, the command itself,
// so the log reads as a transcript, and reports each command's outcome on
// the log. A command that fails is reported and the loop goes on, or ends
// there after `set onerror stop`; the exit status tells whether any command
// failed. Its commands read a model (read), solve it (opt), write the
// solution file (write), and set and show the settings and the solution
// held after opt (set, display). A line that begins with # is a comment.
//
// Choices where a command could go either way: a read that fails leaves no
// model and no solution, so that no later command works on the model before
// it; a write that the user declines to let overwrite an existing file keeps
// that file and counts as done, not as a failure, while no answer or a line
// that is neither y nor n keeps the file and fails the write, and that line
// then runs as the command it is; a lone y or n with no question pending is
// passed over, with a note at a terminal and silently in a script (the
// driver's script always ends its write with a y, needed or not).
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

struct ShellOptions {
  bool echo = true;  // repeat each input line after the prompt
  // Commands come from a terminal: Ctrl-C during opt stops the search, not
  // the shell, and notes meant for a person are shown.
  bool interactive = false;
  // When set, shows the prompt and reads each command line in place of `in`;
  // returns false at the end of input.
  std::function<bool(const char* prompt, std::string& line)> read_line;
  // Command lines run before any input is read, each shown after the prompt
  // whatever the echo (the model named on the command line, "read FILE", and
  // the commands after it). While any is left, the next one answers the
  // question of a write.
  std::vector<std::string> startup_lines;
  // False when the startup lines are all the input there is (a one-line
  // run): `in` is not read, and their end acts as the end of input.
  bool read_input = true;
  // The value that `set onerror` starts with: true ends the run at the first
  // command that fails.
  bool stop_on_error = false;
};

// Runs the startup lines and then commands from `in` until quit, the end of
// input or, with onerror stop, a command that fails, writing prompts and
// messages to `log`, and flushes `log` at the end. Returns 0 when every
// command succeeded, else 1. Errors of single commands are caught and reported on the
// log. Throws std::runtime_error with the reason when `in` cannot be read (a
// read error, not the end of input). Whether `log` could be written is for the
// caller to look at.
int run_shell(std::istream& in, std::ostream& log, const ShellOptions& options = {});

// The names of the commands, in the order help lists them, aliases too.
std::vector<std::string_view> command_names();

// The command that `word` names, whole or by a unique prefix (as "optimize"
// for "opti"); nullopt when it names none or several.
std::optional<std::string_view> command_named(std::string_view word);

// The topics of display, and the parts of display solution.
const std::vector<std::string_view>& display_topics();
const std::vector<std::string_view>& solution_parts();

// Writes the usage line and the list of commands.
void print_usage(std::ostream& out);

// Writes the list of commands, as the help command shows it.
void print_commands(std::ostream& out);

}  // namespace mipshell
