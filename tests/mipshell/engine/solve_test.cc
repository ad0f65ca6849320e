// The front of a solve: an engine's answer that breaks the model never
// comes back as a solution, and each reformulated feature (semi-continuous
// and semi-integer columns, SOS1, SOS2, indicators) reaches the optimum
// worked out by hand, or is refused by name where a bound it needs is
// infinite. For LPs, both engines give the duals, reduced costs and basis
// worked out by hand; the quality figures measure a planted point; a MIP
// gap lets a search stop early with a feasible point.
#include "mipshell/engine/solve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "mipshell/engine/glpk/glpk_engine.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/mipshell/support/test_models.h"

namespace {

using mipshell::BasisStatus;
using mipshell::ColumnKind;
using mipshell::kInfinity;
using mipshell::Model;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::SolveStop;
using mipshell_test::fixture;

// min x + y, 1 <= x + y <= 4, x integer in [0, 3], y in [0, 2]: optimum 1.
Model small_mip() {
  Model m;
  const int x = add_column(m, "x", 0, 3, ColumnKind::integer);
  const int y = add_column(m, "y", 0, 2);
  add_row(m, "c1", {x, y}, {1, 1}, RowSense::ranged, 1, 4);
  m.objective = {1, 1};
  return m;
}

// An engine that answers with the given outcome, point and objective.
mipshell::Engine planted(SolveOutcome outcome, const std::vector<double>& x, double objective) {
  return [=](const Model&, const mipshell::SolveSettings&, const mipshell::SolveMonitor&) {
    Solution s;
    s.outcome = outcome;
    s.column_value = x;
    s.objective = objective;
    return s;
  };
}

TEST(SolveWith, AnAnswerThatBreaksTheModelIsNeverASolution) {
  static const struct {
    const char* name;
    SolveOutcome outcome;
    std::vector<double> x;
    double objective;
    const char* detail;
  } cases[] = {
      {"row",
       SolveOutcome::optimal,
       {3, 1.5},
       4.5,
       "the solver's point breaks row 'c1' by 0.5 (activity 4.5, upper bound 4)"},
      {"bound",
       SolveOutcome::feasible,
       {0, 2.25},
       2.25,
       "the solver's point breaks column 'y' by 0.25 (value 2.25, upper bound 2)"},
      {"integrality",
       SolveOutcome::optimal,
       {0.5, 0.5},
       1,
       "the solver's point breaks the integrality of column 'x' by 0.5 (value 0.5)"},
      {"objective",
       SolveOutcome::optimal,
       {1, 0},
       0.5,
       "the solver's objective 0.5 differs from the objective 1 at its point"},
      {"value count",
       SolveOutcome::optimal,
       {1},
       1,
       "the solver's point has 1 values for 2 columns"},
  };
  const Model m = small_mip();
  for (const auto& c : cases) {
    const Solution s = mipshell::solve_with(m, {}, {}, planted(c.outcome, c.x, c.objective));
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
    EXPECT_EQ(s.detail, c.detail) << c.name;
    EXPECT_TRUE(s.mip) << c.name;
    EXPECT_TRUE(s.column_value.empty()) << c.name;
  }
}

// What a stand-in engine answers on small_mip: a point that breaks c1 or the
// bound of y, a point that passes, a failure, or no point.
enum class Answer { breaks_row, breaks_bound, passes, crashes, fails, infeasible };

Solution answer(Answer kind) {
  Solution s;
  s.outcome = SolveOutcome::optimal;
  switch (kind) {
    case Answer::breaks_row:
      s.column_value = {3, 1.5};
      s.objective = 4.5;
      break;
    case Answer::breaks_bound:
      s.column_value = {0, 2.25};
      s.objective = 2.25;
      break;
    case Answer::passes:
      s.column_value = {1, 0};
      s.objective = 1;
      break;
    case Answer::crashes:
      s.outcome = SolveOutcome::error;
      s.detail = "the solver ended abnormally (signal 6: Aborted)";
      s.ended_abnormally = true;
      break;
    case Answer::fails:
      s.outcome = SolveOutcome::error;
      s.detail = "the engine takes no such model";
      break;
    case Answer::infeasible:
      s.outcome = SolveOutcome::infeasible;
      break;
  }
  return s;
}

// The engine, presolving and tolerances of one call of a stand-in engine.
struct Call {
  mipshell::EngineChoice engine;
  bool presolve;
  bool strict;
  bool operator==(const Call& other) const {
    return engine == other.engine && presolve == other.presolve && strict == other.strict;
  }
};

constexpr auto kGlpk = mipshell::EngineChoice::glpk;
constexpr auto kCbc = mipshell::EngineChoice::cbc;
constexpr auto kClp = mipshell::EngineChoice::clp;
constexpr auto kAuto = mipshell::EngineChoice::automatic;

// An engine that gives `answers` in turn, recording each call in `calls`.
mipshell::Engine in_turn(const std::vector<Answer>& answers, std::vector<Call>& calls) {
  return [answers, &calls](const Model&, const mipshell::SolveSettings& given,
                           const mipshell::SolveMonitor&) {
    calls.push_back({given.engine, given.presolve, given.strict});
    return answer(answers.at(calls.size() - 1));
  };
}

const char* const kGlpkStrict = "GLPK without presolvers, with strict tolerances";
const char* const kCbcStrict = "CBC without presolvers, with strict tolerances";
const char* const kRowBreach =
    "the solver's point breaks row 'c1' by 0.5 (activity 4.5, upper bound 4)";
const char* const kBoundBreach =
    "the solver's point breaks column 'y' by 0.25 (value 2.25, upper bound 2)";

TEST(SolveWith, APointTheCheckRefusesIsSolvedAgainUntilOnePasses) {
  const std::string row = kRowBreach;
  const std::string bound = kBoundBreach;
  static const struct {
    const char* name;
    mipshell::EngineChoice engine;
    bool presolve;
    std::vector<Answer> answers;
    std::vector<Call> calls;         // the ways the model is solved, in order
    const char* detail;              // "" when a point passes
    std::vector<std::string> notes;  // in the log, in order
  } cases[] = {
      {"GLPK, repaired without presolvers",
       kGlpk,
       true,
       {Answer::breaks_row, Answer::passes},
       {{kGlpk, true, false}, {kGlpk, false, true}},
       "",
       {"GLPK's point fails the check (" + row + "); solving again with " + kGlpkStrict + "."}},
      {"GLPK, repaired by CBC",
       kGlpk,
       true,
       {Answer::breaks_row, Answer::breaks_bound, Answer::passes},
       {{kGlpk, true, false}, {kGlpk, false, true}, {kCbc, true, true}},
       "",
       {"GLPK's point fails the check (" + row + "); solving again with " + kGlpkStrict + ".",
        "GLPK's point fails the check too (" + bound +
            "); solving again with CBC with strict tolerances."}},
      // Without presolvers already, the same engine again with strict
      // tolerances alone.
      {"CBC without presolvers, repaired by GLPK",
       kCbc,
       false,
       {Answer::breaks_bound, Answer::breaks_bound, Answer::passes},
       {{kCbc, false, false}, {kCbc, false, true}, {kGlpk, false, true}},
       "",
       {"CBC's point fails the check (" + bound + "); solving again with " + kCbcStrict + ".",
        "CBC's point fails the check too (" + bound + "); solving again with " + kGlpkStrict +
            "."}},
      {"automatic, each engine without presolvers",
       kAuto,
       true,
       {Answer::breaks_row, Answer::crashes, Answer::passes},
       {{kAuto, true, false}, {kGlpk, false, true}, {kCbc, false, true}},
       "",
       {"The engine's point fails the check (" + row + "); solving again with " + kGlpkStrict + ".",
        std::string(kGlpkStrict) +
            " fails: the solver ended abnormally (signal 6: Aborted); solving again with " +
            kCbcStrict + "."}},
      {"no point passes: the first refusal is the error",
       kGlpk,
       true,
       {Answer::breaks_row, Answer::breaks_bound, Answer::breaks_bound},
       {{kGlpk, true, false}, {kGlpk, false, true}, {kCbc, true, true}},
       kRowBreach,
       {"GLPK's point fails the check (" + row + "); solving again with " + kGlpkStrict + ".",
        "GLPK's point fails the check too (" + bound +
            "); solving again with CBC with strict tolerances.",
        "CBC's point fails the check too (" + bound + "); no engine gives a point that passes."}},
      {"no point at all from the others",
       kCbc,
       true,
       {Answer::breaks_row, Answer::infeasible, Answer::crashes},
       {{kCbc, true, false}, {kCbc, false, true}, {kGlpk, true, true}},
       kRowBreach,
       {"CBC's point fails the check (" + row + "); solving again with " + kCbcStrict + ".",
        std::string(kCbcStrict) +
            " finds no feasible point; solving again with GLPK with strict tolerances.",
        "GLPK with strict tolerances fails: the solver ended abnormally (signal 6: Aborted); no "
        "engine gives a point that passes."}},
      // An engine that ended abnormally is not the last word either.
      {"an abnormal end, repaired by CBC",
       kGlpk,
       true,
       {Answer::crashes, Answer::crashes, Answer::passes},
       {{kGlpk, true, false}, {kGlpk, false, true}, {kCbc, true, true}},
       "",
       {"GLPK fails: the solver ended abnormally (signal 6: Aborted); solving again with " +
            std::string(kGlpkStrict) + ".",
        std::string(kGlpkStrict) +
            " fails: the solver ended abnormally (signal 6: Aborted); solving again with CBC "
            "with strict tolerances."}},
      // Only a refused point and an abnormal end are solved again.
      {"a failed solve",
       kGlpk,
       true,
       {Answer::fails},
       {{kGlpk, true, false}},
       "the engine takes no such model",
       {}},
      {"no point", kGlpk, true, {Answer::infeasible}, {{kGlpk, true, false}}, "", {}},
  };
  const Model m = small_mip();
  for (const auto& c : cases) {
    std::vector<Call> calls;
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.note = [&notes](const std::string& line) { notes.push_back(line); };
    mipshell::SolveSettings settings;
    settings.engine = c.engine;
    settings.presolve = c.presolve;
    const Solution s = mipshell::solve_with(m, settings, monitor, in_turn(c.answers, calls));
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(notes, c.notes) << c.name;
    if (*c.detail != '\0') {
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
      EXPECT_EQ(s.detail, c.detail) << c.name;
      EXPECT_TRUE(s.column_value.empty()) << c.name;
    } else if (c.answers.back() == Answer::passes) {
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
      EXPECT_EQ(s.column_value, (std::vector<double>{1, 0})) << c.name;
      EXPECT_EQ(s.objective, 1) << c.name;
    } else {
      EXPECT_EQ(s.outcome, SolveOutcome::infeasible) << c.name;
    }
  }
}

// small_mip with x continuous: the same points pass and break it.
Model small_lp() {
  Model m = small_mip();
  m.column_kind[0] = ColumnKind::continuous;
  return m;
}

// CLP, which solves only LPs, is among the ways of solving an LP again, in
// the table's order, and never one of a MIP's (the cases above).
TEST(SolveWith, AnLpIsSolvedAgainWithClpToo) {
  const std::string row = kRowBreach;
  static const struct {
    const char* name;
    mipshell::EngineChoice engine;
    std::vector<Call> calls;
    std::vector<std::string> notes;
  } cases[] = {
      {"GLPK",
       kGlpk,
       {{kGlpk, true, false}, {kGlpk, false, true}, {kCbc, true, true}, {kClp, true, true}},
       {"GLPK's point fails the check (" + row + "); solving again with " + kGlpkStrict + ".",
        "GLPK's point fails the check too (" + row +
            "); solving again with CBC with strict tolerances.",
        "CBC's point fails the check too (" + row +
            "); solving again with CLP with strict tolerances."}},
      {"CLP",
       kClp,
       {{kClp, true, false}, {kClp, false, true}, {kGlpk, true, true}, {kCbc, true, true}},
       {"CLP's point fails the check (" + row +
            "); solving again with CLP without presolvers, with strict tolerances.",
        "CLP's point fails the check too (" + row +
            "); solving again with GLPK with strict tolerances.",
        "GLPK's point fails the check too (" + row +
            "); solving again with CBC with strict tolerances."}},
      {"automatic",
       kAuto,
       {{kAuto, true, false}, {kGlpk, false, true}, {kCbc, false, true}, {kClp, false, true}},
       {"The engine's point fails the check (" + row + "); solving again with " + kGlpkStrict + ".",
        "GLPK's point fails the check too (" + row + "); solving again with " + kCbcStrict + ".",
        "CBC's point fails the check too (" + row +
            "); solving again with CLP without presolvers, with strict tolerances."}},
  };
  for (const auto& c : cases) {
    std::vector<Call> calls;
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.note = [&notes](const std::string& line) { notes.push_back(line); };
    mipshell::SolveSettings settings;
    settings.engine = c.engine;
    const Solution s = mipshell::solve_with(
        small_lp(), settings, monitor,
        in_turn({Answer::breaks_row, Answer::breaks_row, Answer::breaks_row, Answer::passes},
                calls));
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(notes, c.notes) << c.name;
    EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
  }
}

TEST(SolveWith, ARefusedPointIsSolvedAgainWithinTheLimitAndNotAfterAStop) {
  const Model m = small_mip();
  // Under a time limit each way of solving gets what is left of it.
  std::vector<double> limits;
  const mipshell::Engine engine = [&limits](const Model&, const mipshell::SolveSettings& given,
                                            const mipshell::SolveMonitor&) {
    limits.push_back(given.time_limit);
    return answer(limits.size() == 1 ? Answer::breaks_row : Answer::passes);
  };
  mipshell::SolveSettings settings;
  settings.engine = kGlpk;
  settings.time_limit = 600;
  Solution s = mipshell::solve_with(m, settings, {}, engine);
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  ASSERT_EQ(limits.size(), 2u);
  EXPECT_GT(limits[0], 0);
  EXPECT_LE(limits[1], limits[0]);
  EXPECT_LE(limits[0], 600);
  // With the caller's stop flag raised the refusal is the answer.
  const volatile std::sig_atomic_t raised = 1;
  mipshell::SolveMonitor stopped;
  std::vector<std::string> notes;
  stopped.stop = &raised;
  stopped.note = [&notes](const std::string& line) { notes.push_back(line); };
  std::vector<Call> calls;
  s = mipshell::solve_with(m, settings, stopped,
                           in_turn({Answer::breaks_row, Answer::passes}, calls));
  EXPECT_EQ(s.outcome, SolveOutcome::error);
  EXPECT_EQ(s.detail, kRowBreach);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(notes,
            std::vector<std::string>{"GLPK's point fails the check (" + std::string(kRowBreach) +
                                     "); the solve was stopped before it could be solved "
                                     "again."});
}

// Every engine of the table starts one way, in this process (or a forked
// child) or by its program, is found by its choice and solves, with a time
// limit and without, a MIP where it takes integer columns and an LP always;
// one that takes none refuses the MIP saying so. Automatic has no row of
// its own.
TEST(Solve, EachEngineOfTheTableStartsOneWayAndSolves) {
  for (const mipshell::EngineEntry& entry : mipshell::engine_entries()) {
    EXPECT_NE(static_cast<bool>(entry.in_process), !entry.program.empty()) << entry.word;
    EXPECT_EQ(mipshell::engine_entry(entry.choice), &entry) << entry.word;
    for (const double limit : {0.0, 30.0}) {
      mipshell::SolveSettings settings;
      settings.engine = entry.choice;
      settings.time_limit = limit;
      const std::string where = std::string(entry.word) + " " + std::to_string(limit);
      const Solution lp = mipshell::solve(small_lp(), settings);
      EXPECT_EQ(lp.outcome, SolveOutcome::optimal) << where << lp.detail;
      EXPECT_NEAR(lp.objective, 1, 1e-9) << where;
      const Solution mip = mipshell::solve(small_mip(), settings);
      if (entry.integer_columns) {
        EXPECT_EQ(mip.outcome, SolveOutcome::optimal) << where << mip.detail;
        EXPECT_NEAR(mip.objective, 1, 1e-9) << where;
      } else {
        EXPECT_EQ(mip.outcome, SolveOutcome::error) << where;
        EXPECT_EQ(mip.detail, std::string(entry.name) + " solves only LPs, and the model is a MIP")
            << where;
        EXPECT_TRUE(mip.mip) << where;
      }
    }
  }
  EXPECT_EQ(mipshell::engine_entry(kAuto), nullptr);
  EXPECT_FALSE(mipshell::engine_entry(kClp)->integer_columns);
}

TEST(Solve, RowsOfLargeTermsWithBoundZeroPassAtBothEnginesOptimum) {
  // balance_chain's rows of terms near 1e10 and bound 0 (test_models.h).
  const double optimum = mipshell_test::balance_chain_optimum();
  const Model m = mipshell_test::balance_chain();
  double largest_miss = 0;
  for (const auto engine : {kGlpk, kCbc}) {
    for (const bool presolve : {true, false}) {
      mipshell::SolveSettings settings;
      settings.engine = engine;
      settings.presolve = presolve;
      const std::string where =
          std::string(mipshell::engine_name(engine)) + " presolve " + std::to_string(presolve);
      const Solution s = mipshell::solve(m, settings);
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
      EXPECT_NEAR(s.objective, optimum, 1e-9 * optimum) << where;
      for (int k = 0; k < 7; ++k) {
        largest_miss =
            std::max(largest_miss, std::fabs(s.row_activity[static_cast<std::size_t>(k)]));
      }
    }
  }
  // What a tolerance of 1e-6 in absolute terms would have refused.
  EXPECT_GT(largest_miss, 1e-6);
}

TEST(SolveWith, APassingAnswerCarriesTheModelsOwnObjectiveAndActivities) {
  Model m = small_mip();
  m.objective_constant = 10;
  // Within the tolerance, the engine's objective gives way to the recomputed one.
  const Solution s =
      mipshell::solve_with(m, {}, {}, planted(SolveOutcome::optimal, {1, 0}, 11 + 1e-7));
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.objective, 11);
  EXPECT_EQ(s.column_value, (std::vector<double>{1, 0}));
  EXPECT_EQ(s.row_activity, (std::vector<double>{1}));
}

