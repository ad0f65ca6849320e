// The commands around opt: set and display of the time limit, opt stopped
// by it with or without an integer solution to write, and display of the
// solution held after opt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <regex>
#include <sstream>

#include "mipshell/engine/engine_table.h"
#include "mipshell/io/model_file.h"
#include "mipshell/io/whole_write.h"
#include "mipshell/shell/settings.h"
#include "mipshell/shell/shell.h"
#include "tests/mipshell/support/test_models.h"
#include "tests/mipshell/test_support.h"

namespace {

using ShellSettings = mipshell_test::ShellFilesTest;

using mipshell_test::contains;
using mipshell_test::fixture;
using mipshell_test::item_lines;
using mipshell_test::run_script;
using mrd_test::read_lines;

// The cases count on each script starting from the default settings: the first one displays a
// limit of none without setting anything. Values are checked on both sides of what is accepted:
// 2.5, 30 and 1e3 pass, while a sign, inf, nan, hexadecimal, a trailing unit and an overflowing
// exponent are refused with the same message. The word none and a plain 0 both remove the limit.
TEST_F(ShellSettings, SetAndDisplayTheTimeLimit) {
  static const struct {
    const char* commands;
    // Status of the whole script, not of its last command. After 'set timelimit 5' and the refused
    // 'set timelimit -1', the display still runs and succeeds, yet the script ends with 1.
    int status;
    // Matched as a substring of the log. Because set also prints a timelimit line, the cases about
    // a later display begin with the echoed 'mipshell> display settings' so that the output of an
    // earlier set cannot satisfy them.
    const char* log_part;
  } cases[] = {
      {"display settings\n", 0, "Settings:\n  timelimit  none\n"},
      {"set timelimit 2.5\ndisplay settings\n", 0, "Settings:\n  timelimit  2.5 s\n"},
      // set shows the one setting it changed, as display settings shows it.
      {"set timelimit 30\n", 0, "mipshell> set timelimit 30\n  timelimit  30 s\nmipshell> "},
      {"set timelimit 1e3\n", 0, "mipshell> set timelimit 1e3\n  timelimit  1000 s\nmipshell> "},
      {"set timelimit 5\nset timelimit none\ndisplay settings\n", 0,
       "mipshell> display settings\nSettings:\n  timelimit  none\n"},
      {"set timelimit 5\nset timelimit NONE\ndisplay settings\n", 0,
       "mipshell> display settings\nSettings:\n  timelimit  none\n"},
      {"set timelimit 5\nset timelimit 0\ndisplay settings\n", 0,
       "mipshell> display settings\nSettings:\n  timelimit  none\n"},
      // A bad value keeps the limit set before it.
      {"set timelimit 5\nset timelimit -1\ndisplay settings\n", 1,
       "Error: time limit '-1' is neither a number of seconds nor 'none'\n"
       "mipshell> display settings\nSettings:\n  timelimit  5 s\n"},
      {"set timelimit ten\n", 1,
       "Error: time limit 'ten' is neither a number of seconds nor 'none'\n"},
      {"set timelimit inf\n", 1,
       "Error: time limit 'inf' is neither a number of seconds nor 'none'\n"},
      {"set timelimit nan\n", 1,
       "Error: time limit 'nan' is neither a number of seconds nor 'none'\n"},
      {"set timelimit 0x10\n", 1,
       "Error: time limit '0x10' is neither a number of seconds nor 'none'\n"},
      {"set timelimit 1e999\n", 1,
       "Error: time limit '1e999' is neither a number of seconds nor 'none'\n"},
      // Positive as written but too small to be told from 0, which would
      // mean no limit at all.
      {"set timelimit 1e-400\n", 1,
       "Error: time limit '1e-400' is neither a number of seconds nor 'none'\n"},
      {"set timelimit 0.0e-400\n", 0, "\n  timelimit  none\nmipshell> "},
      {"set timelimit 5s\n", 1,
       "Error: time limit '5s' is neither a number of seconds nor 'none'\n"},
      {"set timelimit\n", 1, "Error: usage: set timelimit SECONDS|none\n"},
      {"set timelimit 1 2\n", 1, "Error: usage: set timelimit SECONDS|none\n"},
      {"set\n", 1,
       "Error: usage: set timelimit SECONDS|none | set engine auto|glpk|cbc|clp | set threads N | "
       "set parallel deterministic|opportunistic | set mipgap GAP | set onerror stop|continue | "
       "set ranges on|off\n"},
      {"set gap 0.1\n", 1, "Error: unknown setting 'gap'; 'help' lists the settings\n"},
      {"display\n", 1, "Error: usage: display settings | display problem | display conflict | "},
      {"display settings now\n", 1, "Error: usage: display settings | "},
      {"display solution\n", 1, "Error: usage: display settings | "},
      {"display solution values\n", 1, "Error: usage: display settings | "},
      {"display solution variables T C\n", 1, "Error: usage: display settings | "},
      {"display solution variables all T\n", 1, "Error: usage: display settings | "},
      {"display solution variables T all all\n", 1, "Error: usage: display settings | "},
      {"display solution constraints T C\n", 1, "Error: usage: display settings | "},
      {"display solution quality all\n", 1, "Error: usage: display settings | "},
      {"display solution objective all\n", 1, "Error: usage: display settings | "},
      {"display solution objective\n", 1,
       "Error: no solution to display; 'opt' has not found one\n"},
      {"display solution variables\n", 1,
       "Error: no solution to display; 'opt' has not found one\n"},
      {"display solution constraints c* all\n", 1,
       "Error: no solution to display; 'opt' has not found one\n"},
      {"display solution quality\n", 1, "Error: no solution to display; 'opt' has not found one\n"},
  };
  // The failure messages carry the commands and the full log, since the table's rows have no names
  // of their own and a failed substring match alone would not show what was printed.
  for (const auto& c : cases) {
    const auto run = run_script(c.commands);
    EXPECT_EQ(run.status, c.status) << c.commands << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.commands << run.log;
  }
}

// Covers the settings that take a word, a count or a fraction. Words are taken in any case and
// shown in lower case, so GLPK displays as glpk. The range of threads is tested at its edges: 64
// passes, 0 and 65 do not. The text 007 is refused although its value would be in range, so the
// form of the number counts too.
TEST_F(ShellSettings, SetAndDisplayTheEngineAndThreads) {
  // The first row lists all settings in display order and ends with the next prompt, so an added,
  // removed or reordered setting fails there. Several other rows stop early and leave the later
  // settings unchecked. The gap typed as 1e-4 comes back as 1e-04: display formats the stored
  // number and does not repeat what was typed.
  static const struct {
    const char* commands;
    int status;
    const char* log_part;
  } cases[] = {
      {"display settings\n", 0,
       "Settings:\n  timelimit  none\n  engine     auto\n  threads    1\n  parallel   "
       "deterministic\n"
       "  mipgap     0\n  onerror    continue\n  ranges     off\nmipshell> "},
      {"set ranges on\n", 0, "mipshell> set ranges on\n  ranges     on\nmipshell> "},
      {"set ranges ON\nset ranges off\n", 0, "mipshell> set ranges off\n  ranges     off\n"},
      {"set ranges yes\n", 1, "Error: ranges 'yes' is neither on nor off\n"},
      {"set ranges\n", 1, "Error: usage: set ranges on|off\n"},
      {"set engine cbc\n", 0, "mipshell> set engine cbc\n  engine     cbc\nmipshell> \n"},
      {"set engine GLPK\ndisplay settings\n", 0,
       "mipshell> display settings\nSettings:\n  timelimit  none\n  engine     glpk\n"},
      {"set engine cbc\nset engine Auto\n", 0, "mipshell> set engine Auto\n  engine     auto\n"},
      {"set threads 4\nset timelimit 3\ndisplay settings\n", 0,
       "mipshell> set threads 4\n  threads    4\nmipshell> set timelimit 3\n  timelimit  3 s\n"
       "mipshell> display settings\nSettings:\n  timelimit  3 s\n  engine     auto\n"
       "  threads    4\n"},
      {"set threads 64\n", 0, "\n  threads    64\nmipshell> "},
      // A bad value keeps the setting made before it.
      {"set engine cbc\nset engine gurobo\ndisplay settings\n", 1,
       "Error: engine 'gurobo' is none of auto, glpk, cbc and clp\n"
       "mipshell> display settings\nSettings:\n  timelimit  none\n  engine     cbc\n"},
      {"set threads 2\nset threads 0\ndisplay settings\n", 1,
       "Error: threads '0' is not a whole number from 1 to 64\n"
       "mipshell> display settings\nSettings:\n  timelimit  none\n  engine     auto\n  threads    "
       "2\n"},
      {"set threads 65\n", 1, "Error: threads '65' is not a whole number from 1 to 64\n"},
      {"set threads -1\n", 1, "Error: threads '-1' is not a whole number from 1 to 64\n"},
      {"set threads 1.5\n", 1, "Error: threads '1.5' is not a whole number from 1 to 64\n"},
      {"set threads 007\n", 1, "Error: threads '007' is not a whole number from 1 to 64\n"},
      {"set engine\n", 1, "Error: usage: set engine auto|glpk|cbc|clp\n"},
      {"set engine cbc glpk\n", 1, "Error: usage: set engine auto|glpk|cbc|clp\n"},
      {"set threads\n", 1, "Error: usage: set threads N\n"},
      {"set mipgap 0.05\n", 0, "mipshell> set mipgap 0.05\n  mipgap     0.05\nmipshell> "},
      {"set mipgap 1e-4\n", 0, "\n  mipgap     1e-04\nmipshell> "},
      {"set mipgap 1.5\n", 1, "Error: MIP gap '1.5' is not a number from 0 to 1\n"},
      {"set mipgap -0.1\n", 1, "Error: MIP gap '-0.1' is not a number from 0 to 1\n"},
      {"set mipgap nan\n", 1, "Error: MIP gap 'nan' is not a number from 0 to 1\n"},
      {"set mipgap\n", 1, "Error: usage: set mipgap GAP\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.commands);
    EXPECT_EQ(run.status, c.status) << c.commands << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.commands << run.log;
  }
}

// Every engine of the table, and auto: `set engine` takes its word in any
// case, `display settings` shows it, the log names it, and help, the usage
// and the refusal of a word not taken list it. An engine added to the table
// without its case here fails.
TEST_F(ShellSettings, EveryEngineOfTheTableIsReachableFromSetDisplayAndHelp) {
  using mipshell::EngineChoice;
  // The typed words mix upper and lower case on purpose, while the shown line is in lower case and
  // the log's name has its own spelling. The three forms are compared separately below.
  static const struct {
    const char* typed;   // after set engine
    const char* before;  // the engine set before it, which set has to change
    EngineChoice choice;
    const char* shown;  // its line of display settings
    const char* name;   // what the log calls it
  } cases[] = {
      {"glpk", "cbc", EngineChoice::glpk, "  engine     glpk\n", "GLPK"},
      {"CBC", "glpk", EngineChoice::cbc, "  engine     cbc\n", "CBC"},
      {"Clp", "glpk", EngineChoice::clp, "  engine     clp\n", "CLP"},
      {"Auto", "cbc", EngineChoice::automatic, "  engine     auto\n", "auto"},
  };
  // Checks one direction: each entry's choice must occur among the cases. The count after the loop
  // checks the other, so that a case left behind by an engine taken out of the table fails as
  // well.
  for (const mipshell::EngineEntry& entry : mipshell::engine_entries()) {
    EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), [&entry](const auto& c) {
      return c.choice == entry.choice;
    })) << entry.word;
  }
  // The one extra case is auto, which can be chosen with set but is not an engine with an entry.
  // With glpk, cbc and clp in the table, 3 + 1 matches the four cases.
  EXPECT_EQ(std::size(cases), mipshell::engine_entries().size() + 1);
  for (const auto& c : cases) {
    // Setting another engine first makes the second set do real work. Without it, the auto case
    // would pass even if set did nothing, because auto is the default. The expected text runs on
    // to the mipgap line, which also shows that changing the engine leaves the other settings at
    // their defaults.
    const auto run = run_script(std::string("set engine ") + c.before + "\nset engine " + c.typed +
                                "\ndisplay settings\n");
    EXPECT_EQ(run.status, 0) << c.typed << run.log;
    EXPECT_TRUE(contains(
        run.log, std::string("mipshell> display settings\nSettings:\n"
                             "  timelimit  none\n") +
                     c.shown + "  threads    1\n  parallel   deterministic\n  mipgap     0\n"))
        << c.typed << run.log;
    // Goes to the parser directly with the word as typed, so a wrong mapping is told apart from a
    // wrong display. The shell run above sees only the text that comes out at the end.
    EXPECT_EQ(mipshell::parse_engine(c.typed), c.choice) << c.typed;
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(mipshell::engine_name(c.choice), c.name) << c.typed;
  }
  // The engines are listed in two styles that must both follow the table: joined with bars in help
  // and usage, and as a sentence with 'and' before the last one in the refusal.
  static const struct {
    const char* script;
    int status;
    const char* log_part;
  } lists[] = {
      {"help set\n", 0,
       "  set engine auto|glpk|cbc|clp\n"
       "                     the engine of opt; auto (the default) races GLPK against\n"
       "                     CBC (MIPs) or CLP (LPs) once GLPK's solve passes its first\n"
       "                     budget of work, and gives CLP the quadratic models; clp\n"
       "                     solves LPs and QPs only\n"},
      {"set engine\n", 1, "Error: usage: set engine auto|glpk|cbc|clp\n"},
      {"set engine nope\n", 1, "Error: engine 'nope' is none of auto, glpk, cbc and clp\n"},
  };
  for (const auto& l : lists) {
    const auto run = run_script(l.script);
    EXPECT_EQ(run.status, l.status) << l.script << run.log;
    EXPECT_TRUE(contains(run.log, l.log_part)) << l.script << run.log;
  }
  // print_usage writes to the stream it is given, so its text can be captured without running a
  // script.
  std::ostringstream usage;
  mipshell::print_usage(usage);
  EXPECT_TRUE(
      contains(usage.str(),
               "solves LP and MPS models\n"
               "with GLPK, CBC or CLP and writes a prompt and its messages to standard output.\n"))
      << usage.str();
}

