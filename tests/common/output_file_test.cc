#include "src/common/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const auto kWriteText = [](std::ostream& out) { out << "new text\n"; };

// Whatever stands under the name, a plain file of one name holding the new
// text stands there afterwards, and what a link led to is untouched.
TEST(ReplaceFile, PutsAPlainFileInPlaceOfWhateverStoodThere) {
  static const struct {
    const char* what;
    void (*plant)(const std::string& target, const std::string& outside);
  } cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}},
      {"an old file",
       [](const std::string& target, const std::string&) {
         mrd_test::write_file(target, "old text that is longer\n");
       }},
      {"a symbolic link", [](const std::string& target,
                             const std::string& outside) { fs::create_symlink(outside, target); }},
      {"a hard link", [](const std::string& target,
                         const std::string& outside) { fs::create_hard_link(outside, target); }},
      {"a FIFO", [](const std::string& target,
                    const std::string&) { ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0); }},
      {"a link to a device", [](const std::string& target,
                                const std::string&) { fs::create_symlink("/dev/full", target); }},
  };
  for (const auto& c : cases) {
    mrd_test::ScratchDir dir;
    mrd_test::ScratchDir elsewhere;
    const std::string target = dir.file("model.lp");
    const std::string outside = elsewhere.file("outside");
    mrd_test::write_file(outside, "outside\n");
    c.plant(target, outside);

    mrd::replace_file(target, kWriteText);

    struct stat entry;
    ASSERT_EQ(::lstat(target.c_str(), &entry), 0) << c.what;
    EXPECT_TRUE(S_ISREG(entry.st_mode)) << c.what;
    EXPECT_EQ(entry.st_nlink, 1u) << c.what;
    EXPECT_EQ(mrd_test::read_file(target), "new text\n") << c.what;
    EXPECT_EQ(mrd_test::read_file(outside), "outside\n") << c.what;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.lp"}) << c.what;
  }
}

TEST(ReplaceFile, FailureNamesTheFileAndLeavesNoTemporaryFile) {
  mrd_test::ScratchDir dir;
  const std::string target = dir.file("model.lp");
  fs::create_directories(target + "/kept");
  try {
    mrd::replace_file(target, kWriteText);
    FAIL() << "no error for a folder in the file's place";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), target + ": cannot replace: Is a directory");
  }
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.lp"});
  EXPECT_TRUE(fs::exists(target + "/kept"));

  try {
    mrd::replace_file(dir.file("missing/model.lp"), kWriteText);
    FAIL() << "no error for a file in a missing folder";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(
        std::string(error.what()),
        dir.file("missing/model.lp") + ": cannot open for writing: No such file or directory");
  }
}

TEST(ReplaceFile, ErrorOfTheWriterLeavesTheOldFile) {
  mrd_test::ScratchDir dir;
  const std::string target = dir.file("model.lp");
  mrd_test::write_file(target, "old\n");
  EXPECT_THROW(mrd::replace_file(target,
                                 [](std::ostream& out) {
                                   out << "half";
                                   throw std::runtime_error("model.lp: cannot write");
                                 }),
               std::runtime_error);
  EXPECT_EQ(mrd_test::read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"model.lp"});
}

}  // namespace
