// MIP starts on the hand-worked model of data/mip_start.lp: a start that
// meets the model taken as it stands, one that breaks a row through its
// continuous column repaired by fixing its integers, one whose integers
// leave no point dropped, each with the exact line of the log; and each
// engine taking a start as the first incumbent of its search.
#include "mipshell/engine/mip_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mipshell/engine/solve.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/io/model_file.h"
#include "tests/mipshell/support/fixture.h"

namespace {

using mipshell::EngineChoice;
using mipshell::Model;
using mipshell::Solution;
using mipshell::SolveSettings;
using mipshell::StartEntry;
using mipshell::StartVerdict;

Model start_model() {
  return mipshell::read_model(mipshell_test::fixture("mip_start.lp"), mipshell::ModelFormat::lp);
}

TEST(MipStart, TakenRepairedOrDroppedWithTheLineThatSaysSo) {
  static const struct {
    std::vector<StartEntry> entries;
    const char* line;
    std::vector<double> point;  // of x, y, w; empty where dropped
  } cases[] = {
      {{{"x", 1, 1}, {"y", 1, 2}, {"w", 2, 3}},
       "MIP start from 's.sol': 3 columns, objective 7.",
       {1, 1, 2}},
      // Integers within the tolerance of an integer are rounded.
      {{{"x", 1.0000001, 1}, {"y", 0.9999999, 2}, {"w", 2, 3}},
       "MIP start from 's.sol': 3 columns, objective 7.",
       {1, 1, 2}},
      {{{"x", 1, 1}, {"y", 2, 2}, {"w", 2, 3}},
       "MIP start from 's.sol' breaks row 'c1' by 1 (activity 8, upper bound 7); repaired with "
       "its integer columns fixed: objective 8.",
       {1, 2, 1}},
      // A continuous column beyond its bound is a break the repair mends.
      {{{"x", 1, 1}, {"y", 1, 2}, {"w", 5, 3}},
       "MIP start from 's.sol' breaks column 'w' by 3 (value 5, upper bound 2); repaired with "
       "its integer columns fixed: objective 7.",
       {1, 1, 2}},
      // An integer off an integer is rounded and fixed.
      {{{"x", 1.4, 1}, {"y", 1, 2}, {"w", 2, 3}},
       "MIP start from 's.sol' breaks the integrality of column 'x' by 0.3999999999999999 (value "
       "1.4); repaired with its integer columns fixed: objective 7.",
       {1, 1, 2}},
      // Without w, the LP gives it its best value for x and y.
      {{{"x", 1, 1}, {"y", 1, 2}},
       "MIP start from 's.sol' gives 2 of 3 columns; completed with its integer columns fixed: "
       "objective 7.",
       {1, 1, 2}},
      {{{"x", 2, 1}, {"y", 2, 2}, {"w", 0, 3}},
       "MIP start from 's.sol' dropped: it breaks row 'c1' by 1 (activity 8, upper bound 7), and "
       "no point meets the model with its integer columns fixed at its values.",
       {}},
      // Partial: no break can be measured, the fixed integers alone fail.
      {{{"x", 2, 1}, {"y", 2, 2}},
       "MIP start from 's.sol' dropped: no point meets the model with its integer columns fixed "
       "at its values.",
       {}},
      {{{"x", 4, 1}, {"y", 1, 2}, {"w", 2, 3}},
       "MIP start from 's.sol' dropped: the value 4 of integer column 'x' breaks its upper bound "
       "3.",
       {}},
      {{{"x", 1, 1}, {"y", -0.6, 2}, {"w", 2, 3}},
       "MIP start from 's.sol' dropped: the value -0.6 of integer column 'y' breaks its lower "
       "bound 0.",
       {}},
  };
  const Model m = start_model();
  for (const auto& c : cases) {
    const StartVerdict v = mipshell::take_start(m, c.entries, "s.sol", {});
    EXPECT_EQ(mipshell::start_line(v, "s.sol"), c.line);
    EXPECT_TRUE(v.unknown_names.empty()) << c.line;
    ASSERT_EQ(v.start.has_value(), !c.point.empty()) << c.line;
    if (!v.start) continue;
    EXPECT_EQ(v.start->point, c.point) << c.line;
    EXPECT_EQ(v.start->file, "s.sol") << c.line;
  }
}

TEST(MipStart, NamesThatAreNoColumnAreCountedAndPassedOver) {
  static const struct {
    std::vector<std::string> names;
    const char* warning;
  } cases[] = {
      {{}, ""},
      {{"q"}, "1 name of the file is no column of the model, passed over: 'q'"},
      {{"a", "b"}, "2 names of the file are no column of the model, passed over: 'a', 'b'"},
      {{"a", "b", "c", "d", "e", "f", "g"},
       "7 names of the file are no column of the model, passed over: 'a', 'b', 'c', 'd', 'e' and "
       "2 more"},
  };
  const Model m = start_model();
  for (const auto& c : cases) {
    std::vector<StartEntry> entries = {{"x", 1, 1}, {"y", 1, 2}, {"w", 2, 3}};
    for (const std::string& name : c.names) entries.push_back({name, 1, 4});
    const StartVerdict v = mipshell::take_start(m, entries, "s.sol", {});
    EXPECT_EQ(v.unknown_names, c.names) << c.warning;
    EXPECT_EQ(mipshell::unknown_names_warning(v.unknown_names), c.warning);
    EXPECT_EQ(v.given, 3) << c.warning;
    ASSERT_TRUE(v.start.has_value()) << c.warning;
    EXPECT_EQ(v.start->objective, 7) << c.warning;
  }
}

// The first incumbent an engine's search reports is the start's where it
// takes the start: 7 and 8 are no point the search of this model meets
// before its optimum 9 otherwise, and 0 (all columns at 0) is the worst.
// CBC improves a start before its search begins, where its events report
// the first incumbent, so its own start is one it cannot improve at once.
TEST(MipStart, EachEngineReportsTheStartAsItsFirstIncumbent) {
  static const struct {
    EngineChoice engine;
    std::vector<double> start;
    double objective;
  } cases[] = {
      {EngineChoice::glpk, {1, 1, 2}, 7}, {EngineChoice::glpk, {1, 2, 1}, 8},
      {EngineChoice::glpk, {0, 0, 0}, 0}, {EngineChoice::cbc, {1, 1, 2}, 7},
      {EngineChoice::cbc, {1, 2, 1}, 8},
  };
  const Model m = start_model();
  for (const auto& c : cases) {
    const std::string name = mipshell::engine_name(c.engine);
    SolveSettings settings;
    settings.engine = c.engine;
    settings.start = c.start;
    const Solution s = mipshell::solve(m, settings);
    ASSERT_EQ(s.outcome, mipshell::SolveOutcome::optimal) << name << ": " << s.detail;
    EXPECT_EQ(s.objective, 9) << name;
    EXPECT_EQ(s.first_incumbent, c.objective) << name << " from " << c.objective;
    // Without the start, the search's first incumbent is another point.
    settings.start.clear();
    const Solution alone = mipshell::solve(m, settings);
    EXPECT_EQ(alone.objective, 9) << name;
    EXPECT_NE(alone.first_incumbent, c.objective) << name << " without " << c.objective;
  }
}

TEST(MipStart, AStartOfAMaximisationWithANegativeObjectiveIsNoProofOfItsOptimum) {
  const Model m = mipshell::read_model(mipshell_test::fixture("mip_start_covering.lp"),
                                       mipshell::ModelFormat::lp);
  for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
    const std::string name = mipshell::engine_name(engine);
    SolveSettings settings;
    settings.engine = engine;
    const Solution alone = mipshell::solve(m, settings);
    ASSERT_EQ(alone.outcome, mipshell::SolveOutcome::optimal) << name << ": " << alone.detail;
    settings.start = {5, 5, 5, 5, 5, 5};
    const Solution s = mipshell::solve(m, settings);
    ASSERT_EQ(s.outcome, mipshell::SolveOutcome::optimal) << name << ": " << s.detail;
    EXPECT_EQ(s.first_incumbent, -135) << name;
    EXPECT_EQ(s.objective, alone.objective) << name;
    EXPECT_GT(s.objective, -135) << name;
  }
}