// All three rows expect the same objective, 13, on the same model. CLP has no row because the
// model's three columns are all integer, and CLP takes no MIP.
TEST_F(ShellSettings, EachEngineSolvesAndWritesTheSameOptimum) {
  static const struct {
    const char* engine;
    // Empty for an engine named by the user. The expected text is joined without a gap, so the
    // result must then follow the echoed opt directly, and an engine line printed for glpk or cbc
    // would fail the case.
    const char* chosen;  // the log's line on the engine, after opt
  } cases[] = {
      {"glpk", ""},
      {"cbc", ""},
      {"auto", "Engine: GLPK (auto: 3 of 3 columns integer).\n"},
  };
  for (const auto& c : cases) {
    const auto run =
        run_script(std::string("set engine ") + c.engine + "\nread " +
                   fixture("general_integers.lp") + "\nopt\ndisplay solution objective\n");
    // Status 0 covers the display after opt too: it would be an error if opt had left no solution
    // to show.
    EXPECT_EQ(run.status, 0) << c.engine << run.log;
    EXPECT_TRUE(contains(run.log, std::string("mipshell> opt\n") + c.chosen +
                                      "Integer optimal solution found; objective 13.\n"))
        << c.engine << run.log;
  }
}

// CLP solves an LP as GLPK does and refuses a MIP in one line; auto gives
// an LP to GLPK.
TEST_F(ShellSettings, ClpSolvesAnLpAndRefusesAMip) {
  // The model piecewise_sos2.lp has no integer columns, as the next test's log line says, and is
  // still refused as a MIP: its SOS set alone makes it one. The refusals end with a new prompt,
  // which shows that the shell goes on after a failed solve.
  static const struct {
    const char* engine;
    const char* file;
    int status;
    const char* log;  // after opt
  } cases[] = {
      {"clp", "continuous.lp", 0, "Optimal solution found; objective 0.9333333333333333.\n"},
      {"glpk", "continuous.lp", 0, "Optimal solution found; objective 0.9333333333333333.\n"},
      {"auto", "continuous.lp", 0,
       "Engine: GLPK (auto: 0 of 3 columns integer).\n"
       "Optimal solution found; objective 0.9333333333333333.\n"},
      {"clp", "general_integers.lp", 1,
       "Error: solver failed: CLP solves only LPs, and the model is a MIP\nmipshell> "},
      {"clp", "lp/piecewise_sos2.lp", 1,
       "Error: solver failed: CLP solves only LPs, and the model is a MIP\nmipshell> "},
  };
  for (const auto& c : cases) {
    const auto run =
        run_script(std::string("set engine ") + c.engine + "\nread " + fixture(c.file) + "\nopt\n");
    EXPECT_EQ(run.status, c.status) << c.engine << " " << c.file << run.log;
    EXPECT_TRUE(contains(run.log, "mipshell> opt\n" + std::string(c.log)))
        << c.engine << " " << c.file << run.log;
  }
}

