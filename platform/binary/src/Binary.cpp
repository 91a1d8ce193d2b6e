// The big-endian builder and the instances of the binary form.
#include <platform/Binary.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Text.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {
template <class W>
struct BigEndianStore {
  void operator()(W x, std::uint8_t* p) const noexcept {
    // A signed value is sign-extended here, so the low bytes taken below are its two's complement
    // form: the 16-bit -2 becomes FF FE.
    auto v = static_cast<std::uint64_t>(x);
    // Fills the word from its last byte back to its first while shifting right: for the 16-bit
    // 0x0102, p[1] gets 02 and then p[0] gets 01. The result does not depend on the byte order of
    // the machine.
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
  // std::to_string widens the tag to int, so a tag of 3 is printed as the digit 3 and not as the
  // character with code 3.
  return std::string("get(") + type + "): tag out of range: " + std::to_string(tag);
}

namespace detail {
/// The refusal of bytes that are not a text.
constexpr const char* kBadText = "get(Text): invalid UTF-8";

std::string tooManyEmptyElements() {
  return "get(List): more than " + std::to_string(maxEmptyElements) + " elements that take no input";
}
}  // namespace detail

// ---- lists ---------------------------------------------------------------------------------

namespace detail {

// Takes the chain of earlier segments apart in a loop, since letting each segment's destructor
// release the one before it would use stack in proportion to the chain's length. The loop stops at
// the first segment that someone else still holds.
ListSegment::~ListSegment() {
  GetRef<const ListSegment> p = std::move(prev);
  while (p.unique()) {
    // The link is moved out before p is replaced, so the segment freed by the next line has no
    // chain left to destroy.
    GetRef<const ListSegment> next = std::move(p->prev);
    p = std::move(next);
  }
}

namespace {

// The parts of a list read that stay the same from element to element. They sit in one shared
// object, so that each continuation and bounce captures a single handle.
struct ListJob final : GetShared {
  ListJob(std::int64_t count, GetCode element, GetKont kont) : n(count), g(std::move(element)), k(std::move(kont)) {}
  std::int64_t n;
  GetCode g;
  GetKont k;
};

// Element decoders that finish without waiting nest this many runs before
// the run bounces to the driver.
constexpr int maxListNesting = 32;

// Reads what is left of the list into seg and hands the joined result to the job's continuation.
// Elements that lie whole in the current chunk are read directly where the segment allows it.
// Otherwise one element goes through the general decoder, which can wait for input, and its
// continuation calls this function again for the rest.
GetResult readList(GetInput in, GetRef<const ListJob> job, GetRef<ListSegment> seg, int depth) {
  for (;;) {
    // The base counts the elements held in earlier segments. With a count of 5, a base of 3 and
    // one element in this segment, one is still to be read.
    const std::int64_t remaining = job->n - seg->base - seg->size();
    if (remaining == 0) return job->k(std::move(in), seg->join());
    if (seg->direct) {
      const std::uint8_t* start = in.chunk.data();
      ByteCursor c{&in.chunk, start, start + in.chunk.length(), in.emptyElements, {}};
      // The cursor points into in.chunk, so the chunk must stay as it is until this call has
      // returned; only then are the used bytes dropped.
      const ReadStatus st = seg->readDirect(c, remaining);
      const std::int64_t used = c.p - start;
      if (used > 0) {
        in.chunk = in.chunk.drop(used);
        in.consumed += used;
      }
      // The count goes into the cursor and comes back, because its bound covers all lists of the
      // run and not just this one.
      in.emptyElements = c.emptyElements;
      // The position was updated first, so the failure reports the bytes the direct read took as
      // consumed.
      if (st == ReadStatus::Fail) return GetResult::failure(std::move(in), std::move(c.error));
      // Goes round again to work out what remains. On Short the loop ends instead, and the general
      // decoder takes the next element.
      if (st == ReadStatus::Ok) continue;
    }
    break;
  }
  // Both values are taken before the element runs: in is moved away by the call, and seg may grow
  // inside it when the continuation reads further elements.
  const std::int64_t before = in.consumed;
  const std::int64_t have = seg->size();
  // Marks that a call of the continuation comes from inside this run, when no waiting state that
  // refers to seg has been handed out yet.
  seg->inRun = true;
  GetResult r = job->g(std::move(in), [job, seg, have, before, depth](GetInput i, GetValue x) -> GetResult {
    GetRef<ListSegment> cur = seg;
    // The segment may be extended in place during the run itself, or when each waiting state is
    // fed at most once. Otherwise the same waiting decoder could be fed twice with different
    // chunks, and both futures would push into one segment.
    if (seg->inRun || i.fedOnce) {
      seg->inRun = false;
    } else {
      // Starts a new segment linked to the old one, which stays unchanged for other uses of the
      // waiting state. If three elements were held at base 0, the new base is 3.
      cur = seg->fresh();
      cur->prev = seg;
      cur->base = seg->base + have;
    }
    // An element that left the consumed count unchanged took no input and counts toward the bound.
    // The check comes before the push, so the element over the limit is not stored.
    if (i.consumed == before && ++i.emptyElements > maxEmptyElements)
      return GetResult::failure(std::move(i), tooManyEmptyElements());
    cur->push(std::move(x));
    if (depth < maxListNesting) return readList(std::move(i), job, std::move(cur), depth + 1);
    // Returning a bounce unwinds the nested calls, and the driver then resumes at depth 0, so a
    // long list does not use stack in proportion to its length.
    return GetResult::bounceTo([i = std::move(i), job, cur = std::move(cur)]() { return readList(i, job, cur, 0); });
  });
  // From here on, a call of the continuation comes from a resumed wait or bounce and must not take
  // seg for its own.
  seg->inRun = false;
  return r;
}

}  // namespace

GetCode listGet(std::int64_t n, GetCode element, GetRef<const ListSegment> empty) {
  return [n, g = std::move(element), empty = std::move(empty)](GetInput in, const GetKont& k) {
    // A decoder can be run many times, so each run starts its own segment and the shared empty one
    // is only a pattern.
    GetRef<ListSegment> seg = empty->fresh();
    // A zero or negative count gives the empty list without running the element decoder.
    if (n < 1) return k(std::move(in), seg->join());
    return readList(std::move(in), GetRef<const ListJob>(new ListJob(n, g, k)), std::move(seg), 0);
  };
}

GetCode countedListGet(GetFn<GetCode()> element, GetRef<const ListSegment> empty) {
  // The element decoder is built only once the count has been read. A type that contains lists of
  // itself can therefore build its decoder without endless recursion.
  return bindGet(getInt64be().code(), [element = std::move(element), empty = std::move(empty)](const GetValue& n) {
    return listGet(unboxValue<std::int64_t>(n), element(), empty);
  });
}

}  // namespace detail

// ---- machine words ----------------------------------------------------------------------

#define PLATFORM_BINARY_WORD(T, P, G)                 \
  Builder Binary<T>::put(const T& x) { return P(x); } \
  Get<T> Binary<T>::get() { return G(); }
// Each row must pair a writer and a reader of the same width and signedness, since the bytes carry
// no mark of their type.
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
    // The range check comes before the cast, so no value outside the enumeration is made: for
    // Ordering, 2 is the last tag taken and 3 fails.
    if (tag < count) return pure<GetF>(static_cast<T>(tag));
    return fail<GetF, T>(tagOutOfRange(type, tag));
  });
}
}  // namespace

