// The magnitudes of numbers the engines handle, which GLPK sets: its scaling
// of the constraint matrix ends the whole process (an "invalid scale factor"
// error) on coefficients such as 1e-300 or 1e+307, and a bound such as
// 1e+308 overflows its arithmetic. Every engine refuses such numbers before
// a model is loaded, so that no library sees them and all take the same
// models.
#pragma once

#include <string>

#include "mipshell/model/model.h"

namespace mipshell {

// The smallest and largest magnitude of a non-zero number the engine loads.
constexpr double kSmallestMagnitude = 1e-100;
constexpr double kLargestMagnitude = 1e+100;

// Tells whether `value` is zero or its magnitude lies within the range above.
bool magnitude_in_range(double value);

// Returns "" when every finite number of `m` that the engine loads lies within
// the range (column bounds and objective coefficients, then each row's
// coefficients and its finite bounds, in order); else the reason to refuse
// the first one that does not, e.g. "coefficient 1e-300 of 'x' in row 'c1'
// lies outside the range the solver handles (1e-100 to 1e+100 in
// magnitude)". Infinite bounds are no bounds and are not looked at.
std::string number_out_of_range(const Model& m);

}  // namespace mipshell
