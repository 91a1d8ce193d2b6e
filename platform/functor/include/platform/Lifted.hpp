// platform/Lifted.hpp — the lifted classes of type constructors: equality,
// ordering, printing, reading and deep evaluation with the element's
// operation given as a callable (Eq1, Ord1, Show1, Read1, NFData1), their
// two-argument forms (Eq2, Ord2, Show2, Read2, NFData2), deep evaluation of
// plain values (NFData), and the helpers that write and read constructor
// and record forms with given element printers and readers. Hashable1 and
// Hashable2 are in platform/Hashable1.hpp (platform_hash).
//
// The element functions, the same shapes everywhere in the suite:
//   eq(a, b) -> bool                      cmp(a, b) -> platform::Ordering
//   sp(out, precedence, a) -> void        sl(out, const std::vector<A>&) -> void
//   rp(precedence, cursor) -> Parses<A>   rl(cursor) -> Parses<std::vector<A>>
//   f(a) (deep evaluation; its result is ignored)
//
//   platform::liftEq([](int a, long b) { return a == b; }, std::optional<int>(1), std::optional<long>(1));  // true
//   std::string out;
//   platform::liftShowsPrec(platform::ShowsPrecOf<int>{}, platform::ShowListOf<int>{}, out, 11,
//                           std::optional<int>(-3));                                           // "(Just (-3))"
//   platform::readsPrec1<std::optional<int>>(11, cursor);      // the lifted reader at the element's own reader
//
// A class is a traits template over the tag; `Show1Defaults` and
// `Read1Defaults` (and the `2` forms) give the list methods: the standard
// list syntax "[x,y]" with each value at precedence 0 through the instance's
// own `liftShowsPrec` / `liftReadsPrec`. `eq1`, `compare1`, `showsPrec1`,
// `readsPrec1` (and `eq2` ...) call the lifted method with the element
// type's own operation.
//
// Instances here: optional values, lists, NonEmpty, Either, pairs, Identity
// and Const (one-argument forms over the last argument, two-argument forms
// for Either, pairs and Const). Their texts are those of the plain `Show`
// and `Read` instances.
//
// The lifted readers follow the standard rule: above precedence 10 a
// constructor application must stand in parentheses; at 10 or below any
// number of parentheses may surround it.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Bifunctor.hpp>
#include <platform/Lazy.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace platform {

// ---- the element operations of plain types, as callables ------------------------------------

template <class A>
struct EqOf {
  // Takes whatever `==` means for A, so a NaN element is unequal to itself here, and `eq1` over a
  // list that holds one gives false even against the same list.
  bool operator()(const A& x, const A& y) const { return x == y; }
};
template <class A>
struct CompareOf {
  // The qualified name fixes the call to platform's own function: no overload from A's namespace
  // is picked up by argument-dependent lookup.
  Ordering operator()(const A& x, const A& y) const { return platform::compare(x, y); }
};
template <class A>
struct ShowsPrecOf {
  void operator()(std::string& out, int d, const A& x) const { platform::showsPrec(out, d, x); }
};
// A separate callable from ShowsPrecOf because a list of A is written by `platform::showList`, not
// by repeated calls of the element printer. The list instance of Show1 uses only this one.
template <class A>
struct ShowListOf {
  void operator()(std::string& out, const std::vector<A>& xs) const { platform::showList(out, xs); }
};
template <class A>
struct ReadsPrecOf {
  // A is spelled out because it occurs only in the result type, where it can't be deduced from the
  // arguments.
  Parses<A> operator()(int d, ReadCursor at) const { return platform::readsPrec<A>(d, at); }
};
template <class A>
struct ReadListOf {
  Parses<std::vector<A>> operator()(ReadCursor at) const { return platform::readList<A>(at); }
};

