// Fuzz target of the solver shell's command loop: the input bytes are a
// command script, run with the driver's model file in the scratch folder.
// Scripts that name files outside the folder are not run. The shell must not
// crash on any script, and afterwards the folder may hold only the model and
// files that the script's write commands name: no temporary file is left.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/input_pieces.h"
#include "fuzz/script_paths.h"
#include "min_reaction_damage/model/lp_writer.h"
#include "mipshell/command.h"
#include "mipshell/shell.h"

namespace {

namespace fs = std::filesystem;

const char* const kModel = "min_reaction_damage.lp";

// The files that the script's write commands name, as names in the folder.
std::set<std::string> written_names(std::string_view script) {
  std::set<std::string> names;
  for (const std::string_view line : mrd_fuzz::getline_lines(script)) {
    const mipshell::command command = mipshell::parse_command(line);
    if (command.name == "write" && !command.args.empty()) {
      names.insert(fs::path(command.args.front()).lexically_normal().string());
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!mrd_fuzz::names_only_files_inside(bytes)) return -1;

  mrd_fuzz::clear_fuzz_folder();
  const mrd_fuzz::InsideFuzzFolder inside;
  mrd::create_lp(kModel, 3, 9);

  std::istringstream script{std::string(bytes)};
  std::ostringstream log;
  const int status = mipshell::run_shell(script, log);
  mrd_fuzz::fuzz_check(status == 0 || status == 1, "the shell returned another status");
  const std::set<std::string> written = written_names(bytes);
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    mrd_fuzz::fuzz_check(name == kModel || written.count(name) == 1,
                         "a file that no write command names was left");
  }
  return 0;
}
