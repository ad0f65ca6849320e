// The command script that the solver reads on its standard input: read the
// model, optimise, write the solution (answering yes to the question whether
// to replace an existing file) and quit.
#pragma once

#include <ostream>
#include <string>

namespace mrd {

// Writes the five lines of the script to `out`, one flushed line at a time;
// `script_path` names the file in errors. Throws std::runtime_error as soon
// as a line cannot be written.
void write_command_script(std::ostream& out, const std::string& script_path,
                          const std::string& lp_path, const std::string& solution_path);

// Writes the script to the file at `script_path`, created if missing, or
// else emptied in place and written anew (not replaced: a link to it sees the
// new text, and a write that fails leaves what was written so far). Throws
// std::runtime_error naming the file and the reason when the file cannot be
// opened, written whole or closed.
void createbatchfile(const std::string& script_path, const std::string& lp_path,
                     const std::string& solution_path);

}  // namespace mrd
