// The test of convexity: quadratic forms whose matrices are positive
// semidefinite (singular ones and those within the tolerance included) pass,
// and those that are not give the columns of a direction of negative
// curvature, found on the diagonal, after pivots, or off a zero diagonal;
// each block of connected columns is tested on its own.
#include "mipshell/model/convexity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mipshell/model/quadratic.h"

namespace {

using mipshell::QuadraticTerms;

struct Term {
  int i, j;
  double value;
};

QuadraticTerms terms_of(const std::vector<Term>& list) {
  QuadraticTerms terms;
  for (const Term& t : list) terms.add(t.i, t.j, t.value);
  terms.normalise();
  return terms;
}

TEST(NegativeCurvature, GivesTheColumnsOfADirectionAlongWhichTheFormCurvesDown) {
  static const struct {
    const char* name;
    std::vector<Term> terms;
    double sign;
    std::vector<int> along;  // empty: semidefinite
  } cases[] = {
      {"a sum of squares", {{0, 0, 1}, {1, 1, 3}}, 1, {}},
      {"a square of a sum, singular", {{0, 0, 1}, {0, 1, 2}, {1, 1, 1}}, 1, {}},
      // x^2 + 2xy + (1 - 1e-12) y^2: a negative pivot far below the
      // tolerance's 1e-9 of the largest entry.
      {"negative within the tolerance", {{0, 0, 1}, {0, 1, 2}, {1, 1, 1 - 1e-12}}, 1, {}},
      {"negative beyond the tolerance", {{0, 0, 1}, {0, 1, 2}, {1, 1, 1 - 1e-6}}, 1, {0, 1}},
      {"a negative square", {{0, 0, 1}, {1, 1, -1}}, 1, {1}},
      // x^2 + 4xy + y^2: 2 - 16/2 after the pivot on x, along (-2, 1).
      {"negative after a pivot", {{0, 0, 1}, {0, 1, 4}, {1, 1, 1}}, 1, {0, 1}},
      {"a product alone", {{0, 2, 1}}, 1, {0, 2}},
      // The block {0, 1} is semidefinite; {2, 3} is not.
      {"blocks apart", {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 3, 1}}, 1, {2, 3}},
      {"negated: a concave form is negative semidefinite",
       {{0, 0, -1}, {0, 1, 1}, {1, 1, -1}},
       -1,
       {}},
      {"negated: a convex form is not", {{0, 0, 1}}, -1, {0}},
      // x^2 + y^2 + z^2 + 2xy + 2yz + 2xz = (x + y + z)^2 minus nothing,
      // semidefinite of rank 1, and with xz once more not.
      {"rank one in three",
       {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {0, 1, 2}, {1, 2, 2}, {0, 2, 2}},
       1,
       {}},
      {"rank one and a product more",
       {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {0, 1, 2}, {1, 2, 2}, {0, 2, 3}},
       1,
       {0, 1, 2}},
  };
  for (const auto& c : cases) {
    const QuadraticTerms terms = terms_of(c.terms);
    EXPECT_EQ(mipshell::negative_curvature(terms, 0, terms.size(), c.sign), c.along) << c.name;
  }
}

}  // namespace
