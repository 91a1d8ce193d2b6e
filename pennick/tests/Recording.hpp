// Wrapped types that log every class method called on them: a pair-like
// two-argument functor `Rec` and a list-like one-argument functor `RecList`,
// so that the wrappers' tests see exactly which methods each wrapper reaches.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Bifunctor/Assoc.hpp>
#include <Data/Bifunctor/Swap.hpp>

#include "RecordingLog.hpp"

#include <gtest/gtest.h>

#include <platform/Foldable1.hpp>
#include <platform/Lifted.hpp>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

namespace recording {

using recording_log::fullParses;
using recording_log::shownAt;
using recording_log::take;
// The instances further down sit in other namespaces and call this as their first statement,
// before running a function they were given. An outer call is therefore logged ahead of the calls
// nested inside it.
inline void note(const char* what) { recording_log::note(what); }

/// An operation, and the methods of the wrapped type it must reach, in order.
/// The operation (a lambda over references) is copied into a shared block
/// and called through one plain function: a std::function would emit its
/// manager, invoker and constructors again for every case's lambda.
struct Case {
  // Hands the operation's address, size and a matching callAs to the private constructor, which
  // copies the bytes before returning, so a temporary lambda is fine. Whatever the lambda refers
  // to must still exist when run is called.
  template <class F>
  Case(const char* w, const F& f, std::vector<std::string> e) : Case(w, std::move(e), &f, sizeof(F), &callAs<F>) {
    // The operation is copied with memcpy and its destructor is not run, so its type must allow
    // both. A lambda holding a std::string by value is rejected here. The alignment limit matches
    // the block's element type.
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F> &&
                  alignof(F) <= alignof(std::max_align_t));
  }
  void run() const { call_(body_.get()); }
  // The pointer is kept without copying the text, so it must outlive the case, as a string literal
  // does.
  const char* what;
  std::vector<std::string> expected;

 private:
  // Restores the type that the constructor erased. The pointer is to const, so a mutable lambda
  // would not compile.
  template <class F>
  static void callAs(const void* p) {
    (*static_cast<const F*>(p))();
  }
  // The operation's bytes are copied as they are (it is trivially copyable).
  Case(const char* w, std::vector<std::string> e, const void* f, std::size_t size, void (*call)(const void*))
      : what(w),
        expected(std::move(e)),
        body_(new std::max_align_t[(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]),
        call_(call) {
    // The block is counted in whole max_align_t units, rounded up. With a unit of 16 bytes, a
    // 24-byte operation gets (24 + 15) / 16 = 2 units, so the copy fits.
    std::memcpy(static_cast<void*>(body_.get()), f, size);
  }
  // Copies of a case, such as those made when a vector is filled from a braced list, share this
  // block instead of duplicating it.
  std::shared_ptr<std::max_align_t[]> body_;
  // Must be the callAs made for the type whose bytes are in the block. The constructor sets the
  // two together.
  void (*call_)(const void*) = nullptr;
};
inline void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Drops what earlier work left in the log, so that the comparison sees just this case's calls.
    take();
    c.run();
    // The comparison covers order and repeats as well as names. A mismatch is reported with the
    // case's text and the loop goes on to the next case.
    EXPECT_EQ(take(), c.expected) << c.what;
  }
}

/// A function for a side that must never be reached.
struct Never {
  // Accepts whatever arguments the unused side would pass. ADD_FAILURE doesn't leave the function,
  // so an int is still returned to the caller.
  template <class... X>
  int operator()(const X&...) const {
    ADD_FAILURE() << "a function given for an unused side was called";
    return 0;
  }
};

// The plain data type carries no logging of its own. Calls are recorded by the instances attached
// to its tag, RecF2.
template <class A, class B>
struct Rec {
  A a;
  B b;
  // Defaulted member comparison writes nothing to the log, so comparing results in a test doesn't
  // disturb it, unlike a call to liftEq2.
  friend bool operator==(const Rec&, const Rec&) = default;
  friend auto operator<=>(const Rec&, const Rec&) = default;
};
// Stands for the type without its arguments, since a class template can't be passed as an ordinary
// type. ap2 puts the arguments back.
struct RecF2 {
  template <class A, class B>
  using ap2 = Rec<A, B>;
};
// Deduces both types from its arguments, so the instances need not spell out the result types of
// the functions they apply.
template <class A, class B>
Rec<A, B> rec(A a, B b) {
  return {std::move(a), std::move(b)};
}