Builder Binary<bool>::put(const bool& x) { return putWord8(x ? 1 : 0); }
Get<bool> Binary<bool>::get() { return getTag<bool>("Bool", 2); }
// The enumerator's own number is the tag, so the numbering of Ordering is part of the binary form.
Builder Binary<Ordering>::put(const Ordering& x) { return putWord8(static_cast<std::uint8_t>(x)); }
Get<Ordering> Binary<Ordering>::get() { return getTag<Ordering>("Ordering", 3); }
// A unit takes no bytes, which is why lists of units need the bound on elements without input.
Builder Binary<Unit>::put(const Unit&) { return Builder(); }
Get<Unit> Binary<Unit>::get() { return pure<GetF>(unit); }

// ---- characters and strings -------------------------------------------------------------

Builder Binary<char32_t>::put(const char32_t& c) { return utf8Char(c); }

namespace {
// The UTF-8 form of a character as the encoder writes it: the shortest form
// of each code point, surrogates included (a character may hold one, and the
// encoder writes it as its three-byte form). The lead byte gives the number
// of continuation bytes, or -1 when it can start no such form: a
// continuation byte, C0 or C1 (only overlong two-byte forms), F8 and above.
int utf8Extra(std::uint8_t b0) noexcept {
  // F5 to F7 pass here although they can start no valid character: F5 gives at least 0x140000,
  // which the bound in decodeUtf8Tail refuses.
  return b0 < 0x80 ? 0 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xF0 && b0 < 0xF8 ? 3 : -1;
}
std::string invalidUtf8Byte(std::uint8_t b) { return "get(Char): invalid UTF-8 byte " + std::to_string(b); }
// The character of a lead byte b0 and its `extra` continuation bytes q, or
// the failure's text. Each byte is checked in order, and the first that does
// not fit is named: a byte outside 80-BF, or a second byte that makes the
// form overlong (below A0 after E0, below 90 after F0); then the bound.
std::optional<std::string> decodeUtf8Tail(std::uint8_t b0, const std::uint8_t* q, int extra, char32_t& out) {
  // Keeps the payload bits of the lead byte: five, four or three for one, two or three
  // continuation bytes. For E2 82 AC, v goes from 2 to 0x82 to 0x20AC. With extra at 0 the mask
  // would cut bits off an ASCII byte, so callers handle that case themselves.
  char32_t v = b0 & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if ((q[i] & 0xC0) != 0x80) return invalidUtf8Byte(q[i]);
    if (i == 0 && ((b0 == 0xE0 && q[0] < 0xA0) || (b0 == 0xF0 && q[0] < 0x90))) return invalidUtf8Byte(q[0]);
    v = (v << 6) | (q[i] & 0x3F);
  }
  if (v > 0x10FFFF) return std::string("get(Char): code point out of range");
  out = v;
  return std::nullopt;
}
}  // namespace

