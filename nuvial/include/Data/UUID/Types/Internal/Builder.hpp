// Data/UUID/Types/Internal/Builder.hpp — feeding whole words to byte sinks.
//
// A byte sink takes a fixed number of bytes, one after another, and yields
// its result after the last one. `ByteSink<Total, Need, F>` is such a sink:
// it has gathered Total - Need bytes so far and calls `f(bytes)` with all
// Total of them (a `std::array<std::uint8_t, Total>`) once the last arrives.
// `feed(sink, x)` (the served language's `/-/`) hands it the bytes of x, most
// significant first: the result is the sink waiting for the rest, or f's
// result when x supplied exactly the bytes still needed. Feeding more bytes
// than a sink needs does not compile.
//
// The kinds that can be fed are the instances of `ByteSource<T>`:
//
//   std::uint8_t   1 byte
//   std::uint16_t  2 bytes (bits 15-8, 7-0)
//   std::uint32_t  4 bytes
//   std::uint64_t  8 bytes
//   std::int64_t   4 bytes: bits 31-0 only; bits 32-63 are not fed
//   ThreeByte      3 bytes: bits 23-0 of the wrapped integer (Internal.hpp)
//
//   using namespace Data::UUID::Types::Internal;
//   auto sink = Builder::byteSink<3>([](const std::array<std::uint8_t, 3>& b) { return b[0] + b[2]; });
//   int r = Builder::feed(Builder::feed(sink, std::uint8_t{1}), std::uint16_t{0x0203});   // 1 + 3
//
// Thread-safety: sinks are plain values; feeding never changes a sink.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Data::UUID::Types::Internal::Builder {

/// Specialise with `static constexpr std::size_t size` and
/// `static std::array<std::uint8_t, size> bytes(const T&)`, most significant first.
template <class T>
struct ByteSource;

template <class T>
concept IsByteSource = requires(const T& x) {
  { ByteSource<T>::size } -> std::convertible_to<std::size_t>;
  ByteSource<T>::bytes(x);
};

namespace detail {
template <std::size_t N, class W>
constexpr std::array<std::uint8_t, N> bigEndian(W w) noexcept {
  std::array<std::uint8_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<std::uint8_t>(w >> (8 * (N - 1 - i)));
  return out;
}
}  // namespace detail

template <>
struct ByteSource<std::uint8_t> {
  static constexpr std::size_t size = 1;
  static constexpr std::array<std::uint8_t, 1> bytes(std::uint8_t x) noexcept { return {x}; }
};
template <>
struct ByteSource<std::uint16_t> {
  static constexpr std::size_t size = 2;
  static constexpr std::array<std::uint8_t, 2> bytes(std::uint16_t x) noexcept { return detail::bigEndian<2>(x); }
};
template <>
struct ByteSource<std::uint32_t> {
  static constexpr std::size_t size = 4;
  static constexpr std::array<std::uint8_t, 4> bytes(std::uint32_t x) noexcept { return detail::bigEndian<4>(x); }
};
template <>
struct ByteSource<std::uint64_t> {
  static constexpr std::size_t size = 8;
  static constexpr std::array<std::uint8_t, 8> bytes(std::uint64_t x) noexcept { return detail::bigEndian<8>(x); }
};
/// The machine integer feeds its low 32 bits only.
template <>
struct ByteSource<std::int64_t> {
  static constexpr std::size_t size = 4;
  static constexpr std::array<std::uint8_t, 4> bytes(std::int64_t x) noexcept {
    return detail::bigEndian<4>(static_cast<std::uint64_t>(x));
  }
};

/// A sink of Total bytes that still needs Need of them.
template <std::size_t Total, std::size_t Need, class F>
class ByteSink {
  static_assert(Need >= 1 && Need <= Total);

 public:
  constexpr explicit ByteSink(F f) : f_(std::move(f)), got_{} {}
  constexpr ByteSink(F f, const std::array<std::uint8_t, Total>& got) : f_(std::move(f)), got_(got) {}

  /// The sink after the M bytes of `in`, or f's result when they were the last.
  template <std::size_t M>
  constexpr auto take(const std::array<std::uint8_t, M>& in) const {
    static_assert(M <= Need, "feed: the value supplies more bytes than the sink needs");
    std::array<std::uint8_t, Total> got = got_;
    for (std::size_t i = 0; i < M; ++i) got[Total - Need + i] = in[i];
    if constexpr (M == Need)
      return f_(got);
    else
      return ByteSink<Total, Need - M, F>(f_, got);
  }

 private:
  F f_;
  std::array<std::uint8_t, Total> got_;
};

/// A sink of N bytes that calls `f(std::array<std::uint8_t, N>)`.
template <std::size_t N, class F>
constexpr ByteSink<N, N, F> byteSink(F f) {
  return ByteSink<N, N, F>(std::move(f));
}

/// `/-/`: the bytes of `x`, most significant first, fed to `sink`.
template <std::size_t Total, std::size_t Need, class F, class T>
  requires IsByteSource<T>
constexpr auto feed(const ByteSink<Total, Need, F>& sink, const T& x) {
  return sink.take(ByteSource<T>::bytes(x));
}

}  // namespace Data::UUID::Types::Internal::Builder
