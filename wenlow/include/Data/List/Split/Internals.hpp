// Data/List/Split/Internals.hpp — cutting lists into pieces at delimiters,
// by element counts, or by a step function.
//
// A `Splitter` says what a delimiter is (a list of element predicates
// matched at consecutive elements) and what becomes of delimiters (dropped,
// kept as pieces, joined to the piece after or before), of runs of adjacent
// delimiters, and of empty pieces at either end. `split` runs it: the input
// is cut into `Chunk`s (delimiters and the texts between them) and the
// chunks pass six fixed stages (condense, insert blanks, drop, merge, drop
// the initial blank, drop the final blank) before each becomes a piece.
//
//   using namespace Data::List::Split::Internals;
//   std::vector<char> csv{'a', ',', 'b', ',', ',', 'c'};
//   splitOn(std::vector<char>{','}, csv);              // a, b, (empty), c
//   split(condense(dropDelims(oneOf(std::vector<char>{',', ';'}))), csv);   // a, b, c
//   chunksOf(2, std::vector<int>{1, 2, 3, 4, 5});     // [1,2], [3,4], [5]
//
// Two forms. The eager form takes a finite `std::vector<T>` and returns
// every piece as a `std::vector<std::vector<T>>`. The streaming form
// (`splitStream`, `chunksOfStream`) pulls its input from a `Source<T>` (a
// function giving the next element, or nothing at the end) and hands out a
// `PieceStream<T>`, read one event at a time: an element of the current
// piece, the end of the current piece, or the end of all pieces. A piece's
// first elements can be read before its end is found, and an unending input
// gives unending pieces; the stream holds at most one delimiter's worth of
// input and one chunk of decision ahead of what it has handed out.
//
// Delimiters: `onSublist` and `oneOf` compare elements with `==` directly
// (no function object per element); `whenElt` and a `Delimiter` built from
// predicates call `std::function`s.
//
// Where the result would never end, the eager form refuses with
// platform::Error: `chunksOf` with n <= 0 on a non-empty list (kChunksOfLength;
// the streaming form gives the unending empty pieces), `chop` with a step
// that consumes nothing or returns something other than a suffix of its
// input (kChopStep), and `divvy` with a step m <= 0 (kDivvyStep).
//
// Thread-safety: pure functions; splitters and streams are values, but one
// stream is read by one thread at a time.
#pragma once

#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Show.hpp>
#include <wenlow/export.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::List::Split::Internals {

inline constexpr const char* kChunksOfLength =
    "Data.List.Split.chunksOf: a piece length of zero or less never ends on a non-empty list";
inline constexpr const char* kChopStep =
    "Data.List.Split.chop: the step must consume at least one element and return the rest of its input";
inline constexpr const char* kDivvyStep = "Data.List.Split.divvy: the step must be at least 1";

template <class T>
using Pred = std::function<bool(const T&)>;

// ---- the model --------------------------------------------------------------------

/// What a delimiter matches: k predicates, one per consecutive element.
template <class T>
class Delimiter {
 public:
  enum class Kind : std::uint8_t { Predicates, Sublist, OneOf };

  /// The predicates, in order; none matches everywhere, consuming nothing.
  explicit Delimiter(std::vector<Pred<T>> ps) : kind_(Kind::Predicates), preds_(std::move(ps)) {}
  /// One equality test per element of `sub`.
  static Delimiter sublist(std::vector<T> sub) { return Delimiter(Kind::Sublist, std::move(sub)); }
  /// One predicate: the element is one of `xs`.
  static Delimiter elementOf(std::vector<T> xs) { return Delimiter(Kind::OneOf, std::move(xs)); }

  Kind kind() const noexcept { return kind_; }
  /// The number of predicates (elements a match consumes).
  std::size_t size() const noexcept {
    return kind_ == Kind::Predicates ? preds_.size() : kind_ == Kind::Sublist ? elems_.size() : 1;
  }
  /// Predicate k on x.
  bool test(std::size_t k, const T& x) const {
    switch (kind_) {
      case Kind::Sublist:
        return elems_[k] == x;
      case Kind::OneOf:
        return std::find(elems_.begin(), elems_.end(), x) != elems_.end();
      default:
        return preds_[k](x);
    }
  }
  const std::vector<T>& elements() const noexcept { return elems_; }

