// Fuzz target of the floating-point objective reader: the input bytes are a
// solution file, read into a 1x1 matrix. getsol must not crash and must store
// the number of the last piece that objective_in_piece reads one from, as it
// reads the file through its buffer of 1000 bytes; an out-of-range cell must
// be refused before the file is read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/input_pieces.h"
#include "min_reaction_damage/solver/objective_value.h"

namespace {

constexpr std::size_t kReaderBuffer = 1000;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // getsol writes a line to std::cerr for every nonzero objective; a stream
  // without a buffer drops them, while the fuzzer's own reports, written to
  // the file descriptor, still show.
  std::cerr.rdbuf(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = mrd_fuzz::write_input("solution", data, size);

  const double before = -12345.5;
  mrd::ValueMatrix matrix{{before}};
  mrd::getsol(0, 0, matrix, path);

  double expected = before;
  for (const std::string& piece : mrd_fuzz::fgets_pieces(bytes, kReaderBuffer)) {
    if (const auto value = mrd::objective_in_piece(piece.c_str())) expected = *value;
  }
  mrd_fuzz::fuzz_check(matrix.size() == 1 && matrix[0].size() == 1, "the matrix changed shape");
  mrd_fuzz::fuzz_check(same_bits(matrix[0][0], expected), "getsol and the pieces disagree");

  bool refused = false;
  try {
    mrd::getsol(0, 1, matrix, path);
  } catch (const std::out_of_range&) {
    refused = true;
  }
  mrd_fuzz::fuzz_check(refused && same_bits(matrix[0][0], expected),
                       "a cell outside the matrix was not refused untouched");
  return 0;
}
