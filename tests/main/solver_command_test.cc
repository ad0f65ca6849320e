/*
 * Checks the text of the command line meant for a shell, and confirms the quoting by sending a
 * difficult word through a real shell with popen.
 */
#include "src/main/solver_command.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SolverCommand, HasTheSolverThenTheRedirections) {
  EXPECT_EQ(mrd::solver_command("/opt/bin/mipshell", "cplexcomp", "cplexlog"),
            "'/opt/bin/mipshell' < cplexcomp > cplexlog");
}

// Single quotes keep every character literal except the quote itself, which has to close the word,
// stand escaped and reopen it: it's becomes 'it'\''s'. Empty text becomes '' so that it still
// counts as a word.
TEST(ShellQuote, EveryCharacterStandsForItself) {
  static const struct {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"with blank", "'with blank'"},
      {"it's", "'it'\\''s'"},
      {"a\"b;c$d`e\\f", "'a\"b;c$d`e\\f'"},
      {"''", "''\\'''\\'''"},
  };
  for (const auto& c : cases) EXPECT_EQ(mrd::shell_quote(c.text), c.quoted) << c.text;
}

// The quoted word, given to a real shell, comes back unchanged.
TEST(ShellQuote, RealShellReadsTheWordBack) {
  const std::string word = "a b'c\"d;e$HOME`true`\\f\ng*";
  // The %s format adds no newline and leaves backslashes alone, so the output is the word itself.
  const std::string command = "printf '%s' " + mrd::shell_quote(word);
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string echoed;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    echoed.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(echoed, word);
}

}  // namespace
