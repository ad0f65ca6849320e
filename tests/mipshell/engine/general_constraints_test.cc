// General constraints solved through their reformulation, each on a model
// whose optimum depends on it, worked out by hand, by each engine of MIPs;
// each refused by name and line where a bound its rows need is infinite.
// The answer holds the model's own columns and rows only.
#include "mipshell/engine/general_constraints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/model/model.h"

namespace {

using mipshell::EngineChoice;
using mipshell::Model;
using mipshell::Solution;
using mipshell::SolveOutcome;

TEST(GeneralConstraints, EachReachesTheOptimumWorkedOutByHand) {
  static const struct {
    const char* what;
    const char* text;
    double objective;
  } cases[] = {
      // x = y = 1.5 balances the two: without the MAX, r would be 0.
      {"MAX of columns",
       "Minimize\n r\nSubject To\n c: x + y >= 3\nBounds\n x <= 4\n y <= 4\n"
       "General Constraints\n g: r = MAX ( x , y , 1 )\nEnd\n",
       1.5},
      // The rows pin y at its bound 2, so that the distance a row of the
      // MAX may be loosened by is no more than the rounding of that bound.
      {"MAX of columns the rows pin",
       "Minimize\n r\nSubject To\n c1: x + y >= 3\n c2: x <= 1\n c3: y <= 2\n"
       "General Constraints\n g: r = MAX ( x , y )\nEnd\n",
       2},
      {"MAX held by its constant",
       "Minimize\n r\nSubject To\n c: x + y >= 3\nBounds\n x <= 4\n y <= 4\n"
       "General Constraints\n g: r = MAX ( x , y , 2 )\nEnd\n",
       2},
      // Without the MIN, r would reach its bound 100.
      {"MIN of columns",
       "Maximize\n r\nSubject To\n c: x + y <= 5\nBounds\n x <= 4\n y <= 4\n r <= 100\n"
       "General Constraints\n g: r = MIN ( x , y )\nEnd\n",
       2.5},
      {"MIN held by its constant",
       "Maximize\n r\nSubject To\n c: x + y <= 5\nBounds\n x <= 4\n y <= 4\n r <= 100\n"
       "General Constraints\n g: r = MIN ( x , y , 2 )\nEnd\n",
       2},
      // s <= -1: |s| is at least 1.
      {"ABS at its least",
       "Minimize\n a\nSubject To\n c: s <= -1\nBounds\n -3 <= s <= 2\n"
       "General Constraints\n g: a = ABS ( s )\nEnd\n",
       1},
      {"ABS at its largest, on the negative side",
       "Maximize\n a\nSubject To\n c: a <= 50\nBounds\n -3 <= s <= 2\n"
       "General Constraints\n g: a = ABS ( s )\nEnd\n",
       3},
      // r = 1 costs both binaries: 3 - 2; without the AND, 3.
      {"AND of binaries",
       "Maximize\n 3 r - b1 - b2\nSubject To\n c: r + b1 + b2 <= 3\n"
       "Binary\n r b1 b2\nGeneral Constraints\n g: r = AND ( b1 , b2 )\nEnd\n",
       1},
      // One binary must be 1, so r is: 5 + 1; without the OR, 1.
      {"OR of binaries",
       "Minimize\n 5 r + b1 + 2 b2\nSubject To\n c: b1 + b2 >= 1\n"
       "Binary\n r b1 b2\nGeneral Constraints\n g: r = OR ( b1 , b2 )\nEnd\n",
       6},
      // x - s >= 3 costs |x| + |s| at least 3.
      {"the 1-norm",
       "Minimize\n n\nSubject To\n c: x - s >= 3\nBounds\n x <= 4\n -3 <= s <= 2\n"
       "General Constraints\n g: n = NORM ( 1 ) ( x , s )\nEnd\n",
       3},
      // x = 1.5, s = -1.5.
      {"the infinity norm",
       "Minimize\n n\nSubject To\n c: x - s >= 3\nBounds\n x <= 4\n -3 <= s <= 2\n"
       "General Constraints\n g: n = NORM ( INF ) ( x , s )\nEnd\n",
       1.5},
      // y - 1.5 x through (0, 0) (1, 2) (3, 3): -1.5 at x = 3.
      {"PWL within its points",
       "Minimize\n y - 1.5 x\nSubject To\n c: x <= 3\nBounds\n y >= -10\n"
       "General Constraints\n g: y = PWL ( x ) : ( 0 , 0 ) ( 1 , 2 ) ( 3 , 3 )\nEnd\n",
       -1.5},
      // Beyond (3, 3) along the last segment's slope 0.5: y(4) = 3.5.
      {"PWL past its last point",
       "Minimize\n y - 1.5 x\nSubject To\n c: x <= 4\nBounds\n y >= -10\n"
       "General Constraints\n g: y = PWL ( x ) : (0, 0) (1, 2) (3, 3)\nEnd\n",
       -2.5},
      // f(1.5) = 1 between (1, 2) and (2, 0); points not adjacent would
      // give 2.
      {"PWL that is not concave",
       "Maximize\n y\nSubject To\n c: x = 1.5\n"
       "General Constraints\n g: y = PWL ( x ) : ( 0 , 0 ) ( 1 , 2 ) ( 2 , 0 ) ( 3 , 2 )\nEnd\n",
       1},
      // Before (0, 4) along the first segment's slope -2: y(-1) = 6.
      {"PWL before its first point",
       "Maximize\n y\nSubject To\n c: x >= -1\nBounds\n x free\n"
       "General Constraints\n g: y = PWL ( x ) : ( 0 , 4 ) ( 2 , 0 )\nEnd\n",
       6},
      // b = 1 needs x >= 2: -3 + 2; b = 0 gives 0.
      {"an indicator among them",
       "Minimize\n x - 3 b\nSubject To\n c: x <= 10\nBinary\n b\n"
       "General Constraints\n g: b = 1 -> x >= 2\nEnd\n",
       -1},
  };
  for (const auto& c : cases) {
    const Model m = mipshell::parse_lp(c.text, "general.lp");
    for (const EngineChoice engine :
         {EngineChoice::automatic, EngineChoice::glpk, EngineChoice::cbc}) {
      mipshell::SolveSettings settings;
      settings.engine = engine;
      const Solution s = mipshell::solve(m, settings);
      const std::string what =
          std::string(c.what) + ", engine " + std::to_string(static_cast<int>(engine));
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << what << ": " << s.detail;
      EXPECT_NEAR(s.objective, c.objective, 1e-6) << what;
      EXPECT_EQ(s.column_value.size(), static_cast<std::size_t>(m.column_count())) << what;
      EXPECT_EQ(s.row_activity.size(), static_cast<std::size_t>(m.row_count())) << what;
    }
  }
}

TEST(GeneralConstraints, RefusesEachWhoseRowsNeedABoundThatIsInfinite) {
  static const struct {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"Minimize\n r\nSubject To\n c: x + y >= 3\nBounds\n x <= 4\n"
       "General Constraints\n g: r = MAX ( x , y )\nEnd\n",
       "general constraint 'g' (MAX) on line 8 needs a finite upper bound on column 'y'"},
      {"Maximize\n r\nSubject To\n c: x + y <= 3\nBounds\n x <= 4\n y free\n r <= 9\n"
       "General Constraints\n g: r = MIN ( x , y )\nEnd\n",
       "general constraint 'g' (MIN) on line 10 needs a finite lower bound on column 'y'"},
      {"Minimize\n a\nSubject To\n c: s <= 1\nBounds\n s free\n"
       "General Constraints\n g: a = ABS ( s )\nEnd\n",
       "general constraint 'g' (ABS) on line 8 needs a finite lower bound on column 's'"},
      {"Minimize\n n\nSubject To\n c: x - s >= 3\nBounds\n s >= -3\n"
       "General Constraints\n g: n = NORM ( 1 ) ( x , s )\nEnd\n",
       "general constraint 'g' (NORM) on line 8 needs a finite upper bound on column 's'"},
      {"Minimize\n n\nSubject To\n c: x - s >= 3\nBounds\n -3 <= s <= 2\n"
       "General Constraints\n g: n = NORM ( INF ) ( x , s )\nEnd\n",
       "general constraint 'g' (NORM) on line 8 needs a finite upper bound on column 'x'"},
  };
  for (const auto& c : cases) {
    const Model m = mipshell::parse_lp(c.text, "general.lp");
    for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
      mipshell::SolveSettings settings;
      settings.engine = engine;
      const Solution s = mipshell::solve(m, settings);
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.text;
      EXPECT_EQ(s.detail, c.refusal) << c.text;
    }
  }
}

