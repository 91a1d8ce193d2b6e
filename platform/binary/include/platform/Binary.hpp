// platform/Binary.hpp — the binary form of values: a big-endian builder, the
// `Binary` class (`put`, `get`, `putList`) and its instances.
//
// Writing: the put functions are byte builders (platform/Builder.hpp). Each
// fixed-width write is one bounded write: when the buffer has fewer than n
// bytes free it asks for a fresh buffer of at least n bytes and writes the
// whole value there, never splitting it.
//
// Reading: `Get<A>` (platform/Get.hpp), the incremental decoder.
//
// Layouts:
// - machine integers: their width, big-endian (two's complement); `bool`
//   one byte 0 or 1; `Unit` nothing; `Ordering` one byte 0, 1, 2;
// - characters: their UTF-8 bytes (1 to 4);
// - `Integer`: from -2^31 to 2^31-1, the byte 0 then 4 bytes big-endian;
//   otherwise the byte 1, a sign byte (1 positive, 0xFF negative), an
//   8-byte big-endian count n, and the n bytes of the magnitude, least
//   significant first. Reading takes every tag but 0 as the long form and
//   every sign byte but 1 as negative;
// - lists (`putList`), strings and byte strings (strict, lazy, short): an
//   8-byte big-endian count, then the elements (bytes); texts: their UTF-8
//   bytes as a byte string; a count below 1 reads as none;
// - `std::optional` and `Either`: a tag byte, 0 (empty, `Left`) or 1 (a
//   value, `Right`), then the payload; pairs and tuples: the components back
//   to back.
// A tag byte out of range, or malformed UTF-8, fails naming the type:
// "get(Maybe): tag out of range: 2".
//
//   using namespace platform;
//   LazyByteString b = encode(std::pair<std::int32_t, std::optional<bool>>(7, true));  // 00 00 00 07 01 01
//   auto back = decode<std::pair<std::int32_t, std::optional<bool>>>(b);
//   decodeOrFail<std::int64_t>(b);            // Left: "not enough bytes"
//
// Giving an instance: specialise `Binary<T>` with static `put` and `get`;
// inherit `BinaryDefaults<T>` for `putList`.
//
// Thread-safety: all functions are pure; builders and decoders are immutable.
#pragma once

#include <platform/Builder.hpp>
#include <platform/Get.hpp>
#include <platform/Integer.hpp>
#include <platform/Node.hpp>
#include <platform/Values.hpp>
#include <platform_binary/export.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class ShortByteString;
class Text;

// ---- the big-endian builder -----------------------------------------------------------

PLATFORM_BINARY_API Builder putWord8(std::uint8_t x);
PLATFORM_BINARY_API Builder putWord16be(std::uint16_t x);
PLATFORM_BINARY_API Builder putWord32be(std::uint32_t x);
PLATFORM_BINARY_API Builder putWord64be(std::uint64_t x);
PLATFORM_BINARY_API Builder putInt8(std::int8_t x);
PLATFORM_BINARY_API Builder putInt16be(std::int16_t x);
PLATFORM_BINARY_API Builder putInt32be(std::int32_t x);
PLATFORM_BINARY_API Builder putInt64be(std::int64_t x);
/// The bytes as they are, without a count.
PLATFORM_BINARY_API Builder putByteString(const ByteString& s);
PLATFORM_BINARY_API Builder putLazyByteString(const LazyByteString& s);

/// Runs a builder into a lazy byte string.
inline LazyByteString runPut(const Builder& b) { return runLazy(b); }

// ---- the class ----------------------------------------------------------------------------

/// Specialise for each serialisable type: static `Builder put(const T&)`,
/// `Get<T> get()` and `Builder putList(const std::vector<T>&)`.
template <class T, class = void>
struct Binary;

template <class T>
concept IsBinary = requires(const T& x, const std::vector<T>& xs) {
  { Binary<T>::put(x) } -> std::same_as<Builder>;
  { Binary<T>::get() } -> std::same_as<Get<T>>;
  { Binary<T>::putList(xs) } -> std::same_as<Builder>;
};

