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
//   bytes as a byte string; a count below 1 reads as none, except that a
//   text refuses a negative count as malformed UTF-8; a run reads at
//   most `maxEmptyElements` list elements that take no input (platform/Get.hpp);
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

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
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

/// Fails with "get(<type>): tag out of range: <tag>".
PLATFORM_BINARY_API std::string tagOutOfRange(const char* type, std::uint8_t tag);

// ---- direct forms ---------------------------------------------------------------------
//
// The types of this header also have a direct form (`detail::Direct<T>`):
// their exact size, a store into memory and a read from memory, with no
// builder or decoder step. Lists use it: a list of such elements is written
// at once into a block of its exact size, and read in a loop over the
// current chunk, in place, elements of fixed width with no test per
// element beyond the load. An element that runs past the end of the chunk
// is read by its decoder, which waits for the following chunks; the loop
// then goes on in the next chunk. The bytes written and the values, errors
// and positions read are those of `put` and `get`.

namespace detail {

enum class ReadStatus : std::uint8_t { Ok, Short, Fail };

/// The current chunk as the direct readers see it: `p` the next byte, `end`
/// one past the last; the count of elements taken without input; the
/// error of a failed read. After `Short` (the value runs past `end`) the
/// caller starts the value again elsewhere; after `Fail`, `p` is where the
/// decoder would stand when it fails.
struct ByteCursor {
  const ByteString* chunk;
  const std::uint8_t* p;
  const std::uint8_t* end;
  std::int64_t emptyElements;
  std::string error;
  std::int64_t left() const noexcept { return end - p; }
  /// `n` bytes at `p`, in place (a slice of the chunk).
  ByteString slice(std::int64_t n) const { return chunk->drop(p - chunk->data()).take(n); }
  ReadStatus fail(std::string e) {
    error = std::move(e);
    return ReadStatus::Fail;
  }
  /// An 8-byte big-endian count (the caller tested the room).
  std::int64_t count() noexcept;
};

/// "get(List): more than 1048576 elements that take no input".
PLATFORM_BINARY_API std::string tooManyEmptyElements();

/// Types without a direct form.
template <class T, class = void>
struct Direct {
  static constexpr bool has = false;
};
template <class T>
inline constexpr bool hasDirect = Direct<T>::has;

template <class U>
constexpr U bigEndian(U v) noexcept {
  if constexpr (sizeof(U) == 1 || std::endian::native == std::endian::big) {
    return v;
  } else if constexpr (sizeof(U) == 2) {
    return __builtin_bswap16(v);
  } else if constexpr (sizeof(U) == 4) {
    return __builtin_bswap32(v);
  } else {
    return __builtin_bswap64(v);
  }
}

// Machine words: `plain` (every byte pattern is a value), so a list of them
// is read by loads alone.
template <class W>
struct WordDirect {
  using U = std::make_unsigned_t<W>;
  static constexpr bool has = true, plain = true;
  static constexpr std::int64_t fixed = sizeof(W), least = sizeof(W);
  static std::int64_t size(const W&) noexcept { return fixed; }
  static std::uint8_t* store(const W& x, std::uint8_t* p) noexcept {
    const U v = bigEndian(static_cast<U>(x));
    std::memcpy(p, &v, sizeof v);
    return p + fixed;
  }
  static W load(const std::uint8_t* p) noexcept {
    U v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<W>(bigEndian(v));
  }
  static ReadStatus read(ByteCursor& c, std::optional<W>& out) noexcept {
    if (c.left() < fixed) return ReadStatus::Short;
    out = load(c.p);
    c.p += fixed;
    return ReadStatus::Ok;
  }
};
template <> struct Direct<std::uint8_t> : WordDirect<std::uint8_t> {};
template <> struct Direct<std::uint16_t> : WordDirect<std::uint16_t> {};
template <> struct Direct<std::uint32_t> : WordDirect<std::uint32_t> {};
template <> struct Direct<std::uint64_t> : WordDirect<std::uint64_t> {};
template <> struct Direct<std::int8_t> : WordDirect<std::int8_t> {};
template <> struct Direct<std::int16_t> : WordDirect<std::int16_t> {};
template <> struct Direct<std::int32_t> : WordDirect<std::int32_t> {};
template <> struct Direct<std::int64_t> : WordDirect<std::int64_t> {};

inline std::int64_t ByteCursor::count() noexcept {
  const std::int64_t n = WordDirect<std::int64_t>::load(p);
  p += 8;
  return n;
}

// A one-byte enumeration of `Count` values.
template <class T, int Count>
struct TagDirect {
  static constexpr bool has = true, plain = false;
  static constexpr std::int64_t fixed = 1, least = 1;
  static std::int64_t size(const T&) noexcept { return 1; }
  static std::uint8_t* store(const T& x, std::uint8_t* p) noexcept {
    *p = static_cast<std::uint8_t>(x);
    return p + 1;
  }
  static ReadStatus read(ByteCursor& c, std::optional<T>& out, const char* name) {
    if (c.left() < 1) return ReadStatus::Short;
    const std::uint8_t b = *c.p++;
    if (b >= Count) return c.fail(tagOutOfRange(name, b));
    out = static_cast<T>(b);
    return ReadStatus::Ok;
  }
};
template <>
struct Direct<bool> : TagDirect<bool, 2> {
  static ReadStatus read(ByteCursor& c, std::optional<bool>& out) { return TagDirect::read(c, out, "Bool"); }
};
template <>
struct Direct<Ordering> : TagDirect<Ordering, 3> {
  static ReadStatus read(ByteCursor& c, std::optional<Ordering>& out) { return TagDirect::read(c, out, "Ordering"); }
};
template <>
struct Direct<Unit> {
  static constexpr bool has = true, plain = false;
  static constexpr std::int64_t fixed = 0, least = 0;
  static std::int64_t size(const Unit&) noexcept { return 0; }
  static std::uint8_t* store(const Unit&, std::uint8_t* p) noexcept { return p; }
  static ReadStatus read(ByteCursor&, std::optional<Unit>& out) noexcept {
    out = unit;
    return ReadStatus::Ok;
  }
};

// The forms defined in the library.
#define PLATFORM_BINARY_DIRECT(T, Least)                                     \
  template <>                                                                \
  struct PLATFORM_BINARY_API Direct<T> {                                     \
    static constexpr bool has = true, plain = false;                        \
    static constexpr std::int64_t fixed = -1, least = Least;                \
    static std::int64_t size(const T& x) noexcept;                          \
    static std::uint8_t* store(const T& x, std::uint8_t* p);                \
    static ReadStatus read(ByteCursor& c, std::optional<T>& out);           \
  };
PLATFORM_BINARY_DIRECT(char32_t, 1)
PLATFORM_BINARY_DIRECT(Integer, 5)
PLATFORM_BINARY_DIRECT(std::u32string, 8)
PLATFORM_BINARY_DIRECT(ByteString, 8)
PLATFORM_BINARY_DIRECT(LazyByteString, 8)
PLATFORM_BINARY_DIRECT(ShortByteString, 8)
PLATFORM_BINARY_DIRECT(Text, 8)
#undef PLATFORM_BINARY_DIRECT

template <class A>
struct Direct<std::optional<A>, std::enable_if_t<hasDirect<A>>> {
  using D = Direct<A>;
  static constexpr bool has = true, plain = false;
  static constexpr std::int64_t fixed = -1, least = 1;
  static std::int64_t size(const std::optional<A>& x) noexcept { return x ? 1 + D::size(*x) : 1; }
  static std::uint8_t* store(const std::optional<A>& x, std::uint8_t* p) {
    *p = x ? 1 : 0;
    return x ? D::store(*x, p + 1) : p + 1;
  }
  static ReadStatus read(ByteCursor& c, std::optional<std::optional<A>>& out) {
    if (c.left() < 1) return ReadStatus::Short;
    const std::uint8_t tag = *c.p++;
    if (tag == 0) {
      out.emplace();
      return ReadStatus::Ok;
    }
    if (tag != 1) return c.fail(tagOutOfRange("Maybe", tag));
    std::optional<A> a;
    const ReadStatus st = D::read(c, a);
    if (st == ReadStatus::Ok) out.emplace(std::move(*a));
    return st;
  }
};

template <class L, class R>
struct Direct<Either<L, R>, std::enable_if_t<hasDirect<L> && hasDirect<R>>> {
  using E = Either<L, R>;
  static constexpr bool has = true, plain = false;
  static constexpr std::int64_t fixed = -1, least = 1 + std::min(Direct<L>::least, Direct<R>::least);
  static std::int64_t size(const E& x) noexcept {
    return 1 + (x.isLeft() ? Direct<L>::size(x.left()) : Direct<R>::size(x.right()));
  }
  static std::uint8_t* store(const E& x, std::uint8_t* p) {
    *p = x.isLeft() ? 0 : 1;
    return x.isLeft() ? Direct<L>::store(x.left(), p + 1) : Direct<R>::store(x.right(), p + 1);
  }
  static ReadStatus read(ByteCursor& c, std::optional<E>& out) {
    if (c.left() < 1) return ReadStatus::Short;
    const std::uint8_t tag = *c.p++;
    if (tag == 0) return side<L>(c, out, [](L&& l) { return E(Left(std::move(l))); });
    if (tag == 1) return side<R>(c, out, [](R&& r) { return E(Right(std::move(r))); });
    return c.fail(tagOutOfRange("Either", tag));
  }

