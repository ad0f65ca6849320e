/*
 * Turns the text of a start file into a list of entries, one line at a time. read_start gathers
 * the whole file in memory, and parse_start hands the text to a StartParser made for that one
 * call. Lines of either form end in add, which checks the number and refuses a repeated name, so
 * the names in the result are distinct. The first bad line ends the reading by an exception, and
 * no partial list is returned.
 */
#include "mipshell/io/start_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "mipshell/io/file_error.h"
#include "mipshell/io/input_file.h"

namespace mipshell {

namespace {

// '\n' is not listed because parse cuts the lines at it first; '\r' is, so that a line ending in
// "\r\n" leaves nothing behind its value.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The whole of `text` as a finite number; false when it is anything else.
bool parse_value(std::string_view text, double& value) {
  if (text.empty()) return false;
  // strtod needs a terminating null, which a string_view need not have. Comparing its stop with
  // the end of the copy refuses "3x", and isfinite refuses "inf", "nan" and an overflow such as
  // "1e999".
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// Splits the code into groups of 6 bits from the low end, the lead byte telling how many follow:
// 0xE9 gives C3 A9, 0x20AC gives E2 82 AC. The caller keeps `code` at or below 0x10FFFF, so four
// bytes suffice.
void append_utf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// `text` with the entities and character references that xml_escape.h
// writes, and any other numeric reference, turned back into characters; a
// reference it does not know is kept as it stands.
std::string unescaped(std::string_view text) {
  static const struct {
    std::string_view entity;
    char character;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(text.size());
  // A single pass that never reads its own output again: "&amp;lt;" becomes "&lt;" and not "<".
  for (std::size_t k = 0; k < text.size();) {
    if (text[k] != '&') {
      out += text[k++];
      continue;
    }
    bool done = false;
    for (const auto& e : kEntities) {
      if (text.substr(k, e.entity.size()) == e.entity) {
        out += e.character;
        k += e.entity.size();
        done = true;
        break;
      }
    }
    const std::size_t end = text.find(';', k);
    if (!done && text.substr(k, 2) == "&#" && end != std::string_view::npos) {
      const bool hex = text.substr(k, 3) == "&#x";
      const std::string digits(text.substr(k + (hex ? 3 : 2), end - k - (hex ? 3 : 2)));
      char* stop = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // Digits too large for strtoul come back as ULONG_MAX, so this limit turns them away too,
      // and the reference stays as text.
      if (!digits.empty() && *stop == '\0' && code <= 0x10FFFF) {
        append_utf8(out, code);
        k = end + 1;
        done = true;
      }
    }
    if (!done) out += text[k++];
  }
  return out;
}

// The text of attribute `name` of the element on `line`; false when the
// line has none.
bool attribute(std::string_view line, std::string_view name, std::string_view& value) {
  // The leading space keeps the key from matching the tail of a longer attribute name, as "name"
  // would in "rename=".
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = line.find(key);
  if (at == std::string_view::npos) return false;
  const std::size_t begin = at + key.size();
  const std::size_t end = line.find('"', begin);
  if (end == std::string_view::npos) return false;
  value = line.substr(begin, end - begin);
  return true;
}

// Good for one parse only: the line count and the names seen are not reset, and the file name is
// held by reference, so it must outlive the parser.
class StartParser {
 public:
  explicit StartParser(const std::string& file_name) : file_name_(file_name) {}

  [[noreturn]] void fail(const std::string& reason) const {
    throw file_error("cannot read", file_name_, "line " + std::to_string(line_) + ": " + reason);
  }

  void add(std::string name, std::string_view value_text) {
    double value = 0;
    if (!parse_value(value_text, value)) {
      fail("the value '" + std::string(value_text) + "' of '" + name + "' is not a finite number");
    }
    // Copies the name into the map, since the message below and the entry still need it.
    const auto [seen, first] = lines_.emplace(name, line_);
    if (!first) {
      fail("'" + name + "' is given a second time (first on line " + std::to_string(seen->second) +
           ")");
    }
    entries_.push_back({std::move(name), value, line_});
  }

  void xml_line(std::string_view line) {
    const std::string_view text = trimmed(line);
    // The space after the word keeps the enclosing <variables> line out.
    if (text.rfind("<variable ", 0) != 0) return;
    std::string_view name, value;
    if (!attribute(text, "name", name) || !attribute(text, "value", value)) {
      fail("a <variable> without its name=\"...\" or value=\"...\"");
    }
    // Names are compared unescaped, so "a&amp;b" and "a&#38;b" count as the same name.
    add(unescaped(name), value);
  }

  void plain_line(std::string_view line) {
    // The comment goes before the words are split: "x1 3#guess" yields "x1" and "3".
    std::string_view text = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    for (text = trimmed(text); !text.empty(); text = trimmed(text)) {
      std::size_t end = 0;
      while (end < text.size() && !is_blank(text[end])) ++end;
      words.push_back(text.substr(0, end));
      text.remove_prefix(end);
    }
    if (words.empty()) return;
    if (words.size() != 2) {
      fail("expected a name and a value, found '" +
           std::string(trimmed(line.substr(0, line.find('#')))) + "'");
    }
    add(std::string(words[0]), words[1]);
  }

  std::vector<StartEntry> parse(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    // Decided once for the whole text; a plain list that opens with a # comment stays plain.
    const bool xml = first != std::string_view::npos && text[first] == '<';
    while (!text.empty()) {
      ++line_;
      const std::size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      // A last line without '\n' is still read, while a final '\n' adds no empty line to the
      // count.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (xml) {
        xml_line(line);
      } else {
        plain_line(line);
      }
    }
    return std::move(entries_);
  }

 private:
  const std::string& file_name_;
  long long line_ = 0;
  std::vector<StartEntry> entries_;
  std::unordered_map<std::string, long long> lines_;
};

}  // namespace

std::vector<StartEntry> parse_start(std::string_view text, const std::string& file_name) {
  return StartParser(file_name).parse(text);
}

std::vector<StartEntry> read_start(const std::string& path) {
  InputFile file(path);
  std::string text;
  char block[1 << 16];
  while (const std::size_t got = file.read(block, sizeof block)) text.append(block, got);
  return parse_start(text, path);
}

}  // namespace mipshell
