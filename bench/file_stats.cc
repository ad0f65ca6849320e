/*
 * Counts bytes and '\n' characters, in a string or in a file streamed through a fixed 64 KiB
 * buffer.
 */
#include "file_stats.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace mrd_bench {

std::int64_t count_lines(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

FileStats file_stats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw std::runtime_error(path + ": cannot open for reading");
  FileStats stats;
  char block[1 << 16];
  // A short last read sets failbit, so gcount() > 0 keeps its bytes: a 70000-byte file arrives as
  // 65536, then 4464.
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    const std::streamsize got = in.gcount();
    stats.bytes += got;
    stats.lines += std::count(block, block + got, '\n');
  }
  if (in.bad()) throw std::runtime_error(path + ": cannot read");
  return stats;
}

}  // namespace mrd_bench
