// The command loop: splitting input lines into a command word and its
// arguments, prompts and echo, failing commands, the overwrite question, the
// exit status that sums up a run, and the progress lines of a search.
#include "mipshell/shell/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "mipshell/shell/command_line.h"
#include "mipshell/shell/outcome_text.h"
#include "tests/mipshell/test_support.h"

namespace {

using ShellModels = mipshell_test::ShellFilesTest;
using ShellWrite = mipshell_test::ShellFilesTest;

using mipshell_test::contains;
using mipshell_test::count;
using mipshell_test::fixture;
using mipshell_test::run_script;
using mrd_test::read_file;

// Script prefix that loads and solves a model, for tests that need a solution in hand. It ends
// with a newline, so the next command can be appended directly. The expectations built on it rest
// on this model: 37 rows, 30 columns, optimal objective 3, so "display solution objective" shows
// "Objective value: 3". Changing the model or dropping the opt line breaks the write tests, whose
// commands need a solution.
const std::string kSolvedModel = "read " + fixture("min_reaction_damage.lp") + "\nopt\n";

// The unknown command comes first, so the help output after it shows that the loop went on. The
// status stays 1 although help and quit both succeed: a later success does not clear an earlier
// failure.
TEST(ShellLoop, ShowsEachCommandAfterThePromptAndGoesOnAfterErrors) {
  const auto run = run_script("frobnicate now\nhelp\nquit\n");
  EXPECT_EQ(run.status, 1);
  // rfind with start position 0 can match at the very start of the log or not at all, so a result
  // of 0 means that the log begins with this text. A plain search would also accept output printed
  // before the first prompt.
  EXPECT_EQ(run.log.rfind("mipshell> frobnicate now\n"
                          "Error: unknown command 'frobnicate'; 'help' lists the commands\n"
                          "mipshell> help\nCommands:\n",
                          0),
            0u)
      << run.log;
  // The leading newline shows that the prompt before quit begins its own line, after the whole
  // help text.
  EXPECT_TRUE(contains(run.log, "\nmipshell> quit\n")) << run.log;
}

// Each script is run by itself and its status is 0 or 1, not a count of failures. In "opt\nhelp\n"
// the failure comes first and help succeeds after it, yet the status is 1. Usage errors count as
// failures just as a missing model does, while blank lines and a lone y or n do not.
TEST(ShellLoop, ExitStatusTellsWhetherAnyCommandFailed) {
  static const struct {
    std::string script;
    int status;
    // Looked for anywhere in the log, so it need not be the whole output of the script. Rows that
    // care about position carry the prompt or a line end in the text itself.
    const char* log_part;
  } cases[] = {
      {"help\nquit\n", 0, "  quit "},
      {"opt\nhelp\n", 1, "Error: no model loaded; use 'read FILE' first\n"},
      {"opt extra\n", 1, "Error: usage: opt [relaxation]\n"},
      {"optimize relax\n", 1, "Error: usage: optimize [relaxation]\n"},
      {"read\n", 1, "Error: usage: read FILE [lp|mps|sol]; no model loaded now\n"},
      {"read " + fixture("names.lp") + " xml\n", 1,
       "Error: unknown file type 'xml' for read; 'lp', 'mps' and 'sol' are known; no model loaded "
       "now\n"},
      {"read " + fixture("names.lp") + " lp\noptimize\n", 0,
       "Optimal solution found; objective 1.\n"},
      // Blank lines are skipped, surrounding blanks and a carriage return dropped.
      {"\n   \r\n  help \r\n", 0, "mipshell> help\nCommands:"},
      // The end of input acts as quit; nothing after quit is run.
      {"help", 0, "Commands:"},
      // A lone y or n with no question pending is passed over silently in a
      // script, neither an error nor a note.
      {"y\n", 0, "mipshell> y\nmipshell> \n"},
      {"n\n", 0, "mipshell> n\nmipshell> \n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.script);
    EXPECT_EQ(run.status, c.status) << c.script << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.script << run.log;
  }
}

// The line after quit would fail as an unknown command, so status 0 already shows that it was not
// run. The check on the end of the log adds that it was not echoed either.
TEST(ShellLoop, QuitEndsTheRun) {
  const auto run = run_script("help\nquit\nbogus\n");
  EXPECT_EQ(run.status, 0);
  // 15 is the length of "mipshell> quit\n": 10 for the prompt with its blank, 4 for the word, 1
  // for the newline. The number must change with the text.
  EXPECT_EQ(run.log.substr(run.log.size() - 15), "mipshell> quit\n") << run.log;
}

TEST(ShellLoop, EndOfInputEndsTheLogWithAnEmptyPrompt) {
  const auto run = run_script("help\n");
  EXPECT_EQ(run.status, 0);
  // Without a quit the shell prompts once more, meets the end of input and closes the line. 11 is
  // the 10 characters of the prompt plus the newline. Other expected logs here end in the same
  // empty prompt when their script has no quit.
  EXPECT_EQ(run.log.substr(run.log.size() - 11), "mipshell> \n");
}

// Covers three ways to end up without a solution: a model that reads but has none, one that cannot
// be read, and a file that is missing. In each the later write must refuse for lack of a solution
// and create nothing.
TEST_F(ShellModels, ModelsWithoutSolutionFailAndWriteNoFile) {
  static const struct {
    const char* file;
    // Held as a std::string because several messages are put together at run time from the
    // fixture's path and the system's text for the error number.
    std::string message;
  } cases[] = {
      {"infeasible.lp", "Model is infeasible; no solution.\n"},
      {"integer_infeasible.lp", "Model is integer infeasible; no solution.\n"},
      {"relaxation_infeasible.lp", "Model is infeasible; no solution.\n"},
      // 1e+308 is infinite as the format means it: no point meets the row.
      {"lp_presolver_abort.lp",
       "Error: " + fixture("lp_presolver_abort.lp") +
           ": cannot read: line 3, column 23: the right-hand side '1e+308' is infinite, so no "
           "activity satisfies the row; no model loaded now\n"},
      {"unbounded.lp", "Model is unbounded; no solution.\n"},
      {"malformed.lp",
       "Error: " + fixture("malformed.lp") +
           ": cannot read: line 5, column 8: found '2' where '+', '-', '<=', '>=' or '=' was "
           "expected; no model loaded now\n"},
      {"missing.lp", "Error: " + fixture("missing.lp") + ": cannot open: " + std::strerror(ENOENT) +
                         "; no model loaded now\n"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file("solution");
    // The y would answer an overwrite question if the write asked one. Since the write is refused
    // before that, the y arrives with no question pending, which a script passes over silently,
    // and quit still runs.
    const auto run =
        run_script("read " + fixture(c.file) + "\nopt\nwrite " + target + " sol\ny\nquit\n");
    // The refused write is enough for status 1 in each row, so the status does not tell what went
    // wrong in read or opt; the message check below does that.
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_TRUE(contains(run.log, c.message)) << c.file << run.log;
    EXPECT_TRUE(contains(run.log, "Error: no solution to write; 'opt' has not found one\n"))
        << c.file << run.log;
    // Requires an empty folder, not just a missing target, so a partly written or temporary file
    // left beside it would be noticed too.
    EXPECT_TRUE(dir.entries().empty()) << c.file;
  }
}

// A model with quadratic terms reads, shows them and writes back, but opt
// and conflict refuse it by name, and no solution is written.
TEST_F(ShellModels, QuadraticTermsAreReadWrittenAndSolvedWhereConvex) {
  // The two rows differ in opt: the first objective is refused as not convex, since the matrix [2
  // 1; 1 0] has determinant -1 and so one negative eigenvalue, while the second model is solved.
  // Both are refused by conflict, each with its own reason, one for the objective and one naming
  // the row.
  static const struct {
    const char* text;
    const char* shown;    // the line of display problem
    const char* outcome;  // opt's line
    const char* part;     // conflict's reason
  } cases[] = {
      // x + x ^ 2 + x y: its matrix [2 1; 1 0] has a negative eigenvalue.
      {"Minimize\n obj: x + [ 2 x ^ 2 + 2 x * y ] / 2\nSubject To\n c: x + y >= 1\nEnd\n",
       "  quadratic     objective (2 terms)\n",
       "Error: solver failed: the quadratic objective is not convex: its matrix has a negative "
       "eigenvalue direction along x, y\n",
       "a quadratic objective"},
      // min x + y over the disc of radius 2 cut by x + y >= 1: 1 on the cut.
      {"Minimize\n obj: x + y\nSubject To\n c: x + y >= 1\n q: [ x ^ 2 + y ^ 2 ] <= 4\nEnd\n",
       "  quadratic     1 row (2 terms)\n", "Optimal solution found; objective 1.\n",
       "quadratic terms in row 'q'"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string model = dir.file("q.lp"), back = dir.file("back.lp");
    mrd_test::write_file(model, c.text);
    // The second display problem runs on the model read back from the written copy, so the script
    // tests the round trip as well as the first read. The write has no type word; the .lp
    // extension selects the model format.
    const auto run = run_script("read " + model + "\ndisplay problem\nopt\nconflict\nwrite " +
                                back + "\nread " + back + "\ndisplay problem\nquit\n");
    // Status 1 holds for the solved model as well, because conflict fails on both.
    EXPECT_EQ(run.status, 1) << c.text;
    // One match comes from the model as given and one from the copy read back. A count of 1 would
    // mean that the quadratic terms were lost or changed on the way through the file.
    EXPECT_EQ(count(run.log, c.shown), 2u) << c.text << run.log;
    EXPECT_TRUE(contains(run.log, c.outcome)) << run.log;
    EXPECT_TRUE(contains(run.log, std::string("Error: cannot find a conflict: the model has ") +
                                      c.part + ", which conflict does not take\n"))
        << run.log;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"back.lp", "q.lp"})) << c.text;
  }
}

// Comments, `set onerror` and a read that fails, in scripts: each log whole.
TEST_F(ShellModels, ScriptsStopWhereTheyShould) {
  const std::string names = fixture("names.lp"), missing = fixture("missing.lp");
  const std::string no_model = "Error: no model loaded; use 'read FILE' first\n";
  const std::string stopped = "Stopped at the failed command (onerror stop).\n";
  // Unlike the tables that look for a fragment, these rows give the complete log, so an extra line
  // or a missing prompt fails the test. A run stopped by onerror ends with the "Stopped" line and
  // no further prompt; one that runs out of input ends with the empty prompt; one with quit ends
  // at its echo.
  const struct {
    std::string script;
    int status;
    std::string log;
  } cases[] = {
      // A comment is shown as a script's lines are, and nothing runs.
      {"# solve it\n  #opt\nquit\n", 0, "mipshell> # solve it\nmipshell> #opt\nmipshell> quit\n"},
      // A failed command ends the run after onerror stop, in any case...
      {"set onerror STOP\nopt\nhelp\n", 1,
       "mipshell> set onerror STOP\n  onerror    stop\nmipshell> opt\n" + no_model + stopped},
      // ...and the loop goes on after it by default and after continue.
      {"opt\nquit\n", 1, "mipshell> opt\n" + no_model + "mipshell> quit\n"},
      {"set onerror stop\nset onerror continue\nopt\nquit\n", 1,
       "mipshell> set onerror stop\n  onerror    stop\nmipshell> set onerror continue\n"
       "  onerror    continue\nmipshell> opt\n" +
           no_model + "mipshell> quit\n"},
      {"set onerror halt\nset onerror\n", 1,
       "mipshell> set onerror halt\nError: onerror 'halt' is neither stop nor continue\n"
       "mipshell> set onerror\nError: usage: set onerror stop|continue\nmipshell> \n"},
      // A failed read leaves no model behind it, nor its solution.
      {"read " + names + "\nread " + missing + "\nopt\n", 1,
       "mipshell> read " + names + "\nRead '" + names +
           "': 3 rows, 3 columns (0 integer).\nmipshell> read " + missing + "\nError: " + missing +
           ": cannot open: " + std::strerror(ENOENT) + "; no model loaded now\nmipshell> opt\n" +
           no_model + "mipshell> \n"},
      {"read " + names + "\nopt\nread " + names + " xml\ndisplay solution objective\n", 1,
       "mipshell> read " + names + "\nRead '" + names +
           "': 3 rows, 3 columns (0 integer).\nmipshell> opt\nEngine: GLPK (auto: 0 of 3 columns "
           "integer).\n"
           "Optimal solution found; objective 1.\nSolved in #.\nmipshell> read " +
           names +
           " xml\nError: unknown file type 'xml' for read; 'lp', 'mps' and 'sol' are known; no "
           "model "
           "loaded now\nmipshell> display solution objective\nError: no solution to display; "
           "'opt' has not found one\nmipshell> \n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.script);
    EXPECT_EQ(run.status, c.status) << c.script;
    // The summary after a solve holds figures that change between runs, such as its time, so it is
    // reduced to "Solved in #." before the whole logs are compared.
    EXPECT_EQ(mipshell_test::with_summaries_masked(run.log), c.log) << c.script;
  }
}

// After the second read the loaded model has not been solved. If the first model's solution were
// kept, the write would store values that belong to other columns, so it has to fail and leave no
// file. Status 1 comes from that write; the two reads and the opt succeed.
TEST_F(ShellModels, NewModelDropsTheOldSolution) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const auto run = run_script(kSolvedModel + "read " + fixture("names.lp") + "\nwrite " +
                              dir.file("solution") + "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.log, "Error: no solution to write")) << run.log;
  EXPECT_TRUE(dir.entries().empty());
}

// read FILE sol on data/mip_start.lp (worked out in its comment): the log of
// a start taken, repaired and dropped, with each engine, and what opt and
// display problem say of it.
TEST_F(ShellModels, AMipStartIsTakenRepairedOrDroppedAndOptSaysWhatTheEngineMadeOfIt) {
  // Three starts, each run with both engines and expected to give the same text. With x 1, y 1, w
  // 2 the start is feasible and worth 7. With y raised to 2, row c1 reaches 8 against its bound of
  // 7, and re-solving with the integer columns fixed gives 8. With x 2, y 2, w 0 no such repair
  // exists and the start is dropped. The optimum is 9 in each case, so a start affects the search
  // but not the answer.
  static const struct {
    const char* engine;
    const char* start;
    // 'S' marks the places where the quoted path of the start file belongs, as that path is known
    // only once the scratch folder exists.
    const char* log;  // from the read of the start to the end
  } cases[] = {
      {"glpk", "x 1\ny 1\nw 2\n",
       "MIP start from 'S': 3 columns, objective 7.\n"
       "mipshell> opt\nMIP start: objective 7, from 'S'.\n"
       "The engine took the MIP start as its first incumbent.\n"
       "Integer optimal solution found; objective 9.\nSolved in #.\n"},
      {"cbc", "x 1\ny 1\nw 2\n",
       "MIP start from 'S': 3 columns, objective 7.\n"
       "mipshell> opt\nMIP start: objective 7, from 'S'.\n"
       "The engine took the MIP start as its first incumbent.\n"
       "Integer optimal solution found; objective 9.\nSolved in #.\n"},
      {"glpk", "# c1 broken through w\nx 1\ny 2\nw 2\nq 0\n",
       "Warning: 'S': 1 name of the file is no column of the model, passed over: 'q'\n"
       "MIP start from 'S' breaks row 'c1' by 1 (activity 8, upper bound 7); repaired with its "
       "integer columns fixed: objective 8.\n"
       "mipshell> opt\nMIP start: objective 8, from 'S'.\n"
       "The engine took the MIP start as its first incumbent.\n"
       "Integer optimal solution found; objective 9.\nSolved in #.\n"},
      {"cbc", "x 1\ny 2\nw 2\n",
       "MIP start from 'S' breaks row 'c1' by 1 (activity 8, upper bound 7); repaired with its "
       "integer columns fixed: objective 8.\n"
       "mipshell> opt\nMIP start: objective 8, from 'S'.\n"
       "The engine took the MIP start as its first incumbent.\n"
       "Integer optimal solution found; objective 9.\nSolved in #.\n"},
      {"glpk", "x 2\ny 2\nw 0\n",
       "MIP start from 'S' dropped: it breaks row 'c1' by 1 (activity 8, upper bound 7), and no "
       "point meets the model with its integer columns fixed at its values.\n"
       "mipshell> opt\nInteger optimal solution found; objective 9.\nSolved in #.\n"},
      {"cbc", "x 2\ny 2\nw 0\n",
       "MIP start from 'S' dropped: it breaks row 'c1' by 1 (activity 8, upper bound 7), and no "
       "point meets the model with its integer columns fixed at its values.\n"
       "mipshell> opt\nInteger optimal solution found; objective 9.\nSolved in #.\n"},
  };
  const std::string model = fixture("mip_start.lp");
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string start = dir.file("s.txt");
    mrd_test::write_file(start, c.start);
    const auto run = run_script("read " + model + "\nset engine " + c.engine + "\nread " + start +
                                " sol\nopt\n");
    std::string expected = "mipshell> read " + start + " sol\n" + c.log + "mipshell> \n";
    // Puts the real path in place of each marker. Only the letter between the quotes is replaced,
    // so from 'S' becomes from '<path>'. The next search may begin at the same opening quote,
    // because the path now follows it and the marker no longer matches there.
    for (std::size_t at = expected.find("'S'"); at != std::string::npos;
         at = expected.find("'S'", at)) {
      expected.replace(at + 1, 1, start);
    }
    // A dropped start and an unknown column name are reported but are not failures: the run still
    // ends with status 0.
    EXPECT_EQ(run.status, 0) << run.log;
    // Comparison begins at the echo of the second read, which leaves out what reading the model
    // and setting the engine print.
    const std::size_t from = run.log.find("mipshell> read " + start);
    // Must stop here when the text is absent: substr called with npos would throw and hide the log
    // that explains the failure.
    ASSERT_NE(from, std::string::npos) << run.log;
    EXPECT_EQ(mipshell_test::with_summaries_masked(run.log.substr(from)), expected)
        << c.engine << ' ' << c.start;
    // The bound is the model's own, a maximisation's, whatever the engine
    // made of the start.
    EXPECT_NE(run.log.find("; bound 9, gap 0%.\n"), std::string::npos)
        << c.engine << ' ' << c.start;
  }
}

// A start belongs to the loaded model and lasts until another read replaces or drops it. Reading a
// new model drops it, and so does a failed read of another start, even though the earlier one was
// good. An unknown type word goes further and unloads the model itself, so the closing display
// problem has nothing to show.
TEST_F(ShellModels, AMipStartIsShownUntilTheNextModelAndItsReadErrorsNameTheLine) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model = fixture("mip_start.lp");
  const std::string good = dir.file("good.txt"), bad = dir.file("bad.txt");
  const std::string missing = dir.file("missing.sol");
  mrd_test::write_file(good, "x 1\ny 1\nw 2\n");
  mrd_test::write_file(bad, "x 1\n\ny one\n");
  static const struct {
    std::string script;
    std::string log_part;
    bool shown;  // display problem at the end shows the start
  } cases[] = {
      {"read " + good + " sol\n", "  MIP start     objective 7, from '" + good + "'\n", true},
      {"read " + good + " SOL\n", "  MIP start     objective 7, from '" + good + "'\n", true},
      {"read " + good + " sol\nread " + model + "\n", "Read '" + model + "'", false},
      {"read " + good + " sol\nread " + bad + " sol\n",
       "Error: " + bad +
           ": cannot read: line 3: the value 'one' of 'y' is not a finite number; no MIP start "
           "now\n",
       false},
      {"read " + missing + " sol\n",
       "Error: " + missing + ": cannot open: No such file or directory; no MIP start now\n", false},
      {"read " + good + " xml\n",
       "Error: unknown file type 'xml' for read; 'lp', 'mps' and 'sol' are known; no model "
       "loaded now\n",
       false},
  };
  for (const auto& c : cases) {
    // Going on after errors is set explicitly, since several rows contain a failing read and the
    // closing display problem has to run after it to show whether a start is left.
    const auto run =
        run_script("set onerror continue\nread " + model + "\n" + c.script + "display problem\n");
    EXPECT_TRUE(contains(run.log, c.log_part)) << run.log;
    // The five blanks after "MIP start" are the column layout of display problem. The messages of
    // read and its errors have a single blank there, as in "MIP start from" and "no MIP start
    // now", so they cannot be mistaken for the displayed line.
    EXPECT_EQ(contains(run.log, "MIP start     "), c.shown) << run.log;
  }
}

