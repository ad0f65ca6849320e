// Ctrl-C at a terminal during a solve. While a catcher is alive, the first
// SIGINT only raises a flag that the solve watches, so the search stops and
// the shell goes on; the handler resets itself, so a second SIGINT has the
// default action and ends the shell. The previous disposition comes back
// when the catcher goes away.
#ifndef MIPSHELL_INTERRUPT_H
#define MIPSHELL_INTERRUPT_H

#include <signal.h>

#include <csignal>

namespace mipshell {

class interrupt_catcher {
 public:
  // Catches SIGINT when active; an inactive catcher changes nothing and its
  // flag never rises.
  explicit interrupt_catcher(bool active);
  ~interrupt_catcher();
  interrupt_catcher(const interrupt_catcher&) = delete;
  interrupt_catcher& operator=(const interrupt_catcher&) = delete;

  // The flag that the first SIGINT raises.
  const volatile std::sig_atomic_t* flag() const;
  bool interrupted() const { return *flag() != 0; }

 private:
  bool active;
  struct sigaction previous;
};

}  // namespace mipshell

#endif