// Whether an answer is a MIP's is the front's word, by the model as read,
// whatever the engine said: for a model the engine gets as an LP (a
// semi-continuous column whose range holds 0 is an ordinary one), for an
// error and for an engine that claims the opposite.
TEST(SolveWith, TheFrontSaysWhetherTheAnswerIsAMipsByTheModelAsRead) {
  Model lp = small_mip();
  lp.column_kind[0] = ColumnKind::continuous;
  Model semi = lp;
  semi.column_kind[1] = ColumnKind::semi_continuous;  // in [0, 2]
  static const struct {
    const char* name;
    bool lp;       // the model: small_mip() with x continuous, or small_mip() itself
    bool semi;     // y semi-continuous as well (the model is a MIP then)
    bool claim;    // what the engine says of mip
    bool optimal;  // the engine answers with x = 1, y = 0; otherwise an error
    bool mip;
  } cases[] = {
      {"MIP, the engine says nothing", false, false, false, true, true},
      {"LP, the engine says MIP", true, false, true, true, false},
      {"semi-continuous, the engine says nothing", true, true, false, true, true},
      {"MIP, an error", false, false, false, false, true},
      {"LP, an error the engine calls a MIP's", true, false, true, false, false},
  };
  for (const auto& c : cases) {
    const Model m = c.semi ? semi : c.lp ? lp : small_mip();
    int given_columns = 0;
    const mipshell::Engine engine = [&c, &given_columns](const Model& given,
                                                         const mipshell::SolveSettings&,
                                                         const mipshell::SolveMonitor&) {
      given_columns = given.column_count();
      Solution s;
      s.mip = c.claim;
      if (c.optimal) {
        s.outcome = SolveOutcome::optimal;
        s.column_value.assign(static_cast<std::size_t>(given.column_count()), 0);
        s.column_value[0] = 1;
        s.objective = 1;
      } else {
        s.detail = "the engine failed";
      }
      return s;
    };
    const Solution s = mipshell::solve_with(m, {}, {}, engine);
    EXPECT_EQ(s.outcome, c.optimal ? SolveOutcome::optimal : SolveOutcome::error)
        << c.name << ": " << s.detail;
    EXPECT_EQ(s.mip, c.mip) << c.name;
    EXPECT_EQ(given_columns, 2) << c.name;  // no column added for the engine
  }
}

