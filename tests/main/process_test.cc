#include "src/main/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Closes the descriptors `closed`, fills them and checks every standard
// descriptor afterwards; run in a child. 0 when all holds; otherwise
// 10 * (descriptor + 1) plus what failed: 1 not open, 2 not read-only, 3 a
// write that did not fail with EBADF, 4 an open descriptor changed; 99 when
// the next file opened still gets a standard number.
int check_fill(const std::vector<int>& closed) {
  struct stat before[3] = {};
  for (int fd = 0; fd <= 2; ++fd) ::fstat(fd, &before[fd]);
  for (const int fd : closed) ::close(fd);
  mrd::fill_closed_standard_descriptors();
  for (int fd = 0; fd <= 2; ++fd) {
    const int code = 10 * (fd + 1);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1) return code + 1;
    bool was_closed = false;
    for (const int c : closed) was_closed = was_closed || c == fd;
    if (was_closed) {
      if ((flags & O_ACCMODE) != O_RDONLY) return code + 2;
      errno = 0;
      if (::write(fd, "x", 1) != -1 || errno != EBADF) return code + 3;
    } else {
      struct stat after;
      if (::fstat(fd, &after) != 0 || after.st_ino != before[fd].st_ino ||
          after.st_dev != before[fd].st_dev) {
        return code + 4;
      }
    }
  }
  return ::open("/", O_RDONLY | O_DIRECTORY) > 2 ? 0 : 99;
}

TEST(FillClosedStandardDescriptorsDeathTest, ClosedOnesTakeAFileThatRefusesWrites) {
  static const std::vector<int> cases[] = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
  for (const auto& closed : cases) {
    std::string label;
    for (const int fd : closed) label += std::to_string(fd) + " ";
    EXPECT_EXIT(::_exit(check_fill(closed)), testing::ExitedWithCode(0), "") << "closed: " << label;
  }
}

void exit_3(int) { ::_exit(3); }

TEST(EndBySignalDeathTest, EndsByTheSignalUnlessItIsIgnored) {
  static const struct {
    const char* what;
    int signal;
    void (*handler)(int);  // nullptr: the default action
    bool blocked;
    bool returns;  // the process then goes on, and exits 0 here
  } cases[] = {
      {"at its default action", SIGTERM, nullptr, false, false},
      {"caught by a handler that would exit", SIGINT, exit_3, false, false},
      {"blocked", SIGHUP, nullptr, true, false},
      {"caught and blocked", SIGUSR1, exit_3, true, false},
      {"ignored", SIGTERM, SIG_IGN, false, true},
  };
  for (const auto& c : cases) {
    const auto ended_as_expected = [&c](int status) {
      return c.returns ? WIFEXITED(status) && WEXITSTATUS(status) == 0
                       : WIFSIGNALED(status) && WTERMSIG(status) == c.signal;
    };
    EXPECT_EXIT(
        {
          if (c.handler != nullptr) ::signal(c.signal, c.handler);
          if (c.blocked) {
            sigset_t set;
            ::sigemptyset(&set);
            ::sigaddset(&set, c.signal);
            ::sigprocmask(SIG_BLOCK, &set, nullptr);
          }
          mrd::end_by_signal(c.signal);
          ::_exit(0);
        },
        ended_as_expected, "")
        << c.what;
  }
}

}  // namespace
