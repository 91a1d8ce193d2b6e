// Data/Fix/Mu.hpp — fixed points encoded by their fold (`Mu`) and by their
// unfold (`Nu`), beside `Fix`.
//
// A `Mu<F>` is the function that folds the structure with any algebra: it
// holds that function at one universal result type (`std::any`), and
// `foldMu` retypes the caller's algebra at the boundary, so `foldMu` needs
// F's `Functor` (to retype the layer's elements). Nothing is cached: each
// fold runs the whole structure again. A `Mu` or `Nu` made one layer at a
// time (`wrapMu`, `wrapNu`) is folded through `detail::deep` and released
// through the platform's node work list, so it holds at any depth. A `Nu<F>` is a step function with a
// seed of a type hidden behind one virtual step: building one is one
// allocation, taking a layer off runs the step once.
//
//   using platform::MaybeF;
//   auto down = [](std::int64_t n) { return n == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(n - 1); };
//   auto count = [](const std::optional<std::int64_t>& l) { return l ? *l + 1 : 0; };
//   Data::Fix::foldMu(count, Data::Fix::unfoldMu(down, std::int64_t{3}));   // 3
//   Data::Fix::foldNu(count, Data::Fix::unfoldNu(down, std::int64_t{3}));   // 3
//   platform::show(Data::Fix::fixToNu(someFix));    // "unfoldNu unFix (Fix ...)"
//
// Conversions: `muToFix` (foldMu Fix), `fixToMu` (unfoldMu unFix), `nuToFix`
// (a `Fix` unfolded layer by layer on demand, equal to foldNu Fix),
// `fixToNu` (unfoldNu unFix). Equality, order, printing ("unfoldMu unFix "
// or "unfoldNu unFix " and the `Fix` form at precedence 11) and reading go
// through `Fix`; `maxOf`/`minOf` hand back the argument itself.
//
// Thread-safety: values are immutable and may be shared between threads.
#pragma once

#include <Data/Fix.hpp>

#include <any>
#include <functional>
#include <memory>

namespace Data::Fix {

template <class F>
class Mu;
template <class F>
class Nu;

namespace detail {
template <class F>
using AnyAlg = std::function<std::any(const platform::Ap<F, std::any>&)>;

/// alg over A, as an algebra over the universal type.
template <class F, class A, class Alg>
AnyAlg<F> retype(const Alg& alg) {
  return [&alg](const platform::Ap<F, std::any>& l) -> std::any {
    return std::any(A(alg(platform::Functor<F>::fmap([](const std::any& a) { return std::any_cast<const A&>(a); }, l))));
  };
}
}  // namespace detail

/// The fold-encoded fixed point; see the file comment.
template <class F>
class Mu {
 public:
  using Run = std::function<std::any(const detail::AnyAlg<F>&)>;
  explicit Mu(Run run) : run_(platform::makeRef<const platform::ValueNode<Run>>(std::move(run))) {}
  /// The fold at the universal type.
  std::any unMu(const detail::AnyAlg<F>& alg) const { return run_->value(alg); }
  bool sameAs(const Mu& o) const noexcept { return run_ == o.run_; }

