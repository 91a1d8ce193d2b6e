// Text/Regex/ZOVI/RirIZO/MatchList.hpp — the result of a matching engine:
// the list of match arrays, produced batch by batch on demand, and the input
// kinds every engine is instantiated for.
//
// A MatchList is a chain of batches. Forcing a batch runs the engine until
// the matches of that batch are final and no further: a consumer that wants
// only the first match makes the engine read only as much input as that
// match needs. Each batch is produced once, in order; readers on several
// threads that ask for the same batch at once wait for the one result. A
// failure while a batch is produced is raised by that batch (again on every
// later read of it); the batches before it stay valid.
//
//   MatchList ms = Engine_NC::execMatch(regex, 0, U'\n', std::u32string_view(U"baa"));
//   std::optional<MatchArray> m = ms.head();   // (0,0): reads only the 'b'
//   std::vector<MatchArray> all = ms.toVector();
//
// A match array runs over 0..n: element 0 is (offset, length) of the whole
// match, element i of group i, (-1, 0) for a group that took no part.
//
// Ownership: the list keeps the engine's state and the input alive (a
// character view's characters are the caller's to keep alive while the
// list is read). Thread-safety: any number of threads may read one list.
#pragma once

#include <Text/Regex/ZOVI/RirIZO/Winner.hpp>
#include <ostrel/export.hpp>

#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/Node.hpp>
#include <platform/Seq.hpp>
#include <platform/Text.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO {

using Winner::MatchArray;

/// Calls X(type) once for each input kind the engines read.
#define OSTREL_FOR_EACH_INPUT(X) \
  X(std::u32string_view)         \
  X(const platform::Seq<char32_t>&) \
  X(const platform::ByteString&) \
  X(const platform::LazyByteString&) \
  X(const platform::Text&)       \
  X(const platform::LazyText&)

class MatchList {
 public:
  struct Batch;
  /// The list of no match.
  OSTREL_API MatchList();
  // Out of line: the node is a type of the library's own.
  OSTREL_API MatchList(const MatchList&) noexcept;
  OSTREL_API MatchList(MatchList&&) noexcept;
  OSTREL_API MatchList& operator=(const MatchList&) noexcept;
  OSTREL_API MatchList& operator=(MatchList&&) noexcept;
  OSTREL_API ~MatchList();
  /// The batches that `produce` gives, one per call, until it gives none.
  /// Each call is made once, on demand, after the one before has returned,
  /// under the list's one lock; a batch already made is read without it.
  OSTREL_API static MatchList fromProducer(std::function<std::vector<MatchArray>()> produce);

  /// The first batch (produced now if it is not yet).
  OSTREL_API const Batch& batch() const;
  /// The first match, producing only the batches up to it.
  OSTREL_API std::optional<MatchArray> head() const;
  /// Every match, in order.
  OSTREL_API std::vector<MatchArray> toVector() const;
  /// The batches, in order (the final empty one left out).
  OSTREL_API std::vector<std::vector<MatchArray>> batches() const;

 private:
  struct Node;  // one batch, made on first demand (a platform::Node)
  explicit MatchList(platform::Ref<Node> n) noexcept;
  platform::Ref<Node> node_;
};

struct MatchList::Batch {
  std::vector<MatchArray> matches;  // empty: the list ends here
  std::optional<MatchList> rest;    // absent exactly when the list ends
};

/// What takes whole matches one at a time: offset and length.
using WholeMatchFn = std::function<void(Common::Position, std::int64_t)>;
/// What takes matches one at a time, as the elements of their match arrays:
/// (offset, length) of the whole match, then of each group. The spans are
/// the caller's only during the call.
using MatchFn = std::function<void(std::span<const std::pair<Common::Position, std::int64_t>>)>;

/// A match array of element 0 only: (start, stop - start).
OSTREL_API MatchArray wholeMatch(Common::Position start, Common::Position stop);

}  // namespace Text::Regex::ZOVI::RirIZO
