// Out-of-line parts of the arrays: errors, storage blocks, size arithmetic.
#include <Data/Array/Base.hpp>

#include <cstdlib>
#include <new>

namespace Data::Array::Base {

namespace {
// Package, module and path are fixed text here; the line and column alone come from the source
// location handed in.
platform::CallSite site(const std::source_location& at) {
  return platform::CallSite{"error", "crandel-0.5.4.0", "Data.Array.Base", "libraries/crandel/Data/Array/Base",
                            static_cast<int>(at.line()), static_cast<int>(at.column())};
}
[[noreturn]] void raiseAt(std::string text, const std::source_location& at) {
  throw platform::Error(std::move(text), site(at));
}
// The default argument is evaluated where scaleOverflow is called, so the reported position is
// that of the calling line in this file, not the user's.
[[noreturn]] void scaleOverflow(std::int64_t scale, std::int64_t n,
                                std::source_location at = std::source_location::current()) {
  raiseAt("Data.Array.Base.safe_scale: Overflow; scale: " + std::to_string(scale) + ", n: " + std::to_string(n), at);
}
}  // namespace

void negRangeSizeError(std::source_location at) { raiseAt("Negative range size", at); }

// The upper end is exclusive: k = 2 with n = 2 reads "2 not in range [0..2)".
void indexError(std::int64_t k, std::int64_t n, std::source_location at) {
  raiseAt("Error in array index; " + std::to_string(k) + " not in range [0.." + std::to_string(n) + ")", at);
}

void undefinedElementError(std::source_location at) { raiseAt("MArray: undefined array element", at); }

void boxedNegRangeError() { platform::raise("Data.Array: negative slot count"); }
void boxedUndefinedError() { platform::raise("Data.Array: element never given"); }
void elemRangeError() { platform::raise("Data.Array.Base: value out of the element type's range"); }
void badRecordError() { platform::raise("Data.Array.Base: element count does not fit the storage"); }

void safe_scale_overflow_2(std::int64_t count) { scaleOverflow(2, count); }
void safe_scale_overflow_4(std::int64_t count) { scaleOverflow(4, count); }
void safe_scale_overflow_8(std::int64_t count) { scaleOverflow(8, count); }

std::int64_t safe_scale(std::int64_t scale, std::int64_t n) {
  // Returning here keeps the division below from dividing by zero.
  if (scale == 0) return 0;
  // For scale 8 the limit is 1152921504606846975; a larger n would leave the 64-bit range.
  const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / scale;
  if (limit < n) scaleOverflow(scale, n);
  std::int64_t r;
  // A negative count is not refused here; a product that leaves Int is.
  if (__builtin_mul_overflow(scale, n, &r)) scaleOverflow(scale, n);
  return r;
}

namespace detail {

namespace {
// Returns a block whose single reference belongs to the caller. The payload is rounded up: size 10
// gives 1 + 1 = 2 words, so 16 bytes follow the header.
ByteBlock* allocBlock(std::int64_t size, bool zero) {
  if (size < 0) negRangeSizeError();
  // Whole 8-byte words: packed booleans read the word that holds their bit.
  const std::uint64_t words = (static_cast<std::uint64_t>(size) >> 3) + ((size & 7) != 0);
  // Must come before the sum below, which could otherwise wrap round and allocate too little.
  if (words > (std::numeric_limits<std::size_t>::max() - sizeof(ByteBlock)) / 8) throw std::bad_alloc();
  const std::size_t bytes = sizeof(ByteBlock) + words * 8;
  void* p = zero ? std::calloc(1, bytes) : std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  auto* b = static_cast<ByteBlock*>(p);
  // Raw memory holds no atomic yet; placement new begins its lifetime with a count of one.
  new (&b->refs) std::atomic<std::int64_t>(1);
  // Keeps the requested size, not the rounded one, so 10 stays 10.
  b->size = size;
  return b;
}
}  // namespace

ByteBlock* allocBytes(std::int64_t size) { return allocBlock(size, true); }
// The contents are indeterminate, including the padding of the last word, until the caller writes
// them.
ByteBlock* allocBytesForOverwrite(std::int64_t size) { return allocBlock(size, false); }

// Pairs with the malloc and calloc in allocBlock, so delete must not be used on these blocks.
void freeBytes(ByteBlock* b) noexcept { std::free(b); }

ByteBlock* emptyBytes() noexcept {
  // Never freed: its count starts far above anything the holders can reach.
  static ByteBlock empty{{std::int64_t{1} << 62}, 0};
  return &empty;
}

}  // namespace detail
}  // namespace Data::Array::Base
