// Reading what a pipe holds, for both ends of a solve in another process:
// the caller takes the child's records as they come, an engine's program
// takes its whole request before it starts.
#pragma once

#include <string>

namespace mipshell {

// Appends to `bytes` what one read of `fd` gives, reading again after EINTR;
// false at the end of the input or on an error, when nothing was appended.
bool read_some(int fd, std::string& bytes);

// Appends to `bytes` all that `fd` gives up to the end of the input (or the
// first error).
void read_to_end(int fd, std::string& bytes);

}  // namespace mipshell
