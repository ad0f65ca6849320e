/*
 * Checks the solver script that createbatchfile writes by reading the whole file back, and checks
 * its two failure paths, opening and writing, by the exact text of the std::runtime_error thrown.
 * The paths lie in a fresh scratch folder, apart from the device file used for the write failure.
 */
#include "min_reaction_damage/main/command_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "src/main/run_files.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(CreateBatchFile, WritesExactlyTheFiveCommandsOverAnOldScript) {
  mrd_test::ScratchDir dir;
  const std::string script = dir.file(mrd::kScriptFile);
  // The old script has seven lines, five of them opt, so appending to it instead of replacing it
  // would break the whole-file comparison below.
  mrd_test::write_file(script, "read other.lp\nopt\nopt\nopt\nopt\nopt\nquit\n");
  mrd::createbatchfile(script, mrd::kModelFile, mrd::kSolutionFile);
  EXPECT_EQ(mrd_test::read_file(script), std::string("read ") + mrd::kModelFile + "\nopt\nwrite " +
                                             mrd::kSolutionFile + " sol\ny\nquit\n");
}

TEST(CreateBatchFile, UnwritableScriptIsReportedWithItsName) {
  mrd_test::ScratchDir dir;
  const std::string script = dir.file(std::string("no-such-folder/") + mrd::kScriptFile);
  try {
    mrd::createbatchfile(script, "a.lp", "a_sol");
    FAIL() << "no error for a script in a missing folder";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              script + ": cannot open for writing: No such file or directory");
  }
  try {
    // On Linux /dev/full opens normally and then refuses data with ENOSPC, so this case gets past
    // the open check and reaches the write error.
    mrd::createbatchfile("/dev/full", "a.lp", "a_sol");
    FAIL() << "no error for a script that cannot be written";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "/dev/full: cannot write: No space left on device");
  }
}

}  // namespace
