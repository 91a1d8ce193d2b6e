// Data/Array/Read.hpp — reading immutable arrays back from their text form
// "array (l,u) [(i,e),...]", the form `platform::show` prints.
//
//   auto a = platform::read<UArray<int, std::int32_t>>("array (0,2) [(0,7),(1,8),(2,9)]");
//
// Any number of enclosing parentheses is accepted; without them the form
// needs a precedence of 10 or less (so as a constructor argument it must be
// parenthesised). The array is built with `array`: a repeated index keeps
// its last element, a missing one holds the element type's zero value (an
// unboxed array) and an index outside the bounds raises the index error
// while the text is read.
//
// Text is untrusted: the slots an array's bounds ask for are paid from the
// reading's work budget (platform/Read.hpp) before any storage is taken,
// one unit per slot. Bounds wider than the associations given still read
// (the missing elements as above), but all the arrays of one text together
// hold at most as many slots as the budget of that text's length, so a
// short text cannot ask for a huge array; past it reading fails with
// "Prelude.read: no parse (too much backtracking)", a `platform::Error`
// like every other failure of reading (an overlong range raises Ix's
// "Ix: range size does not fit in Int").
//
// Thread-safety: reading is pure.
#pragma once

#include <Data/Array/Base.hpp>
#include <platform/Read.hpp>

namespace Data::Array::Base {

/// All parses of an immutable array of type A at precedence p.
template <class A>
platform::Parses<A> readIArray(int p, platform::ReadCursor at) {
  using I = typename IArray<A>::index_type;
  using E = typename IArray<A>::elem_type;
  return platform::parens<A>(p, at, [](int d, platform::ReadCursor here) {
    platform::Parses<A> out;
    if (d > 10) return out;
    const auto afterName = platform::expectIdent(here, "array");
    if (!afterName) return out;
    for (auto& [b, r1] : platform::readsPrec<Bounds<I>>(11, *afterName)) {
      const std::int64_t n = platform::rangeSize(b);
      if (!here.state().spend(static_cast<std::size_t>(n))) continue;
      for (auto& [ps, r2] : platform::readsPrec<std::vector<std::pair<I, E>>>(11, r1))
        out.emplace_back(array<A>(b, ps), r2);
    }
    return out;
  });
}

}  // namespace Data::Array::Base

template <class I, class E>
struct platform::Read<::Data::Array::Base::UArray<I, E>> {
  static platform::Parses<::Data::Array::Base::UArray<I, E>> readsPrec(int p, platform::ReadCursor at) {
    return ::Data::Array::Base::readIArray<::Data::Array::Base::UArray<I, E>>(p, at);
  }
};
template <class I, class E>
struct platform::Read<::Data::Array::Base::Array<I, E>> {
  static platform::Parses<::Data::Array::Base::Array<I, E>> readsPrec(int p, platform::ReadCursor at) {
    return ::Data::Array::Base::readIArray<::Data::Array::Base::Array<I, E>>(p, at);
  }
};