TEST(SolveWith, TheEngineGetsTheReformulatedModelAndItsAddedColumnsAreDropped) {
  Model m = small_mip();
  m.column_kind[1] = ColumnKind::semi_continuous;
  m.column_lower[1] = 0.5;
  int columns_seen = 0, rows_seen = 0;
  const mipshell::Engine engine = [&](const Model& given, const mipshell::SolveSettings&,
                                      const mipshell::SolveMonitor&) {
    columns_seen = given.column_count();
    rows_seen = given.row_count();
    Solution s;
    s.outcome = SolveOutcome::optimal;
    // y is switched off (its binary 0) but left at a trace above 0.
    s.column_value = {1, 1e-9, 0};
    s.objective = 1 + 1e-9;
    return s;
  };
  const Solution s = mipshell::solve_with(m, {}, {}, engine);
  EXPECT_EQ(columns_seen, 3);  // x, y and y's binary
  EXPECT_EQ(rows_seen, 3);     // c1 and y's two switch rows
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.column_value, (std::vector<double>{1, 0}));
  EXPECT_EQ(s.objective, 1);
}

TEST(SolveWith, AnEngineThatThrowsGivesAnError) {
  const mipshell::Engine engine = [](const Model&, const mipshell::SolveSettings&,
                                     const mipshell::SolveMonitor&) -> Solution {
    throw std::runtime_error("the engine broke down");
  };
  const Solution s = mipshell::solve_with(small_mip(), {}, {}, engine);
  EXPECT_EQ(s.outcome, SolveOutcome::error);
  EXPECT_EQ(s.detail, "the engine broke down");
}

// x, y, z in [0, 1], x + y + z <= 2; the objective and the set are the case's.
Model three_columns(mipshell::ObjectiveSense sense, const std::vector<double>& objective) {
  Model m;
  m.sense = sense;
  const int x = add_column(m, "x", 0, 1);
  const int y = add_column(m, "y", 0, 1);
  const int z = add_column(m, "z", 0, 1);
  add_row(m, "sum", {x, y, z}, {1, 1, 1}, RowSense::less_equal, 0, 2);
  m.objective = objective;
  return m;
}

