// The command loop: prompts and echo, failing commands, the overwrite
// question, and the exit status that sums up a run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "test_support.h"

namespace {

using mipshell_test::file_exists;
using mipshell_test::fixture;
using mipshell_test::read_file;
using mipshell_test::run_script;
using mipshell_test::scratch_dir;

// A plain substring search: it says that the part occurs somewhere, not where or how often. Tests
// that care about position use rfind from 0, substr or find with a start offset instead.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Script prefix that leaves the shell holding a solved model. It ends in a newline, so a test can
// append its next command directly.
const std::string solved_model = "read " + fixture("min_reaction_damage.lp") + "\nopt\n";

TEST(ShellLoop, ShowsEachCommandAfterThePromptAndGoesOnAfterErrors) {
  const auto run = run_script("frobnicate now\nhelp\nquit\n");
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 can match only at index 0, so the log has to begin with this text. That
  // pins the order of echo, error and next prompt, and rules out any output before the first
  // prompt.
  EXPECT_EQ(run.log.rfind("mipshell> frobnicate now\n"
                          "Error: unknown command 'frobnicate'; 'help' lists the commands\n"
                          "mipshell> help\nCommands:\n",
                          0),
            0u)
      << run.log;
  EXPECT_TRUE(contains(run.log, "\nmipshell> quit\n")) << run.log;
}

TEST(ShellLoop, ExitStatusTellsWhetherAnyCommandFailed) {
  static const struct {
    // A std::string because some scripts are joined with a fixture path at run time.
    std::string script;
    int status;
    const char* log_part;
  } cases[] = {
      {"help\nquit\n", 0, "  quit "},
      {"opt\nhelp\n", 1, "Error: no model loaded; use 'read FILE' first\n"},
      {"opt extra\n", 1, "Error: usage: opt\n"},
      {"read\n", 1, "Error: usage: read FILE [lp]\n"},
      {"read " + fixture("names.lp") + " mps\n", 1,
       "Error: unknown file type 'mps' for read; only 'lp' is known\n"},
      {"read " + fixture("names.lp") + " lp\noptimize\n", 0,
       "Optimal solution found; objective 1.\n"},
      // Blank lines are skipped, surrounding blanks and a carriage return dropped.
      {"\n   \r\n  help \r\n", 0, "mipshell> help\nCommands:"},
      // The end of input acts as quit; nothing after quit is run.
      {"help", 0, "Commands:"},
      // A lone y or n with no question pending is a note, not an error.
      {"y\n", 0, "Note: no question pending; 'y' passed over.\n"},
      {"n\n", 0, "Note: no question pending; 'n' passed over.\n"},
  };
  for (const auto& c : cases) {
    const auto run = run_script(c.script);
    EXPECT_EQ(run.status, c.status) << c.script << run.log;
    EXPECT_TRUE(contains(run.log, c.log_part)) << c.script << run.log;
  }
}

TEST(ShellLoop, QuitEndsTheRun) {
  const auto run = run_script("help\nquit\nbogus\n");
  EXPECT_EQ(run.status, 0);
  // The prompt takes 10 characters, "quit" 4 and the newline 1, hence 15. With quit as the last
  // thing in the log, "bogus" was neither echoed nor reported, and the status of 0 above agrees.
  EXPECT_EQ(run.log.substr(run.log.size() - 15), "mipshell> quit\n") << run.log;
}

TEST(ShellLoop, EndOfInputEndsTheLogWithAnEmptyPrompt) {
  const auto run = run_script("help\n");
  EXPECT_EQ(run.status, 0);
  // Here the tail is the 10 characters of the prompt and a newline: the prompt was already printed
  // when the input ran out, and its line is still closed.
  EXPECT_EQ(run.log.substr(run.log.size() - 11), "mipshell> \n");
}

TEST(ShellModels, ModelsWithoutSolutionFailAndWriteNoFile) {
  static const struct {
    const char* file;
    std::string message;
  } cases[] = {
      {"infeasible.lp", "Model is infeasible; no solution.\n"},
      {"integer_infeasible.lp", "Model is integer infeasible; no solution.\n"},
      {"relaxation_infeasible.lp", "Model is infeasible; no solution.\n"},
      {"lp_presolver_abort.lp",
       "Error: cannot read '" + fixture("lp_presolver_abort.lp") +
           "': right-hand side 1e+308 of "
           "row 'r.3' lies outside the range the solver handles (1e-100 to 1e+100 in magnitude)\n"},
      {"unbounded.lp", "Model is unbounded; no solution.\n"},
      {"malformed.lp",
       "Error: cannot read '" + fixture("malformed.lp") + "': line 5: missing constraint sense\n"},
      {"missing.lp",
       "Error: cannot open '" + fixture("missing.lp") + "': " + std::strerror(ENOENT) + "\n"},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    const std::string target = dir.path("solution");
    // The write fails before any question is asked, so the y that follows answers nothing. One
    // script serves every case, whether the read or the solve is what fails.
    const auto run =
        run_script("read " + fixture(c.file) + "\nopt\nwrite " + target + " sol\ny\nquit\n");
    // The failed write alone is enough for status 1, so the status does not show that the read or
    // opt failed; the message checked next does. "Model is infeasible" is not part of "Model is
    // integer infeasible", so the two outcomes cannot pass for each other.
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_TRUE(contains(run.log, c.message)) << c.file << run.log;
    EXPECT_TRUE(contains(run.log, "Error: no solution to write; 'opt' has not found one\n"))
        << c.file << run.log;
    // An empty folder means that neither the target nor a temporary file beside it was left.
    EXPECT_TRUE(dir.entries().empty()) << c.file;
  }
}

TEST(ShellModels, FailedReadKeepsThePreviousModel) {
  const auto run =
      run_script("read " + fixture("names.lp") + "\nread " + fixture("missing.lp") + "\nopt\n");
  // The last command succeeds, yet the status is 1: one failed command marks the whole run.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.log, "Optimal solution found; objective 1.\n")) << run.log;
}

// The second model is read but not solved. Were the first solution kept, the write would succeed
// and store values that belong to another model.
TEST(ShellModels, NewModelDropsTheOldSolution) {
  scratch_dir dir;
  const auto run = run_script(solved_model + "read " + fixture("names.lp") + "\nwrite " +
                              dir.path("solution") + "\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.log, "Error: no solution to write")) << run.log;
  EXPECT_TRUE(dir.entries().empty());
}

TEST(ShellWrite, AsksBeforeReplacingAnExistingFile) {
  // Only y or n, in words or letters of any case, decide; anything else,
  // or no answer at all, keeps the file and fails the write.
  static const struct {
    const char* answer;  // the line after write; empty: end of input
    // Kept apart from the status because keeping the file is not in itself a failure: "n" gives
    // false with status 0, "maybe" gives false with status 1.
    bool replaced;
    int status;
    // The log line after the question and answer: before, the file, after.
    const char* outcome_before;
    // The target path goes between the two parts: for "n" and a target T the expected line is
    // "File 'T' kept."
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
    scratch_dir dir;
    const std::string target = dir.path("solution");
    // The old content does two jobs: its presence triggers the question, and its text later shows
    // whether the file was replaced.
    mipshell_test::write_file(target, "old\n");
    const auto run = run_script(solved_model + "write " + target + "\n" + c.answer);
    EXPECT_EQ(run.status, c.status) << c.answer << run.log;
    const std::string question = "File '" + target + "' exists; overwrite? (y/n) ";
    const std::size_t asked = run.log.find(question);
    ASSERT_NE(asked, std::string::npos) << c.answer << run.log;
    // The question has no newline of its own, so the first one after it ends the line that holds
    // the question and the echoed answer. At the end of input that newline must appear too.
    const std::size_t answered = run.log.find('\n', asked);
    ASSERT_NE(answered, std::string::npos) << c.answer << run.log;
    const std::string outcome = c.outcome_before + target + c.outcome_after + "\n";
    // Comparing at this exact offset requires the outcome to be the very next line; a search would
    // also accept it further down.
    EXPECT_EQ(run.log.substr(answered + 1, outcome.size()), outcome) << c.answer << run.log;
    // Compares two truth values, so it fails both when a file to be kept was changed and when one
    // to be replaced still holds the old text.
    EXPECT_EQ(read_file(target) == "old\n", !c.replaced) << c.answer;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"solution"}) << c.answer;
  }
}