template <class A>
struct RecList {
  std::vector<A> xs;
  friend bool operator==(const RecList&, const RecList&) = default;
  friend auto operator<=>(const RecList&, const RecList&) = default;
};
// The one-argument counterpart of RecF2, with ap rebuilding the full type.
struct RecListF {
  template <class A>
  using ap = RecList<A>;
};

}  // namespace recording

// The way back from a value's type to its tag and arguments. It must stay the inverse of
// RecF2::ap2, or an instance would be looked up for one type and rebuild another.
template <class A, class B>
struct platform::TyCon2Of<recording::Rec<A, B>> {
  using type = recording::RecF2;
  using first = A;
  using second = B;
};
template <class A>
struct platform::TyConOf<recording::RecList<A>> {
  using type = recording::RecListF;
  using arg = A;
};

namespace platform {

template <>
struct Bifunctor<recording::RecF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const recording::Rec<A, B>& x) {
    recording::note("bimap");
    // Applied in its own statement because C++ doesn't fix the order in which function arguments
    // are evaluated. This way f runs before g and the nested log entries have a fixed order.
    auto c = f(x.a);
    return recording::rec(std::move(c), g(x.b));
  }
  // Has its own entry instead of going through bimap, so a wrapper that calls bimap with an
  // identity can be told apart from one that calls first.
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const recording::Rec<A, B>& x) {
    recording::note("first");
    return recording::rec(f(x.a), x.b);
  }
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const recording::Rec<A, B>& x) {
    recording::note("second");
    return recording::rec(x.a, g(x.b));
  }
};
// The four methods compute their results directly and don't call one another, so one call leaves
// one entry of its own in the log.
template <>
struct Bifoldable<recording::RecF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const recording::Rec<A, B>& x) {
    recording::note("bifoldMap");
    // Running f in a separate statement fixes the order of the two calls, and its result type
    // selects the Semigroup.
    auto m = f(x.a);
    return Semigroup<decltype(m)>::combine(m, g(x.b));
  }
  // Folds from the right: with subtraction on both sides, z = 0 and the pair (1,2), it gives 1 -
  // (2 - 0) = -1.
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const recording::Rec<A, B>& x) {
    recording::note("bifoldr");
    return f(x.a, g(x.b, std::move(z)));
  }
  // Folds from the left: the same subtraction example gives (0 - 1) - 2 = -3, so the two
  // directions can't be confused.
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldl(Fn&& f, Gn&& g, C z, const recording::Rec<A, B>& x) {
    recording::note("bifoldl");
    return g(f(std::move(z), x.a), x.b);
  }
  // Combines the components as they are, so the second must be usable with the first one's
  // Semigroup.
  template <class A, class B>
  static auto bifold(const recording::Rec<A, B>& x) {
    recording::note("bifold");
    return Semigroup<A>::combine(x.a, x.b);
  }
};
// A pair holds two elements and is never empty, so no neutral element is needed. The results match
// those of Bifoldable and just the logged names differ.
template <>
struct Bifoldable1<recording::RecF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap1(Fn&& f, Gn&& g, const recording::Rec<A, B>& x) {
    recording::note("bifoldMap1");
    auto m = f(x.a);
    return Semigroup<decltype(m)>::combine(m, g(x.b));
  }
  template <class A, class B>
  static auto bifold1(const recording::Rec<A, B>& x) {
    recording::note("bifold1");
    return Semigroup<A>::combine(x.a, x.b);
  }
};
template <>
struct Bitraversable<recording::RecF2> : BitraversableDefaults<recording::RecF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const recording::Rec<A, B>& x) {
    recording::note("bitraverse");
    // Both functions run in separate statements, first side first, before their effects are
    // combined.
    auto fa = f(x.a);
    auto gb = g(x.b);
    // The lambda copies its arguments because an applicative such as a list may call it several
    // times with the same value.
    return Applicative<G>::liftA2([](const auto& c, const auto& d) { return recording::rec(c, d); }, fa, gb);
  }
};
template <>
struct Eq2<recording::RecF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const recording::Rec<A, B>& x, const recording::Rec<C, D>& y) {
    recording::note("liftEq2");
    // The second comparison is skipped when the first fails, so nested entries for the second side
    // appear just when the first sides are equal.
    return e1(x.a, y.a) && e2(x.b, y.b);
  }
};
template <>
struct Ord2<recording::RecF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const recording::Rec<A, B>& x, const recording::Rec<C, D>& y) {
    recording::note("liftCompare2");
    Ordering o = c1(x.a, y.a);
    // The first component decides unless it is equal: (1,9) comes before (2,0) without c2 being
    // called.
    return o != Ordering::EQ ? o : c2(x.b, y.b);
  }
};
/// Written and read as the pair "(a,b)".
template <>
struct Show2<recording::RecF2> : Show2Defaults<recording::RecF2> {
  // The list printers and the precedence are ignored: a pair brings its own parentheses, so the
  // surrounding precedence doesn't matter.
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int, const recording::Rec<A, B>& x) {
    recording::note("liftShowsPrec2");
    detail::showPairWith(sp1, sp2, out, x.a, x.b);
  }
};
template <>
struct Read2<recording::RecF2> : Read2Defaults<recording::RecF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int, ReadCursor at) {
    recording::note("liftReadsPrec2");
    // The parsed components are moved into a Rec, so the result has the recorded type and not a
    // plain pair.
    return detail::readPairWith(rp1, rp2, [](auto a, auto b) { return recording::rec(std::move(a), std::move(b)); }, at);
  }
};
template <class A, class B>
struct Show<recording::Rec<A, B>> {
  static void showsPrec(std::string& out, int d, const recording::Rec<A, B>& x) {
    // Goes through the lifted method, so showing a Rec directly also logs liftShowsPrec2.
    Show2<recording::RecF2>::liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, ShowsPrecOf<B>{}, ShowListOf<B>{}, out, d, x);
  }
};