void add_set(Model& m, const char* name, int type, const std::vector<int>& columns,
             const std::vector<double>& weights) {
  m.sos.names.add(name);
  m.sos.type.push_back(static_cast<std::uint8_t>(type));
  for (std::size_t k = 0; k < columns.size(); ++k) m.sos.members.add_entry(columns[k], weights[k]);
  m.sos.members.end_row();
}

// min 2 s + 3 y, s + y >= 1.5, y in [0, 10], s semi-continuous (or
// semi-integer) in [lower, upper].
Model semi_model(ColumnKind kind, double lower, double upper) {
  Model m;
  const int s = add_column(m, "s", lower, upper, kind);
  const int y = add_column(m, "y", 0, 10);
  add_row(m, "need", {s, y}, {1, 1}, RowSense::greater_equal, 1.5, 0);
  m.objective = {2, 3};
  return m;
}

// x, y in [0, 10], b binary; objective c_x x + c_y y + c_b b; the
// indicator "i" b = value -> coefficients (x, y) sense rhs.
Model indicator_model(mipshell::ObjectiveSense sense, std::vector<double> objective, int value,
                      std::vector<double> coefficients, RowSense row_sense, double rhs) {
  Model m;
  m.sense = sense;
  const int x = add_column(m, "x", 0, 10);
  const int y = add_column(m, "y", 0, 10);
  const int b = add_column(m, "b", 0, 1, ColumnKind::binary);
  add_row(m, "cap", {x, y}, {1, 1}, RowSense::less_equal, 0, 10);
  m.objective = std::move(objective);
  m.indicators.names.add("i");
  m.indicators.column.push_back(b);
  m.indicators.value.push_back(static_cast<std::uint8_t>(value));
  m.indicators.rows.add_entry(x, coefficients[0]);
  m.indicators.rows.add_entry(y, coefficients[1]);
  m.indicators.rows.end_row();
  m.indicators.sense.push_back(row_sense);
  m.indicators.rhs.push_back(rhs);
  return m;
}

Model with_sos(Model m, const char* name, int type, const std::vector<double>& weights) {
  add_set(m, name, type, {0, 1, 2}, weights);
  return m;
}

Model with_upper(Model m, int column, double upper) {
  m.column_upper[static_cast<std::size_t>(column)] = upper;
  return m;
}

Model with_lower(Model m, int column, double lower) {
  m.column_lower[static_cast<std::size_t>(column)] = lower;
  return m;
}

using mipshell::ObjectiveSense;
constexpr auto kMin = ObjectiveSense::minimize;
constexpr auto kMax = ObjectiveSense::maximize;

// Each model's optimum without the feature is given too, to show that the
// feature decides the answer; kNotBinding marks the cases that show it does not
// restrict more than it says.
constexpr double kNotBinding = -1e300;
struct FeatureCase {
  const char* name;
  Model model;
  double without;  // the optimum with the feature left out, or kNotBinding
  double objective;
  std::vector<double> x;
};

TEST(Solve, ReformulatedFeaturesReachTheOptimumWorkedOutByHand) {
  const FeatureCase cases[] = {
      // s = 0 costs 3 y = 4.5, s = 1.5 costs 3; continuous in [0, 5] the same.
      {"semi-continuous, on",
       semi_model(ColumnKind::semi_continuous, 1, 5),
       kNotBinding,
       3,
       {1.5, 0}},
      // With s in [2, 5]: s = 2 costs 4, s = 0 costs 4.5; continuous in [0, 5] 3.
      {"semi-continuous, at its lower bound",
       semi_model(ColumnKind::semi_continuous, 2, 5),
       3,
       4,
       {2, 0}},
      // With s in [3, 5]: s = 3 costs 6, s = 0 costs 4.5.
      {"semi-continuous, off", semi_model(ColumnKind::semi_continuous, 3, 5), 3, 4.5, {0, 1.5}},
      // Integer s in [1, 5]: s = 1, y = 0.5 costs 3.5 (s = 2: 4; s = 0: 4.5).
      {"semi-integer", semi_model(ColumnKind::semi_integer, 1, 5), 3, 3.5, {1, 0.5}},
      // max x + 2 y + 3 z: y = z = 1 gives 5; one of them only, z = 1: 3.
      {"SOS1", with_sos(three_columns(kMax, {1, 2, 3}), "s1", 1, {1, 2, 3}), 5, 3, {0, 0, 1}},
      // max 3 x + y + 2 z: x = z = 1 gives 5; adjacent in the order x y z,
      // x = y = 1 gives 4.
      {"SOS2", with_sos(three_columns(kMax, {3, 1, 2}), "s2", 2, {1, 2, 3}), 5, 4, {1, 1, 0}},
      // The same with the weights putting them in the order x z y: x and z
      // are neighbours now.
      {"SOS2 in weight order",
       with_sos(three_columns(kMax, {3, 1, 2}), "s2", 2, {1, 3, 2}),
       kNotBinding,
       5,
       {1, 0, 1}},
      // max 3 x + y - 4 b, b = 0 -> x <= 2: b = 1 with x = 10 gives 26 (b = 0: 14).
      {"indicator b = 0 -> <=",
       indicator_model(kMax, {3, 1, -4}, 0, {1, 0}, RowSense::less_equal, 2),
       30,
       26,
       {10, 0, 1}},
      // min x + y - 4 b, b = 1 -> x + y >= 6: b = 0 gives 0 (b = 1: 2).
      {"indicator b = 1 -> >=",
       indicator_model(kMin, {1, 1, -4}, 1, {1, 1}, RowSense::greater_equal, 6),
       -4,
       0,
       {0, 0, 0}},
      // min x + y + 2 b, b = 0 -> x >= 3: b = 1 gives 2 (b = 0: 3).
      {"indicator b = 0 -> >=",
       indicator_model(kMin, {1, 1, 2}, 0, {1, 0}, RowSense::greater_equal, 3),
       0,
       2,
       {0, 0, 1}},
      // min x + y - 5 b, b = 1 -> x - y = 4: x = 4 with b = 1 gives -1 (b = 0: 0).
      {"indicator b = 1 -> =",
       indicator_model(kMin, {1, 1, -5}, 1, {1, -1}, RowSense::equal, 4),
       -5,
       -1,
       {4, 0, 1}},
      // min -2 x - y + 5 b, b = 0 -> x + y <= 2: b = 1 with x = 10 gives -15 (b = 0: -4).
      {"indicator b = 0 -> <= in a minimum",
       indicator_model(kMin, {-2, -1, 5}, 0, {1, 1}, RowSense::less_equal, 2),
       -20,
       -15,
       {10, 0, 1}},
  };
  for (const auto& c : cases) {
    for (const bool presolve : {true, false}) {
      mipshell::SolveSettings settings;
      settings.presolve = presolve;
      const Solution s = mipshell::solve(c.model, settings);
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
      EXPECT_TRUE(s.mip) << c.name;
      if (c.without != kNotBinding) {
        EXPECT_NE(c.objective, c.without) << c.name;
      }
      EXPECT_NEAR(s.objective, c.objective, 1e-9) << c.name << " presolve " << presolve;
      ASSERT_EQ(s.column_value.size(), c.x.size()) << c.name;
      for (std::size_t j = 0; j < c.x.size(); ++j) {
        EXPECT_NEAR(s.column_value[j], c.x[j], 1e-9) << c.name << " column " << j;
      }
      EXPECT_EQ(s.row_activity.size(), static_cast<std::size_t>(c.model.row_count())) << c.name;
    }
  }
}

