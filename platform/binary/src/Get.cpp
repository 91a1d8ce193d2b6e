// The decoder's driver and its byte reads.
#include <platform/Get.hpp>

#include <vector>

namespace platform {

GetResult driveGet(GetResult r) {
  while (r.kind == GetResult::Kind::Bounce) {
    auto f = std::move(r.bounce);
    r = f();
  }
  return r;
}

namespace {

using Kont = std::function<GetResult(GetInput, ByteString)>;

// Waits for chunks until `n` bytes are held in `parts` (`have` of them so
// far), then joins them and goes on; the end of input fails with what was
// gathered as the unconsumed input.
GetResult gather(GetInput in, std::int64_t n, std::vector<ByteString> parts, std::int64_t have, Kont k) {
  if (!in.more) {
    in.chunk = ByteString::concat(parts);
    return GetResult::failure(std::move(in), "not enough bytes");
  }
  return GetResult::partial([in, n, parts = std::move(parts), have, k = std::move(k)](std::optional<ByteString> c) {
    GetInput next = in;
    std::vector<ByteString> held = parts;
    if (!c) {
      next.more = false;
      return gather(std::move(next), n, std::move(held), have, k);
    }
    const std::int64_t now = have + c->length();
    held.push_back(std::move(*c));
    if (now < n) return gather(std::move(next), n, std::move(held), now, k);
    const ByteString joined = ByteString::concat(held);
    next.chunk = joined.drop(n);
    next.consumed += n;
    return k(std::move(next), joined.take(n));
  });
}

}  // namespace

GetResult readBytes(GetInput in, std::int64_t n, const Kont& k) {
  if (n <= 0) return k(std::move(in), ByteString());
  if (in.chunk.length() >= n) {
    ByteString bytes = in.chunk.take(n);
    in.chunk = in.chunk.drop(n);
    in.consumed += n;
    return k(std::move(in), std::move(bytes));
  }
  std::vector<ByteString> parts;
  const std::int64_t have = in.chunk.length();
  if (have > 0) parts.push_back(in.chunk);
  in.chunk = ByteString();
  return gather(std::move(in), n, std::move(parts), have, k);
}

Get<ByteString> getByteString(std::int64_t n) {
  return Get<ByteString>([n](GetInput in, const Get<ByteString>::Kont& k) {
    return readBytes(std::move(in), n, [k](GetInput i, ByteString b) { return k(std::move(i), b); });
  });
}

namespace {
// A big-endian word, read in place when it fits.
template <class W>
Get<W> getWord() {
  return Get<W>([](GetInput in, const typename Get<W>::Kont& k) {
    return readBytes(std::move(in), sizeof(W), [k](GetInput i, ByteString b) {
      std::uint64_t v = 0;
      for (std::int64_t j = 0; j < b.length(); ++j) v = (v << 8) | b.unsafeIndex(j);
      return k(std::move(i), static_cast<W>(v));
    });
  });
}
}  // namespace

Get<std::uint8_t> getWord8() { return getWord<std::uint8_t>(); }
Get<std::uint16_t> getWord16be() { return getWord<std::uint16_t>(); }
Get<std::uint32_t> getWord32be() { return getWord<std::uint32_t>(); }
Get<std::uint64_t> getWord64be() { return getWord<std::uint64_t>(); }
Get<std::int8_t> getInt8() { return getWord<std::int8_t>(); }
Get<std::int16_t> getInt16be() { return getWord<std::int16_t>(); }
Get<std::int32_t> getInt32be() { return getWord<std::int32_t>(); }
Get<std::int64_t> getInt64be() { return getWord<std::int64_t>(); }

}  // namespace platform
