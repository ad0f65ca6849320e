/*
 * Reports a solution file that cannot be opened, without throwing or exiting.
 */
#include "src/solver/unreadable_solution.h"

#include <iostream>

namespace mrd {

void report_unreadable_solution() { std::cout << "cannot open cplexres" << std::endl; }

}  // namespace mrd
