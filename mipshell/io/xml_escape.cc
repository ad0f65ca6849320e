#include "mipshell/io/xml_escape.h"

namespace mipshell {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two or more bytes at the
// start of `text`, or 0 when there is none; then `*bad` is set to the length of
// its maximal ill-formed part (at least 1), which one U+FFFD replaces.
std::size_t sequence_length(std::string_view text, std::size_t* bad) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  unsigned char low = 0x80;  // the range the second byte must lie in
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    *bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char byte = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    const bool fits = i == 1 ? byte >= low && byte <= high : is_continuation(byte);
    if (!fits) {
      *bad = i;
      return 0;
    }
  }
  return length;
}

// Tells whether the sequence is U+FFFE or U+FFFF, which XML 1.0 does not allow.
bool is_noncharacter(std::string_view sequence) {
  return sequence.size() == 3 && sequence[0] == '\xEF' && sequence[1] == '\xBF' &&
         (sequence[2] == '\xBE' || sequence[2] == '\xBF');
}

}  // namespace

void append_xml_escaped(std::string& out, std::string_view text) {
  std::size_t plain_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::string_view substitute;
    std::size_t consumed = 1;
    if (c >= 0x80) {
      std::size_t bad = 0;
      const std::size_t length = sequence_length(text.substr(i), &bad);
      if (length > 0 && !is_noncharacter(text.substr(i, length))) {
        i += length;
        continue;
      }
      substitute = kReplacement;
      consumed = length > 0 ? length : bad;
    } else {
      switch (c) {
        case '&':
          substitute = "&amp;";
          break;
        case '<':
          substitute = "&lt;";
          break;
        case '>':
          substitute = "&gt;";
          break;
        case '"':
          substitute = "&quot;";
          break;
        case '\'':
          substitute = "&apos;";
          break;
        case '\t':
          substitute = "&#9;";
          break;
        case '\n':
          substitute = "&#10;";
          break;
        case '\r':
          substitute = "&#13;";
          break;
        default:
          if (c >= 0x20) {  // DEL too: XML 1.0 allows it
            ++i;
            continue;
          }
          substitute = kReplacement;  // the other C0 controls
          break;
      }
    }
    out.append(text, plain_start, i - plain_start);
    out += substitute;
    i += consumed;
    plain_start = i;
  }
  out.append(text, plain_start, std::string_view::npos);
}

}  // namespace mipshell