// ---- the list-like functor ------------------------------------------------------------------

template <>
struct Functor<recording::RecListF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const recording::RecList<A>& x) {
    recording::note("fmap");
    // The work is passed to the plain list instance on the inner vector. The result type is
    // decayed because a function may return a reference, which a vector can't store.
    return recording::RecList<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{Functor<ListF>::fmap(f, x.xs)};
  }
  template <class B, class A>
  static auto replace(const B& b, const recording::RecList<A>& x) {
    recording::note("replace");
    // The parentheses choose the constructor taking a count and a value. With braces and numbers,
    // the count itself could become an element.
    return recording::RecList<B>{std::vector<B>(x.xs.size(), b)};
  }
};
/// Every method its own, so that a call of any but foldMap shows.
template <>
struct Foldable<recording::RecListF> : FoldableDefaults<recording::RecListF> {
  template <class Fn, class A>
  static auto foldMap(Fn&& f, const recording::RecList<A>& x) {
    recording::note("foldMap");
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    M acc = Monoid<M>::mempty();
    // The index is tested before it is decremented, so the unsigned counter ends correctly and an
    // empty list skips the loop and gives mempty. Elements are visited last to first, yet x, y, z
    // combine as f(x) with (f(y) with (f(z) with mempty)), so their order is kept.
    for (std::size_t i = x.xs.size(); i-- > 0;) acc = Semigroup<M>::combine(f(x.xs[i]), acc);
    return acc;
  }
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const recording::RecList<A>& x) {
    recording::note("foldr");
    return Foldable<ListF>::foldr(f, std::move(z), x.xs);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const recording::RecList<A>& x) {
    recording::note("foldl");
    return Foldable<ListF>::foldl(f, std::move(z), x.xs);
  }
  // Returns a copy of the elements, leaving the recorded list untouched.
  template <class A>
  static std::vector<A> toList(const recording::RecList<A>& x) {
    recording::note("toList");
    return x.xs;
  }
  template <class A>
  static std::int64_t length(const recording::RecList<A>& x) {
    recording::note("length");
    return static_cast<std::int64_t>(x.xs.size());
  }
  template <class A>
  static bool null(const recording::RecList<A>& x) {
    recording::note("null");
    return x.xs.empty();
  }
  // Has its own entry so that a wrapper which folds by hand shows foldr or foldMap in the log
  // instead of sum.
  template <class A>
  static A sum(const recording::RecList<A>& x) {
    recording::note("sum");
    return Foldable<ListF>::sum(x.xs);
  }
  template <class A>
  static A maximum(const recording::RecList<A>& x) {
    recording::note("maximum");
    return Foldable<ListF>::maximum(x.xs);
  }
};
template <>
struct Foldable1<recording::RecListF> : Foldable1Defaults<recording::RecListF> {
  template <class Fn, class A>
  static auto foldMap1(Fn&& f, const recording::RecList<A>& x) {
    recording::note("foldMap1");
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // The results are gathered first, so f runs from first to last here, unlike in foldMap above.
    // The combining is done afterwards in one step.
    std::vector<M> ms;
    for (const A& a : x.xs) ms.push_back(f(a));
    return detail::combineRight(std::move(ms));
  }
  template <class A>
  static NonEmpty<A> toNonEmpty(const recording::RecList<A>& x) {
    recording::note("toNonEmpty");
    // Copies the vector because x is const. Emptiness is not checked here, so the caller must pass
    // at least one element.
    return detail::fromVector(std::vector<A>(x.xs));
  }
};
template <>
struct Traversable<recording::RecListF> : TraversableDefaults<recording::RecListF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const recording::RecList<A>& x) {
    recording::note("traverse");
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // The list traversal yields a plain vector inside G, so an fmap in G wraps it as a RecList
    // again. That fmap belongs to G, not to RecListF, and adds no fmap entry for this list.
    return Functor<G>::fmap([](const std::vector<B>& v) { return recording::RecList<B>{v}; },
                            Traversable<ListF>::template traverse<G>(f, x.xs));
  }
  // Calling this fails the test: the wrappers are expected to reach traverse instead. As a
  // template, its body takes effect just when something uses it.
  template <class T>
  static auto sequenceA(const T&) {
    ADD_FAILURE() << "sequenceA of the wrapped functor called";
  }
};
template <>
struct Applicative<recording::RecListF> {
  template <class A>
  static recording::RecList<A> pure(A a) {
    recording::note("pure");
    // The outer braces build the RecList and the inner ones a vector with a single element.
    return {{std::move(a)}};
  }
  template <class FF, class A>
  static auto apply(const recording::RecList<FF>& ff, const recording::RecList<A>& x) {
    recording::note("apply");
    // Pairs the functions with the arguments by the plain list instance. The functions' own result
    // type becomes the element type.
    return recording::RecList<std::decay_t<std::invoke_result_t<const FF&, const A&>>>{Applicative<ListF>::apply(ff.xs, x.xs)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const recording::RecList<A>& x, const recording::RecList<C>& y) {
    recording::note("liftA2");
    return recording::RecList<std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>>{
        Applicative<ListF>::liftA2(f, x.xs, y.xs)};
  }
  // Hands y back unchanged without looking at x. A test learns from the log that this method was
  // chosen, not from the value.
  template <class X, class Y>
  static Y then(const X&, const Y& y) {
    recording::note("then");
    return y;
  }
  // The mirror of then: x comes back and y is ignored.
  template <class X, class Y>
  static X keepLeft(const X& x, const Y&) {
    recording::note("keepLeft");
    return x;
  }
};
template <>
struct Eq1<recording::RecListF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const recording::RecList<A>& x, const recording::RecList<B>& y) {
    recording::note("liftEq");
    // The element comparison is passed on as given, so entries made by recorded elements follow
    // the liftEq entry.
    return Eq1<ListF>::liftEq(eq, x.xs, y.xs);
  }
};
template <>
struct Ord1<recording::RecListF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const recording::RecList<A>& x, const recording::RecList<B>& y) {
    recording::note("liftCompare");
    return Ord1<ListF>::liftCompare(cmp, x.xs, y.xs);
  }
};
/// Written and read as the list "[x,y]".
template <>
struct Show1<recording::RecListF> : Show1Defaults<recording::RecListF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const recording::RecList<A>& x) {
    recording::note("liftShowsPrec");
    // Precedence and both element printers go on unchanged, leaving the layout to the list
    // instance.
    Show1<ListF>::liftShowsPrec(sp, sl, out, d, x.xs);
  }
};
template <>
struct Read1<recording::RecListF> : Read1Defaults<recording::RecListF> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    recording::note("liftReadsPrec");
    using A = ReadElem<Rp>;
    Parses<recording::RecList<A>> out;
    // Each parse keeps its own remaining input and just the value is wrapped, so ambiguous input
    // still gives the same number of results in the same order.
    for (auto& [v, rest] : Read1<ListF>::liftReadsPrec(rp, rl, d, at)) out.emplace_back(recording::RecList<A>{v}, rest);
    return out;
  }
};
template <class A>
struct Show<recording::RecList<A>> {
  // Shows the inner vector directly and adds no liftShowsPrec entry, in contrast to Show for Rec.
  static void showsPrec(std::string& out, int d, const recording::RecList<A>& x) { platform::showsPrec(out, d, x.xs); }
};

}  // namespace platform

