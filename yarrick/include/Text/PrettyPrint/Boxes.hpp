// Text/PrettyPrint/Boxes.hpp — plain text laid out in two dimensions.
//
// A `Box` is a rectangle of characters with a fixed number of rows and
// columns. Boxes are made from strings (`text`, `char_`, `para`, `columns`),
// glued side by side (`hcat`, `beside`, `besideSpace`, `hsep`,
// `punctuateH`) or one above the other (`vcat`, `above`, `aboveSpace`,
// `vsep`, `punctuateV`) with an alignment, placed inside larger rectangles
// (`align`, `alignHoriz`, `alignVert`, `moveUp`, ...), and finally rendered:
// rendering always gives exactly `rows` lines of exactly `cols` characters,
// filling with spaces or cutting off what does not fit.
//
//   using namespace Text::PrettyPrint::Boxes;
//   Box b = hcat(bottom, std::vector<Box>{above(char_(U'a'), char_(U'b')), char_(U'c')});
//   render(b);                                   // U"a \nbc\n"
//   render(para(left, 10, U"aaaa bbbbb ccc"));   // U"aaaa bbbbb\nccc       \n"
//
// Strings are `std::u32string`: widths count code points. `text` does not
// look inside its string: a line feed is an ordinary character of its one
// row. Sizes are not validated (a box of 0 or fewer rows renders as no
// lines); a size sum that would overflow a signed 64-bit count throws
// platform::Error with kSizeOverflow.
//
// Lines are rendered on demand: `renderLine(b, i)` computes line i alone,
// touching only the boxes that reach it; `renderBox` and `render` give all,
// handing whole runs of lines to the boxes of a column. Boxes nest to any
// depth: rendering, printing (`platform::show`) and freeing run in constant
// stack.
// `columns` refuses a height of 0 or less when there are words to lay out
// (kColumnsHeight), since the columns would never end; `columnsStream`
// gives them one at a time, unending in that case.
//
// Gluing accepts a `std::vector<Box>` or any container with a
// platform::Foldable instance, in its fold order.
//
// Thread-safety: boxes are immutable values sharing their contents; any
// thread may build and render them.
#pragma once

#include <platform/Foldable.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <yarrick/export.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Text::PrettyPrint::Boxes {

inline constexpr const char* kSizeOverflow = "Text.PrettyPrint.Boxes: a box size overflows a signed 64-bit count";
inline constexpr const char* kColumnsHeight =
    "Text.PrettyPrint.Boxes.columns: a height of zero or less never ends (use columnsStream)";

enum class Alignment : std::uint8_t { AlignFirst, AlignCenter1, AlignCenter2, AlignLast };
inline constexpr Alignment top = Alignment::AlignFirst, left = Alignment::AlignFirst;
inline constexpr Alignment bottom = Alignment::AlignLast, right = Alignment::AlignLast;
inline constexpr Alignment center1 = Alignment::AlignCenter1, center2 = Alignment::AlignCenter2;

struct Blank;
struct Text_;
struct Row;
struct Col;
struct SubBox;
namespace detail {
struct ContentNode;
struct ContentAccess;
}

/// What a box holds: one of Blank, Text, Row, Col and SubBox (in this
/// order), shared by every copy. The payload of Text is `Text_`, so that it
/// does not hide the namespace `Text` where this one is used.
class Content {
 public:
  /// Blank.
  YARRICK_API Content();
  YARRICK_API Content(Blank);
  YARRICK_API Content(Text_);
  YARRICK_API Content(Row);
  YARRICK_API Content(Col);
  YARRICK_API Content(SubBox);
  /// Copies share the node; a move copies too, so no Content is ever empty.
  Content(const Content&) = default;
  Content& operator=(const Content&) = default;
  /// The constructor number, 0 (Blank) to 4 (SubBox).
  YARRICK_API std::size_t ctor() const noexcept;
  /// The payload when it is a C, else null.
  template <class C>
  const C* as() const noexcept;
  const detail::ContentNode& node() const noexcept { return *node_; }