 private:
  template <class X, class Make>
  static ReadStatus side(ByteCursor& c, std::optional<E>& out, Make make) {
    std::optional<X> x;
    const ReadStatus st = Direct<X>::read(c, x);
    if (st == ReadStatus::Ok) out.emplace(make(std::move(*x)));
    return st;
  }
};

// Pairs and tuples: the components back to back; fixed when every one is.
template <class... As>
struct ProductDirect {
  static constexpr bool has = true, plain = false;
  static constexpr std::int64_t fixed = ((Direct<As>::fixed >= 0) && ...) ? (std::int64_t(0) + ... + Direct<As>::fixed) : -1;
  static constexpr std::int64_t least = (std::int64_t(0) + ... + Direct<As>::least);
  template <class P>
  static std::int64_t size(const P& x) noexcept {
    return std::apply([](const As&... xs) { return (std::int64_t(0) + ... + Direct<As>::size(xs)); }, x);
  }
  template <class P>
  static std::uint8_t* store(const P& x, std::uint8_t* p) {
    std::apply([&p](const As&... xs) { ((p = Direct<As>::store(xs, p)), ...); }, x);
    return p;
  }
  template <class P>
  static ReadStatus read(ByteCursor& c, std::optional<P>& out) {
    std::tuple<std::optional<As>...> parts;
    ReadStatus st = ReadStatus::Ok;
    std::apply([&](auto&... part) { ((st = st == ReadStatus::Ok ? Direct<As>::read(c, part) : st), ...); }, parts);
    if (st == ReadStatus::Ok) std::apply([&out](auto&... part) { out.emplace(std::move(*part)...); }, parts);
    return st;
  }
};
template <class A, class B>
struct Direct<std::pair<A, B>, std::enable_if_t<hasDirect<A> && hasDirect<B>>> : ProductDirect<A, B> {};
template <class... As>
struct Direct<std::tuple<As...>, std::enable_if_t<(hasDirect<As> && ...)>> : ProductDirect<As...> {};

/// Reads `remaining` more elements onto `v` from the cursor: all of them
/// (Ok), or the whole elements the chunk holds (Short, `p` at the start of
/// the first that runs past its end), or Fail. Reserves for the elements the
/// chunk's bytes can hold, or twice those already read: never for more than
/// the input has given.
template <class A>
ReadStatus readRun(ByteCursor& c, std::vector<A>& v, std::int64_t remaining) {
  using D = Direct<A>;
  if (remaining <= 0) return ReadStatus::Ok;
  if constexpr (D::fixed == 0) {
    if (remaining > maxEmptyElements - c.emptyElements) return c.fail(tooManyEmptyElements());
    c.emptyElements += remaining;
    std::optional<A> x;
    D::read(c, x);
    v.insert(v.end(), static_cast<std::size_t>(remaining), *x);
    return ReadStatus::Ok;
  } else {
    // Room for what this chunk can hold; over several chunks the vector at
    // least doubles (at most twice the elements already read), so a list
    // read chunk by chunk is not copied once a chunk.
    const std::int64_t fit = std::min(remaining, c.left() / D::least);
    const std::size_t want = v.size() + static_cast<std::size_t>(fit);
    if (want > v.capacity())
      v.reserve(std::max(want, std::min(v.size() + static_cast<std::size_t>(remaining), 2 * v.size())));
    if constexpr (D::plain) {
      // Sized first, then filled: a loop of loads the compiler can vectorise.
      const std::size_t old = v.size();
      v.resize(want);
      A* out = v.data() + old;
      const std::uint8_t* p = c.p;
      for (std::int64_t i = 0; i < fit; ++i) out[i] = D::load(p + i * D::fixed);
      c.p = p + fit * D::fixed;
      return fit == remaining ? ReadStatus::Ok : ReadStatus::Short;
    } else {
      for (std::int64_t i = 0; i < remaining; ++i) {
        const std::uint8_t* at = c.p;
        const std::int64_t empty = c.emptyElements;
        std::optional<A> x;
        const ReadStatus st = D::read(c, x);
        if (st == ReadStatus::Short) {
          c.p = at;
          c.emptyElements = empty;
          return st;
        }
        if (st == ReadStatus::Fail) return st;
        if (D::least == 0 && c.p == at && ++c.emptyElements > maxEmptyElements) return c.fail(tooManyEmptyElements());
        v.push_back(std::move(*x));
      }
      return ReadStatus::Ok;
    }
  }
}

template <class A>
struct Direct<std::vector<A>, std::enable_if_t<hasDirect<A>>> {
  using D = Direct<A>;
  static constexpr bool has = true, plain = false;
  static constexpr std::int64_t fixed = -1, least = 8;
  static std::int64_t size(const std::vector<A>& xs) noexcept {
    if constexpr (D::fixed >= 0) {
      return 8 + D::fixed * static_cast<std::int64_t>(xs.size());
    } else {
      std::int64_t n = 8;
      for (const A& x : xs) n += D::size(x);
      return n;
    }
  }
  static std::uint8_t* store(const std::vector<A>& xs, std::uint8_t* p) {
    p = Direct<std::int64_t>::store(static_cast<std::int64_t>(xs.size()), p);
    for (const A& x : xs) p = D::store(x, p);
    return p;
  }
  static ReadStatus read(ByteCursor& c, std::optional<std::vector<A>>& out) {
    if (c.left() < 8) return ReadStatus::Short;
    const std::int64_t n = c.count();
    std::vector<A> v;
    const ReadStatus st = readRun(c, v, n);
    if (st == ReadStatus::Ok) out.emplace(std::move(v));
    return st;
  }
};

/// `x`'s bytes, written at once into a block of their exact size.
template <class T>
ByteString storeDirect(const T& x) {
  return ByteString::create(Direct<T>::size(x), [&x](std::uint8_t* p) { Direct<T>::store(x, p); });
}

// ---- reading a list over chunks ------------------------------------------------------------

// Reads n elements into one vector. Elements with a direct form are read in
// place from each chunk; the element that runs past a chunk's end, and
// every element of a type without a direct form (or of a given decoder),
// is read by its decoder.
//
// A waiting decoder may be fed twice, each run going on from the same
// state, so the elements read before a wait must stay as they were: each
// stretch of elements is a segment, and a run that resumes after a wait
// starts a segment of its own over the earlier ones, which no run changes
// again. An element decoder that finishes without waiting hands its value
// back while `inRun` is set, and the run goes on in the same segment; so
// does a run whose waiting states are fed once (`GetInput::fedOnce`). The
// segments are joined once at the end (none to join when the list came in
// one stretch).
//
// The reader's loop is compiled once, in the library, over segments whose
// element type is erased (`ListSegment`); each element type gives its
// segment (`SegmentOf`): the direct read of a run of elements, the push of
// one decoded element, and the join.
struct PLATFORM_BINARY_API ListSegment : GetShared {
  explicit ListSegment(bool d) noexcept : direct(d) {}
  // The chain is freed in a loop: input in many small chunks makes it long.
  ~ListSegment() override;
  /// How many elements this segment holds.
  virtual std::int64_t size() const noexcept = 0;
  /// Reads up to `remaining` elements in place (`direct` segments only).
  virtual ReadStatus readDirect(ByteCursor& c, std::int64_t remaining) = 0;
  /// Appends one element, a boxed value of the element type.
  virtual void push(GetValue x) = 0;
  /// An empty segment of the same element type.
  virtual GetRef<ListSegment> fresh() const = 0;
  /// The whole list, boxed: the earlier segments' elements, then these.
  virtual GetValue join() = 0;

