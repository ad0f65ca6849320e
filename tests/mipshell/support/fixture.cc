/*
 * Joins the data folder, fixed at compile time, and name without checking existence.
 */
#include "tests/mipshell/support/fixture.h"

namespace mipshell_test {

std::string fixture(const std::string& name) {
  return std::string(MIPSHELL_TEST_DATA) + "/" + name;
}

}  // namespace mipshell_test
