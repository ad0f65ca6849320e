// The CBC engine beside the GLPK engine: both through the front on every
// fixture with the same outcome and objective, the search stopped by the
// time limit and by the caller's flag with its best point kept, one answer
// for a model of many optima however often it is solved, a point that
// breaks the model never passed on, and what the engine refuses by name.
#include "mipshell/engine/cbc/cbc_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/engine/child_solve.h"
#include "mipshell/engine/engine_program.h"
#include "mipshell/engine/solve.h"
#include "mipshell/engine/solve_wire.h"
#include "mipshell/io/lp_reader.h"
#include "mipshell/model/model.h"
#include "tests/mipshell/support/fixture.h"
#include "tests/mipshell/support/glpk_lp.h"
#include "tests/mipshell/support/test_models.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace {

using mipshell::ColumnKind;
using mipshell::EngineChoice;
using mipshell::Model;
using mipshell::RowSense;
using mipshell::Solution;
using mipshell::SolveOutcome;
using mipshell::SolveStop;
using mipshell_test::fixture;

mipshell::SolveSettings on(EngineChoice engine, double time_limit = 0) {
  mipshell::SolveSettings settings;
  settings.engine = engine;
  settings.time_limit = time_limit;
  return settings;
}

const char* name_of(EngineChoice engine) { return engine == EngineChoice::cbc ? "cbc" : "glpk"; }

TEST(CbcEngine, OutcomesOfTheFixturesAgreeWithTheGlpkEngine) {
  static const struct {
    const char* file;
    SolveOutcome outcome;
    double objective;  // when optimal; NaN where only GLPK's objective is the reference
  } cases[] = {
      {"infeasible.lp", SolveOutcome::infeasible, 0},
      {"integer_infeasible.lp", SolveOutcome::integer_infeasible, 0},
      {"relaxation_infeasible.lp", SolveOutcome::infeasible, 0},
      {"unbounded.lp", SolveOutcome::unbounded, 0},
      {"mip_presolver_abort.lp", SolveOutcome::infeasible, 0},
      {"continuous.lp", SolveOutcome::optimal, 14.0 / 15},
      {"general_integers.lp", SolveOutcome::optimal, 13},
      {"min_reaction_damage.lp", SolveOutcome::optimal, 3},
      {"names.lp", SolveOutcome::optimal, NAN},
      {"row_names.lp", SolveOutcome::optimal, NAN},
  };
  for (const auto& c : cases) {
    const Model m = mipshell_test::read_lp_with_glpk(fixture(c.file));
    const Solution glpk = mipshell::solve(m, on(EngineChoice::glpk));
    for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
      // In this process, and in a child under a time limit.
      for (const double limit : {0.0, 60.0}) {
        const Solution s = mipshell::solve(m, on(engine, limit));
        const std::string where = std::string(c.file) + " " + name_of(engine) +
                                  (limit > 0 ? " child" : "") + ": " + s.detail;
        EXPECT_EQ(s.outcome, c.outcome) << where;
        EXPECT_EQ(s.stop, SolveStop::none) << where;
        EXPECT_EQ(s.mip, mipshell::is_mip(m)) << where;
        if (c.outcome != SolveOutcome::optimal) continue;
        if (!std::isnan(c.objective)) {
          EXPECT_NEAR(s.objective, c.objective, 1e-9) << where;
        }
        EXPECT_NEAR(s.objective, glpk.objective, 1e-9) << where;
        EXPECT_EQ(s.column_value.size(), static_cast<std::size_t>(m.column_count())) << where;
      }
    }
  }
}

// The hand-worked outcome on the first line of a fixture of data/lp/:
// "\ objective: 7.5", "\ infeasible" or "\ unbounded".
struct Expected {
  SolveOutcome outcome;
  double objective;
};

