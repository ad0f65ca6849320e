// Fuzz target of the solver shell's model path: the input bytes are an LP
// file, which the shell reads, solves within a time limit of one second and
// writes a solution of, as the tool's command script asks. The shell must
// not crash, must succeed exactly when it wrote the solution file, and must
// leave no temporary file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "mipshell/shell/shell.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The limit keeps a search that could run for ever (an integer-infeasible
// model whose integer columns have no bounds) within the fuzzer's patience.
const char* const kScript = "read model.lp\nset timelimit 1\nopt\nwrite model_sol sol\nquit\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const mrd_test::ScratchDir folder("mrd-fuzz");
  folder.clear();
  mrd_test::write_file(folder.file("model.lp"),
                       std::string(reinterpret_cast<const char*>(data), size));
  const mrd_test::InsideFolder inside(folder.path());

  std::istringstream script(kScript);
  std::ostringstream log;
  const int status = mipshell::run_shell(script, log);

  mrd_fuzz::fuzz_check((status == 0) == fs::is_regular_file("model_sol"),
                       "the exit status and the solution file disagree");
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    mrd_fuzz::fuzz_check(name == "model.lp" || name == "model_sol", "a stray file was left");
  }
  return 0;
}
