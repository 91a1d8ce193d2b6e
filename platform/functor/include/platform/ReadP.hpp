// platform/ReadP.hpp — the all-results parser over character text.
//
// A `ReadP<A>` consumes a prefix of the text and gives EVERY way of doing
// so: each result is a value and the position after it. Results come in the
// order of the input they consumed, shortest first (results that end at the
// same position keep the order of the alternatives that made them). It is a
// MonadPlus: `fmap`, `pure`, `bind`, `loop`, `alt` (symmetric choice: every
// result of either side), `empty` / `fail` (no result).
//
//   using namespace platform::readp;
//   auto digit = satisfy([](char32_t c) { return c >= U'0' && c <= U'9'; });
//   auto sign = platform::alt(char_(U'-'), platform::pure<platform::ReadPF>(U'+'));
//   run(many(char_(U'a')), U"aaa");          // 4 results: "", "a", "aa", "aaa" with their rests
//   run(orElse(string(U"ab"), string(U"a")), U"abc");   // only ("ab", "c")
//
// `orElse(p, q)` is the left-biased choice: q runs only when p gives no
// result at all; once p succeeds q is never tried, even when what follows
// then fails. `many(p)` gives every number of repetitions, 0 included; a
// repetition in which p consumed nothing is not repeated again (it would give
// the same result forever). `readWith(p, cursor)` runs a parser as a reader of
// platform/Read.hpp, so a Read<T> instance may be written as a parser.
//
// Nested binds nest on the C++ stack; `loop` and `many` run any number of
// steps in constant stack.
// Thread-safety: parsers are immutable shared values; running one from
// several threads is safe when the functions inside are.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Read.hpp>
#include <platform/detail/CountedFn.hpp>
#include <platform_functor/export.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// One result of a parser: the value and the position after it.
template <class A>
using ReadPResults = std::vector<std::pair<A, std::size_t>>;

template <class A>
class ReadP {
 public:
  /// The parser's function; copies of a parser share it.
  using Run = detail::CountedFn<ReadPResults<A>(std::u32string_view text, std::size_t pos)>;
  explicit ReadP(Run run) : run_(std::move(run)) {}
  /// Every result from position `pos` of `text`, in order of the position reached.
  ReadPResults<A> parse(std::u32string_view text, std::size_t pos) const { return run_(text, pos); }

 private:
  Run run_;
};

struct ReadPF {
  template <class A>
  using ap = ReadP<A>;
};
template <class A>
struct TyConOf<ReadP<A>> {
  using type = ReadPF;
  using arg = A;
};

