// A copy of the built tool in a folder of a test's own, as a user installs
// it: the tool runs the solver that stands beside it, so a test chooses that
// solver (none, a stand-in or the real solver shell) by what it puts there.
#pragma once

#include <filesystem>
#include <string>

namespace mrd_test {

// A copy of the tool: the folder and the tool in it.
struct ToolCopy {
  std::filesystem::path bin;  // the folder that holds the copy
  std::string tool;           // the copy itself, bin/min_reaction_damage

  // The path of `name` in the copy's folder, where the solver and the files
  // beside it go.
  std::string beside(const std::string& name) const { return (bin / name).string(); }
};

// How a solver is put beside the tool.
enum class Placed {
  copied,  // a copy that everyone may read and run
  linked,  // a symbolic link to it, for a program that finds its own parts
           // beside its executable, as the real solver shell does
};

// The name under which the tool runs the solver beside it.
inline constexpr char kSolverName[] = "mipshell";

// Copies the tool at `tool_exe` into `bin` (made, with its parents, when
// missing) and, unless `solver` is empty, puts the program at `solver` beside
// it under kSolverName. Throws std::filesystem::filesystem_error when a file
// cannot be copied or linked, a name already taken included.
ToolCopy copy_tool(const std::string& tool_exe, const std::filesystem::path& bin,
                   const std::string& solver = "", Placed placed = Placed::copied);

}  // namespace mrd_test