namespace detail {
/// A lexeme's text against an ASCII name.
inline bool sameName(std::u32string_view kw, std::string_view name) {
  // Must come before the loop, which indexes name by kw's length.
  if (kw.size() != name.size()) return false;
  // The step through `unsigned char` matters where `char` is signed: a byte 0xE9 would otherwise
  // widen to 0xFFFFFFE9 instead of 0xE9 and compare unequal to the code point.
  for (std::size_t i = 0; i < kw.size(); ++i)
    if (kw[i] != static_cast<char32_t>(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
}  // namespace detail

/// The element type of a lifted reader rp.
template <class Rp>
using ReadElem = typename std::decay_t<std::invoke_result_t<Rp&, int, ReadCursor>>::value_type::first_type;

// ---- classes -----------------------------------------------------------------------------------

template <class F, class = void>
struct Eq1;
// These primary templates are declared but not defined, so asking a tag without an instance for a
// method is a substitution failure, which the concepts below turn into a plain false. The unnamed
// second parameter leaves room for a partial specialization with a condition, as NFData uses for
// its plain types.
template <class F, class = void>
struct Ord1;
template <class F, class = void>
struct Show1;
template <class F, class = void>
struct Read1;
template <class F, class = void>
struct NFData1;
template <class P, class = void>
struct Eq2;
template <class P, class = void>
struct Ord2;
template <class P, class = void>
struct Show2;
template <class P, class = void>
struct Read2;
template <class P, class = void>
struct NFData2;
/// Deep evaluation of a plain type: `rnf(x)` evaluates everything x holds.
template <class T, class = void>
struct NFData;

namespace detail {
struct ProbeEq {
  bool operator()(const ProbeA&, const ProbeB&) const { return true; }
};
struct ProbeCmp {
  Ordering operator()(const ProbeA&, const ProbeB&) const { return Ordering::EQ; }
};
struct ProbeSp {
  void operator()(std::string&, int, const ProbeA&) const {}
};
struct ProbeSl {
  void operator()(std::string&, const std::vector<ProbeA>&) const {}
};
// Its call shape, an int and a cursor giving Parses, is what ReadElem takes apart to find the
// element type; a reader of another shape fails there.
struct ProbeRp {
  Parses<ProbeA> operator()(int, ReadCursor) const { return {}; }
};
struct ProbeRl {
  Parses<std::vector<ProbeA>> operator()(ReadCursor) const { return {}; }
};
// Returns void on purpose: an instance whose `liftRnf` made use of the callable's result would not
// fit the rule that this result is ignored.
struct ProbeRnf {
  void operator()(const ProbeA&) const {}
};
}  // namespace detail

// The result has to be exactly bool; one merely convertible to it fails the check. Only the
// signature is tested when the return type is written out, so an error in the method's body shows
// up at the first real call.
template <class F>
concept IsEq1 = requires(const Ap<F, detail::ProbeA>& x, const Ap<F, detail::ProbeB>& y, detail::ProbeEq eq) {
  { Eq1<F>::liftEq(eq, x, y) } -> std::same_as<bool>;
};
// Includes IsEq1, so a tag with an Ord1 instance but no Eq1 instance doesn't count as ordered, and
// the free `liftCompare` refuses it.
template <class F>
concept IsOrd1 =
    IsEq1<F> && requires(const Ap<F, detail::ProbeA>& x, const Ap<F, detail::ProbeB>& y, detail::ProbeCmp c) {
      { Ord1<F>::liftCompare(c, x, y) } -> std::same_as<Ordering>;
    };
// The list method is part of the check, so an instance either inherits Show1Defaults or writes its
// own `liftShowList`. Without one, even the free `liftShowsPrec` is unavailable for the tag.
template <class F>
concept IsShow1 = requires(const Ap<F, detail::ProbeA>& x, const std::vector<Ap<F, detail::ProbeA>>& xs,
                           std::string& out, detail::ProbeSp sp, detail::ProbeSl sl) {
  Show1<F>::liftShowsPrec(sp, sl, out, 0, x);
  Show1<F>::liftShowList(sp, sl, out, xs);
};
template <class F>
concept IsRead1 = requires(ReadCursor at, detail::ProbeRp rp, detail::ProbeRl rl) {
  { Read1<F>::liftReadsPrec(rp, rl, 0, at) } -> std::same_as<Parses<Ap<F, detail::ProbeA>>>;
  { Read1<F>::liftReadList(rp, rl, at) } -> std::same_as<Parses<std::vector<Ap<F, detail::ProbeA>>>>;
};
template <class F>
concept IsNFData1 = requires(const Ap<F, detail::ProbeA>& x, detail::ProbeRnf f) {
  { NFData1<F>::liftRnf(f, x) } -> std::same_as<Unit>;
};
// Both positions hold the same probe type, and one probe serves as both functions. An instance
// that swapped e1 and e2 would therefore still pass; the check covers the shape, not which
// function goes to which position.
template <class P>
concept IsEq2 = requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& x, const Ap2<P, detail::ProbeB, detail::ProbeB>& y,
                         detail::ProbeEq eq) {
  { Eq2<P>::liftEq2(eq, eq, x, y) } -> std::same_as<bool>;
};
template <class P>
concept IsOrd2 = IsEq2<P> && requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& x,
                                      const Ap2<P, detail::ProbeB, detail::ProbeB>& y, detail::ProbeCmp c) {
  { Ord2<P>::liftCompare2(c, c, x, y) } -> std::same_as<Ordering>;
};
// Unlike IsShow1, this doesn't ask for the list method, so an instance that leaves out
// Show2Defaults still satisfies it.
template <class P>
concept IsShow2 = requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& x, std::string& out, detail::ProbeSp sp,
                           detail::ProbeSl sl) { Show2<P>::liftShowsPrec2(sp, sl, sp, sl, out, 0, x); };
template <class P>
concept IsRead2 = requires(ReadCursor at, detail::ProbeRp rp, detail::ProbeRl rl) {
  {
    // An instance that returns `auto`, as those for Either, pairs and Const do, has its body
    // instantiated with the probes here to find the return type. A mistake in such a body is then
    // a hard compile error, not a false concept.
    Read2<P>::liftReadsPrec2(rp, rl, rp, rl, 0, at)
  } -> std::same_as<Parses<Ap2<P, detail::ProbeA, detail::ProbeA>>>;
};
template <class P>
concept IsNFData2 = requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& x, detail::ProbeRnf f) {
  { NFData2<P>::liftRnf2(f, f, x) } -> std::same_as<Unit>;
};
// Looks only at T's own instance, not at what T holds: a vector satisfies it whatever its elements
// are, and elements without an instance are then passed over by DeepRnf.
template <class T>
concept IsNFData = requires(const T& x) {
  { NFData<T>::rnf(x) } -> std::same_as<Unit>;
};

// ---- defaults: the list forms ------------------------------------------------------------------

/// "[x,y,...]", each value through the instance's liftShowsPrec at precedence 0.
template <class F>
struct Show1Defaults {
  // Finds the printer through Show1<F>, the very class that inherits this one. That works because
  // a member template's body is instantiated on use, when Show1<F> is already complete. An empty
  // vector gives "[]".
  template <class Sp, class Sl, class X>
  static void liftShowList(Sp&& sp, Sl&& sl, std::string& out, const std::vector<X>& xs) {
    out += '[';
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (i) out += ',';
      // sp and sl are passed as plain lvalues, not forwarded, because each round of the loop uses
      // them again. At precedence 0 an element needs no parentheses of its own: {1, empty} as
      // optional ints gives "[Just 1,Nothing]".
      Show1<F>::liftShowsPrec(sp, sl, out, 0, xs[i]);
    }
    out += ']';
  }
};
/// The standard list syntax over the instance's liftReadsPrec at precedence 0.
template <class F>
struct Read1Defaults {
  template <class Rp, class Rl>
  static Parses<std::vector<Ap<F, ReadElem<Rp>>>> liftReadList(Rp&& rp, Rl&& rl, ReadCursor at) {
    // The lambda borrows rp and rl by reference, so it must not outlive this call. The element
    // type of the result is F applied to what rp reads, worked out from rp's type alone.
    return readListWith<Ap<F, ReadElem<Rp>>>(at, [&](ReadCursor c) { return Read1<F>::liftReadsPrec(rp, rl, 0, c); });
  }
};
// The same list form with two pairs of element printers. It is reached as Show2<P>::liftShowList2,
// since the free functions below have no counterpart for it.
template <class P>
struct Show2Defaults {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class X>
  static void liftShowList2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, const std::vector<X>& xs) {
    out += '[';
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (i) out += ',';
      Show2<P>::liftShowsPrec2(sp1, sl1, sp2, sl2, out, 0, xs[i]);
    }
    out += ']';
  }
};
template <class P>
struct Read2Defaults {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadList2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, ReadCursor at) {
    using X = Ap2<P, ReadElem<Rp1>, ReadElem<Rp2>>;
    // Each element is read with both pairs of readers at precedence 0, so the list accepts "[Left
    // 1,Right 2]" without parentheses around the elements.
    return readListWith<X>(at, [&](ReadCursor c) { return Read2<P>::liftReadsPrec2(rp1, rl1, rp2, rl2, 0, c); });
  }
};

// ---- free functions ----------------------------------------------------------------------------

template <class Eq, class X, class Y>
  requires IsEq1<TyCon<X>>
