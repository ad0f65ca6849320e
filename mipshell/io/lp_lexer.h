// The tokens of the LP text format, read in one pass from a file in blocks
// of 1 MiB or from text in memory, so that a file is never held whole. The
// lexer knows the characters of names and numbers, the operators and the
// comments; which word is a keyword is for the reader to decide, from where
// the word stands (the lexer tells whether it is the first on its line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mipshell/io/input_file.h"

namespace mipshell {

enum class LpToken : std::uint8_t {
  word,           // a name or a keyword: letters, digits and the name symbols
  number,         // an unsigned numeric constant: 12, 1.5, .5, 3e2, 1.5E-3
  plus,           // +
  minus,          // -
  less_equal,     // <, <=, =<
  greater_equal,  // >, >=, =>
  equal,          // =
  colon,          // :
  double_colon,   // ::
  arrow,          // ->
  open_bracket,   // [ where a term may start
  other,          // any other character: one byte that fits nowhere
  end_of_file,
};

// One token with where it starts (line and column counted from 1, the
// column in bytes) and its text as it stands in the file.
struct LpTokenData {
  LpToken kind = LpToken::end_of_file;
  bool line_start = false;  // the first token on its line
  std::int64_t line = 1;
  std::int64_t column = 1;
  std::string text;
};

// The longest name or number the lexer takes, in characters.
constexpr std::size_t kLpMaxTokenLength = 255;

class LpLexer {
 public:
  // Reads `text` held in memory; `text` must outlive the lexer. `file_name` names
  // the input in error messages.
  LpLexer(std::string_view text, std::string file_name);
  // Reads from `file` (owned by the caller) in blocks.
  LpLexer(InputFile& file, std::string file_name);

  // The token `k` places ahead (0 is the next one, up to 3), read when first
  // looked at. Throws a file_error ("<file>: cannot read: <reason>") when
  // the file cannot be read or a name or number is longer than
  // kLpMaxTokenLength.
  const LpTokenData& peek(int k = 0);

  // Drops the next token.
  void next();

  // Tells whether, after blanks on the same line, the input goes on with
  // `text` (compared in any case; `text` given in lower case) followed by no
  // letter or name symbol (a digit may follow: "Subject To1e-3x" is
  // "Subject To" and a term, as older readers take it). Looks at the bytes
  // after the last token looked at; consumes `text` when `consume` is set, which
  // is allowed only with no token looked ahead. For the second word of a
  // keyword ("Subject To", "Semi-continuous").
  bool text_follows(std::string_view text, bool consume);

  // Tells whether, after blanks on the same line, a single ':' follows the
  // last token looked at.
  bool colon_follows();

  // Tells whether, after blanks on the same line, a sense operator ('<', '>'
  // or '=') follows the last token looked at.
  bool sense_follows();

  // The number of tokens looked at ahead and not yet dropped.
  int ahead() const { return count_; }

  // The line of the last byte of the input (a final line end belongs to the
  // line it ends; 1 for empty input), once the end has been reached.
  std::int64_t last_line() const;

  const std::string& file_name() const { return file_name_; }

  // Throws a file_error "<file>: cannot read: line L, column C: <reason>".
  [[noreturn]] void fail_at(std::int64_t line, std::int64_t column, std::string_view reason) const;

 private:
  // The byte at offset `k` from the read position, or -1 past the end.
  int byte_at(std::size_t k) {
    if (pos_ + k < size_) return static_cast<unsigned char>(data_[pos_ + k]);
    return fill(k) ? static_cast<unsigned char>(data_[pos_ + k]) : -1;
  }
  // Makes at least `k` + 1 bytes available from the read position when the
  // input holds them; false at the end of the input.
  bool fill(std::size_t k);
  void advance(std::size_t n = 1);
  void scan(LpTokenData& token);
  void scan_word(LpTokenData& token);
  void scan_number(LpTokenData& token);
  void skip_blanks_and_comments();

  std::string file_name_;
  InputFile* file_ = nullptr;
  // The buffer of a file read in blocks, left uninitialised: a small file
  // touches only the pages it fills.
  std::unique_ptr<char[]> block_;
  const char* data_ = nullptr;
  std::size_t pos_ = 0;          // the read position within data_
  std::size_t size_ = 0;         // the bytes held in data_
  bool at_end_ = false;          // nothing more to read from the file
  std::int64_t offset_ = 0;      // the file offset of data_[0]
  std::int64_t line_ = 1;        // the line of the read position
  std::int64_t line_begin_ = 0;  // the file offset where that line begins
  bool line_start_ = true;       // no token yet on the current line
  char last_byte_ = 0;           // the input's last byte read before data_[0], if any
  LpTokenData ahead_[4];
  int first_ = 0;  // the slot of the next token in ahead_
  int count_ = 0;  // tokens looked ahead
};

}  // namespace mipshell