Expected expected_of(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  char line[256] = {0};
  if (file != nullptr) {
    if (std::fgets(line, sizeof line, file) == nullptr) line[0] = '\0';
    std::fclose(file);
  }
  const std::string text(line);
  const std::string mark = "\\ objective: ";
  if (text.rfind(mark, 0) == 0) {
    return {SolveOutcome::optimal, std::strtod(text.c_str() + mark.size(), nullptr)};
  }
  if (text.rfind("\\ unbounded", 0) == 0) return {SolveOutcome::unbounded, 0};
  return {SolveOutcome::infeasible, 0};
}

TEST(CbcEngine, EachEngineReachesTheHandWorkedObjectivesOfTheFormatsFixtures) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(fixture("lp"))) {
    if (entry.path().extension() == ".lp") paths.push_back(entry.path().string());
  }
  ASSERT_GT(paths.size(), 20u);
  for (const std::string& path : paths) {
    const Model m = mipshell::read_lp(path);
    const Expected expected = expected_of(path);
    for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
      const Solution s = mipshell::solve(m, on(engine));
      const std::string where = path + " " + name_of(engine) + ": " + s.detail;
      if (expected.outcome == SolveOutcome::infeasible) {
        EXPECT_TRUE(s.outcome == SolveOutcome::infeasible ||
                    s.outcome == SolveOutcome::integer_infeasible)
            << where;
        continue;
      }
      ASSERT_EQ(s.outcome, expected.outcome) << where;
      if (expected.outcome == SolveOutcome::optimal) {
        EXPECT_NEAR(s.objective, expected.objective,
                    1e-6 * std::max(1.0, std::abs(expected.objective)))
            << where;
      }
    }
  }
}

// An SOS1 set "s1" of type `type` over x and y with the weights 1 and `weight`.
void add_pair_set(Model& m, int type, double weight) {
  m.sos.names.add("s1");
  m.sos.type.push_back(static_cast<std::uint8_t>(type));
  m.sos.members.add_entry(0, 1);
  m.sos.members.add_entry(1, weight);
  m.sos.members.end_row();
}

