// Escaping of names placed in XML attribute values: entities, references for
// the blanks a parser would normalise, and U+FFFD for whatever XML 1.0 does
// not allow, so that any bytes at all give a well-formed document.
#include "xml_escape.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

#define FFFD "\xEF\xBF\xBD"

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

TEST(XmlEscape, KeepsWhatXmlAllowsAndReplacesTheRestVisibly) {
  static const struct {
    std::string text;
    std::string escaped;
    const char* what;
  } cases[] = {
      {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d", "blanks an attribute would lose"},
      {std::string("a\0b", 3), "a" FFFD "b", "NUL"},
      {"\x01\x08\x0B\x0C\x1B\x1F", FFFD FFFD FFFD FFFD FFFD FFFD, "other C0 controls"},
      {" ~\x7F", " ~\x7F", "space, tilde and DEL are allowed"},
      {"\xC2\x80\xC2\x9F", "\xC2\x80\xC2\x9F", "C1 controls are allowed"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "two, three and four bytes"},
      {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
       "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "U+D7FF, U+E000, U+FFFD, U+10FFFF"},
      {"\xEF\xBF\xBE|\xEF\xBF\xBF", FFFD "|" FFFD, "U+FFFE and U+FFFF"},
      {"\xED\xA0\x80", FFFD FFFD FFFD, "a surrogate"},
      {"\xC0\x80|\xC1\xBF", FFFD FFFD "|" FFFD FFFD, "overlong two-byte forms"},
      {"\xE0\x80\xAF", FFFD FFFD FFFD, "an overlong three-byte form"},
      {"\xF0\x80\x80\xAF", FFFD FFFD FFFD FFFD, "an overlong four-byte form"},
      {"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD, "beyond U+10FFFF"},
      {"\xF5|\xFE|\xFF", FFFD "|" FFFD "|" FFFD, "bytes that never occur"},
      {"a\x80"
       "b",
       "a" FFFD "b", "a stray continuation byte"},
      {"\xE2\x82", FFFD, "a sequence cut at the end"},
      {"\xE2\x82z", FFFD "z", "a sequence cut by another character"},
      {"\xF0\x9F\x98<", FFFD "&lt;", "a sequence cut by a special character"},
      {"&\xFF<\x01>", "&amp;" FFFD "&lt;" FFFD "&gt;", "all kinds together"},
  };
  for (const auto& c : cases) {
    std::string out;
    mipshell::append_xml_escaped(out, c.text);
    EXPECT_EQ(out, c.escaped) << c.what;
  }
}

TEST(XmlEscape, AppendsToWhatIsThere) {
  std::string out = "name=\"";
  mipshell::append_xml_escaped(out, "x&");
  EXPECT_EQ(out, "name=\"x&amp;");
}

// Every text of one or two bytes, and every byte before and after the lead
// bytes of the longer sequences, as attribute values: an XML parser takes
// the whole document.
TEST(XmlEscape, AnyBytesGiveWellFormedXml) {
  std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<names>\n";
  auto add = [&document](const std::string& text) {
    document += " <n v=\"";
    mipshell::append_xml_escaped(document, text);
    document += "\"/>\n";
  };
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) add({static_cast<char>(a), static_cast<char>(b)});
    for (const char* lead : {"\xE0", "\xED", "\xEF\xBF", "\xF0", "\xF4", "\xF0\x9F\x98"})
      add(lead + std::string(1, static_cast<char>(a)));
  }
  document += "</names>\n";
  mipshell_test::scratch_dir dir;
  const std::string path = dir.path("names.xml");
  mipshell_test::write_file(path, document);
  EXPECT_EQ(mipshell_test::xml_errors(path), "");
}

// The check that the scratch folder makes of the XML files left in it.
TEST(ScratchDir, FailsTheTestForAnXmlFileThatDoesNotParse) {
  EXPECT_NONFATAL_FAILURE(
      {
        mipshell_test::scratch_dir dir;
        mipshell_test::write_file(dir.path("solution"),
                                  "<?xml version=\"1.0\"?>\n<a name=\"\x01\"/>\n");
      },
      "not well-formed XML");
}

}  // namespace
