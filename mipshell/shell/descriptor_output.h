// An output stream buffer over an open file descriptor that remembers why
// its first write failed, so that the program can say why its log could not
// be written instead of guessing from errno long after the fact.
#pragma once

#include <streambuf>
#include <string>

namespace mipshell {

class DescriptorOutput : public std::streambuf {
 public:
  // `fd` stays owned by the caller.
  explicit DescriptorOutput(int fd);
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  ~DescriptorOutput() override;

  // The errno of the first write that failed, or 0. After a failure every
  // later write fails too, so the stream's bad bit stays set.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the buffered text; false once a write has failed.
  bool drain();

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

}  // namespace mipshell
