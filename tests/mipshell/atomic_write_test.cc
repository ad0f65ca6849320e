// Writing files whole or not at all: the content appears under the target's
// name only when everything was written, and no temporary file survives.
#include "atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "test_support.h"

namespace {

using mipshell::buffered_file;
using mipshell::write_file_atomically;
using mipshell_test::read_file;
using mipshell_test::scratch_dir;

TEST(AtomicWrite, WritesLargeContentWhole) {
  scratch_dir dir;
  const std::string target = dir.path("out");
  std::string expected;
  // Each line goes to both the file and expected, so the comparison below has an independent copy
  // of what was appended.
  write_file_atomically(target, [&expected](buffered_file& out) {
    for (int i = 0; i < 300000; ++i) {
      const std::string line = "  <variable index=\"" + std::to_string(i) + "\"/>\n";
      expected += line;
      out.append(line);
    }
  });
  // Guards the premise of the test: the content must exceed 3 MiB (3 << 20 = 3145728 bytes) to
  // count as large.
  EXPECT_GT(expected.size(), std::size_t{3} << 20);
  EXPECT_EQ(read_file(target), expected);
  // The folder must list the target alone, which shows that the temporary file is gone after a
  // success too.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

TEST(AtomicWrite, ReplacesAnExistingFileWithTheUsualPermissions) {
  scratch_dir dir;
  const std::string target = dir.path("out");
  mipshell_test::write_file(target, "old content that is longer than the new one\n");
  ::chmod(target.c_str(), 0600);
  write_file_atomically(target, [](buffered_file& out) { out.append("new\n"); });
  EXPECT_EQ(read_file(target), "new\n");
  // umask can be read only by setting it, so it is set to 0 here and restored at once by the next
  // call.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat status;
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // With a umask of 022 this expects 0644: the result has the permissions of a newly created file,
  // not the 0600 of the one it replaced.
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// The two cases fail at different steps, creating the temporary file and renaming it, yet must
// give the same form of message, with the target's name and the text of the errno value in reason.
TEST(AtomicWrite, FailsCleanlyWhenTheTargetCannotBeWritten) {
  static const struct {
    const char* target;
    int reason;
  } cases[] = {
      {"no_such_folder/out", ENOENT},  // the temporary file cannot be created
      {"folder", EISDIR},              // it can, but not be renamed over a folder
  };
  for (const auto& c : cases) {
    scratch_dir dir;
    ASSERT_EQ(::mkdir(dir.path("folder").c_str(), 0755), 0);
    const std::string target = dir.path(c.target);
    try {
      write_file_atomically(target, [](buffered_file& out) { out.append("x\n"); });
      ADD_FAILURE() << "no error for " << c.target;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write '" + target + "': " + std::strerror(c.reason))
          << c.target;
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"folder"}) << c.target;
    // The listing above covers only the top level, so this looks for a temporary file left inside
    // the folder that was the target.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder"))) << c.target;
  }
}

TEST(AtomicWrite, LeavesTheTargetAloneWhenFillingFails) {
  scratch_dir dir;
  const std::string target = dir.path("out");
  mipshell_test::write_file(target, "old\n");
  EXPECT_THROW(write_file_atomically(target,
                                     [](buffered_file& out) {
                                       // Three MiB are appended before the exception, so the
                                       // failure comes after a lot of content was handed over, not
                                       // before the first byte.
                                       out.append(std::string(3 << 20, 'x'));
                                       throw std::runtime_error("formatting failed");
                                     }),
               std::runtime_error);
  // The caller gets the filler's exception, and the old content must still be there under the
  // target's name.
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"out"});
}

}  // namespace
