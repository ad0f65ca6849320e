// Where the solver shell's tests find their fixture files: the data folder
// beside them in the source tree.
#pragma once

#include <string>

namespace mipshell_test {

// The path of the fixture file `name` (which may name a subfolder, as in
// "lp/ranged_rows.lp") in the test data folder.
std::string fixture(const std::string& name);

}  // namespace mipshell_test