bool liftEq(Eq&& eq, const X& x, const Y& y) {
  // The instance is chosen from x alone, and the constraint looks only at x. If y is built from
  // another constructor, such as a list against an optional, the call still fails to compile, but
  // inside this body instead of at the constraint.
  return Eq1<TyCon<X>>::liftEq(eq, x, y);
}
template <class Cmp, class X, class Y>
  requires IsOrd1<TyCon<X>>
Ordering liftCompare(Cmp&& cmp, const X& x, const Y& y) {
  // The answer describes x relative to y: LT means x is the smaller one. cmp is likewise called
  // with x's element first, so it may take two different types in that order.
  return Ord1<TyCon<X>>::liftCompare(cmp, x, y);
}
template <class Sp, class Sl, class X>
  requires IsShow1<TyCon<X>>
void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const X& x) {
  Show1<TyCon<X>>::liftShowsPrec(sp, sl, out, d, x);
}
template <class Sp, class Sl, class X>
  requires IsShow1<TyCon<X>>
void liftShowList(Sp&& sp, Sl&& sl, std::string& out, const std::vector<X>& xs) {
  // The constructor comes from the vector's element type, not its contents, so an empty vector
  // finds its instance too.
  Show1<TyCon<X>>::liftShowList(sp, sl, out, xs);
}
/// The tag is given: the type shows only in the result.
template <class F, class Rp, class Rl>
  requires IsRead1<F>
auto liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
  // F stands first in the parameter list so that a caller can name it and leave the two reader
  // types to be deduced.
  return Read1<F>::liftReadsPrec(rp, rl, d, at);
}
template <class F, class Rp, class Rl>
  requires IsRead1<F>
auto liftReadList(Rp&& rp, Rl&& rl, ReadCursor at) {
  return Read1<F>::liftReadList(rp, rl, at);
}
template <class Fn, class X>
  requires IsNFData1<TyCon<X>>
Unit liftRnf(Fn&& f, const X& x) {
  return NFData1<TyCon<X>>::liftRnf(f, x);
}
template <class E1, class E2, class X, class Y>
  requires IsEq2<TyCon2<X>>
bool liftEq2(E1&& e1, E2&& e2, const X& x, const Y& y) {
  // The functions go in the order of the type's arguments: e1 for the first, e2 for the second.
  // The same order holds in all the two-argument functions below.
  return Eq2<TyCon2<X>>::liftEq2(e1, e2, x, y);
}
template <class C1, class C2, class X, class Y>
  requires IsOrd2<TyCon2<X>>
Ordering liftCompare2(C1&& c1, C2&& c2, const X& x, const Y& y) {
  return Ord2<TyCon2<X>>::liftCompare2(c1, c2, x, y);
}
template <class Sp1, class Sl1, class Sp2, class Sl2, class X>
  requires IsShow2<TyCon2<X>>
void liftShowsPrec2(Sp1&& sp1, Sl1&& sl1, Sp2&& sp2, Sl2&& sl2, std::string& out, int d, const X& x) {
  Show2<TyCon2<X>>::liftShowsPrec2(sp1, sl1, sp2, sl2, out, d, x);
}
template <class P, class Rp1, class Rl1, class Rp2, class Rl2>
  requires IsRead2<P>
auto liftReadsPrec2(Rp1&& rp1, Rl1&& rl1, Rp2&& rp2, Rl2&& rl2, int d, ReadCursor at) {
  return Read2<P>::liftReadsPrec2(rp1, rl1, rp2, rl2, d, at);
}
template <class F1, class F2, class X>
  requires IsNFData2<TyCon2<X>>
Unit liftRnf2(F1&& f1, F2&& f2, const X& x) {
  return NFData2<TyCon2<X>>::liftRnf2(f1, f2, x);
}
template <class T>
  requires IsNFData<T>
Unit rnf(const T& x) {
  return NFData<T>::rnf(x);
}
/// b, after x is evaluated deeply.
template <class T, class B>
  requires IsNFData<T>
const B& deepseq(const T& x, const B& b) {
  // Runs to its end before b is handed back, so when a deferred value inside x fails, its
  // exception leaves from here and the caller gets no b.
  NFData<T>::rnf(x);
  // This is a reference to the caller's own argument. When b is a temporary it lasts only to the
  // end of the full expression, so copy the result instead of binding a reference to it.
  return b;
}

/// The lifted methods at the element type's own operations.
template <class X>
  requires IsEq1<TyCon<X>>
bool eq1(const X& x, const X& y) {
  // ArgOf gives the element type that belongs to the tag: for a `std::vector<int>` the tag is
  // ListF and the element int, so this becomes `liftEq` with `EqOf<int>`. Both sides have the same
  // type here, unlike in `liftEq`.
  return liftEq(EqOf<ArgOf<X>>{}, x, y);
}
template <class X>
  requires IsOrd1<TyCon<X>>
Ordering compare1(const X& x, const X& y) {
  return liftCompare(CompareOf<ArgOf<X>>{}, x, y);
}
template <class X>
  requires IsShow1<TyCon<X>>
void showsPrec1(std::string& out, int d, const X& x) {
  // Both printers are passed because the instance decides which it needs: the one for optionals
  // uses the element printer, the one for lists the list printer, and NonEmpty uses both.
  liftShowsPrec(ShowsPrecOf<ArgOf<X>>{}, ShowListOf<ArgOf<X>>{}, out, d, x);
}
template <class X>
  requires IsRead1<TyCon<X>>
Parses<X> readsPrec1(int d, ReadCursor at) {
  // X can't be deduced from a cursor, so callers name it. The instance must give back Parses of
  // exactly X, which holds as long as the tag applied to X's element is X again.
  return liftReadsPrec<TyCon<X>>(ReadsPrecOf<ArgOf<X>>{}, ReadListOf<ArgOf<X>>{}, d, at);
}
template <class X>
  requires IsEq2<TyCon2<X>>
bool eq2(const X& x, const X& y) {
  using A = typename TyCon2Of<X>::first;
  using B = typename TyCon2Of<X>::second;
  // The two element types are recovered from X itself. An instance that ignores a position, as
  // Const does with its second, doesn't call that function, so for Const a B without `==` is fine.
  return liftEq2(EqOf<A>{}, EqOf<B>{}, x, y);
}
template <class X>
  requires IsOrd2<TyCon2<X>>
Ordering compare2(const X& x, const X& y) {
  using A = typename TyCon2Of<X>::first;
  using B = typename TyCon2Of<X>::second;
  return liftCompare2(CompareOf<A>{}, CompareOf<B>{}, x, y);
}
template <class X>
  requires IsShow2<TyCon2<X>>
