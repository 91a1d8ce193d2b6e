// Text/Regex/ZOVI/RirIZO/Input.hpp — the cursors through which the matching
// engines walk their input, one per input kind.
//
// Every cursor offers the same three operations:
//   step()       takes the next character and moves past it; nothing when
//                the input is exhausted (the cursor then stays put);
//   peek()       the next character without moving and without building a
//                rest, for the assertion tests (MakeTest.hpp);
//   exhausted()  whether no character is left.
// One element is one character, except for the two byte cursors, where one
// element is one byte and the byte b is the character of code b (0-255).
//
//   StringCursor      a character string (a view; see below)
//   SeqCursor         a sequence of characters, walked in place
//   BytesCursor       a strict byte string, walked in place (no copy)
//   LazyBytesCursor   a lazy byte string: a chunk is pulled only when its
//                     first byte is needed, never at the step that takes the
//                     last byte of the chunk before it
//   UnconsCursor<S>   any input with `uncons` (Uncons.hpp); the two text
//                     kinds are read this way
//
//   LazyBytesCursor c(platform::LazyByteString::fromChunks(
//       {platform::ByteString::pack("a"), platform::ByteString::pack("bc")}));
//   c.step();   // 'a'  (the chunk "bc" is not pulled yet)
//   c.peek();   // 'b'
//
// Ownership: every cursor but StringCursor holds its input (shared, never
// copied). A StringCursor views characters that its caller keeps alive, or
// that the `owner` given to it keeps alive.
//
// Thread-safety: a cursor is a small mutable value for one thread; the
// inputs it reads are immutable and may be shared across threads.
#pragma once

#include <Text/Regex/ZOVI/RirIZO/Uncons.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace Text::Regex::ZOVI::RirIZO::Input {

class StringCursor {
 public:
  explicit StringCursor(std::u32string_view s, std::shared_ptr<const void> owner = {}) noexcept
      : owner_(std::move(owner)), p_(s.data()), end_(s.data() + s.size()) {}
  std::optional<char32_t> step() noexcept {
    if (p_ == end_) return std::nullopt;
    return *p_++;
  }
  std::optional<char32_t> peek() const noexcept {
    if (p_ == end_) return std::nullopt;
    return *p_;
  }
  bool exhausted() const noexcept { return p_ == end_; }
  /// What is left, as a view of the same characters.
  std::u32string_view rest() const noexcept { return {p_, static_cast<std::size_t>(end_ - p_)}; }

 private:
  std::shared_ptr<const void> owner_;
  const char32_t* p_;
  const char32_t* end_;
};

class SeqCursor {
 public:
  explicit SeqCursor(platform::Seq<char32_t> s) : s_(std::move(s)), it_(s_.begin()) {}
  std::optional<char32_t> step() {
    if (it_ == s_.end()) return std::nullopt;
    const char32_t c = *it_;
    ++it_;
    return c;
  }
  std::optional<char32_t> peek() const noexcept {
    if (it_ == s_.end()) return std::nullopt;
    return *it_;
  }
  bool exhausted() const noexcept { return it_ == s_.end(); }

 private:
  platform::Seq<char32_t> s_;  // keeps the nodes the iterator walks alive
  platform::Seq<char32_t>::iterator it_;
};

class BytesCursor {
 public:
  explicit BytesCursor(platform::ByteString s) noexcept
      : s_(std::move(s)), p_(s_.data()), end_(p_ + s_.length()) {}
  std::optional<char32_t> step() noexcept {
    if (p_ == end_) return std::nullopt;
    return char32_t{*p_++};
  }
  std::optional<char32_t> peek() const noexcept {
    if (p_ == end_) return std::nullopt;
    return char32_t{*p_};
  }
  bool exhausted() const noexcept { return p_ == end_; }
  /// Steps over the bytes that `keep` holds for; gives how many, the last
  /// of them in `last` (untouched when none).
  template <class Keep>
  std::int64_t skipWhile(Keep&& keep, char32_t& last) noexcept {
    const std::uint8_t* q = p_;
    while (q != end_ && keep(*q)) ++q;
    return moveTo(q, last);
  }
  /// Steps over the next `k` bytes, at most to the end; gives how many, the
  /// last of them in `last` (untouched when none).
  std::int64_t skip(std::int64_t k, char32_t& last) noexcept {
    return moveTo(k <= 0 ? p_ : k >= end_ - p_ ? end_ : p_ + k, last);
  }
  /// The unread bytes, [here(), end()), for walks that scan them in bulk.
  const std::uint8_t* here() const noexcept { return p_; }
  const std::uint8_t* end() const noexcept { return end_; }
  /// Moves on to q, between here() and end(); gives how many bytes that
  /// took, the last of them in `last` (untouched when none).
  std::int64_t moveTo(const std::uint8_t* q, char32_t& last) noexcept {
    const std::int64_t k = q - p_;
    if (k > 0) last = char32_t{q[-1]};
    p_ = q;
    return k;
  }
  /// What is left: a view of the same buffer.
  platform::ByteString rest() const {
    const auto n = static_cast<std::int64_t>(end_ - p_);
    return s_.unsafeSlice(s_.length() - n, n);
  }

 private:
  platform::ByteString s_;  // owner of the buffer
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

class LazyBytesCursor {
 public:
  explicit LazyBytesCursor(platform::LazyByteString s) noexcept : more_(std::move(s)) {}
  std::optional<char32_t> step() {
    if (n_ == 0) {
      auto u = more_.unconsChunk();  // chunks are never empty
      if (!u) return std::nullopt;
      chunk_ = std::move(u->first);
      more_ = std::move(u->second);
      p_ = chunk_.data();
      n_ = chunk_.length();
    }
    --n_;
    return char32_t{*p_++};
  }
  std::optional<char32_t> peek() const {
    if (n_ > 0) return char32_t{*p_};
    auto u = more_.unconsChunk();
    if (!u) return std::nullopt;
    return char32_t{u->first.unsafeIndex(0)};
  }
  bool exhausted() const { return !peek(); }
  /// What is left, in the same chunked form (the following chunks not run).
  platform::LazyByteString rest() const {
    return platform::LazyByteString::chunk(chunk_.unsafeSlice(chunk_.length() - n_, n_), more_);
  }

 private:
  platform::ByteString chunk_;  // the chunk being read (owner of p_)
  const std::uint8_t* p_ = nullptr;
  std::int64_t n_ = 0;            // bytes left in chunk_
  platform::LazyByteString more_;  // the chunks after it, not yet run
};

template <Uncons::UnconsInput S>
class UnconsCursor {
 public:
  explicit UnconsCursor(S s) : rest_(std::move(s)) {}
  std::optional<char32_t> step() {
    auto u = Uncons::uncons(rest_);
    if (!u) return std::nullopt;
    rest_ = std::move(u->second);
    return u->first;
  }
  std::optional<char32_t> peek() const {
    auto u = Uncons::uncons(rest_);
    if (!u) return std::nullopt;
    return u->first;
  }
  bool exhausted() const { return !peek(); }
  const S& rest() const noexcept { return rest_; }

 private:
  S rest_;
};

using TextCursor = UnconsCursor<platform::Text>;
using LazyTextCursor = UnconsCursor<platform::LazyText>;

}  // namespace Text::Regex::ZOVI::RirIZO::Input