 private:
  Delimiter(Kind k, std::vector<T> xs) : kind_(k), elems_(std::move(xs)) {}
  Kind kind_;
  std::vector<Pred<T>> preds_;
  std::vector<T> elems_;
};

enum class DelimPolicy : std::uint8_t { Drop, Keep, KeepLeft, KeepRight };
enum class CondensePolicy : std::uint8_t { Condense, DropBlankFields, KeepBlankFields };
enum class EndPolicy : std::uint8_t { DropBlank, KeepBlank };

template <class T>
struct Splitter {
  Delimiter<T> delimiter;
  DelimPolicy delimPolicy;
  CondensePolicy condensePolicy;
  EndPolicy initBlankPolicy;
  EndPolicy finalBlankPolicy;
};

/// A delimiter that never matches, with Keep, KeepBlankFields, KeepBlank, KeepBlank.
template <class T>
Splitter<T> defaultSplitter() {
  return {Delimiter<T>::elementOf({}), DelimPolicy::Keep, CondensePolicy::KeepBlankFields, EndPolicy::KeepBlank,
          EndPolicy::KeepBlank};
}

enum class ChunkKind : std::uint8_t { Delim, Text };

/// A delimiter's matched elements, or the elements between delimiters.
template <class T>
struct Chunk {
  ChunkKind kind;
  std::vector<T> elems;
  friend bool operator==(const Chunk&, const Chunk&) = default;
};
template <class T>
Chunk<T> Delim(std::vector<T> xs) {
  return {ChunkKind::Delim, std::move(xs)};
}
template <class T>
Chunk<T> Text(std::vector<T> xs) {
  return {ChunkKind::Text, std::move(xs)};
}
template <class T>
const std::vector<T>& fromElem(const Chunk<T>& c) noexcept {
  return c.elems;
}
template <class T>
bool isDelim(const Chunk<T>& c) noexcept {
  return c.kind == ChunkKind::Delim;
}
template <class T>
bool isText(const Chunk<T>& c) noexcept {
  return c.kind == ChunkKind::Text;
}

template <class T>
using SplitList = std::vector<Chunk<T>>;

// ---- matching and cutting ------------------------------------------------------------

/// The match of d at the front of xs: (the matched elements, the rest).
template <class T>
std::optional<std::pair<std::vector<T>, std::vector<T>>> matchDelim(const Delimiter<T>& d, const std::vector<T>& xs) {
  const std::size_t k = d.size();
  if (xs.size() < k) return std::nullopt;
  for (std::size_t j = 0; j < k; ++j)
    if (!d.test(j, xs[j])) return std::nullopt;
  return std::pair(std::vector<T>(xs.begin(), xs.begin() + k), std::vector<T>(xs.begin() + k, xs.end()));
}

namespace detail {
/// Whether d matches at xs[i..]: the first k predicates on the next k elements.
template <class T>
bool matchesAt(const Delimiter<T>& d, std::span<const T> xs, std::size_t i) {
  const std::size_t k = d.size();
  if (xs.size() - i < k) return false;
  for (std::size_t j = 0; j < k; ++j)
    if (!d.test(j, xs[i + j])) return false;
  return true;
}
/// The first position from `from` where d matches, or xs.size().
template <class T>
std::size_t findDelim(const Delimiter<T>& d, std::span<const T> xs, std::size_t from) {
  using Kind = typename Delimiter<T>::Kind;
  const std::size_t n = xs.size();
  if (d.kind() == Kind::Sublist && d.size() == 1) {
    const T& x = d.elements()[0];
    for (std::size_t i = from; i < n; ++i)
      if (xs[i] == x) return i;
    return n;
  }
  for (std::size_t i = from; i < n; ++i)
    if (matchesAt(d, xs, i)) return i;
  return n;
}
}  // namespace detail

/// (the elements before the first match, the match and the rest after it).
template <class T>
std::pair<std::vector<T>, std::optional<std::pair<std::vector<T>, std::vector<T>>>> breakDelim(
    const Delimiter<T>& d, const std::vector<T>& xs) {
  if (d.size() == 0) return {{}, std::pair(std::vector<T>(), xs)};
  const std::size_t i = detail::findDelim<T>(d, xs, 0);
  std::vector<T> before(xs.begin(), xs.begin() + i);
  if (i == xs.size()) return {std::move(before), std::nullopt};
  const std::size_t k = d.size();
  return {std::move(before),
          std::pair(std::vector<T>(xs.begin() + i, xs.begin() + i + k), std::vector<T>(xs.begin() + i + k, xs.end()))};
}