Get<char32_t> Binary<char32_t>::get() {
  return bind(getWord8(), [](std::uint8_t b0) {
    const int extra = utf8Extra(b0);
    if (extra < 0) return fail<GetF, char32_t>(invalidUtf8Byte(b0));
    if (extra == 0) return pure<GetF>(static_cast<char32_t>(b0));
    // All continuation bytes are read before any is checked, so input that ends too early fails
    // for lack of bytes even if an earlier byte is wrong.
    return bind(getByteString(extra), [b0, extra](const ByteString& rest) {
      char32_t c = 0;
      if (auto err = decodeUtf8Tail(b0, rest.data(), extra, c)) return fail<GetF, char32_t>(std::move(*err));
      return pure<GetF>(c);
    });
  });
}

Builder Binary<std::u32string>::put(const std::u32string& s) { return fromBytes(detail::storeDirect(s)); }
Get<std::u32string> Binary<std::u32string>::get() {
  // The form is that of a list of characters: a count of characters, then each one in UTF-8.
  return fmap([](const std::vector<char32_t>& cs) { return std::u32string(cs.begin(), cs.end()); },
              Binary<std::vector<char32_t>>::get());
}

// ---- unbounded integers -----------------------------------------------------------------

Builder Binary<Integer>::put(const Integer& x) {
  // Values that fit 32 signed bits take five bytes. Zero is among them, so in the long form below
  // a sign that is not positive is negative.
  if (auto v = x.toInt64(); v && *v >= INT32_MIN && *v <= INT32_MAX)
    return append(putWord8(0), putInt32be(static_cast<std::int32_t>(*v)));
  const std::vector<std::uint8_t> mag = x.magnitudeBytes();
  return Builder::concat({putWord8(1), putWord8(x.signum() > 0 ? 0x01 : 0xFF),
                          putInt64be(static_cast<std::int64_t>(mag.size())), putByteString(ByteString::pack(mag))});
}