void showsPrec2(std::string& out, int d, const X& x) {
  using A = typename TyCon2Of<X>::first;
  using B = typename TyCon2Of<X>::second;
  liftShowsPrec2(ShowsPrecOf<A>{}, ShowListOf<A>{}, ShowsPrecOf<B>{}, ShowListOf<B>{}, out, d, x);
}
template <class X>
  requires IsRead2<TyCon2<X>>
Parses<X> readsPrec2(int d, ReadCursor at) {
  using A = typename TyCon2Of<X>::first;
  using B = typename TyCon2Of<X>::second;
  // The readers go in as element then list for A, followed by the same two for B. The instances
  // rely on this order, and if A and B were the same type the compiler would not notice a swap.
  return liftReadsPrec2<TyCon2<X>>(ReadsPrecOf<A>{}, ReadListOf<A>{}, ReadsPrecOf<B>{}, ReadListOf<B>{}, d, at);
}

// ---- writers and readers of constructor forms with given element functions -----------------------

/// "C x" with x by sp at precedence 11, in parentheses when d >= 11.
template <class Sp, class A>
void showsUnaryWith(Sp&& sp, std::string_view name, std::string& out, int d, const A& x) {
  // Application binds at 10 and its argument stands at 11, so the limit here and the 11 passed to
  // sp belong together. For an optional holding an optional 1 at d = 0, the outer call writes
  // "Just " without parentheses, then the inner one gets 11 and adds them: "Just (Just 1)".
  showParen(out, d >= 11, [&] {
    out += name;
    out += ' ';
    sp(out, 11, x);
  });
}
/// "C x y" with x by sp1 and y by sp2, both at precedence 11, in parentheses when d >= 11.
template <class Sp1, class Sp2, class A, class B>
void showsBinaryWith(Sp1&& sp1, Sp2&& sp2, std::string_view name, std::string& out, int d, const A& x, const B& y) {
  showParen(out, d >= 11, [&] {
    out += name;
    out += ' ';
    // Each field is at 11 on its own, so a compound first field is parenthesized and can't run
    // into the second.
    sp1(out, 11, x);
    out += ' ';
    sp2(out, 11, y);
  });
}
/// The record form "C {f = x}" with x by sp at precedence 0, in parentheses when d >= 11.
template <class Sp, class A>
void showsRecordWith(Sp&& sp, std::string_view con, std::string_view field, std::string& out, int d, const A& x) {
  // The braces already mark where the field ends, so sp gets 0 and not 11: a field holding an
  // optional 1 is written "C {f = Just 1}". The form as a whole is still parenthesized as an
  // argument.
  showParen(out, d >= 11, [&] {
    out += con;
    out += " {";
    out += field;
    out += " = ";
    sp(out, 0, x);
    out += '}';
  });
}

/// A constructor form read by reader(keyword, cursor after it) for each
/// identifier or symbol lexeme: in parentheses when d > 10, in any number of
/// them otherwise.
template <class T, class Reader>
Parses<T> readsData(Reader&& reader, int d, ReadCursor at) {
  return parens<T>(d, at, [&reader](int p, ReadCursor c) {
    Parses<T> out;
    // Tests p, the precedence handed to this lambda, and not d: at d = 11 a test on d would also
    // refuse the text inside the parentheses, and "(Just 1)" could not be read.
    if (p > 10) return out;
    // At the end of the input, or where no lexeme can be formed, there is nothing to hand to
    // reader, and the empty result means no parse.
    std::optional<Lexeme> l = lexToken(c);
    if (!l) return out;
    // The view refers to the text of l, which ends with this call, so reader should compare it at
    // once and not store it.
    return Parses<T>(reader(std::u32string_view(l->text), l->next));
  });
}
/// For `readsData`: when kw is name, one field by rp at precedence 11, given to cons.
template <class Rp, class Cons>
auto readsUnaryWith(Rp&& rp, std::string_view name, Cons&& cons, std::u32string_view kw, ReadCursor at) {
  using A = ReadElem<Rp>;
  using T = std::decay_t<std::invoke_result_t<Cons&, A>>;
  // An empty result for another name is what lets a type with several constructors call this once
  // for each and append the results, as the Either reader does.
  Parses<T> out;
  if (!detail::sameName(kw, name)) return out;
  // One result is kept for each way the field can be read, each with its own rest of the input.
  // Each x is used once, so it may be moved. Reading at 11 mirrors the printer: "Just Just 1"
  // gives nothing, since the inner application lacks parentheses.
  for (auto& [x, rest] : rp(11, at)) out.emplace_back(cons(std::move(x)), rest);
  return out;
}
/// For `readsData`: when kw is name, two fields by rp1 and rp2 at precedence 11.
template <class Rp1, class Rp2, class Cons>
auto readsBinaryWith(Rp1&& rp1, Rp2&& rp2, std::string_view name, Cons&& cons, std::u32string_view kw,
                     ReadCursor at) {
  using A = ReadElem<Rp1>;
  using B = ReadElem<Rp2>;
  using T = std::decay_t<std::invoke_result_t<Cons&, A, B>>;
  Parses<T> out;
  if (!detail::sameName(kw, name)) return out;
  // The second field starts at mid, where this particular reading of the first one ended, so each
  // reading of x is combined with the readings of y that follow it. x is not moved: with two
  // readings of y, the second would receive an emptied x. A therefore has to be copyable.
  for (auto& [x, mid] : rp1(11, at))
    for (auto& [y, rest] : rp2(11, mid)) out.emplace_back(cons(x, std::move(y)), rest);
  return out;
}
/// The record form "C {f = x}" with x by rp at precedence 0: in parentheses
/// when d > 10, in any number of them otherwise.
template <class Rp, class Cons>
auto readsRecordWith(Rp&& rp, std::string_view con, std::string_view field, Cons&& cons, int d, ReadCursor at) {
  using A = ReadElem<Rp>;
  using T = std::decay_t<std::invoke_result_t<Cons&, A>>;
  return parens<T>(d, at, [&](int p, ReadCursor c) {
    Parses<T> out;
    if (p > 10) return out;
    // r moves forward token by token and becomes empty at the first one that doesn't match; the
    // tests below then skip the remaining steps, so an empty cursor isn't dereferenced.
    std::optional<ReadCursor> r = expectIdent(c, con);
    if (r) r = expectPunc(*r, "{");
    if (r) r = expectIdent(*r, field);
    if (r) r = expectPunc(*r, "=");
    if (!r) return out;
    // The closing brace is looked for after each reading of the field separately. A reading that
    // stops too early is dropped while another that reaches the brace is kept, and the result's
    // cursor stands behind the brace.
    for (auto& [x, rest] : rp(0, *r))
      if (std::optional<ReadCursor> end = expectPunc(rest, "}")) out.emplace_back(cons(std::move(x)), *end);
    return out;
  });
}

