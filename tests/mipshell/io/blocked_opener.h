// A child process that waits in opening a FIFO, for the tests that a file is
// never opened when it is a FIFO: opening the other end would let the child
// go on, which the test can see.
#pragma once

#include <sys/types.h>

#include <string>

namespace mipshell_test {

// A child process blocked in opening a FIFO, as a reader or a writer, until
// someone opens the other end; it reports on a pipe once its open returned.
// The constructor returns once the child is seen waiting in its open (a test
// failure otherwise); the child is killed when the object goes away.
class BlockedOpener {
 public:
  // `flags` are the open's: O_RDONLY or O_WRONLY.
  BlockedOpener(const std::string& fifo, int flags);
  ~BlockedOpener();
  BlockedOpener(const BlockedOpener&) = delete;
  BlockedOpener& operator=(const BlockedOpener&) = delete;

  // Whether the child's open returned, waiting up to the given time.
  bool released_within(int milliseconds) const;

 private:
  pid_t pid_ = -1;
  int report_ = -1;
};

}  // namespace mipshell_test
