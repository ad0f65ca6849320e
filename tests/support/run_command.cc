#include "support/run_command.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/scratch_dir.h"

namespace mrd_test {

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (const char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

CommandResult run_in(const std::string& folder, const std::string& command) {
  ScratchDir capture("mrd-capture");
  const std::string out = capture.file("out");
  const std::string err = capture.file("err");
  const std::string line = "cd " + quoted(folder) + " && " + command + " </dev/null >" +
                           quoted(out) + " 2>" + quoted(err);
  const int status = std::system(line.c_str());
  CommandResult result;
  result.out = read_file(out);
  result.err = read_file(err);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace mrd_test