TEST(GeneralConstraints, APwlPastAnInfiniteBoundIsForCbcAlone) {
  // x has no upper bound: the ray past (2, 3) has none either, which CBC's
  // SOS2 sets take and GLPK's reformulation of them does not. y - x / 2 is
  // 0 at x = 0, 1.5 at 1, and 2 + (x - 2) / 2 from 2 on.
  const Model m = mipshell::parse_lp(
      "Minimize\n y - 0.5 x\nSubject To\n c: x >= 0\n"
      "General Constraints\n g: y = PWL ( x ) : ( 0 , 0 ) ( 1 , 2 ) ( 2 , 3 )\nEnd\n",
      "general.lp");
  static const struct {
    EngineChoice engine;
    SolveOutcome outcome;
    const char* detail;
  } cases[] = {
      {EngineChoice::glpk, SolveOutcome::error,
       "general constraint 'g' (PWL) on line 6 needs a finite upper bound on column 'x' for an "
       "engine that does not take SOS2 sets as they stand"},
      {EngineChoice::cbc, SolveOutcome::optimal, ""},
      {EngineChoice::automatic, SolveOutcome::optimal, ""},
  };
  for (const auto& c : cases) {
    mipshell::SolveSettings settings;
    settings.engine = c.engine;
    const Solution s = mipshell::solve(m, settings);
    EXPECT_EQ(s.outcome, c.outcome) << static_cast<int>(c.engine);
    EXPECT_EQ(s.detail, c.detail) << static_cast<int>(c.engine);
    if (c.outcome == SolveOutcome::optimal) {
      EXPECT_NEAR(s.objective, 0, 1e-6) << static_cast<int>(c.engine);
    }
  }
}