namespace detail {
/// The cutting of xs; with `delimElems` false every delimiter chunk is left
/// empty (for a splitter that drops delimiters before anyone looks at them).
template <class T>
SplitList<T> cut(const Delimiter<T>& d, const std::vector<T>& xs, bool delimElems) {
  SplitList<T> out;
  const std::span<const T> in(xs);
  const std::size_t n = in.size(), k = d.size();
  if (k == 0) {
    for (const T& x : in) {
      out.push_back(Delim<T>({}));
      out.push_back(Text<T>({x}));
    }
    return out;
  }
  std::size_t i = 0;
  while (i < n) {
    const std::size_t m = findDelim<T>(d, in, i);
    if (m > i) out.push_back(Text<T>(std::vector<T>(in.begin() + i, in.begin() + m)));
    if (m == n) break;
    out.push_back(delimElems ? Delim<T>(std::vector<T>(in.begin() + m, in.begin() + m + k)) : Delim<T>({}));
    i = m + k;
  }
  return out;
}
}  // namespace detail

/// The chunk list of xs: texts and matched delimiters in order; no empty
/// text, no two adjacent texts. An empty delimiter makes every element a
/// text of its own, each after an empty delimiter.
template <class T>
SplitList<T> splitInternal(const Delimiter<T>& d, const std::vector<T>& xs) {
  return detail::cut(d, xs, true);
}

// ---- the six stages ----------------------------------------------------------------------

namespace detail {
template <class T>
void appendTo(std::vector<T>& a, std::vector<T>&& b) {
  if (a.empty())
    a = std::move(b);
  else
    a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
}
}  // namespace detail

/// Under Condense each run of adjacent delimiters becomes one.
template <class T>
SplitList<T> doCondense(CondensePolicy p, SplitList<T> l) {
  if (p != CondensePolicy::Condense) return l;
  SplitList<T> out;
  out.reserve(l.size());
  for (Chunk<T>& c : l) {
    if (isDelim(c) && !out.empty() && isDelim(out.back()))
      detail::appendTo(out.back().elems, std::move(c.elems));
    else
      out.push_back(std::move(c));
  }
  return out;
}

/// Empty texts between adjacent delimiters (except under DropBlankFields)
/// and after a final delimiter.
template <class T>
SplitList<T> insertBlanks_(CondensePolicy p, SplitList<T> l) {
  auto blankAfter = [&](std::size_t i) {
    return isDelim(l[i]) && (i + 1 == l.size() || (isDelim(l[i + 1]) && p != CondensePolicy::DropBlankFields));
  };
  std::size_t blanks = 0;
  for (std::size_t i = 0; i < l.size(); ++i) blanks += blankAfter(i);
  if (blanks == 0) return l;
  SplitList<T> out;
  out.reserve(l.size() + blanks);
  for (std::size_t i = 0; i < l.size(); ++i) {
    const bool blank = blankAfter(i);
    out.push_back(std::move(l[i]));
    if (blank) out.push_back(Text<T>({}));
  }
  return out;
}

/// An empty list becomes one empty text; a leading delimiter gets an empty
/// text before it; then `insertBlanks_`.
template <class T>
SplitList<T> insertBlanks(CondensePolicy p, SplitList<T> l) {
  if (l.empty()) return {Text<T>({})};
  if (isDelim(l.front())) l.insert(l.begin(), Text<T>({}));
  return insertBlanks_(p, std::move(l));
}

template <class T>
SplitList<T> doDrop(DelimPolicy p, SplitList<T> l) {
  if (p != DelimPolicy::Drop) return l;
  std::erase_if(l, [](const Chunk<T>& c) { return isDelim(c); });
  return l;
}

/// A delimiter directly followed by a text joins its front.
template <class T>
SplitList<T> mergeLeft(SplitList<T> l) {
  SplitList<T> out;
  out.reserve(l.size());
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (isDelim(l[i]) && i + 1 < l.size() && isText(l[i + 1])) {
      detail::appendTo(l[i].elems, std::move(l[i + 1].elems));
      out.push_back(Text<T>(std::move(l[i].elems)));
      ++i;
    } else {
      out.push_back(std::move(l[i]));
    }
  }
  return out;
}

