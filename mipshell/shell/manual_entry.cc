#include "mipshell/shell/manual_entry.h"

#include <vector>

namespace mipshell {

namespace {

constexpr std::size_t kWidth = 79;
constexpr std::size_t kIndent = 7;

// The text of a line's escapes: \- a hyphen, \(lq and \(rq quotes, \(em a
// dash, \e a backslash, "\ " a blank; font changes (\fB, \fI, \fP, \fR), \%
// and \& show nothing. `joined` tells whether the line ends in \c, which
// joins the next line to it without a blank.
std::string unescaped(std::string_view text, bool& joined) {
  std::string out;
  joined = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == '-' || next == ' ') {
      out += next == '-' ? '-' : ' ';
    } else if (next == 'e') {
      out += '\\';
    } else if (next == 'f') {
      ++i;  // the font's letter
    } else if (next == '(' && i + 2 < text.size()) {
      const std::string_view name = text.substr(i + 1, 2);
      out += name == "lq" ? "\"" : name == "rq" ? "\"" : name == "em" ? "--" : "";
      i += 2;
    } else if (next == 'c' && i + 1 == text.size()) {
      joined = true;
    }
  }
  return out;
}

// The arguments of a macro line: words between blanks, or in double quotes.
std::vector<std::string_view> macro_arguments(std::string_view text) {
  std::vector<std::string_view> args;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
    } else if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      const std::size_t stop = end == std::string_view::npos ? text.size() : end;
      args.push_back(text.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else {
      std::size_t end = i;
      while (end < text.size() && text[end] != ' ') ++end;
      args.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return args;
}

// The text a line adds: a text line as it stands, a font macro's arguments
// (those of .B and .I with blanks between them, those of .BR, .IR and the
// like run together).
std::string line_text(std::string_view line) {
  if (line.empty() || line.front() != '.') return std::string(line);
  const std::size_t blank = line.find(' ');
  const std::string_view macro = line.substr(1, blank == std::string_view::npos ? 0 : blank - 1);
  if (blank == std::string_view::npos) return "";
  std::string out;
  const bool spaced = macro == "B" || macro == "I";
  for (const std::string_view arg : macro_arguments(line.substr(blank + 1))) {
    if (spaced && !out.empty()) out += ' ';
    out.append(arg);
  }
  return out;
}

// Fills the words of `text` into lines of kWidth columns, each after kIndent
// blanks.
void fill(std::string& out, std::string_view text) {
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(i, end - i);
    if (column > 0 && column + 1 + word.size() > kWidth) {
      out += '\n';
      column = 0;
    }
    if (column == 0) {
      out.append(kIndent, ' ');
      column = kIndent;
    } else {
      out += ' ';
      ++column;
    }
    out.append(word);
    column += word.size();
    i = end;
  }
  if (column > 0) out += '\n';
}

// The page's lines.
std::vector<std::string_view> lines_of(std::string_view page) {
  std::vector<std::string_view> lines;
  while (!page.empty()) {
    const std::size_t end = page.find('\n');
    lines.push_back(page.substr(0, end));
    if (end == std::string_view::npos) break;
    page.remove_prefix(end + 1);
  }
  return lines;
}

// One entry, from the line after .TP up to the next .TP or .SH.
std::string rendered_entry(const std::vector<std::string_view>& lines, std::size_t& k) {
  std::string out = "  ";
  std::string tag;
  bool joined = true;
  // The tag: its first line, and those that \c joins to it.
  while (k < lines.size() && joined) {
    tag += unescaped(line_text(lines[k++]), joined);
  }
  out += tag + '\n';
  std::string paragraph;
  bool example = false;
  for (; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    if (line.rfind(".TP", 0) == 0 || line.rfind(".SH", 0) == 0) break;
    if (line.rfind(".EX", 0) == 0 || line.rfind(".EE", 0) == 0 || line.rfind(".PP", 0) == 0 ||
        line.rfind(".IP", 0) == 0) {
      fill(out, paragraph);
      paragraph.clear();
      if (!out.empty() && out.back() == '\n' && out.size() > 1 && out[out.size() - 2] != '\n') {
        out += '\n';
      }
      example = line.rfind(".EX", 0) == 0;
      continue;
    }
    if (line.rfind(".RS", 0) == 0 || line.rfind(".RE", 0) == 0) continue;
    const std::string text = unescaped(line_text(line), joined);
    if (example) {
      out.append(kIndent + 2, ' ').append(text).append("\n");
      continue;
    }
    paragraph += text;
    if (!joined) paragraph += ' ';
  }
  fill(out, paragraph);
  return out;
}

}  // namespace

std::string manual_entries(std::string_view page, std::string_view command) {
  const std::vector<std::string_view> lines = lines_of(page);
  std::string out;
  bool commands = false;
  for (std::size_t k = 0; k < lines.size();) {
    const std::string_view line = lines[k++];
    if (line.rfind(".SH", 0) == 0) commands = line == ".SH COMMANDS";
    if (!commands || line != ".TP" || k == lines.size()) continue;
    bool joined = false;
    const std::string tag = unescaped(line_text(lines[k]), joined);
    const std::string_view first = std::string_view(tag).substr(0, tag.find_first_of(" ,"));
    if (first != command) continue;
    if (!out.empty()) out += '\n';
    out += rendered_entry(lines, k);
  }
  return out;
}

}  // namespace mipshell