// The rows follow the ways auto can decide: GLPK for a small model, GLPK for a set that it can
// bound, CBC for one that it cannot, and a start with GLPK in which CBC answers first.
TEST_F(ShellSettings, AutoStatesItsChoiceInTheLog) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  // The hard model is generated rather than kept as a fixture. It is written in LP format so that
  // the script can read it by path like the others. The 300 passed here is the 300 columns in the
  // expected engine line.
  mipshell::write_file_atomically(dir.file("knapsacks.lp"), [](mipshell::BufferedFile& out) {
    mipshell::write_model(out, mipshell_test::knapsacks(300), mipshell::ModelFormat::lp);
  });
  static const struct {
    const char* name;
    const char* file;  // in the fixtures, or the scratch folder's knapsacks.lp when empty
    // The hard row stops after the word objective, leaving its value open. The count of work units
    // is exact, which is possible because the race is measured in work and not in seconds, so the
    // speed of the machine should not change who answers.
    const char* log;   // after opt, up to the objective
  } cases[] = {
      {"a small model", "general_integers.lp",
       "Engine: GLPK (auto: 3 of 3 columns integer).\n"
       "Integer optimal solution found; objective 13.\n"},
      {"a set whose rows bound it", "lp/piecewise_sos2.lp",
       "Engine: GLPK (auto: 0 of 5 columns integer).\n"
       "Integer optimal solution found; objective 3.5.\n"},
      {"a set that nothing bounds", "sos_without_bounds.lp",
       "Engine: CBC (auto: it takes SOS sets as they stand; for GLPK, SOS1 set 's' needs a "
       "finite upper bound on column 'a').\n"
       "Integer optimal solution found; objective 8.\n"},
      {"a hard one", "",
       "Engine: GLPK (auto: 300 of 300 columns integer).\n"
       "CBC answers: its solve ended within 22856 units of work, before GLPK's.\n"
       "Integer optimal solution found; objective "},
  };
  for (const auto& c : cases) {
    // An empty name selects the generated file; the table is static, while the scratch folder's
    // path is known only once the test runs.
    const std::string file = *c.file == '\0' ? dir.file("knapsacks.lp") : fixture(c.file);
    const auto run = run_script("read " + file + "\nopt\n");
    EXPECT_EQ(run.status, 0) << c.name << run.log;
    // A slow build passes 5 s on the hard one and writes a progress line.
    EXPECT_TRUE(contains(mipshell_test::without_search_progress(run.log),
                         "mipshell> opt\n" + std::string(c.log)))
        << c.name << run.log;
  }
}

