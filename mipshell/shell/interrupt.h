// Ctrl-C at a terminal during a solve. While a catcher is alive, the first
// SIGINT only raises a flag that the solve watches, so the search stops and
// the shell goes on; the handler resets itself, so a second SIGINT has the
// default action and ends the shell. The previous disposition comes back
// when the catcher goes away.
#pragma once

#include <signal.h>

#include <csignal>

namespace mipshell {

class InterruptCatcher {
 public:
  // Catches SIGINT when `active`; an inactive catcher changes nothing and its
  // flag never rises.
  explicit InterruptCatcher(bool active);
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  // The flag that the first SIGINT raises.
  const volatile std::sig_atomic_t* flag() const;

 private:
  bool active_;
  struct sigaction previous_;
};

}  // namespace mipshell