/// A text directly followed by a delimiter takes it at its end.
template <class T>
SplitList<T> mergeRight(SplitList<T> l) {
  SplitList<T> out;
  out.reserve(l.size());
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (isText(l[i]) && i + 1 < l.size() && isDelim(l[i + 1])) {
      detail::appendTo(l[i].elems, std::move(l[i + 1].elems));
      out.push_back(std::move(l[i]));
      ++i;
    } else {
      out.push_back(std::move(l[i]));
    }
  }
  return out;
}

template <class T>
SplitList<T> doMerge(DelimPolicy p, SplitList<T> l) {
  if (p == DelimPolicy::KeepLeft) return mergeLeft(std::move(l));
  if (p == DelimPolicy::KeepRight) return mergeRight(std::move(l));
  return l;
}

template <class T>
SplitList<T> dropInitial(EndPolicy p, SplitList<T> l) {
  if (p == EndPolicy::DropBlank && !l.empty() && isText(l.front()) && l.front().elems.empty()) l.erase(l.begin());
  return l;
}

template <class T>
SplitList<T> dropFinal(EndPolicy p, SplitList<T> l) {
  if (p == EndPolicy::DropBlank && !l.empty() && isText(l.back()) && l.back().elems.empty()) l.pop_back();
  return l;
}

/// The six stages in their order, each with its policy from s.
template <class T>
SplitList<T> postProcess(const Splitter<T>& s, SplitList<T> l) {
  l = doCondense(s.condensePolicy, std::move(l));
  l = insertBlanks(s.condensePolicy, std::move(l));
  l = doDrop(s.delimPolicy, std::move(l));
  l = doMerge(s.delimPolicy, std::move(l));
  l = dropInitial(s.initBlankPolicy, std::move(l));
  return dropFinal(s.finalBlankPolicy, std::move(l));
}

/// The pieces of xs under s.
template <class T>
std::vector<std::vector<T>> split(const Splitter<T>& s, const std::vector<T>& xs) {
  SplitList<T> l = postProcess(s, detail::cut(s.delimiter, xs, s.delimPolicy != DelimPolicy::Drop));
  std::vector<std::vector<T>> out;
  out.reserve(l.size());
  for (Chunk<T>& c : l) out.push_back(std::move(c.elems));
  return out;
}

/// Runs a list producer: `g(cons)` calls `cons(x)` for each element in
/// order; the result is the list of them.
template <class T, class G>
std::vector<T> build(G&& g) {
  std::vector<T> out;
  std::forward<G>(g)([&out](T x) { out.push_back(std::move(x)); });
  return out;
}

// ---- splitter builders and modifiers ---------------------------------------------------------

template <class T>
Splitter<T> oneOf(std::vector<T> elts) {
  Splitter<T> s = defaultSplitter<T>();
  s.delimiter = Delimiter<T>::elementOf(std::move(elts));
  return s;
}
template <class T>
Splitter<T> onSublist(std::vector<T> sub) {
  Splitter<T> s = defaultSplitter<T>();
  s.delimiter = Delimiter<T>::sublist(std::move(sub));
  return s;
}
template <class T>
Splitter<T> whenElt(Pred<T> p) {
  Splitter<T> s = defaultSplitter<T>();
  s.delimiter = Delimiter<T>(std::vector<Pred<T>>{std::move(p)});
  return s;
}

template <class T>
Splitter<T> dropDelims(Splitter<T> s) {
  s.delimPolicy = DelimPolicy::Drop;
  return s;
}
template <class T>
Splitter<T> keepDelimsL(Splitter<T> s) {
  s.delimPolicy = DelimPolicy::KeepLeft;
  return s;
}
template <class T>
Splitter<T> keepDelimsR(Splitter<T> s) {
  s.delimPolicy = DelimPolicy::KeepRight;
  return s;
}
template <class T>
Splitter<T> condense(Splitter<T> s) {
  s.condensePolicy = CondensePolicy::Condense;
  return s;
}
template <class T>
Splitter<T> dropInnerBlanks(Splitter<T> s) {
  s.condensePolicy = CondensePolicy::DropBlankFields;
  return s;
}
template <class T>
Splitter<T> dropInitBlank(Splitter<T> s) {
  s.initBlankPolicy = EndPolicy::DropBlank;
  return s;
}
template <class T>
Splitter<T> dropFinalBlank(Splitter<T> s) {
  s.finalBlankPolicy = EndPolicy::DropBlank;
  return s;
}
template <class T>
Splitter<T> dropBlanks(Splitter<T> s) {
  return dropFinalBlank(dropInitBlank(condense(std::move(s))));
}