template <>
struct Data::Biapplicative::Biapplicative<recording::RecF2> {
  template <class A, class B>
  static recording::Rec<A, B> bipure(A a, B b) {
    recording::note("bipure");
    return {std::move(a), std::move(b)};
  }
  template <class F, class G, class A, class B>
  static auto biapply(const recording::Rec<F, G>& fs, const recording::Rec<A, B>& x) {
    recording::note("biapply");
    // The first component's function runs in its own statement, which fixes the order of nested
    // log entries as in bimap.
    auto c = fs.a(x.a);
    return recording::rec(std::move(c), fs.b(x.b));
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& h, Gn&& k, const recording::Rec<A, B>& x, const recording::Rec<C, D>& y) {
    recording::note("biliftA2");
    // Both first components are combined before the second ones, for the same fixed order.
    auto e = h(x.a, y.a);
    return recording::rec(std::move(e), k(x.b, y.b));
  }
  // Returns the second value as it is. The separate name in the log tells it apart from a wrapper
  // that builds the same result with biliftA2.
  template <class X, class Y>
  static Y bithen(const X&, const Y& y) {
    recording::note("bithen");
    return y;
  }
  template <class X, class Y>
  static X bikeepLeft(const X& x, const Y&) {
    recording::note("bikeepLeft");
    return x;
  }
};
template <>
struct Data::Bifunctor::Assoc::Assoc<recording::RecF2> {
  // Regroups to the right without changing the order of the elements: ((1,2),3) becomes (1,(2,3)).
  template <class A, class B, class C>
  static recording::Rec<A, recording::Rec<B, C>> assoc(const recording::Rec<recording::Rec<A, B>, C>& x) {
    recording::note("assoc");
    return {x.a.a, {x.a.b, x.b}};
  }
  // The inverse of assoc: (1,(2,3)) becomes ((1,2),3), so applying both in turn gives the starting
  // value.
  template <class A, class B, class C>
  static recording::Rec<recording::Rec<A, B>, C> unassoc(const recording::Rec<A, recording::Rec<B, C>>& x) {
    recording::note("unassoc");
    return {{x.a, x.b.a}, x.b.b};
  }
};
template <>
struct Data::Bifunctor::Swap::Swap<recording::RecF2> {
  // The result type exchanges its arguments along with the values: a Rec of int and string becomes
  // one of string and int.
  template <class A, class B>
  static recording::Rec<B, A> swap(const recording::Rec<A, B>& x) {
    recording::note("swap");
    return {x.b, x.a};
  }
};
