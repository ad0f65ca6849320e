// The command line that runs the solver through the shell, and where the
// solver's executable is found.
#pragma once

#include <string>

namespace mrd {

// `text` quoted for the POSIX shell so that it stands for itself as one word,
// whatever blanks, quotes or other shell characters it holds.
std::string shell_quote(const std::string& text);

// "<quoted solver> < <script_file> > <log_file>": the solver reads the script
// on its standard input and its console output goes to the log.
std::string solver_command(const std::string& solver_path, const std::string& script_file,
                           const std::string& log_file);

// The solver that a run starts: the path baked in at build time if there is
// one, otherwise "mipshell" in the folder of the running executable.
// Throws std::runtime_error when the running executable cannot be found.
std::string locate_solver();

}  // namespace mrd
