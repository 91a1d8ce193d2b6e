// platform/ParseError.hpp — source positions and the errors of the parser
// combinators (platform/Parse.hpp).
//
// A `SourcePos` is a source name, a line and a column, both counted from 1.
// Reading a character moves it: a newline goes to column 1 of the next line,
// a tab to the next tab stop (columns 1, 9, 17, ...: column c becomes
// c + 8 - (c - 1) mod 8), every other character one column on. Positions
// compare by source name (code point by code point), then line, then column.
//
// A `ParseError` is a position and an ordered list of messages of four kinds:
//   SysUnExpect  the item found by a character-reading step ("" = end of input)
//   UnExpect     an item found by an explicit check (`unexpected`, `notFollowedBy`)
//   Expect       what would have been accepted (normally a label)
//   Message      a free text (`fail`)
// `errorMessages()` lists them in that order of kinds, each kind in the order
// its messages came. An error without messages is blank: it carries only a
// position.
//
//   ParseError e(SourcePos(U"input"), {{MessageKind::SysUnExpect, "\"x\""},
//                                      {MessageKind::Expect, "digit"}});
//   platform::show(e);   // "\"input\" (line 1, column 1):\nunexpected \"x\"\nexpecting digit"
//
// The text form (`platform::show`) is the position, `"name" (line L, column
// C):` or `(line L, column C):` for an empty name, then one line per part:
//   unexpected X           the first SysUnExpect ("end of input" for an empty
//                          one), only when there is no UnExpect item;
//   unexpected A, B or C   the UnExpect items;
//   expecting A, B or C    the Expect items;
//   one line per Message item.
// Within each kind empty texts and repeated texts are dropped; the lists keep
// the order of the messages. An error with nothing to say reads
// "unknown parse error" after the position. The source name is written as
// given (UTF-8), the found items as the steps wrote them.
//
// Thread-safety: plain immutable values; copies share the source name.
#pragma once

#include <platform/Show.hpp>
#include <platform_parse/export.hpp>

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::parse {

class PLATFORM_PARSE_API SourcePos {
 public:
  /// No source name, line 1, column 1.
  SourcePos() = default;
  explicit SourcePos(std::u32string_view sourceName, std::int64_t line = 1, std::int64_t column = 1);

  const std::u32string& sourceName() const noexcept;
  std::int64_t sourceLine() const noexcept { return line_; }
  std::int64_t sourceColumn() const noexcept { return column_; }

  /// Moves the position over one character read.
  void advance(char32_t c) noexcept;

  friend PLATFORM_PARSE_API bool operator==(const SourcePos& a, const SourcePos& b) noexcept;
  friend PLATFORM_PARSE_API std::strong_ordering operator<=>(const SourcePos& a, const SourcePos& b) noexcept;

 private:
  std::shared_ptr<const std::u32string> name_;  // null for the empty name; shared by all copies
  std::int64_t line_ = 1;
  std::int64_t column_ = 1;
};

/// The position after reading c at pos.
PLATFORM_PARSE_API SourcePos updatePosChar(SourcePos pos, char32_t c);

enum class MessageKind : std::uint8_t { SysUnExpect, UnExpect, Expect, Message };

struct Message {
  MessageKind kind;
  std::string text;  // UTF-8
  friend bool operator==(const Message&, const Message&) = default;
};

class PLATFORM_PARSE_API ParseError {
 public:
  /// A blank error at the start of a nameless source.
  ParseError() = default;
  explicit ParseError(SourcePos pos, std::vector<Message> messages = {});

  const SourcePos& errorPos() const noexcept { return pos_; }
  /// The messages ordered by kind, each kind in the order its messages came.
  std::vector<Message> errorMessages() const;
  /// True for a blank error (no messages).
  bool errorIsUnknown() const noexcept { return messages_.empty(); }

  /// Adds a message after the others of its kind.
  void addErrorMessage(Message m);
  /// The label rule: every Expect message removed, then Expect `label` put in
  /// front of the others.
  void setExpect(std::string label);

  /// Equal positions and equal messages, kind by kind.
  friend PLATFORM_PARSE_API bool operator==(const ParseError& a, const ParseError& b);
  friend PLATFORM_PARSE_API ParseError mergeError(ParseError a, ParseError b);

 private:
  SourcePos pos_;
  std::vector<Message> messages_;
};

/// Merges two errors: a blank one gives way to one with messages; otherwise
/// the later position wins, and at equal positions the messages of a come
/// first, then those of b (kind by kind).
PLATFORM_PARSE_API ParseError mergeError(ParseError a, ParseError b);

/// The text forms described above.
PLATFORM_PARSE_API void showSourcePos(std::string& out, const SourcePos& pos);
PLATFORM_PARSE_API void showParseError(std::string& out, const ParseError& e);

}  // namespace platform::parse

template <>
struct platform::Show<platform::parse::SourcePos> {
  static void showsPrec(std::string& o, int, const platform::parse::SourcePos& p) {
    platform::parse::showSourcePos(o, p);
  }
};
template <>
struct platform::Show<platform::parse::ParseError> {
  static void showsPrec(std::string& o, int, const platform::parse::ParseError& e) {
    platform::parse::showParseError(o, e);
  }
};