 private:
  // A node, so that a `Mu` made of further `Mu` values (wrapMu, hoistMu)
  // is released through the platform's work list.
  platform::Ref<const platform::ValueNode<Run>> run_;
};

template <class A = detail::FromAlgebra, class Alg, class F>
auto foldMu(const Alg& alg, const Mu<F>& m) {
  using R = std::decay_t<detail::AlgResult<A, Alg>>;
  return std::any_cast<R>(m.unMu(detail::retype<F, R>(alg)));
}

template <class Coalg, class S>
auto unfoldMu(Coalg coalg, S seed) {
  using Layer = std::decay_t<std::invoke_result_t<const Coalg&, const S&>>;
  using F = platform::TyCon<Layer>;
  return Mu<F>([coalg = std::move(coalg), seed = std::move(seed)](const detail::AnyAlg<F>& alg) {
    return refold<std::any>(alg, coalg, seed);
  });
}

template <class L, class F = platform::TyCon<L>>
  requires std::is_same_v<L, platform::Ap<F, Mu<F>>>
Mu<F> wrapMu(L layer) {
  return Mu<F>([layer = std::move(layer)](const detail::AnyAlg<F>& alg) {
    return detail::deep(
        [&] { return alg(platform::Functor<F>::fmap([&alg](const Mu<F>& m) { return m.unMu(alg); }, layer)); });
  });
}

template <class F>
platform::Ap<F, Mu<F>> unwrapMu(const Mu<F>& m) {
  using L = platform::Ap<F, Mu<F>>;
  return foldMu<L>([](const platform::Ap<F, L>& l) { return platform::Functor<F>::fmap(&wrapMu<L>, l); }, m);
}

/// Changes the base functor: each layer goes through n before the algebra.
template <class G, class Nt, class F>
Mu<G> hoistMu(Nt n, const Mu<F>& m) {
  return Mu<G>([n = std::move(n), m](const detail::AnyAlg<G>& alg) {
    // deep: the fold of a hoisted hoist runs each layer through every n
    return detail::deep([&] {
      return m.unMu([&](const platform::Ap<F, std::any>& l) { return detail::deep([&] { return alg(n(l)); }); });
    });
  });
}

template <class F>
Fix<F> muToFix(const Mu<F>& m) {
  return foldMu<Fix<F>>([](const platform::Ap<F, Fix<F>>& l) { return Fix<F>(l); }, m);
}
template <class F>
Mu<F> fixToMu(const Fix<F>& x) {
  return unfoldMu([](const Fix<F>& y) { return y.unFix(); }, x);
}

// ---- Nu ----------------------------------------------------------------------------------------------

namespace detail {
template <class F>
struct NuCell : platform::Node {
  virtual platform::Ap<F, Nu<F>> step() const = 0;
  virtual std::any fold(const AnyAlg<F>& alg) const = 0;
};
template <class F, class S, class Next>
struct NuSeed final : NuCell<F> {
  NuSeed(std::shared_ptr<const Next> n, S s) : next(std::move(n)), seed(std::move(s)) {}
  platform::Ap<F, Nu<F>> step() const override {
    std::shared_ptr<const Next> n = next;
    return platform::Functor<F>::fmap(
        [n](const S& t) { return Nu<F>(platform::makeRef<NuSeed>(n, t)); }, (*next)(seed));
  }
  std::any fold(const AnyAlg<F>& alg) const override { return refold<std::any>(alg, *next, seed); }
  std::shared_ptr<const Next> next;
  S seed;
};
}  // namespace detail

/// The unfold-encoded fixed point; see the file comment.
template <class F>
class Nu {
 public:
  explicit Nu(platform::Ref<const detail::NuCell<F>> cell) : cell_(std::move(cell)) {}
  const detail::NuCell<F>& cell() const noexcept { return *cell_; }
  bool sameAs(const Nu& o) const noexcept { return cell_ == o.cell_; }