// min 2 a + 3 b, a + 2 b >= 4, a + b >= 3, a and b in [0, inf), the SOS1
// set "s" of a and b: nothing bounds a or b above. a alone gives 8 (a = 4),
// b alone 9; without the set a = 2, b = 1 give 7.
Model unbounded_pair() {
  Model m;
  const int a = add_column(m, "a");
  const int b = add_column(m, "b");
  add_row(m, "need", {a, b}, {1, 2}, RowSense::greater_equal, 4, 0);
  add_row(m, "also", {a, b}, {1, 1}, RowSense::greater_equal, 3, 0);
  m.objective = {2, 3};
  add_set(m, "s", 1, {a, b}, {1, 2});
  return m;
}

mipshell::SolveSettings on_engine(mipshell::EngineChoice engine) {
  mipshell::SolveSettings settings;
  settings.engine = engine;
  return settings;
}

TEST(Solve, AFeatureWithoutTheBoundItNeedsIsRefusedByName) {
  const struct {
    Model model;
    const char* detail;
  } cases[] = {
      {semi_model(ColumnKind::semi_continuous, 1, kInfinity),
       "semi-continuous column 's' needs a finite upper bound"},
      {semi_model(ColumnKind::semi_integer, -kInfinity, -1),
       "semi-integer column 's' needs a finite lower bound"},
      // Neither a bound of its own nor one its rows imply.
      {unbounded_pair(), "SOS1 set 's' needs a finite upper bound on column 'a'"},
      // The row bounds y above, nothing below.
      {with_sos(with_lower(three_columns(kMax, {3, 1, 2}), 1, -kInfinity), "s2", 2, {1, 2, 3}),
       "SOS2 set 's2' needs a finite lower bound on column 'y'"},
      {with_upper(indicator_model(kMax, {3, 1, -4}, 0, {1, 0}, RowSense::less_equal, 2), 0,
                  kInfinity),
       "indicator constraint 'i' needs a finite upper bound on column 'x'"},
      {with_lower(indicator_model(kMin, {1, 1, -4}, 1, {1, 1}, RowSense::greater_equal, 6), 1,
                  -kInfinity),
       "indicator constraint 'i' needs a finite lower bound on column 'y'"},
      // A negative coefficient needs the other bound.
      {with_upper(indicator_model(kMin, {1, 1, -5}, 1, {1, -1}, RowSense::equal, 4), 1, kInfinity),
       "indicator constraint 'i' needs a finite upper bound on column 'y'"},
  };
  for (const auto& c : cases) {
    const Solution s = mipshell::solve(c.model, on_engine(mipshell::EngineChoice::glpk));
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.detail;
    EXPECT_EQ(s.detail, c.detail);
    EXPECT_TRUE(s.mip) << c.detail;
  }
}

// min x + y, x + y >= 1, x and y in [0, 4], with quadratic terms: x ^ 2 in
// the objective where `objective`, and - x ^ 2 in the row where `row`, both
// convex.
Model with_quadratic_terms(bool objective, bool row, ColumnKind kind) {
  Model m;
  add_column(m, "x", 0, 4, kind);
  add_column(m, "y", 0, 4);
  m.objective = {1, 1};
  add_row(m, "cover", {0, 1}, {1, 1}, RowSense::greater_equal, 1, kInfinity);
  if (objective) m.objective_quadratic.add(0, 0, 1);
  if (row) {
    m.quadratic_rows.terms.add(0, 0, -1);
    m.quadratic_rows.end_part(0);
  }
  return m;
}

// Only the CLP engine solves quadratic terms: the others refuse them by
// name, and auto gives them to it.
TEST(Solve, QuadraticTermsAreRefusedByNameByTheEnginesThatDoNotSolveThem) {
  using mipshell::EngineChoice;
  const struct {
    bool objective, row;
    ColumnKind kind;
    const char* part;
  } cases[] = {
      {true, false, ColumnKind::continuous, "a quadratic objective"},
      {false, true, ColumnKind::continuous, "quadratic terms in row 'cover'"},
      {true, true, ColumnKind::integer, "a quadratic objective"},
  };
  for (const auto& c : cases) {
    const Model m = with_quadratic_terms(c.objective, c.row, c.kind);
    for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
      const Solution s = mipshell::solve(m, on_engine(engine));
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.part << " " << static_cast<int>(engine);
      EXPECT_EQ(s.detail, std::string(mipshell::engine_name(engine)) +
                              " does not solve models with " + c.part + "; the CLP engine does")
          << static_cast<int>(engine);
      EXPECT_EQ(s.mip, c.kind == ColumnKind::integer) << c.part;
    }
    const Solution automatic = mipshell::solve(m, on_engine(EngineChoice::automatic));
    const Solution clp = mipshell::solve(m, on_engine(EngineChoice::clp));
    EXPECT_TRUE(mipshell::has_solution(automatic)) << c.part << ": " << automatic.detail;
    EXPECT_TRUE(mipshell::has_solution(clp)) << c.part << ": " << clp.detail;
    EXPECT_EQ(automatic.objective, clp.objective) << c.part;
  }
  // Several objectives solved by priority hold each level with a linear
  // row, which would lose the first one's quadratic terms.
  Model several = with_quadratic_terms(true, false, ColumnKind::continuous);
  mipshell::Objective second;
  second.name = "second";
  second.column = {1};
  second.value = {1};
  several.more_objectives.push_back(second);
  const Solution s = mipshell::solve(several);
  EXPECT_EQ(s.outcome, SolveOutcome::error);
  EXPECT_EQ(s.detail,
            "the first of several objectives has quadratic terms, which this shell does not solve "
            "by priority");
}

// max f, l0 + l1 + l2 + l3 = 1, l1 + 2 l2 + 3 l3 = 1.5 (x), f = 3 l1 + 4 l2 +
// 8 l3, the l in [0, inf), f free, the SOS2 "pieces" of the l: f piecewise
// linear through (0, 0), (1, 3), (2, 4), (3, 8) at x = 1.5 is 3.5, with
// l1 = l2 = 0.5. Without the set, l1 = 0.75 and l3 = 0.25 give 4.25.
Model piecewise() {
  Model m;
  m.sense = kMax;
  std::vector<int> l;
  for (const char* name : {"l0", "l1", "l2", "l3"}) l.push_back(add_column(m, name));
  const int f = add_column(m, "f", -kInfinity, kInfinity);
  add_row(m, "convexity", l, {1, 1, 1, 1}, RowSense::equal, 1, 1);
  add_row(m, "x", {l[1], l[2], l[3]}, {1, 2, 3}, RowSense::equal, 1.5, 1.5);
  add_row(m, "f_def", {f, l[1], l[2], l[3]}, {1, -3, -4, -8}, RowSense::equal, 0, 0);
  m.objective = {0, 0, 0, 0, 1};
  add_set(m, "pieces", 2, l, {0, 1, 2, 3});
  return m;
}

// max a + 2 b + 4 c, a + b + c <= 10, c - a <= 4, a, b, c in [0, inf), the
// SOS1 "one" of them: b alone gives 20 (a alone 10, c alone 16). Without
// the set a = 3 and c = 7 give 31.
Model choice() {
  Model m;
  m.sense = kMax;
  const int a = add_column(m, "a");
  const int b = add_column(m, "b");
  const int c = add_column(m, "c");
  add_row(m, "cap", {a, b, c}, {1, 1, 1}, RowSense::less_equal, 0, 10);
  add_row(m, "mix", {c, a}, {1, -1}, RowSense::less_equal, 0, 4);
  m.objective = {1, 2, 4};
  add_set(m, "one", 1, {a, b, c}, {1, 2, 3});
  return m;
}

Model with_weights(Model m, const std::vector<double>& weights) {
  m.sos.members.value = weights;
  return m;
}