namespace detail {
/// "(" x "," y ")" with x by r1 and y by r2 at precedence 0, in any number of parentheses.
template <class R1, class R2, class Make>
auto readPairWith(R1& r1, R2& r2, Make&& make, ReadCursor at) {
  using T = std::decay_t<std::invoke_result_t<Make&, ReadElem<R1>, ReadElem<R2>>>;
  // Passes 0 whatever precedence surrounds the pair, because a pair carries its own parentheses.
  // Extra ones, as in "((1,2))", are taken off by `parens`, while the pair's own are matched in
  // the lambda.
  return parens<T>(0, at, [&](int, ReadCursor c) {
    Parses<T> out;
    std::optional<ReadCursor> open = expectPunc(c, "(");
    if (!open) return out;
    for (auto& [x, mid] : r1(0, *open)) {
      // Only this reading of x is given up when no comma follows; a longer reading of the same
      // text may still reach one.
      std::optional<ReadCursor> comma = expectPunc(mid, ",");
      if (!comma) continue;
      // x is passed without a move because it is shared by all readings of y, while y belongs to
      // this result alone.
      for (auto& [y, rest] : r2(0, *comma))
        if (std::optional<ReadCursor> close = expectPunc(rest, ")")) out.emplace_back(make(x, std::move(y)), *close);
    }
    return out;
  });
}
// No blank follows the comma, and the fields stand at precedence 0 because comma and parentheses
// separate them: two optionals holding 1 and 2 give "(Just 1,Just 2)". The printers are taken by
// lvalue reference, so callers pass named ones.
template <class Sp1, class Sp2, class A, class B>
void showPairWith(Sp1& sp1, Sp2& sp2, std::string& out, const A& a, const B& b) {
  out += '(';
  sp1(out, 0, a);
  out += ',';
  sp2(out, 0, b);
  out += ')';
}
}  // namespace detail

// ---- optional values ---------------------------------------------------------------------------

template <>
struct Eq1<MaybeF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const std::optional<A>& x, const std::optional<B>& y) {
    // Once this has passed, both sides are empty or both hold a value, so testing x alone below is
    // enough before both are dereferenced.
    if (x.has_value() != y.has_value()) return false;
    return !x || bool(eq(*x, *y));
  }
};
template <>
struct Ord1<MaybeF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const std::optional<A>& x, const std::optional<B>& y) {
    // An empty optional is smaller than one with a value, and two empty ones are equal. cmp is
    // reached only when both hold a value.
    if (!x) return y ? Ordering::LT : Ordering::EQ;
    if (!y) return Ordering::GT;
    return cmp(*x, *y);
  }
};
template <>
struct Show1<MaybeF> : Show1Defaults<MaybeF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const std::optional<A>& x) {
    if (!x)
      out += "Nothing";
    else
      showsUnaryWith(sp, "Just", out, d, *x);
  }
};
/// "Nothing" at any precedence; "Just" and the element only up to 10.
template <>
struct Read1<MaybeF> : Read1Defaults<MaybeF> {
  template <class Rp, class Rl>
  static Parses<std::optional<ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&&, int d, ReadCursor at) {
    using R = std::optional<ReadElem<Rp>>;
    // Doesn't go through `readsData`, which refuses everything above 10: at p = 11, as the
    // argument of another constructor, a bare "Nothing" must be accepted while a bare "Just 1"
    // must not.
    return parens<R>(d, at, [&rp](int p, ReadCursor c) {
      Parses<R> out;
      std::optional<Lexeme> l = lexToken(c);
      if (!l) return out;
      if (l->text == U"Nothing") out.emplace_back(R(), l->next);
      // Works on the lexeme already read. When that was "Nothing" the name test fails and nothing
      // is appended, so only one of the two branches can contribute.
      if (p <= 10) append(out, readsUnaryWith(rp, "Just", [](auto x) { return R(std::move(x)); }, l->text, l->next));
      return out;
    });
  }
};
template <>
struct NFData1<MaybeF> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const std::optional<A>& x) {
    if (x) f(*x);
    return unit;
  }
};

// ---- lists -----------------------------------------------------------------------------------------

template <>
struct Eq1<ListF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const std::vector<A>& xs, const std::vector<B>& ys) {
    // Besides giving the quick answer, this keeps ys[i] in range below, since the loop counts over
    // xs only.
    if (xs.size() != ys.size()) return false;
    for (std::size_t i = 0; i < xs.size(); ++i)
      if (!eq(xs[i], ys[i])) return false;
    return true;
  }
};
/// Element by element; a proper prefix is smaller.
template <>
struct Ord1<ListF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const std::vector<A>& xs, const std::vector<B>& ys) {
    // Only the common length is compared element by element; the sizes decide after that. {2}
    // against {1,9} is GT at the first element, while {1,2} against {1,2,0} ties on two elements
    // and is then LT.
    const std::size_t n = xs.size() < ys.size() ? xs.size() : ys.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Ordering o = cmp(xs[i], ys[i]); o != Ordering::EQ) return o;
    return xs.size() < ys.size() ? Ordering::LT : xs.size() > ys.size() ? Ordering::GT : Ordering::EQ;
  }
};
/// A list is written by the given list printer, at any precedence.
template <>
struct Show1<ListF> : Show1Defaults<ListF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&&, Sl&& sl, std::string& out, int, const std::vector<A>& xs) {
    // Leaving the form to sl lets an element type choose how its lists look; the element printer
    // and the precedence play no part, so no parentheses are added here.
    sl(out, xs);
  }
};
template <>
struct Read1<ListF> : Read1Defaults<ListF> {
  template <class Rp, class Rl>
  static Parses<std::vector<ReadElem<Rp>>> liftReadsPrec(Rp&&, Rl&& rl, int, ReadCursor at) {
    // rl takes no precedence, so the list is read the same way as an argument and on its own. rp
    // is not called, but its type still gives the element type of the result.
    return rl(at);
  }
};
template <>
struct NFData1<ListF> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const std::vector<A>& xs) {
    for (const A& x : xs) f(x);
    return unit;
  }
};

// ---- non-empty lists: "x :| [y,z]" at precedence 5 ---------------------------------------------------

