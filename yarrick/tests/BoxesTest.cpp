/*
 * Checks box layout from the outside: boxes are built with the combinators, then compared by size,
 * by rendered lines or by printed form. Most rules sit in tables that a loop walks, so a new rule
 * is usually one more row. The later tests add two concerns: work that must stay linear on 100,000
 * items or more, and nesting so deep that recursion per level would exhaust a small stack. The
 * tests share no mutable state, so their order does not matter.
 */
#include <Text/PrettyPrint/Boxes.hpp>
#include <suite_test/ErrorText.hpp>
#include <suite_test/SmallStack.hpp>

#include <gtest/gtest.h>

using namespace Text::PrettyPrint::Boxes;
using Lines = std::vector<std::u32string>;

namespace {
// Reads the stored fields, not the rendered text, so a negative row count stays visible here
// although it renders as no lines.
std::pair<std::int64_t, std::int64_t> size(const Box& b) { return {b.rows, b.cols}; }
using Size = std::pair<std::int64_t, std::int64_t>;
}  // namespace

TEST(Boxes, SizeRules) {
  const Box a = emptyBox(1, 3), b = emptyBox(2, 4), one = char_(U'x');
  struct Case {
    Box got;
    Size want;
  };
  // Joining adds up one dimension and takes the maximum of the other: 1x3 beside 2x4 has max(1, 2)
  // = 2 rows and 3 + 4 = 7 columns. That maximum does not drop below 0, so rows of -2 and -1 give
  // 0. Separators stand only between items, so a single item gets none.
  const Case cases[] = {
      {text(U""), {1, 0}},
      {text(U"ab"), {1, 2}},
      {one, {1, 1}},
      {nullBox(), {0, 0}},
      {hcat(top, std::vector<Box>{a, b}), {2, 7}},
      {vcat(top, std::vector<Box>{a, b}), {3, 4}},
      {besideSpace(one, one), {1, 3}},
      {aboveSpace(one, one), {3, 1}},
      {beside(one, one), {1, 2}},
      {above(one, one), {2, 1}},
      {hsep(2, top, std::vector<Box>{one, one, one}), {1, 7}},  // two separators of 2
      {hsep(2, top, std::vector<Box>{one}), {1, 1}},
      {hsep(2, top, std::vector<Box>{}), {0, 0}},
      {vsep(1, top, std::vector<Box>{one, one}), {3, 1}},
      {punctuateH(top, text(U", "), std::vector<Box>{one, one, one}), {1, 7}},
      {punctuateV(top, one, std::vector<Box>{one, one}), {3, 1}},
      {hcat(top, std::vector<Box>{}), {0, 0}},
      {vcat(top, std::vector<Box>{}), {0, 0}},
      {moveRight(3, text(U"ab")), {1, 5}},
      {moveDown(1, text(U"ab")), {2, 2}},
      {moveUp(2, text(U"ab")), {3, 2}},
      {moveLeft(2, text(U"ab")), {1, 4}},
      {hcat(top, std::vector<Box>{emptyBox(-2, 1), emptyBox(-1, 1)}), {0, 2}},
      {vcat(top, std::vector<Box>{emptyBox(1, -2)}), {1, 0}},
      {hcat(top, std::optional<Box>(a)), {1, 3}},  // any foldable container
      {Box(U"abc"), {1, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(size(c.got), c.want);
  // INT64_MAX + 1 columns must raise an error, not wrap round to a negative width.
  EXPECT_EQ(suite_test::errorText([] { hcat(top, std::vector<Box>{emptyBox(1, INT64_MAX), emptyBox(1, 1)}); }),
            kSizeOverflow);
}

TEST(Boxes, Rendering) {
  struct Case {
    Box box;
    std::u32string want;
  };
  // A line is cut or padded to the box's cols: "hello" in 3 columns gives "hel", and "ab" in 2
  // rows of 4 gains two blanks and a blank second line. Negative rows give no lines, but a
  // negative width still gives one empty line per row.
  const Case cases[] = {
      {emptyBox(2, 3), U"   \n   \n"},
      {nullBox(), U""},
      {Box(1, 3, Text_{U"hello"}), U"hel\n"},
      {Box(2, 4, Text_{U"ab"}), U"ab  \n    \n"},
      {besideSpace(text(U"a"), text(U"b")), U"a b\n"},
      {above(text(U"ab"), text(U"c")), U"ab\nc \n"},
      {hcat(bottom, std::vector<Box>{above(char_(U'a'), char_(U'b')), char_(U'c')}), U"a \nbc\n"},
      {alignHoriz(center1, 5, text(U"ab")), U"  ab \n"},
      {alignHoriz(center2, 5, text(U"ab")), U" ab  \n"},
      {text(U"a\nb"), U"a\nb\n"},
      {moveRight(3, text(U"ab")), U"   ab\n"},
      {moveDown(1, text(U"ab")), U"  \nab\n"},
      {emptyBox(-1, 3), U""},
      {emptyBox(2, -1), U"\n\n"},
      {Box(2, 3, Col{{text(U"abc"), emptyBox(-2, 1), text(U"d")}}), U"abc\nd  \n"},  // no lines from -2 rows
      {vcat(right, std::vector<Box>{text(U"abc"), emptyBox(0, 1), text(U"d")}), U"abc\n  d\n"},
      {hsep(1, center1, std::vector<Box>{vcat(left, std::vector<Box>{char_(U'a'), char_(U'b'), char_(U'c')}),
                                         char_(U'x')}),
       U"a  \nb x\nc  \n"},
  };
  // The printed structure goes with a failure because different boxes can render to the same text.
  for (const Case& c : cases) EXPECT_EQ(render(c.box), c.want) << platform::show(c.box);
  EXPECT_EQ(renderBox(Box(2, 4, Text_{U"ab"})), (Lines{U"ab  ", U"    "}));
  // Row 5 is outside the 2 rows, so the result is empty, not three blanks.
  EXPECT_EQ(renderLine(emptyBox(2, 3), 5), U"");
}

TEST(Boxes, AlignmentCutsBothSidesAtTheirOwnPoints) {
  struct Case {
    std::u32string content;
    std::int64_t width;
    std::u32string first, center1, center2, last;
  };
  // The centred results follow from cutting content and width in two separately, center1 giving
  // the odd cell to the left part and center2 to the right. For "abcdef" in 3, the content cuts
  // into abc and def; center1 cuts the width 2 + 1 and keeps "bc" and "d", center2 cuts it 1 + 2
  // and keeps "c" and "de".
  const Case cases[] = {
      {U"ab", 5, U"ab   ", U"  ab ", U" ab  ", U"   ab"},
      {U"abc", 6, U"abc   ", U" abc  ", U"  abc ", U"   abc"},
      {U"abcdef", 3, U"abc", U"bcd", U"cde", U"def"},
      {U"abc", 0, U"", U"", U"", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renderLine(alignHoriz(left, c.width, text(c.content)), 0), c.first);
    EXPECT_EQ(renderLine(alignHoriz(center1, c.width, text(c.content)), 0), c.center1);
    EXPECT_EQ(renderLine(alignHoriz(center2, c.width, text(c.content)), 0), c.center2);
    EXPECT_EQ(renderLine(alignHoriz(right, c.width, text(c.content)), 0), c.last);
  }
  // The same algebra places lines within a box: "ab" as lines a, b in 5 rows.
  const Box col = vcat(left, std::vector<Box>{char_(U'a'), char_(U'b')});
  EXPECT_EQ(renderBox(alignVert(center1, 5, col)), (Lines{U" ", U" ", U"a", U"b", U" "}));
  EXPECT_EQ(renderBox(alignVert(center2, 5, col)), (Lines{U" ", U"a", U"b", U" ", U" "}));
  // Three lines cut 2 + 1 and the single row 1 + 0, so only the last line of the upper part, b,
  // remains.
  EXPECT_EQ(renderBox(alignVert(center1, 1, vcat(left, std::vector<Box>{char_(U'a'), char_(U'b'), char_(U'c')}))),
            Lines{U"b"});
}

TEST(Boxes, FlowParagraphsAndColumns) {
  struct Case {
    std::int64_t width;
    std::u32string in;
    Lines want;
  };
  // Words fill a line while they fit: "aaaa bbbbb" needs 4 + 1 + 5 = 10, so width 9 breaks it. An
  // overlong word is cut and its rest dropped, not carried over. At width 0 or below each word
  // still takes a line, cut to nothing, whereas blank input gives no lines. U+00A0 separates words
  // like a blank.
  const Case cases[] = {
      {10, U"aaaa bbbbb ccc", {U"aaaa bbbbb", U"ccc"}},
      {9, U"aaaa bbbbb ccc", {U"aaaa", U"bbbbb ccc"}},
      {3, U"a b c d e", {U"a b", U"c d", U"e"}},
      {3, U"abcdef gh", {U"abc", U"gh"}},
      {5, U"", {}},
      {5, U"   ", {}},
      {0, U"a b", {U"", U""}},
      {-1, U"ab", {U""}},
      {20, U"\t x\u00A0 y\n", {U"x y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(flow(c.width, c.in), c.want);

  // Long paragraphs fill in time linear in the words: 400,000 words on one line, and in lines
  // of two words.
  std::u32string many;
  // Even i adds "a ", odd i "bb ", so width 4 holds exactly one pair: 400,000 words make 200,000
  // lines. The trailing blank is not part of the flowed text, hence size() - 1 below.
  for (int i = 0; i < 400000; ++i) many += i % 2 ? U"bb " : U"a ";
  const Lines oneLine = flow(static_cast<std::int64_t>(many.size()), many);
  // ASSERT, not EXPECT, because the next check indexes the result.
  ASSERT_EQ(oneLine.size(), 1u);
  EXPECT_EQ(oneLine[0], many.substr(0, many.size() - 1));
  const Lines pairs = flow(4, many);
  ASSERT_EQ(pairs.size(), 200000u);
  EXPECT_EQ(pairs.front(), U"a bb");
  EXPECT_EQ(pairs.back(), U"a bb");

  const Box p = para(left, 10, U"aaaa bbbbb ccc");
  EXPECT_EQ(size(p), (Size{2, 10}));
  EXPECT_EQ(renderBox(p), (Lines{U"aaaa bbbbb", U"ccc       "}));
  EXPECT_EQ(renderBox(para(right, 10, U"aaaa bbbbb ccc")), (Lines{U"aaaa bbbbb", U"       ccc"}));
  EXPECT_EQ(size(para(left, 40, U"ab cd")), (Size{1, 5}));  // as wide as the longest line

  // Width 3 flows the text into "a b", "c d" and "e", and height 2 splits these into two boxes.
  // The last box is filled up to 2 rows, but its width is that of its own longest line, 1.
  const std::vector<Box> cs = columns(left, 3, 2, U"a b c d e");
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(size(cs[0]), (Size{2, 3}));
  EXPECT_EQ(renderBox(cs[0]), (Lines{U"a b", U"c d"}));
  EXPECT_EQ(size(cs[1]), (Size{2, 1}));
  EXPECT_EQ(renderBox(cs[1]), (Lines{U"e", U" "}));
  EXPECT_TRUE(columns(left, 3, 0, U"  ").empty());
  // With words to place, columns of height 0 would never use them up, so this is an error; the
  // blank text above has nothing to place and returns an empty list.
  EXPECT_EQ(suite_test::errorText([] { columns(left, 3, 0, U"a b"); }), kColumnsHeight);

  // Each call hands out the next column and advances the stream, so the order of these checks
  // matters; an empty result marks the end.
  auto stream = columnsStream(left, 3, 2, U"a b c d e");
  EXPECT_EQ(renderBox(*stream()), (Lines{U"a b", U"c d"}));
  EXPECT_EQ(renderBox(*stream()), (Lines{U"e", U" "}));
  EXPECT_FALSE(stream());
  // The stream accepts height 0, where columns fails: it yields empty boxes without end, so the
  // caller must bound the loop.
  auto unending = columnsStream(left, 3, 0, U"a b");
  for (int k = 0; k < 100; ++k) EXPECT_EQ(size(*unending()), (Size{0, 0}));
  auto negative = columnsStream(left, 3, -2, U"a b");
  EXPECT_EQ(size(*negative()), (Size{-2, 0}));
}

TEST(Boxes, LinesOnDemand) {
  // A tall column renders any one line without the others.
  std::vector<Box> many;
  // Line i holds letter i % 26: 99999 % 26 = 3 gives d, and 27 % 26 = 1 gives b.
  for (int i = 0; i < 100000; ++i) many.push_back(text(std::u32string(1, U'a' + i % 26)));
  const Box tall = vcat(right, many);
  EXPECT_EQ(renderLine(tall, 99999), U"d");
  EXPECT_EQ(renderLine(hcat(top, std::vector<Box>{tall, tall}), 27), U"bb");
  EXPECT_EQ(render(tall).size(), 200000u);
}

TEST(Boxes, PrintedForms) {
  EXPECT_EQ(platform::show(text(U"ab")), "Box {rows = 1, cols = 2, content = Text \"ab\"}");
  EXPECT_EQ(platform::show(std::optional<Box>(nullBox())), "Just (Box {rows = 0, cols = 0, content = Blank})");
  // Alignment wraps the box in a SubBox, horizontal alignment printed first, and leaves the inner
  // size as it was.
  EXPECT_EQ(platform::show(alignHoriz(right, 2, char_(U'x'))),
            "Box {rows = 1, cols = 2, content = SubBox AlignLast AlignFirst "
            "(Box {rows = 1, cols = 1, content = Text \"x\"})}");
  // Each child is wrapped to the row's common height, max(0, -1) = 0, while the box inside keeps
  // its -1.
  EXPECT_EQ(platform::show(beside(nullBox(), emptyBox(-1, 0)).content),
            "Row [Box {rows = 0, cols = 0, content = SubBox AlignFirst AlignFirst "
            "(Box {rows = 0, cols = 0, content = Blank})},Box {rows = 0, cols = 0, content = SubBox AlignFirst "
            "AlignFirst (Box {rows = -1, cols = 0, content = Blank})}]");
  EXPECT_EQ(platform::show(std::optional<Content>(Content(Text_{U"q"}))), "Just (Text \"q\")");
  EXPECT_EQ(platform::show(center2), "AlignCenter2");
  EXPECT_EQ(platform::read<Alignment>("AlignCenter1"), center1);
  EXPECT_EQ(platform::read<Alignment>(" ( AlignLast ) "), right);
  EXPECT_EQ(platform::readMaybe<Alignment>("AlignMiddle"), std::nullopt);
}

TEST(Boxes, DeepNestingIsReleasedInConstantStack) {
  suite_test::onSmallStack([] {
    Box b = char_(U'x');
    // Each round puts the previous box inside a new row, so the cols are 1 + 100,000. Both boxes
    // are released when the lambda ends, still on the small stack.
    for (int i = 0; i < 100000; ++i) b = beside(char_(U'y'), b);
    EXPECT_EQ(b.cols, 100001);
    Box moved = std::move(b);
    EXPECT_EQ(b.content.ctor(), moved.content.ctor());  // a moved-from box keeps its content
  });
}

TEST(Boxes, DeepNestingRendersAndPrintsInConstantStack) {
  // Rows, columns and sub-boxes in turn around one character, 100,002 deep.
  auto wrap = [](int i, const Box& b) {
    return i % 3 == 0 ? beside(b, nullBox()) : i % 3 == 1 ? above(nullBox(), b) : alignHoriz(center1, 3, b);
  };
  Box shallow = char_(U'x');
  // Three rounds apply each kind of wrapper once; only the last, the sub-box of 3 columns, widens
  // the x to " x ".
  for (int i = 0; i < 3; ++i) shallow = wrap(i, shallow);
  EXPECT_EQ(renderBox(shallow), (Lines{U" x "}));
  EXPECT_EQ(platform::show(shallow),
            "Box {rows = 1, cols = 3, content = SubBox AlignCenter1 AlignFirst (Box {rows = 1, cols = 1, content = "
            "Col [Box {rows = 0, cols = 1, content = SubBox AlignFirst AlignFirst (Box {rows = 0, cols = 0, "
            "content = Blank})},Box {rows = 1, cols = 1, content = SubBox AlignFirst AlignFirst (Box {rows = 1, "
            "cols = 1, content = Row [Box {rows = 1, cols = 1, content = SubBox AlignFirst AlignFirst (Box {rows = "
            "1, cols = 1, content = Text \"x\"})},Box {rows = 1, cols = 0, content = SubBox AlignFirst AlignFirst "
            "(Box {rows = 0, cols = 0, content = Blank})}]})}]})}");
  suite_test::onSmallStack([&] {
    Box b = char_(U'x');
    // 100,002 is a multiple of 3, so the outermost wrapper is again a sub-box and the printed form
    // starts and ends like the shallow one. The 64 characters compared stop before the inner
    // sizes, which differ (cols 1 there, 3 here).
    for (int i = 0; i < 100002; ++i) b = wrap(i, b);
    EXPECT_EQ(renderBox(b), (Lines{U" x "}));
    EXPECT_EQ(render(above(b, b)), U" x \n x \n");
    const std::string shown = platform::show(b);
    EXPECT_EQ(shown.substr(0, 64), platform::show(shallow).substr(0, 64));
    EXPECT_EQ(shown.substr(shown.size() - 16), "Blank})}]})}]})}");
    // A stack built one row at a time renders in time linear in its rows
    // (each line is not looked for from the top again).
    Box stack = text(U"end");
    // Odd i adds a row on top and even i one below, 50,000 each, which leaves "end" at index
    // 50000.
    for (int i = 0; i < 100000; ++i) stack = i % 2 ? above(text(U"abc"), stack) : above(stack, char_(U'z'));
    const Lines lines = renderBox(stack);
    // A failed ASSERT returns from the lambda only, which must therefore return void.
    ASSERT_EQ(lines.size(), 100001u);
    EXPECT_EQ(lines.front(), U"abc");
    EXPECT_EQ(lines[50000], U"end");
    EXPECT_EQ(lines.back(), U"z  ");
    EXPECT_EQ(renderLine(stack, 50001), U"z  ");
  });
}
