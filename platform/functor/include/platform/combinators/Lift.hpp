// platform/combinators/Lift.hpp — an applicative F with a pure value of its
// own: `Pure` holds a plain value, `Other` an F-value.
//
//   using namespace platform;
//   using L = Lift<ListF, int>;
//   liftA2(plus, L::Pure(1), L::Other({10, 20}));            // Other {11, 21}
//   alt(L::Pure(1), anything);                              // Pure 1
//
// Applicative: two Pure values combine without F; a Pure and an Other map
// the Other; two Others combine by F's liftA2. Alternative: the first Pure
// wins, two Others choose by F's choice. Folds see the one value of a Pure.
// Thread-safety: values are immutable.
#pragma once

#include <platform/detail/Wrapper.hpp>

#include <variant>

namespace platform {

// Keeps either a plain A or an F-structure of A in one variant, whose index alone tells the two
// cases apart. Each class instance below asks isPure() first, then works on the plain value
// directly or hands the payload to F's own instance, and wraps the outcome again. An instance
// therefore exists only where F has the matching class. Code must check isPure() before it reads a
// side, because the accessor of the absent side throws.
template <class F, class A>
class Lift {
 public:
  static Lift Pure(A a) { return Lift(std::in_place_index<0>, std::move(a)); }
  static Lift Other(Ap<F, A> x) { return Lift(std::in_place_index<1>, std::move(x)); }
  bool isPure() const noexcept { return v_.index() == 0; }
  // std::get throws std::bad_variant_access on an Other. The reference points into this object, so
  // it must not outlive it.
  const A& pureValue() const { return std::get<0>(v_); }
  const Ap<F, A>& other() const { return std::get<1>(v_); }
  // The variant compares its index before its contents, so a Pure never equals an Other.
  friend bool operator==(const Lift&, const Lift&) = default;