// A QP goes to CLP under auto, which says why; the quality it shows and the
// solution file's quality line carry the residual of optimality, and its
// constraint its dual as an LP's does. min (x - 2)^2 + (y - 2)^2 - 8 over
// x + y <= 2: (1, 1), -6, the row's dual -2 (2(x - 2) = -2 = dual).
TEST_F(ShellSettings, AutoGivesAQpToClpAndItsAnswerCarriesItsDualsAndResidual) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  // The LP format divides the bracket by 2, so the coefficients 2 in it stand for x^2 + y^2. With
  // - 4 x - 4 y that is (x - 2)^2 + (y - 2)^2 - 8, and at (1, 1) it gives 1 + 1 - 8 = -6.
  mipshell::write_file_atomically(dir.file("qp.lp"), [](mipshell::BufferedFile& out) {
    out.append(
        "Minimize\n obj: - 4 x - 4 y + [ 2 x ^ 2 + 2 y ^ 2 ] / 2\nSubject To\n c: x + y <= 2\n"
        "End\n");
  });
  const auto run = run_script("read " + dir.file("qp.lp") + "\nopt\ndisplay solution quality\n" +
                              "write " + dir.file("qp.sol") + " sol\n");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(contains(run.log,
                       "mipshell> opt\n"
                       "Engine: CLP (auto: a quadratic objective, which only it solves; 0 of 2 "
                       "columns integer).\n"
                       "Optimal solution found; objective -6.\n"))
      << run.log;
  // The residual is 0 because at (1, 1) the gradient is -2 in both columns and the row contributes
  // its dual times a coefficient of 1, also -2, so the two cancel exactly.
  EXPECT_TRUE(contains(run.log, "Largest dual residual:          0 (stationarity"));
  const std::string written = mrd_test::read_file(dir.file("qp.sol"));
  EXPECT_TRUE(contains(written, "maxIntegralityViolation=\"0\" maxDualResidual=\"0\"/>"))
      << written;
  // The slack is 0 since 1 + 1 uses up the right-hand side of 2, and UL marks the row as held at
  // its upper side. The dual is negative because raising the right-hand side lowers a minimized
  // cost.
  EXPECT_TRUE(contains(written, "name=\"c\" index=\"0\" slack=\"0\" dual=\"-2\" status=\"UL\""))
      << written;
}

