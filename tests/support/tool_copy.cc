/*
 * Lays out a runnable tool folder in order: the folder, the tool, then optionally the solver as a
 * link or a copy.
 */
#include "tests/support/tool_copy.h"

namespace mrd_test {

namespace fs = std::filesystem;

ToolCopy copy_tool(const std::string& tool_exe, const fs::path& bin, const std::string& solver,
                   Placed placed) {
  fs::create_directories(bin);
  ToolCopy copy{bin, (bin / "min_reaction_damage").string()};
  fs::copy_file(tool_exe, copy.tool);
  if (solver.empty()) return copy;
  const fs::path beside = bin / kSolverName;
  if (placed == Placed::linked) {
    // The link stores `solver` as given, so a relative path resolves from `bin`.
    fs::create_symlink(solver, beside);
  } else {
    fs::copy_file(solver, beside);
    // Replaces the mode taken over from the source file with 0755.
    fs::permissions(beside, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  }
  return copy;
}

}  // namespace mrd_test
