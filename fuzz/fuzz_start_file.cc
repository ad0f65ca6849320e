// Fuzz target of the MIP start file: the input bytes are a start file read
// from memory, as a solution file or a list of names and values. The reader
// must not crash or hang, must refuse only with an error that names the
// file and a line, and every entry it gives must hold a finite value on a
// line of the input, under a name given once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "mipshell/io/start_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mrd_fuzz::fuzz_check;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  long long lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  try {
    const std::vector<mipshell::StartEntry> entries = mipshell::parse_start(text, "fuzz.sol");
    std::set<std::string> names;
    long long previous = 0;
    for (const mipshell::StartEntry& entry : entries) {
      fuzz_check(std::isfinite(entry.value), "a value that is not finite");
      fuzz_check(entry.line > previous && entry.line <= lines, "a line out of order or outside");
      fuzz_check(names.insert(entry.name).second, "a name given twice");
      previous = entry.line;
    }
  } catch (const std::runtime_error& e) {
    const std::string_view message = e.what();
    fuzz_check(message.substr(0, 27) == "fuzz.sol: cannot read: line",
               "an error that names no line");
  }
  return 0;
}
