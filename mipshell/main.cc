// Entry point of the solver shell: checks the command line and runs the
// command loop on standard input and output, with line editing and a history
// when the input is a terminal (the editline library's readline interface;
// the history lives as long as the process, nothing is written to disk).
// Only the executable links editline, so the tests and the fuzz targets of
// the command loop do without it.
#include <editline/readline.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mipshell/shell.h"

namespace {

class LineEditor {
 public:
  LineEditor() {
    // The name under which an ~/.editrc can set this program's key bindings.
    rl_readline_name = "mipshell";
    rl_initialize();
    using_history();
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows prompt, lets the user edit one line and recall earlier ones, and
  // stores it in line; a line that is not blank joins the history. Returns
  // false at the end of input.
  bool read_line(const char* prompt, std::string& line) {
    const std::unique_ptr<char, void (*)(void*)> text(readline(prompt), std::free);
    if (!text) return false;
    line = text.get();
    if (!mipshell::trim(line).empty()) add_history(text.get());
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    mipshell::print_usage(std::cout);
    return 0;
  }
  if (argc > 1) {
    std::cerr << "mipshell: unexpected argument '" << argv[1] << "'\n";
    mipshell::print_usage(std::cerr);
    return 2;
  }
  try {
    mipshell::ShellOptions options;
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    options.echo = !terminal;
    options.interactive = terminal;
    // Line editing and a history only for a person at a terminal; input from
    // a file or a pipe is read as before.
    std::optional<LineEditor> editor;
    if (terminal) {
      editor.emplace();
      options.read_line = [&editor](const char* prompt, std::string& line) {
        return editor->read_line(prompt, line);
      };
    }
    return mipshell::run_shell(std::cin, std::cout, options);
  } catch (const std::exception& e) {
    std::cerr << "mipshell: " << e.what() << '\n';
    return 1;
  }
}
