// Fuzz target of the solver shell's MPS reader: the input bytes are an MPS
// file read from memory. The reader must not crash or hang, must refuse
// only with an error that names the file, and every model it accepts must
// hold together (model_check.h), with every row named, no indicator and no
// empty row range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/model_check.h"
#include "mipshell/io/mps_reader.h"

namespace {

using mrd_fuzz::check_model;
using mrd_fuzz::fuzz_check;

// What an MPS model holds beyond every model's invariants: names for every
// row, no indicators, and no empty row range (the format gives none).
void check_mps_model(const mipshell::Model& m, bool warned) {
  check_model(m, warned);
  for (std::size_t i = 0; i < static_cast<std::size_t>(m.row_count()); ++i) {
    fuzz_check(m.row_lower[i] <= m.row_upper[i], "a row's range is empty");
    fuzz_check(!m.row_unnamed[i], "an MPS row marked unnamed");
  }
  fuzz_check(m.indicator_count() == 0, "an indicator from an MPS file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  try {
    const mipshell::Model m = mipshell::parse_mps(text, "fuzz.mps", &warnings);
    fuzz_check(m.file_name == "fuzz.mps", "the model does not name its file");
    check_mps_model(m, !warnings.empty());
  } catch (const std::runtime_error& e) {
    const std::string_view message = e.what();
    fuzz_check(message.substr(0, 21) == "fuzz.mps: cannot read", "an error that names no file");
  }
  return 0;
}