  const bool direct;
  mutable GetRef<const ListSegment> prev;  // the earlier elements, never changed again
  std::int64_t base = 0;                   // how many they are
  bool inRun = false;
};

template <class A, bool UseDirect>
struct SegmentOf final : ListSegment {
  SegmentOf() noexcept : ListSegment(UseDirect) {}
  std::int64_t size() const noexcept override { return static_cast<std::int64_t>(v.size()); }
  ReadStatus readDirect(ByteCursor& c, std::int64_t remaining) override {
    if constexpr (UseDirect) {
      return readRun(c, v, remaining);
    } else {
      return ReadStatus::Short;
    }
  }
  void push(GetValue x) override { v.push_back(takeValue<A>(std::move(x))); }
  GetRef<ListSegment> fresh() const override { return GetRef<ListSegment>(new SegmentOf()); }
  GetValue join() override;

  std::vector<A> v;
};

template <class A, bool UseDirect>
GetValue SegmentOf<A, UseDirect>::join() {
  if (!prev) return boxValue(std::move(v));
  std::vector<const SegmentOf*> chain;
  for (const ListSegment* s = prev.get(); s; s = s->prev.get()) chain.push_back(static_cast<const SegmentOf*>(s));
  std::vector<A> out;
  out.reserve(static_cast<std::size_t>(base) + v.size());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) out.insert(out.end(), (*it)->v.begin(), (*it)->v.end());
  out.insert(out.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
  return boxValue(std::move(out));
}

/// `n` elements read by `element` into segments made like `empty`.
PLATFORM_BINARY_API GetCode listGet(std::int64_t n, GetCode element, GetRef<const ListSegment> empty);
/// An 8-byte big-endian count, then as many elements; the element decoder
/// is made once the count is read (so a type may hold lists of itself).
PLATFORM_BINARY_API GetCode countedListGet(GetFn<GetCode()> element, GetRef<const ListSegment> empty);

// Each element by its own builder, one step after another.
template <class T>
Builder putEach(const std::vector<T>& xs);

}  // namespace detail