Model without_sets(Model m) {
  m.sos.clear();
  return m;
}

TEST(Solve, SetsWhoseRowsBoundThemReachTheOptimumWorkedOutByHandOnEachEngine) {
  using mipshell::EngineChoice;
  const struct {
    const char* name;
    Model model;
    double without;
    double objective;
    std::vector<double> x;
  } cases[] = {
      {"SOS2 over a convexity row", piecewise(), 4.25, 3.5, {0, 0.5, 0.5, 0, 3.5}},
      // Tied weights keep the members in the order they are given.
      {"SOS2 whose weights tie",
       with_weights(piecewise(), {0, 1, 1, 3}),
       4.25,
       3.5,
       {0, 0.5, 0.5, 0, 3.5}},
      {"SOS1 under a capacity row", choice(), 31, 20, {0, 10, 0}},
  };
  for (const auto& c : cases) {
    const Solution relaxed = mipshell::solve(without_sets(c.model));
    EXPECT_NEAR(relaxed.objective, c.without, 1e-9) << c.name;
    // GLPK with the rows' bounds in the reformulation, CBC with the sets
    // as they stand; auto takes GLPK.
    EXPECT_EQ(mipshell::automatic_engine(c.model).first, EngineChoice::glpk) << c.name;
    for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
      const std::string where = std::string(c.name) + " " + mipshell::engine_name(engine);
      const Solution s = mipshell::solve(c.model, on_engine(engine));
      ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
      EXPECT_TRUE(s.mip) << where;
      EXPECT_NEAR(s.objective, c.objective, 1e-9) << where;
      ASSERT_EQ(s.column_value.size(), c.x.size()) << where;
      for (std::size_t j = 0; j < c.x.size(); ++j) {
        EXPECT_NEAR(s.column_value[j], c.x[j], 1e-9) << where << " column " << j;
      }
    }
  }
}

TEST(Solve, ASetThatNoRowBoundsGoesToCbcWhichSolvesIt) {
  using mipshell::EngineChoice;
  const Model m = unbounded_pair();
  EXPECT_NEAR(mipshell::solve(without_sets(m)).objective, 7, 1e-9);
  const mipshell::AutomaticChoice choice = mipshell::automatic_engine(m);
  EXPECT_EQ(choice.first, EngineChoice::cbc);
  EXPECT_FALSE(choice.race);
  EXPECT_EQ(choice.glpk_refusal, "SOS1 set 's' needs a finite upper bound on column 'a'");
  for (const EngineChoice engine : {EngineChoice::automatic, EngineChoice::cbc}) {
    const Solution s = mipshell::solve(m, on_engine(engine));
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << mipshell::engine_name(engine) << s.detail;
    EXPECT_NEAR(s.objective, 8, 1e-9);
    EXPECT_NEAR(s.column_value[0], 4, 1e-9);
    EXPECT_EQ(s.column_value[1], 0);
  }
  // The same model with a bound on each member is GLPK's again.
  EXPECT_TRUE(
      mipshell::automatic_engine(with_upper(with_upper(m, 0, 5), 1, 5)).glpk_refusal.empty());
}

TEST(Solve, CbcTakesOnlySetsOfMembersThatCannotBeNegativeAsTheyStand) {
  using mipshell::EngineChoice;
  // max 3 x + y + 2 z with y in [-1, 1]: the SOS2 of x, y, z, reformulated for
  // CBC too, gives x = y = 1 and 4 as with y in [0, 1].
  const Model negative =
      with_sos(with_lower(three_columns(kMax, {3, 1, 2}), 1, -1), "s2", 2, {1, 2, 3});
  for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
    const Solution s = mipshell::solve(negative, on_engine(engine));
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << mipshell::engine_name(engine) << s.detail;
    EXPECT_NEAR(s.objective, 4, 1e-9) << mipshell::engine_name(engine);
  }
  mipshell::NativeParts cbc;
  cbc.sos = true;
  EXPECT_FALSE(mipshell::takes_set(negative, 0, cbc));
  EXPECT_TRUE(mipshell::takes_set(unbounded_pair(), 0, cbc));
  EXPECT_FALSE(mipshell::takes_set(unbounded_pair(), 0, {}));
  // Nothing bounds a above and b may be negative: neither engine takes the
  // set, so auto keeps GLPK, which refuses it by name.
  const Model neither = with_lower(unbounded_pair(), 1, -1);
  EXPECT_EQ(mipshell::sos_refusal(neither, cbc),
            "SOS1 set 's' needs a finite upper bound on column 'a'");
  const mipshell::AutomaticChoice choice = mipshell::automatic_engine(neither);
  EXPECT_EQ(choice.first, EngineChoice::glpk);
  EXPECT_TRUE(choice.glpk_refusal.empty());
  for (const EngineChoice engine : {EngineChoice::automatic, EngineChoice::cbc}) {
    const Solution s = mipshell::solve(neither, on_engine(engine));
    EXPECT_EQ(s.outcome, SolveOutcome::error) << mipshell::engine_name(engine);
    EXPECT_EQ(s.detail, "SOS1 set 's' needs a finite upper bound on column 'a'");
  }
}

TEST(SolveWith, AnEngineThatTakesTheSetsHasItsTinyValuesOutsideThemCleaned) {
  // The SOS1 "one" of choice(): b = 10 is optimal; a and c must be 0.
  static const struct {
    const char* name;
    std::vector<double> x;
    double objective;
    const char* detail;  // empty: a solution with a = c = 0 and objective 20
  } cases[] = {
      {"within the tolerance", {1e-7, 10, -2e-7}, 20 + 1e-7 - 8e-7, ""},
      {"beyond it",
       {1e-3, 9.999, 0},
       19.999,
       "the solver's point breaks SOS1 set 'one': columns 'a' and 'b' are both non-zero (0.001 "
       "and 9.999)"},
  };
  for (const auto& c : cases) {
    const auto takes_sets = [](mipshell::EngineChoice) {
      mipshell::NativeParts native;
      native.sos = true;
      return native;
    };
    const Solution s = mipshell::solve_with(
        choice(), {}, {}, planted(SolveOutcome::optimal, c.x, c.objective), takes_sets);
    if (*c.detail != '\0') {
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
      EXPECT_EQ(s.detail, c.detail) << c.name;
      continue;
    }
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
    EXPECT_EQ(s.column_value, (std::vector<double>{0, 10, 0})) << c.name;
    EXPECT_EQ(s.objective, 20) << c.name;
  }
}

// A point of the engine that takes the sets as they stand refused, the
// model is solved again by the one that does not, reformulated for it.
TEST(SolveWith, SolvingAgainWithTheOtherEngineReformulatesForIt) {
  std::vector<std::string> calls;
  const mipshell::Engine engine = [&calls](const Model& given,
                                           const mipshell::SolveSettings& settings,
                                           const mipshell::SolveMonitor& monitor) {
    calls.push_back(std::string(mipshell::engine_name(settings.engine)) + " with " +
                    std::to_string(given.sos_count()) + " sets");
    if (settings.engine == mipshell::EngineChoice::glpk) {
      return mipshell::solve_with_glpk(given, settings, monitor);
    }
    Solution s;  // a and b both 10: breaks the row cap and the set
    s.outcome = SolveOutcome::optimal;
    s.column_value = {10, 10, 0};
    s.objective = 30;
    return s;
  };
  const auto sets_for_cbc = [](mipshell::EngineChoice named) {
    mipshell::NativeParts native;
    native.sos = named == mipshell::EngineChoice::cbc;
    return native;
  };
  std::vector<std::string> notes;
  mipshell::SolveMonitor monitor;
  monitor.note = [&notes](const std::string& note) { notes.push_back(note); };
  mipshell::SolveSettings settings;
  settings.engine = mipshell::EngineChoice::cbc;
  const Solution s = mipshell::solve_with(choice(), settings, monitor, engine, sets_for_cbc);
  ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.objective, 20);  // b = 10 alone
  EXPECT_EQ(calls,
            (std::vector<std::string>{"CBC with 1 sets", "CBC with 1 sets", "GLPK with 0 sets"}));
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_EQ(notes[1],
            "CBC's point fails the check too (the solver's point breaks row 'cap' by 10 "
            "(activity 20, upper bound 10)); solving again with GLPK with strict tolerances.");
}

