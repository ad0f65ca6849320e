/*
 * Turns SIGINT into a flag that all catchers share, so constructing one clears what an earlier one
 * raised.
 */
#include "interrupt.h"

namespace mipshell {

namespace {

volatile std::sig_atomic_t interrupt_flag = 0;

void raise_flag(int) { interrupt_flag = 1; }

}  // namespace

interrupt_catcher::interrupt_catcher(bool active) : active(active), previous() {
  // Cleared before the handler goes in, so a signal arriving right after is kept.
  interrupt_flag = 0;
  if (!active) return;
  struct sigaction action {};
  action.sa_handler = raise_flag;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the second SIGINT acts as if none was caught
  sigaction(SIGINT, &action, &previous);
}

interrupt_catcher::~interrupt_catcher() {
  // Only an active catcher has filled previous.
  if (active) sigaction(SIGINT, &previous, nullptr);
}

const volatile std::sig_atomic_t* interrupt_catcher::flag() const { return &interrupt_flag; }

}  // namespace mipshell