template <>
struct Eq1<NonEmptyF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const NonEmpty<A>& xs, const NonEmpty<B>& ys) {
    // The tails are looked at only when the heads are equal. They go through `toVector` because
    // the list instance takes std::vector.
    return eq(xs.head, ys.head) && Eq1<ListF>::liftEq(eq, xs.tail.toVector(), ys.tail.toVector());
  }
};
template <>
struct Ord1<NonEmptyF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const NonEmpty<A>& xs, const NonEmpty<B>& ys) {
    // The first difference decides; a tie on the heads leaves the decision to the list order of
    // the tails, so a NonEmpty that is a proper prefix of another is the smaller.
    if (Ordering o = cmp(xs.head, ys.head); o != Ordering::EQ) return o;
    return Ord1<ListF>::liftCompare(cmp, xs.tail.toVector(), ys.tail.toVector());
  }
};
template <>
struct Show1<NonEmptyF> : Show1Defaults<NonEmptyF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const NonEmpty<A>& xs) {
    // The operator stands at 5, so the head is written one higher, at 6, and a NonEmpty as head
    // gets its own parentheses: "(1 :| []) :| []". The tail needs none, being a list. At d = 5
    // there are no parentheses around the whole, at 6 there are.
    showParen(out, d > 5, [&] {
      sp(out, 6, xs.head);
      out += " :| ";
      sl(out, xs.tail.toVector());
    });
  }
};
template <>
struct Read1<NonEmptyF> : Read1Defaults<NonEmptyF> {
  template <class Rp, class Rl>
  static Parses<NonEmpty<ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    using N = NonEmpty<ReadElem<Rp>>;
    return parens<N>(d, at, [&](int p, ReadCursor c) {
      Parses<N> out;
      // The limit is 5 here and not the 10 of constructor application, matching the printer's `d >
      // 5`.
      if (p > 5) return out;
      // The head is read at 6 so that text the printer would have put in parentheses is accepted
      // only with them. Each reading of the head must be followed by the operator; h is then
      // copied into one result for each reading of the tail.
      for (auto& [h, mid] : rp(6, c)) {
        std::optional<ReadCursor> op = expectSymbol(mid, ":|");
        if (!op) continue;
        for (auto& [t, rest] : rl(*op)) out.emplace_back(N{h, std::move(t)}, rest);
      }
      return out;
    });
  }
};
template <>
struct NFData1<NonEmptyF> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const NonEmpty<A>& xs) {
    // Head first, then the tail in order, so the first element that fails is the one whose
    // exception is seen. The tail is walked in place, without `toVector`.
    f(xs.head);
    for (const A& x : xs.tail) f(x);
    return unit;
  }
};

// ---- Either: "Left x", "Right y" ----------------------------------------------------------------------

template <>
struct Eq2<EitherF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const Either<A, B>& x, const Either<C, D>& y) {
    // After this test both values are on the same side, so asking x alone is enough to call left()
    // or right() on both.
    if (x.isLeft() != y.isLeft()) return false;
    return x.isLeft() ? bool(e1(x.left(), y.left())) : bool(e2(x.right(), y.right()));
  }
};
/// Every Left is smaller than every Right.
template <>
struct Ord2<EitherF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const Either<A, B>& x, const Either<C, D>& y) {
    // The side outranks the contents: Left 9 is smaller than Right 1, and neither c1 nor c2 is
    // called for such a pair.
    if (x.isLeft() != y.isLeft()) return x.isLeft() ? Ordering::LT : Ordering::GT;
    return x.isLeft() ? c1(x.left(), y.left()) : c2(x.right(), y.right());
  }
};
template <>
struct Show2<EitherF2> : Show2Defaults<EitherF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d, const Either<A, B>& x) {
    if (x.isLeft())
      showsUnaryWith(sp1, "Left", out, d, x.left());
    else
      showsUnaryWith(sp2, "Right", out, d, x.right());
  }
};
template <>
struct Read2<EitherF2> : Read2Defaults<EitherF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int d, ReadCursor at) {
    using E = Either<ReadElem<Rp1>, ReadElem<Rp2>>;
    // One lexeme is offered to both constructors; their names differ, so at most one of them gives
    // results and the order of the two doesn't affect the outcome.
    return readsData<E>(
        [&](std::u32string_view kw, ReadCursor c) {
          // Wrapping the value in Left or Right names the side, so an Either with the same type on
          // both sides is still built correctly.
          Parses<E> out = readsUnaryWith(rp1, "Left", [](auto x) { return E(Left(std::move(x))); }, kw, c);
          append(out, readsUnaryWith(rp2, "Right", [](auto y) { return E(Right(std::move(y))); }, kw, c));
          return out;
        },
        d, at);
  }
};
template <>
struct NFData2<EitherF2> {
  template <class F1, class F2, class A, class B>
  static Unit liftRnf2(F1&& f1, F2&& f2, const Either<A, B>& x) {
    if (x.isLeft())
      f1(x.left());
    else
      f2(x.right());
    return unit;
  }
};

// The one-argument instances fix the first type E and hand its own operation to the two-argument
// instance, with the caller's function in second place. E isn't checked by the concept: IsEq1
// holds for any E, and one without `==` is an error only when `liftEq` is used.
template <class E>
struct Eq1<EitherF<E>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Either<E, A>& x, const Either<E, B>& y) {
    return Eq2<EitherF2>::liftEq2(EqOf<E>{}, eq, x, y);
  }
};
template <class E>
struct Ord1<EitherF<E>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Either<E, A>& x, const Either<E, B>& y) {
    return Ord2<EitherF2>::liftCompare2(CompareOf<E>{}, cmp, x, y);
  }
};
template <class E>
struct Show1<EitherF<E>> : Show1Defaults<EitherF<E>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Either<E, A>& x) {
    Show2<EitherF2>::liftShowsPrec2(ShowsPrecOf<E>{}, ShowListOf<E>{}, sp, sl, out, d, x);
  }
};
template <class E>
struct Read1<EitherF<E>> : Read1Defaults<EitherF<E>> {
  template <class Rp, class Rl>
  static Parses<Either<E, ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<EitherF2>::liftReadsPrec2(ReadsPrecOf<E>{}, ReadListOf<E>{}, rp, rl, d, at);
  }
};
template <class E>
struct NFData1<EitherF<E>> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const Either<E, A>& x) {
    // f sees only a Right. A Left is evaluated through E's own instance; the compile-time test is
    // needed because an E without one would otherwise fail to compile here.
    if (x.isRight()) f(x.right());
    else if constexpr (IsNFData<E>) NFData<E>::rnf(x.left());
    return unit;
  }
};

// ---- pairs: "(x,y)" ------------------------------------------------------------------------------------

