/*
 * Copies text in runs of plain characters with an entity between runs, so text without special
 * characters costs one append.
 */
#include "xml_escape.h"

namespace mipshell {

void append_xml_escaped(std::string& out, std::string_view text) {
  std::size_t plain_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&apos;";
        break;
      default:
        // Continues the loop, not the switch: in a<b, the run a is appended at i = 1 and
        // plain_start becomes 2.
        continue;
    }
    out.append(text, plain_start, i - plain_start);
    out += entity;
    plain_start = i + 1;
  }
  out.append(text, plain_start, std::string_view::npos);
}

}  // namespace mipshell
