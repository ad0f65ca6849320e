// The errors of the solver shell that concern a file, in the form both
// programs share (shared/file_error.h): "<file>: <what failed>: <reason>",
// as "out/sol: cannot write: No such file or directory". The shell logs one
// after "Error: " as a single line, without knowing where it came from.
#pragma once

#include "shared/file_error.h"

namespace mipshell {

using mrd::errno_text;
using mrd::file_error;

}  // namespace mipshell
