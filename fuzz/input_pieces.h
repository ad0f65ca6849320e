// The pieces in which the solution-file readers see a file, computed from the
// bytes directly: the lines that std::getline gives, and the pieces that
// std::fgets gives through a buffer of a fixed size. The fuzz targets feed
// these to the pure line functions and compare with what the file readers
// report.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mrd_fuzz {

// The lines of `bytes` split at '\n', without the terminator; text after the
// last '\n' is a line of its own, an empty remainder is none.
std::vector<std::string_view> getline_lines(std::string_view bytes);

// The C strings that fgets with a buffer of `buffer_size` bytes reads from
// `bytes`: each piece ends after a '\n' or after buffer_size - 1 bytes, and is
// cut at its first NUL byte, where the string ends for a C reader.
std::vector<std::string> fgets_pieces(std::string_view bytes, std::size_t buffer_size);

}  // namespace mrd_fuzz