/// Reads `n` values with `g`, in order (none when n < 1), in constant stack.
/// Elements that read no input count towards `maxEmptyElements`.
template <class T>
Get<std::vector<T>> getMany(std::int64_t n, Get<T> g) {
  return Get<std::vector<T>>(
      detail::listGet(n, g.code(), detail::GetRef<const detail::ListSegment>(new detail::SegmentOf<T, false>())));
}

/// `putList` as a count then each element: inherit for the default. Lists
/// of the types of this header are written at once into a block of their
/// exact size.
template <class T>
struct BinaryDefaults {
  static Builder putList(const std::vector<T>& xs) {
    if constexpr (detail::hasDirect<T>) {
      return fromBytes(detail::storeDirect(xs));
    } else {
      return detail::putEach(xs);
    }
  }
};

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
    return Get<std::vector<A>>(detail::countedListGet(
        [] { return Binary<A>::get().code(); },
        detail::GetRef<const detail::ListSegment>(new detail::SegmentOf<A, detail::hasDirect<A>>())));
  }
};

/// NonEmpty's tail: the binary form of the list it is.
template <class A>
  requires IsBinary<A>
struct Binary<SharedVector<A>> : BinaryDefaults<SharedVector<A>> {
  static Builder put(const SharedVector<A>& xs) { return Binary<std::vector<A>>::put(xs.toVector()); }
  static Get<SharedVector<A>> get() {
    return fmap([](const std::vector<A>& xs) { return SharedVector<A>(xs); }, Binary<std::vector<A>>::get());
  }
};

namespace detail {
template <class T>
Builder putEach(const std::vector<T>& xs) {
  struct Loop {
    std::shared_ptr<const std::vector<T>> xs;
    std::size_t i;
    BuildStep k;
    BuildSignal operator()(BufferRange r, const detail::StepNode*) const {
      if (i == xs->size()) return k(r);
      return Binary<T>::put((*xs)[i]).run(makeStep(Loop{xs, i + 1, k}))(r);
    }
  };
  auto shared = std::make_shared<const std::vector<T>>(xs);
  return append(putInt64be(static_cast<std::int64_t>(xs.size())), Builder::fromTransformer([shared](BuildStep k) {
                  return makeStep(Loop{shared, 0, std::move(k)});
                }));
}
}  // namespace detail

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
