// Recording components for the wrapper tests: Rec<N, A, B> holds one A (its
// first-argument position) and a list of B (its second-argument positions);
// every instance method notes "<N>.<method>" in a shared log, so a test sees
// which of the components' methods a wrapper's method reaches.
#pragma once

#include <Data/Biapplicative.hpp>

#include "RecordingLog.hpp"

#include <gtest/gtest.h>

#include <platform/Bifunctor.hpp>
#include <platform/Foldable.hpp>
#include <platform/GenericRep.hpp>
#include <platform/Lifted.hpp>

#include <string>
#include <utility>
#include <vector>

namespace composite_recording {

using recording_log::shownAt;
using recording_log::take;
// Puts the component number before the method name: note(0, "bimap") logs "0.bimap". Tests compare
// these strings exactly, so a changed spelling breaks their expected lists.
inline void note(int n, const char* method) { recording_log::note(std::to_string(n) + "." + method); }

// N is part of the type alone. Two components with different N behave alike but leave different
// notes, and they cannot be mixed up in one operation.
template <int N, class A, class B>
struct Rec {
  A a;
  std::vector<B> bs;
  // The defaulted comparisons go member by member, a before bs, and make no notes, so comparing
  // values does not disturb a log under test.
  friend bool operator==(const Rec&, const Rec&) = default;
  friend auto operator<=>(const Rec&, const Rec&) = default;
};
// Names Rec with both arguments still open, so it can be handed to a wrapper as its two-argument
// functor; ap2 fills them in.
template <int N>
struct RecF2 {
  template <class A, class B>
  using ap2 = Rec<N, A, B>;
};
// The same with the first argument already fixed; ap supplies the last one. The one-argument
// instances below are written for this type.
template <int N, class A>
struct RecF {
  template <class B>
  using ap = Rec<N, A, B>;
};
/// A one-argument functor (the first position a unit).
template <int N>
using Rec1 = RecF<N, platform::Unit>;
// N must be given, while B follows from the list: rec1<1>(std::vector<int>{7}) is a component
// numbered 1 that holds 7.
template <int N, class B>
Rec<N, platform::Unit, B> rec1(std::vector<B> bs) {
  return {platform::unit, std::move(bs)};
}

// ---- text helpers ----------------------------------------------------------------------------------

template <class T>
std::string shownLifted(int d, const T& x) {
  std::string out;
  // Goes through the two-argument lifted writer, so its text can be compared with what shownAt
  // gives for the same value.
  platform::showsPrec2(out, d, x);
  return out;
}
/// The complete parses of text at precedence d, by the derived reader
/// (lifted false) or the two-argument lifted one at the element readers.
template <class T>
std::vector<T> parsed(const std::string& text, int d, bool lifted) {
  // Both readers return the same type, so one lambda can choose between them at run time. T has to
  // be named by the caller, since the text does not reveal it.
  return recording_log::fullParses(
      text, [&](platform::ReadCursor at) { return lifted ? platform::readsPrec2<T>(d, at) : platform::readsPrec<T>(d, at); });
}
/// The metadata of a generic shape's datatype node.
template <class S>
struct DataMetaOf;
// Takes the metadata type M out of a datatype node and ignores the shape X below it. The primary
// template has no definition, so a shape with any other outer node does not compile.
template <class M, class X>
struct DataMetaOf<platform::generic::M1<platform::generic::DatatypeLevel, M, X>> {
  using type = M;
};

/// The record form of a newtype wrapper: x is written as text by the
/// derived and the lifted writers (in parentheses at precedence 11); both
/// readers read the text back, the derived one bare at 11 too, the lifted
/// one there only in parentheses; neither reads it with its "=" missing.
template <class T>
void expectRecordTexts(const T& x, const std::string& text) {
  // For "Biff {runBiff = (Just 1,[2])}" the text is bare at 0 and in one pair of parentheses at
  // 11, from both kinds of writer.
  EXPECT_EQ(shownAt(0, x), text);
  EXPECT_EQ(shownAt(11, x), "(" + text + ")");
  EXPECT_EQ(shownLifted(0, x), text);
  EXPECT_EQ(shownLifted(11, x), "(" + text + ")");
  std::string noEquals = text;
  // Turns "{runBiff = (" into "{runBiff (". The text must contain " = ": without it find returns
  // npos and replace throws std::out_of_range. Only the first one is removed, which is the one
  // after the outer field name.
  noEquals.replace(noEquals.find(" = "), 3, " ");
  // An accepted text must give exactly one parse equal to x, a refused one an empty list, so a
  // text read in two ways fails too.
  const std::vector<T> one{x}, none;
  struct Case {
    std::string text;
    int d;
    bool lifted;
    bool accepted;
  };
  // The same bare text at 11 is listed twice with opposite outcomes: the derived reader takes it,
  // the lifted one does not until it is in parentheses.
  const Case cases[] = {
      {text, 0, false, true},           {text, 0, true, true},       {text, 11, false, true},
      {text, 11, true, false},          {"(" + text + ")", 11, true, true}, {noEquals, 0, false, false},
      {noEquals, 0, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parsed<T>(c.text, c.d, c.lifted), c.accepted ? one : none) << c.text << " at " << c.d << (c.lifted ? " lifted" : "");
}

}  // namespace composite_recording

namespace platform {

// Lets the library split a Rec into its one-argument constructor and its last argument, which is
// how a call such as fmap on a plain value finds the instance below.
template <int N, class A, class B>
struct TyConOf<composite_recording::Rec<N, A, B>> {
  using type = composite_recording::RecF<N, A>;
  using arg = B;
};
// The same split for the two-argument operations, with both arguments taken off.
template <int N, class A, class B>
struct TyCon2Of<composite_recording::Rec<N, A, B>> {
  using type = composite_recording::RecF2<N>;
  using first = A;
  using second = B;
};

// Maps the second position and copies a. The work is done by the ListF instance, which notes
// nothing here, so one call leaves one note unless the function passed in makes its own.
template <int N, class A>
struct Functor<composite_recording::RecF<N, A>> : FunctorDefaults<composite_recording::RecF<N, A>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "fmap");
    return composite_recording::Rec<N, A, std::decay_t<std::invoke_result_t<Fn&, const B&>>>{x.a, Functor<ListF>::fmap(f, x.bs)};
  }
  template <class C, class B>
  static composite_recording::Rec<N, A, C> replace(const C& c, const composite_recording::Rec<N, A, B>& x) {
    // Noted under its own name, so a wrapper that uses fmap for its replace can be told apart from
    // one that forwards to this method.
    composite_recording::note(N, "<$");
    // Keeps the length and fills it with copies of c: three elements become three times c, and an
    // empty list stays empty.
    return {x.a, std::vector<C>(x.bs.size(), c)};
  }
};
// Defined just for a Unit first position. pure receives only a B, so it would have no value to put
// into any other a.
template <int N>
struct Applicative<composite_recording::RecF<N, Unit>> : ApplicativeDefaults<composite_recording::RecF<N, Unit>> {
  template <class B>
  static composite_recording::Rec<N, Unit, B> pure(B b) {
    composite_recording::note(N, "pure");
    return {unit, {std::move(b)}};
  }
  template <class Fn, class B, class C>
  static auto liftA2(Fn&& f, const composite_recording::Rec<N, Unit, B>& x, const composite_recording::Rec<N, Unit, C>& y) {
    composite_recording::note(N, "liftA2");
    // The combination is that of lists: each element of x meets each element of y, so 2 and 3
    // elements give 6.
    return composite_recording::Rec<N, Unit, std::decay_t<std::invoke_result_t<Fn&, const B&, const C&>>>{
        unit, Applicative<ListF>::liftA2(f, x.bs, y.bs)};
  }
  template <class FF, class B>
  static auto apply(const composite_recording::Rec<N, Unit, FF>& fs, const composite_recording::Rec<N, Unit, B>& x) {
    // Apart from liftA2 in the log, so a test can see which of the two a wrapper builds on.
    composite_recording::note(N, "<*>");
    return composite_recording::Rec<N, Unit, std::decay_t<std::invoke_result_t<const FF&, const B&>>>{
        unit, Applicative<ListF>::apply(fs.bs, x.bs)};
  }
};