TEST(Solve, ASemiContinuousColumnWhoseBoundsHoldZeroNeedsNoBound) {
  // s in [0, inf) semi-continuous is an ordinary column: min 2 s + 3 y gives s = 1.5.
  const Solution s = mipshell::solve(semi_model(ColumnKind::semi_continuous, 0, kInfinity));
  EXPECT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
  EXPECT_EQ(s.objective, 3);
  EXPECT_TRUE(s.mip);
}

// x in [0, 10], y in [0, 3]; c1: x + y <= 4, c2: x - y >= -10; the
// objective and sense are the case's.
Model upper_row_model(ObjectiveSense sense, std::vector<double> objective) {
  Model m;
  m.sense = sense;
  const int x = add_column(m, "x", 0, 10);
  const int y = add_column(m, "y", 0, 3);
  add_row(m, "c1", {x, y}, {1, 1}, RowSense::less_equal, 0, 4);
  add_row(m, "c2", {x, y}, {1, -1}, RowSense::greater_equal, -10, 0);
  m.objective = std::move(objective);
  return m;
}

// min 2 x + 3 y; c1: x + y >= 2, c2: x <= 5; x, y >= 0.
Model lower_row_model() {
  Model m;
  const int x = add_column(m, "x");
  const int y = add_column(m, "y");
  add_row(m, "c1", {x, y}, {1, 1}, RowSense::greater_equal, 2, 0);
  add_row(m, "c2", {x}, {1}, RowSense::less_equal, 0, 5);
  m.objective = {2, 3};
  return m;
}

// min x + 2 y + 5 z; e1: x + y + z = 4; x in [0, 2], y >= 0, z fixed at 1.
Model equality_model() {
  Model m;
  const int x = add_column(m, "x", 0, 2);
  const int y = add_column(m, "y");
  const int z = add_column(m, "z", 1, 1);
  add_row(m, "e1", {x, y, z}, {1, 1, 1}, RowSense::equal, 4, 0);
  m.objective = {1, 2, 5};
  return m;
}

struct DualCase {
  const char* name;
  Model model;
  double objective;
  std::vector<double> x;
  std::vector<double> dual;
  std::vector<BasisStatus> row_status;
  std::vector<double> reduced_cost;
  std::vector<BasisStatus> column_status;
};

// The duals worked out by hand. A basic column has reduced cost 0:
// c_j - sum_i a_ij dual_i = 0 gives the duals of the binding rows, and a
// row with slack has dual 0.
//  - "<= binding": y = 3 at its upper bound, x = 1 basic, c1 binding at 4,
//    c2 at -2. x basic: -1 - dual(c1) = 0, so dual(c1) = -1 (raising 4 to 5
//    moves x to 2, objective -7 to -8); reduced cost of y: -2 - (-1) = -1
//    (raising y's bound to 4 gives x = 0 and -8).
//  - "max, upper bound": the same point of max x + 2 y, every sign turned:
//    dual(c1) = 1, y at its upper bound with reduced cost 2 - 1 = 1 > 0.
//  - ">= binding": x = 2 basic, c1 binding at 2: 2 - dual(c1) = 0, so
//    dual(c1) = 2; y at 0 with reduced cost 3 - 2 = 1; c2 has slack 3.
//  - "equality, fixed column": z = 1, x = 2 at its upper bound, y = 1
//    basic: dual(e1) = 2, reduced costs 1 - 2 = -1 for x, 5 - 2 = 3 for z;
//    e1 and z nonbasic with equal bounds are fixed.
const DualCase kDualCases[] = {
    {"<= binding",
     upper_row_model(kMin, {-1, -2}),
     -7,
     {1, 3},
     {-1, 0},
     {BasisStatus::at_upper, BasisStatus::basic},
     {0, -1},
     {BasisStatus::basic, BasisStatus::at_upper}},
    {"max, upper bound",
     upper_row_model(kMax, {1, 2}),
     7,
     {1, 3},
     {1, 0},
     {BasisStatus::at_upper, BasisStatus::basic},
     {0, 1},
     {BasisStatus::basic, BasisStatus::at_upper}},
    {">= binding",
     lower_row_model(),
     4,
     {2, 0},
     {2, 0},
     {BasisStatus::at_lower, BasisStatus::basic},
     {0, 1},
     {BasisStatus::basic, BasisStatus::at_lower}},
    {"equality, fixed column",
     equality_model(),
     9,
     {2, 1, 1},
     {2},
     {BasisStatus::fixed},
     {-1, 0, 3},
     {BasisStatus::at_upper, BasisStatus::basic, BasisStatus::fixed}},
};

TEST(Solve, AnLpCarriesTheDualsReducedCostsAndBasisWorkedOutByHand) {
  for (const auto& c : kDualCases) {
    for (const auto engine : {kGlpk, kCbc, kClp}) {
      for (const bool presolve : {true, false}) {
        // A time limit runs the engine in a child, which sends them back.
        for (const double time_limit : {0.0, 60.0}) {
          mipshell::SolveSettings settings;
          settings.engine = engine;
          settings.presolve = presolve;
          settings.time_limit = time_limit;
          const std::string where = std::string(c.name) + " " + mipshell::engine_word(engine) +
                                    " presolve " + std::to_string(presolve) + " limit " +
                                    std::to_string(time_limit);
          const Solution s = mipshell::solve(c.model, settings);
          ASSERT_EQ(s.outcome, SolveOutcome::optimal) << where << ": " << s.detail;
          EXPECT_FALSE(s.mip) << where;
          EXPECT_EQ(s.objective, c.objective) << where;
          EXPECT_EQ(s.column_value, c.x) << where;
          EXPECT_EQ(s.row_dual, c.dual) << where;
          EXPECT_EQ(s.row_status, c.row_status) << where;
          EXPECT_EQ(s.column_reduced_cost, c.reduced_cost) << where;
          EXPECT_EQ(s.column_status, c.column_status) << where;
        }
      }
    }
  }
}

TEST(Solve, AMipCarriesNoDualsNorBasis) {
  for (const auto engine : {mipshell::EngineChoice::glpk, mipshell::EngineChoice::cbc}) {
    mipshell::SolveSettings settings;
    settings.engine = engine;
    const Solution s = mipshell::solve(small_mip(), settings);
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << s.detail;
    EXPECT_TRUE(s.row_dual.empty());
    EXPECT_TRUE(s.row_status.empty());
    EXPECT_TRUE(s.column_reduced_cost.empty());
    EXPECT_TRUE(s.column_status.empty());
  }
}

