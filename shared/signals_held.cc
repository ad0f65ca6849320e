/*
 * Blocks signals while saving the old mask, so nested objects must end in reverse order.
 */
#include "shared/signals_held.h"

#include <pthread.h>

namespace mrd {

SignalsHeld::SignalsHeld(const sigset_t& held) { ::pthread_sigmask(SIG_BLOCK, &held, &before_); }

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace mrd