/// Each method notes its name and works on the list itself.
template <int N, class A>
struct Foldable<composite_recording::RecF<N, A>> : FoldableDefaults<composite_recording::RecF<N, A>> {
  using L = Foldable<ListF>;
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "foldr");
    return L::foldr(f, std::move(z), x.bs);
  }
  template <class Fn, class B>
  static auto foldMap(Fn&& f, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "foldMap");
    // Folds bs alone; a belongs to the first argument and is seen just by the two-argument folds
    // further down.
    return L::foldMap(f, x.bs);
  }
  template <class Fn, class C, class B>
  static C foldl(Fn&& f, C z, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "foldl");
    return L::foldl(f, std::move(z), x.bs);
  }
  template <class Fn, class C, class B>
  static C foldl_(Fn&& f, C z, const composite_recording::Rec<N, A, B>& x) {
    // Same result as foldl, since it calls the same list fold. The difference is the note, which
    // shows which variant was asked for.
    composite_recording::note(N, "foldl'");
    return L::foldl(f, std::move(z), x.bs);
  }
  template <class Fn, class C, class B>
  static C foldr_(Fn&& f, C z, const composite_recording::Rec<N, A, B>& x) {
    // Shares its list fold with foldr in the same way, under a separate note.
    composite_recording::note(N, "foldr'");
    return L::foldr(f, std::move(z), x.bs);
  }
  template <class B>
  static std::vector<B> toList(const composite_recording::Rec<N, A, B>& x) {
    // Overrides the default, as do the methods after it, so that a wrapper forwarding to it leaves
    // this name in the log instead of foldMap.
    composite_recording::note(N, "toList");
    return x.bs;
  }
  template <class B>
  static bool null(const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "null");
    return x.bs.empty();
  }
  template <class B>
  static std::int64_t length(const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "length");
    return static_cast<std::int64_t>(x.bs.size());
  }
  template <class X, class B>
  static bool elem(const X& v, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "elem");
    return L::elem(v, x.bs);
  }
  template <class B>
  static B maximum(const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "maximum");
    // Noted before the list is looked at, so the note is there even if the fold on an empty list
    // does not return.
    return L::maximum(x.bs);
  }
  template <class B>
  static B minimum(const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "minimum");
    return L::minimum(x.bs);
  }
  template <class B>
  static B sum(const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "sum");
    return L::sum(x.bs);
  }
  template <class B>
  static B product(const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "product");
    return L::product(x.bs);
  }
};
template <int N, class A>
struct Traversable<composite_recording::RecF<N, A>> : TraversableDefaults<composite_recording::RecF<N, A>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "traverse");
    using D = ArgOf<std::invoke_result_t<Fn&, const B&>>;
    // a is copied into the closure, so the rebuilding step does not depend on x still being alive.
    // G is passed on explicitly because an empty list yields no effect from which it could be
    // taken.
    return Functor<G>::fmap([a = x.a](const std::vector<D>& ds) { return composite_recording::Rec<N, A, D>{a, ds}; },
                            Traversable<ListF>::template traverse<G>(f, x.bs));
  }
};

