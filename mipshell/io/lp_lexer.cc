/*
 * Turns LP text into tokens on demand. peek() has scan() fill a ring of four slots; scan() skips
 * blanks and comments, then reads a word, a number or an operator, and fill() brings in more of
 * the file whenever the bytes in hand run out. Since fill() moves the unread bytes to the front of
 * the block, the start of a line is kept as a file offset. text_follows(), colon_follows() and
 * sense_follows() look at the raw bytes after the last token scanned, so their answers depend on
 * how many tokens have been looked ahead.
 */
#include "mipshell/io/lp_lexer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "mipshell/io/file_error.h"

namespace mipshell {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

enum : std::uint8_t { kNameStart = 1, kNameChar = 2, kDigit = 4 };

// The classes of the bytes: a name holds letters, digits and the symbols
// below, and begins with neither a digit nor a period; brackets may stand
// inside a name (x[1,2]) but not at its start, where one opens a quadratic
// term.
constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] = kNameStart | kNameChar;
  for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<std::size_t>(c)] = kNameStart | kNameChar;
  for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = kNameChar | kDigit;
  // The view leaves out the literal's closing zero byte, so a NUL in the input has no class and
  // becomes a token of kind other, as do bytes from 0x80 on.
  for (const char c : std::string_view("!\"#$%&()/,;?@_`'{}|~")) {
    classes[static_cast<unsigned char>(c)] = kNameStart | kNameChar;
  }
  classes['.'] = kNameChar;
  classes['['] = kNameChar;
  classes[']'] = kNameChar;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kClasses = make_classes();

bool has_class(int c, std::uint8_t cls) {
  // The -1 that byte_at() gives at the end of the input belongs to no class, so loops over a class
  // stop there.
  return c >= 0 && (kClasses[static_cast<std::size_t>(c)] & cls) != 0;
}

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

int lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

}  // namespace

// With at_end_ set from the start, fill() returns before it touches file_ or block_, which stay
// null here.
LpLexer::LpLexer(std::string_view text, std::string file_name)
    : file_name_(std::move(file_name)), data_(text.data()), size_(text.size()), at_end_(true) {}

LpLexer::LpLexer(InputFile& file, std::string file_name)
    : file_name_(std::move(file_name)), file_(&file), block_(new char[kBlockSize]) {
  data_ = block_.get();
}

void LpLexer::fail_at(std::int64_t line, std::int64_t column, std::string_view reason) const {
  std::string text = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
  text.append(reason);
  throw file_error("cannot read", file_name_, text);
}

// Here k must stay below kBlockSize: with the block full, the read would have room for 0 bytes and
// its result of 0 would be taken for the end of the file. The look-ahead over blanks is capped by
// kMaxBlanksAhead, far below that.
bool LpLexer::fill(std::size_t k) {
  if (at_end_) return false;
  // Saved before the move can drop every byte: last_line() needs it when the final read finds
  // nothing and size_ is 0.
  if (size_ > 0) last_byte_ = data_[size_ - 1];
  if (pos_ > 0) {
    std::memmove(block_.get(), block_.get() + pos_, size_ - pos_);
    // offset_ grows by what pos_ loses, so their sum stays the same place in the file and
    // line_begin_ holds across blocks.
    offset_ += static_cast<std::int64_t>(pos_);
    size_ -= pos_;
    pos_ = 0;
  }
  while (size_ <= k && !at_end_) {
    const std::size_t got = file_->read(block_.get() + size_, kBlockSize - size_);
    if (got > 0) {
      size_ += got;
    } else {
      at_end_ = true;
    }
  }
  return size_ > k;
}

void LpLexer::advance(std::size_t n) {
  pos_ += n;
  line_start_ = false;
}

void LpLexer::skip_blanks_and_comments() {
  for (;;) {
    const int c = byte_at(0);
    if (is_blank(c)) {
      ++pos_;
    } else if (c == '\n') {
      ++pos_;
      ++line_;
      line_begin_ = offset_ + static_cast<std::int64_t>(pos_);
      line_start_ = true;
    } else if (c == '\\') {
      // A comment runs to the end of its line; the line end itself counts.
      for (;;) {
        const void* found = std::memchr(data_ + pos_, '\n', size_ - pos_);
        if (found != nullptr) {
          pos_ = static_cast<std::size_t>(static_cast<const char*>(found) - data_);
          break;
        }
        // The rest of the block is comment; marking it as read lets fill() drop it, so a comment
        // may be longer than a block.
        pos_ = size_;
        if (!fill(0)) break;
      }
    } else {
      return;
    }
  }
}

void LpLexer::scan_word(LpTokenData& token) {
  for (;;) {
    // The name's characters that the buffer holds, taken at once.
    std::size_t n = 0;
    while (pos_ + n < size_ &&
           (kClasses[static_cast<unsigned char>(data_[pos_ + n])] & kNameChar) != 0) {
      ++n;
    }
    const std::size_t room = kLpMaxTokenLength - token.text.size();
    // Copied before fill() can drop the bytes. With 250 characters held and 10 more here, 5 are
    // added and the name is refused; one of exactly 255 passes.
    token.text.append(data_ + pos_, std::min(n, room));
    if (n > room) {
      fail_at(token.line, token.column,
              "the name '" + token.text.substr(0, 20) + "...' is longer than " +
                  std::to_string(kLpMaxTokenLength) + " characters");
    }
    pos_ += n;
    // A name that reaches the buffer's end may go on in the next block.
    if (pos_ < size_ || !fill(0)) return;
  }
}