// Nothing here creates s.sol, yet the expected errors speak of the model and not of a file that
// cannot be opened. The model is therefore checked first: whether one is loaded, then whether it
// has anything integer for a start to serve.
TEST(ShellLoop, AMipStartNeedsALoadedMip) {
  static const struct {
    std::string script;
    const char* error;
  } cases[] = {
      {"read s.sol sol\n", "Error: no model loaded; use 'read FILE' first\n"},
      {"read " + fixture("continuous.lp") + "\nread s.sol sol\n",
       "Error: the model is an LP; a MIP start is only for a MIP\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.script);
    EXPECT_EQ(run.status, 1) << run.log;
    EXPECT_TRUE(contains(run.log, c.error)) << run.log;
  }
}

TEST_F(ShellWrite, AsksBeforeReplacingAnExistingFile) {
  // Only y or n, in words or letters of any case, decide; anything else,
  // or no answer at all, keeps the file and fails the write.
  static const struct {
    const char* answer;  // the line after write; empty: end of input
    // Whether the old content must be gone afterwards. It is separate from the status because a
    // refusal by n is a valid outcome: the file is kept and the status is 0.
    bool replaced;
    // 0 for a clear yes or no, 1 for anything else. The blank answer and the end of input show
    // that the failed write itself counts, since neither leaves a further command that could fail;
    // 'maybe' is afterwards also tried as a command.
    int status;
    // The log line after the question and answer: before, the file, after.
    const char* outcome_before;
    const char* outcome_after;
  } cases[] = {
      {"y\n", true, 0, "Solution written to '", "'."},
      {" yes \r\n", true, 0, "Solution written to '", "'."},
      {"Y\n", true, 0, "Solution written to '", "'."},
      {"YeS\n", true, 0, "Solution written to '", "'."},
      {"n\n", false, 0, "File '", "' kept."},
      {"No\n", false, 0, "File '", "' kept."},
      {"NO\n", false, 0, "File '", "' kept."},
      {"maybe\n", false, 1, "Error: answer 'maybe' is neither y nor n; '", "' kept"},
      {"yess\n", false, 1, "Error: answer 'yess' is neither y nor n; '", "' kept"},
      {"\n", false, 1, "Error: answer '' is neither y nor n; '", "' kept"},
      {"", false, 1, "Error: no answer at the end of input; '", "' kept"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file("solution");
    // The target has to exist before the script runs, or no question would be asked. The known
    // content makes it possible to tell a kept file from a replaced one.
    mrd_test::write_file(target, "old\n");
    const auto run = run_script(kSolvedModel + "write " + target + "\n" + c.answer);
    EXPECT_EQ(run.status, c.status) << c.answer << run.log;
    const std::string question = "File '" + target + "' exists; overwrite? (y/n) ";
    const std::size_t asked = run.log.find(question);
    ASSERT_NE(asked, std::string::npos) << c.answer << run.log;
    // The question has no newline of its own, so the echoed answer stands on the same line. The
    // first newline after the question therefore ends the answer, also when the answer is empty or
    // the input is over.
    const std::size_t answered = run.log.find('\n', asked);
    ASSERT_NE(answered, std::string::npos) << c.answer << run.log;
    const std::string outcome = c.outcome_before + target + c.outcome_after + "\n";
    // Compares the text directly after the answered line, so the outcome must come next, with
    // nothing printed in between.
    EXPECT_EQ(run.log.substr(answered + 1, outcome.size()), outcome) << c.answer << run.log;
    // Compares two truth values: the file still holds the old text exactly when it was not to be
    // replaced. This covers both directions with one check.
    EXPECT_EQ(read_file(target) == "old\n", !c.replaced) << c.answer;
    // The folder may hold the target and nothing else, so neither a temporary file nor a backup
    // may stay behind, whichever way the question was answered.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"solution"}) << c.answer;
  }
}

// A line after the question that is no answer keeps the file, fails the
// write and runs as the command it is, unless onerror stop ends the run at
// the write.
TEST_F(ShellWrite, ALineThatIsNoAnswerKeepsTheFileAndRunsAsACommand) {
  // In the logs 'T' stands for the quoted target. The rejected line shows up twice, first as the
  // answer beside the question and then after a new prompt as a command. A comment or blank line
  // gets no second showing, and under onerror stop the run ends before the line could be run.
  static const struct {
    const char* before;  // the script's lines before opt
    const char* after;   // those after the write
    const char* log;     // the log after the question
  } cases[] = {
      {"", "display solution objective\nquit\n",
       "display solution objective\nError: answer 'display solution objective' is neither y "
       "nor n; 'T' kept\nmipshell> display solution objective\nObjective value: 3\n"
       "mipshell> quit\n"},
      // A comment or a blank line runs as nothing.
      {"", "# no\nquit\n",
       "# no\nError: answer '# no' is neither y nor n; 'T' kept\nmipshell> quit\n"},
      {"", "\nquit\n", "\nError: answer '' is neither y nor n; 'T' kept\nmipshell> quit\n"},
      {"set onerror stop\n", "display solution objective\n",
       "display solution objective\nError: answer 'display solution objective' is neither y "
       "nor n; 'T' kept\nStopped at the failed command (onerror stop).\n"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file("solution");
    mrd_test::write_file(target, "old\n");
    // The extra lines go in front of the model commands, so that onerror stop is already in force
    // when the write fails.
    const auto run = run_script(c.before + kSolvedModel + "write " + target + "\n" + c.after);
    // Status 1 comes from the write. The command that follows it succeeds in the first row, which
    // shows again that a success does not make up for a failure.
    EXPECT_EQ(run.status, 1) << c.after << run.log;
    const std::string question = "File '" + target + "' exists; overwrite? (y/n) ";
    const std::size_t asked = run.log.find(question);
    ASSERT_NE(asked, std::string::npos) << c.after << run.log;
    std::string expected = c.log;
    // Each expected log holds the marker once, so a single replacement is enough. A row with two
    // of them would need a loop.
    expected.replace(expected.find("'T'"), 3, "'" + target + "'");
    // Takes everything after the question up to the end of the log, so anything printed beyond the
    // expected text fails the test.
    EXPECT_EQ(run.log.substr(asked + question.size()), expected) << c.after;
    EXPECT_EQ(read_file(target), "old\n") << c.after;
  }
}

// The y after the write is a probe. If the write had asked, the y would have been used up as the
// answer; here it must appear after a prompt of its own, followed by quit.
TEST_F(ShellWrite, NewFileIsWrittenWithoutAQuestion) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string target = dir.file("solution");
  const auto run = run_script(kSolvedModel + "write " + target + " sol\ny\nquit\n");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_FALSE(contains(run.log, "overwrite?")) << run.log;
  EXPECT_TRUE(contains(run.log, "Solution written to '" + target + "'.\n")) << run.log;
  EXPECT_TRUE(contains(run.log, "mipshell> y\nmipshell> quit\n")) << run.log;
  EXPECT_TRUE(std::filesystem::exists(target));
}

// `write -` puts into the log what `write FILE` puts into FILE, chosen by
// the type word as for a file, and asks nothing.
TEST_F(ShellWrite, DashWritesToStandardOutputWhatAFileWouldHold) {
  // With no type word and no telling extension, write stores the solution; lp and mps select the
  // model. The second field is the word that opens the closing message and so shows which of the
  // two was chosen.
  static const struct {
    const char* type;  // the type word, or "" for none
    const char* written;
  } cases[] = {
      {"", "Solution"},
      {" sol", "Solution"},
      {" lp", "Model"},
      {" mps", "Model"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const std::string target = dir.file("model");
    // The file is written first and serves as the reference for the dash. Its name has no
    // extension, so the type word alone decides the format in both writes.
    const auto run = run_script(kSolvedModel + "write " + target + c.type + "\nwrite -" + c.type +
                                "\ny\nquit\n");
    EXPECT_EQ(run.status, 0) << c.type << run.log;
    // The file's exact content must stand between the echoed command and the closing message, with
    // nothing added. The y after it gets its own prompt, which shows that writing to standard
    // output left no question open.
    const std::string expected = std::string("mipshell> write -") + c.type + "\n" +
                                 read_file(target) + c.written +
                                 " written to standard output.\nmipshell> y\nmipshell> quit\n";
    EXPECT_TRUE(contains(run.log, expected)) << c.type << run.log;
    EXPECT_FALSE(contains(run.log, "overwrite?")) << c.type << run.log;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"model"}) << c.type;
  }
}

// Quoted names must work for write and for read, and the extension inside the quotes still chooses
// between model and solution. The last read lacks its closing quote and is the one failure
// expected. Only that line is lost: quit on the next line is run as usual.
TEST_F(ShellWrite, NamesWithBlanksInDoubleQuotes) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model = dir.file("my model.lp");
  const std::string solution = dir.file("out file.sol");
  const auto run = run_script(kSolvedModel + "write \"" + model + "\"\nwrite \"" + solution +
                              "\"\nread \"" + model + "\" lp\nread \"" + model + "\nquit\n");
  EXPECT_EQ(run.status, 1) << run.log;
  EXPECT_TRUE(contains(run.log, "Model written to '" + model + "'.\n")) << run.log;
  EXPECT_TRUE(contains(run.log, "Solution written to '" + solution + "'.\n")) << run.log;
  EXPECT_TRUE(contains(run.log, "Read '" + model + "': 37 rows")) << run.log;
  // The next prompt is part of the text looked for, so the open quote must not swallow the line
  // after it.
  EXPECT_TRUE(contains(run.log, "Error: a double quote without its closing one\nmipshell> quit"))
      << run.log;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"my model.lp", "out file.sol"}));
}