template <class T>
Splitter<T> startsWith(std::vector<T> sub) {
  return dropInitBlank(keepDelimsL(onSublist(std::move(sub))));
}
template <class T>
Splitter<T> startsWithOneOf(std::vector<T> elts) {
  return dropInitBlank(keepDelimsL(oneOf(std::move(elts))));
}
template <class T>
Splitter<T> endsWith(std::vector<T> sub) {
  return dropFinalBlank(keepDelimsR(onSublist(std::move(sub))));
}
template <class T>
Splitter<T> endsWithOneOf(std::vector<T> elts) {
  return dropFinalBlank(keepDelimsR(oneOf(std::move(elts))));
}

// ---- ready-made splitting functions ------------------------------------------------------------

template <class T>
std::vector<std::vector<T>> splitOneOf(std::vector<T> elts, const std::vector<T>& xs) {
  return split(dropDelims(oneOf(std::move(elts))), xs);
}
template <class T>
std::vector<std::vector<T>> splitOn(std::vector<T> sub, const std::vector<T>& xs) {
  return split(dropDelims(onSublist(std::move(sub))), xs);
}
template <class T>
std::vector<std::vector<T>> splitWhen(std::type_identity_t<Pred<T>> p, const std::vector<T>& xs) {
  return split(dropDelims(whenElt<T>(std::move(p))), xs);
}
template <class T>
std::vector<std::vector<T>> endBy(std::vector<T> sub, const std::vector<T>& xs) {
  return split(dropFinalBlank(dropDelims(onSublist(std::move(sub)))), xs);
}
template <class T>
std::vector<std::vector<T>> endByOneOf(std::vector<T> elts, const std::vector<T>& xs) {
  return split(dropFinalBlank(dropDelims(oneOf(std::move(elts)))), xs);
}
template <class T>
std::vector<std::vector<T>> wordsBy(std::type_identity_t<Pred<T>> p, const std::vector<T>& xs) {
  return split(dropBlanks(dropDelims(whenElt<T>(std::move(p)))), xs);
}
template <class T>
std::vector<std::vector<T>> linesBy(std::type_identity_t<Pred<T>> p, const std::vector<T>& xs) {
  return split(dropFinalBlank(dropDelims(whenElt<T>(std::move(p)))), xs);
}
template <class T>
std::vector<std::vector<T>> sepBy(std::vector<T> sub, const std::vector<T>& xs) {
  return splitOn(std::move(sub), xs);
}
template <class T>
std::vector<std::vector<T>> unintercalate(std::vector<T> sub, const std::vector<T>& xs) {
  return splitOn(std::move(sub), xs);
}
template <class T>
std::vector<std::vector<T>> sepByOneOf(std::vector<T> elts, const std::vector<T>& xs) {
  return splitOneOf(std::move(elts), xs);
}

// ---- counting splitters ---------------------------------------------------------------------------

/// Pieces of n elements, the last one shorter; no pieces for an empty
/// list; n <= 0 on a non-empty list is refused (kChunksOfLength).
template <class T>
std::vector<std::vector<T>> chunksOf(std::int64_t n, const std::vector<T>& xs) {
  std::vector<std::vector<T>> out;
  if (xs.empty()) return out;
  if (n <= 0) platform::raise(kChunksOfLength);
  const std::size_t step = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < xs.size(); i += std::min(step, xs.size() - i))
    out.emplace_back(xs.begin() + i, xs.begin() + i + std::min(step, xs.size() - i));
  return out;
}
template <class T>
std::vector<std::vector<T>> chunk(std::int64_t n, const std::vector<T>& xs) {
  return chunksOf(n, xs);
}
template <class T>
std::vector<std::vector<T>> splitEvery(std::int64_t n, const std::vector<T>& xs) {
  return chunksOf(n, xs);
}

