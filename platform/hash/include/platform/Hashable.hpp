// platform/Hashable.hpp — the hashing class: salted 64-bit hashes of values.
//
// A hash is a signed 64-bit word; all arithmetic on it wraps. One step mixes
// a word x into a salt s:
//
//   mix(s, x) = (s × 0x100000001b3) xor x          (the 64-bit FNV prime)
//
// and `hash` x is `hashWithSalt(defaultSalt, x)` with the default salt
// D = 0xcbf29ce484222325 (the 64-bit FNV offset basis), except where a rule
// below says otherwise. The rules, per type:
//
// - machine integers (their 64-bit value; unsigned words bit for bit),
//   characters (`char32_t`, the code point), `bool` (0, 1), `Unit` (0) and
//   `Ordering` (LT 0, EQ 1, GT 2): hashWithSalt(s, x) = mix(s, x), and
//   hash(x) = x itself;
// - `Integer` inside the signed 64-bit range: as a machine integer. Outside
//   it: the byte hash (h ← mix(h, byte), from the salt) over the bytes of the
//   magnitude's 64-bit limbs, least significant byte first, then mix with the
//   number of limbs, and the result negated when the integer is negative;
//   its `hash` is at D;
// - lists (`std::vector`) and strings (`std::u32string`): the elements
//   chained from the salt (each result is the salt of the next), then mix
//   with the length;
// - pairs and tuples: the components chained; `Rational`: the numerator,
//   then the denominator;
// - `std::optional` and `Either`: an empty value or a `Left` mixes 0, a value
//   or a `Right` mixes 0x5555555555555555, and the payload is then hashed
//   with that salt;
// - byte strings (strict, lazy, short), texts (strict, lazy; their UTF-8
//   bytes) and `std::string` / `std::string_view` (their bytes): the byte
//   hash of the bytes, then mix with the byte count, so a `std::string`
//   hashes as the strict byte string of the same bytes. A lazy string
//   hashes as its strict concatenation, whatever its chunks.
//
// A type of another library that fixes its own rule keeps it.
//
// Giving an instance: specialise `Hashable<T>` with a static `hashWithSalt`;
// inherit `HashableDefaults<T>` for `hash` at D.
//
//   struct Point { std::int64_t x, y; };
//   template <> struct platform::Hashable<Point> : platform::HashableDefaults<Point> {
//     static std::int64_t hashWithSalt(std::int64_t s, const Point& p) {
//       return platform::hashWithSalt(platform::hashWithSalt(s, p.x), p.y);
//     }
//   };
//   platform::hash(std::int64_t(1));                              // 1
//   platform::hashWithSalt(platform::defaultSalt, std::int64_t(1)); // 0xaf63bd4c8601b7de
//
// Thread-safety: every function is pure.
#pragma once

#include <platform/Integer.hpp>
#include <platform/Values.hpp>
#include <platform_hash/export.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class ByteString;
class LazyByteString;
class ShortByteString;
class Text;
class LazyText;

/// The default salt, 0xcbf29ce484222325.
inline constexpr std::int64_t defaultSalt = static_cast<std::int64_t>(0xcbf29ce484222325ULL);
/// The multiplier of one mixing step, 0x100000001b3.
inline constexpr std::uint64_t hashPrime = 0x100000001b3ULL;

/// (s × 0x100000001b3) xor x, wrapping.
constexpr std::int64_t mix(std::int64_t s, std::int64_t x) noexcept {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(s) * hashPrime) ^ static_cast<std::uint64_t>(x));
}

/// The byte hash: each of the `n` bytes at `p` mixed in turn, from `salt`.
PLATFORM_HASH_API std::int64_t hashBytes(std::int64_t salt, const std::uint8_t* p, std::int64_t n) noexcept;
/// The hash of a run of bytes as a whole string: the byte hash, then mix
/// with the count.
inline std::int64_t hashByteRun(std::int64_t salt, const std::uint8_t* p, std::int64_t n) noexcept {
  return mix(hashBytes(salt, p, n), n);
}

/// Specialise for each hashable type: a static `hashWithSalt(salt, x)` and a
/// static `hash(x)`.
template <class T, class = void>
struct Hashable;

template <class T>
concept IsHashable = requires(std::int64_t s, const T& x) {
  { Hashable<T>::hashWithSalt(s, x) } -> std::same_as<std::int64_t>;
  { Hashable<T>::hash(x) } -> std::same_as<std::int64_t>;
};

template <class T>
  requires IsHashable<T>
std::int64_t hashWithSalt(std::int64_t salt, const T& x) {
  return Hashable<T>::hashWithSalt(salt, x);
}
template <class T>
  requires IsHashable<T>
std::int64_t hash(const T& x) {
  return Hashable<T>::hash(x);
}

/// `hash` at the default salt.
template <class T>
struct HashableDefaults {
  static std::int64_t hash(const T& x) { return Hashable<T>::hashWithSalt(defaultSalt, x); }
};

// ---- words -----------------------------------------------------------------------

namespace detail {
template <class T>
concept HashWord = (std::integral<T> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
                    !std::same_as<T, char16_t> && !std::same_as<T, wchar_t>) ||
                   std::same_as<T, Unit> || std::same_as<T, Ordering>;
template <class T>
constexpr std::int64_t wordOf(const T& x) noexcept {
  if constexpr (std::same_as<T, Unit>)
    return 0;
  else if constexpr (std::same_as<T, Ordering>)
    return static_cast<std::int64_t>(x);
  else
    return static_cast<std::int64_t>(x);  // unsigned 64-bit words bit for bit
}
}  // namespace detail

