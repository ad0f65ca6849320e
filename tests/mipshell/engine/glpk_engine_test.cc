// The GLPK engine through the front: the outcomes of the fixtures with and
// without the presolvers, the driver's model to the values the shell gave
// before the engine had its own model, a presolver that ends in the
// library's error survived with its note, the search's cuts closing a
// knapsack at the root, and the numbers the library cannot take refused by
// name.
#include "mipshell/engine/glpk/glpk_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_lp.h"

namespace {

using mipshell::Model;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::SolveStop;
using mipshell_test::fixture;

// Every field but presolve keeps its default, so two solves that differ only in this argument
// differ only in the use of the presolvers.
mipshell::SolveSettings with_presolve(bool presolve) {
  mipshell::SolveSettings settings;
  settings.presolve = presolve;
  return settings;
}

TEST(GlpkEngine, TheDriversModelSolvesToTheValuesOfTheShellsFormerSolver) {
  // The solution file the shell wrote for it with GLPK's problem as its model.
  const std::map<std::string, double> reference = {
      {"FC1", 0}, {"FC2", 1},  {"FC3", 0},  {"FC4", 1}, {"FC5", 1},  {"FC6", 0},
      {"FC7", 0}, {"FC8", 0},  {"FC9", 0},  {"TR1", 0}, {"FER1", 1}, {"FR1", 1},
      {"TC1", 1}, {"TC7", 1},  {"TER1", 0}, {"TR2", 0}, {"FER2", 0}, {"FR2", 1},
      {"TC2", 0}, {"TER2", 1}, {"TR3", 1},  {"FR3", 0}, {"TC6", 1},  {"TC4", 0},
      {"TC5", 0}, {"TC8", 1},  {"TC9", 1},  {"TC3", 1}, {"TER3", 0}, {"FER3", 1},
  };
  // GLPK reads the file, but the result is a plain Model, so the engine still has to build the
  // library's problem from it again.
  const Model m = mipshell_test::read_lp_with_glpk(fixture("min_reaction_damage.lp"));
  // The 30 columns match the 30 entries of the reference, and the name lookup below catches a
  // column that is not among them.
  ASSERT_EQ(m.column_count(), 30);
  ASSERT_EQ(m.row_count(), 37);
  for (const bool presolve : {true, false}) {
    for (const bool child : {true, false}) {
      // The front's solve() picks the engine and runs it in a child, while solve_with() with the
      // GLPK engine passed in calls the library in this process. Both must give the same numbers.
      const Solution s =
          child ? mipshell::solve(m, with_presolve(presolve))
                : mipshell::solve_with(m, with_presolve(presolve), {}, mipshell::solve_with_glpk);
      // An answer that is not optimal holds no values, so the test ends here instead of indexing
      // empty vectors below.
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
      EXPECT_TRUE(s.mip);
      EXPECT_EQ(s.objective, 3);
      ASSERT_EQ(s.column_value.size(), 30u);
      for (int j = 0; j < m.column_count(); ++j) {
        const std::string name(m.column_names[j]);
        // The comparison is exact: a binary returned as 0.9999999999 fails, so values must arrive
        // as whole numbers. at() throws for a name the reference lacks, which also fails the test.
        EXPECT_EQ(s.column_value[static_cast<std::size_t>(j)], reference.at(name))
            << name << " presolve " << presolve << " child " << child;
      }
      ASSERT_EQ(s.row_activity.size(), 37u);
      for (int i = 0; i < m.row_count(); ++i) {
        // The activities are recomputed from the returned values by the model's own function, so
        // they must agree with the point to the last bit and not just within a tolerance.
        EXPECT_EQ(s.row_activity[static_cast<std::size_t>(i)],
                  mipshell::row_activity(m, i, s.column_value))
            << i;
      }
    }
  }
}

// The outcome and the MIP flag are independent: relaxation_infeasible.lp is a MIP that must end as
// infeasible, not integer_infeasible, and infeasible.lp gives the same outcome as an LP.
// mip_presolver_abort.lp must come out infeasible in both runs, whether or not the presolver gets
// to fail.
TEST(GlpkEngine, OutcomesOfTheFixturesWithAndWithoutPresolvers) {
  static const struct {
    const char* file;
    SolveOutcome outcome;
    bool mip;
  } cases[] = {
      {"infeasible.lp", SolveOutcome::infeasible, false},
      {"integer_infeasible.lp", SolveOutcome::integer_infeasible, true},
      {"relaxation_infeasible.lp", SolveOutcome::infeasible, true},
      {"unbounded.lp", SolveOutcome::unbounded, true},
      {"mip_presolver_abort.lp", SolveOutcome::infeasible, true},
      {"continuous.lp", SolveOutcome::optimal, false},
      {"general_integers.lp", SolveOutcome::optimal, true},
      {"min_reaction_damage.lp", SolveOutcome::optimal, true},
  };
  for (const auto& c : cases) {
    const Model m = mipshell_test::read_lp_with_glpk(fixture(c.file));
    for (const bool presolve : {true, false}) {
      const Solution s = mipshell::solve(m, with_presolve(presolve));
      EXPECT_EQ(s.outcome, c.outcome) << c.file << " presolve " << presolve << ": " << s.detail;
      // No time limit or stop flag is set, so an outcome that came with a stop reason would be
      // wrong even if the outcome itself matched.
      EXPECT_EQ(s.stop, SolveStop::none) << c.file;
      EXPECT_EQ(s.mip, c.mip) << c.file;
      // This checks both directions: an optimal answer must bring values, and any other outcome
      // must bring none that a caller could take for a solution.
      EXPECT_EQ(s.column_value.empty(), c.outcome != SolveOutcome::optimal) << c.file;
    }
  }
}

TEST(GlpkEngine, SameValuesWithAndWithoutPresolvers) {
  // LPs and MIPs with one optimum each, so that both paths must meet it.
  for (const char* file : {"min_reaction_damage.lp", "continuous.lp", "names.lp", "row_names.lp",
                           "general_integers.lp"}) {
    const Model m = mipshell_test::read_lp_with_glpk(fixture(file));
    const Solution presolved = mipshell::solve(m, with_presolve(true));
    const Solution plain = mipshell::solve(m, with_presolve(false));
    ASSERT_EQ(presolved.outcome, SolveOutcome::optimal) << file << ": " << presolved.detail;
    EXPECT_EQ(plain.outcome, SolveOutcome::optimal) << file;
    EXPECT_EQ(presolved.objective, plain.objective) << file;
    // The loop runs to the size of one vector and indexes both, so equal sizes have to be certain
    // first.
    ASSERT_EQ(presolved.column_value.size(), plain.column_value.size()) << file;
    for (std::size_t j = 0; j < plain.column_value.size(); ++j) {
      // Objectives must be equal exactly, but the values are allowed 1e-9, since the two paths may
      // reach the same optimum with different rounding.
      EXPECT_NEAR(presolved.column_value[j], plain.column_value[j], 1e-9) << file << " " << j;
    }
  }
}

TEST(GlpkEngine, APresolverEndingInTheLibrarysErrorIsSurvivedWithItsNote) {
  const Model abort = mipshell_test::read_lp_with_glpk(fixture("mip_presolver_abort.lp"));
  const Model driver = mipshell_test::read_lp_with_glpk(fixture("min_reaction_damage.lp"));
  // In a child process, and in this one, where the library's environment is
  // freed and the driver's model solves after it.
  for (const bool child : {true, false}) {
    // The list is new in each round, so the count of one below is per solve and not a total over
    // both.
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.note = [&](const std::string& note) { notes.push_back(note); };
    // The default settings are enough to bring the presolver's failure about, so they must have
    // the presolvers on.
    const Solution s = child ? mipshell::solve(abort, {}, monitor)
                             : mipshell::solve_with(abort, {}, monitor, mipshell::solve_with_glpk);
    EXPECT_EQ(s.outcome, SolveOutcome::infeasible) << s.detail;
    ASSERT_EQ(notes.size(), 1u) << child;
    // Only the two ends of the note are compared. What lies between is the source position the
    // library reports, which depends on how it was built.
    const std::string prefix =
        "The presolver failed (Assertion failed: q->lb < q->ub; Error detected in file ";
    const std::string suffix = "); solving without presolvers.";
    EXPECT_EQ(notes[0].substr(0, prefix.size()), prefix) << notes[0];
    // Without this check a shorter note would make the unsigned subtraction below wrap around, and
    // substr() would throw instead of showing the note.
    ASSERT_GT(notes[0].size(), suffix.size());
    EXPECT_EQ(notes[0].substr(notes[0].size() - suffix.size()), suffix) << notes[0];
    const Solution after = mipshell::solve_with(driver, {}, {}, mipshell::solve_with_glpk);
    EXPECT_EQ(after.outcome, SolveOutcome::optimal) << after.detail;
    EXPECT_EQ(after.objective, 3);
  }
}

// maximize the sum of (1 + 0.013 j) x_j over ten binary x_j subject to
// the sum of (2 + j mod 3) x_j <= 10.5: a knapsack whose relaxation is
// fractional. The library's MIR cuts close it at the root; without them
// its search explores 32 nodes. `unused` more columns in no row, fixed at
// 0, make the model larger and the search no harder.
Model knapsack(int unused) {
  Model m;
  m.sense = mipshell::ObjectiveSense::maximize;
  std::vector<int> columns;
  std::vector<double> weights;
  for (int j = 0; j < 10; ++j) {
    columns.push_back(add_column(m, "x" + std::to_string(j), 0, 1, mipshell::ColumnKind::binary));
    m.objective[static_cast<std::size_t>(j)] = 1 + 0.013 * j;
    weights.push_back(2 + j % 3);
  }
  add_row(m, "weight", columns, weights, RowSense::less_equal, 0, 10.5);
  for (int j = 0; j < unused; ++j) add_column(m, "u" + std::to_string(j), 0, 0);
  return m;
}

TEST(GlpkEngine, TheSearchCutsAKnapsackToItsOptimumAtTheRootUpTo5000Columns) {
  static const struct {
    int unused;    // columns in no row beside the knapsack's ten
    bool at_root;  // the search ends at the root, with cuts
  } cases[] = {
      {0, true},
      {4990, true},
      {4991, false},
  };
  for (const auto& c : cases) {
    const Model m = knapsack(c.unused);
    for (const bool presolve : {true, false}) {
      long long most_explored = -1;
      mipshell::SolveMonitor monitor;
      monitor.progress_interval = 0;  // a report at every call of the library's callback
      monitor.progress = [&](const mipshell::SolveProgress& p) {
        most_explored = std::max(most_explored, p.explored);
      };
      const Solution s =
          mipshell::solve_with(m, with_presolve(presolve), monitor, mipshell::solve_with_glpk);
      ASSERT_EQ(s.outcome, SolveOutcome::optimal)
          << c.unused << " presolve " << presolve << ": " << s.detail;
      EXPECT_NEAR(s.objective, 4.338, 1e-9) << c.unused << " presolve " << presolve;
      EXPECT_GE(most_explored, 0) << c.unused << " presolve " << presolve << ": no report";
      EXPECT_EQ(most_explored <= 1, c.at_root)
          << c.unused << " presolve " << presolve << ": " << most_explored << " nodes explored";
    }
  }
}

// min x + y with the row c1: 2 x + 3 y >= 1 and x, y >= 0; the case changes
// one number.
Model ranged_model() {
  Model m;
  const int x = add_column(m, "x");
  const int y = add_column(m, "y");
  // The sense decides which of the two bounds counts: the last argument, 0, is no upper bound
  // here, or the row would ask for at least 1 and at most 0.
  add_row(m, "c1", {x, y}, {2, 3}, RowSense::greater_equal, 1, 0);
  m.objective = {1, 1};
  return m;
}

TEST(GlpkEngine, NumbersOutsideTheLibrarysRangeAreAnErrorOfTheSolve) {
  static const struct {
    const char* name;
    // A plain function pointer holds only lambdas without captures, so each change works on
    // nothing but the model it is handed.
    void (*change)(Model&);
    const char* reason;  // before " lies outside the range ..."; "" when it solves
  } cases[] = {
      {"coefficient", [](Model& m) { m.rows.value[0] = 1e-300; },
       "coefficient 1e-300 of 'x' in row 'c1'"},
      {"large coefficient", [](Model& m) { m.rows.value[1] = -1e+307; },
       "coefficient -1e+307 of 'y' in row 'c1'"},
      {"right-hand side", [](Model& m) { m.row_lower[0] = 1e+308; },
       "right-hand side 1e+308 of row 'c1'"},
      {"ranged row",
       [](Model& m) {
         // The sense has to change along with the bound, because a greater-or-equal row does not
         // use its upper bound. The row's lower bound 1 stays in range, so the upper one is what
         // gets named.
         m.row_sense[0] = RowSense::ranged;
         m.row_upper[0] = 1e+101;
       },
       "upper bound 1e+101 of row 'c1'"},
      {"column lower bound", [](Model& m) { m.column_lower[1] = -1e+300; },
       "lower bound -1e+300 of column 'y'"},
      {"column upper bound", [](Model& m) { m.column_upper[0] = 1e-200; },
       "upper bound 1e-200 of column 'x'"},
      {"objective", [](Model& m) { m.objective[1] = 1e+150; },
       "objective coefficient 1e+150 of column 'y'"},
      {"at the edges",
       [](Model& m) {
         // The limits themselves are allowed. Even x = 1e+100 adds just 1e-100 * 1e+100 = 1 to the
         // row, so y must carry it at about 1e+100 / 3, still a finite value.
         m.rows.value[0] = 1e-100;
         m.row_lower[0] = 1e+100;
         m.column_upper[0] = 1e+100;
       },
       ""},
  };
  for (const auto& c : cases) {
    // Each case changes a new model, so the error can only come from its own number.
    Model m = ranged_model();
    c.change(m);
    const Solution s = mipshell::solve(m);
    if (*c.reason == '\0') {
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
      continue;
    }
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
    // The whole text is compared, so the number's format, the row or column name and the stated
    // limits are all part of what callers can rely on.
    EXPECT_EQ(s.detail, std::string(c.reason) +
                            " lies outside the range the solver handles (1e-100 to 1e+100 in "
                            "magnitude)")
        << c.name;
  }
}

// The two fixtures fail at different stages. The first is refused for a number in the model,
// before any presolver can fail on it; the second passes that check and is refused only for the
// values of its solution.
TEST(GlpkEngine, FixturesTheLibraryCannotSolveGiveTheirReason) {
  static const struct {
    const char* file;
    const char* detail;
  } cases[] = {
      {"lp_presolver_abort.lp",
       "right-hand side 1e+308 of row 'r.3' lies outside the range the solver handles (1e-100 to "
       "1e+100 in magnitude)"},
      // Every number is in range; the optimum is not.
      {"value_overflow.lp", "numerical failure: the solution holds values that are not finite"},
  };
  for (const auto& c : cases) {
    const Solution s = mipshell::solve(mipshell_test::read_lp_with_glpk(fixture(c.file)));
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.file;
    EXPECT_EQ(s.detail, c.detail) << c.file;
  }
}

}  // namespace
