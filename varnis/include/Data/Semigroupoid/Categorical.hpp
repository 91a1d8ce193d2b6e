// Data/Semigroupoid/Categorical.hpp — a semigroupoid with the missing
// identity added, which makes it a category.
//
//   namespace C = Data::Semigroupoid::Categorical;
//   using Arr = C::Categorical<platform::PairF2, int, int>;
//   auto x = Arr::Embed(std::pair(1, 2));
//   Data::Semigroupoid::o(x, Arr::Id());                // x itself
//   C::runCategorical([](platform::TypeEq<int, int>) { return 0; }, [](const std::pair<int, int>& p) { return p.first; }, x);   // 1
//
// A `Categorical<S, A, B>` is `Id` (only where A and B are one type; it
// holds nothing, so every Id is the same empty handle and building one
// allocates nothing) or `Embed` of an arrow S<A, B>, held in a shared
// immutable cell. `runCategorical(r, f, c)` gives r the evidence
// `platform::TypeEq<A, B>` for `Id`, f the arrow for `Embed`. Semigroupoid
// and Category instances (tag `CategoricalA<S>`) for every Semigroupoid S:
// `o` with an `Id` on either side gives the other argument itself.
// Thread-safety: values are immutable and shared.
#pragma once

#include <Data/Semigroupoid.hpp>

#include <memory>

namespace Data::Semigroupoid::Categorical {

using platform::Ap2;

template <class S, class A, class B>
class Categorical {
 public:
  /// The identity; only where source and target are one type.
  static Categorical Id()
    requires std::is_same_v<A, B>
  {
    return Categorical(nullptr);
  }
  static Categorical Embed(Ap2<S, A, B> x) { return Categorical(std::make_shared<const Ap2<S, A, B>>(std::move(x))); }

  bool isId() const noexcept { return arrow_ == nullptr; }
  /// The embedded arrow, or null for Id; two results compare equal only for the same value.
  const Ap2<S, A, B>* embedded() const noexcept { return arrow_.get(); }

 private:
  explicit Categorical(std::shared_ptr<const Ap2<S, A, B>> arrow) : arrow_(std::move(arrow)) {}
  std::shared_ptr<const Ap2<S, A, B>> arrow_;
};
template <class S>
struct CategoricalA {
  template <class A, class B>
  using ap2 = Categorical<S, A, B>;
};

/// r of the equality evidence for Id, f of the arrow for Embed.
template <class R, class Fn, class S, class A, class B>
auto runCategorical(R&& r, Fn&& f, const Categorical<S, A, B>& c) -> std::invoke_result_t<Fn&, const Ap2<S, A, B>&> {
  if constexpr (std::is_same_v<A, B>) {
    if (c.isId()) return r(platform::refl<A>());
  }
  return f(*c.embedded());
}

}  // namespace Data::Semigroupoid::Categorical

namespace platform {
template <class S, class A, class B>
struct TyCon2Of<Data::Semigroupoid::Categorical::Categorical<S, A, B>> {
  using type = Data::Semigroupoid::Categorical::CategoricalA<S>;
  using first = A;
  using second = B;
};
}  // namespace platform

namespace Data::Semigroupoid {

/// Id on the left gives g, Id on the right gives f; otherwise Embed of S's o.
template <class S>
struct Semigroupoid<Categorical::CategoricalA<S>, std::enable_if_t<IsSemigroupoid<S>>> {
  template <class A, class B, class C>
  static Categorical::Categorical<S, A, C> o(const Categorical::Categorical<S, B, C>& f,
                                             const Categorical::Categorical<S, A, B>& g) {
    if constexpr (std::is_same_v<B, C>) {
      if (f.isId()) return g;
    }
    if constexpr (std::is_same_v<A, B>) {
      if (g.isId()) return f;
    }
    return Categorical::Categorical<S, A, C>::Embed(Semigroupoid<S>::o(*f.embedded(), *g.embedded()));
  }
};

}  // namespace Data::Semigroupoid

namespace platform {
template <class S>
struct Category<Data::Semigroupoid::Categorical::CategoricalA<S>,
                std::enable_if_t<Data::Semigroupoid::IsSemigroupoid<S>>> {
  template <class A>
  static Data::Semigroupoid::Categorical::Categorical<S, A, A> id() {
    return Data::Semigroupoid::Categorical::Categorical<S, A, A>::Id();
  }
  template <class F, class G>
  static auto compose(const F& f, const G& g) {
    return Data::Semigroupoid::Semigroupoid<Data::Semigroupoid::Categorical::CategoricalA<S>>::o(f, g);
  }
};
}  // namespace platform