// The first target lies in a folder that does not exist, the other two name a folder, with and
// without a slash at the end. The message must be the system's own text for the error, and the
// missing folder must not be created on the way.
TEST_F(ShellWrite, FailingWritesSayWhyAndLeaveNothingBehind) {
  static const struct {
    const char* target;
    std::string message;
  } cases[] = {
      {"no_such_folder/solution", std::strerror(ENOENT)},
      {"folder", std::strerror(EISDIR)},
      {"folder/", std::strerror(EISDIR)},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    // Without this folder the last two rows would test something else, so the test stops if it
    // cannot be made.
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    const std::string target = dir.file(c.target);
    const auto run = run_script(kSolvedModel + "write " + target + "\ny\n");
    EXPECT_EQ(run.status, 1) << c.target;
    EXPECT_TRUE(contains(run.log, "Error: " + target + ": cannot write: " + c.message + "\n"))
        << c.target << run.log;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder"}) << c.target;
    // The folder is looked into as well, because a file created inside it would not show in the
    // listing of the scratch folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("folder"))) << c.target;
  }
}

// Opening a named pipe for writing normally waits until someone reads from it, so a write that did
// not look at the kind of file first could hang. The y is there in case a question is asked; the
// refusal must come regardless.
TEST_F(ShellWrite, LeavesFilesThatAreNotPlainFilesAlone) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const auto run = run_script(kSolvedModel + "write " + pipe + "\ny\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.log, "Error: " + pipe + ": cannot write: not a regular file\n"))
      << run.log;
  // The keyword struct is needed here: the plain name stat also belongs to the function called on
  // the next line, and the function hides the type.
  struct stat status;
  ASSERT_EQ(::stat(pipe.c_str(), &status), 0);
  // Checks the kind and not just the name, since a pipe replaced by a regular file would still be
  // listed as "pipe".
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe"});
}

