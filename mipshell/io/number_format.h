// Number formatting for the solution file and the log. Numbers are written in the
// shortest form that reads back to the same double, values of integer
// columns as exact integers, and negative zero always as "0", so that readers
// which look at the first character of a value never see a lone minus sign.
// What the shell shows a person is rounded to 10 significant digits.
#pragma once

#include <string>

namespace mipshell {

// Appends the shortest decimal form of `value` that reads back to the same
// double (3, 0.5, 1e-07); both zeros are written as "0".
void append_number(std::string& out, double value);

// Appends `value` rounded to 10 significant digits, in the shortest form of
// the rounded number (84.8 for 84.80000000000001, 0.3333333333, 1e-07,
// 1.23456789e+11); both zeros as "0".
void append_readable_number(std::string& out, double value);

// Appends `value` rounded to the nearest integer, without exponent or fraction
// while the integer fits in 64 bits; both zeros are written as "0".
void append_rounded(std::string& out, double value);

// Tells whether `value` lies within 1e-9 of an integer, the tolerance under
// which a MIP objective is written as an integer.
bool is_near_integer(double value);

}  // namespace mipshell
