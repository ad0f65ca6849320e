// Fuzz target of the solver shell's LP reader: the input bytes are an LP
// file read from memory. The reader must not crash or hang, must refuse
// only with an error that names the file, and every model it accepts must
// hold together (model_check.h).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/model_check.h"
#include "mipshell/io/lp_reader.h"

namespace {

using mrd_fuzz::check_model;
using mrd_fuzz::fuzz_check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  try {
    const mipshell::Model m = mipshell::parse_lp(text, "fuzz.lp", &warnings);
    fuzz_check(m.file_name == "fuzz.lp", "the model does not name its file");
    check_model(m, !warnings.empty());
  } catch (const std::runtime_error& e) {
    const std::string_view message = e.what();
    fuzz_check(message.substr(0, 20) == "fuzz.lp: cannot read", "an error that names no file");
  }
  return 0;
}
