// Fuzz target of the floating-point objective reader: the input bytes are a
// solution file, read into a 1x1 matrix. getsol must not crash and must store
// the number of the last piece that objective_in_piece reads one from, as it
// reads the file through its buffer of 1000 bytes; an out-of-range cell must
// be refused before the file is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "min_reaction_damage/solver/objective_value.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr std::size_t kReaderBuffer = 1000;

bool same_bits(double a, double b) {
  std::uint64_t a_bits = 0;
  std::uint64_t b_bits = 0;
  static_assert(sizeof a_bits == sizeof a);
  std::memcpy(&a_bits, &a, sizeof a);
  std::memcpy(&b_bits, &b, sizeof b);
  return a_bits == b_bits;
}

// The C strings that fgets with a buffer of `buffer_size` bytes reads from
// `bytes`: each piece ends after a '\n' or after buffer_size - 1 bytes, and is
// cut at its first NUL byte, where the string ends for a C reader.
std::vector<std::string> fgets_pieces(std::string_view bytes, std::size_t buffer_size) {
  std::vector<std::string> pieces;
  const std::size_t most = buffer_size - 1;
  while (!bytes.empty()) {
    const auto newline = bytes.find('\n');
    const std::size_t length =
        std::min(most, newline == std::string_view::npos ? bytes.size() : newline + 1);
    const std::string_view piece = bytes.substr(0, length);
    pieces.emplace_back(piece.substr(0, piece.find('\0')));
    bytes.remove_prefix(length);
  }
  return pieces;
}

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
  static const mrd_test::ScratchDir folder("mrd-fuzz");
  const std::string path = folder.file("solution");
  mrd_test::write_file(path, std::string(bytes));

  const double before = -12345.5;
  mrd::ValueMatrix matrix{{before}};
  mrd::getsol(0, 0, matrix, path);

  double expected = before;
  for (const std::string& piece : fgets_pieces(bytes, kReaderBuffer)) {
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
