// The one form of an error about a file: the file, what failed and, where
// the system gave one, the reason, each after ": ".
#include "shared/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(FileError, NamesTheFileWhatFailedAndTheReason) {
  static const struct {
    const char* action;
    const char* file;
    const char* reason;  // null: the system gave none
    const char* message;
  } kCases[] = {
      {"cannot write", "out/sol", "No such file or directory",
       "out/sol: cannot write: No such file or directory"},
      {"cannot read", "m.lp", "line 1, column 1: found 'x'",
       "m.lp: cannot read: line 1, column 1: found 'x'"},
      {"cannot open for writing", "cplexres", nullptr, "cplexres: cannot open for writing"},
      {"cannot write", "", "", ": cannot write: "},
  };
  for (const auto& c : kCases) {
    const std::runtime_error error = c.reason != nullptr
                                         ? mrd::file_error(c.action, c.file, c.reason)
                                         : mrd::file_error(c.action, c.file);
    EXPECT_STREQ(error.what(), c.message) << c.file << " " << c.action;
  }
}

TEST(FileError, ErrnoTextIsTheSystemsDescription) {
  static const struct {
    int error_number;
    const char* text;
  } kCases[] = {
      {ENOENT, "No such file or directory"},
      {EISDIR, "Is a directory"},
      {EFBIG, "File too large"},
  };
  for (const auto& c : kCases) EXPECT_EQ(mrd::errno_text(c.error_number), c.text) << c.error_number;
}

}  // namespace
