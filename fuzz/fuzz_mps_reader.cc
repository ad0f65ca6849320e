// Fuzz target of the solver shell's MPS reader: the input bytes are an MPS
// file read from memory. The reader must not crash or hang, must refuse
// only with an error that names the file, and every model it accepts must
// hold together: arrays of the sizes the counts say, column indices in
// range, finite coefficients, weights and objective constant, bounds that
// are finite or infinite on their own side, and a column whose range is
// empty only with a warning.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "mipshell/io/mps_reader.h"

namespace {

using mipshell::kInfinity;
using mrd_fuzz::fuzz_check;

void check_entries(const mipshell::SparseRows& rows, int count, int columns) {
  fuzz_check(rows.size() == count, "a sparse array has another number of rows than its owner");
  fuzz_check(rows.start.front() == 0 && rows.start.back() == rows.column.size() &&
                 rows.value.size() == rows.column.size(),
             "a sparse array's starts do not match its entries");
  for (std::size_t k = 1; k < rows.start.size(); ++k)
    fuzz_check(rows.start[k - 1] <= rows.start[k], "a sparse array's starts go back");
  for (std::size_t k = 0; k < rows.column.size(); ++k) {
    fuzz_check(rows.column[k] >= 0 && rows.column[k] < columns, "a column index out of range");
    fuzz_check(std::isfinite(rows.value[k]), "a coefficient that is not finite");
  }
}

bool bounds_in_range(double lower, double upper) {
  return !std::isnan(lower) && !std::isnan(upper) && lower != kInfinity && upper != -kInfinity;
}

void check_model(const mipshell::Model& m, bool warned) {
  const std::size_t columns = static_cast<std::size_t>(m.column_count());
  const std::size_t rows = static_cast<std::size_t>(m.row_count());
  fuzz_check(m.column_lower.size() == columns && m.column_upper.size() == columns &&
                 m.column_kind.size() == columns && m.objective.size() == columns,
             "column arrays of different sizes");
  fuzz_check(m.row_sense.size() == rows && m.row_lower.size() == rows &&
                 m.row_upper.size() == rows && m.row_unnamed.size() == rows &&
                 m.row_section.size() == rows,
             "row arrays of different sizes");
  fuzz_check(std::isfinite(m.objective_constant), "an objective constant that is not finite");
  for (std::size_t j = 0; j < columns; ++j) {
    fuzz_check(std::isfinite(m.objective[j]), "an objective coefficient that is not finite");
    fuzz_check(bounds_in_range(m.column_lower[j], m.column_upper[j]),
               "a column bound infinite on the wrong side");
    fuzz_check(m.column_lower[j] <= m.column_upper[j] || warned,
               "a column's range is empty without a warning");
    fuzz_check(!m.column_names[static_cast<int>(j)].empty(), "a column without a name");
  }
  check_entries(m.rows, m.row_count(), m.column_count());
  for (std::size_t i = 0; i < rows; ++i) {
    fuzz_check(bounds_in_range(m.row_lower[i], m.row_upper[i]),
               "a row bound infinite on the wrong side");
    fuzz_check(m.row_lower[i] <= m.row_upper[i], "a row's range is empty");
    fuzz_check(!m.row_unnamed[i], "an MPS row marked unnamed");
    fuzz_check(!m.row_names[static_cast<int>(i)].empty(), "a row without a name");
  }
  fuzz_check(m.sos_type.size() == static_cast<std::size_t>(m.sos_count()),
             "SOS arrays of different sizes");
  for (const std::uint8_t type : m.sos_type) fuzz_check(type == 1 || type == 2, "an SOS type");
  check_entries(m.sos_members, m.sos_count(), m.column_count());
  fuzz_check(m.indicator_count() == 0, "an indicator from an MPS file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  try {
    const mipshell::Model m = mipshell::parse_mps(text, "fuzz.mps", &warnings);
    fuzz_check(m.file_name == "fuzz.mps", "the model does not name its file");
    check_model(m, !warnings.empty());
  } catch (const std::runtime_error& e) {
    const std::string_view message = e.what();
    fuzz_check(message.substr(0, 21) == "fuzz.mps: cannot read", "an error that names no file");
  }
  return 0;
}
