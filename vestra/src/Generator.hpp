// The pieces the 64-bit and the 32-bit generators share, written once over
// the generator's module: the unbounded draw, the text forms and the
// process-wide cell.
#pragma once

#include <System/Random/SplitMix/Package.hpp>

#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <atomic>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

namespace System::Random::SplitMix::detail {

/// What the shared code needs of a module: its generator, its word, the
/// step, the split and the names for its errors.
///   using Gen, Word; static std::pair<Word, Gen> step(Gen);
///   static Gen mkGen(Word seed, Word gamma); static const char* module;
///   static int line32, line64;
template <class M>
std::pair<platform::Integer, typename M::Gen> nextInteger(const platform::Integer& a, const platform::Integer& b,
                                                          typename M::Gen g) {
  using Word = typename M::Word;
  constexpr int bits = sizeof(Word) * 8;
  const int order = a == b ? 0 : (a < b ? -1 : 1);
  if (order == 0) return {a, g};
  const platform::Integer& lo = order < 0 ? a : b;
  const platform::Integer d = order < 0 ? b - a : a - b;
  // The top digit of d, and how many digits lie below it.
  std::uint64_t count = 0;
  platform::Integer x = d;
  static const platform::Integer base = platform::Integer::shiftLeft(platform::Integer(1), bits);
  while (x >= base) {
    x = platform::Integer::shiftRight(x, bits);
    ++count;
  }
  const Word top = static_cast<Word>(x.wrapToUInt64());
  const Word leadMask = static_cast<Word>(~Word{0} >> std::countl_zero(top));
  if (count == 0) {
    // One digit per candidate: compare machine words.
    for (;;) {
      auto [w, next] = M::step(g);
      g = next;
      const Word c = w & leadMask;
      if (c <= top) return {lo + platform::Integer(static_cast<std::uint64_t>(c)), g};
    }
  }
  for (;;) {
    auto [w, next] = M::step(g);
    g = next;
    platform::Integer acc(static_cast<std::uint64_t>(w & leadMask));
    for (std::uint64_t i = 0; i < count; ++i) {
      auto [v, after] = M::step(g);
      g = after;
      acc = platform::Integer::shiftLeft(acc, bits) + platform::Integer(static_cast<std::uint64_t>(v));
    }
    if (acc <= d) return {lo + acc, g};
  }
}

template <class M>
[[noreturn]] void raiseZero(int width) {
  const bool narrow = width == 32;
  throw platform::Error(narrow ? "bitmaskWithRejection32 0" : "bitmaskWithRejection64 0",
                        platform::CallSite{"error", packageId(), M::module, M::file, narrow ? M::line32 : M::line64,
                                           28, narrow ? M::line32 : M::line64, 33});
}

template <class M>
void showGen(std::string& out, int p, const typename M::Gen& g) {
  platform::showParen(out, p >= 11, [&] {
    out += "SMGen ";
    platform::showUnsigned(out, g.seed);
    out += ' ';
    platform::showUnsigned(out, g.gamma);
  });
}

template <class M>
platform::Parses<typename M::Gen> readGen(int p, platform::ReadCursor at) {
  using Gen = typename M::Gen;
  using Word = typename M::Word;
  platform::Parses<Gen> all = platform::parens<Gen>(p, at, [](int q, platform::ReadCursor c) {
    return platform::readCon<Gen, Word, Word>(q, c, "SMGen", [](Word s, Word g) { return Gen{s, g}; });
  });
  platform::Parses<Gen> odd;
  for (auto& r : all)
    if (r.first.gamma & 1) odd.push_back(std::move(r));
  return odd;
}

/// The process-wide generator. Its gamma never changes after creation
/// (splitting keeps the parent's gamma and moves its seed on by two steps),
/// so the cell is the seed alone, moved on by one atomic add per split: the
/// split of the generator the previous caller left, exactly.
template <class M>
class Cell {
 public:
  explicit Cell(typename M::Gen g) : gamma_(g.gamma), seed_(g.seed) {}
  typename M::Gen split() noexcept {
    using Word = typename M::Word;
    const Word s0 = seed_.fetch_add(static_cast<Word>(2 * gamma_), std::memory_order_relaxed);
    return M::splitOf(typename M::Gen{s0, gamma_}).second;
  }

 private:
  const typename M::Word gamma_;
  std::atomic<typename M::Word> seed_;
};

}  // namespace System::Random::SplitMix::detail