TEST(ShellWrite, NewFileIsWrittenWithoutAQuestion) {
  scratch_dir dir;
  const std::string target = dir.path("solution");
  // The y is there to show that no question was pending: it must come back as a note and leave the
  // status at 0.
  const auto run = run_script(solved_model + "write " + target + " sol\ny\nquit\n");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_FALSE(contains(run.log, "overwrite?")) << run.log;
  EXPECT_TRUE(contains(run.log, "Solution written to '" + target + "'.\n")) << run.log;
  EXPECT_TRUE(contains(run.log, "Note: no question pending; 'y' passed over.\n")) << run.log;
  EXPECT_TRUE(file_exists(target));
}

TEST(ShellWrite, FailingWritesSayWhyAndLeaveNothingBehind) {
  static const struct {
    const char* target;
    // Copied into a std::string because a later strerror call may overwrite the buffer that an
    // earlier one returned.
    std::string message;
  } cases[] = {
      {"no_such_folder/solution", std::strerror(ENOENT)},
      {"folder", std::strerror(EISDIR)},
      {"folder/", std::strerror(EISDIR)},
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    // The cases named "folder" need it as their target; the first case has it too, so the same
    // listing check fits all three.
    ASSERT_EQ(::mkdir(dir.path("folder").c_str(), 0755), 0);
    const std::string target = dir.path(c.target);
    const auto run = run_script(solved_model + "write " + target + "\ny\n");
    EXPECT_EQ(run.status, 1) << c.target;
    EXPECT_TRUE(contains(run.log, "Error: cannot write '" + target + "': " + c.message + "\n"))
        << c.target << run.log;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder"}) << c.target;
    // The check above sees only the top level; this one catches a file written into the folder
    // that was named as the target.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder"))) << c.target;
  }
}

TEST(ShellWrite, LeavesFilesThatAreNotPlainFilesAlone) {
  scratch_dir dir;
  const std::string pipe = dir.path("pipe");
  // Opening a pipe for writing normally blocks until a reader appears, and there is none here. The
  // shell has to look at the file type before such an open, or the test would hang.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const auto run = run_script(solved_model + "write " + pipe + "\ny\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.log, "Error: cannot write '" + pipe + "': not a regular file\n"))
      << run.log;
  struct stat status;
  ASSERT_EQ(::stat(pipe.c_str(), &status), 0);
  // Still a pipe, so the write did not put a regular file in its place under the same name.
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe"});
}

TEST(ShellWrite, RejectsUnknownTypeWords) {
  scratch_dir dir;
  const auto run = run_script(solved_model + "write " + dir.path("solution") + " mst\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(contains(run.log, "Error: unknown file type 'mst' for write; only 'sol' is known\n"))
      << run.log;
  // A solution was at hand, so the unknown type word alone stops the write, and it does so before
  // any file is created.
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
