#include <Parvish/ByteString/Builder/HTTP.hpp>

#include <platform/ByteString.hpp>

#include <cstring>
#include <limits>

namespace Parvish::ByteString::Builder::HTTP {

namespace {

using platform::BufferRange;
using platform::BuildSignal;
using platform::BuildStep;

constexpr std::int64_t minChunkRoom = 23;   // 8 header digits at most + CR LF + payload + 12 tail
constexpr std::int64_t extraRoom = 22;      // widest header (10) + tail (12)
constexpr std::int64_t tailRoom = 12;       // CR LF, 8 digits, CR LF
// Size fields are 32-bit: a chunk never uses more room than this, and an
// inserted string is framed in pieces of at most this length.
constexpr std::int64_t maxPiece = 0xFFFFFFFF;

int hexDigits(std::uint32_t v) {
  int n = 1;
  while (v >>= 4) ++n;
  return n;
}
void writeHex(std::uint8_t* p, int width, std::uint32_t v) {
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int i = width - 1; i >= 0; --i, v >>= 4) p[i] = static_cast<std::uint8_t>(digits[v & 0xF]);
}
void crlf(std::uint8_t* p) {
  p[0] = '\r';
  p[1] = '\n';
}
std::int64_t plusExtra(std::int64_t m) {
  return m > std::numeric_limits<std::int64_t>::max() - extraRoom ? std::numeric_limits<std::int64_t>::max()
                                                                  : m + extraRoom;
}

BuildStep chunkStep(BuildStep inner, BuildStep k);

// The header of an inserted piece at h (without leading zeros); returns the
// position after its CR LF.
std::uint8_t* insertHeader(std::uint8_t* h, std::int64_t len) {
  const int m = hexDigits(static_cast<std::uint32_t>(len));
  writeHex(h, m, static_cast<std::uint32_t>(len));
  crlf(h + m);
  return h + m + 2;
}

// After an inserted piece: CR LF, then either the next piece of a string too
// long for one size field, or the inner builder again.
BuildStep afterInsert(platform::ByteString rest, BuildStep inner, BuildStep k) {
  return platform::makeStep([rest = std::move(rest), inner = std::move(inner), k = std::move(k)](
                                BufferRange r, const platform::detail::StepNode* self) {
    const std::int64_t need = rest.null() ? 2 : 2 + 10;
    if (r.end - r.cur < need) return BuildSignal::bufferFull(need, r.cur, BuildStep::of(self));
    crlf(r.cur);
    if (rest.null()) return chunkStep(inner, k)({r.cur + 2, r.end});
    const auto piece = rest.take(maxPiece);
    std::uint8_t* h = insertHeader(r.cur + 2, piece.length());
    return BuildSignal::insertChunk(h, piece, afterInsert(rest.drop(maxPiece), inner, k));
  });
}

BuildStep chunkStep(BuildStep inner, BuildStep k) {
  return platform::makeStep([inner = std::move(inner), k = std::move(k)](BufferRange r,
                                                                         const platform::detail::StepNode* self) {
    std::uint8_t* const p = r.cur;
    const std::int64_t room = r.end - p;
    if (room < minChunkRoom) return BuildSignal::bufferFull(minChunkRoom, p, BuildStep::of(self));
    std::uint8_t* const e = room > maxPiece ? p + maxPiece : r.end;
    const int n = hexDigits(static_cast<std::uint32_t>(e - p));
    std::uint8_t* const d = p + n + 2;
    const BuildSignal sig = platform::runBuildStep(inner, {d, e - tailRoom});
    std::uint8_t* const q = sig.pos();
    // Closes the open chunk; returns the position after it.
    auto close = [&]() {
      writeHex(p, n, static_cast<std::uint32_t>(q - d));
      crlf(d - 2);
      crlf(q);
      return q + 2;
    };
    switch (sig.kind()) {
      case BuildSignal::Kind::Done:
        return q == d ? k({p, r.end}) : k({close(), r.end});
      case BuildSignal::Kind::BufferFull:
        return BuildSignal::bufferFull(plusExtra(sig.minSize()), q == d ? p : close(), chunkStep(sig.next(), k));
      default: {
        std::uint8_t* h = q == d ? p : close();
        const platform::ByteString& c = sig.chunk();
        if (c.null()) return BuildSignal::insertChunk(h, c, chunkStep(sig.next(), k));
        const auto piece = c.take(maxPiece);
        return BuildSignal::insertChunk(insertHeader(h, piece.length()), piece,
                                        afterInsert(c.drop(maxPiece), sig.next(), k));
      }
    }
  });
}

}  // namespace

platform::Builder chunkedTransferEncoding(const platform::Builder& inner) {
  return platform::Builder::fromTransformer(
      [inner](BuildStep k) { return chunkStep(inner.run(platform::finalBuildStep()), std::move(k)); });
}

platform::Builder chunkedTransferTerminator() {
  static const platform::ByteString terminator = platform::ByteString::pack("0\r\n\r\n");
  return platform::Builder::fromTransformer([](BuildStep k) {
    return platform::makeStep([k = std::move(k)](BufferRange r, const platform::detail::StepNode*) {
      if (r.end - r.cur >= 5) {
        std::memcpy(r.cur, terminator.data(), 5);
        return k({r.cur + 5, r.end});
      }
      return platform::copyBytesStep(terminator, k)(r);
    });
  });
}

}  // namespace Parvish::ByteString::Builder::HTTP
