// Reading a text stream line by line without copying every line: the
// stream is read in large blocks and each line is handed on as a view into
// the block, so that reading a solution file costs little more than the
// reads themselves.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace mrd {

// Calls `on_line(std::string_view)` for every line of `in`, in order and
// without its '\n'. A last line without a terminator counts like any other;
// reading ends at the end of the stream or at the first read error, with the
// lines before it already handed on. A view is valid only during its call.
template <typename OnLine>
void for_each_line(std::istream& in, OnLine on_line) {
  constexpr std::size_t kBlock = 1 << 16;
  std::string block(kBlock, '\0');
  std::string carried;  // the start of a line that runs past the end of a block
  std::streambuf* source = in.rdbuf();
  for (;;) {
    const std::streamsize got = source->sgetn(block.data(), kBlock);
    if (got <= 0) break;
    const std::string_view data(block.data(), static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = data.find('\n', start);
      if (end == std::string_view::npos) {
        carried.append(data.substr(start));
        break;
      }
      if (carried.empty()) {
        on_line(data.substr(start, end - start));
      } else {
        carried.append(data.substr(start, end - start));
        on_line(std::string_view(carried));
        carried.clear();
      }
      start = end + 1;
    }
  }
  if (!carried.empty()) on_line(std::string_view(carried));
}

}  // namespace mrd
