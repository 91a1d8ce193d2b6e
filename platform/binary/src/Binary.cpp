// The big-endian builder and the instances of the binary form.
#include <platform/Binary.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Text.hpp>

namespace platform {

namespace {
template <class W>
struct BigEndianStore {
  void operator()(W x, std::uint8_t* p) const noexcept {
    auto v = static_cast<std::uint64_t>(x);
    for (int i = static_cast<int>(sizeof(W)) - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v & 0xFF);
  }
};
// One bounded write of the whole word: a fresh buffer of at least its size
// when the current one has less room.
template <class W>
Builder putWord(W x) {
  return runFixedPrim(fixedPrim<W>(sizeof(W), BigEndianStore<W>{}), x);
}
}  // namespace

Builder putWord8(std::uint8_t x) { return putWord(x); }
Builder putWord16be(std::uint16_t x) { return putWord(x); }
Builder putWord32be(std::uint32_t x) { return putWord(x); }
Builder putWord64be(std::uint64_t x) { return putWord(x); }
Builder putInt8(std::int8_t x) { return putWord(x); }
Builder putInt16be(std::int16_t x) { return putWord(x); }
Builder putInt32be(std::int32_t x) { return putWord(x); }
Builder putInt64be(std::int64_t x) { return putWord(x); }
Builder putByteString(const ByteString& s) { return fromBytes(s); }
Builder putLazyByteString(const LazyByteString& s) { return fromLazyBytes(s); }

std::string tagOutOfRange(const char* type, std::uint8_t tag) {
  return std::string("get(") + type + "): tag out of range: " + std::to_string(tag);
}

// ---- machine words ----------------------------------------------------------------------

#define PLATFORM_BINARY_WORD(T, P, G)                 \
  Builder Binary<T>::put(const T& x) { return P(x); } \
  Get<T> Binary<T>::get() { return G(); }
PLATFORM_BINARY_WORD(std::uint8_t, putWord8, getWord8)
PLATFORM_BINARY_WORD(std::uint16_t, putWord16be, getWord16be)
PLATFORM_BINARY_WORD(std::uint32_t, putWord32be, getWord32be)
PLATFORM_BINARY_WORD(std::uint64_t, putWord64be, getWord64be)
PLATFORM_BINARY_WORD(std::int8_t, putInt8, getInt8)
PLATFORM_BINARY_WORD(std::int16_t, putInt16be, getInt16be)
PLATFORM_BINARY_WORD(std::int32_t, putInt32be, getInt32be)
PLATFORM_BINARY_WORD(std::int64_t, putInt64be, getInt64be)
#undef PLATFORM_BINARY_WORD

namespace {
// A one-byte enumeration: tags 0 to count-1, anything else fails naming the type.
template <class T>
Get<T> getTag(const char* type, std::uint8_t count) {
  return bind(getWord8(), [type, count](std::uint8_t tag) {
    if (tag < count) return pure<GetF>(static_cast<T>(tag));
    return fail<GetF, T>(tagOutOfRange(type, tag));
  });
}
}  // namespace

Builder Binary<bool>::put(const bool& x) { return putWord8(x ? 1 : 0); }
Get<bool> Binary<bool>::get() { return getTag<bool>("Bool", 2); }
Builder Binary<Ordering>::put(const Ordering& x) { return putWord8(static_cast<std::uint8_t>(x)); }
Get<Ordering> Binary<Ordering>::get() { return getTag<Ordering>("Ordering", 3); }
Builder Binary<Unit>::put(const Unit&) { return Builder(); }
Get<Unit> Binary<Unit>::get() { return pure<GetF>(unit); }

// ---- characters and strings -------------------------------------------------------------

Builder Binary<char32_t>::put(const char32_t& c) { return utf8Char(c); }

Get<char32_t> Binary<char32_t>::get() {
  return bind(getWord8(), [](std::uint8_t b0) {
    const int extra = b0 < 0x80 ? 0 : b0 >= 0xC0 && b0 < 0xE0 ? 1 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xF0 && b0 < 0xF8 ? 3 : -1;
    if (extra < 0) return fail<GetF, char32_t>("get(Char): invalid UTF-8 byte " + std::to_string(b0));
    if (extra == 0) return pure<GetF>(static_cast<char32_t>(b0));
    return bind(getByteString(extra), [b0, extra](const ByteString& rest) {
      char32_t c = b0 & (0x3F >> extra);
      for (std::int64_t i = 0; i < rest.length(); ++i) {
        const std::uint8_t b = rest.unsafeIndex(i);
        if ((b & 0xC0) != 0x80) return fail<GetF, char32_t>("get(Char): invalid UTF-8 byte " + std::to_string(b));
        c = (c << 6) | (b & 0x3F);
      }
      if (c > 0x10FFFF) return fail<GetF, char32_t>("get(Char): code point out of range");
      return pure<GetF>(c);
    });
  });
}

Builder Binary<std::u32string>::put(const std::u32string& s) {
  return append(putInt64be(static_cast<std::int64_t>(s.size())), utf8String(s));
}
Get<std::u32string> Binary<std::u32string>::get() {
  return fmap([](const std::vector<char32_t>& cs) { return std::u32string(cs.begin(), cs.end()); },
              Binary<std::vector<char32_t>>::get());
}

// ---- unbounded integers -----------------------------------------------------------------

Builder Binary<Integer>::put(const Integer& x) {
  if (auto v = x.toInt64(); v && *v >= INT32_MIN && *v <= INT32_MAX)
    return append(putWord8(0), putInt32be(static_cast<std::int32_t>(*v)));
  const std::vector<std::uint8_t> mag = x.magnitudeBytes();
  return Builder::concat({putWord8(1), putWord8(x.signum() > 0 ? 0x01 : 0xFF),
                          putInt64be(static_cast<std::int64_t>(mag.size())), putByteString(ByteString::pack(mag))});
}

Get<Integer> Binary<Integer>::get() {
  return bind(getWord8(), [](std::uint8_t tag) {
    if (tag == 0) return fmap([](std::int32_t v) { return Integer(static_cast<std::int64_t>(v)); }, getInt32be());
    return bind(getWord8(), [](std::uint8_t sign) {
      return bind(getInt64be(), [sign](std::int64_t n) {
        return fmap([sign](const ByteString& mag) {
          return Integer::fromMagnitudeBytes(mag.data(), static_cast<std::size_t>(mag.length()), sign != 0x01);
        },
                    getByteString(n));
      });
    });
  });
}

// ---- byte strings and texts ---------------------------------------------------------------

Builder Binary<ByteString>::put(const ByteString& s) { return append(putInt64be(s.length()), putByteString(s)); }
Get<ByteString> Binary<ByteString>::get() { return bind(getInt64be(), [](std::int64_t n) { return getByteString(n); }); }

Builder Binary<LazyByteString>::put(const LazyByteString& s) {
  return append(putInt64be(s.length()), putLazyByteString(s));
}
Get<LazyByteString> Binary<LazyByteString>::get() {
  return fmap([](const ByteString& s) { return LazyByteString::fromStrict(s); }, Binary<ByteString>::get());
}

Builder Binary<ShortByteString>::put(const ShortByteString& s) {
  return append(putInt64be(s.length()), putByteString(s.toByteString()));
}
Get<ShortByteString> Binary<ShortByteString>::get() {
  return fmap([](const ByteString& s) { return ShortByteString::fromByteString(s); }, Binary<ByteString>::get());
}

Builder Binary<Text>::put(const Text& t) { return Binary<ByteString>::put(encodeUtf8(t)); }
Get<Text> Binary<Text>::get() {
  return bind(Binary<ByteString>::get(), [](const ByteString& s) {
    if (auto t = decodeUtf8Maybe(s)) return pure<GetF>(*t);
    return fail<GetF, Text>("get(Text): invalid UTF-8");
  });
}

}  // namespace platform