 private:
  friend struct detail::ContentAccess;
  std::shared_ptr<const detail::ContentNode> node_;
};

struct Box {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  Content content;

  /// nullBox.
  Box() = default;
  Box(std::int64_t r, std::int64_t c, Content ct) : rows(r), cols(c), content(std::move(ct)) {}
  /// A string literal is a box: `text` of it.
  YARRICK_API Box(std::u32string_view s);
  Box(const char32_t* s) : Box(std::u32string_view(s)) {}
};

struct Blank {};
struct Text_ {
  std::u32string text;
};
struct Row {
  std::vector<Box> boxes;
};
struct Col {
  std::vector<Box> boxes;
};
struct SubBox {
  Alignment horizontal;
  Alignment vertical;
  Box box;
};

namespace detail {
struct ContentNode {
  std::variant<Blank, Text_, Row, Col, SubBox> v;
  /// For Col: the line after each box's last (boxes of 0 or fewer rows add none).
  std::vector<std::int64_t> colEnds;
};
}  // namespace detail

template <class C>
const C* Content::as() const noexcept {
  return std::get_if<C>(&node_->v);
}

inline std::int64_t rows(const Box& b) noexcept { return b.rows; }
inline std::int64_t cols(const Box& b) noexcept { return b.cols; }
inline const Content& content(const Box& b) noexcept { return b.content; }

// ---- constructors ------------------------------------------------------------------

/// 0 rows, 0 columns, Blank.
YARRICK_API Box nullBox();
YARRICK_API Box emptyBox(std::int64_t r, std::int64_t c);
YARRICK_API Box char_(char32_t c);
/// 1 row, as many columns as s has characters.
YARRICK_API Box text(std::u32string_view s);

// ---- gluing --------------------------------------------------------------------------

/// Side by side: the widths summed, the tallest height (never below 0);
/// each box placed vertically by a within the full height.
YARRICK_API Box hcat(Alignment a, const std::vector<Box>& bs);
/// One above the other: the heights summed, the widest width (never below
/// 0); each box placed horizontally by a within the full width.
YARRICK_API Box vcat(Alignment a, const std::vector<Box>& bs);
YARRICK_API Box hsep(std::int64_t sep, Alignment a, const std::vector<Box>& bs);
YARRICK_API Box vsep(std::int64_t sep, Alignment a, const std::vector<Box>& bs);
YARRICK_API Box punctuateH(Alignment a, const Box& p, const std::vector<Box>& bs);
YARRICK_API Box punctuateV(Alignment a, const Box& p, const std::vector<Box>& bs);

template <class F>
concept BoxContainer = !std::is_same_v<std::remove_cvref_t<F>, std::vector<Box>> && requires(const F& f) {
  { platform::toList(f) } -> std::same_as<std::vector<Box>>;
};
template <BoxContainer F>
Box hcat(Alignment a, const F& bs) {
  return hcat(a, platform::toList(bs));
}
template <BoxContainer F>
Box vcat(Alignment a, const F& bs) {
  return vcat(a, platform::toList(bs));
}
template <BoxContainer F>
Box hsep(std::int64_t sep, Alignment a, const F& bs) {
  return hsep(sep, a, platform::toList(bs));
}
template <BoxContainer F>
Box vsep(std::int64_t sep, Alignment a, const F& bs) {
  return vsep(sep, a, platform::toList(bs));
}
template <BoxContainer F>
Box punctuateH(Alignment a, const Box& p, const F& bs) {
  return punctuateH(a, p, platform::toList(bs));
}
template <BoxContainer F>
Box punctuateV(Alignment a, const Box& p, const F& bs) {
  return punctuateV(a, p, platform::toList(bs));
}