// The model is solved beforehand, so a solution is available and the type word is the sole reason
// to refuse. The word must be checked before the file is created, as the folder has to stay empty.
TEST_F(ShellWrite, RejectsUnknownTypeWords) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const auto run = run_script(kSolvedModel + "write " + dir.file("solution") + " mst\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(
      run.log, "Error: unknown file type 'mst' for write; 'sol', 'lp' and 'mps' are known\n"))
      << run.log;
  EXPECT_TRUE(dir.entries().empty());
}

// A quote opens a quoted word only at the start of a word, and the closing quote ends that word
// even with no blank after it. So "a b"c gives two words, while a"b c" is split at the blank and
// keeps its quotes as ordinary characters. An empty pair of quotes is an argument of its own.
// Blank lines and comments give an empty name with no arguments.
TEST(Command, SplitsWordsAndDropsSurroundingBlanks) {
  static const struct {
    const char* line;
    const char* name;
    std::vector<std::string> args;
  } cases[] = {
      {"read min_reaction_damage.lp", "read", {"min_reaction_damage.lp"}},
      {"  write  out.sol \t sol\r", "write", {"out.sol", "sol"}},
      {"\topt\t", "opt", {}},
      {"quit\r", "quit", {}},
      {"", "", {}},
      {" \t \r", "", {}},
      // A line whose first word begins with # is a comment; a later one is a word.
      {"# read m.lp", "", {}},
      {"  #opt", "", {}},
      {"read #1.lp", "read", {"#1.lp"}},
      // A word in double quotes may hold blanks; the quotes are not part of it.
      {"read \"my model.lp\"", "read", {"my model.lp"}},
      {"write  \"out  file.sol\"\tsol", "write", {"out  file.sol", "sol"}},
      {"\"read\" \"\" x", "read", {"", "x"}},
      {"read \"a b\"c", "read", {"a b", "c"}},
      {"read a\"b c\"", "read", {"a\"b", "c\""}},
      {"# \"open", "", {}},
  };
  // Refused are a quote that is not closed, a quote standing alone, and an empty quoted command
  // word, which would otherwise look like a blank line although an argument follows. The comment
  // with an open quote in the table above is accepted, because the # is recognised before quotes
  // matter.
  for (const char* refused : {"read \"my model.lp", "\"", "\"\" x"}) {
    EXPECT_THROW(mipshell::parse_command(refused), std::invalid_argument) << refused;
  }
  for (const auto& c : cases) {
    const mipshell::Command parsed = mipshell::parse_command(c.line);
    EXPECT_EQ(parsed.name, c.name) << '"' << c.line << '"';
    EXPECT_EQ(parsed.args, c.args) << '"' << c.line << '"';
  }
}