// The same model that auto hands to CBC. Here the user names the engine, so GLPK has to refuse it
// instead of passing it on, and the message must name both the set and the column that lacks a
// bound.
TEST_F(ShellSettings, ASetThatNothingBoundsIsRefusedByNameUnderGlpkAndSolvedUnderCbc) {
  static const struct {
    const char* engine;
    int status;
    const char* log;  // after opt
  } cases[] = {
      {"glpk", 1, "Error: solver failed: SOS1 set 's' needs a finite upper bound on column 'a'\n"},
      {"cbc", 0, "Integer optimal solution found; objective 8.\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(std::string("set engine ") + c.engine + "\nread " +
                                fixture("sos_without_bounds.lp") + "\nopt\n");
    EXPECT_EQ(run.status, c.status) << c.engine << run.log;
    EXPECT_TRUE(contains(run.log, std::string("mipshell> opt\n") + c.log)) << c.engine << run.log;
  }
}

// A search cut short has two outcomes: without an integer point there is nothing to write, and
// with one the solution is kept and written as feasible but not optimal. Both are tried with GLPK
// and CBC, since each engine has to obey the limit.
TEST_F(ShellSettings, TimeLimitStopsTheSearchAndKeepsAnIntegerSolution) {
  static const struct {
    const char* file;
    const char* message;
    bool written;
  } cases[] = {
      // No integer point exists; the search would never end.
      {"endless_search.lp", "Time limit reached; no integer feasible solution found.\n", false},
      // Integer points come at once, optimality would take long to prove.
      {"slow_search.lp",
       "Time limit reached; integer feasible solution found, optimality not proven; objective ",
       true},
  };
  for (const auto& c : cases) {
    for (const std::string engine : {"glpk", "cbc"}) {
      // A new folder for each pair of file and engine. In a shared one, a solution written by the
      // first engine would still be there when the second is checked.
      const mrd_test::ScratchDir& dir = new_scratch_dir();
      const std::string target = dir.file("solution");
      // The steady clock is not moved by changes of the system time. The measured span covers
      // reading and writing as well as the solve, so the bound of 10 seconds leaves ample room
      // above the limit of 1 second.
      const auto started = std::chrono::steady_clock::now();
      const auto run = run_script("read " + fixture(c.file) + "\nset timelimit 1\nset engine " +
                                  engine + "\nopt\nwrite " + target + "\n");
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      EXPECT_LT(took.count(), 10) << c.file << ' ' << engine;
      // Reaching the limit with a solution in hand is not an error, so the script ends with 0.
      // Without one, the refused write already makes the status 1.
      EXPECT_EQ(run.status, c.written ? 0 : 1) << c.file << ' ' << engine << run.log;
      EXPECT_TRUE(contains(run.log, "mipshell> opt\n" + std::string(c.message)))
          << c.file << ' ' << engine << run.log;
      // Compares two truth values, so the message must appear when nothing was found and must be
      // absent when a solution was written.
      EXPECT_EQ(contains(run.log, "Error: no solution to write; 'opt' has not found one\n"),
                !c.written)
          << c.file << ' ' << engine << run.log;
      // A refused write must not leave a file behind, not even an empty one.
      EXPECT_EQ(std::filesystem::exists(target), c.written) << c.file << ' ' << engine;
      if (!c.written) continue;
      const auto lines = read_lines(target);
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "   solutionStatusString=\"integer feasible solution\""),
                lines.end())
          << c.file << ' ' << engine;
      // The objective on the log is the one in the file.
      const std::smatch objective = [&] {
        // The match holds iterators into run.log, so it must be searched in that string itself,
        // which outlives the match. A temporary copy of the log would leave them dangling.
        std::smatch m;
        // The group takes everything up to a space and then gives back characters until a full
        // stop and a line end follow. From 'objective 12.5.' it therefore keeps 12.5, without the
        // stop that ends the sentence.
        std::regex_search(run.log, m, std::regex("optimality not proven; objective ([^ ]+)\\.\n"));
        return m;
      }();
      // An assertion rather than an expectation, because the next line reads the first group of
      // the match.
      ASSERT_FALSE(objective.empty()) << run.log;
      // Compared as text against a list of one, so the file must hold exactly one objective value,
      // written with the same digits as the log.
      EXPECT_EQ(mipshell_test::objective_values(lines), std::vector<std::string>{objective[1]});
    }
  }
}

