// Escaping of names placed in XML attribute values.
#include "xml_escape.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlEscape, ReplacesTheFiveSpecialCharacters) {
  static const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a&b", "a&amp;b"},
      {"<x>", "&lt;x&gt;"},
      {"q\"x\"", "q&quot;x&quot;"},
      {"it's", "it&apos;s"},
      {"&&", "&amp;&amp;"},
      {"&lt;", "&amp;lt;"},
      {"plain_name.1", "plain_name.1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    mipshell::append_xml_escaped(out, c.text);
    EXPECT_EQ(out, c.escaped) << c.text;
  }
}

TEST(XmlEscape, AppendsToWhatIsThere) {
  std::string out = "name=\"";
  mipshell::append_xml_escaped(out, "x&");
  EXPECT_EQ(out, "name=\"x&amp;");
}

}  // namespace
