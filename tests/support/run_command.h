// Running a program as a user would, in a chosen folder, with what it
// printed and its exit status captured.
#pragma once

#include <string>

namespace mrd_test {

struct CommandResult {
  std::string out;
  std::string err;
  int exit_status = -1;  // -1 when the program did not exit normally
};

// Runs the shell command `command` with `folder` as its working directory and
// no standard input.
CommandResult run_in(const std::string& folder, const std::string& command);

// `text` quoted for the POSIX shell.
std::string quoted(const std::string& text);

}  // namespace mrd_test
