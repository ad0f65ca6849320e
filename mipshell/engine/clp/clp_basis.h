// The shell's status of a variable of CLP's basis, for the engines that
// solve LPs by CLP's simplex method: CLP itself and CBC, whose LP answer is
// CLP's.
#pragma once

#include <ClpSimplex.hpp>

#include "mipshell/model/solution.h"

namespace mipshell {

// A nonbasic variable whose bounds are equal is fixed, whichever bound the
// library says it is at.
inline BasisStatus basis_status(ClpSimplex::Status status, double lower, double upper) {
  switch (status) {
    case ClpSimplex::basic:
      return BasisStatus::basic;
    case ClpSimplex::isFixed:
      return BasisStatus::fixed;
    case ClpSimplex::isFree:
    case ClpSimplex::superBasic:
      return BasisStatus::free;
    case ClpSimplex::atLowerBound:
    case ClpSimplex::atUpperBound:
      break;
  }
  if (lower == upper) return BasisStatus::fixed;
  return status == ClpSimplex::atLowerBound ? BasisStatus::at_lower : BasisStatus::at_upper;
}

}  // namespace mipshell
