/*
 * Writes the solver's command script one command per line, ending each through end_line so that a
 * failed write throws at that very line.
 */
#include "min_reaction_damage/main/command_script.h"

#include <fstream>

#include "src/common/output_file.h"

namespace mrd {

// Does not open script_path: it only names the file in errors, so out can be any stream.
void write_command_script(std::ostream& out, const std::string& script_path,
                          const std::string& lp_path, const std::string& solution_path) {
  out << "read " << lp_path;
  end_line(out, script_path);
  out << "opt";
  end_line(out, script_path);
  out << "write " << solution_path << " sol";
  end_line(out, script_path);
  out << "y";
  end_line(out, script_path);
  out << "quit";
  end_line(out, script_path);
}

void createbatchfile(const std::string& script_path, const std::string& lp_path,
                     const std::string& solution_path) {
  std::ofstream out = open_output_file(script_path);
  write_command_script(out, script_path, lp_path, solution_path);
  // Checked separately, since an error can still surface at the close.
  close_output_file(out, script_path);
}

}  // namespace mrd
