// Fuzz target of the variable reader: the input bytes are a solution file.
// getres must not crash on any content and must report exactly the rows that
// the line function finds on the file's lines, each a name and one character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "min_reaction_damage/solver/solution_variables.h"
#include "tests/support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const mrd_test::ScratchDir folder("mrd-fuzz");
  const std::string path = folder.file("solution");
  mrd_test::write_file(path, std::string(bytes));

  // A reaction row from before: getres empties the reaction table first.
  mrd::ResultTable reactions{{"Rold", "1"}};
  mrd::ResultTable compounds;
  mrd::getres(path, reactions, compounds);

  mrd::ResultTable line_reactions;
  mrd::ResultTable line_compounds;
  for (const std::string& line : mrd_test::split_lines(bytes)) {
    mrd::read_variable_line(line, line_reactions, line_compounds);
  }
  mrd_fuzz::fuzz_check(reactions == line_reactions, "getres and the lines disagree on reactions");
  mrd_fuzz::fuzz_check(compounds == line_compounds, "getres and the lines disagree on compounds");
  for (const mrd::ResultTable* table : {&reactions, &compounds}) {
    for (const mrd::ResultRow& row : *table) {
      mrd_fuzz::fuzz_check(row.size() == 2 && row[1].size() == 1,
                           "a row is not a name and one character");
    }
  }
  return 0;
}