// Blanks are removed at both ends only, and a carriage return counts as one, which lets lines from
// files with CRLF endings work. A line of nothing but blanks becomes empty.
TEST(Command, TrimKeepsInnerBlanks) {
  static const struct {
    const char* line;
    const char* trimmed;
  } cases[] = {
      {"  y \r", "y"},
      {"a  b", "a  b"},
      {"\r\r", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mipshell::trim(c.line), c.trimmed) << '"' << c.line << '"';
}

}  // namespace

namespace {

TEST(ProgressLine, ShowsTheSearchInTheObjectivesTermsAndRoundingNoiseAsZero) {
  // Not-a-number stands for a value that does not exist yet. As the incumbent it gives "no integer
  // solution yet", and the gap is then left out of the line.
  const double none = std::nan("");
  static const struct {
    // The numbers are, in order, seconds, nodes explored, nodes open, best integer objective,
    // bound and relative gap. The gap is a fraction: 0.125 is shown as 12.50%. In the first row
    // 5.2 seconds is shown as 5 s, and a single node takes the singular. Reordering the struct's
    // fields would silently change what these rows mean.
    mipshell::SolveProgress progress;
    const char* line;
  } cases[] = {
      {{5.2, 1, 3, none, 2.5, none},
       "Search: 5 s, 1 node explored, 3 open; no integer solution "
       "yet, bound 2.5."},
      {{10, 40, 7, 12, 10.5, 0.125},
       "Search: 10 s, 40 nodes explored, 7 open; best integer 12, "
       "bound 10.5, gap 12.50%."},
      // What the library's arithmetic leaves of 0 reads as 0.
      {{15, 2, 0, -3e-15, 5.684341886e-14, 0},
       "Search: 15 s, 2 nodes explored, 0 open; best "
       "integer 0, bound 0, gap 0.00%."},
      {{15, 2, 0, 1e-7, -2e-6, 0},
       "Search: 15 s, 2 nodes explored, 0 open; best integer 1e-07, "
       "bound -2e-06, gap 0.00%."},
  };
  // The last two rows enclose the limit for rounding noise: 5.684341886e-14 and -3e-15 must read
  // as 0, the latter without a minus sign, while 1e-07 and -2e-06 are real values and must be
  // shown.
  for (const auto& c : cases) EXPECT_EQ(mipshell::progress_line(c.progress), c.line);
}

// At a terminal a y or n with no question gets a note; in a script it passes
// silently (see ShellLoop.ExitStatusTellsWhetherAnyCommandFailed).
TEST(ShellLoop, AtATerminalAnAnswerWithoutAQuestionGetsANote) {
  // The input stream stays empty because the lines come from the read_line callback set below.
  std::istringstream unused;
  std::ostringstream log;
  std::vector<std::string> typed{"y", "n"};
  mipshell::ShellOptions options;
  // With echo off the typed lines are not copied into the log, so the expected text holds the
  // notes alone, without prompts or answers.
  options.echo = false;
  options.interactive = true;
  // Plays the part of the terminal: hands out the stored lines one at a time and returns false
  // when none are left, which the shell takes as the end of input. The lambda holds typed by
  // reference, so the vector must outlive the run.
  options.read_line = [&typed](const char*, std::string& line) {
    if (typed.empty()) return false;
    line = typed.front();
    typed.erase(typed.begin());
    return true;
  };
  // The note is information, not an error, so the status stays 0 as it does in a script.
  EXPECT_EQ(mipshell::run_shell(unused, log, options), 0);
  // The second newline at the end is written when the input runs out, where a script would show
  // its empty prompt.
  EXPECT_EQ(log.str(),
            "Note: no question pending; 'y' passed over.\n"
            "Note: no question pending; 'n' passed over.\n\n");
}

}  // namespace

