/*
 * Checks the lexer from three sides: the raw split of a text into its first lexeme and the rest,
 * the kind given to operator lexemes, and the values of character and string literals. The split
 * is tested through lex on UTF-32 text, the kinds through lexToken on a cursor at position 0, and
 * the literal values through read on UTF-8 text, which also needs the whole text to be used up.
 * Each test is a loop over a table, and the text of the case is printed on failure.
 */
#include <platform/Read.hpp>

#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

namespace lex_test {

using platform::lex;
using platform::read;

namespace {

TEST(Lex, FirstLexemeAndRest) {
  struct Case {
    std::u32string in;
    std::u32string lexeme;
    std::u32string rest;
  };
  // A lexeme is the longest valid prefix, and a tail that does not complete it goes back to the
  // rest: "1e+" gives "1" and "e+", "0o8" gives "0" and "o8". White space before a lexeme is
  // dropped, white space after it stays. At the end of the text there is still one result, an
  // empty lexeme with an empty rest.
  for (const Case& c : {
           Case{U"  abc def", U"abc", U" def"},
           Case{U"x'_1 y", U"x'_1", U" y"},
           Case{U"_under", U"_under", U""},
           Case{U"Just(1)", U"Just", U"(1)"},
           Case{U"<-->x", U"<-->", U"x"},
           Case{U"-5", U"-", U"5"},
           Case{U"--x", U"--", U"x"},
           Case{U":|[", U":|", U"["},
           Case{U"(a", U"(", U"a"},
           Case{U",;", U",", U";"},
           Case{U"12abc", U"12", U"abc"},
           Case{U"1.5e-3x", U"1.5e-3", U"x"},
           Case{U"1.5E+3", U"1.5E+3", U""},
           Case{U"1.x", U"1", U".x"},
           Case{U"1e", U"1", U"e"},
           Case{U"1e+", U"1", U"e+"},
           Case{U"0x1Fg", U"0x1F", U"g"},
           Case{U"0X1f", U"0X1f", U""},
           Case{U"0o17", U"0o17", U""},
           Case{U"0o8", U"0", U"o8"},
           Case{U"0xg", U"0", U"xg"},
           Case{U"0b101", U"0", U"b101"},
           Case{U"'a'b", U"'a'", U"b"},
           Case{U"'\\''", U"'\\''", U""},
           Case{U"\"a\\\"b\" c", U"\"a\\\"b\"", U" c"},
           Case{U"\"gap\\  \n \\here\"", U"\"gap\\  \n \\here\"", U""},
           Case{U"\u00e9t\u00e9 x", U"\u00e9t\u00e9", U" x"},
           Case{U"\u2200x", U"\u2200", U"x"},  // a math symbol
           Case{U"", U"", U""},
           Case{U"   ", U"", U""},
           Case{U" \t\n\u00a0\u3000z", U"z", U""},
       }) {
    auto got = lex(c.in);
    // The fatal form is needed because the next lines index got[0].
    ASSERT_EQ(got.size(), 1u) << platform::toUtf8(c.in);
    EXPECT_EQ(got[0].first, c.lexeme) << platform::toUtf8(c.in);
    EXPECT_EQ(got[0].second, c.rest) << platform::toUtf8(c.in);
  }
}

TEST(Lex, ReservedOperatorsArePunctuation) {
  for (std::u32string op : {U"=", U"..", U"::", U"\\", U"|", U"<-", U"->", U"@", U"~", U"=>"}) {
    platform::detail::ReadState st(op);
    auto l = platform::lexToken(platform::ReadCursor(st, 0));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->kind, platform::LexKind::Punc) << platform::toUtf8(op);
  }
  // Reservation is by whole lexeme: "==" is made of reserved characters but is an ordinary
  // operator.
  platform::detail::ReadState st(U"==");
  EXPECT_EQ(platform::lexToken(platform::ReadCursor(st, 0))->kind, platform::LexKind::Symbol);
}

TEST(Lex, NoLexeme) {
  // Malformed text gives an empty list, unlike the end of the text, which gives a pair of empty
  // strings. Two of the cases are one past the last code point, 1114111 or 0x10FFFF, in decimal
  // and in hexadecimal.
  for (std::u32string in : {U"'", U"'ab'", U"''", U"'''", U"\"open", U"\"bad \\q\"", U"\"\\x\"",
                            U"'\\&'", U"\"\\1114112\"", U"\"\\x110000\"", U"\"gap \\ x\\\"",
                            U"\"\\^a\"", U"'\\'", U"\"\\", U"\u0007"}) {
    EXPECT_TRUE(lex(in).empty()) << platform::toUtf8(in);
  }
}

TEST(Lex, CharacterEscapes) {
  struct Case {
    const char* text;
    char32_t value;
  };
  // The longest escape name wins, so \SOH is 1 and not \SO followed by H. A lone surrogate such as
  // 0xD800 is accepted as a character. The last case is the two UTF-8 bytes of U+00E9, to show
  // that the text is decoded before it is lexed.
  for (const Case& c : {
           Case{R"('a')", U'a'},          Case{R"('"')", U'"'},
           Case{R"('\'')", U'\''},        Case{R"('\\')", U'\\'},
           Case{R"('\a')", 7},            Case{R"('\b')", 8},
           Case{R"('\f')", 12},           Case{R"('\n')", 10},
           Case{R"('\r')", 13},           Case{R"('\t')", 9},
           Case{R"('\v')", 11},           Case{R"('\"')", U'"'},
           Case{R"('\NUL')", 0},          Case{R"('\SOH')", 1},
           Case{R"('\SO')", 14},          Case{R"('\SI')", 15},
           Case{R"('\BEL')", 7},          Case{R"('\BS')", 8},
           Case{R"('\HT')", 9},           Case{R"('\LF')", 10},
           Case{R"('\VT')", 11},          Case{R"('\FF')", 12},
           Case{R"('\CR')", 13},          Case{R"('\DLE')", 16},
           Case{R"('\DC1')", 17},         Case{R"('\DC4')", 20},
           Case{R"('\NAK')", 21},         Case{R"('\SYN')", 22},
           Case{R"('\ETB')", 23},         Case{R"('\CAN')", 24},
           Case{R"('\EM')", 25},          Case{R"('\SUB')", 26},
           Case{R"('\ESC')", 27},         Case{R"('\FS')", 28},
           Case{R"('\GS')", 29},          Case{R"('\RS')", 30},
           Case{R"('\US')", 31},          Case{R"('\SP')", 32},
           Case{R"('\DEL')", 127},        Case{R"('\STX')", 2},
           Case{R"('\ETX')", 3},          Case{R"('\EOT')", 4},
           Case{R"('\ENQ')", 5},          Case{R"('\ACK')", 6},
           Case{R"('\^@')", 0},           Case{R"('\^A')", 1},
           Case{R"('\^Z')", 26},          Case{R"('\^[')", 27},
           Case{R"('\^_')", 31},          Case{R"('\123')", 123},
           Case{R"('\0')", 0},            Case{R"('\1114111')", 0x10FFFF},
           Case{R"('\o17')", 15},         Case{R"('\x7f')", 127},
           Case{R"('\x7F')", 127},        Case{R"('\xD800')", 0xD800},
           Case{"'\xc3\xa9'", 0xE9},
       }) {
    EXPECT_EQ(read<char32_t>(std::string_view(c.text)), c.value) << c.text;
  }
}

TEST(Lex, StringEscapesGapsAndEmpty) {
  struct Case {
    const char* text;
    std::u32string value;
  };
  // \& stands for no character and ends the escape before it: "\SO\&H" is 14 and then H, and
  // "\123\&4" is the character 123, an opening brace, and then 4. Without it "\1234" is the single
  // character 0x4D2. A backslash, white space and a backslash form a gap that adds nothing.
  for (const Case& c : {
           Case{R"("")", U""},
           Case{R"("\SOH")", U"\x01"},
           Case{R"("\SO\&H")", U"\x0eH"},
           Case{R"("\SOH\&")", U"\x01"},
           Case{R"("\123\&4")", U"{4"},
           Case{R"("\1234")", U"\u04d2"},
           Case{R"("a\&\&b")", U"ab"},
           Case{"\"ab\\ \n\t \\cd\"", U"abcd"},
           Case{R"("\^@\^_x")", std::u32string(U"\0", 1) + U"\x1fx"},
           Case{R"("'")", U"'"},
           Case{R"("\'\"")", U"'\""},
           Case{"\"raw\nline\"", U"raw\nline"},
           Case{R"("\x41\o101\65")", U"AAA"},
       }) {
    EXPECT_EQ(read<std::u32string>(std::string_view(c.text)), c.value) << c.text;
  }
}

}  // namespace

}  // namespace lex_test
