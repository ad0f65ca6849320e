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
      {"--help", 0, "Usage: mipshell [FILE] | --help | --version", ""},
      {"--version", 0, "mipshell 0.1.0\n", ""},
      // One line with a hint, not the whole help.
      {"--verbose", 2, "",
       "mipshell: unexpected argument '--verbose'; 'mipshell --help' lists the usage\n"},
      // A model named on the command line is read before the commands.
      {"model.lp", 1,
       "mipshell> read model.lp\nError: model.lp: cannot open: No such file or "
       "directory\nmipshell> "
       "opt",
       ""},
      {"model.lp extra", 2, "",
       "mipshell: unexpected argument 'extra'; 'mipshell --help' lists the usage\n"},
      {"--help extra", 2, "",
       "mipshell: unexpected argument '--help'; 'mipshell --help' lists the usage\n"},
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
      {"read FILE [lp|mps]", "read\n"},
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
  EXPECT_EQ(result.out,
            "mipshell> read min_reaction_damage.lp\n"
            "Read 'min_reaction_damage.lp': 37 rows, 30 columns (28 integer).\n"
            "mipshell> opt\n"
            "Engine: GLPK (auto: 28 of 30 columns integer).\n"
            "Integer optimal solution found; objective 3.\n"
            "mipshell> write min_reaction_damage_sol sol\n"
            "Solution written to 'min_reaction_damage_sol'.\n"
            "mipshell> y\n"
            "mipshell> quit\n");
  // The solution file the driver reads, byte for byte.
  EXPECT_EQ(read_file(dir.file("min_reaction_damage_sol")),
            read_file(mipshell_test::fixture("min_reaction_damage_sol")));
}

}  // namespace
