/*
 * Turns SIGINT into a flag that a running solve can poll while an active InterruptCatcher lives;
 * all catchers share the one flag.
 */
#include "mipshell/shell/interrupt.h"

namespace mipshell {

namespace {

volatile std::sig_atomic_t interrupt_flag = 0;

extern "C" void raise_flag(int) { interrupt_flag = 1; }

}  // namespace

InterruptCatcher::InterruptCatcher(bool active) : active_(active), previous_() {
  // Cleared before the handler is installed, so an earlier interrupt is forgotten and a new one is
  // not wiped out.
  interrupt_flag = 0;
  if (!active) return;
  struct sigaction action {};
  action.sa_handler = raise_flag;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second SIGINT acts as if none was caught
  sigaction(SIGINT, &action, &previous_);
}

InterruptCatcher::~InterruptCatcher() {
  if (active_) sigaction(SIGINT, &previous_, nullptr);
}

const volatile std::sig_atomic_t* InterruptCatcher::flag() const { return &interrupt_flag; }

}  // namespace mipshell