template <int N>
struct Bifunctor<composite_recording::RecF2<N>> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "bimap");
    // Changes both positions in one call with a single note, whereas calling first and then second
    // would leave two.
    return composite_recording::Rec<N, std::decay_t<std::invoke_result_t<Fn&, const A&>>,
                          std::decay_t<std::invoke_result_t<Gn&, const B&>>>{f(x.a), Functor<ListF>::fmap(g, x.bs)};
  }
  template <class Fn, class A, class B>
  static auto first(Fn&& f, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "first");
    // The list is copied over untouched and its element type stays B.
    return composite_recording::Rec<N, std::decay_t<std::invoke_result_t<Fn&, const A&>>, B>{f(x.a), x.bs};
  }
  template <class Gn, class A, class B>
  static auto second(Gn&& g, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "second");
    return composite_recording::Rec<N, A, std::decay_t<std::invoke_result_t<Gn&, const B&>>>{x.a, Functor<ListF>::fmap(g, x.bs)};
  }
};
/// The first position first, then the list.
template <int N>
struct Bifoldable<composite_recording::RecF2<N>> : BifoldableDefaults<composite_recording::RecF2<N>> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "bifoldMap");
    // f runs in a statement of its own before the list is folded, so notes from the first side are
    // sure to precede those from the second. Tests that compare the whole log rely on this order.
    auto m = f(x.a);
    // The first position goes on the left of the combination, which matters for results such as
    // lists, where order shows.
    return Semigroup<decltype(m)>::combine(m, Foldable<ListF>::foldMap(g, x.bs));
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "bifoldr");
    // Works from the right: the list is folded onto z first and a comes last. With subtraction on
    // both sides, a = 1, bs = [2, 3] and z = 0, this is 1 - (2 - (3 - 0)) = 2.
    return f(x.a, Foldable<ListF>::foldr(g, std::move(z), x.bs));
  }
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldl(Fn&& f, Gn&& g, C z, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "bifoldl");
    // Works from the left: a is combined with z first and the list follows. The same values give
    // ((0 - 1) - 2) - 3 = -6.
    return Foldable<ListF>::foldl(g, f(std::move(z), x.a), x.bs);
  }
};
template <int N>
struct Bitraversable<composite_recording::RecF2<N>> : BitraversableDefaults<composite_recording::RecF2<N>> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "bitraverse");
    using C = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    using D = ArgOf<std::invoke_result_t<Gn&, const B&>>;
    // The effects of a come before those of the list. C++ leaves open which of the two arguments
    // is evaluated first, however, so notes made by f and g have no fixed order between them.
    return Applicative<G>::liftA2([](const C& c, const std::vector<D>& ds) { return composite_recording::Rec<N, C, D>{c, ds}; },
                                  f(x.a), Traversable<ListF>::template traverse<G>(g, x.bs));
  }
};

}  // namespace platform