Get<Integer> Binary<Integer>::get() {
  return bind(getWord8(), [](std::uint8_t tag) {
    // Any tag but 0 selects the long form, and any sign byte but 01 means negative.
    // Direct<Integer>::read has to make the same choices.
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
// A negative count reads no bytes and gives the empty string, unlike for Text, where it fails.
Get<ByteString> Binary<ByteString>::get() { return bind(getInt64be(), [](std::int64_t n) { return getByteString(n); }); }

Builder Binary<LazyByteString>::put(const LazyByteString& s) {
  return append(putInt64be(s.length()), putLazyByteString(s));
}
Get<LazyByteString> Binary<LazyByteString>::get() {
  // Chunk boundaries are not part of the form: the bytes come back as one strict string, however
  // they were split when written.
  return fmap([](const ByteString& s) { return LazyByteString::fromStrict(s); }, Binary<ByteString>::get());
}

Builder Binary<ShortByteString>::put(const ShortByteString& s) { return fromBytes(detail::storeDirect(s)); }
Get<ShortByteString> Binary<ShortByteString>::get() {
  return fmap([](const ByteString& s) { return ShortByteString::fromByteString(s); }, Binary<ByteString>::get());
}

Builder Binary<Text>::put(const Text& t) { return fromBytes(detail::storeDirect(t)); }
// A text's count is never negative: such a count is refused as bytes
// that are not a text are, just after it is read.
Get<Text> Binary<Text>::get() {
  return bind(getInt64be(), [](std::int64_t n) {
    if (n < 0) return fail<GetF, Text>(detail::kBadText);
    return bind(getByteString(n), [](const ByteString& s) {
      if (auto t = decodeUtf8Maybe(s)) return pure<GetF>(*t);
      return fail<GetF, Text>(detail::kBadText);
    });
  });
}

}  // namespace platform

// ---- the direct forms -----------------------------------------------------------------------

namespace platform::detail {

namespace {
std::uint8_t* storeCount(std::int64_t n, std::uint8_t* p) noexcept { return Direct<std::int64_t>::store(n, p); }
std::uint8_t* storeBytes(const std::uint8_t* b, std::int64_t n, std::uint8_t* p) noexcept {
  // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(p, b, static_cast<std::size_t>(n));
  return p + n;
}
// A count, then as many bytes (in place, none for a count below 1), made
// into the value by make(bytes) -> std::optional<T> (nothing: the bytes are
// not a T, and the read fails with `bad`). With `bad` given, a negative
// count fails so too, with `p` just after the count.
template <class T, class Make>
ReadStatus readCounted(ByteCursor& c, std::optional<T>& out, Make make, const char* bad = nullptr) {
  if (c.left() < 8) return ReadStatus::Short;
  const std::int64_t count = c.count();
  if (count < 0 && bad) return c.fail(bad);
  const std::int64_t n = std::max<std::int64_t>(0, count);
  // Compared before the pointer moves, so a huge count cannot carry it past the chunk. Short may
  // leave the cursor after the count, so a retry has to begin again at the value's first byte.
  if (c.left() < n) return ReadStatus::Short;
  const ByteString b = n > 0 ? c.slice(n) : ByteString();
  c.p += n;
  out = make(b);
  // The callers that give no bad text have a make that returns a value for any bytes, so the empty
  // text is only a filler.
  return out ? ReadStatus::Ok : c.fail(bad ? bad : "");
}
}  // namespace

std::int64_t Direct<char32_t>::size(const char32_t& c) noexcept {
  // Surrogates count three bytes like the rest of 0x800 to 0xFFFF, and so does a value above
  // 0x10FFFF; only 0x10000 to 0x10FFFF counts four.
  return c <= 0x7F ? 1 : c <= 0x7FF ? 2 : c <= 0xFFFF || c > 0x10FFFF ? 3 : 4;
}
std::uint8_t* Direct<char32_t>::store(const char32_t& c, std::uint8_t* p) { return prim::Utf8CharStore{}(c, p); }
// As the decoder: the lead byte, then all its continuation bytes, then the checks.
ReadStatus Direct<char32_t>::read(ByteCursor& c, std::optional<char32_t>& out) {
  if (c.left() < 1) return ReadStatus::Short;
  const std::uint8_t b0 = *c.p;
  const int extra = utf8Extra(b0);
  if (extra < 0) {
    // Steps over the refused byte, so that the consumed count agrees with the general decoder,
    // which has read the byte before it refuses it.
    ++c.p;
    return c.fail(invalidUtf8Byte(b0));
  }
  if (c.left() < 1 + extra) return ReadStatus::Short;
  const std::uint8_t* q = c.p + 1;
  // Moves past the whole form before checking it, again to fail at the same position as the
  // general decoder.
  c.p += 1 + extra;
  char32_t v = b0;
  if (extra > 0)
    if (auto err = decodeUtf8Tail(b0, q, extra, v)) return c.fail(std::move(*err));
  out = v;
  return ReadStatus::Ok;
}

namespace {
// The same test as in Binary<Integer>::put. Size and store both go through it, so they agree on
// the form.
std::optional<std::int32_t> shortInteger(const Integer& x) {
  if (auto v = x.toInt64(); v && *v >= INT32_MIN && *v <= INT32_MAX) return static_cast<std::int32_t>(*v);
  return std::nullopt;
}
}  // namespace
std::int64_t Direct<Integer>::size(const Integer& x) noexcept {
  if (shortInteger(x)) return 5;
  // Ten bytes of tag, sign and count, then the magnitude rounded up to whole bytes: 2147483648 has
  // 32 bits, so it takes 10 + 4 = 14.
  return 10 + static_cast<std::int64_t>((x.bitLength() + 7) / 8);
}
std::uint8_t* Direct<Integer>::store(const Integer& x, std::uint8_t* p) {
  if (auto v = shortInteger(x)) {
    *p = 0;
    return Direct<std::int32_t>::store(*v, p + 1);
  }
  const std::vector<std::uint8_t> mag = x.magnitudeBytes();
  p[0] = 1;
  p[1] = x.signum() > 0 ? 0x01 : 0xFF;
  p = storeCount(static_cast<std::int64_t>(mag.size()), p + 2);
  return storeBytes(mag.data(), static_cast<std::int64_t>(mag.size()), p);
}
ReadStatus Direct<Integer>::read(ByteCursor& c, std::optional<Integer>& out) {
  if (c.left() < 1) return ReadStatus::Short;
  if (*c.p == 0) {
    if (c.left() < 5) return ReadStatus::Short;
    out = Integer(static_cast<std::int64_t>(Direct<std::int32_t>::load(c.p + 1)));
    c.p += 5;
    return ReadStatus::Ok;
  }
  // The tag, the sign byte and the eight bytes of the count.
  if (c.left() < 10) return ReadStatus::Short;
  const bool negative = c.p[1] != 0x01;
  c.p += 2;
  // A negative count is taken as 0, as getByteString does in the general decoder.
  const std::int64_t n = std::max<std::int64_t>(0, c.count());
  if (c.left() < n) return ReadStatus::Short;
  out = Integer::fromMagnitudeBytes(c.p, static_cast<std::size_t>(n), negative);
  c.p += n;
  return ReadStatus::Ok;
}

std::int64_t Direct<std::u32string>::size(const std::u32string& s) noexcept {
  std::int64_t n = 8;
  for (char32_t ch : s) n += Direct<char32_t>::size(ch);
  return n;
}
std::uint8_t* Direct<std::u32string>::store(const std::u32string& s, std::uint8_t* p) {
  // The count is in characters, not bytes: a string of the one character U+00E9 has count 1 but
  // takes 8 + 2 bytes.
  p = storeCount(static_cast<std::int64_t>(s.size()), p);
  for (char32_t ch : s) p = prim::Utf8CharStore{}(ch, p);
  return p;
}
ReadStatus Direct<std::u32string>::read(ByteCursor& c, std::optional<std::u32string>& out) {
  if (c.left() < 8) return ReadStatus::Short;
  const std::int64_t n = c.count();
  std::u32string s;
  // Each character takes at least one byte, so the bytes left bound the reservation: a count of a
  // million with 100 bytes left reserves 100.
  if (n > 0) s.reserve(static_cast<std::size_t>(std::min(n, c.left())));
  for (std::int64_t i = 0; i < n; ++i) {
    std::optional<char32_t> ch;
    const ReadStatus st = Direct<char32_t>::read(c, ch);
    // On Short the characters read so far are dropped and out is not set, so the string has to be
    // read again from its count.
    if (st != ReadStatus::Ok) return st;
    s.push_back(*ch);
  }
  out = std::move(s);
  return ReadStatus::Ok;
}

std::int64_t Direct<ByteString>::size(const ByteString& s) noexcept { return 8 + s.length(); }
std::uint8_t* Direct<ByteString>::store(const ByteString& s, std::uint8_t* p) {
  // The inner call writes the count and returns the place for the bytes: 01 02 is stored as seven
  // zero bytes, 02, 01, 02.
  return storeBytes(s.data(), s.length(), storeCount(s.length(), p));
}
ReadStatus Direct<ByteString>::read(ByteCursor& c, std::optional<ByteString>& out) {
  return readCounted(c, out, [](const ByteString& b) { return std::optional<ByteString>(b); });
}

std::int64_t Direct<LazyByteString>::size(const LazyByteString& s) noexcept { return 8 + s.length(); }
std::uint8_t* Direct<LazyByteString>::store(const LazyByteString& s, std::uint8_t* p) {
  p = storeCount(s.length(), p);
  LazyByteString rest = s;
  // Walks a second handle on the string and copies its chunks one after another, so they need not
  // be joined first.
  while (auto u = rest.unconsChunk()) {
    p = storeBytes(u->first.data(), u->first.length(), p);
    LazyByteString next = std::move(u->second);
    rest = std::move(next);
  }
  return p;
}
ReadStatus Direct<LazyByteString>::read(ByteCursor& c, std::optional<LazyByteString>& out) {
  return readCounted(c, out, [](const ByteString& b) { return std::optional(LazyByteString::fromStrict(b)); });
}

std::int64_t Direct<ShortByteString>::size(const ShortByteString& s) noexcept { return 8 + s.length(); }
std::uint8_t* Direct<ShortByteString>::store(const ShortByteString& s, std::uint8_t* p) {
  return storeBytes(s.data(), s.length(), storeCount(s.length(), p));
}
ReadStatus Direct<ShortByteString>::read(ByteCursor& c, std::optional<ShortByteString>& out) {
  return readCounted(c, out, [](const ByteString& b) { return std::optional(ShortByteString::fromByteString(b)); });
}

// Here the count is in bytes of UTF-8, so U+00E9 has count 2, where a u32string would store 1.
std::int64_t Direct<Text>::size(const Text& t) noexcept { return 8 + t.codeUnits(); }
std::uint8_t* Direct<Text>::store(const Text& t, std::uint8_t* p) {
  return storeBytes(t.data(), t.codeUnits(), storeCount(t.codeUnits(), p));
}
ReadStatus Direct<Text>::read(ByteCursor& c, std::optional<Text>& out) {
  // Passing the text also turns on the refusal of negative counts, matching Binary<Text>::get.
  return readCounted(c, out, [](const ByteString& b) { return decodeUtf8Maybe(b); }, kBadText);
}

}  // namespace platform::detail