TEST(GeneralConstraints, TakesBoundsTheRowsImply) {
  // y has no upper bound of its own; the row c2 gives it 6.
  const Model m = mipshell::parse_lp(
      "Minimize\n r\nSubject To\n c: x + y >= 3\n c2: y <= 6\nBounds\n x <= 4\n"
      "General Constraints\n g: r = MAX ( x , y )\nEnd\n",
      "general.lp");
  const Solution s = mipshell::solve(m);
  ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_NEAR(s.objective, 1.5, 1e-6);
}

TEST(GeneralConstraints, ExpansionAppendsAfterTheModelsOwnParts) {
  const Model m = mipshell::parse_lp(
      "Maximize\n y\nSubject To\n c: x <= 2\nGeneral Constraints\n"
      " g: y = PWL ( x ) : ( 0 , 0 ) ( 1 , 2 ) ( 2 , 0 )\nEnd\n",
      "general.lp");
  Model out;
  ASSERT_EQ(mipshell::expand_general_constraints(m, out), "");
  EXPECT_TRUE(out.general_constraints.empty());
  ASSERT_GE(out.column_count(), m.column_count() + 3);  // a lambda per point
  for (int j = 0; j < m.column_count(); ++j) EXPECT_EQ(out.column_names[j], m.column_names[j]);
  EXPECT_EQ(out.row_names[0], "c");
  ASSERT_EQ(out.sos_count(), 1);
  EXPECT_EQ(out.sos.type[0], 2);
}

}  // namespace