 private:
  platform::Ref<const detail::NuCell<F>> cell_;
};

template <class Next, class S>
auto unfoldNu(Next next, S seed) {
  using F = platform::TyCon<std::decay_t<std::invoke_result_t<const Next&, const S&>>>;
  return Nu<F>(platform::makeRef<detail::NuSeed<F, S, Next>>(std::make_shared<const Next>(std::move(next)),
                                                              std::move(seed)));
}

template <class A = detail::FromAlgebra, class Alg, class F>
auto foldNu(const Alg& alg, const Nu<F>& v) {
  using R = std::decay_t<detail::AlgResult<A, Alg>>;
  return std::any_cast<R>(v.cell().fold(detail::retype<F, R>(alg)));
}

template <class F>
platform::Ap<F, Nu<F>> unwrapNu(const Nu<F>& v) {
  return v.cell().step();
}

namespace detail {
/// wrapNu's value: the layer of `Nu` children itself. Its step gives the
/// layer, each child a `Nu` that steps on as it did, so a step is one
/// copy of the layer, not an unwrapping of every child below it.
template <class F>
struct NuLayer final : NuCell<F> {
  explicit NuLayer(platform::Ap<F, Nu<F>> l) : layer(std::move(l)) {}
  platform::Ap<F, Nu<F>> step() const override { return layer; }
  std::any fold(const AnyAlg<F>& alg) const override {
    return deep([&] {
      return alg(platform::Functor<F>::fmap([&alg](const Nu<F>& c) { return c.cell().fold(alg); }, layer));
    });
  }
  platform::Ap<F, Nu<F>> layer;
};
}  // namespace detail

/// One layer of `Nu` values as a `Nu`: unwrapping it gives the layer back.
template <class L, class F = platform::TyCon<L>>
  requires std::is_same_v<L, platform::Ap<F, Nu<F>>>
Nu<F> wrapNu(L layer) {
  return Nu<F>(platform::makeRef<detail::NuLayer<F>>(std::move(layer)));
}

/// Changes the base functor: each step's layer goes through n.
template <class G, class Nt, class F>
Nu<G> hoistNu(Nt n, const Nu<F>& v) {
  return unfoldNu(
      [n = std::move(n)](const Nu<F>& t) -> platform::Ap<G, Nu<F>> {
        // deep: a step of a hoisted hoist steps the value below it first
        return detail::deep([&] { return n(unwrapNu(t)); });
      },
      v);
}

/// The `Fix` of a `Nu`, each layer stepped when first asked for.
template <class F>
Fix<F> nuToFix(const Nu<F>& v) {
  return unfoldFix([](const Nu<F>& t) { return unwrapNu(t); }, v);
}
template <class F>
Nu<F> fixToNu(const Fix<F>& x) {
  return unfoldNu([](const Fix<F>& y) { return y.unFix(); }, x);
}

// ---- equality and order through Fix ------------------------------------------------------------------

template <class F>
  requires platform::IsEq1<F>
bool operator==(const Mu<F>& x, const Mu<F>& y) {
  return muToFix(x) == muToFix(y);
}
template <class F>
  requires platform::IsOrd1<F>
std::strong_ordering operator<=>(const Mu<F>& x, const Mu<F>& y) {
  return muToFix(x) <=> muToFix(y);
}
template <class F>
  requires platform::IsEq1<F>
bool operator==(const Nu<F>& x, const Nu<F>& y) {
  return nuToFix(x) == nuToFix(y);
}
template <class F>
  requires platform::IsOrd1<F>
std::strong_ordering operator<=>(const Nu<F>& x, const Nu<F>& y) {
  return nuToFix(x) <=> nuToFix(y);
}

namespace detail {
/// The text "<head> unFix " and the `Fix` form at 11, parenthesised above 10.
template <class F>
void showEncoded(std::string& out, int d, const char* head, const Fix<F>& x) {
  if (d > 10) out += '(';
  out += head;
  out += " unFix ";
  platform::Show<Fix<F>>::showsPrec(out, 11, x);
  if (d > 10) out += ')';
}
/// Reads "<head> unFix" and a `Fix` at 11, each parse through make.
template <class T, class F, class Make>
platform::Parses<T> readEncoded(int d, platform::ReadCursor at, std::u32string_view head, Make make) {
  return platform::parens<T>(d, at, [head, &make](int p, platform::ReadCursor c) {
    platform::Parses<T> out;
    if (p > 10) return out;
    std::optional<platform::Lexeme> a = platform::lexToken(c);
    if (!a || a->text != head) return out;
    std::optional<platform::Lexeme> b = platform::lexToken(a->next);
    if (!b || b->text != U"unFix") return out;
    for (auto& [x, rest] : platform::Read<Fix<F>>::readsPrec(11, b->next)) out.emplace_back(make(x), rest);
    return out;
  });
}
}  // namespace detail

}  // namespace Data::Fix

template <class F>
  requires platform::IsShow1<F>
struct platform::Show<::Data::Fix::Mu<F>> {
  static void showsPrec(std::string& out, int d, const ::Data::Fix::Mu<F>& x) {
    ::Data::Fix::detail::showEncoded(out, d, "unfoldMu", ::Data::Fix::muToFix(x));
  }
};
template <class F>
  requires platform::IsShow1<F>
struct platform::Show<::Data::Fix::Nu<F>> {
  static void showsPrec(std::string& out, int d, const ::Data::Fix::Nu<F>& x) {
    ::Data::Fix::detail::showEncoded(out, d, "unfoldNu", ::Data::Fix::nuToFix(x));
  }
};
template <class F>
  requires platform::IsRead1<F>
struct platform::Read<::Data::Fix::Mu<F>> {
  static Parses<::Data::Fix::Mu<F>> readsPrec(int d, ReadCursor at) {
    return ::Data::Fix::detail::readEncoded<::Data::Fix::Mu<F>, F>(d, at, U"unfoldMu",
                                                                   &::Data::Fix::fixToMu<F>);
  }
};
template <class F>
  requires platform::IsRead1<F>
struct platform::Read<::Data::Fix::Nu<F>> {
  static Parses<::Data::Fix::Nu<F>> readsPrec(int d, ReadCursor at) {
    return ::Data::Fix::detail::readEncoded<::Data::Fix::Nu<F>, F>(d, at, U"unfoldNu",
                                                                   &::Data::Fix::fixToNu<F>);
  }
};
