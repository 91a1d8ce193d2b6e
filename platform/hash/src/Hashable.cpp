// The out-of-line instances: big integers, byte strings and texts.
#include <platform/ByteString.hpp>
#include <platform/Hashable.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Text.hpp>

#include <cstdio>

namespace platform {

// With `n` at 0 the loop does not run: the salt comes back unchanged and `p` is not read.
std::int64_t hashBytes(std::int64_t salt, const std::uint8_t* p, std::int64_t n) noexcept {
  // The work is done unsigned so that the multiplication wraps; overflow of a signed product would
  // be undefined.
  std::uint64_t h = static_cast<std::uint64_t>(salt);
  for (std::int64_t i = 0; i < n; ++i) h = (h * hashPrime) ^ p[i];
  return static_cast<std::int64_t>(h);
}

std::int64_t Hashable<Integer>::hashWithSalt(std::int64_t s, const Integer& x) {
  // Keeps an `Integer` in range equal in hash to the machine integer of the same value.
  if (auto small = x.toInt64()) return mix(s, *small);
  std::vector<std::uint8_t> bytes = x.magnitudeBytes();
  // Rounds up to whole 8-byte limbs: 9 bytes give (9 + 7) / 8 = 2 limbs, padded to 16 bytes.
  const std::size_t limbs = (bytes.size() + 7) / 8;
  bytes.resize(limbs * 8, 0);  // the top limb's high bytes are zero
  const std::int64_t h = mix(hashBytes(s, bytes.data(), static_cast<std::int64_t>(bytes.size())),
                             static_cast<std::int64_t>(limbs));
  // Complement plus one negates in unsigned arithmetic, which also holds for the smallest signed
  // value, where a plain minus would overflow.
  return x.signum() < 0 ? static_cast<std::int64_t>(~static_cast<std::uint64_t>(h) + 1) : h;
}

std::int64_t Hashable<Integer>::hash(const Integer& x) {
  if (auto small = x.toInt64()) return *small;
  return hashWithSalt(defaultSalt, x);
}

namespace {
// The byte hash across the chunks, then the total count: as the strict
// concatenation would hash.
template <class S, class Len>
std::int64_t hashChunks(std::int64_t s, const S& lazy, Len len) {
  std::int64_t total = 0;
  S cur = lazy;
  while (auto u = cur.unconsChunk()) {
    // The result salts the next chunk, so boundaries leave no trace: "ab" then "c" hashes as
    // "abc".
    s = hashBytes(s, u->first.data(), len(u->first));
    total += len(u->first);
    cur = std::move(u->second);
  }
  return mix(s, total);
}
}  // namespace

std::int64_t Hashable<ByteString>::hashWithSalt(std::int64_t s, const ByteString& x) {
  return hashByteRun(s, x.data(), x.length());
}
std::int64_t Hashable<ShortByteString>::hashWithSalt(std::int64_t s, const ShortByteString& x) {
  return hashByteRun(s, x.data(), x.length());
}
std::int64_t Hashable<LazyByteString>::hashWithSalt(std::int64_t s, const LazyByteString& x) {
  return hashChunks(s, x, [](const ByteString& c) { return c.length(); });
}
std::int64_t Hashable<Text>::hashWithSalt(std::int64_t s, const Text& x) {
  // The length is in code units, matching the bytes hashed, not in characters.
  return hashByteRun(s, x.data(), x.codeUnits());
}
std::int64_t Hashable<LazyText>::hashWithSalt(std::int64_t s, const LazyText& x) {
  return hashChunks(s, x, [](const Text& c) { return c.codeUnits(); });
}

}  // namespace platform
