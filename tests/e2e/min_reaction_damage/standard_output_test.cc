// Standard output or standard error sent into one of the run's own four
// files, directly or through a link: the run would replace or remove the
// very file its report or its errors go to, so the tool refuses to start,
// says so in one line and leaves every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "src/main/run_files.h"
#include "src/solver/outside_solver.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kRunFiles[] = {mrd::kModelFile, mrd::kScriptFile, mrd::kLogFile,
                                 mrd::kSolutionFile};

// The text that each of the run's files holds before the run.
std::string old_text(const std::string& name) { return "old " + name + "\n"; }

TEST(StandardOutput, IntoOneOfTheRunFilesStopsTheRunBeforeItStarts) {
  static const struct {
    const char* descriptor;  // as the shell names it in a redirection
    const char* says;        // how the line names it
    bool through_link;       // redirected to "report", a link to the run's file
  } kWays[] = {
      {"1", "standard output", false},
      {"2", "standard error", false},
      {"1", "standard output", true},
  };
  for (const auto& way : kWays) {
    for (const char* target : kRunFiles) {
      const std::string what =
          std::string(way.says) + " into " + target + (way.through_link ? " through a link" : "");
      mrd_test::ScratchDir work("mrd-stdout");
      for (const char* name : kRunFiles) mrd_test::write_file(work.file(name), old_text(name));
      std::string redirected_to = target;
      if (way.through_link) {
        fs::create_symlink(target, work.file("report"));
        redirected_to = "report";
      }
      // Appending, so that the file keeps its old text and shows what the
      // tool wrote into it.
      const auto result =
          mrd_test::run_in(work.path().string(), "exec " + mrd::shell_quote(TOOL_EXE) + " " +
                                                     way.descriptor + ">>" + redirected_to);

      const std::string line = "min_reaction_damage: " + std::string(way.says) + " goes to " +
                               target + ", one of the files that a run rewrites; nothing was " +
                               "changed\n";
      EXPECT_EQ(result.exit_status, 1) << what;
      EXPECT_EQ(result.out, "") << what;
      const bool into_err = std::string(way.descriptor) == "2";
      EXPECT_EQ(result.err, into_err ? "" : line) << what;
      for (const char* name : kRunFiles) {
        const std::string expected =
            old_text(name) + (into_err && std::string(name) == target ? line : "");
        EXPECT_EQ(mrd_test::read_file(work.file(name)), expected) << what << ": " << name;
      }
      EXPECT_EQ(work.entries().size(), way.through_link ? 5u : 4u) << what;
    }
  }
}

}  // namespace
