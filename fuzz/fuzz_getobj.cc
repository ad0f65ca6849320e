// Fuzz target of the whole-number objective reader: the input bytes are a
// solution file. getobj must not crash and must end with the number of the
// last line that objective_in_line reads one from, or the value it had.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "min_reaction_damage/solver/objective_value.h"
#include "tests/support/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const mrd_test::ScratchDir folder("mrd-fuzz");
  const std::string path = folder.file("solution");
  mrd_test::write_file(path, std::string(bytes));

  // A value no reasonable file gives, to see whether it is kept.
  const std::int32_t before = std::numeric_limits<std::int32_t>::min() + 7;
  std::int32_t objective = before;
  mrd::getobj(path, objective);

  std::int32_t expected = before;
  for (const std::string& line : mrd_test::split_lines(bytes)) {
    if (const auto value = mrd::objective_in_line(line)) expected = *value;
  }
  mrd_fuzz::fuzz_check(objective == expected, "getobj and the lines disagree");
  return 0;
}