namespace detail {
/// Orders results by the position they reached, keeping ties in order.
template <class A>
void byPosition(ReadPResults<A>& rs) {
  std::stable_sort(rs.begin(), rs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}
}  // namespace detail

template <>
struct Functor<ReadPF> : FunctorDefaults<ReadPF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ReadP<A>& p) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return ReadP<B>([f = std::decay_t<Fn>(f), p](std::u32string_view t, std::size_t pos) {
      ReadPResults<B> out;
      for (auto& [a, at] : p.parse(t, pos)) out.emplace_back(f(a), at);
      return out;
    });
  }
};
template <>
struct Monad<ReadPF> : MonadDefaults<ReadPF> {
  template <class A, class K>
  static auto bind(const ReadP<A>& p, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    return ReadP<B>([p, k = std::decay_t<K>(k)](std::u32string_view t, std::size_t pos) {
      ReadPResults<B> out;
      for (auto& [a, at] : p.parse(t, pos))
        for (auto& r : k(a).parse(t, at)) out.push_back(std::move(r));
      detail::byPosition(out);
      return out;
    });
  }
  /// Depth first over the continuations, in constant stack.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // ReadP<Step<A, B>>
    using B = std::decay_t<decltype(std::declval<ArgOf<R>&>().right())>;
    return ReadP<B>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](std::u32string_view t,
                                                                                std::size_t pos) {
      ReadPResults<B> out;
      std::vector<std::pair<Step<A, B>, std::size_t>> pending;
      auto push = [&pending](ReadPResults<Step<A, B>>&& rs) {
        for (std::size_t i = rs.size(); i-- > 0;) pending.push_back(std::move(rs[i]));
      };
      push(step(seed).parse(t, pos));
      while (!pending.empty()) {
        auto [s, at] = std::move(pending.back());
        pending.pop_back();
        if (s.isRight())
          out.emplace_back(std::move(s.right()), at);
        else
          push(step(s.left()).parse(t, at));
      }
      detail::byPosition(out);
      return out;
    });
  }
};
template <>
struct Applicative<ReadPF> : ApplicativeDefaults<ReadPF> {
  template <class A>
  static ReadP<A> pure(A a) {
    return ReadP<A>([a = std::move(a)](std::u32string_view, std::size_t pos) { return ReadPResults<A>{{a, pos}}; });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const ReadP<A>& x, const ReadP<C>& y) {
    return Monad<ReadPF>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<ReadPF>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <>
struct Alternative<ReadPF> {
  template <class A>
  static ReadP<A> empty() {
    return ReadP<A>([](std::u32string_view, std::size_t) { return ReadPResults<A>{}; });
  }
  /// Symmetric choice: every result of either side.
  template <class A>
  static ReadP<A> alt(const ReadP<A>& p, const ReadP<A>& q) {
    return ReadP<A>([p, q](std::u32string_view t, std::size_t pos) {
      ReadPResults<A> out = p.parse(t, pos);
      for (auto& r : q.parse(t, pos)) out.push_back(std::move(r));
      detail::byPosition(out);
      return out;
    });
  }
};
template <>
struct MonadFail<ReadPF> {
  template <class A>
  static ReadP<A> fail(const std::string&) {
    return Alternative<ReadPF>::empty<A>();
  }
};
template <>
struct MonadPlus<ReadPF> : MonadPlusDefaults<ReadPF> {};

namespace readp {

/// One character; no result at the end of the text.
PLATFORM_FUNCTOR_API ReadP<char32_t> get();
/// The rest of the text, consuming nothing.
PLATFORM_FUNCTOR_API ReadP<std::u32string> look();
/// One character that passes the test.
PLATFORM_FUNCTOR_API ReadP<char32_t> satisfy(detail::CountedFn<bool(char32_t)> test);
/// The character c.
PLATFORM_FUNCTOR_API ReadP<char32_t> char_(char32_t c);
/// The text s, character for character.
PLATFORM_FUNCTOR_API ReadP<std::u32string> string(std::u32string s);
/// The longest run of characters that pass (possibly empty): one result.
PLATFORM_FUNCTOR_API ReadP<std::u32string> munch(detail::CountedFn<bool(char32_t)> test);
/// As munch, at least one character.
PLATFORM_FUNCTOR_API ReadP<std::u32string> munch1(detail::CountedFn<bool(char32_t)> test);
/// Skips white space: one result.
PLATFORM_FUNCTOR_API ReadP<Unit> skipSpaces();
/// Succeeds only at the end of the text.
PLATFORM_FUNCTOR_API ReadP<Unit> eof();

/// No result.
template <class A>
ReadP<A> pfail() {
  return Alternative<ReadPF>::empty<A>();
}

/// The left-biased choice `<++`: q only when p gives no result.
template <class A>
ReadP<A> orElse(const ReadP<A>& p, const ReadP<A>& q) {
  return ReadP<A>([p, q](std::u32string_view t, std::size_t pos) {
    ReadPResults<A> out = p.parse(t, pos);
    return out.empty() ? q.parse(t, pos) : out;
  });
}

/// Every number of repetitions of p, 0 included.
template <class A>
ReadP<std::vector<A>> many(const ReadP<A>& p) {
  return ReadP<std::vector<A>>([p](std::u32string_view t, std::size_t pos) {
    ReadPResults<std::vector<A>> out{{std::vector<A>{}, pos}};
    ReadPResults<std::vector<A>> front = out, next;
    while (!front.empty()) {
      next.clear();
      for (auto& [acc, at] : front)
        for (auto& [x, after] : p.parse(t, at)) {
          if (after == at) continue;  // consumed nothing: repeating adds nothing new
          std::vector<A> more = acc;
          more.push_back(std::move(x));
          out.emplace_back(more, after);
          next.emplace_back(std::move(more), after);
        }
      std::swap(front, next);
    }
    detail::byPosition(out);
    return out;
  });
}
/// One or more repetitions of p.
template <class A>
ReadP<std::vector<A>> many1(const ReadP<A>& p) {
  return Applicative<ReadPF>::liftA2(
      [](const A& x, const std::vector<A>& xs) {
        std::vector<A> v{x};
        v.insert(v.end(), xs.begin(), xs.end());
        return v;
      },
      p, many(p));
}

/// Every result on the whole text, with the text that remains (`readP_to_S`).
template <class A>
std::vector<std::pair<A, std::u32string_view>> run(const ReadP<A>& p, std::u32string_view text) {
  std::vector<std::pair<A, std::u32string_view>> out;
  for (auto& [a, at] : p.parse(text, 0)) out.emplace_back(std::move(a), text.substr(at));
  return out;
}

/// Runs p as a reader: every result as a parse of platform/Read.hpp.
template <class A>
Parses<A> readWith(const ReadP<A>& p, ReadCursor at) {
  Parses<A> out;
  std::u32string_view rest = at.rest();
  for (auto& [a, n] : p.parse(rest, 0)) out.emplace_back(std::move(a), ReadCursor(at.state(), at.position() + n));
  return out;
}

}  // namespace readp
}  // namespace platform
