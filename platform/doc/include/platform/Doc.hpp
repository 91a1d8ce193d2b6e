// platform/Doc.hpp — layout documents: text laid out in lines, with choices
// between a one-line and a broken layout decided by the page width.
//
// A `Doc` is built from text pieces with horizontal (`beside`, `besideSpace`)
// and vertical (`above`, `aboveNoOverlap`) composition, indentation (`nest`)
// and choices (`sep`, `cat`, `fsep`, `fcat`), then rendered:
//
//   namespace D = platform::doc;
//   D::Doc d = D::sep({D::text("instance Show T where"), D::nest(4, D::text("show _ = \"T\""))});
//   D::render(d);                       // one line when it fits in 100 columns
//   D::render(d, D::Style{20, 1.0});    // "instance Show T where\n    show _ = \"T\""
//
// The algebra:
// - a piece is as wide as its number of code points; `text("")` is 0 wide but
//   not `empty`. `empty` is the identity of every join, is dropped by every
//   list join, and `nest` of it is `empty`.
// - `beside(a, b)`: b's first line continues a's last line; b's further lines
//   hang at the column where b began, and a `nest` around b is ignored.
//   `besideSpace` puts one blank between the two.
// - `above(a, b)`: b below a; when b's first line starts strictly right of
//   the end of a's last line, it is put on that line instead (overlap).
//   `aboveNoOverlap` never overlaps. Nests add up and may be negative.
// - `sep`/`cat`: all items on one line (with/without blanks) when every item
//   has a one-line layout and the line fits, else all items as by `above`.
//   `fsep`/`fcat`: an item joins the line when it fits there as one line,
//   else it and the rest start below at the fill's column.
// - fits: choices are taken greedily, outer before inner, left to right; the
//   one-line form is taken when the whole line it makes (the text before it,
//   the form, and the text that follows on that line as it will be laid out)
//   ends within the line length and, measured from the line's indentation,
//   within the ribbon (line length / ribbons per line, rounded).
// The default style is 100 columns and 1.5 ribbons per line. No newline
// follows the last line.
// - bounds: a `nest` amount or a `sizedText` width beyond ±2^32 columns
//   (kMaxColumns) throws platform::Error (kNestTooWide, kSizedTextTooWide):
//   no page holds such a line, and the columns that add them up stay
//   within the 64-bit range.
//
// Cost: building is O(1) per node; rendering is linear in the output for the
// documents a printer builds (a choice looks no further than its line); no
// operation recurses per nesting level, so documents 100,000 levels deep
// build, render and free on a small stack.
//
// Thread-safety: documents are immutable and shared; any thread may build,
// copy and render them at any time.
#pragma once

#include <platform_doc/export.hpp>

#include <platform/Integer.hpp>
#include <platform/Node.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::doc {

namespace detail {
struct DocNode;
}

/// The largest nest amount and given piece width, in columns either way.
inline constexpr std::int64_t kMaxColumns = std::int64_t{1} << 32;
inline constexpr const char* kNestTooWide = "platform::doc::nest: indentation beyond 2^32 columns";
inline constexpr const char* kSizedTextTooWide = "platform::doc::sizedText: width beyond 2^32 columns";

/// A layout document (immutable, shared; copying shares).
class PLATFORM_DOC_API Doc {
 public:
  /// The empty document.
  Doc() noexcept;
  Doc(const Doc& o) noexcept;
  Doc(Doc&& o) noexcept;
  Doc& operator=(const Doc& o) noexcept;
  Doc& operator=(Doc&& o) noexcept;
  ~Doc();
  /// True exactly for `empty` (and joins of only empty documents).
  bool isEmpty() const noexcept { return !node_; }
  const detail::DocNode* node() const noexcept { return node_.get(); }
  explicit Doc(platform::Ref<const detail::DocNode> n) noexcept;

 private:
  platform::Ref<const detail::DocNode> node_;
};

/// A rendering style: line length and ribbons per line.
struct Style {
  std::int64_t lineLength = 100;
  double ribbonsPerLine = 1.5;
};
/// The standard style: 100 columns, 1.5 ribbons per line.
inline constexpr Style standardStyle{100, 1.5};

// ---- pieces ------------------------------------------------------------------

