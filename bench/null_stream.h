// An output stream that accepts everything and keeps nothing: writing a model
// into it costs only the formatting, so comparing it with a file stream shows
// what the writes and per-line flushes to the file cost.
#pragma once

#include <ostream>
#include <streambuf>

namespace mrd_bench {

class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&buffer_) {}

 private:
  NullBuffer buffer_;
};

}  // namespace mrd_bench