namespace Data::Biapplicative {
/// The list side zips by position (a single element repeats).
template <int N>
struct Biapplicative<composite_recording::RecF2<N>> : BiapplicativeDefaults<composite_recording::RecF2<N>> {
  template <class A, class B>
  static composite_recording::Rec<N, A, B> bipure(A a, B b) {
    composite_recording::note(N, "bipure");
    // The list side gets exactly one element, which biapply below can then repeat over a longer
    // list.
    return {std::move(a), {std::move(b)}};
  }
  template <class FA, class FB, class A, class B>
  static auto biapply(const composite_recording::Rec<N, FA, FB>& fs, const composite_recording::Rec<N, A, B>& x) {
    composite_recording::note(N, "<<*>>");
    using D = std::decay_t<std::invoke_result_t<const FB&, const B&>>;
    std::vector<D> ds;
    // The result is as long as x.bs. The index stops at the last function, which serves the
    // remaining values: functions [f, g] on [1, 2, 3] give f(1), g(2), g(3), and surplus functions
    // go unused. With no functions the loop does not run, so size() - 1 is never computed on an
    // empty list, where it would wrap around.
    for (std::size_t i = 0; i < x.bs.size() && !fs.bs.empty(); ++i) ds.push_back(fs.bs[std::min(i, fs.bs.size() - 1)](x.bs[i]));
    // The first position always holds one function and one value, so it needs no pairing rule.
    return composite_recording::Rec<N, std::decay_t<std::invoke_result_t<const FA&, const A&>>, D>{fs.a(x.a), std::move(ds)};
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& h, Gn&& k, const composite_recording::Rec<N, A, B>& x, const composite_recording::Rec<N, C, D>& y) {
    composite_recording::note(N, "biliftA2");
    using E = std::decay_t<std::invoke_result_t<Gn&, const B&, const D&>>;
    std::vector<E> es;
    // Stops at the shorter list and repeats nothing, unlike biapply: [1, 2, 3] with [10] gives the
    // single result k(1, 10).
    for (std::size_t i = 0; i < x.bs.size() && i < y.bs.size(); ++i) es.push_back(k(x.bs[i], y.bs[i]));
    return composite_recording::Rec<N, std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>, E>{h(x.a, y.a), std::move(es)};
  }
};
}  // namespace Data::Biapplicative
