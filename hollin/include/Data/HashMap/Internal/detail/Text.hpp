// Data/HashMap/Internal/detail/Text.hpp — the text form of a map and its
// list conversion (included by Data/HashMap/Internal.hpp).
//
// A map prints as "fromList " and its entries as pairs in `toList` order,
// "fromList [(1,10),(2,20)]", in parentheses when the precedence is above
// 10; keys and values print at precedence 0. Reading takes the same form in
// any number of parentheses (the bare form only at precedence 10 or less),
// with white space between any two lexemes, and builds the map with
// `fromList` from the pairs in text order (a repeated key keeps its last
// value):
//
//   platform::show(m);                                        // "fromList [(1,10),(2,20)]"
//   platform::read<H::HashMap<std::int64_t, std::int64_t>>("((fromList[(1,10)]))");
//   H::liftShowsPrec([](std::string& o, int p, const V& v) { ... }, out, 11, m);
//   platform::IsList<H::HashMap<K, V>>::fromListN(99, pairs);  // the count is ignored
//
// Thread-safety: pure functions.
#pragma once

#include <platform/IsList.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>

namespace Data::HashMap::Internal {

// ---- printing -----------------------------------------------------------------------------

/// The text form with spk(out, 0, key) and spv(out, 0, value) printing the entries.
template <class SK, class SV, class K, class V>
void liftShowsPrec2(SK&& spk, SV&& spv, std::string& out, int d, const HashMap<K, V>& m) {
  const bool paren = d > 10;
  if (paren) out += '(';
  out += "fromList [";
  bool first = true;
  for (detail::RecordWalk<K, V> w(m); w.current(); w.next()) {
    if (!first) out += ',';
    first = false;
    out += '(';
    spk(out, 0, w.current()->key);
    out += ',';
    spv(out, 0, w.current()->value);
    out += ')';
  }
  out += ']';
  if (paren) out += ')';
}
/// "[m1,m2,...]", each map through `liftShowsPrec2` at precedence 0.
template <class SK, class SV, class K, class V>
void liftShowList2(SK&& spk, SV&& spv, std::string& out, const std::vector<HashMap<K, V>>& ms) {
  out += '[';
  for (std::size_t i = 0; i < ms.size(); ++i) {
    if (i) out += ',';
    liftShowsPrec2(spk, spv, out, 0, ms[i]);
  }
  out += ']';
}
namespace detail {
struct ShowStd {
  template <class T>
  void operator()(std::string& out, int p, const T& x) const {
    platform::showsPrec(out, p, x);
  }
};
}  // namespace detail
/// `liftShowsPrec2` with the key type's printer.
template <class SV, class K, class V>
void liftShowsPrec(SV&& spv, std::string& out, int d, const HashMap<K, V>& m) {
  liftShowsPrec2(detail::ShowStd{}, spv, out, d, m);
}
template <class SV, class K, class V>
void liftShowList(SV&& spv, std::string& out, const std::vector<HashMap<K, V>>& ms) {
  liftShowList2(detail::ShowStd{}, spv, out, ms);
}

// ---- reading ----------------------------------------------------------------------------------

namespace detail {
/// "(k,v)" in any number of parentheses, k by rk(0, at) and v by rv(0, at).
template <class K, class V, class RK, class RV>
platform::Parses<std::pair<K, V>> readPairWith(platform::ReadCursor at, RK& rk, RV& rv) {
  using P = std::pair<K, V>;
  return platform::parens<P>(0, at, [&](int, platform::ReadCursor c) {
    platform::Parses<P> out;
    std::optional<platform::ReadCursor> open = platform::expectPunc(c, "(");
    if (!open) return out;
    for (auto& [k, afterK] : rk(0, *open)) {
      std::optional<platform::ReadCursor> comma = platform::expectPunc(afterK, ",");
      if (!comma) continue;
      for (auto& [v, afterV] : rv(0, *comma))
        if (std::optional<platform::ReadCursor> close = platform::expectPunc(afterV, ")"))
          out.emplace_back(P(k, std::move(v)), *close);
    }
    return out;
  });
}
/// The map form at precedence d with the entries read by rk and rv.
template <class K, class V, class RK, class RV>
platform::Parses<HashMap<K, V>> readMapWith(int d, platform::ReadCursor at, RK& rk, RV& rv) {
  using M = HashMap<K, V>;
  return platform::parens<M>(d, at, [&](int p, platform::ReadCursor c) {
    platform::Parses<M> out;
    if (p > 10) return out;
    std::optional<platform::Lexeme> word = platform::lexToken(c);
    if (!word || word->text != U"fromList") return out;
    auto lists = platform::readListWith<std::pair<K, V>>(
        word->next, [&](platform::ReadCursor e) { return readPairWith<K, V>(e, rk, rv); });
    for (auto& [ps, rest] : lists) out.emplace_back(fromList<K, V>(ps), rest);
    return out;
  });
}
template <class T>
struct ReadStd {
  platform::Parses<T> operator()(int p, platform::ReadCursor at) const { return platform::readsPrec<T>(p, at); }
};
}  // namespace detail

/// Reading with the value reader rv(precedence, cursor) (giving
/// `platform::Parses<V>`) and the key type's reader.
template <class K, class RV,
          class V = typename std::decay_t<std::invoke_result_t<RV&, int, platform::ReadCursor>>::value_type::first_type>
platform::Parses<HashMap<K, V>> liftReadsPrec(RV&& rv, int d, platform::ReadCursor at) {
  detail::ReadStd<K> rk;
  return detail::readMapWith<K, V>(d, at, rk, rv);
}
/// A list of maps, each read with `liftReadsPrec` at precedence 0.
template <class K, class RV,
          class V = typename std::decay_t<std::invoke_result_t<RV&, int, platform::ReadCursor>>::value_type::first_type>
platform::Parses<std::vector<HashMap<K, V>>> liftReadList(RV&& rv, platform::ReadCursor at) {
  return platform::readListWith<HashMap<K, V>>(at, [&rv](platform::ReadCursor c) { return liftReadsPrec<K>(rv, 0, c); });
}

namespace detail {
/// The text instances, compiled once in the library for the common types.
template <class K, class V>
struct Text {
  static void showsPrec(std::string& out, int d, const HashMap<K, V>& m) {
    liftShowsPrec2(ShowStd{}, ShowStd{}, out, d, m);
  }
  static platform::Parses<HashMap<K, V>> readsPrec(int d, platform::ReadCursor at) {
    ReadStd<K> rk;
    ReadStd<V> rv;
    return readMapWith<K, V>(d, at, rk, rv);
  }
};
}  // namespace detail

extern template struct HOLLIN_API detail::Text<std::int64_t, std::int64_t>;
extern template struct HOLLIN_API detail::Text<std::u32string, std::int64_t>;

}  // namespace Data::HashMap::Internal

