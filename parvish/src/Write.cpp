#include <Parvish/ByteString/Builder/Internal/Write.hpp>

#include <string>

namespace Parvish::ByteString::Builder::Internal::Write {

namespace detail {

void negativeBound(std::int64_t bound) {
  throw platform::Error("Parvish.ByteString.Builder.Internal.Write: negative write bound " + std::to_string(bound));
}

void boundOverflow(std::int64_t a, std::int64_t b) {
  throw platform::Error("Parvish.ByteString.Builder.Internal.Write: the write bounds " + std::to_string(a) +
                        " and " + std::to_string(b) + " add up to more than a signed 64-bit integer holds");
}

void dataDependentBound(std::string_view caller) {
  std::string text = "getBound' called from ";
  text += caller;
  text += ": write bound is not data-independent.";
  throw platform::Error(std::move(text),
                        platform::CallSite{"error", PARVISH_PACKAGE_ID, "Parvish.ByteString.Builder.Internal.Write",
                                           "./Parvish/ByteString/Builder/Internal/Write", 121, 24, 121, 29});
}

}  // namespace detail

platform::Builder fromWrite(const Write<>& w) { return fromWrite<AnyPokeFn>(w); }

namespace {
// One poke that runs a list of pokes left to right, without nesting.
struct ListPoke {
  std::shared_ptr<const std::vector<AnyPokeFn>> pokes;
  std::uint8_t* operator()(std::uint8_t* p) const {
    for (const auto& f : *pokes) p = f(p);
    return p;
  }
};
template <class T, class Get>
AnyPokeFn listPoke(const std::vector<T>& xs, Get get) {
  auto v = std::make_shared<std::vector<AnyPokeFn>>();
  v->reserve(xs.size());
  for (const auto& x : xs) v->push_back(get(x));
  return ListPoke{std::move(v)};
}
}  // namespace

}  // namespace Parvish::ByteString::Builder::Internal::Write

namespace W_ = Parvish::ByteString::Builder::Internal::Write;

W_::Write<> platform::Semigroup<W_::Write<>>::combine(const W& a, const W& b) {
  return W(W_::detail::addBounds(a.bound(), b.bound()), W_::Poke<>(W_::append(a.poke(), b.poke())));
}
W_::Write<> platform::Semigroup<W_::Write<>>::sconcat(const platform::NonEmpty<W>& xs) {
  std::vector<W> all;
  all.reserve(xs.tail.size() + 1);
  all.push_back(xs.head);
  all.insert(all.end(), xs.tail.begin(), xs.tail.end());
  return platform::Monoid<W>::mconcat(all);
}
W_::Write<> platform::Monoid<W_::Write<>>::mconcat(const std::vector<W>& xs) {
  std::int64_t bound = 0;
  for (const auto& x : xs) bound = W_::detail::addBounds(bound, x.bound());
  return W(bound, W_::Poke<>(W_::listPoke(xs, [](const W& w) { return w.poke().runPoke(); })));
}
W_::Poke<> platform::Semigroup<W_::Poke<>>::combine(const P& a, const P& b) { return P(W_::append(a, b)); }
W_::Poke<> platform::Semigroup<W_::Poke<>>::sconcat(const platform::NonEmpty<P>& xs) {
  std::vector<P> all;
  all.reserve(xs.tail.size() + 1);
  all.push_back(xs.head);
  all.insert(all.end(), xs.tail.begin(), xs.tail.end());
  return platform::Monoid<P>::mconcat(all);
}
W_::Poke<> platform::Monoid<W_::Poke<>>::mconcat(const std::vector<P>& xs) {
  return P(W_::listPoke(xs, [](const P& p) { return p.runPoke(); }));
}
