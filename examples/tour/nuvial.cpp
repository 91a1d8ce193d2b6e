// nuvial: 128-bit UUIDs.
#include "tour.hpp"

// guide: begin
#include <Data/UUID/Types.hpp>
#include <Data/UUID/Types/Internal/Random.hpp>
#include <System/Random/SplitMix.hpp>

#include <cstdio>
#include <string>

int nuvialProgram() {
  using namespace Data::UUID::Types;
  // Text from outside: parsed exactly, either case, anything else refused.
  const std::optional<UUID> u = fromString(U"6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
  std::printf("parsed and printed back: %s\n", platform::show(*u).c_str());
  std::printf("braces or a prefix parse? %s %s\n", fromString(U"{6ba7b810-9dad-11d1-80b4-00c04fd430c8}") ? "yes" : "no",
              fromASCIIBytes(platform::ByteString::pack("urn:uuid:6ba7b810-9dad-11d1-80b4-00c04fd430c8")) ? "yes" : "no");
  // The eleven fields of the record.
  const UnpackedUUID r = unpack(*u);
  std::printf("version %u, fields %s\n", static_cast<unsigned>(r.time_hi_and_version >> 12), platform::show(r).c_str());
  // Random version-4 identifiers (<Data/UUID/Types/Internal/Random.hpp>)
  // from any pure generator of platform/Random.hpp, here vestra's SplitMix:
  // as unpredictable as the generator, so not for secrets.
  const auto [v4, next] = platform::random::random<UUID>(System::Random::SplitMix::mkSMGen(42));
  std::printf("random: %s, version %u\n", platform::show(v4).c_str(),
              static_cast<unsigned>(unpack(v4).time_hi_and_version >> 12));
  return 0;
}
// guide: end

void tourNuvial() {
  tourHeading("nuvial", "128-bit UUIDs", "nuvial.cpp");
  nuvialProgram();
  // A version-4 identifier from sixteen bytes, fed as two words.
  using namespace Data::UUID::Types;
  using namespace Data::UUID::Types::Internal;
  const UUID v4 = Builder::feed(Builder::feed(buildFromBytes(4), std::uint64_t{0x0123456789abcdefULL}),
                                std::uint64_t{0xfedcba9876543210ULL});
  std::printf("built: %s, %zu bytes serialised, hash %lld\n", platform::show(v4).c_str(),
              static_cast<std::size_t>(platform::encode(v4).length()), static_cast<long long>(platform::hash(v4)));
}
