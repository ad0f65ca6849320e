// scripts/dev-tripwire, which CI runs around the tests to catch a change to
// /dev: recorded and compared on paths in a scratch folder (never in /dev),
// it passes when nothing changed and names every path that did.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "src/solver/outside_solver.h"
#include "tests/support/run_command.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// "record" or "compare" with the list and the paths link, fifo and gone.
std::string tripwire(const std::string& command) {
  return mrd::shell_quote(DEV_TRIPWIRE) + " " + command + " list link fifo gone";
}

TEST(DevTripwire, CompareFailsNamingEveryPathThatChanged) {
  static const struct {
    const char* what;
    void (*change)(const mrd_test::ScratchDir& dir);
    const char* err;  // what compare says on standard error
  } cases[] = {
      {"nothing", [](const mrd_test::ScratchDir&) {}, ""},
      {"a link that leads elsewhere",
       [](const mrd_test::ScratchDir& dir) {
         fs::remove(dir.file("link"));
         fs::create_symlink("other", dir.file("link"));
       },
       "dev-tripwire: link changed: it was 'symbolic link 0:0 -> null', it is 'symbolic link 0:0 "
       "-> other'\n"},
      {"a FIFO replaced by a file",
       [](const mrd_test::ScratchDir& dir) {
         fs::remove(dir.file("fifo"));
         mrd_test::write_file(dir.file("fifo"), "text\n");
       },
       "dev-tripwire: fifo changed: it was 'fifo 0:0', it is 'regular file 0:0'\n"},
      {"a link removed and a missing path made",
       [](const mrd_test::ScratchDir& dir) {
         fs::remove(dir.file("link"));
         fs::create_directory(dir.file("gone"));
       },
       "dev-tripwire: link changed: it was 'symbolic link 0:0 -> null', it is 'missing'\n"
       "dev-tripwire: gone changed: it was 'missing', it is 'directory 0:0'\n"},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir("mrd-tripwire");
    fs::create_symlink("null", dir.file("link"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    const auto recorded = mrd_test::run_in(dir.path().string(), tripwire("record"));
    ASSERT_EQ(recorded.exit_status, 0) << recorded.err;

    c.change(dir);
    const auto compared = mrd_test::run_in(dir.path().string(), tripwire("compare"));
    EXPECT_EQ(compared.exit_status, std::string(c.err).empty() ? 0 : 1) << c.what;
    EXPECT_EQ(compared.err, c.err) << c.what;
    EXPECT_EQ(compared.out, "") << c.what;
  }
}

}  // namespace