namespace detail {
/// How many of the `left` remaining elements a piece of length l takes.
template <class L>
std::size_t placeLength(const L& l, std::size_t left) {
  if constexpr (std::is_same_v<L, platform::Integer>) {
    if (l.signum() <= 0) return 0;
    return l < platform::Integer(static_cast<std::uint64_t>(left)) ? static_cast<std::size_t>(*l.toInt64()) : left;
  } else {
    return l <= 0 ? 0 : static_cast<std::size_t>(l) < left ? static_cast<std::size_t>(l) : left;
  }
}

template <class T, class Lengths>
std::vector<std::vector<T>> splitPlacesWith(const Lengths& ls, const std::vector<T>& xs, bool blanks) {
  std::vector<std::vector<T>> out;
  std::size_t i = 0;
  for (const auto& l : ls) {
    if (!blanks && i == xs.size()) break;
    const std::size_t left = xs.size() - i;
    const std::size_t take = placeLength(l, left);
    out.emplace_back(xs.begin() + i, xs.begin() + i + take);
    i += take;
  }
  return out;
}
}  // namespace detail

/// Pieces of the given lengths in turn, stopping when either runs out. The
/// lengths are of any integer type, `platform::Integer` included.
template <class T, class Lengths>
std::vector<std::vector<T>> splitPlaces(const Lengths& ls, const std::vector<T>& xs) {
  return detail::splitPlacesWith(ls, xs, false);
}
/// One piece per length, empty once the input has run out.
template <class T, class Lengths>
std::vector<std::vector<T>> splitPlacesBlanks(const Lengths& ls, const std::vector<T>& xs) {
  return detail::splitPlacesWith(ls, xs, true);
}

/// Applies `f` to the rest of the input until it is empty: f takes the rest
/// and returns a result and the rest after what it consumed (a suffix of
/// its argument, shorter by at least one element; else kChopStep).
template <class T, class F>
auto chop(F&& f, const std::vector<T>& xs) {
  using R = std::invoke_result_t<F&, std::span<const T>>;
  using B = std::decay_t<typename R::first_type>;
  std::vector<B> out;
  std::span<const T> rest(xs);
  while (!rest.empty()) {
    auto [b, next] = f(rest);
    std::span<const T> n(next);
    if (n.size() >= rest.size() || n.data() + n.size() != rest.data() + rest.size()) platform::raise(kChopStep);
    out.push_back(std::move(b));
    rest = n;
  }
  return out;
}

/// Windows of n elements, a new one every m elements; short windows at the
/// end are dropped. m <= 0 is refused (kDivvyStep).
template <class T>
std::vector<std::vector<T>> divvy(std::int64_t n, std::int64_t m, const std::vector<T>& xs) {
  if (m <= 0) platform::raise(kDivvyStep);
  std::vector<std::vector<T>> out;
  const std::size_t step = static_cast<std::size_t>(m);
  for (std::size_t i = 0; i < xs.size(); i += std::min(step, xs.size() - i)) {
    const std::size_t left = xs.size() - i;
    const std::size_t want = n <= 0 ? 0 : static_cast<std::size_t>(n);
    if (want > left) continue;  // a short window is dropped
    if (static_cast<std::int64_t>(want) == n) out.emplace_back(xs.begin() + i, xs.begin() + i + want);
  }
  return out;
}

}  // namespace Data::List::Split::Internals

#include <Data/List/Split/detail/Stream.hpp>
#include <Data/List/Split/detail/Show.hpp>

// The common element types are compiled once, in the library.
namespace Data::List::Split::Internals {
#define WENLOW_EXTERN(T)                                                                                 \
  extern template WENLOW_API SplitList<T> splitInternal<T>(const Delimiter<T>&, const std::vector<T>&);            \
  extern template WENLOW_API SplitList<T> postProcess<T>(const Splitter<T>&, SplitList<T>);                        \
  extern template WENLOW_API std::vector<std::vector<T>> split<T>(const Splitter<T>&, const std::vector<T>&);
WENLOW_EXTERN(char)
WENLOW_EXTERN(char32_t)
#undef WENLOW_EXTERN
}  // namespace Data::List::Split::Internals