namespace {

using ShellHabits = mipshell_test::ShellFilesTest;

// Commands, settings and topics by any unique prefix; an ambiguous prefix is
// refused with its candidates; help for one command; the loaded problem's
// size.
TEST_F(ShellHabits, PrefixesHelpAndTheProblemsSize) {
  const std::string model = "read " + fixture("min_reaction_damage.lp") + "\n";
  // A prefix shared by opt and optimize is not ambiguous, as both are the same command: o solves.
  // In "d so o" the words become display, solution and objective. For "d s" three topics fit and
  // all are listed, but a following word that names a part of the solution settles it, so "d s o"
  // works and "d s x" is still refused.
  const struct {
    std::string script;
    int status;
    // Many rows begin with the echoed command, which ties the text to that command's output. The
    // line ends matter too: in the rows for 'x', 'bogus' and 'zz' the newline right after the
    // message shows that no similar name was suggested.
    std::string log_part;
  } cases[] = {
      {model + "o\nd so o\n", 0, "mipshell> d so o\nObjective value: 3\n"},
      {model + "op\n", 0, "Integer optimal solution found; objective 3.\n"},
      {"s ti 5\n", 0, "mipshell> s ti 5\n  timelimit  5 s\nmipshell> "},
      {"set t 5\n", 1, "Error: ambiguous setting 't': timelimit or threads\n"},
      {"d s\n", 1, "Error: ambiguous topic 's': settings, solution or sensitivity\n"},
      // Followed by a part of the solution, s is solution.
      {model + "o\nd s o\n", 0, "mipshell> d s o\nObjective value: 3\n"},
      {model + "o\ndisplay s q\n", 0, "mipshell> display s q\nLargest bound violation:"},
      {model + "o\nd s v TC1\n", 0, "mipshell> d s v TC1\nVariable Name  Solution Value\n"},
      {"d s x\n", 1, "Error: ambiguous topic 's': settings, solution or sensitivity\n"},
      {"d s v\n", 1, "Error: no solution to display; 'opt' has not found one\n"},
      {"x\n", 1, "Error: unknown command 'x'; 'help' lists the commands\n"},
      {"help wr\n", 0,
       "mipshell> help wr\n  write FILE [sol|lp|mps]\n                     write the last"},
      {"help o\n", 0, "mipshell> help o\n  opt, optimize      solve the loaded model;"},
      {"help se\n", 0,
       "mipshell> help se\n"
       "  set timelimit SECONDS|none\n"
       "                     stop opt after SECONDS (0 or none: no limit, the default)\n"
       "  set engine auto|glpk|cbc|clp\n"
       "                     the engine of opt; auto (the default) races GLPK against\n"
       "                     CBC (MIPs) or CLP (LPs) once GLPK's solve passes its first\n"
       "                     budget of work, and gives CLP the quadratic models; clp\n"
       "                     solves LPs and QPs only\n"
       "  set threads N      threads of CBC's deterministic search (1 to 64; 1);\n"
       "                     under auto, 3 or more race a second CBC\n"
       "  set parallel deterministic|opportunistic\n"
       "                     how auto's race picks the answer: by the engines' counts of\n"
       "                     work, the same on every run (deterministic, the default),\n"
       "                     or the first to end (opportunistic)\n"
       "  set mipgap GAP     stop a search within the relative GAP of the bound\n"
       "                     (0, the default, to 1)\n"
       "  set onerror stop|continue\n"
       "                     after a command that fails, end the run (stop) or go on\n"
       "                     (continue; the default, but stop in a one-line run)\n"
       "  set ranges on|off  compute an LP's sensitivity ranges in opt, for display\n"
       "                     sensitivity (off, the default: they cost time)\n"
       "\n  set timelimit seconds|none\n       Limit each later opt to seconds of wall time,"},
      // The manual page's entry follows, for an alias too.
      {"help optimize\n", 0,
       "                     MIP's bound and gap\n"
       "  opt relaxation     solve the LP relaxation of the loaded model (integrality,\n"
       "                     semi-continuity, SOS sets and indicators dropped), the\n"
       "                     model unchanged; its solution is an LP's, with duals\n"
       "\n  opt, optimize\n       Solve the loaded model"},
      {"help bogus\n", 1, "Error: unknown command 'bogus'; 'help' lists the commands\n"},
      // A name near the one typed is offered.
      {"optimise\n", 1,
       "Error: unknown command 'optimise'; 'help' lists the commands; did you mean "
       "'optimize'?\n"},
      {"help wrte\n", 1,
       "Error: unknown command 'wrte'; 'help' lists the commands; did you mean 'write'?\n"},
      {"set timelimt 5\n", 1,
       "Error: unknown setting 'timelimt'; 'help' lists the settings; did you mean "
       "'timelimit'?\n"},
      {"set zz 5\n", 1, "Error: unknown setting 'zz'; 'help' lists the settings\n"},
      {"display problme\n", 1, "sensitivity [PATTERN]; did you mean 'problem'?\n"},
      {"display solution varaibles\n", 1, "sensitivity [PATTERN]; did you mean 'variables'?\n"},
      {"display zz\n", 1, "| display sensitivity [PATTERN]\n"},
      {model + "display problem\n", 0,
       "Problem '" + fixture("min_reaction_damage.lp") +
           "':\n  rows          37\n  columns       30 (28 integer, 28 binary)\n"
           "  non-zeros     76\n  coefficients  1 to 1 in magnitude\n"},
      {"display problem\n", 1, "Error: no model loaded; use 'read FILE' first\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.script);
    EXPECT_EQ(run.status, c.status) << c.script << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.script << run.log;
  }
}

// The model written back as LP text and as MPS, by extension or type word,
// reads back and solves to the same objective; MPS by extension or word.
TEST_F(ShellHabits, WritesTheModelAndReadsItBackInEitherFormat) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  // The third name has no extension, so only the type word can make it an MPS file, for writing
  // and for reading alike.
  const std::string lp = dir.file("back.lp"), mps = dir.file("back.mps"), typed = dir.file("typed");
  // The original model is read but not solved. Each opt follows the read of a written copy, so the
  // solutions counted below come from the copies.
  const auto run = run_script("read " + fixture("min_reaction_damage.lp") + "\nwrite " + lp +
                              "\nwrite " + mps + "\nwrite " + typed + " mps\nread " + lp +
                              "\nopt\nread " + mps + "\nopt\nread " + typed + " mps\nopt\n");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(contains(run.log, "Model written to '" + lp + "'.\n")) << run.log;
  // Four reads: the original and its three copies.
  EXPECT_EQ(count(run.log, "Read '"), 4u) << run.log;
  // One for each copy. The objective 3 is the known optimum of the original model, so a term,
  // bound or integrality mark lost in either format would be likely to show here.
  EXPECT_EQ(count(run.log, "Integer optimal solution found; objective 3.\n"), 3u) << run.log;
  // Choosing the format by extension or by type word must lead to the same bytes, not merely to an
  // equivalent model.
  EXPECT_EQ(read_file(mps), read_file(typed));
  // In this second run opt is not called, so a model is loaded but there is no solution: asking
  // for sol has to fail for that reason, while xml fails as an unknown type.
  const auto refused = run_script("read " + fixture("min_reaction_damage.lp") + "\nwrite " +
                                  dir.file("x") + " xml\nwrite " + dir.file("y") + " sol\n");
  EXPECT_TRUE(contains(refused.log,
                       "Error: unknown file type 'xml' for write; 'sol', 'lp' and "
                       "'mps' are known\n"))
      << refused.log;
  EXPECT_TRUE(contains(refused.log, "Error: no solution to write; 'opt' has not found one\n"))
      << refused.log;
}

// Names the LP format cannot hold are written changed, and the log says
// which before it says that the model is written; the file reads back.
TEST_F(ShellWrite, SaysWhichNamesTheFormatMadeItChange) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model = dir.file("names.mps"), lp = dir.file("names.lp");
  // One row, x + y >= 2 in effect, with two names that LP text cannot carry: 1x begins with a
  // digit, and a-b would read as a subtraction. The column y is fine and must keep its name.
  mrd_test::write_file(model,
                       "NAME\nROWS\n N obj\n G a-b\nCOLUMNS\n 1x obj 1 a-b 1\n y a-b 1\n"
                       "RHS\n RHS a-b 2\nENDATA\n");
  const auto run = run_script("read " + model + "\nwrite " + lp + "\nread " + lp + "\nopt\n");
  // Renaming is a warning, so the run still counts as successful.
  EXPECT_EQ(run.status, 0) << run.log;
  // Warning and closing message are searched for as one text, which fixes their order and rules
  // out anything between them.
  EXPECT_TRUE(
      contains(run.log, "Warning: '" + lp +
                            "': renamed 2 names that the LP format cannot hold: column '1x' -> "
                            "'_1x', row 'a-b' -> 'a_b'\nModel written to '" +
                            lp + "'.\n"))
      << run.log;
  // The objective row of the MPS file is not counted, which leaves 1 row.
  EXPECT_TRUE(contains(run.log, "Read '" + lp + "': 1 row, 2 columns (0 integer).\n")) << run.log;
  // The new names must be used throughout: the row's label and the term in it both appear changed,
  // and y is as before.
  EXPECT_TRUE(contains(read_file(lp), " a_b: _1x + y >= 2\n")) << read_file(lp);
  // On standard output the warning names the stream in place of a path, and it follows the model's
  // End line, so it does not fall in the middle of the LP text.
  const auto shown = run_script("read " + model + "\nwrite - lp\n");
  EXPECT_EQ(shown.status, 0) << shown.log;
  EXPECT_TRUE(contains(shown.log,
                       "End\nWarning: standard output: renamed 2 names that the LP "
                       "format cannot hold: column '1x' -> '_1x', row 'a-b' -> "
                       "'a_b'\nModel written to standard output.\n"))
      << shown.log;
}

}  // namespace

