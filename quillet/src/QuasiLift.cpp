// The expressions that lifting builds, shared by every instance.
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>

#include <cstring>

namespace Language::Haskell::Quillet::Syntax {

// Copies n bytes, so the result does not depend on the address afterwards. For n of zero or less
// the address is not read and the array is empty; otherwise it must point to at least n readable
// bytes.
ByteArray addrToByteArray(std::int64_t n, const std::uint8_t* address) {
  ByteArray a;
  if (n > 0) a.bytes.assign(address, address + n);
  return a;
}

// Names the function above as generated code will refer to it, so the package, module and function
// written here must change together with that function. The name is built once and shared.
const Name& addrToByteArrayName() {
  static const Name n = mkNameG_v(U"quillet", U"Language.Haskell.Quillet.Syntax", U"addrToByteArray");
  return n;
}

Q<Exp> liftString(std::u32string s) { return detail::liftLit(StringL{std::move(s)}); }

namespace detail {

// The expression is ready at once and no host is consulted, which also holds for the literal
// helpers that end here.
Q<Exp> liftLit(Lit l) { return pure(Exp(LitE{std::move(l)})); }

Q<Exp> liftCon(const Name& n) { return pure(Exp(ConE{n})); }

Q<Exp> liftIntegral(platform::Integer n) { return liftLit(IntegerL{std::move(n)}); }

Q<Exp> liftChar(char32_t c) { return liftLit(CharL{c}); }

// Doubles and floats both become a RationalL literal, so the built expression does not tell which
// width the value had.
Q<Exp> liftDouble(double d) { return liftLit(RationalL{platform::Rational::fromDouble(d)}); }

Q<Exp> liftFloat(float f) { return liftLit(RationalL{platform::Rational::fromFloat(f)}); }

// con and arg are captured by value because the computation may run after the caller's references
// have ended.
Q<Exp> liftApplied(const Name& con, const Q<Exp>& arg) {
  return Q<Exp>::fromDeep([con, arg](Quasi& h) -> platform::Deep<Exp> {
    Exp e = co_await arg.step(h);
    co_return Exp(AppE{ConE{con}, std::move(e)});
  });
}

Q<Exp> liftList(std::vector<Q<Exp>> items) {
  return Q<Exp>::fromDeep([items = std::move(items)](Quasi& h) -> platform::Deep<Exp> {
    std::vector<Exp> es = co_await runEach(h, items);
    co_return Exp(ListE{std::move(es)});
  });
}

// The head runs before the tail, so their effects on the host keep that order. The result is an
// infix use of the constructor between the two.
Q<Exp> liftNonEmpty(const Q<Exp>& head, const Q<Exp>& tail) {
  return Q<Exp>::fromDeep([head, tail](Quasi& h) -> platform::Deep<Exp> {
    Exp e = co_await head.step(h);
    Exp l = co_await tail.step(h);
    co_return Exp(InfixE{std::move(e), ConE{nonemptyName()}, std::move(l)});
  });
}

Q<Exp> liftTuple(std::vector<Q<Exp>> items, bool boxed) {
  return Q<Exp>::fromDeep([items = std::move(items), boxed](Quasi& h) -> platform::Deep<Exp> {
    std::vector<Exp> rs = co_await runEach(h, items);
    // The tuple nodes take optional elements. Each result is moved into a filled slot, so a lifted
    // tuple has no empty positions: three items give three filled slots.
    std::vector<std::optional<Exp>> es(std::make_move_iterator(rs.begin()), std::make_move_iterator(rs.end()));
    if (boxed) co_return Exp(TupE{std::move(es)});
    co_return Exp(UnboxedTupE{std::move(es)});
  });
}

// alt and arity go into the node exactly as given, so the caller must pass a pair that fits the
// sum type.
Q<Exp> liftSum(const Q<Exp>& payload, std::int64_t alt, std::int64_t arity) {
  return Q<Exp>::fromDeep([payload, alt, arity](Quasi& h) -> platform::Deep<Exp> {
    Exp e = co_await payload.step(h);
    co_return Exp(UnboxedSumE{std::move(e), alt, arity});
  });
}

Q<Exp> liftByteArray(const ByteArray& a) {
  // The literal points at a copy of its own: a fixed block that lives as
  // long as the literal does, whatever becomes of the array.
  const auto n = static_cast<std::uint64_t>(a.bytes.size());
  // The length is passed separately because an address carries none. For a 3-byte array this inner
  // node applies the function to 3, and the outer node applies that to the bytes literal.
  Exp fn = AppE{VarE{addrToByteArrayName()}, LitE{IntegerL{platform::Integer(n)}}};
  return pure(Exp(AppE{std::move(fn), LitE{BytesPrimL{Bytes::copy(a.bytes)}}}));
}

// Reads up to the first zero byte and leaves it out, so the bytes 97, 98, 0 give a two-byte
// literal. The memory must therefore end in a zero byte; a null address gives an empty literal.
Q<Exp> liftAddr(const std::uint8_t* address) {
  std::vector<std::uint8_t> bytes;
  if (address)
    for (const std::uint8_t* p = address; *p != 0; ++p) bytes.push_back(*p);
  return liftLit(StringPrimL{std::move(bytes)});
}

}  // namespace detail
}  // namespace Language::Haskell::Quillet::Syntax
