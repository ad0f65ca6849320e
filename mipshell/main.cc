// Entry point of the solver shell: checks the command line and runs the
// command loop on standard input and output, with line editing when the
// input is a terminal.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "line_editor.h"
#include "shell.h"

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
    mipshell::shell_options options;
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    options.echo = !terminal;
    options.interactive = terminal;
    // Line editing and a history only for a person at a terminal; input from
    // a file or a pipe is read as before.
    std::optional<mipshell::line_editor> editor;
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