template <class T>
  requires IsBinary<T>
Builder put(const T& x) {
  return Binary<T>::put(x);
}
template <class T>
  requires IsBinary<T>
Get<T> get() {
  return Binary<T>::get();
}
template <class T>
  requires IsBinary<T>
Builder putList(const std::vector<T>& xs) {
  return Binary<T>::putList(xs);
}

/// The serialised bytes of `x`.
template <class T>
  requires IsBinary<T>
LazyByteString encode(const T& x) {
  return runPut(put(x));
}
/// Reads a `T` from the start of `input`; a failure throws platform::Error.
template <class T>
  requires IsBinary<T>
T decode(const LazyByteString& input) {
  return runGet(get<T>(), input);
}
template <class T>
  requires IsBinary<T>
Either<GetFailure, GetSuccess<T>> decodeOrFail(const LazyByteString& input) {
  return runGetOrFail(get<T>(), input);
}

namespace detail {
// The values read so far, the latest first: shared cells, so that a decoder
// resumed twice from one state never sees the other run's values.
template <class T>
struct ReadCell : Node {
  ReadCell(T v, Ref<const ReadCell> p) : value(std::move(v)), prev(std::move(p)) {}
  T value;
  Ref<const ReadCell> prev;
};
}  // namespace detail

/// Reads `n` values with `g`, in order (none when n < 1), in constant stack.
template <class T>
Get<std::vector<T>> getMany(std::int64_t n, Get<T> g) {
  using Cell = detail::ReadCell<T>;
  using Acc = std::pair<std::int64_t, Ref<const Cell>>;
  using S = Step<Acc, std::vector<T>>;
  return Monad<GetF>::loop(
      [n, g](const Acc& acc) {
        if (acc.first >= n) {
          std::vector<T> out(static_cast<std::size_t>(acc.first));
          std::size_t i = out.size();
          for (const Cell* c = acc.second.get(); c; c = c->prev.get()) out[--i] = c->value;
          return pure<GetF>(S(Right(std::move(out))));
        }
        return fmap([acc](const T& x) { return S(Left(Acc{acc.first + 1, makeRef<const Cell>(x, acc.second)})); }, g);
      },
      Acc{0, {}});
}

/// `putList` as a count then each element: inherit for the default.
template <class T>
struct BinaryDefaults {
  static Builder putList(const std::vector<T>& xs) {
    std::vector<Builder> parts;
    parts.reserve(xs.size() + 1);
    parts.push_back(putInt64be(static_cast<std::int64_t>(xs.size())));
    for (const T& x : xs) parts.push_back(Binary<T>::put(x));
    return Builder::concat(parts);
  }
};

/// Fails with "get(<type>): tag out of range: <tag>".
PLATFORM_BINARY_API std::string tagOutOfRange(const char* type, std::uint8_t tag);

// ---- instances ----------------------------------------------------------------------------

#define PLATFORM_BINARY_INSTANCE(T)                           \
  template <>                                                 \
  struct PLATFORM_BINARY_API Binary<T> : BinaryDefaults<T> { \
    static Builder put(const T& x);                           \
    static Get<T> get();                                      \
  };
PLATFORM_BINARY_INSTANCE(std::uint8_t)
PLATFORM_BINARY_INSTANCE(std::uint16_t)
PLATFORM_BINARY_INSTANCE(std::uint32_t)
PLATFORM_BINARY_INSTANCE(std::uint64_t)
PLATFORM_BINARY_INSTANCE(std::int8_t)
PLATFORM_BINARY_INSTANCE(std::int16_t)
PLATFORM_BINARY_INSTANCE(std::int32_t)
PLATFORM_BINARY_INSTANCE(std::int64_t)
PLATFORM_BINARY_INSTANCE(bool)
PLATFORM_BINARY_INSTANCE(char32_t)
PLATFORM_BINARY_INSTANCE(Unit)
PLATFORM_BINARY_INSTANCE(Ordering)
PLATFORM_BINARY_INSTANCE(Integer)
PLATFORM_BINARY_INSTANCE(std::u32string)
PLATFORM_BINARY_INSTANCE(ByteString)
PLATFORM_BINARY_INSTANCE(LazyByteString)
PLATFORM_BINARY_INSTANCE(ShortByteString)
PLATFORM_BINARY_INSTANCE(Text)
#undef PLATFORM_BINARY_INSTANCE

