// The one way a fuzz target reports a broken property: a message on standard
// error and abort(), which the fuzzer records as a crash with its input.
#pragma once

namespace mrd_fuzz {

// Does nothing when `holds`; otherwise writes `what` and aborts the process.
void fuzz_check(bool holds, const char* what);

}  // namespace mrd_fuzz