// Each column's feature as the engine gets it, refused by name when the
// front has not reformulated it, and sets the library could not take.
TEST(CbcEngine, WhatTheEngineDoesNotTakeIsRefusedByName) {
  static const struct {
    const char* name;
    void (*change)(Model&);
    const char* detail;
  } cases[] = {
      {"semi-continuous", [](Model& m) { m.column_kind[1] = ColumnKind::semi_continuous; },
       "the CBC engine takes no semi-continuous or semi-integer column ('y')"},
      {"indicator",
       [](Model& m) {
         m.indicators.names.add("i");
         m.indicators.column.push_back(0);
         m.indicators.value.push_back(1);
         m.indicators.rows.add_entry(1, 1);
         m.indicators.rows.end_row();
         m.indicators.sense.push_back(RowSense::less_equal);
         m.indicators.rhs.push_back(1);
       },
       "the CBC engine takes no indicator constraint ('i')"},
      {"SOS of type 3", [](Model& m) { add_pair_set(m, 3, 2); },
       "SOS set 's1' is of type 3, not 1 or 2"},
      {"SOS weight NaN", [](Model& m) { add_pair_set(m, 1, NAN); },
       "SOS set 's1' has a weight that is not finite"},
      // The library's sets take no negative values; the front reformulates
      // such a set.
      {"SOS member that may be negative",
       [](Model& m) {
         m.column_lower[0] = -1;
         add_pair_set(m, 1, 2);
       },
       "the CBC engine takes no SOS set 's1' with a member that may be negative ('x')"},
      {"number", [](Model& m) { m.rows.value[0] = 1e-300; },
       "coefficient 1e-300 of 'x' in row 'c1' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
  };
  for (const auto& c : cases) {
    Model m;
    const int x = add_column(m, "x", 0, 3, ColumnKind::integer);
    const int y = add_column(m, "y", 1, 2);
    add_row(m, "c1", {x, y}, {1, 1}, RowSense::greater_equal, 1, 0);
    m.objective = {1, 1};
    c.change(m);
    const Solution s = mipshell::solve_with_cbc(m);
    EXPECT_EQ(s.outcome, SolveOutcome::error) << c.name;
    EXPECT_EQ(s.detail, c.detail) << c.name;
  }
}

// x in [0, 3], y and z in [0, 2], w free; min x + y + z subject to
// c1: x + y + w >= 1 and c2: w <= 4; the SOS1 set s1 of x, y and z with
// weights 1, 2 and 3. Its optimum is 0.
Model with_a_set() {
  Model m;
  add_column(m, "x", 0, 3);
  add_column(m, "y", 0, 2);
  add_column(m, "z", 0, 2);
  add_column(m, "w", -mipshell::kInfinity, mipshell::kInfinity);
  m.objective = {1, 1, 1, 0};
  add_row(m, "c1", {0, 1, 3}, {1, 1, 1}, RowSense::greater_equal, 1, 0);
  add_row(m, "c2", {3}, {1}, RowSense::less_equal, 0, 4);
  m.sos.names.add("s1");
  m.sos.type.push_back(1);
  m.sos.members.add_entry(0, 1);
  m.sos.members.add_entry(1, 2);
  m.sos.members.add_entry(2, 3);
  m.sos.members.end_row();
  return m;
}

// The indicator i: x = 1 -> y <= 0, its coefficient and right-hand side
// as given.
void add_indicator(Model& m, double coefficient, double rhs) {
  m.indicators.names.add("i");
  m.indicators.column.push_back(0);
  m.indicators.value.push_back(1);
  m.indicators.rows.add_entry(1, coefficient);
  m.indicators.rows.end_row();
  m.indicators.sense.push_back(RowSense::less_equal);
  m.indicators.rhs.push_back(rhs);
}

// What an engine's program (CBC's unless named) does with `request` on its
// standard input: the answer it writes (none where it writes none) and its
// exit status.
struct ProgramRun {
  std::optional<Solution> answer;
  int exit_status = -1;
};

ProgramRun run_engine_program(const std::string& request,
                              std::string_view program = mipshell::kCbcProgram) {
  const mrd_test::ScratchDir dir("mipshell-test");
  mrd_test::write_file(dir.file("request"), request);
  const mrd_test::CommandResult r = mrd_test::run_in(
      dir.path().string(), "exec '" + mipshell::engine_program(program) + "' <request");
  ProgramRun run;
  run.exit_status = r.exit_status;
  mipshell::RecordReader records;
  records.append(r.out);
  while (const auto record = records.next()) {
    if (record->kind != mipshell::RecordKind::answer) continue;
    run.answer = mipshell::decode_answer(record->payload.data(), record->payload.size());
  }
  return run;
}

// The engine's program checks the request it reads before the library sees
// any of it, and refuses what no model holds and what is cut short or runs
// on, saying what is wrong and ending with status 2; a coefficient outside
// the range the engine handles it refuses as the engine does, and infinite
// bounds are no bounds. The CLP engine's program refuses the same requests
// in the same words, naming CLP.
TEST(CbcEngine, ItsProgramRefusesAHostileRequestSayingWhy) {
  constexpr double nan = NAN;
  constexpr double inf = mipshell::kInfinity;
  static const struct {
    const char* name;
    void (*spoil)(Model&);                   // nullptr: the model as it is
    std::string (*cut)(const std::string&);  // nullptr: its bytes as they are
    bool refused_at_the_request;             // else answered, with status 0
    const char* detail;
  } cases[] = {
      {"type 3", [](Model& m) { m.sos.type[0] = 3; }, nullptr, true,
       "SOS set 's1' is of type 3, not 1 or 2"},
      {"a NaN weight", [](Model& m) { m.sos.members.value[1] = nan; }, nullptr, true,
       "SOS set 's1' has a weight that is not finite"},
      {"a member outside", [](Model& m) { m.sos.members.column[1] = 5; }, nullptr, true,
       "the SOS members are not in compressed form within the columns"},
      {"a NaN lower bound", [](Model& m) { m.column_lower[0] = nan; }, nullptr, true,
       "the lower bound of column 'x' is not a number"},
      {"a NaN upper bound", [](Model& m) { m.column_upper[1] = nan; }, nullptr, true,
       "the upper bound of column 'y' is not a number"},
      {"a lower bound of +infinity", [](Model& m) { m.column_lower[3] = inf; }, nullptr, true,
       "the lower bound of column 'w' is +infinity"},
      {"an upper bound of -infinity", [](Model& m) { m.column_upper[3] = -inf; }, nullptr, true,
       "the upper bound of column 'w' is -infinity"},
      {"a lower bound above its upper", [](Model& m) { m.column_lower[1] = 3; }, nullptr, true,
       "column 'y' has a lower bound above its upper"},
      {"an integer column with no integer between its bounds",
       [](Model& m) {
         m.column_kind[0] = ColumnKind::integer;
         m.column_lower[0] = 0.2;
         m.column_upper[0] = 0.8;
       },
       nullptr, true, "integer column 'x' holds no integer between its bounds"},
      {"a row's lower bound above its upper", [](Model& m) { m.row_upper[0] = 0; }, nullptr, true,
       "row 'c1' has a lower bound above its upper"},
      {"a NaN row bound", [](Model& m) { m.row_upper[1] = nan; }, nullptr, true,
       "the upper bound of row 'c2' is not a number"},
      {"a NaN objective coefficient", [](Model& m) { m.objective[0] = nan; }, nullptr, true,
       "the objective coefficient of column 'x' is not finite"},
      {"an infinite objective coefficient", [](Model& m) { m.objective[2] = -inf; }, nullptr, true,
       "the objective coefficient of column 'z' is not finite"},
      {"an infinite objective constant", [](Model& m) { m.objective_constant = inf; }, nullptr,
       true, "the objective's constant is not finite"},
      {"a NaN coefficient in an indicator's row", [](Model& m) { add_indicator(m, nan, 0); },
       nullptr, true, "the coefficient of 'y' in indicator 'i' is not finite"},
      {"an indicator's infinite right-hand side", [](Model& m) { add_indicator(m, 1, inf); },
       nullptr, true, "the right-hand side of indicator 'i' is not finite"},
      {"an indicator on a column outside",
       [](Model& m) {
         add_indicator(m, 1, 0);
         m.indicators.column[0] = 4;
       },
       nullptr, true, "an indicator names a column outside"},
      {"a row on a column outside", [](Model& m) { m.rows.column[0] = 9; }, nullptr, true,
       "the rows are not in compressed form within the columns"},
      {"a column of no kind", [](Model& m) { m.column_kind[2] = static_cast<ColumnKind>(9); },
       nullptr, true, "column 'z' is of a kind that does not exist"},
      {"cut short", nullptr,
       [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); }, true,
       "the request is cut short or runs on past its end"},
      {"trailing bytes", nullptr, [](const std::string& bytes) { return bytes + '\0'; }, true,
       "the request is cut short or runs on past its end"},
      {"nothing", nullptr, [](const std::string&) { return std::string(); }, true,
       "the request is cut short or runs on past its end"},
      {"a NaN row coefficient", [](Model& m) { m.rows.value[0] = nan; }, nullptr, false,
       "coefficient nan of 'x' in row 'c1' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
      // As the row of an indicator whose bound overflows: the coefficient
      // is named.
      {"a NaN row coefficient and bound",
       [](Model& m) {
         m.rows.value[1] = nan;
         m.row_lower[0] = nan;
       },
       nullptr, false,
       "coefficient nan of 'y' in row 'c1' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
      {"an infinite row coefficient", [](Model& m) { m.rows.value[0] = -inf; }, nullptr, false,
       "coefficient -inf of 'x' in row 'c1' lies outside the range the solver handles "
       "(1e-100 to 1e+100 in magnitude)"},
      {"nothing wrong", nullptr, nullptr, false, ""},
  };
  const mipshell::SolveSettings settings = on(EngineChoice::cbc);
  for (const auto& c : cases) {
    Model m = with_a_set();
    if (c.spoil != nullptr) c.spoil(m);
    std::string request = mipshell::encode_request(m, settings, {});
    if (c.cut != nullptr) request = c.cut(request);
    const std::string detail =
        (c.refused_at_the_request ? "the CBC engine refused its request: " : "") +
        std::string(c.detail);
    const SolveOutcome outcome = *c.detail == '\0' ? SolveOutcome::optimal : SolveOutcome::error;
    const ProgramRun run = run_engine_program(request);
    EXPECT_EQ(run.exit_status, c.refused_at_the_request ? 2 : 0) << c.name;
    ASSERT_TRUE(run.answer.has_value()) << c.name;
    EXPECT_EQ(run.answer->outcome, outcome) << c.name;
    EXPECT_EQ(run.answer->detail, detail) << c.name;
    if (c.refused_at_the_request) {
      const ProgramRun clp = run_engine_program(request, mipshell::kClpProgram);
      EXPECT_EQ(clp.exit_status, 2) << c.name;
      ASSERT_TRUE(clp.answer.has_value()) << c.name;
      EXPECT_EQ(clp.answer->outcome, SolveOutcome::error) << c.name;
      EXPECT_EQ(clp.answer->detail, "the CLP engine refused its request: " + std::string(c.detail))
          << c.name;
    }
    if (c.cut != nullptr) continue;
    // Straight to the program as the caller starts it: the front takes only
    // models the readers made, and such a model is none of them.
    const Solution s = mipshell::solve_in_program(m, settings, {},
                                                  mipshell::engine_program(mipshell::kCbcProgram));
    EXPECT_EQ(s.outcome, outcome) << c.name;
    EXPECT_EQ(s.detail, detail) << c.name;
  }
}

// Settings no `set` gives are refused too, before the library sees them,
// by the CLP engine's program as by CBC's; the edges of what `set` gives
// pass.
TEST(CbcEngine, ItsProgramRefusesSettingsNoSetGives) {
  constexpr double nan = NAN;
  constexpr double inf = mipshell::kInfinity;
  static const struct {
    const char* name;
    void (*spoil)(mipshell::SolveSettings&, mipshell::Watching&);
    const char* detail;  // "" for a request that is solved
  } cases[] = {
      {"a NaN time limit", [](auto& s, auto&) { s.time_limit = nan; },
       "the time limit is not a number of seconds from 0"},
      {"a negative time limit", [](auto& s, auto&) { s.time_limit = -1; },
       "the time limit is not a number of seconds from 0"},
      {"an infinite time limit", [](auto& s, auto&) { s.time_limit = inf; },
       "the time limit is not a number of seconds from 0"},
      {"a NaN gap", [](auto& s, auto&) { s.mip_gap = nan; },
       "the MIP gap is not a number from 0 to 1"},
      {"a gap above 1", [](auto& s, auto&) { s.mip_gap = 1.5; },
       "the MIP gap is not a number from 0 to 1"},
      {"no threads", [](auto& s, auto&) { s.threads = 0; },
       "the number of threads is not from 1 to 64"},
      {"65 threads", [](auto& s, auto&) { s.threads = 65; },
       "the number of threads is not from 1 to 64"},
      {"a negative seed", [](auto& s, auto&) { s.seed = -1; }, "the seed is negative"},
      {"a negative node limit", [](auto& s, auto&) { s.node_limit = -1; },
       "the node limit is negative"},
      {"reports without pause",
       [](auto&, auto& w) {
         w.progress = true;
         w.progress_interval = 0;
       },
       "the interval between reports is not a number of seconds above 0"},
      {"a NaN interval", [](auto&, auto& w) { w.progress_interval = nan; },
       "the interval between reports is not a number of seconds above 0"},
      {"the edges of the settings",
       [](auto& s, auto&) {
         s.time_limit = 60;
         s.mip_gap = 1;
         s.threads = 64;
       },
       ""},
  };
  for (const auto& c : cases) {
    mipshell::SolveSettings settings = on(EngineChoice::cbc);
    mipshell::Watching watching;
    c.spoil(settings, watching);
    const ProgramRun run =
        run_engine_program(mipshell::encode_request(with_a_set(), settings, watching));
    const bool refused = *c.detail != '\0';
    EXPECT_EQ(run.exit_status, refused ? 2 : 0) << c.name;
    ASSERT_TRUE(run.answer.has_value()) << c.name;
    EXPECT_EQ(run.answer->outcome, refused ? SolveOutcome::error : SolveOutcome::optimal) << c.name;
    EXPECT_EQ(run.answer->detail,
              refused ? "the CBC engine refused its request: " + std::string(c.detail) : "")
        << c.name;
    if (!refused) continue;
    const ProgramRun clp = run_engine_program(
        mipshell::encode_request(with_a_set(), settings, watching), mipshell::kClpProgram);
    EXPECT_EQ(clp.exit_status, 2) << c.name;
    ASSERT_TRUE(clp.answer.has_value()) << c.name;
    EXPECT_EQ(clp.answer->detail, "the CLP engine refused its request: " + std::string(c.detail))
        << c.name;
  }
}

TEST(CbcEngine, TheTimeLimitStopsTheSearchAndKeepsItsBestPoint) {
  // Proving the optimum of the market split fixture takes CBC some seconds.
  const Model m = mipshell_test::read_lp_with_glpk(fixture("slow_search.lp"));
  const Model endless = mipshell_test::read_lp_with_glpk(fixture("endless_search.lp"));
  for (const bool child : {true, false}) {
    int reports = 0;
    mipshell::SolveMonitor monitor;
    monitor.progress_interval = 0.2;
    monitor.progress = [&](const mipshell::SolveProgress& p) {
      ++reports;
      EXPECT_GE(p.explored, 0);
      EXPECT_LE(p.seconds, 30);
    };
    const auto started = std::chrono::steady_clock::now();
    const Solution s = child ? mipshell::solve(m, on(EngineChoice::cbc, 1), monitor)
                             : mipshell::solve_with(m, on(EngineChoice::cbc, 1), monitor,
                                                    mipshell::solve_with_cbc);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(s.stop, SolveStop::time_limit) << child;
    EXPECT_EQ(s.outcome, SolveOutcome::feasible) << child << ": " << s.detail;
    EXPECT_GE(s.objective, 1) << child;  // the optimum is 1
    EXPECT_LT(seconds, 30) << child;     // a generous bound: the limit holds
    EXPECT_GT(reports, 0) << child;
    // No integer point exists: the limit ends the search without one.
    const Solution none = mipshell::solve(endless, on(EngineChoice::cbc, 0.5));
    EXPECT_EQ(none.stop, SolveStop::time_limit) << child;
    EXPECT_EQ(none.outcome, SolveOutcome::no_solution) << child << ": " << none.detail;
  }
}

TEST(CbcEngine, TheCallersFlagStopsTheSearch) {
  const Model m = mipshell_test::read_lp_with_glpk(fixture("endless_search.lp"));
  static volatile std::sig_atomic_t raised = 0;
  mipshell::SolveMonitor monitor;
  monitor.stop = &raised;
  monitor.progress_interval = 0.1;
  monitor.progress = [](const mipshell::SolveProgress& p) {
    if (p.seconds > 0.3) raised = 1;
  };
  const Solution s = mipshell::solve_with_cbc(m, on(EngineChoice::cbc), monitor);
  EXPECT_EQ(s.stop, SolveStop::interrupted) << s.detail;
  EXPECT_EQ(s.outcome, SolveOutcome::no_solution) << s.detail;
}

// max sum of x_j over n binary columns, x_j + x_(j+1) <= 1 around a ring:
// for an even n, both sets of alternate columns are optimal.
Model many_optima(int n = 12) {
  Model m;
  m.sense = mipshell::ObjectiveSense::maximize;
  for (int j = 0; j < n; ++j) add_column(m, "x" + std::to_string(j), 0, 1, ColumnKind::binary);
  for (int j = 0; j < n; ++j) {
    add_row(m, "r" + std::to_string(j), {j, (j + 1) % n}, {1, 1}, RowSense::less_equal, 0, 1);
  }
  m.objective.assign(n, 1);
  return m;
}

TEST(CbcEngine, AModelOfManyOptimaGivesOneAnswerEveryTime) {
  const Model m = many_optima();
  for (const int threads : {1, 2}) {
    mipshell::SolveSettings settings = on(EngineChoice::cbc);
    settings.threads = threads;
    const Solution first = mipshell::solve(m, settings);
    ASSERT_EQ(first.outcome, SolveOutcome::optimal) << first.detail;
    EXPECT_EQ(first.objective, 6);
    for (int run = 0; run < 2; ++run) {
      const Solution again = mipshell::solve(m, settings);
      EXPECT_EQ(again.column_value, first.column_value) << "threads " << threads << " run " << run;
    }
  }
}

TEST(CbcEngine, APointThatBreaksARowNeverComesBackAsASolution) {
  const Model m = mipshell_test::read_lp_with_glpk(fixture("general_integers.lp"));
  // The engine's answer with a (the first column) at its upper bound.
  const mipshell::Engine moved = [](const Model& given, const mipshell::SolveSettings& settings,
                                    const mipshell::SolveMonitor& monitor) {
    Solution s = mipshell::solve_with_cbc(given, settings, monitor);
    if (!s.column_value.empty()) s.column_value[0] = 10;  // within a's bounds
    return s;
  };
  const Solution s = mipshell::solve_with(m, {}, {}, moved);
  EXPECT_EQ(s.outcome, SolveOutcome::error);
  EXPECT_EQ(s.detail, "the solver's point breaks row 'weight' by 16 (activity 21, upper bound 5)");
  EXPECT_TRUE(s.column_value.empty());
}

// A model of n binary columns and nothing else.
Model binary_columns(int n) {
  Model m;
  for (int j = 0; j < n; ++j) add_column(m, "x" + std::to_string(j), 0, 1, ColumnKind::binary);
  return m;
}

TEST(AutomaticEngine, ModelsThatFitTwiceAreRacedAndLargeOnesStayWithGlpk) {
  using mipshell::AutomaticChoice;
  const AutomaticChoice glpk{};
  const AutomaticChoice glpk_and_cbc{EngineChoice::glpk, true, EngineChoice::cbc, {}};
  const AutomaticChoice glpk_and_clp{EngineChoice::glpk, true, EngineChoice::clp, {}};
  static const struct {
    const char* name;
    Model (*make)();
    const AutomaticChoice& choice;
  } cases[] = {
      {"the driver's model",
       [] { return mipshell_test::read_lp_with_glpk(fixture("min_reaction_damage.lp")); },
       glpk_and_cbc},
      {"an LP", [] { return mipshell_test::read_lp_with_glpk(fixture("continuous.lp")); },
       glpk_and_clp},
      {"an LP of 100001 columns",
       [] {
         Model m = binary_columns(100001);
         for (ColumnKind& kind : m.column_kind) kind = ColumnKind::continuous;
         return m;
       },
       glpk_and_clp},
      // A second copy of an LP above a million coefficients is not raced.
      {"an LP of 1000001 coefficients",
       [] {
         Model m = binary_columns(1000001);
         std::vector<int> all(m.column_kind.size());
         for (std::size_t j = 0; j < all.size(); ++j) {
           m.column_kind[j] = ColumnKind::continuous;
           all[j] = static_cast<int>(j);
         }
         add_row(m, "sum", all, std::vector<double>(all.size(), 1.0), RowSense::less_equal, 0, 1);
         return m;
       },
       glpk},
      {"149 binary columns", [] { return many_optima(149); }, glpk_and_cbc},
      {"the slow search (30 of 38 integer)",
       [] { return mipshell_test::read_lp_with_glpk(fixture("slow_search.lp")); }, glpk_and_cbc},
      // Large but easy models, such as the driver's at 10^6 compounds, stay
      // with GLPK.
      {"100000 binary columns", [] { return binary_columns(100000); }, glpk_and_cbc},
      {"100001 binary columns", [] { return binary_columns(100001); }, glpk},
  };
  for (const auto& c : cases) {
    const AutomaticChoice choice = mipshell::automatic_engine(c.make());
    EXPECT_EQ(choice.first, c.choice.first) << c.name;
    EXPECT_EQ(choice.race, c.choice.race) << c.name;
    if (choice.race) {
      EXPECT_EQ(choice.rival, c.choice.rival) << c.name;
    }
  }
}

TEST(AutomaticEngine, ASearchStillOpenAfterTheFirstBudgetIsRacedAndTheLogSaysWhoAnswers) {
  static const struct {
    const char* name;
    Model (*make)();
    const char* note;  // empty: the first engine answers
  } cases[] = {
      {"an easy model", [] { return many_optima(150); }, ""},
      {"a hard one", [] { return mipshell_test::knapsacks(300); },
       "CBC answers: its solve ended within 22856 units of work, before GLPK's."},
  };
  for (const auto& c : cases) {
    const Model m = c.make();
    std::vector<std::string> notes;
    mipshell::SolveMonitor monitor;
    monitor.note = [&](const std::string& line) { notes.push_back(line); };
    const Solution s = mipshell::solve(m, {}, monitor);
    EXPECT_EQ(s.outcome, SolveOutcome::optimal) << c.name << s.detail;
    EXPECT_EQ(s.objective, mipshell::solve(m, on(EngineChoice::glpk)).objective) << c.name;
    EXPECT_EQ(notes, std::string(c.note).empty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{c.note})
        << c.name;
  }
}

// Automatic runs two engines at once; which answer counts must not depend
// on which finishes first. The knapsacks with every column twice have many
// optima, and GLPK leaves their search open after its budget.
TEST(AutomaticEngine, AModelOfManyOptimaGivesOneAnswerEveryTime) {
  Model m = mipshell_test::knapsacks(300);
  const int columns = m.column_count();
  for (int j = 0; j < columns; ++j) {
    add_column(m, "y" + std::to_string(j), 0, 1, ColumnKind::binary);
    m.objective.back() = m.objective[static_cast<std::size_t>(j)];
  }
  Model doubled = m;
  doubled.rows = mipshell::SparseRows();
  for (int i = 0; i < m.row_count(); ++i) {
    for (std::size_t k = m.rows.begin(i); k < m.rows.end(i); ++k) {
      doubled.rows.add_entry(m.rows.column[k], m.rows.value[k]);
      doubled.rows.add_entry(m.rows.column[k] + columns, m.rows.value[k]);
    }
    doubled.rows.end_row();
  }
  std::vector<std::string> notes;
  mipshell::SolveMonitor monitor;
  monitor.note = [&](const std::string& line) { notes.push_back(line); };
  const Solution first = mipshell::solve(doubled, {}, monitor);
  ASSERT_EQ(first.outcome, SolveOutcome::optimal) << first.detail;
  ASSERT_EQ(notes.size(), 1u) << "GLPK's search ended within its budget";
  for (int run = 0; run < 2; ++run) {
    const Solution again = mipshell::solve(doubled, {});
    EXPECT_EQ(again.column_value, first.column_value) << "run " << run;
  }
}

TEST(NodeLimit, EachEngineStopsItsSearchThereAndKeepsItsBestPoint) {
  for (const EngineChoice engine : {EngineChoice::glpk, EngineChoice::cbc}) {
    mipshell::SolveSettings settings = on(engine);
    settings.node_limit = 2;
    const Model m = mipshell_test::read_lp_with_glpk(fixture("slow_search.lp"));
    const Solution s = mipshell::solve(m, settings);
    EXPECT_EQ(s.stop, mipshell::SolveStop::node_limit) << name_of(engine) << s.detail;
    EXPECT_TRUE(s.outcome == SolveOutcome::feasible || s.outcome == SolveOutcome::no_solution)
        << name_of(engine) << static_cast<int>(s.outcome) << s.detail;
  }
}

}  // namespace