template <class A>
  requires IsBinary<A>
struct Binary<std::vector<A>> : BinaryDefaults<std::vector<A>> {
  static Builder put(const std::vector<A>& xs) { return Binary<A>::putList(xs); }
  static Get<std::vector<A>> get() {
    return bind(getInt64be(), [](std::int64_t n) { return getMany(n, Binary<A>::get()); });
  }
};

template <class A>
  requires IsBinary<A>
struct Binary<std::optional<A>> : BinaryDefaults<std::optional<A>> {
  static Builder put(const std::optional<A>& x) {
    return x ? append(putWord8(1), Binary<A>::put(*x)) : putWord8(0);
  }
  static Get<std::optional<A>> get() {
    return bind(getWord8(), [](std::uint8_t tag) {
      if (tag == 0) return pure<GetF>(std::optional<A>());
      if (tag == 1) return fmap([](const A& a) { return std::optional<A>(a); }, Binary<A>::get());
      return fail<GetF, std::optional<A>>(tagOutOfRange("Maybe", tag));
    });
  }
};

template <class L, class R>
  requires IsBinary<L> && IsBinary<R>
struct Binary<Either<L, R>> : BinaryDefaults<Either<L, R>> {
  using E = Either<L, R>;
  static Builder put(const E& x) {
    return x.isLeft() ? append(putWord8(0), Binary<L>::put(x.left())) : append(putWord8(1), Binary<R>::put(x.right()));
  }
  static Get<E> get() {
    return bind(getWord8(), [](std::uint8_t tag) {
      if (tag == 0) return fmap([](const L& l) { return E(Left(l)); }, Binary<L>::get());
      if (tag == 1) return fmap([](const R& r) { return E(Right(r)); }, Binary<R>::get());
      return fail<GetF, E>(tagOutOfRange("Either", tag));
    });
  }
};

template <class A, class B>
  requires IsBinary<A> && IsBinary<B>
struct Binary<std::pair<A, B>> : BinaryDefaults<std::pair<A, B>> {
  static Builder put(const std::pair<A, B>& p) { return append(Binary<A>::put(p.first), Binary<B>::put(p.second)); }
  static Get<std::pair<A, B>> get() {
    return liftA2([](const A& a, const B& b) { return std::pair<A, B>(a, b); }, Binary<A>::get(), Binary<B>::get());
  }
};

template <class... As>
  requires(IsBinary<As> && ...)
struct Binary<std::tuple<As...>> : BinaryDefaults<std::tuple<As...>> {
  static Builder put(const std::tuple<As...>& t) {
    return std::apply([](const As&... xs) { return Builder::concat({Binary<As>::put(xs)...}); }, t);
  }
  static Get<std::tuple<As...>> get() { return getFrom<0>(std::tuple<>()); }

 private:
  template <std::size_t I, class Done>
  static Get<std::tuple<As...>> getFrom(Done done) {
    if constexpr (I == sizeof...(As)) {
      return pure<GetF>(std::tuple<As...>(std::move(done)));
    } else {
      using X = std::tuple_element_t<I, std::tuple<As...>>;
      // Qualified: the components' types bring namespace std into the lookup,
      // whose std::bind would otherwise be a candidate.
      return platform::bind(Binary<X>::get(),
                            [done](const X& x) { return getFrom<I + 1>(std::tuple_cat(done, std::tuple<X>(x))); });
    }
  }
};

}  // namespace platform
