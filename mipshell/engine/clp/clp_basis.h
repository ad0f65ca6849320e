// The shell's status of a variable of CLP's basis, for the engines that
// solve LPs by CLP's simplex method: CLP itself and CBC, whose LP answer is
// CLP's.
#pragma once

#include <ClpSimplex.hpp>
#include <algorithm>
#include <cmath>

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

// Where `value` stands against [`lower`, `upper`], for a point whose basis
// the library does not give (a quadratic solve's): at a bound within the
// library's tolerance of it on its scale, else basic.
inline BasisStatus status_at(double value, double lower, double upper) {
  const auto near = [value](double bound) {
    return std::fabs(value - bound) <= 1e-7 * std::max(1.0, std::fabs(bound));
  };
  if (lower == upper && near(lower)) return BasisStatus::fixed;
  if (std::isfinite(lower) && near(lower)) return BasisStatus::at_lower;
  if (std::isfinite(upper) && near(upper)) return BasisStatus::at_upper;
  return BasisStatus::basic;
}

}  // namespace mipshell
