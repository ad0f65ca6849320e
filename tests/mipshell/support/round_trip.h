// A model written by the shell's LP or MPS writer into a file and read back
// by the shell's reader of that format, for the writers' round-trip tests.
#pragma once

#include <string>

#include "mipshell/model/model.h"

namespace mipshell_test {

// Writes m to path with write_lp and reads the file with read_lp; the model
// read keeps path as its file_name. Throws what the writer or reader throws.
mipshell::Model through_lp(const mipshell::Model& m, const std::string& path);

// The same with write_mps and read_mps.
mipshell::Model through_mps(const mipshell::Model& m, const std::string& path);

}  // namespace mipshell_test