TEST_F(ShellSettings, DisplaysTheSolutionAsTheFileHoldsIt) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string target = dir.file("solution");
  // One run writes the file and prints all the listings, so both come from the same held solution
  // and can be compared line by line.
  const auto run =
      run_script("read " + fixture("min_reaction_damage.lp") + "\nopt\nwrite " + target +
                 "\ndisplay solution objective\n"
                 "display solution variables\ndisplay solution variables TC\n"
                 "display solution variables all\ndisplay solution variables TC all\n"
                 "display solution variables Q\n");
  ASSERT_EQ(run.status, 0) << run.log;
  const auto lines = read_lines(target);
  const auto objective = mipshell_test::objective_values(lines);
  ASSERT_EQ(objective.size(), 1u);
  EXPECT_TRUE(contains(
      run.log, "mipshell> display solution objective\nObjective value: " + objective[0] + "\n"))
      << run.log;

  // Each listing: the table's lines up to the next prompt, against the
  // variables of the file whose names begin with the prefix, those of
  // value 0 counted unless all are asked for. The model's values are
  // integers, which the shell shows as the file writes them.
  const auto listing = [&run](const std::string& command) {
    // The line end after the command keeps 'display solution variables' from matching the echo of
    // 'display solution variables TC'.
    const std::size_t start = run.log.find("mipshell> " + command + "\n");
    EXPECT_NE(start, std::string::npos) << command;
    // The 11 is the 10 characters of the prompt with its space plus the line end after the
    // command. For the 28 characters of 'display solution variables Q' the body begins 39 after
    // the start.
    const std::size_t body = start + command.size() + 11;
    return run.log.substr(body, run.log.find("mipshell> ", body) - body);
  };
  const auto variables = item_lines(lines, "variable", "value");
  // The empty prefix stands for the command without a pattern; each name begins with it, so the
  // same filter serves both.
  for (const std::string prefix : {"", "TC"}) {
    for (const bool all : {false, true}) {
      // The space is added only with a prefix, because listing looks for the echoed command
      // exactly as the script has it.
      std::string command = "display solution variables" + (prefix.empty() ? "" : " " + prefix);
      const std::string shown = listing(command + (all ? " all" : ""));
      std::string expected = "Variable Name  Solution Value\n";
      std::size_t shown_lines = 0, zeros = 0;
      for (const auto& v : variables) {
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a name beginning with the prefix.
        if (v.name.rfind(prefix, 0) != 0) continue;
        if (!all && v.value == "0") {
          ++zeros;
          continue;
        }
        ++shown_lines;
        // The first column is as wide as its heading, 13 characters, plus a gap of 2, so a name of
        // 4 characters gets 11 spaces. Names must stay within the heading's width for this to
        // hold; beyond 15 the unsigned subtraction would wrap around.
        expected += v.name + std::string(15 - v.name.size(), ' ') + v.value + "\n";
      }
      if (zeros > 0) {
        // The note repeats the command with its prefix, so the user can enter the suggested line
        // as it stands and get the same selection with the zeros.
        expected += "(" + std::to_string(zeros) + " variables at 0 not shown; '" + command +
                    " all' shows them)\n";
      }
      // Keeps the comparison from passing on a bare heading if the fixture lost its nonzero
      // variables of this prefix.
      EXPECT_GT(shown_lines, 0u) << prefix << all;
      // Zeros are counted only when they are left out, so this asks that both prefixes have at
      // least one, and that the note is really tested for each.
      EXPECT_EQ(zeros > 0, !all) << prefix << all;
      EXPECT_EQ(shown, expected) << prefix << all;
    }
  }
  // With no name to list, the message replaces the table, heading included.
  EXPECT_EQ(listing("display solution variables Q"), "No variable name begins with 'Q'.\n");
}

}  // namespace