// A semi-continuous column is reformulated with a binary that switches it,
// a column the start has no value for: the start is left out, with a note,
// and the model is solved as without it.
TEST(MipStart, AModelReformulatedForTheEngineIsSolvedWithoutTheStartSayingSo) {
  const Model m = mipshell::parse_lp(
      "Maximize\n obj: x + s\nSubject To\n c: x + s <= 4.5\nBounds\n 0 <= x <= 3\n"
      " 1 <= s <= 2\nGeneral\n x\nSemi-continuous\n s\nEnd\n",
      "semi.lp");
  for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
    const std::string name = mipshell::engine_name(engine);
    SolveSettings settings;
    settings.engine = engine;
    settings.start = {2, 0};
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.note = [&notes](const std::string& note) { notes.push_back(note); };
    const Solution s = mipshell::solve(m, settings, monitor);
    ASSERT_EQ(s.outcome, mipshell::SolveOutcome::optimal) << name << ": " << s.detail;
    EXPECT_EQ(s.objective, 4.5) << name;
    EXPECT_EQ(notes,
              std::vector<std::string>{
                  "The MIP start is left out: the engine solves the model reformulated."})
        << name;
  }
}

// An engine whose search stops without a point, as CBC's stopped by its
// clock can, leaves the start as the answer; a search that ended, or one
// without a start, does not.
TEST(MipStart, ASearchStoppedWithoutAPointKeepsTheStart) {
  static const struct {
    mipshell::SolveStop stop;
    std::vector<double> start;
    mipshell::SolveOutcome outcome;
    std::vector<std::string> notes;
  } cases[] = {
      {mipshell::SolveStop::time_limit,
       {1, 1, 2},
       mipshell::SolveOutcome::feasible,
       {"The search stopped without a point of its own; the MIP start stands."}},
      {mipshell::SolveStop::interrupted,
       {1, 1, 2},
       mipshell::SolveOutcome::feasible,
       {"The search stopped without a point of its own; the MIP start stands."}},
      {mipshell::SolveStop::none, {1, 1, 2}, mipshell::SolveOutcome::no_solution, {}},
      {mipshell::SolveStop::time_limit, {}, mipshell::SolveOutcome::no_solution, {}},
  };
  const Model m = start_model();
  for (const auto& c : cases) {
    const mipshell::Engine stopped = [&c](const Model&, const SolveSettings&,
                                          const mipshell::SolveMonitor&) {
      Solution s;
      s.outcome = mipshell::SolveOutcome::no_solution;
      s.stop = c.stop;
      return s;
    };
    SolveSettings settings;
    settings.start = c.start;
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.note = [&notes](const std::string& note) { notes.push_back(note); };
    const Solution s = mipshell::solve_with(m, settings, monitor, stopped);
    const int stop = static_cast<int>(c.stop);
    EXPECT_EQ(s.outcome, c.outcome) << stop << ' ' << c.start.size();
    EXPECT_EQ(notes, c.notes) << stop << ' ' << c.start.size();
    if (s.outcome == mipshell::SolveOutcome::feasible) {
      EXPECT_EQ(s.column_value, c.start) << stop;
      EXPECT_EQ(s.objective, 7) << stop;
      EXPECT_EQ(s.stop, c.stop) << stop;
    }
  }
}

}  // namespace