/// `<>`: hcat top of the two.
YARRICK_API Box beside(const Box& l, const Box& r);
/// `<+>`: hcat top with one blank column between.
YARRICK_API Box besideSpace(const Box& l, const Box& r);
/// `//`: vcat left of the two.
YARRICK_API Box above(const Box& t, const Box& b);
/// `/+/`: vcat left with one blank row between.
YARRICK_API Box aboveSpace(const Box& t, const Box& b);

// ---- alignment wrappers ------------------------------------------------------------------

YARRICK_API Box align(Alignment ah, Alignment av, std::int64_t r, std::int64_t c, const Box& b);
YARRICK_API Box alignHoriz(Alignment a, std::int64_t c, const Box& b);
YARRICK_API Box alignVert(Alignment a, std::int64_t r, const Box& b);
/// n blank rows below.
YARRICK_API Box moveUp(std::int64_t n, const Box& b);
/// n blank rows above.
YARRICK_API Box moveDown(std::int64_t n, const Box& b);
/// n blank columns to the right.
YARRICK_API Box moveLeft(std::int64_t n, const Box& b);
/// n blank columns to the left.
YARRICK_API Box moveRight(std::int64_t n, const Box& b);

// ---- paragraphs and columns --------------------------------------------------------------

struct Word {
  std::int64_t wLen;
  std::u32string getWord;
};
struct Line {
  std::int64_t lLen;
  std::vector<Word> getWords;  // the most recently added first
};
/// The one constructor `Block`.
struct ParaContent {
  std::vector<Line> fullLines;  // the most recently completed first
  Line lastLine;
};
struct Para {
  std::int64_t paraWidth;
  ParaContent paraContent;
};

/// The words of s (cut at white space) filled greedily into lines of at
/// most n characters; a single longer word is cut to n.
YARRICK_API std::vector<std::u32string> flow(std::int64_t n, std::u32string_view s);
/// The flowed lines as a box as wide as its longest line, each line placed by a.
YARRICK_API Box para(Alignment a, std::int64_t n, std::u32string_view s);
/// The flowed lines in columns of h rows each.
YARRICK_API std::vector<Box> columns(Alignment a, std::int64_t w, std::int64_t h, std::u32string_view s);
/// The same columns one at a time (nothing after the last); with h <= 0 and
/// any words, unending columns of h rows and 0 columns.
YARRICK_API std::function<std::optional<Box>()> columnsStream(Alignment a, std::int64_t w, std::int64_t h,
                                                             std::u32string_view s);

// ---- rendering ----------------------------------------------------------------------------

/// Line i (0 <= i < rows) of the box: exactly max(cols, 0) characters.
/// Outside the rows: the empty string.
YARRICK_API std::u32string renderLine(const Box& b, std::int64_t i);
/// All rows lines.
YARRICK_API std::vector<std::u32string> renderBox(const Box& b);
/// The lines, each followed by a line feed.
YARRICK_API std::u32string render(const Box& b);
/// Writes `render(b)` to standard output as UTF-8.
YARRICK_API void printBox(const Box& b);

}  // namespace Text::PrettyPrint::Boxes

template <>
struct platform::Show<::Text::PrettyPrint::Boxes::Alignment> {
  YARRICK_API static void showsPrec(std::string& o, int p, ::Text::PrettyPrint::Boxes::Alignment a);
};
template <>
struct platform::Show<::Text::PrettyPrint::Boxes::Box> {
  YARRICK_API static void showsPrec(std::string& o, int p, const ::Text::PrettyPrint::Boxes::Box& b);
};
template <>
struct platform::Show<::Text::PrettyPrint::Boxes::Content> {
  YARRICK_API static void showsPrec(std::string& o, int p, const ::Text::PrettyPrint::Boxes::Content& c);
};
template <>
struct platform::Read<::Text::PrettyPrint::Boxes::Alignment> {
  YARRICK_API static platform::Parses<::Text::PrettyPrint::Boxes::Alignment> readsPrec(int p, platform::ReadCursor at);
};