template <>
struct Eq2<PairF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&& e2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    // The second components are compared only when the first are equal, so e2 may not be called at
    // all.
    return e1(x.first, y.first) && e2(x.second, y.second);
  }
};
template <>
struct Ord2<PairF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    // The first component decides unless it ties: (1,9) is smaller than (2,0), and c2 is not
    // called.
    if (Ordering o = c1(x.first, y.first); o != Ordering::EQ) return o;
    return c2(x.second, y.second);
  }
};
template <>
struct Show2<PairF2> : Show2Defaults<PairF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int, const std::pair<A, B>& x) {
    detail::showPairWith(sp1, sp2, out, x.first, x.second);
  }
};
template <>
struct Read2<PairF2> : Read2Defaults<PairF2> {
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&& rp2, Rl2&&, int, ReadCursor at) {
    // `readPairWith` may pass the first value more than once, so the lambda takes its parameters
    // by value and moves from its own copies.
    return detail::readPairWith(rp1, rp2, [](auto a, auto b) { return std::pair(std::move(a), std::move(b)); }, at);
  }
};
template <>
struct NFData2<PairF2> {
  template <class F1, class F2, class A, class B>
  static Unit liftRnf2(F1&& f1, F2&& f2, const std::pair<A, B>& x) {
    // The first component comes first, so if both would fail, it is the first one's exception that
    // is raised.
    f1(x.first);
    f2(x.second);
    return unit;
  }
};
template <class X>
struct Eq1<PairF<X>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const std::pair<X, A>& x, const std::pair<X, B>& y) {
    return Eq2<PairF2>::liftEq2(EqOf<X>{}, eq, x, y);
  }
};
template <class X>
struct Ord1<PairF<X>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const std::pair<X, A>& x, const std::pair<X, B>& y) {
    return Ord2<PairF2>::liftCompare2(CompareOf<X>{}, cmp, x, y);
  }
};
template <class X>
struct Show1<PairF<X>> : Show1Defaults<PairF<X>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const std::pair<X, A>& x) {
    Show2<PairF2>::liftShowsPrec2(ShowsPrecOf<X>{}, ShowListOf<X>{}, sp, sl, out, d, x);
  }
};
template <class X>
struct Read1<PairF<X>> : Read1Defaults<PairF<X>> {
  template <class Rp, class Rl>
  static Parses<std::pair<X, ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    return Read2<PairF2>::liftReadsPrec2(ReadsPrecOf<X>{}, ReadListOf<X>{}, rp, rl, d, at);
  }
};
template <class X>
struct NFData1<PairF<X>> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const std::pair<X, A>& x) {
    // Unlike for Either, both parts are present, so the first is evaluated as well, before the
    // caller's function gets the second.
    if constexpr (IsNFData<X>) NFData<X>::rnf(x.first);
    f(x.second);
    return unit;
  }
};

// ---- Identity: "Identity x"; Const: "Const x" ---------------------------------------------------------

template <>
struct Eq1<IdentityF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Identity<A>& x, const Identity<B>& y) {
    return eq(x.runIdentity, y.runIdentity);
  }
};
template <>
struct Ord1<IdentityF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Identity<A>& x, const Identity<B>& y) {
    return cmp(x.runIdentity, y.runIdentity);
  }
};
template <>
struct Show1<IdentityF> : Show1Defaults<IdentityF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const Identity<A>& x) {
    showsUnaryWith(sp, "Identity", out, d, x.runIdentity);
  }
};
template <>
struct Read1<IdentityF> : Read1Defaults<IdentityF> {
  template <class Rp, class Rl>
  static Parses<Identity<ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&&, int d, ReadCursor at) {
    using R = Identity<ReadElem<Rp>>;
    // `readsData` fits because the only constructor takes an argument, so nothing is valid above
    // 10 without parentheses. "Identity 5" is read at 10, "(Identity 5)" at 10 and 11.
    return readsData<R>(
        [&rp](std::u32string_view kw, ReadCursor c) {
          return readsUnaryWith(rp, "Identity", [](auto x) { return R{std::move(x)}; }, kw, c);
        },
        d, at);
  }
};
template <>
struct NFData1<IdentityF> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&& f, const Identity<A>& x) {
    f(x.runIdentity);
    return unit;
  }
};

template <>
struct Eq2<ConstF2> {
  template <class E1, class E2, class A, class B, class C, class D>
  static bool liftEq2(E1&& e1, E2&&, const Const<A, B>& x, const Const<C, D>& y) {
    // The second function is ignored because a Const holds only its first argument's value. The
    // second types of x and y may differ freely without affecting the answer.
    return e1(x.getConst, y.getConst);
  }
};
template <>
struct Ord2<ConstF2> {
  template <class C1, class C2, class A, class B, class C, class D>
  static Ordering liftCompare2(C1&& c1, C2&&, const Const<A, B>& x, const Const<C, D>& y) {
    return c1(x.getConst, y.getConst);
  }
};
template <>
struct Show2<ConstF2> : Show2Defaults<ConstF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class A, class B>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&&, Sl2&&, std::string& out, int d, const Const<A, B>& x) {
    showsUnaryWith(sp1, "Const", out, d, x.getConst);
  }
};
template <>
struct Read2<ConstF2> : Read2Defaults<ConstF2> {
  // The second reader is not called, but it must still have a reader's type, since the second
  // argument of the result's type is taken from it.
  template <class Rp1, class Rl1, class Rp2, class Rl2>
  static auto liftReadsPrec2(Rp1&& rp1, Rl1&&, Rp2&&, Rl2&&, int d, ReadCursor at) {
    using R = Const<ReadElem<Rp1>, ReadElem<Rp2>>;
    return readsData<R>(
        [&rp1](std::u32string_view kw, ReadCursor c) {
          return readsUnaryWith(rp1, "Const", [](auto x) { return R{std::move(x)}; }, kw, c);
        },
        d, at);
  }
};
template <>
struct NFData2<ConstF2> {
  template <class F1, class F2, class A, class B>
  static Unit liftRnf2(F1&& f1, F2&&, const Const<A, B>& x) {
    f1(x.getConst);
    return unit;
  }
};
template <class C>
struct Eq1<ConstF<C>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&&, const Const<C, A>& x, const Const<C, B>& y) {
    // The caller's function isn't called, so two Consts with equal contents are equal even under a
    // function that returns false for everything. C's own `==` decides.
    return x.getConst == y.getConst;
  }
};
template <class C>
struct Ord1<ConstF<C>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&&, const Const<C, A>& x, const Const<C, B>& y) {
    return platform::compare(x.getConst, y.getConst);
  }
};
template <class C>
struct Show1<ConstF<C>> : Show1Defaults<ConstF<C>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&&, Sl&&, std::string& out, int d, const Const<C, A>& x) {
    showsUnaryWith(ShowsPrecOf<C>{}, "Const", out, d, x.getConst);
  }
};
template <class C>
struct Read1<ConstF<C>> : Read1Defaults<ConstF<C>> {
  template <class Rp, class Rl>
  static Parses<Const<C, ReadElem<Rp>>> liftReadsPrec(Rp&&, Rl&&, int d, ReadCursor at) {
    using R = Const<C, ReadElem<Rp>>;
    return readsData<R>(
        [](std::u32string_view kw, ReadCursor c) {
          // C's own reader is used in place of rp, whose only part is to name the type A in the
          // result.
          return readsUnaryWith(ReadsPrecOf<C>{}, "Const", [](C x) { return R{std::move(x)}; }, kw, c);
        },
        d, at);
  }
};
template <class C>
struct NFData1<ConstF<C>> {
  template <class Fn, class A>
  static Unit liftRnf(Fn&&, const Const<C, A>& x) {
    if constexpr (IsNFData<C>) NFData<C>::rnf(x.getConst);
    return unit;
  }
};

