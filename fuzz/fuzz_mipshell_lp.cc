// Fuzz target of the solver shell's model path: the input bytes are an LP
// file, which the shell reads, solves and writes a solution of, as the tool's
// command script asks. The shell must not crash, must succeed exactly when
// it wrote the solution file, and must leave no temporary file behind.
//
// Models whose branch-and-cut search could run for ever are not run: the
// shell's opt has no time limit, and an integer-infeasible model whose
// integer columns have no upper bound keeps it searching. Every integer
// column needs two finite bounds, and the ranges of all of them together may
// span at most 2^32 points.
#include <glpk.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "mipshell/model.h"
#include "mipshell/shell.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kScript = "read model.lp\nopt\nwrite model_sol sol\nquit\n";

constexpr double kMostSearchBits = 32;

// Tells whether the integer columns of `problem` bound the branch-and-cut's
// search as the limit above says.
bool search_is_bounded(glp_prob* problem) {
  double bits = 0;
  for (int j = 1; j <= glp_get_num_cols(problem); ++j) {
    if (glp_get_col_kind(problem, j) == GLP_CV) continue;
    const int type = glp_get_col_type(problem, j);
    if (type != GLP_DB && type != GLP_FX) return false;
    bits += std::log2(glp_get_col_ub(problem, j) - glp_get_col_lb(problem, j) + 1);
  }
  return bits <= kMostSearchBits;
}

// Tells whether the LP file at `path` gives a search that ends. A file that
// the reader rejects does: the shell's read fails before any solver.
bool search_ends(const std::string& path) {
  mipshell::GlpkModel model;
  try {
    model = mipshell::read_lp_glpk(path);
  } catch (const std::exception&) {
    return true;
  }
  glp_prob* problem = model.problem.get();
  if (glp_get_num_int(problem) == 0) return true;
  return search_is_bounded(problem);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const mrd_test::ScratchDir folder("mrd-fuzz");
  folder.clear();
  const std::string path = folder.file("model.lp");
  mrd_test::write_file(path, std::string(reinterpret_cast<const char*>(data), size));
  if (!search_ends(path)) return -1;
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