namespace {

using ShellConflict = mipshell_test::ShellFilesTest;

// conflict and display conflict: the rows that cannot hold together, by
// name with their senses and right-hand sides; a feasible model says so.
TEST_F(ShellConflict, ExplainsAnInfeasibleModelAndSaysWhenThereIsNothingToExplain) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const std::string model = dir.file("infeasible.lp");
  // c1 needs x + y >= 4, c2 and c3 allow at most 2; c4 plays no part.
  mrd_test::write_file(model,
                       "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 4\n c2: x <= 1\n"
                       " c3: y <= 1\n c4: x + 2 y <= 10\nEnd\n");
  // The second half repeats both commands on a feasible model. By then the conflict found for the
  // first model must be gone, so display conflict has to fail and not list the old rows.
  const auto run = run_script("read " + model + "\nconflict\ndisplay conflict\nread " +
                              fixture("min_reaction_damage.lp") + "\nconflict\ndisplay conflict\n");
  // c1 asks for at least 4 while c2 and c3 allow 1 + 1 = 2, and dropping any one of the three
  // removes the contradiction. The limits on x and y are written as rows under Subject To, so they
  // count among the 3 rows and the number of bounds is 0. The search time is masked, as it differs
  // between runs.
  EXPECT_TRUE(contains(mipshell_test::with_summaries_masked(run.log),
                       "mipshell> conflict\nConflict found: 3 rows and 0 bounds that cannot hold "
                       "together; 'display conflict' lists them.\nSearched in #.\n"
                       "mipshell> display conflict\n"
                       "c1: x + y >= 4\nc2: x <= 1\nc3: y <= 1\n"))
      << run.log;
  EXPECT_TRUE(contains(run.log, "The model is feasible; there is no conflict.\n")) << run.log;
  EXPECT_TRUE(contains(run.log, "Error: no conflict to display; 'conflict' has not found one\n"))
      << run.log;
  // Finding a model feasible is an answer, but asking to display a conflict that does not exist is
  // a failure, and that last command is enough for status 1.
  EXPECT_EQ(run.status, 1);
}

}  // namespace
