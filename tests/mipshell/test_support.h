// Helpers shared by the solver shell's tests: a scratch folder per test,
// fixture paths, reading files back, running the command loop on a script,
// picking the item lines out of a solution file, and parsing it as XML.
#ifndef MIPSHELL_TEST_SUPPORT_H
#define MIPSHELL_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace mipshell_test {

using mrd_test::read_file;
using mrd_test::read_lines;
using mrd_test::write_file;

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes away. Before that, every file in it that begins
// as an XML document does ("<?xml"), the solution files the test wrote, is
// parsed with xmllint, and a file that is not well-formed fails the test.
struct scratch_dir {
  scratch_dir() = default;
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  // The path of name inside the folder.
  std::string path(const std::string& name) const { return folder.file(name); }
  // The names of the folder's entries, sorted.
  std::vector<std::string> entries() const;

  mrd_test::ScratchDir folder{"mipshell-test"};
  std::string root = folder.path().string();
};

// The path of a fixture file in the test data folder.
std::string fixture(const std::string& name);

bool file_exists(const std::string& path);

// Parses the file at path with xmllint; returns "" when it is well-formed
// XML, else what xmllint said (or that it could not be run).
std::string xml_errors(const std::string& path);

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
