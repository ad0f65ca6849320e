// The built executable: its command-line flags and its exit status on the
// driver's command script, run in a folder of its own as the driver runs it,
// and a write under a file-size limit.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "src/solver/outside_solver.h"
#include "tests/mipshell/test_support.h"
#include "tests/support/run_command.h"

namespace {

using Executable = mipshell_test::ShellFilesTest;

using mipshell_test::kCommandsFile;
using mipshell_test::run_mipshell;
using mrd_test::read_file;

const char* const kDriverScript =
    "read min_reaction_damage.lp\nopt\nwrite min_reaction_damage_sol sol\ny\nquit\n";

TEST_F(Executable, RunsTheDriversScript) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  mrd_test::write_file(dir.file("min_reaction_damage.lp"),
                       read_file(mipshell_test::fixture("min_reaction_damage.lp")));
  const auto result = run_mipshell(dir.path(), kDriverScript);
  EXPECT_EQ(result.exit_status, 0) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("mipshell> read min_reaction_damage.lp\n"), std::string::npos)
      << result.out;
  const auto lines = mrd_test::read_lines(dir.file("min_reaction_damage_sol"));
  EXPECT_EQ(mipshell_test::objective_values(lines), std::vector<std::string>{"3"});
}

TEST_F(Executable, AFileSizeLimitFailsTheWriteAndTheShellGoesOn) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  mrd_test::write_file(dir.file("min_reaction_damage.lp"),
                       read_file(mipshell_test::fixture("min_reaction_damage.lp")));
  // 4 blocks of 512 bytes: the log fits, the solution file (3.5 kB) does not.
  const auto result = run_mipshell(dir.path(), "read min_reaction_damage.lp\nopt\nwrite sol\ny\n",
                                   "", "ulimit -f 4 && ");
  EXPECT_EQ(result.exit_status, 1) << result.out;
  EXPECT_NE(result.out.find("Error: sol: cannot write: " + std::string(std::strerror(EFBIG)) +
                            "\nmipshell> y\nmipshell> \n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{kCommandsFile, "min_reaction_damage.lp"}));
}

TEST_F(Executable, ExitStatusReportsFailedCommands) {
  static const struct {
    const char* input;
    int status;
  } cases[] = {
      {"", 0},
      {"help\nquit\n", 0},
      {"read min_reaction_damage.lp\nopt\nquit\n", 1},  // no such file here
      {"opt\n", 1},
      {"launch\nhelp\n", 1},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const auto result = run_mipshell(dir.path(), c.input);
    EXPECT_EQ(result.exit_status, c.status) << c.input << result.out;
    EXPECT_EQ(result.err, "") << c.input;
  }
}

TEST_F(Executable, HandlesItsArguments) {
  static const struct {
    const char* arguments;
    int status;
    const char* out_part;  // expected in standard output, or "" for none at all
    const char* err_part;  // expected in standard error, or "" for none at all
  } cases[] = {
      {"--help", 0, "Usage: mipshell [FILE [COMMAND]...] | --help | --version", ""},
      {"--version", 0, "mipshell 0.1.0\n", ""},
      // One line with a hint, not the whole help.
      {"--verbose", 2, "",
       "mipshell: unexpected argument '--verbose'; 'mipshell --help' lists the usage\n"},
      // A model named on the command line is read before the commands.
      {"model.lp", 1,
       "mipshell> read model.lp\nError: model.lp: cannot open: No such file or "
       "directory; no model loaded now\nmipshell> "
       "opt",
       ""},
      // Commands after it are all the input (see RunsTheCommandsAfterTheModelFile).
      {"model.lp extra", 1,
       "mipshell> read model.lp\nError: model.lp: cannot open: No such file or directory; no "
       "model loaded now\nStopped at the failed command (onerror stop).\n",
       ""},
      {"'' help", 2, "", "mipshell: unexpected argument ''; 'mipshell --help' lists the usage\n"},
      {"--help extra", 2, "",
       "mipshell: unexpected argument '--help'; 'mipshell --help' lists the usage\n"},
      // A name with a blank is read in double quotes.
      {"'my model.lp'", 1,
       "mipshell> read \"my model.lp\"\nError: my model.lp: cannot open: No such file or "
       "directory; no model loaded now\nmipshell> opt",
       ""},
      {"'my \"model\".lp'", 2, "",
       "mipshell: a model file's name cannot hold a double quote as well as a blank or at its "
       "start\n"},
      {"'\"model.lp'", 2, "",
       "mipshell: a model file's name cannot hold a double quote as well as a blank or at its "
       "start\n"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    const auto result = run_mipshell(dir.path(), "opt\n", c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.arguments;
    for (const auto& [text, part] :
         {std::pair{result.out, c.out_part}, std::pair{result.err, c.err_part}}) {
      if (*part == '\0' || part[std::strlen(part) - 1] == '\n') {
        EXPECT_EQ(text, part) << c.arguments;
      } else {
        EXPECT_NE(text.find(part), std::string::npos) << c.arguments << ": " << text;
      }
    }
  }
}

// A one-line run: the commands after the model file, one per argument, are
// all the input; an argument after a write that asks answers it; the run
// ends at the first command that fails unless onerror continue came first.
TEST_F(Executable, RunsTheCommandsAfterTheModelFile) {
  const std::string solved =
      "mipshell> read m.lp\n"
      "Read 'm.lp': 37 rows, 30 columns (28 integer).\n"
      "mipshell> opt\n"
      "Engine: GLPK (auto: 28 of 30 columns integer).\n"
      "Integer optimal solution found; objective 3.\n"
      "Solved in #.\n";
  const std::string stopped = "Stopped at the failed command (onerror stop).\n";
  const std::string question = "mipshell> write old\nFile 'old' exists; overwrite? (y/n) ";
  const struct {
    const char* arguments;
    int status;
    std::string out;
    bool old_replaced;  // the file "old" holds a solution afterwards
  } cases[] = {
      {"m.lp opt 'write m.sol'", 0,
       solved + "mipshell> write m.sol\nSolution written to 'm.sol'.\nmipshell> \n", false},
      {"m.lp opt 'write \"my m.sol\"'", 0,
       solved + "mipshell> write \"my m.sol\"\nSolution written to 'my m.sol'.\nmipshell> \n",
       false},
      // The first command that fails ends the run...
      {"m.lp bogus opt", 1,
       "mipshell> read m.lp\nRead 'm.lp': 37 rows, 30 columns (28 integer).\nmipshell> "
       "bogus\nError: unknown command 'bogus'; 'help' lists the commands\n" +
           stopped,
       false},
      {"missing.lp opt", 1,
       "mipshell> read missing.lp\nError: missing.lp: cannot open: No such file or directory; "
       "no model loaded now\n" +
           stopped,
       false},
      // ...unless onerror continue came first; the exit status still tells.
      {"m.lp 'set onerror continue' bogus '# a comment' 'display solution objective'", 1,
       "mipshell> read m.lp\nRead 'm.lp': 37 rows, 30 columns (28 integer).\n"
       "mipshell> set onerror continue\n  onerror    continue\nmipshell> bogus\n"
       "Error: unknown command 'bogus'; 'help' lists the commands\nmipshell> # a comment\n"
       "mipshell> display solution objective\n"
       "Error: no solution to display; 'opt' has not found one\nmipshell> \n",
       false},
      // The argument after a write over an existing file answers it.
      {"m.lp opt 'write old' y", 0,
       solved + question + "y\nSolution written to 'old'.\nmipshell> \n", true},
      {"m.lp opt 'write old' no 'display solution objective'", 0,
       solved + question +
           "no\nFile 'old' kept.\nmipshell> display solution objective\nObjective value: "
           "3\nmipshell> \n",
       false},
      {"m.lp opt 'write old' 'display solution objective'", 1,
       solved + question +
           "display solution objective\nError: answer 'display solution objective' is neither y "
           "nor n; 'old' kept\n" +
           stopped,
       false},
      {"m.lp opt 'write old'", 1,
       solved + question + "\nError: no answer at the end of input; 'old' kept\n" + stopped, false},
      // A y with no question pending passes silently, as in a script.
      {"m.lp opt 'write m.sol' y", 0,
       solved + "mipshell> write m.sol\nSolution written to 'm.sol'.\nmipshell> y\nmipshell> \n",
       false},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    mrd_test::write_file(dir.file("m.lp"),
                         read_file(mipshell_test::fixture("min_reaction_damage.lp")));
    mrd_test::write_file(dir.file("old"), "old\n");
    // Standard input is never read: its help would show in the log.
    const auto result = run_mipshell(dir.path(), "help\n", c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.arguments;
    EXPECT_EQ(mipshell_test::with_summaries_masked(result.out), c.out) << c.arguments;
    EXPECT_EQ(result.err, "") << c.arguments;
    EXPECT_EQ(read_file(dir.file("old")) != "old\n", c.old_replaced) << c.arguments;
  }
}

// Without commands after it, the model file is read first and then the
// commands on standard input, which go on after a failure as before.
TEST_F(Executable, ReadsStandardInputAfterTheModelFileAlone) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  mrd_test::write_file(dir.file("m.lp"),
                       read_file(mipshell_test::fixture("min_reaction_damage.lp")));
  const auto result = run_mipshell(dir.path(), "bogus\nopt\n", "m.lp");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(mipshell_test::with_summaries_masked(result.out),
            "mipshell> read m.lp\nRead 'm.lp': 37 rows, 30 columns (28 integer).\n"
            "mipshell> bogus\nError: unknown command 'bogus'; 'help' lists the commands\n"
            "mipshell> opt\nEngine: GLPK (auto: 28 of 30 columns integer).\n"
            "Integer optimal solution found; objective 3.\nSolved in #.\nmipshell> \n");
  const auto split = run_mipshell(dir.path(), "", "m.lp 'opt\nquit'");
  EXPECT_EQ(split.exit_status, 2);
  EXPECT_EQ(split.out, "");
  EXPECT_EQ(split.err,
            "mipshell: a command cannot span lines; give each one as an argument of its own\n");
}

// The log and the commands are part of the work: a log that cannot be
// written or input that cannot be read ends in exit status 1 and one line
// on standard error, never in a success that left no trace.
TEST_F(Executable, ALogThatCannotBeWrittenOrInputThatCannotBeReadFails) {
  static const struct {
    const char* arguments;  // with the redirections, after the program
    const char* err;
  } cases[] = {
      // Standard output open for reading only: every write to it fails.
      {"--help 1< commands", "mipshell: cannot write to standard output: Bad file descriptor\n"},
      {"1< commands", "mipshell: cannot write the log to standard output: Bad file descriptor\n"},
      {"< .", "mipshell: cannot read the commands from standard input: Is a directory\n"},
  };
  for (const auto& c : cases) {
    const mrd_test::ScratchDir& dir = new_scratch_dir();
    mrd_test::write_file(dir.file("commands"), "help\n");
    const std::string input = c.arguments[0] == '<' ? "" : " < commands";
    const auto result = mrd_test::run_in(
        dir.path().string(), mrd::shell_quote(MIPSHELL_EXE) + " " + c.arguments + input);
    EXPECT_EQ(result.exit_status, 1) << c.arguments << ": " << result.out << result.err;
    EXPECT_EQ(result.err, c.err) << c.arguments;
  }
}

TEST_F(Executable, HelpListsEveryCommand) {
  static const struct {
    const char* listed;  // as --help and help list it
    const char* input;   // the command used bare, which must be known
  } cases[] = {
      {"read FILE [lp|mps|sol]", "read\n"},
      {"opt, optimize", "optimize\n"},
      {"write FILE [sol|lp|mps]", "write\n"},
      {"set timelimit SECONDS|none", "set\n"},
      {"display settings", "display\n"},
      {"display problem", "display problem\n"},
      {"display solution objective", "display solution objective\n"},
      {"display solution variables [PATTERN] [all]", "display solution variables\n"},
      {"display solution constraints [PATTERN] [all]", "display solution constraints\n"},
      {"display solution quality", "display solution quality\n"},
      {"help [COMMAND]", "help\n"},
      {"quit", "quit\n"},
  };
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  const auto usage = run_mipshell(dir.path(), "", "--help");
  const auto help = run_mipshell(dir.path(), "help\n");
  for (const auto& c : cases) {
    const std::string line = "\n  " + std::string(c.listed);
    EXPECT_NE(usage.out.find(line), std::string::npos) << c.listed;
    EXPECT_NE(help.out.find(line), std::string::npos) << c.listed;
    const auto used = run_mipshell(dir.path(), c.input);
    EXPECT_EQ(used.out.find("unknown command"), std::string::npos) << c.input << used.out;
  }
}

// With commands from a file, the log is a transcript of exactly this form,
// and the script's y after a write that asked nothing passes silently;
// callers that read the log and the solution file rely on every line.
TEST_F(Executable, LogOfTheDriversScriptIsATranscript) {
  const mrd_test::ScratchDir& dir = new_scratch_dir();
  mrd_test::write_file(dir.file("min_reaction_damage.lp"),
                       read_file(mipshell_test::fixture("min_reaction_damage.lp")));
  const auto result = run_mipshell(dir.path(), kDriverScript);
  EXPECT_EQ(mipshell_test::with_summaries_masked(result.out),
            "mipshell> read min_reaction_damage.lp\n"
            "Read 'min_reaction_damage.lp': 37 rows, 30 columns (28 integer).\n"
            "mipshell> opt\n"
            "Engine: GLPK (auto: 28 of 30 columns integer).\n"
            "Integer optimal solution found; objective 3.\n"
            "Solved in #.\n"
            "mipshell> write min_reaction_damage_sol sol\n"
            "Solution written to 'min_reaction_damage_sol'.\n"
            "mipshell> y\n"
            "mipshell> quit\n");
  // The solution file the driver reads, byte for byte.
  EXPECT_EQ(read_file(dir.file("min_reaction_damage_sol")),
            read_file(mipshell_test::fixture("min_reaction_damage_sol")));
}

}  // namespace
