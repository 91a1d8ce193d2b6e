// Network/URI/Lens.hpp — one lens per field of `URI` and `URIAuth`.
//
// A lens over field F of record R is called with a function f and a record
// r: it gives f applied to r's F, with the setter of F for r (a value ↦ r
// with F replaced by it) mapped over that result by the result's mapping
// context (`platform::Functor` of the class framework, found from f's result
// type; nothing else of the context is used). Through the constant context
// a lens reads its field, through the identity context it replaces it:
//
//   namespace N = Network::URI;
//   const N::URIAuth a{U"joe@", U"example.org", U":80"};
//   const N::URI u{U"http:", a, U"/docs", U"", U"#top"};
//   N::view(N::uriPortLens, a);                          // U":80"
//   N::set(N::uriPortLens, U"8080", a);                  // {joe@, example.org, 8080}: no ":" added
//   N::over(N::uriPathLens, [](const std::u32string& p) { return p + U"/"; }, u);
//   N::set(N::uriAuthorityLens, std::nullopt, u);        // u without its authority
//   // any other context: one record per alternative
//   N::uriSchemeLens([](const std::u32string&) { return std::vector<std::u32string>{U"http:", U"https:"}; }, u);
//
// | lens               | record  | field          | field type              |
// |--------------------|---------|----------------|-------------------------|
// | `uriUserInfoLens`  | URIAuth | `uriUserInfo`  | `std::u32string`        |
// | `uriRegNameLens`   | URIAuth | `uriRegName`   | `std::u32string`        |
// | `uriPortLens`      | URIAuth | `uriPort`      | `std::u32string`        |
// | `uriSchemeLens`    | URI     | `uriScheme`    | `std::u32string`        |
// | `uriAuthorityLens` | URI     | `uriAuthority` | `std::optional<URIAuth>`|
// | `uriPathLens`      | URI     | `uriPath`      | `std::u32string`        |
// | `uriQueryLens`     | URI     | `uriQuery`     | `std::u32string`        |
// | `uriFragmentLens`  | URI     | `uriFragment`  | `std::u32string`        |
//
// Lenses cost nothing beyond the map: f receives a reference to the field
// (nothing is copied unless f copies it) and the setter builds the new
// record copying each other field once. No lens checks or repairs
// delimiters; `rectify` does that.
//
// Ownership: the setter refers to the record it was given; a mapping
// context that keeps the mapped function beyond the call (a lazy one) needs
// the record to outlive its result. The strict contexts (identity,
// constant, optional values, lists, ...) call it at once.
// Thread-safety: lenses are stateless constants; every operation is pure.
#pragma once

#include <Network/URI.hpp>

#include <platform/Classes.hpp>

#include <functional>
#include <type_traits>
#include <utility>

namespace Network::URI {

namespace detail {

/// The record's field `Member`: `v` when it is the replaced field `Field`,
/// else r's own.
template <auto Member, auto Field, class R, class V>
constexpr const auto& pickField(const R& r, const V& v) noexcept {
  if constexpr (std::is_same_v<decltype(Member), decltype(Field)>) {
    if constexpr (Member == Field)
      return v;
    else
      return r.*Member;
  } else {
    return r.*Member;
  }
}

template <auto Field, class V>
URIAuth withField(const URIAuth& r, const V& v) {
  return URIAuth{pickField<&URIAuth::uriUserInfo, Field>(r, v), pickField<&URIAuth::uriRegName, Field>(r, v),
                 pickField<&URIAuth::uriPort, Field>(r, v)};
}
template <auto Field, class V>
URI withField(const URI& r, const V& v) {
  return URI{pickField<&URI::uriScheme, Field>(r, v), pickField<&URI::uriAuthority, Field>(r, v),
             pickField<&URI::uriPath, Field>(r, v), pickField<&URI::uriQuery, Field>(r, v),
             pickField<&URI::uriFragment, Field>(r, v)};
}

}  // namespace detail

/// The lens over the data member `Field` of `R`.
template <class R, class T, T R::*Field>
struct FieldLens {
  using record_type = R;
  using field_type = T;

  template <class Fn>
    requires std::is_invocable_v<Fn&, const T&> &&
             platform::IsFunctor<platform::TyCon<std::invoke_result_t<Fn&, const T&>>>
  auto operator()(Fn&& f, const R& r) const {
    return platform::fmap([&r](const T& v) { return detail::withField<Field>(r, v); }, f(r.*Field));
  }
};

inline constexpr FieldLens<URIAuth, std::u32string, &URIAuth::uriUserInfo> uriUserInfoLens{};
inline constexpr FieldLens<URIAuth, std::u32string, &URIAuth::uriRegName> uriRegNameLens{};
inline constexpr FieldLens<URIAuth, std::u32string, &URIAuth::uriPort> uriPortLens{};
inline constexpr FieldLens<URI, std::u32string, &URI::uriScheme> uriSchemeLens{};
inline constexpr FieldLens<URI, std::optional<URIAuth>, &URI::uriAuthority> uriAuthorityLens{};
inline constexpr FieldLens<URI, std::u32string, &URI::uriPath> uriPathLens{};
inline constexpr FieldLens<URI, std::u32string, &URI::uriQuery> uriQueryLens{};
inline constexpr FieldLens<URI, std::u32string, &URI::uriFragment> uriFragmentLens{};

/// The field, read through the constant context.
template <class R, class T, T R::*Field>
T view(const FieldLens<R, T, Field>& lens, const R& r) {
  return lens([](const T& x) { return platform::Const<T, T>{x}; }, r).getConst;
}

/// The record with the field replaced by `v`, through the identity context.
template <class R, class T, T R::*Field, class V>
  requires std::is_convertible_v<const V&, const T&> || std::is_constructible_v<T, const V&>
R set(const FieldLens<R, T, Field>& lens, const V& v, const R& r) {
  if constexpr (std::is_same_v<V, T>) {
    // the identity context holds a reference: v is copied once, into the record
    return lens([&v](const T&) { return platform::Identity<std::reference_wrapper<const T>>{std::cref(v)}; }, r)
        .runIdentity;
  } else {
    const T value(v);
    return set(lens, value, r);
  }
}

/// The record with the field replaced by g of it, through the identity context.
template <class R, class T, T R::*Field, class G>
  requires std::is_invocable_r_v<T, G&, const T&>
R over(const FieldLens<R, T, Field>& lens, G&& g, const R& r) {
  return lens([&g](const T& x) { return platform::Identity<T>{T(g(x))}; }, r).runIdentity;
}

}  // namespace Network::URI