PLATFORM_DOC_API Doc empty();
/// A piece of UTF-8 text (width: its number of code points). Line feeds in
/// the text are not interpreted.
PLATFORM_DOC_API Doc text(std::string_view utf8);
PLATFORM_DOC_API Doc text(std::u32string_view s);
/// A literal piece: renders exactly as `text`.
PLATFORM_DOC_API Doc ptext(std::string_view utf8);
/// A one-character piece.
PLATFORM_DOC_API Doc char_(char32_t c);
/// A piece whose width is given instead of counted.
PLATFORM_DOC_API Doc sizedText(std::int64_t width, std::string_view utf8);

PLATFORM_DOC_API Doc int_(std::int64_t n);
PLATFORM_DOC_API Doc integer(const platform::Integer& n);
/// The served language's standard text of the number ("0.1", "1.0e-2").
PLATFORM_DOC_API Doc float_(float x);
PLATFORM_DOC_API Doc double_(double x);
/// "n % d", each number at precedence 8: a negative numerator in parentheses.
PLATFORM_DOC_API Doc rational(const platform::Rational& r);

PLATFORM_DOC_API Doc semi();
PLATFORM_DOC_API Doc comma();
PLATFORM_DOC_API Doc colon();
PLATFORM_DOC_API Doc space();
PLATFORM_DOC_API Doc equals();
PLATFORM_DOC_API Doc lparen();
PLATFORM_DOC_API Doc rparen();
PLATFORM_DOC_API Doc lbrack();
PLATFORM_DOC_API Doc rbrack();
PLATFORM_DOC_API Doc lbrace();
PLATFORM_DOC_API Doc rbrace();

// ---- composition -----------------------------------------------------------

/// `<>`
PLATFORM_DOC_API Doc beside(const Doc& a, const Doc& b);
/// `<+>`
PLATFORM_DOC_API Doc besideSpace(const Doc& a, const Doc& b);
/// `$$`
PLATFORM_DOC_API Doc above(const Doc& a, const Doc& b);
/// `$+$`
PLATFORM_DOC_API Doc aboveNoOverlap(const Doc& a, const Doc& b);
PLATFORM_DOC_API Doc nest(std::int64_t k, const Doc& d);
/// `sep [d1, nest k d2]`
PLATFORM_DOC_API Doc hang(const Doc& d1, std::int64_t k, const Doc& d2);

PLATFORM_DOC_API Doc hcat(std::vector<Doc> ds);
PLATFORM_DOC_API Doc hsep(std::vector<Doc> ds);
PLATFORM_DOC_API Doc vcat(std::vector<Doc> ds);
PLATFORM_DOC_API Doc sep(std::vector<Doc> ds);
PLATFORM_DOC_API Doc cat(std::vector<Doc> ds);
PLATFORM_DOC_API Doc fsep(std::vector<Doc> ds);
PLATFORM_DOC_API Doc fcat(std::vector<Doc> ds);
/// Every element but the last followed by `p`.
PLATFORM_DOC_API std::vector<Doc> punctuate(const Doc& p, std::vector<Doc> ds);

PLATFORM_DOC_API Doc parens(const Doc& d);
PLATFORM_DOC_API Doc brackets(const Doc& d);
PLATFORM_DOC_API Doc braces(const Doc& d);
PLATFORM_DOC_API Doc quotes(const Doc& d);
PLATFORM_DOC_API Doc doubleQuotes(const Doc& d);

// ---- rendering -------------------------------------------------------------

/// Page-mode rendering as UTF-8, lines separated by '\n', none after the last.
PLATFORM_DOC_API std::string render(const Doc& d, Style style = standardStyle);
/// Appends the rendering to `out`.
PLATFORM_DOC_API void renderTo(std::string& out, const Doc& d, Style style = standardStyle);

/// Appends the rendering of `vcat` of the documents `next` yields (it
/// returns false after the last): the same text as `renderTo(out, vcat(all))`,
/// but an item is held only while the line it ends on is being laid out, so a
/// long list is never in memory whole. Empty items are dropped, as by `vcat`.
PLATFORM_DOC_API void renderVcatTo(std::string& out, const std::function<bool(Doc&)>& next,
                                   Style style = standardStyle);

}  // namespace platform::doc