template <platform::Showable K, platform::Showable V>
struct platform::Show<::Data::HashMap::Internal::HashMap<K, V>> {
  static void showsPrec(std::string& out, int d, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    ::Data::HashMap::Internal::detail::Text<K, V>::showsPrec(out, d, m);
  }
};

template <platform::Readable K, platform::Readable V>
struct platform::Read<::Data::HashMap::Internal::HashMap<K, V>> {
  static platform::Parses<::Data::HashMap::Internal::HashMap<K, V>> readsPrec(int d, platform::ReadCursor at) {
    return ::Data::HashMap::Internal::detail::Text<K, V>::readsPrec(d, at);
  }
};

/// Items are key-value pairs; `fromListN` ignores its count.
template <class K, class V>
struct platform::IsList<::Data::HashMap::Internal::HashMap<K, V>> {
  using Item = std::pair<K, V>;
  using M = ::Data::HashMap::Internal::HashMap<K, V>;
  static M fromList(const std::vector<Item>& xs) { return ::Data::HashMap::Internal::fromList<K, V>(xs); }
  static M fromListN(std::int64_t, const std::vector<Item>& xs) { return fromList(xs); }
  static std::vector<Item> toList(const M& m) {
    std::vector<Item> out;
    for (const auto& r : ::Data::HashMap::Internal::toList(m)) out.emplace_back(r.key, r.value);
    return out;
  }
};
