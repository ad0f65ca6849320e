// Entry point of the solver shell: checks the command line and runs the
// command loop on standard input and output.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string_view>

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
    options.echo = !::isatty(STDIN_FILENO);
    return mipshell::run_shell(std::cin, std::cout, options);
  } catch (const std::exception& e) {
    std::cerr << "mipshell: " << e.what() << '\n';
    return 1;
  }
}