template <class T>
struct Hashable<T, std::enable_if_t<detail::HashWord<T>>> {
  static std::int64_t hashWithSalt(std::int64_t s, const T& x) { return mix(s, detail::wordOf(x)); }
  static std::int64_t hash(const T& x) { return detail::wordOf(x); }
};

// ---- numbers ----------------------------------------------------------------------

template <>
struct PLATFORM_HASH_API Hashable<Integer> {
  static std::int64_t hashWithSalt(std::int64_t s, const Integer& x);
  static std::int64_t hash(const Integer& x);
};
template <>
struct Hashable<Rational> : HashableDefaults<Rational> {
  static std::int64_t hashWithSalt(std::int64_t s, const Rational& x) {
    return Hashable<Integer>::hashWithSalt(Hashable<Integer>::hashWithSalt(s, x.numerator()), x.denominator());
  }
};

// ---- lists, strings, tuples ---------------------------------------------------------

namespace detail {
/// A list's hash: each element, then the length.
template <class A, class Xs>
std::int64_t hashList(std::int64_t s, const Xs& xs) {
  for (const A& x : xs) s = Hashable<A>::hashWithSalt(s, x);
  return mix(s, static_cast<std::int64_t>(xs.size()));
}
}  // namespace detail
template <class A>
  requires IsHashable<A>
struct Hashable<std::vector<A>> : HashableDefaults<std::vector<A>> {
  static std::int64_t hashWithSalt(std::int64_t s, const std::vector<A>& xs) { return detail::hashList<A>(s, xs); }
};
/// NonEmpty's tail hashes as the list it is.
template <class A>
  requires IsHashable<A>
struct Hashable<SharedVector<A>> : HashableDefaults<SharedVector<A>> {
  static std::int64_t hashWithSalt(std::int64_t s, const SharedVector<A>& xs) { return detail::hashList<A>(s, xs); }
};
template <>
struct Hashable<std::u32string> : HashableDefaults<std::u32string> {
  static std::int64_t hashWithSalt(std::int64_t s, const std::u32string& xs) {
    for (char32_t c : xs) s = mix(s, static_cast<std::int64_t>(c));
    return mix(s, static_cast<std::int64_t>(xs.size()));
  }
};
template <class A, class B>
  requires IsHashable<A> && IsHashable<B>
struct Hashable<std::pair<A, B>> : HashableDefaults<std::pair<A, B>> {
  static std::int64_t hashWithSalt(std::int64_t s, const std::pair<A, B>& p) {
    return Hashable<B>::hashWithSalt(Hashable<A>::hashWithSalt(s, p.first), p.second);
  }
};
template <class... As>
  requires(IsHashable<As> && ...)
struct Hashable<std::tuple<As...>> : HashableDefaults<std::tuple<As...>> {
  static std::int64_t hashWithSalt(std::int64_t s, const std::tuple<As...>& t) {
    std::apply([&s](const As&... xs) { ((s = Hashable<As>::hashWithSalt(s, xs)), ...); }, t);
    return s;
  }
};

// ---- optional values and Either -------------------------------------------------------

/// The distinguisher mixed in for a present value or a `Right`.
inline constexpr std::int64_t hashPresentTag = 0x5555555555555555LL;

template <class A>
  requires IsHashable<A>
struct Hashable<std::optional<A>> : HashableDefaults<std::optional<A>> {
  static std::int64_t hashWithSalt(std::int64_t s, const std::optional<A>& x) {
    return x ? Hashable<A>::hashWithSalt(mix(s, hashPresentTag), *x) : mix(s, 0);
  }
};
template <class L, class R>
  requires IsHashable<L> && IsHashable<R>
struct Hashable<Either<L, R>> : HashableDefaults<Either<L, R>> {
  static std::int64_t hashWithSalt(std::int64_t s, const Either<L, R>& x) {
    return x.isLeft() ? Hashable<L>::hashWithSalt(mix(s, 0), x.left())
                      : Hashable<R>::hashWithSalt(mix(s, hashPresentTag), x.right());
  }
};

// ---- byte strings and texts -------------------------------------------------------------

#define PLATFORM_HASH_BYTES_INSTANCE(T)                          \
  template <>                                                    \
  struct PLATFORM_HASH_API Hashable<T> : HashableDefaults<T> {   \
    static std::int64_t hashWithSalt(std::int64_t s, const T& x); \
  };
PLATFORM_HASH_BYTES_INSTANCE(ByteString)
PLATFORM_HASH_BYTES_INSTANCE(LazyByteString)
PLATFORM_HASH_BYTES_INSTANCE(ShortByteString)
PLATFORM_HASH_BYTES_INSTANCE(Text)
PLATFORM_HASH_BYTES_INSTANCE(LazyText)
#undef PLATFORM_HASH_BYTES_INSTANCE

/// A `std::string` or `std::string_view` as the bytes it holds.
template <class S>
  requires std::same_as<S, std::string> || std::same_as<S, std::string_view>
struct Hashable<S> : HashableDefaults<S> {
  static std::int64_t hashWithSalt(std::int64_t s, const S& x) noexcept {
    return hashByteRun(s, reinterpret_cast<const std::uint8_t*>(x.data()), static_cast<std::int64_t>(x.size()));
  }
};

}  // namespace platform