// ---- NFData of plain values ------------------------------------------------------------------------------

/// Values that hold nothing unevaluated: numbers, characters, strings, unit, orderings.
template <class T>
struct NFData<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Unit> ||
                                  std::is_same_v<T, std::string> || std::is_same_v<T, std::u32string>>> {
  static Unit rnf(const T&) { return unit; }
};
namespace detail {
/// Deep evaluation of an element: its NFData where it has one; a type
/// without one holds nothing deferred.
struct DeepRnf {
  template <class T>
  void operator()(const T& x) const {
    // Recursion over nested types goes through here. For a vector of optional Lazy ints, the
    // vector's instance calls this on each optional, that instance calls it on the Lazy, and that
    // one forces the value. An NFData specialization for a user's type has to be declared before
    // the first use of IsNFData on it; a type without one is skipped silently.
    if constexpr (IsNFData<T>) NFData<T>::rnf(x);
  }
};
/// NFData of a value through its constructor's lifted form.
template <class T>
struct NFDataVia1 {
  // Works for a type whose tag has an NFData1 instance; the instance walks the structure and
  // DeepRnf handles what it finds there.
  static Unit rnf(const T& x) { return NFData1<TyCon<T>>::liftRnf(DeepRnf{}, x); }
};
}  // namespace detail
template <class A>
struct NFData<std::vector<A>> : detail::NFDataVia1<std::vector<A>> {};
/// NonEmpty's tail: each element, as a list's.
template <class A>
struct NFData<SharedVector<A>> {
  static Unit rnf(const SharedVector<A>& xs) {
    // Written out as a loop because SharedVector has no NFData1 instance here to go through.
    for (const A& x : xs) detail::DeepRnf{}(x);
    return unit;
  }
};
template <class A>
struct NFData<std::optional<A>> : detail::NFDataVia1<std::optional<A>> {};
template <class A>
struct NFData<NonEmpty<A>> : detail::NFDataVia1<NonEmpty<A>> {};
template <class A>
struct NFData<Identity<A>> : detail::NFDataVia1<Identity<A>> {};
// Goes through ConstF<C>, which evaluates the held C itself and ignores the DeepRnf it is given.
template <class C, class A>
struct NFData<Const<C, A>> : detail::NFDataVia1<Const<C, A>> {};
template <class A, class B>
struct NFData<Either<A, B>> {
  // Uses the two-argument instance so that both sides are treated alike, with a DeepRnf for each;
  // only the side that is held gets evaluated.
  static Unit rnf(const Either<A, B>& x) { return NFData2<EitherF2>::liftRnf2(detail::DeepRnf{}, detail::DeepRnf{}, x); }
};
template <class A, class B>
struct NFData<std::pair<A, B>> {
  static Unit rnf(const std::pair<A, B>& x) { return NFData2<PairF2>::liftRnf2(detail::DeepRnf{}, detail::DeepRnf{}, x); }
};
template <class... Ts>
struct NFData<std::tuple<Ts...>> {
  static Unit rnf(const std::tuple<Ts...>& t) {
    // The fold over the comma operator evaluates the elements from left to right, and an empty
    // tuple expands to nothing at all.
    std::apply([](const Ts&... xs) { (detail::DeepRnf{}(xs), ...); }, t);
    return unit;
  }
};
/// A deferred value is computed (its failure raised), then evaluated deeply.
template <class A>
struct NFData<Lazy<A>> {
  static Unit rnf(const Lazy<A>& x) {
    // Forcing alone reaches only the outermost value; passing the result on also evaluates what
    // lies in it, so a Lazy of a Lazy is forced twice. An exception from `force` passes straight
    // through to the caller of `rnf`.
    detail::DeepRnf{}(x.force());
    return unit;
  }
};

// ---- the plain text forms of Identity and Const: "Identity x", "Const x" ------------------------------

template <class A>
  requires Showable<A>
struct Show<Identity<A>> {
  static void showsPrec(std::string& out, int d, const Identity<A>& x) {
    // Must stay in step with Show1<IdentityF>, which builds the same text separately: a change of
    // name or precedence in one has to be made in the other, and in the reader.
    showsUnaryWith(ShowsPrecOf<A>{}, "Identity", out, d, x.runIdentity);
  }
};
template <class A>
  requires Readable<A>
struct Read<Identity<A>> {
  static Parses<Identity<A>> readsPrec(int d, ReadCursor at) {
    // Shares the lifted reader, so the two can't drift apart.
    return Read1<IdentityF>::liftReadsPrec(ReadsPrecOf<A>{}, ReadListOf<A>{}, d, at);
  }
};
// Only C has to be printable. A has no value in a Const, so Const over a type without a Show
// instance can still be shown.
template <class C, class A>
  requires Showable<C>
struct Show<Const<C, A>> {
  static void showsPrec(std::string& out, int d, const Const<C, A>& x) {
    showsUnaryWith(ShowsPrecOf<C>{}, "Const", out, d, x.getConst);
  }
};
template <class C, class A>
  requires Readable<C>
struct Read<Const<C, A>> {
  static Parses<Const<C, A>> readsPrec(int d, ReadCursor at) {
    // Takes the type A directly from the specialization, so only a reader for C is involved. The
    // lifted reader for Const would want an element reader just to learn A.
    return readsData<Const<C, A>>(
        [](std::u32string_view kw, ReadCursor c) {
          return readsUnaryWith(ReadsPrecOf<C>{}, "Const", [](C x) { return Const<C, A>{std::move(x)}; }, kw, c);
        },
        d, at);
  }
};

}  // namespace platform
