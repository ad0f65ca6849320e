// The command loop of the solver shell and the splitting of its input lines
// into commands. The loop reads one command per line, shows a prompt and,
// for input that is not a terminal, the command itself, so the log reads as
// a transcript, and reports each command's outcome on the log. A command
// that fails is reported and the loop goes on; the exit status tells
// whether any command failed. Its commands read a model (read), solve it
// (opt), write the solution file (write), and set and show the time limit
// and the solution held after opt (set, display).
//
// Choices where a command could go either way: a read that fails keeps the
// model and the solution held before it; a write that the user declines to
// let overwrite an existing file keeps that file and counts as done, not as
// a failure, while no answer or one that is neither y nor n keeps the file
// and fails the write; a lone y or n with no question pending is passed over
// with a note.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace mipshell {

struct ShellOptions {
  bool echo = true;  // repeat each input line after the prompt
  // Commands come from a terminal: Ctrl-C during opt stops the search, not the shell.
  bool interactive = false;
  // When set, shows the prompt and reads each command line in place of in;
  // returns false at the end of input.
  std::function<bool(const char* prompt, std::string& line)> read_line;
};

// Runs commands from in until quit or the end of input, writing prompts and
// messages to log. Returns 0 when every command succeeded, else 1. Errors of
// single commands are caught and reported; only a failure of the streams
// themselves could escape.
int run_shell(std::istream& in, std::ostream& log, const ShellOptions& options = {});

// Writes the usage line and the list of commands.
void print_usage(std::ostream& out);

// Writes the list of commands, as the help command shows it.
void print_commands(std::ostream& out);

// An input line split into a command word and its arguments: surrounding
// blanks and a trailing carriage return are dropped, words are separated by
// runs of blanks or tabs.
struct Command {
  std::string name;               // empty for a blank line
  std::vector<std::string> args;  // the words after the name
};

// Returns line without leading and trailing blanks, tabs and carriage returns.
std::string_view trim(std::string_view line);

// Splits a line into its command word and arguments; a blank line gives an
// empty name.
Command parse_command(std::string_view line);

}  // namespace mipshell
