// Readers of the standard value types.
#include <platform/Read.hpp>

namespace platform {

namespace {

/// A number at precedence p, "-" and a number when p <= 6; `convert` gives
/// the value of a lexeme or nothing.
template <class N, class Convert>
Parses<N> readNumber(int p, ReadCursor at, Convert convert) {
  // Inside the lambda p is the level that parens passes in, not the caller's, so "(-3)" reads at
  // 11 although a bare "-3" is refused there.
  return parens<N>(p, at, [&convert](int p, ReadCursor c) {
    Parses<N> out;
    std::optional<Lexeme> l = lexToken(c);
    if (!l) return out;
    if (l->kind == LexKind::Symbol && l->text == U"-") {
      // A leading minus binds at level 6, so "-3" reads at 6 and gives no parse at 7.
      if (p > 6) return out;
      std::optional<Lexeme> m = lexToken(l->next);
      if (!m) return out;
      // The sign and the number are separate lexemes, so "-  12" gives -12. The lexeme after the
      // sign goes straight to `convert`, so "-(1)" has no parse.
      if (std::optional<N> v = convert(*m)) out.emplace_back(-std::move(*v), m->next);
      return out;
    }
    if (std::optional<N> v = convert(*l)) out.emplace_back(std::move(*v), l->next);
    return out;
  });
}

template <class T, class Convert>
Parses<T> readLiteral(int p, ReadCursor at, LexKind kind, Convert convert) {
  return parens<T>(p, at, [&](int, ReadCursor c) {
    Parses<T> out;
    std::optional<Lexeme> l = lexToken(c);
    // The kind is tested first because `convert` is called here without a way to report that the
    // lexeme does not fit.
    if (l && l->kind == kind) out.emplace_back(convert(*l), l->next);
    return out;
  });
}

/// One of several constructors without fields, by name.
template <class T, std::size_t N>
Parses<T> readEnum(int p, ReadCursor at, const std::pair<std::string_view, T> (&names)[N]) {
  return parens<T>(p, at, [&names](int, ReadCursor c) {
    Parses<T> out;
    for (const auto& [name, value] : names)
      if (std::optional<ReadCursor> after = expectIdent(c, name)) out.emplace_back(value, *after);
    return out;
  });
}

}  // namespace

Parses<Integer> readInteger(int p, ReadCursor at) { return readNumber<Integer>(p, at, integerValue); }
Parses<double> readDouble(int p, ReadCursor at) { return readNumber<double>(p, at, doubleValue); }
Parses<float> readFloat(int p, ReadCursor at) { return readNumber<float>(p, at, floatValue); }

Parses<Rational> readRational(int p, ReadCursor at) {
  return parens<Rational>(p, at, [](int p, ReadCursor c) {
    Parses<Rational> out;
    if (p > 7) return out;
    // Both operands are read at 8, one above the level of "%", so "-3 % 4" fails on its left
    // operand while "(-3) % 4" reads.
    for (auto& [n, afterN] : platform::readsPrec<Integer>(8, c)) {
      std::optional<ReadCursor> slash = expectSymbol(afterN, "%");
      if (!slash) continue;
      // A zero denominator is not filtered out here: "1 % 0" ends in the error about the
      // denominator instead of in no parse.
      for (auto& [d, afterD] : platform::readsPrec<Integer>(8, *slash)) out.emplace_back(Rational(n, d), afterD);
    }
    return out;
  });
}

Parses<char32_t> readChar(int p, ReadCursor at) { return readLiteral<char32_t>(p, at, LexKind::Char, charValue); }

Parses<std::u32string> readString(ReadCursor at) {
  // A string has two notations, and the parses of both go into one list: "ab" as a literal, then
  // ['a', 'b'] as a list of characters.
  Parses<std::u32string> out = readLiteral<std::u32string>(0, at, LexKind::String, stringValue);
  Parses<std::vector<char32_t>> chars =
      readListWith<char32_t>(at, [](ReadCursor c) { return platform::readsPrec<char32_t>(0, c); });
  for (auto& [cs, rest] : chars) out.emplace_back(std::u32string(cs.begin(), cs.end()), rest);
  return out;
}

Parses<Unit> readUnit(int p, ReadCursor at) {
  return parens<Unit>(p, at, [](int, ReadCursor c) {
    Parses<Unit> out;
    // The parentheses are two lexemes, so "( )" with a space between them is also the unit value.
    std::optional<ReadCursor> r = expectPunc(c, "(");
    if (r) r = expectPunc(*r, ")");
    if (r) out.emplace_back(unit, *r);
    return out;
  });
}

Parses<bool> readBool(int p, ReadCursor at) {
  static constexpr std::pair<std::string_view, bool> names[] = {{"False", false}, {"True", true}};
  return readEnum(p, at, names);
}

Parses<Ordering> readOrdering(int p, ReadCursor at) {
  static constexpr std::pair<std::string_view, Ordering> names[] = {
      {"LT", Ordering::LT}, {"EQ", Ordering::EQ}, {"GT", Ordering::GT}};
  return readEnum(p, at, names);
}

}  // namespace platform
