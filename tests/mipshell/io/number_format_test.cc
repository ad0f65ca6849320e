// Number formatting of the solution file: shortest round-trip forms, exact
// integers for integer columns, and never a negative zero; and the readable
// form the shell shows, to 10 significant digits.
#include "mipshell/io/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Starts from an empty string, because append_number adds to its argument and does not replace it.
std::string number(double value) {
  std::string out;
  mipshell::append_number(out, value);
  return out;
}

std::string integer(double value) {
  std::string out;
  mipshell::append_rounded(out, value);
  return out;
}

TEST(NumberFormat, WritesShortestFormThatReadsBack) {
  static const struct {
    double value;
    const char* text;
  } cases[] = {
      {3.0, "3"},
      {0.5, "0.5"},
      {1e-07, "1e-07"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {123456789012.0, "123456789012"},
      {1e20, "1e+20"},
      {0.0, "0"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    const std::string text = number(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    // strtod has to give back the very same double, with no tolerance. The row for -0.0 passes as
    // well, because 0.0 == -0.0.
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << c.text;
  }
}

// Digits are counted after rounding: 9999999999.5 rounds up to an eleven-digit number and so turns
// into '1e+10', while 1234567890 just fits.
TEST(NumberFormat, ShowsAtMostTenSignificantDigits) {
  static const struct {
    double value;
    const char* text;
  } cases[] = {
      {84.80000000000001, "84.8"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.3333333333"},
      {-2.0 / 3.0, "-0.6666666667"},
      {1234567890.0, "1234567890"},
      {123456789012.0, "1.23456789e+11"},
      {9999999999.5, "1e+10"},
      {1e-07, "1e-07"},
      {-1e-17, "-1e-17"},
      {3.0, "3"},
      {1e20, "1e+20"},
      {0.0, "0"},
      {-0.0, "0"},
  };
  for (const auto& c : cases) {
    std::string out;
    mipshell::append_readable_number(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

// The literal 9007199254740993 is 2^53 + 1, which no double holds; it is already 9007199254740992
// before the call. 1e19 is beyond a signed 64-bit integer and is expected in exponent form.
TEST(NumberFormat, WritesIntegerColumnsAsExactIntegers) {
  static const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1"},
      {0.9999999999, "1"},
      {1.0000000001, "1"},
      {-0.0, "0"},
      {-1e-12, "0"},
      {-3.0000001, "-3"},
      {2147483648.0, "2147483648"},
      {9007199254740993.0, "9007199254740992"},
      {1e19, "1e+19"},
  };
  for (const auto& c : cases) EXPECT_EQ(integer(c.value), c.text) << c.value;
}

// The cases place the tolerance between 1e-10, which passes, and 1e-7, which does not. It must not
// grow so far with the value that 1e12 + 0.5 passes.
TEST(NumberFormat, RecognisesIntegralObjectives) {
  static const struct {
    double value;
    bool integral;
  } cases[] = {
      {3.0, true},       {3.0000000001, true}, {-2.9999999999, true}, {2.5, false},
      {3.000001, false}, {1e12 + 0.5, false},  {-0.0, true},          {1e-7, false},
  };
  for (const auto& c : cases) EXPECT_EQ(mipshell::is_near_integer(c.value), c.integral) << c.value;
}

TEST(NumberFormat, AppendsToWhatIsThere) {
  std::string out = "value=\"";
  mipshell::append_number(out, 0.5);
  mipshell::append_rounded(out, 7.0);
  // The 7 follows 0.5 directly: neither function adds a separator or clears the string, so spacing
  // is left to the caller.
  EXPECT_EQ(out, "value=\"0.57");
}

}  // namespace
