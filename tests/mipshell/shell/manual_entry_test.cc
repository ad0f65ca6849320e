// help COMMAND's text from the manual page: which entries a command gets,
// their tags, escapes and fonts, the filling of the text, and the page built
// into the program having an entry for every command.
#include "mipshell/shell/manual_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "mipshell/shell/shell.h"

namespace {

const char* const kPage =
    ".TH T 1\n"
    ".SH DESCRIPTION\n"
    ".TP\n"
    ".B read\n"
    "Not a command's entry.\n"
    ".SH COMMANDS\n"
    ".TP\n"
    ".BI read \" file \" [ lp | mps ]\n"
    "Load\n"
    ".IR file ,\n"
    "or say\n"
    ".RB \\(lq \"no model\" \\(rq .\n"
    ".TP\n"
    ".BR opt \", \" optimize\n"
    "Solve \\-\\- with \\fBbold\\fP words, \\%joined\\c\n"
    "text.\n"
    ".TP\n"
    ".BI \"set timelimit \" seconds\\c\n"
    ".RB | none\n"
    "Limit.\n"
    ".TP\n"
    ".BI \"set threads \" n\n"
    "One two three four five six seven eight nine ten eleven twelve thirteen fourteen\n"
    ".PP\n"
    "After the break.\n"
    ".SH FILES\n"
    ".TP\n"
    ".B set\n"
    "Not an entry either.\n";

TEST(ManualEntry, RendersTheEntriesOfACommand) {
  static const struct {
    const char* command;
    std::string text;
  } cases[] = {
      {"read", "  read file [lp|mps]\n       Load file, or say \"no model\".\n"},
      {"opt", "  opt, optimize\n       Solve -- with bold words, joinedtext.\n"},
      {"set",
       "  set timelimit seconds|none\n       Limit.\n\n"
       "  set threads n\n"
       "       One two three four five six seven eight nine ten eleven twelve thirteen\n"
       "       fourteen\n\n"
       "       After the break.\n"},
      {"optimize", ""},
      {"quit", ""},
      {"re", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mipshell::manual_entries(kPage, c.command), c.text) << c.command;
  }
}

TEST(ManualEntry, TheBuiltInPageHasAnEntryForEveryCommand) {
  for (const std::string_view name : mipshell::command_names()) {
    if (name == "optimize") continue;  // in the entry of opt
    const std::string text = mipshell::manual_entries(mipshell::built_in_manual(), name);
    EXPECT_EQ(text.rfind("  " + std::string(name), 0), 0u) << name << ": " << text;
    EXPECT_GT(text.size(), name.size() + 20) << name;
  }
}

}  // namespace