 private:
  // Private, so a value is built through Pure or Other. The index tag picks the alternative by
  // position, which stays unambiguous even if A and Ap<F, A> are the same type.
  template <std::size_t I, class X>
  Lift(std::in_place_index_t<I> i, X&& x) : v_(i, std::forward<X>(x)) {}
  std::variant<A, Ap<F, A>> v_;
};
template <class F>
struct LiftF {
  template <class A>
  using ap = Lift<F, A>;
};
// Maps a full Lift type back to its constructor and element type, the inverse of LiftF<F>::ap.
template <class F, class A>
struct TyConOf<Lift<F, A>> {
  using type = LiftF<F>;
  using arg = A;
};

template <class F>
struct Functor<LiftF<F>, std::enable_if_t<IsFunctor<F>>> : FunctorDefaults<LiftF<F>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Lift<F, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // Only the arm for the held side runs. Both arms have type Lift<F, B>, with B decayed so that
    // a function returning a reference still yields a stored value.
    return x.isPure() ? Lift<F, B>::Pure(f(x.pureValue())) : Lift<F, B>::Other(Functor<F>::fmap(f, x.other()));
  }
};
template <class F>
struct Applicative<LiftF<F>, std::enable_if_t<IsApplicative<F>>> : ApplicativeDefaults<LiftF<F>> {
  template <class A>
  static Lift<F, A> pure(A a) {
    return Lift<F, A>::Pure(std::move(a));
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Lift<F, A>& x, const Lift<F, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    // This test comes first: the two branches below read other() of the opposite side, which would
    // throw if both were Pure.
    if (x.isPure() && y.isPure()) return Lift<F, B>::Pure(f(x.pureValue(), y.pureValue()));
    // The lambda owns copies of f and of the plain value, so it stays valid if F keeps it beyond
    // this call. Pure 1 with Other {10, 20} under plus calls f(1, 10) and f(1, 20).
    if (x.isPure())
      return Lift<F, B>::Other(Functor<F>::fmap([f = std::decay_t<Fn>(f), a = x.pureValue()](const C& c) { return f(a, c); }, y.other()));
    // The plain value is now the right operand, and f still takes x's element first: Other {10,
    // 20} minus Pure 1 gives Other {9, 19}.
    if (y.isPure())
      return Lift<F, B>::Other(Functor<F>::fmap([f = std::decay_t<Fn>(f), c = y.pureValue()](const A& a) { return f(a, c); }, x.other()));
    // Both sides are Other here. This is the last use of f, so it can be forwarded.
    return Lift<F, B>::Other(Applicative<F>::liftA2(std::forward<Fn>(f), x.other(), y.other()));
  }
};
template <class F>
struct Alternative<LiftF<F>, std::enable_if_t<IsAlternative<F>>> {
  template <class A>
  static Lift<F, A> empty() {
    // Has to be an Other: alt lets a Pure win, so a Pure here would override the alternative
    // instead of yielding to it.
    return Lift<F, A>::Other(Alternative<F>::template empty<A>());
  }
  template <class A>
  static Lift<F, A> alt(const Lift<F, A>& a, const Lift<F, A>& b) {
    // The left side is tested first, so alt(Pure 1, Pure 2) is Pure 1. A Pure on the right still
    // beats an Other on the left, whose contents are then dropped.
    if (a.isPure()) return a;
    if (b.isPure()) return b;
    return Lift<F, A>::Other(Alternative<F>::alt(a.other(), b.other()));
  }
};
template <class F>
struct Foldable<LiftF<F>, std::enable_if_t<IsFoldable<F>>> : FoldableDefaults<LiftF<F>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Lift<F, A>& x) {
    // A Pure folds like a one-element structure: with minus, z = 10 and Pure 3 the result is 3 -
    // 10 = -7. The B(...) conversion gives both arms the same type.
    return x.isPure() ? B(f(x.pureValue(), std::move(z))) : Foldable<F>::foldr(std::forward<Fn>(f), std::move(z), x.other());
  }
};
template <class F>
struct Traversable<LiftF<F>, std::enable_if_t<IsTraversable<F>>> : TraversableDefaults<LiftF<F>> {
  // G cannot be deduced from the arguments, so callers name it explicitly.
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Lift<F, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // One element means one call of f; its G-value is mapped only to put the Pure back around the
    // result. Both returns must deduce the same type, a G-value of Lift<F, B>.
    if (x.isPure()) return Functor<G>::fmap([](const B& b) { return Lift<F, B>::Pure(b); }, f(x.pureValue()));
    return Functor<G>::fmap([](const Ap<F, B>& y) { return Lift<F, B>::Other(y); },
                            Traversable<F>::template traverse<G>(std::forward<Fn>(f), x.other()));
  }
};
// A Pure has exactly one element, so the guarantee of at least one element depends on F alone.
template <class F>
struct Foldable1<LiftF<F>, std::enable_if_t<IsFoldable1<F>>> : Foldable1Defaults<LiftF<F>> {};

// ---- the lifted classes: Pure before Other -------------------------------------------------

template <class F>
struct Eq1<LiftF<F>, std::enable_if_t<IsEq1<F>>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Lift<F, A>& x, const Lift<F, B>& y) {
    // Past this line both operands are on the same side, which the reads below rely on.
    if (x.isPure() != y.isPure()) return false;
    return x.isPure() ? bool(eq(x.pureValue(), y.pureValue())) : Eq1<F>::liftEq(eq, x.other(), y.other());
  }
};
template <class F>
struct Ord1<LiftF<F>, std::enable_if_t<IsOrd1<F>>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Lift<F, A>& x, const Lift<F, B>& y) {
    // The side decides before any content does: Pure 100 is LT against Other {1}.
    if (x.isPure() != y.isPure()) return x.isPure() ? Ordering::LT : Ordering::GT;
    return x.isPure() ? Ordering(cmp(x.pureValue(), y.pureValue())) : Ord1<F>::liftCompare(cmp, x.other(), y.other());
  }
};
/// "Pure x" or "Other y".
template <class F>
struct Show1<LiftF<F>, std::enable_if_t<IsShow1<F>>> : Show1Defaults<LiftF<F>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Lift<F, A>& x) {
    // A Pure needs just the element printer sp. An Other wraps F's printer in a lambda that passes
    // on both sp and sl, with the precedence it receives.
    if (x.isPure())
      showsUnaryWith(sp, "Pure", out, d, x.pureValue());
    else
      showsUnaryWith([&](std::string& o, int p, const Ap<F, A>& y) { Show1<F>::liftShowsPrec(sp, sl, o, p, y); }, "Other",
                     out, d, x.other());
  }
};

}  // namespace platform
