// Helpers shared by the solver shell's tests: a scratch folder per test,
// fixture paths, reading files back, running the command loop on a script,
// and picking the item lines out of a solution file.
#ifndef MIPSHELL_TEST_SUPPORT_H
#define MIPSHELL_TEST_SUPPORT_H

#include <string>
#include <vector>

namespace mipshell_test {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes away.
struct scratch_dir {
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  // The path of name inside the folder.
  std::string path(const std::string& name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> entries() const;

  std::string root;
};

// The path of a fixture file in the test data folder.
std::string fixture(const std::string& name);

// The whole content of a file; fails the test (and returns "") if unreadable.
std::string read_file(const std::string& path);

// The lines of a file, without their terminators.
std::vector<std::string> read_lines(const std::string& path);

bool file_exists(const std::string& path);

// Writes content to path, replacing it.
void write_file(const std::string& path, const std::string& content);

struct shell_run {
  int status;
  std::string log;
};

// Runs the command loop on script, with echo on as for redirected input.
shell_run run_script(const std::string& script);

// One constraint or variable line of a solution file: the three attributes.
struct item_line {
  std::string name;
  std::string index;
  std::string value;
};

// The lines of kind ("constraint" or "variable") with the exact layout
// '  <kind name="N" index="I" attr="V"/>', in file order. Lines of that kind
// in any other layout are reported as test failures.
std::vector<item_line> item_lines(const std::vector<std::string>& lines, const std::string& kind,
                                  const std::string& attribute);

// The values of all objective lines: blanks, objectiveValue="V", end of line.
std::vector<std::string> objective_values(const std::vector<std::string>& lines);

}  // namespace mipshell_test

#endif
