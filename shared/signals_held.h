// Signals held back while a file comes into being or goes, in both programs:
// a signal that arrives meanwhile stays pending and takes effect once the
// step is done, so that no moment of it is cut short. Which signals each
// program holds, and for how long, is its own: the tool holds every signal
// that would end it for the whole of a replace, the solver shell only those it
// handles, around the steps its handler must not see halfway.
#pragma once

#include <signal.h>

#include <cstddef>

namespace mrd {

// The set of the signals in `signals`.
template <std::size_t N>
sigset_t signal_set(const int (&signals)[N]) {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int s : signals) ::sigaddset(&set, s);
  return set;
}

// Blocks the signals of `held` in the calling thread for the object's
// lifetime; the mask that was in force before comes back when it goes.
class SignalsHeld {
 public:
  explicit SignalsHeld(const sigset_t& held);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace mrd