TEST(SolveWith, TheQualityFiguresMeasureThePlantedPoint) {
  // small_mip with x integer in [0, 3], y in [0, 2], c1: 1 <= x + y <= 4;
  // each point breaks the model by less than the check's tolerance of
  // 1e-6 on its scale: a bound's violation over max(1, |bound|), a row's
  // over max(1, |bound|, its largest term), integrality absolutely.
  static const struct {
    const char* name;
    std::vector<double> x;
    double bound, row, integrality;
  } cases[] = {
      {"exact", {1, 0}, 0, 0, 0},
      // y above 2 by 1e-6, over 2; x + y above 4 by 1e-6 + 5e-7, over 4.
      {"above", {2 + 5e-7, 2 + 1e-6}, 5e-7, 3.75e-7, 5e-7},
      // x below 0 by 3e-7 (and that far from an integer), x + y below 1 by
      // 3e-7.
      {"below", {-3e-7, 1}, 3e-7, 3e-7, 3e-7},
      // Inside every bound, x 4e-7 from an integer.
      {"integrality", {1 - 4e-7, 0.5}, 0, 0, 4e-7},
  };
  const Model m = small_mip();
  for (const auto& c : cases) {
    const double objective = c.x[0] + c.x[1];
    const Solution s =
        mipshell::solve_with(m, {}, {}, planted(SolveOutcome::optimal, c.x, objective));
    ASSERT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
    EXPECT_NEAR(s.quality.max_bound_violation, c.bound, 1e-15) << c.name;
    EXPECT_NEAR(s.quality.max_row_violation, c.row, 1e-15) << c.name;
    EXPECT_NEAR(s.quality.max_integrality_violation, c.integrality, 1e-15) << c.name;
  }
}

TEST(SolveWith, AnLpAnswerWithSomeDualsMissingIsAnError) {
  // min x + y, x + y >= 1: an answer whose duals or statuses do not cover
  // every row and column is no solution.
  Model m;
  const int x = add_column(m, "x");
  const int y = add_column(m, "y");
  add_row(m, "c1", {x, y}, {1, 1}, RowSense::greater_equal, 1, 0);
  m.objective = {1, 1};
  static const struct {
    const char* name;
    std::size_t duals, row_statuses, reduced_costs, column_statuses;
    const char* detail;  // "" for a solution
  } cases[] = {
      {"all", 1, 1, 2, 2, ""},
      {"none", 0, 0, 0, 0, ""},
      {"no row duals", 0, 1, 2, 2, "the solver's answer has 0 row duals for 1 rows"},
      {"a row status too many", 1, 2, 2, 2, "the solver's answer has 2 row statuses for 1 rows"},
      {"a reduced cost short", 1, 1, 1, 2, "the solver's answer has 1 reduced costs for 2 columns"},
      {"no column statuses", 1, 1, 2, 0, "the solver's answer has 0 column statuses for 2 columns"},
  };
  for (const auto& c : cases) {
    const mipshell::Engine engine = [&c](const Model&, const mipshell::SolveSettings&,
                                         const mipshell::SolveMonitor&) {
      Solution s;
      s.outcome = SolveOutcome::optimal;
      s.column_value = {1, 0};
      s.objective = 1;
      s.row_dual.assign(c.duals, 1);
      s.row_status.assign(c.row_statuses, BasisStatus::at_lower);
      s.column_reduced_cost.assign(c.reduced_costs, 0);
      s.column_status.assign(c.column_statuses, BasisStatus::basic);
      return s;
    };
    const Solution s = mipshell::solve_with(m, {}, {}, engine);
    if (*c.detail == '\0') {
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
      EXPECT_EQ(s.row_dual.size(), c.duals) << c.name;
      EXPECT_EQ(s.column_status.size(), c.column_statuses) << c.name;
    } else {
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
      EXPECT_EQ(s.detail, c.detail) << c.name;
      EXPECT_TRUE(s.row_dual.empty()) << c.name;
    }
  }
}

TEST(SolveWith, AnLpAnswerWithSomeRangesMissingIsAnErrorAndAMipsAreDropped) {
  // min x + y, x + y >= 1, with the duals and statuses all there: ranges
  // that do not cover every row and column make the answer no solution.
  static const struct {
    const char* name;
    bool mip;
    std::size_t cost_lower, cost_upper, rhs_lower, rhs_upper;
    const char* detail;  // "" for a solution
  } cases[] = {
      {"all", false, 2, 2, 1, 1, ""},
      {"none", false, 0, 0, 0, 0, ""},
      {"a MIP's, dropped", true, 2, 2, 1, 1, ""},
      {"a lower cost range short", false, 1, 2, 1, 1,
       "the solver's answer has 1 lower cost ranges for 2 columns"},
      {"no upper cost ranges", false, 2, 0, 1, 1,
       "the solver's answer has 0 upper cost ranges for 2 columns"},
      {"a lower right-hand side range too many", false, 2, 2, 2, 1,
       "the solver's answer has 2 lower right-hand side ranges for 1 rows"},
      {"no upper right-hand side ranges", false, 2, 2, 1, 0,
       "the solver's answer has 0 upper right-hand side ranges for 1 rows"},
  };
  for (const auto& c : cases) {
    Model m;
    const int x =
        add_column(m, "x", 0, kInfinity,
                   c.mip ? mipshell::ColumnKind::integer : mipshell::ColumnKind::continuous);
    const int y = add_column(m, "y");
    add_row(m, "c1", {x, y}, {1, 1}, RowSense::greater_equal, 1, 0);
    m.objective = {1, 1};
    const mipshell::Engine engine = [&c](const Model&, const mipshell::SolveSettings&,
                                         const mipshell::SolveMonitor&) {
      Solution s;
      s.outcome = SolveOutcome::optimal;
      s.column_value = {1, 0};
      s.objective = 1;
      s.row_dual.assign(1, 1);
      s.row_status.assign(1, BasisStatus::at_lower);
      s.column_reduced_cost.assign(2, 0);
      s.column_status.assign(2, BasisStatus::basic);
      s.column_cost_lower.assign(c.cost_lower, 0);
      s.column_cost_upper.assign(c.cost_upper, 2);
      s.row_rhs_lower.assign(c.rhs_lower, 0);
      s.row_rhs_upper.assign(c.rhs_upper, kInfinity);
      return s;
    };
    const Solution s = mipshell::solve_with(m, {}, {}, engine);
    if (*c.detail == '\0') {
      EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << ": " << s.detail;
      EXPECT_EQ(s.column_cost_lower.size(), c.mip ? 0 : c.cost_lower) << c.name;
      EXPECT_EQ(s.row_rhs_upper.size(), c.mip ? 0 : c.rhs_upper) << c.name;
    } else {
      EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
      EXPECT_EQ(s.detail, c.detail) << c.name;
      EXPECT_TRUE(s.column_cost_lower.empty()) << c.name;
    }
  }
}

TEST(Solve, AMipGapLetsTheSearchStopEarlyWithAFeasiblePoint) {
  // gap_search.lp: integer points within 10% of the bound come at once,
  // proving the optimum takes far longer. Without a gap the search runs
  // into a short limit; with 0.5 it stops by itself before a long one.
  const Model m = mipshell_test::read_lp_with_glpk(fixture("gap_search.lp"));
  for (const auto engine : {mipshell::EngineChoice::glpk, mipshell::EngineChoice::cbc}) {
    const char* name = engine == mipshell::EngineChoice::glpk ? "glpk" : "cbc";
    for (const double gap : {0.0, 0.5}) {
      mipshell::SolveSettings settings;
      settings.engine = engine;
      settings.time_limit = gap > 0 ? 60 : 2;
      settings.mip_gap = gap;
      const Solution s = mipshell::solve(m, settings);
      EXPECT_EQ(s.outcome, SolveOutcome::feasible) << name << " gap " << gap << ": " << s.detail;
      EXPECT_EQ(s.stop, gap > 0 ? SolveStop::none : SolveStop::time_limit)
          << name << " gap " << gap;
      EXPECT_EQ(s.column_value.size(), static_cast<std::size_t>(m.column_count())) << name;
    }
  }
}

}  // namespace