void LpLexer::scan_number(LpTokenData& token) {
  auto take = [&](int c) {
    if (token.text.size() == kLpMaxTokenLength) {
      fail_at(token.line, token.column,
              "the number '" + token.text.substr(0, 20) + "...' is longer than " +
                  std::to_string(kLpMaxTokenLength) + " characters");
    }
    token.text += static_cast<char>(c);
    ++pos_;
  };
  while (has_class(byte_at(0), kDigit)) take(byte_at(0));
  if (byte_at(0) == '.') {
    take('.');
    while (has_class(byte_at(0), kDigit)) take(byte_at(0));
  }
  // An exponent only where digits follow the e: in "2ex" the number is 2.
  const int e = byte_at(0);
  if (e == 'e' || e == 'E') {
    const int after = byte_at(1);
    // The digit is sought at place 2 in "e+5" and at place 1 in "e5"; nothing is taken before it
    // is found.
    const std::size_t digit_at = after == '+' || after == '-' ? 2 : 1;
    if (has_class(byte_at(digit_at), kDigit)) {
      take(e);
      if (digit_at == 2) take(after);
      while (has_class(byte_at(0), kDigit)) take(byte_at(0));
    }
  }
}

void LpLexer::scan(LpTokenData& token) {
  skip_blanks_and_comments();
  token.text.clear();
  token.line = line_;
  // With a line beginning at offset 10, a token at offset 12 gets column 3.
  token.column = offset_ + static_cast<std::int64_t>(pos_) - line_begin_ + 1;
  token.line_start = line_start_;
  line_start_ = false;
  const int c = byte_at(0);
  if (c < 0) {
    token.kind = LpToken::end_of_file;
    return;
  }
  if (has_class(c, kNameStart)) {
    token.kind = LpToken::word;
    scan_word(token);
    return;
  }
  if (has_class(c, kDigit) || (c == '.' && has_class(byte_at(1), kDigit))) {
    token.kind = LpToken::number;
    scan_number(token);
    return;
  }
  std::size_t length = 1;
  // Must come before data_ + pos_ is used below: it may call fill(), which moves the bytes and
  // joins an operator split between two blocks.
  const int next = byte_at(1);
  switch (c) {
    case '+':
      token.kind = LpToken::plus;
      break;
    case '-':
      token.kind = next == '>' ? LpToken::arrow : LpToken::minus;
      length = next == '>' ? 2 : 1;
      break;
    case '<':
      token.kind = LpToken::less_equal;
      length = next == '=' ? 2 : 1;
      break;
    case '>':
      token.kind = LpToken::greater_equal;
      length = next == '=' ? 2 : 1;
      break;
    case '=':
      token.kind = next == '<'   ? LpToken::less_equal
                   : next == '>' ? LpToken::greater_equal
                                 : LpToken::equal;
      length = next == '<' || next == '>' ? 2 : 1;
      break;
    case ':':
      token.kind = next == ':' ? LpToken::double_colon : LpToken::colon;
      length = next == ':' ? 2 : 1;
      break;
    case '[':
      token.kind = LpToken::open_bracket;
      break;
    default:
      token.kind = LpToken::other;
      break;
  }
  token.text.assign(data_ + pos_, length);
  pos_ += length;
}

// A k above 3 would overwrite the slot of the next token. A returned reference holds until its
// slot is scanned again, which peek(3) may do right after next().
const LpTokenData& LpLexer::peek(int k) {
  while (count_ <= k) {
    scan(ahead_[(first_ + count_) & 3]);
    ++count_;
  }
  return ahead_[(first_ + k) & 3];
}

void LpLexer::next() {
  peek(0);
  first_ = (first_ + 1) & 3;
  --count_;
}

std::int64_t LpLexer::last_line() const {
  const char last = size_ > 0 ? data_[size_ - 1] : last_byte_;
  return last == '\n' ? line_ - 1 : line_;
}

// The blanks looked over for the word after a keyword; the rest of a longer
// run of blanks is skipped as any blanks are.
constexpr std::size_t kMaxBlanksAhead = 4096;

bool LpLexer::text_follows(std::string_view text, bool consume) {
  std::size_t at = 0;
  while (at < kMaxBlanksAhead && is_blank(byte_at(at))) ++at;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(byte_at(at + i)) != static_cast<unsigned char>(text[i])) return false;
  }
  // Keeps "subject total" from being read as "subject to".
  if (has_class(byte_at(at + text.size()), kNameStart)) return false;
  if (consume) advance(at + text.size());
  return true;
}

bool LpLexer::colon_follows() {
  std::size_t at = 0;
  while (at < kMaxBlanksAhead && is_blank(byte_at(at))) ++at;
  return byte_at(at) == ':' && byte_at(at + 1) != ':';
}

bool LpLexer::sense_follows() {
  std::size_t at = 0;
  while (at < kMaxBlanksAhead && is_blank(byte_at(at))) ++at;
  const int c = byte_at(at);
  return c == '<' || c == '>' || c == '=';
}

}  // namespace mipshell
