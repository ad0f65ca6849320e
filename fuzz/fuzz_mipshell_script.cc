// Fuzz target of the solver shell's command loop: the input bytes are a
// command script, run with the driver's model file in the scratch folder.
// Scripts that name files outside the folder are not run: a script runs only
// when every file it names is a relative path without a ".." component, and
// the shell runs with the scratch folder as its working folder. The shell must not
// crash on any script, and afterwards the folder may hold only the model and
// files that the script's write commands name: no temporary file is left.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "min_reaction_damage/model/lp_writer.h"
#include "mipshell/shell/command_line.h"
#include "mipshell/shell/shell.h"
#include "src/main/run_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Tells whether `path` is relative and has no ".." component.
bool stays_inside(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  while (!path.empty()) {
    const auto slash = path.find('/');
    if (path.substr(0, slash) == "..") return false;
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return true;
}

// Tells whether word names the command `command`, whole or by a prefix (the
// shell takes any prefix that no other command shares; no other command
// begins with the letter of read or write).
bool names_command(std::string_view word, std::string_view command) {
  return !word.empty() && command.substr(0, word.size()) == word;
}

// The line split as the shell splits it; none for a line it refuses to
// split, which runs no command.
mipshell::Command split_command(const std::string& line) {
  try {
    return mipshell::parse_command(line);
  } catch (const std::invalid_argument&) {
    return {};
  }
}

// Tells whether every line of `script`, split as the shell splits its input,
// that is a file command (read or write) names a file that stays inside.
// Lines that the shell would take as answers are checked too, which can only
// refuse more scripts.
bool names_only_files_inside(std::string_view script) {
  for (const std::string& line : mrd_test::split_lines(script)) {
    const mipshell::Command command = split_command(line);
    if (!names_command(command.name, "read") && !names_command(command.name, "write")) continue;
    if (!command.args.empty() && !stays_inside(command.args.front())) return false;
  }
  return true;
}

// The files that the script's write commands name, as names in the folder.
std::set<std::string> written_names(std::string_view script) {
  std::set<std::string> names;
  for (const std::string& line : mrd_test::split_lines(script)) {
    const mipshell::Command command = split_command(line);
    if (names_command(command.name, "write") && !command.args.empty()) {
      names.insert(fs::path(command.args.front()).lexically_normal().string());
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!names_only_files_inside(bytes)) return -1;

  static const mrd_test::ScratchDir folder("mrd-fuzz");
  folder.clear();
  const mrd_test::InsideFolder inside(folder.path());
  mrd::create_lp(mrd::kModelFile, mrd::kReactionCount, mrd::kCompoundCount);

  std::istringstream script{std::string(bytes)};
  std::ostringstream log;
  const int status = mipshell::run_shell(script, log);
  mrd_fuzz::fuzz_check(status == 0 || status == 1, "the shell returned another status");
  const std::set<std::string> written = written_names(bytes);
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    mrd_fuzz::fuzz_check(name == mrd::kModelFile || written.count(name) == 1,
                         "a file that no write command names was left");
  }
  return 0;
}
