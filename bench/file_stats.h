// Size and line count of a file, measured after a benchmark to turn its
// timings into lines and bytes per second.
#pragma once

#include <cstdint>
#include <string>

namespace mrd_bench {

struct FileStats {
  std::int64_t bytes = 0;
  std::int64_t lines = 0;  // line terminators in the file
};

// Reads the file at `path` whole. Throws std::runtime_error naming the file
// when it cannot be opened or read.
FileStats file_stats(const std::string& path);

// The line terminators in `text`.
std::int64_t count_lines(const std::string& text);

}  // namespace mrd_bench
