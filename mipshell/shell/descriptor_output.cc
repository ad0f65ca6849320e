/*
 * Gathers output in a fixed buffer and hands it to a file descriptor. overflow, xsputn, sync and
 * the destructor all go through drain, which keeps the errno of the first failed write and from
 * then on writes nothing.
 */
#include "mipshell/shell/descriptor_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mipshell {

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

DescriptorOutput::~DescriptorOutput() { drain(); }

bool DescriptorOutput::drain() {
  const char* next = pbase();
  // write may take only part of the text, so the loop goes on from where it stopped; a call broken
  // off by a signal is repeated and not counted as a failure.
  while (next < pptr()) {
    if (error_ != 0) break;
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    next += written;
  }
  // The buffer is emptied after a failure too, so text that could not be written is dropped.
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // With eof there is no character to store, and not_eof gives a result that does not read as
  // failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count) {
    if (pptr() == epptr() && !drain()) return done;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize part = count - done < room ? count - done : room;
    std::memcpy(pptr(), text + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

}  // namespace mipshell
