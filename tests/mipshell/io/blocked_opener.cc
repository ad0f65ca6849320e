/*
 * Forks a child whose open of a FIFO blocks, and turns the end of that wait into one byte on a
 * pipe. The constructor returns once /proc shows the child inside openat, so a caller can then act
 * on the FIFO. released_within consumes the byte, so it can answer true only once.
 */
#include "tests/mipshell/io/blocked_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/scratch_dir.h"

namespace mipshell_test {

BlockedOpener::BlockedOpener(const std::string& fifo, int flags) {
  int report[2];
  EXPECT_EQ(::pipe(report), 0);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(report[0]);
    if (::open(fifo.c_str(), flags) < 0) ::_exit(10);
    ::_exit(::write(report[1], "o", 1) == 1 ? 0 : 11);
  }
  ::close(report[1]);
  report_ = report[0];
  // Until the child sleeps in openat: only then is it known to wait.
  const std::string in_open = std::to_string(SYS_openat) + " ";
  const std::string syscall_file = "/proc/" + std::to_string(pid_) + "/syscall";
  // At one millisecond a try this waits for about ten seconds, and a read that fails just counts
  // as not yet.
  for (int tries = 0; tries < 10000; ++tries) {
    std::string now;
    try {
      now = mrd_test::read_file(syscall_file);
    } catch (const std::runtime_error&) {
    }
    if (now.rfind(in_open, 0) == 0) return;
    ::usleep(1000);
  }
  ADD_FAILURE() << "the child never waited in opening " << fifo;
}

BlockedOpener::~BlockedOpener() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  ::close(report_);
}

bool BlockedOpener::released_within(int milliseconds) const {
  pollfd wait{report_, POLLIN, 0};
  char byte = 0;
  return ::poll(&wait, 1, milliseconds) > 0 && ::read(report_, &byte, 1) == 1 && byte == 'o';
}

}  // namespace mipshell_test
