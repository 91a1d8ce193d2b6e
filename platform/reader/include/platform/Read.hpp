// platform/Read.hpp — reading values back from their printed text.
//
// The counterpart of platform/Show.hpp: every value that `show` prints reads
// back to an equal value. Reading follows the served language's derived-text
// rules: the text is split into lexemes (identifiers, symbols, punctuation,
// character and string literals with all their escapes, numbers), white space
// between lexemes is skipped, any value may stand in any number of redundant
// parentheses, and precedence decides where parentheses are required (a
// constructor application in argument position, at precedence 11, needs
// them; a negative number reads without them only at precedence 6 or less).
//
// A reader gives ALL parses: `readsPrec<T>(p, text)` is the list of
// (value, rest of text) pairs; `read<T>(text)` wants exactly one parse that
// uses up the whole text (trailing white space allowed) and throws
// `platform::Error` with "Prelude.read: no parse" or
// "Prelude.read: ambiguous parse" otherwise.
//
//   platform::read<std::vector<int>>(U" [1, (2), -3] ");           // {1, 2, -3}
//   platform::read<std::optional<std::int64_t>>("Just (-4)");      // 4 negated, wrapped
//   platform::read<std::uint8_t>("300");                           // 44: wraps like the type
//   platform::reads<int>(U"12 rest");                              // {(12, U" rest")}
//
// A type becomes readable by specialising `platform::Read<T>` with
//   static Parses<T> readsPrec(int p, ReadCursor at);
// and, optionally, `readList(ReadCursor)` for the text of a list of T.
// The helpers `parens`, `readCon`, `readRecord`, `readInfixCon` and `choice`
// write readers for constructor and record notation in a few lines:
//
//   struct P { std::int64_t x; };
//   template <> struct platform::Read<P> {
//     static Parses<P> readsPrec(int p, ReadCursor at) {
//       return parens<P>(p, at, [](int p, ReadCursor at) {
//         return readCon<P, std::int64_t>(p, at, "P", [](std::int64_t x) { return P{x}; });
//       });
//     }
//   };
//   platform::read<std::vector<P>>("[P (-1),(P 2)]");
//
// A two-field form such as "array (0,2) [(0,7),(1,8)]", read at precedence
// 10 and needing parentheses at 11, is one `readCon`:
//   readCon<A, std::pair<I, I>, std::vector<std::pair<I, E>>>(p, at, "array", build)
//
// Bounds: input is untrusted. Values nested deeper than `kReadNestingLimit`
// (1,000) levels, and backtracking past a work budget linear in the text,
// stop the reading: `read`, `reads` and `readsPrec` then throw Error texts
// `kReadTooDeep` and `kReadTooMuchWork`, never overflow the stack and never
// take more than linear time. So deeper printed values do not read back, nor
// a few hundred redundant parentheses around a value with fields (its fields'
// readers look into each again: the work grows with the square of their
// number). Left-nested infix values ("((a :!: b) :!: c) :!: d") read back
// to about a hundred levels (what was read at a parenthesis is remembered
// once the reading backtracks; see `readsPrec`). A level takes 0.3 to 1 KB of stack. A reader building more than
// its text holds (an array's slots from its bounds) pays from the same budget
// first (`at.state().spend(units)`) and gives no parse when that fails.
//
// Thread-safety: reading is pure; each call keeps its own state.
#pragma once

#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Values.hpp>
#include <platform_reader/export.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// How deeply values may nest in a text before reading gives up.
inline constexpr int kReadNestingLimit = 1000;
/// Error texts of reading.
inline constexpr const char* kReadNoParse = "Prelude.read: no parse";
inline constexpr const char* kReadAmbiguous = "Prelude.read: ambiguous parse";
inline constexpr const char* kReadTooDeep = "Prelude.read: no parse (values nested too deeply)";
inline constexpr const char* kReadTooMuchWork = "Prelude.read: no parse (too much backtracking)";

namespace detail {

struct LexCache;

/// The state of one reading: the text, the lexeme cache and the bounds.
class PLATFORM_READER_API ReadState {
 public:
  explicit ReadState(std::u32string_view text);
  ~ReadState();
  ReadState(const ReadState&) = delete;
  ReadState& operator=(const ReadState&) = delete;

  std::u32string_view text() const noexcept { return text_; }

  /// Enters one level of nesting; false (and remembered) past the limit.
  bool enter() noexcept {
    if (depth_ >= kReadNestingLimit) {
      tooDeep_ = true;
      return false;
    }
    ++depth_;
    return true;
  }
  void leave() noexcept { --depth_; }
  /// Spends work units; false once the budget is gone (and from then on).
  bool spend(std::size_t units) noexcept {
    used_ += units;
    if (used_ > budget_) exhausted_ = true;
    return !exhausted_;
  }
  bool exhausted() const noexcept { return exhausted_; }
  /// Whether the reading has worked well past what reading its text once
  /// takes, and so is trying the same things again (see `readsPrec`).
  bool backtracking() const noexcept { return used_ > budget_ / 32; }
  /// Throws the matching error when a bound cut the reading short.
  void checkBounds() const;

  LexCache& cache() noexcept { return *cache_; }

  /// The parses the reader gave at precedence `prec` from `pos` if they are
  /// kept, else null, with `keep` telling whether to keep them now: true
  /// from the second time the reading is asked for (the first only marks it).
  const void* recall(const void* reader, int prec, std::size_t pos, bool& keep);
  /// Keeps `parses` (freed by `drop`) as what the reader gave at (prec, pos).
  void remember(const void* reader, int prec, std::size_t pos, void* parses, void (*drop)(void*) noexcept);

 private:
  std::u32string_view text_;
  std::unique_ptr<LexCache> cache_;
  std::size_t used_ = 0;
  std::size_t budget_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool exhausted_ = false;
};

}  // namespace detail

/// A position in the text being read. Cheap to copy; valid while the
/// reading call that made it runs.
class ReadCursor {
 public:
  ReadCursor(detail::ReadState& state, std::size_t pos) noexcept : state_(&state), pos_(pos) {}
  std::size_t position() const noexcept { return pos_; }
  /// The text from this position on.
  std::u32string_view rest() const noexcept { return state_->text().substr(pos_); }
  detail::ReadState& state() const noexcept { return *state_; }
  friend bool operator==(const ReadCursor& a, const ReadCursor& b) noexcept {
    return a.state_ == b.state_ && a.pos_ == b.pos_;
  }

 private:
  detail::ReadState* state_;
  std::size_t pos_;
};

namespace detail {

/// How a parse list moves, copies and frees its elements: one table per
/// element type, so that the list's growth and freeing are compiled once.
struct ParseOps {
  std::size_t size;
  std::size_t align;
  /// Moves n elements from `from` into the raw storage `to`, and destroys
  /// the moved-from ones; null where copying the bytes does that.
  void (*relocate)(void* from, void* to, std::size_t n);
  /// Copies n elements from `from` into the raw storage `to`; null where
  /// copying the bytes does that.
  void (*copy)(const void* from, void* to, std::size_t n);
  /// Null where the elements need no destructor.
  void (*destroy)(void* first, std::size_t n) noexcept;
};

/// The storage of a parse list, whatever its element type.
class PLATFORM_READER_API ParseStore {
 protected:
  ParseStore() noexcept = default;
  ParseStore(ParseStore&& o) noexcept : data_(o.data_), size_(o.size_), cap_(o.cap_) {
    o.data_ = nullptr;
    o.size_ = o.cap_ = 0;
  }
  ParseStore(const ParseStore&) = delete;
  ParseStore& operator=(const ParseStore&) = delete;
  ~ParseStore() = default;

  /// Room for at least `n` elements.
  void reserveFor(const ParseOps& ops, std::size_t n);
  /// Room for one element more, at data_ + size_.
  void growForOne(const ParseOps& ops) {
    if (size_ == cap_) reserveFor(ops, size_ == 0 ? 1 : 2 * size_);
  }
  /// Destroys the elements and frees the storage.
  void release(const ParseOps& ops) noexcept;
  /// Takes `o`'s elements, after freeing its own.
  void take(const ParseOps& ops, ParseStore& o) noexcept {
    if (data_) release(ops);
    data_ = std::exchange(o.data_, nullptr);
    size_ = std::exchange(o.size_, 0);
    cap_ = std::exchange(o.cap_, 0);
  }
  /// Makes this a copy of `o` (nothing changed on failure).
  void copyFrom(const ParseOps& ops, const ParseStore& o);
  /// Destroys the elements, keeping the storage.
  void clearAll(const ParseOps& ops) noexcept;

  void* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t cap_ = 0;
};

template <class E>
void parseDestroy(void* first, std::size_t n) noexcept {
  E* p = static_cast<E*>(first);
  for (std::size_t i = 0; i < n; ++i) p[i].~E();
}
template <class E>
void parseCopy(const void* from, void* to, std::size_t n) {
  const E* f = static_cast<const E*>(from);
  E* t = static_cast<E*>(to);
  std::size_t i = 0;
  try {
    for (; i < n; ++i) ::new (static_cast<void*>(t + i)) E(f[i]);
  } catch (...) {
    parseDestroy<E>(t, i);
    throw;
  }
}
template <class E>
void parseRelocate(void* from, void* to, std::size_t n) {
  E* f = static_cast<E*>(from);
  E* t = static_cast<E*>(to);
  if constexpr (std::is_nothrow_move_constructible_v<E>) {
    for (std::size_t i = 0; i < n; ++i) {
      ::new (static_cast<void*>(t + i)) E(std::move(f[i]));
      f[i].~E();
    }
  } else {
    parseCopy<E>(from, to, n);
    parseDestroy<E>(f, n);
  }
}
template <class E>
inline constexpr bool kParseBytes = std::is_trivially_copy_constructible_v<E> && std::is_trivially_destructible_v<E>;
template <class E>
inline constexpr ParseOps kParseOps{sizeof(E), alignof(E), kParseBytes<E> ? nullptr : &parseRelocate<E>,
                                    kParseBytes<E> ? nullptr : &parseCopy<E>,
                                    std::is_trivially_destructible_v<E> ? nullptr : &parseDestroy<E>};

}  // namespace detail

/// A list of parses of a T: each value with the position after it. A
/// sequence container with the members of `std::vector` that readers use
/// (its elements are contiguous, its iterators pointers); its storage code
/// is shared by every element type.
template <class T>
class ParseList : detail::ParseStore {
 public:
  using value_type = std::pair<T, ReadCursor>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = value_type&;
  using const_reference = const value_type&;
  using pointer = value_type*;
  using const_pointer = const value_type*;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  ParseList() noexcept = default;
  ParseList(std::initializer_list<value_type> init) {
    reserve(init.size());
    for (const value_type& v : init) emplace_back(v);
  }
  ParseList(const ParseList& o) : ParseStore() { copyFrom(ops(), o); }
  ParseList(ParseList&& o) noexcept : ParseStore(std::move(o)) {}
  ParseList& operator=(const ParseList& o) {
    if (this != &o) copyFrom(ops(), o);
    return *this;
  }
  ParseList& operator=(ParseList&& o) noexcept {
    if (this != &o) take(ops(), o);
    return *this;
  }
  ~ParseList() {
    if (data_) release(ops());
  }

  size_type size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_type capacity() const noexcept { return cap_; }
  void reserve(size_type n) { reserveFor(ops(), n); }
  void clear() noexcept { clearAll(ops()); }

  value_type* data() noexcept { return static_cast<value_type*>(data_); }
  const value_type* data() const noexcept { return static_cast<const value_type*>(data_); }
  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size_; }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size_; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  value_type& operator[](size_type i) noexcept { return data()[i]; }
  const value_type& operator[](size_type i) const noexcept { return data()[i]; }
  value_type& front() noexcept { return data()[0]; }
  const value_type& front() const noexcept { return data()[0]; }
  value_type& back() noexcept { return data()[size_ - 1]; }
  const value_type& back() const noexcept { return data()[size_ - 1]; }

  template <class... A>
  value_type& emplace_back(A&&... a) {
    if (size_ == cap_) {
      // The arguments may live in this list: build the element first.
      value_type v(std::forward<A>(a)...);
      growForOne(ops());
      value_type* p = ::new (static_cast<void*>(end())) value_type(std::move(v));
      ++size_;
      return *p;
    }
    value_type* p = ::new (static_cast<void*>(end())) value_type(std::forward<A>(a)...);
    ++size_;
    return *p;
  }
  void push_back(const value_type& v) { emplace_back(v); }
  void push_back(value_type&& v) { emplace_back(std::move(v)); }
  void pop_back() noexcept {
    --size_;
    end()->~value_type();
  }

  /// Inserts [first, last) before `at`; the range may be part of this list.
  template <class It>
  iterator insert(const_iterator at, It first, It last) {
    const size_type k = static_cast<size_type>(at - begin());
    ParseList more;
    for (; first != last; ++first) more.emplace_back(*first);
    reserve(size_ + more.size());
    const size_type n = size_;
    for (value_type& v : more) emplace_back(std::move(v));
    if (k != n) std::rotate(begin() + k, begin() + n, end());
    return begin() + k;
  }

  friend bool operator==(const ParseList& a, const ParseList& b) {
    if (a.size() != b.size()) return false;
    for (size_type i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 private:
  static const detail::ParseOps& ops() noexcept { return detail::kParseOps<value_type>; }
};

/// All parses of a reader: each value with the position after it.
template <class T>
using Parses = ParseList<T>;

// ---- lexemes --------------------------------------------------------------

// (GCC takes a scoped enumerator named like a type of the namespace for a
// shadowing declaration; it is not one.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class LexKind : std::uint8_t {
  Char,    // 'a'
  String,  // "abc"
  Punc,    // , ; ( ) [ ] { } ` and the reserved operators .. :: = \ | <- -> @ ~ =>
  Ident,   // identifiers, NaN and Infinity included
  Symbol,  // other runs of symbol characters: - % :| ...
  Number,  // 12, 0x1F, 0o17, 1.5e-3
  End,     // the end of the text
};
#pragma GCC diagnostic pop

struct Lexeme {
  LexKind kind;
  std::u32string_view text;  // as written (quotes and escapes included)
  ReadCursor next;           // just after the lexeme
};

/// The lexeme at `at` after white space; nullopt when the text there is not
/// a lexeme (an unclosed literal, a bad escape, a stray character).
PLATFORM_READER_API std::optional<Lexeme> lexToken(ReadCursor at);
/// The value of a `Char` lexeme.
PLATFORM_READER_API char32_t charValue(const Lexeme& l);
/// The value of a `String` lexeme.
PLATFORM_READER_API std::u32string stringValue(const Lexeme& l);
/// The value of a `Number` lexeme without fraction and exponent.
PLATFORM_READER_API std::optional<Integer> integerValue(const Lexeme& l);
/// The correctly rounded value of a `Number` lexeme, or of the identifiers
/// "NaN" and "Infinity".
PLATFORM_READER_API std::optional<double> doubleValue(const Lexeme& l);
PLATFORM_READER_API std::optional<float> floatValue(const Lexeme& l);

/// The position after the expected lexeme, or nullopt.
PLATFORM_READER_API std::optional<ReadCursor> expectIdent(ReadCursor at, std::string_view name);
PLATFORM_READER_API std::optional<ReadCursor> expectPunc(ReadCursor at, std::string_view punc);
PLATFORM_READER_API std::optional<ReadCursor> expectSymbol(ReadCursor at, std::string_view sym);
/// Whether only white space is left.
PLATFORM_READER_API bool atEnd(ReadCursor at);

/// The served language's `lex`: the first lexeme's text and the rest;
/// ("", "") at the end of the text, no result where no lexeme starts.
PLATFORM_READER_API std::vector<std::pair<std::u32string, std::u32string_view>> lex(
    std::u32string_view text);

// ---- the trait ------------------------------------------------------------

template <class T, class = void>
struct Read;  // specialise for each readable type

template <class T>
concept Readable = requires(int p, ReadCursor at) {
  { Read<T>::readsPrec(p, at) } -> std::same_as<Parses<T>>;
};

namespace detail {
/// Names the reader of a T in a reading's memory of parses.
template <class T>
inline constexpr char readerTag = 0;
}  // namespace detail

/// All parses of a T at precedence `p` from `at`, one nesting level deeper.
///
/// A value in parentheses is looked into by every reader that starts at the
/// same place: the reader of the value itself, which tries one more pair of
/// parentheses on each round, and the readers of the fields within, which do
/// the same from inside. Left-nested infix values would thus be read again
/// for each level around them, in time doubling with their depth; so once a
/// reading backtracks that much, a reading at a parenthesis asked for a
/// second time keeps its parses, and every later ask copies them.
template <class T>
Parses<T> readsPrec(int p, ReadCursor at) {
  detail::ReadState& st = at.state();
  if (!st.enter()) return {};
  struct Leave {
    detail::ReadState& st;
    ~Leave() { st.leave(); }
  } leave{st};
  if constexpr (std::is_copy_constructible_v<T>) {
    if (st.backtracking() && expectPunc(at, "(")) {
      const void* tag = &detail::readerTag<T>;
      bool keep = false;
      if (const void* kept = st.recall(tag, p, at.position(), keep)) return *static_cast<const Parses<T>*>(kept);
      if (keep) {
        Parses<T> got = Read<T>::readsPrec(p, at);
        st.remember(tag, p, at.position(), new Parses<T>(got),
                    [](void* kept) noexcept { delete static_cast<Parses<T>*>(kept); });
        return got;
      }
    }
  }
  return Read<T>::readsPrec(p, at);
}

/// Appends the parses `more` to `into`.
template <class T>
void append(Parses<T>& into, Parses<T>&& more) {
  if (into.empty()) {
    into = std::move(more);
    return;
  }
  into.reserve(into.size() + more.size());
  for (auto& r : more) into.push_back(std::move(r));
}

/// Runs every alternative `alt(p, at)` and collects all their parses.
template <class T, class... Alts>
Parses<T> choice(int p, ReadCursor at, Alts&&... alts) {
  Parses<T> out;
  (append(out, alts(p, at)), ...);
  return out;
}

namespace detail {

/// The position after `depth` closing parentheses from `at`, or nullopt.
PLATFORM_READER_API std::optional<ReadCursor> closeParens(ReadCursor at, std::size_t depth);

/// Moves the parses in `got` that close `depth` parentheses after them into
/// `out`, each with the position after its last one.
template <class T>
void keepClosed(Parses<T>& out, Parses<T>&& got, std::size_t depth) {
  if (depth == 0) return append(out, std::move(got));
  for (auto& r : got)
    if (std::optional<ReadCursor> end = closeParens(r.second, depth)) out.emplace_back(std::move(r.first), *end);
}

}  // namespace detail

/// `body(p, at)` in any number of enclosing parentheses: bare at precedence
/// `p`, and inside each pair at precedence 0. Iterative, so redundant
/// parentheses cost no stack.
template <class T, class Body>
Parses<T> parens(int p, ReadCursor at, Body&& body) {
  Parses<T> out;
  ReadCursor here = at;
  for (std::size_t depth = 0;; ++depth) {
    detail::keepClosed(out, body(depth == 0 ? p : 0, here), depth);
    std::optional<ReadCursor> open = expectPunc(here, "(");
    if (!open) break;
    here = *open;
  }
  return out;
}

namespace detail {

// Fields read in sequence ("C a b", "C {f = a, g = b}", "a :| b", "(a,b)").
// The reading is driven by `readSequence`, compiled once: each field's parses
// go to a column of their own (a `Parses<F>`, kept in place in a `SeqField`),
// and every complete parse is a row naming one entry of each column. The
// per-type part is a reader and a destructor of a column (shared by every
// sequence with a field of that type) and the loop that gives the rows to
// the constructor.

/// The column of one field of a sequence, and how to fill and free it.
struct SeqField {
  alignas(Parses<int>) unsigned char column[sizeof(Parses<int>)];
  /// Appends the parses of the field at `prec` from `at`, and their ends.
  void (*read)(void* column, int prec, ReadCursor at, std::vector<ReadCursor>& ends);
  void (*drop)(void* column) noexcept;
};

/// What stands before each field, and after the last one.
enum class SeqSep : std::uint8_t {
  None,    // nothing
  Comma,   // "," before every field but the first
  Symbol,  // the operator `op` before the second field
  Record,  // "name =" before each field, "," between them
};
struct SeqShape {
  int prec;  // of every field
  SeqSep sep;
  std::string_view op;
  const std::string_view* names;
  std::optional<ReadCursor> (*post)(ReadCursor);  // after the last field, or null
};

/// The complete parses of a sequence of n fields: row k ends at `ends[k]`
/// and takes entry `picks[k * n + i] >> 1` of column i, moving it out where
/// the low bit is set (its last use) and copying it otherwise. No picks and
/// one end: the one row takes the only entry of every column.
struct SeqRows {
  std::vector<std::size_t> picks;
  std::vector<ReadCursor> ends;
};

PLATFORM_READER_API void readSequence(ReadCursor at, const SeqShape& shape, SeqField* fields, std::size_t n,
                                      SeqRows& rows);

/// Frees the columns of a sequence, however it ends.
struct SeqColumns {
  SeqField* fields;
  std::size_t n;
  ~SeqColumns() {
    for (std::size_t i = 0; i < n; ++i) fields[i].drop(fields[i].column);
  }
};

template <class F>
Parses<F>& seqColumn(void* column) noexcept {
  return *std::launder(static_cast<Parses<F>*>(column));
}
template <class F>
void seqRead(void* column, int prec, ReadCursor at, std::vector<ReadCursor>& ends) {
  Parses<F> got = platform::readsPrec<F>(prec, at);
  for (const auto& r : got) ends.push_back(r.second);
  append(seqColumn<F>(column), std::move(got));
}
template <class F>
void seqDrop(void* column) noexcept {
  std::destroy_at(&seqColumn<F>(column));
}
template <class F>
F seqTake(SeqField& field, std::size_t pick) {
  F& v = seqColumn<F>(field.column)[pick >> 1].first;
  if (pick & 1) return std::move(v);
  return v;
}

template <class F>
void seqInit(SeqField& field) noexcept {
  static_assert(sizeof(Parses<F>) == sizeof(Parses<int>) && alignof(Parses<F>) == alignof(Parses<int>));
  ::new (static_cast<void*>(field.column)) Parses<F>();
  field.read = &seqRead<F>;
  field.drop = &seqDrop<F>;
}

/// All parses of Fs... read in sequence from `at` as `shape` says, each
/// row given to `make`.
template <class R, class... Fs, class Make, std::size_t... I>
Parses<R> readSeq(ReadCursor at, const SeqShape& shape, Make& make, std::index_sequence<I...>) {
  constexpr std::size_t n = sizeof...(Fs);
  SeqField fields[n > 0 ? n : 1];
  (seqInit<Fs>(fields[I]), ...);
  SeqColumns hold{fields, n};
  SeqRows rows;
  readSequence(at, shape, fields, n, rows);
  Parses<R> out;
  out.reserve(rows.ends.size());
  std::size_t only[n > 0 ? n : 1];
  for (std::size_t& o : only) o = 1;
  const std::size_t* pick = rows.picks.empty() ? only : rows.picks.data();
  for (const ReadCursor& end : rows.ends) {
    out.emplace_back(make(seqTake<Fs>(fields[I], pick[I])...), end);
    pick += n;
  }
  return out;
}

/// Builds an R from its parts.
template <class R>
struct Construct {
  template <class... A>
  R operator()(A&&... a) const {
    return R(std::forward<A>(a)...);
  }
};

PLATFORM_READER_API std::optional<ReadCursor> closeParen(ReadCursor at);
PLATFORM_READER_API std::optional<ReadCursor> closeBrace(ReadCursor at);

}  // namespace detail

/// Constructor notation "C f1 f2": the identifier `name`, then each field
/// at precedence 11. With fields it needs p <= 10; a constructor without
/// fields reads at any precedence. Wrap alternatives in `parens`.
template <class R, class... Fs, class Make>
Parses<R> readCon(int p, ReadCursor at, std::string_view name, Make&& make) {
  if constexpr (sizeof...(Fs) > 0)
    if (p > 10) return {};
  std::optional<ReadCursor> after = expectIdent(at, name);
  if (!after) return {};
  if constexpr (sizeof...(Fs) == 0) {
    Parses<R> out;
    out.emplace_back(make(), *after);
    return out;
  } else {
    const detail::SeqShape shape{11, detail::SeqSep::None, {}, nullptr, nullptr};
    return detail::readSeq<R, Fs...>(*after, shape, make, std::index_sequence_for<Fs...>{});
  }
}

/// Record notation "C {f = x, g = y}" with the field names in order and
/// values at precedence 0; reads at p <= 11.
template <class R, class... Fs, class Make>
Parses<R> readRecord(int p, ReadCursor at, std::string_view name,
                     const std::array<std::string_view, sizeof...(Fs)>& fields, Make&& make) {
  if (p > 11) return {};
  std::optional<ReadCursor> after = expectIdent(at, name);
  if (after) after = expectPunc(*after, "{");
  if (!after) return {};
  if constexpr (sizeof...(Fs) == 0) {
    Parses<R> out;
    if (std::optional<ReadCursor> end = detail::closeBrace(*after)) out.emplace_back(make(), *end);
    return out;
  } else {
    const detail::SeqShape shape{0, detail::SeqSep::Record, {}, fields.data(), &detail::closeBrace};
    return detail::readSeq<R, Fs...>(*after, shape, make, std::index_sequence_for<Fs...>{});
  }
}

/// Infix constructor notation "a op b" at precedence `prec`, both operands
/// at prec + 1 (as printed for a constructor declared infixl/infixr `prec`).
template <class R, class A, class B, class Make>
Parses<R> readInfixCon(int p, ReadCursor at, int prec, std::string_view op, Make&& make) {
  if (p > prec) return {};
  const detail::SeqShape shape{prec + 1, detail::SeqSep::Symbol, op, nullptr, nullptr};
  return detail::readSeq<R, A, B>(at, shape, make, std::index_sequence_for<A, B>{});
}

/// List notation "[a,b,...]" with elements read by `elem(at)`, in any
/// number of parentheses.
template <class T, class Elem>
Parses<std::vector<T>> readListWith(ReadCursor at, Elem&& elem) {
  return parens<std::vector<T>>(0, at, [&elem](int, ReadCursor c) {
    Parses<std::vector<T>> out;
    std::optional<ReadCursor> open = expectPunc(c, "[");
    if (!open) return out;
    if (std::optional<ReadCursor> close = expectPunc(*open, "]")) out.emplace_back(std::vector<T>{}, *close);
    Parses<std::vector<T>> front, next;
    front.emplace_back(std::vector<T>{}, *open);
    while (!front.empty()) {
      next.clear();
      for (auto& state : front) {
        std::vector<T>& acc = state.first;
        Parses<T> got = elem(state.second);
        for (std::size_t i = 0; i < got.size(); ++i) {
          std::vector<T> v = i + 1 == got.size() ? std::move(acc) : acc;
          v.push_back(std::move(got[i].first));
          const ReadCursor after = got[i].second;
          if (std::optional<ReadCursor> close = expectPunc(after, "]"))
            out.emplace_back(std::move(v), *close);
          else if (std::optional<ReadCursor> comma = expectPunc(after, ","))
            next.emplace_back(std::move(v), *comma);
        }
      }
      std::swap(front, next);
    }
    return out;
  });
}

/// The element type's list reader: `Read<T>::readList` where it exists.
template <class T>
Parses<std::vector<T>> readList(ReadCursor at) {
  if constexpr (requires { Read<T>::readList(at); })
    return Read<T>::readList(at);
  else
    return readListWith<T>(at, [](ReadCursor c) { return platform::readsPrec<T>(0, c); });
}

namespace detail {

/// Tuple notation "(a,b,...)" of Ts..., each row given to `make`.
template <class R, class... Ts>
Parses<R> readTupleOf(int p, ReadCursor at) {
  return parens<R>(p, at, [](int, ReadCursor c) {
    std::optional<ReadCursor> open = expectPunc(c, "(");
    if (!open) return Parses<R>{};
    const SeqShape shape{0, SeqSep::Comma, {}, nullptr, &closeParen};
    Construct<R> make;
    return readSeq<R, Ts...>(*open, shape, make, std::index_sequence_for<Ts...>{});
  });
}

}  // namespace detail

/// Tuple notation "(a,b,...)", elements at precedence 0.
template <class... Ts>
Parses<std::tuple<Ts...>> readTuple(int p, ReadCursor at) {
  return detail::readTupleOf<std::tuple<Ts...>, Ts...>(p, at);
}

// ---- primitives, out of line ------------------------------------------------

/// A number at precedence p: "12", "0x1F", and "-" then a number when p <= 6.
PLATFORM_READER_API Parses<Integer> readInteger(int p, ReadCursor at);
/// As readInteger, also fractions, exponents, "NaN" and "Infinity".
PLATFORM_READER_API Parses<double> readDouble(int p, ReadCursor at);
PLATFORM_READER_API Parses<float> readFloat(int p, ReadCursor at);
/// "n % d" at p <= 7, both sides at precedence 8.
PLATFORM_READER_API Parses<Rational> readRational(int p, ReadCursor at);
PLATFORM_READER_API Parses<char32_t> readChar(int p, ReadCursor at);
/// A string literal, or a list of character literals.
PLATFORM_READER_API Parses<std::u32string> readString(ReadCursor at);
PLATFORM_READER_API Parses<Unit> readUnit(int p, ReadCursor at);
PLATFORM_READER_API Parses<bool> readBool(int p, ReadCursor at);
PLATFORM_READER_API Parses<Ordering> readOrdering(int p, ReadCursor at);

// ---- entry points on whole texts ---------------------------------------------

namespace detail {
PLATFORM_READER_API std::u32string fromUtf8Text(std::string_view utf8);
/// Throws unless exactly one parse was complete.
PLATFORM_READER_API void requireOne(const ReadState& st, std::size_t complete);
}  // namespace detail

/// All parses of a T at precedence `p` in `text`, with the rest of the text.
template <class T>
std::vector<std::pair<T, std::u32string_view>> readsPrec(int p, std::u32string_view text) {
  detail::ReadState st(text);
  Parses<T> got = platform::readsPrec<T>(p, ReadCursor(st, 0));
  st.checkBounds();
  std::vector<std::pair<T, std::u32string_view>> out;
  out.reserve(got.size());
  for (auto& r : got) out.emplace_back(std::move(r.first), text.substr(r.second.position()));
  return out;
}

/// `readsPrec` at precedence 0.
template <class T>
std::vector<std::pair<T, std::u32string_view>> reads(std::u32string_view text) {
  return platform::readsPrec<T>(0, text);
}

/// The one complete parse of `text`; throws `platform::Error` with
/// "Prelude.read: no parse" or "Prelude.read: ambiguous parse".
template <class T>
T read(std::u32string_view text) {
  detail::ReadState st(text);
  Parses<T> got = platform::readsPrec<T>(0, ReadCursor(st, 0));
  std::optional<T> found;
  std::size_t complete = 0;
  for (auto& r : got) {
    if (!atEnd(r.second)) continue;
    if (complete++ == 0) found.emplace(std::move(r.first));
  }
  detail::requireOne(st, complete);
  return std::move(*found);
}
/// `read` of UTF-8 text.
template <class T>
T read(std::string_view utf8) {
  return platform::read<T>(std::u32string_view(detail::fromUtf8Text(utf8)));
}

/// `read` that gives nullopt where `read` throws.
template <class T>
std::optional<T> readMaybe(std::u32string_view text) {
  try {
    return platform::read<T>(text);
  } catch (const Error&) {
    return std::nullopt;
  }
}
template <class T>
std::optional<T> readMaybe(std::string_view utf8) {
  return platform::readMaybe<T>(std::u32string_view(detail::fromUtf8Text(utf8)));
}

// ---- instances for the standard value types -----------------------------------

template <>
struct Read<bool> {
  static Parses<bool> readsPrec(int p, ReadCursor at) { return readBool(p, at); }
};
template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>)
struct Read<T> {
  /// Out-of-range values wrap to the type's width.
  static Parses<T> readsPrec(int p, ReadCursor at) {
    Parses<Integer> got = readInteger(p, at);
    Parses<T> out;
    out.reserve(got.size());
    for (auto& r : got) out.emplace_back(static_cast<T>(r.first.wrapToUInt64()), r.second);
    return out;
  }
};
template <>
struct Read<Integer> {
  static Parses<Integer> readsPrec(int p, ReadCursor at) { return readInteger(p, at); }
};
template <>
struct Read<Rational> {
  static Parses<Rational> readsPrec(int p, ReadCursor at) { return readRational(p, at); }
};
template <>
struct Read<double> {
  static Parses<double> readsPrec(int p, ReadCursor at) { return readDouble(p, at); }
};
template <>
struct Read<float> {
  static Parses<float> readsPrec(int p, ReadCursor at) { return readFloat(p, at); }
};
template <>
struct Read<char32_t> {
  static Parses<char32_t> readsPrec(int p, ReadCursor at) { return readChar(p, at); }
  static Parses<std::vector<char32_t>> readList(ReadCursor at) {
    Parses<std::u32string> got = readString(at);
    Parses<std::vector<char32_t>> out;
    out.reserve(got.size());
    for (auto& r : got) out.emplace_back(std::vector<char32_t>(r.first.begin(), r.first.end()), r.second);
    return out;
  }
};
template <>
struct Read<std::u32string> {
  static Parses<std::u32string> readsPrec(int, ReadCursor at) { return readString(at); }
};
template <>
struct Read<Unit> {
  static Parses<Unit> readsPrec(int p, ReadCursor at) { return readUnit(p, at); }
};
template <>
struct Read<Ordering> {
  static Parses<Ordering> readsPrec(int p, ReadCursor at) { return readOrdering(p, at); }
};
template <class T>
struct Read<std::vector<T>> {
  static Parses<std::vector<T>> readsPrec(int, ReadCursor at) { return platform::readList<T>(at); }
};
/// NonEmpty's tail reads as the list it is.
template <class T>
struct Read<SharedVector<T>> {
  static Parses<SharedVector<T>> readsPrec(int, ReadCursor at) {
    Parses<std::vector<T>> lists = platform::readList<T>(at);
    Parses<SharedVector<T>> out;
    out.reserve(lists.size());
    for (auto& [xs, rest] : lists) out.emplace_back(SharedVector<T>(std::move(xs)), rest);
    return out;
  }
};
template <class T>
struct Read<std::optional<T>> {
  static Parses<std::optional<T>> readsPrec(int d, ReadCursor at) {
    using R = std::optional<T>;
    return parens<R>(d, at, [](int p, ReadCursor c) {
      Parses<R> out = readCon<R>(p, c, "Nothing", [] { return R(); });
      append(out, readCon<R, T>(p, c, "Just", [](T x) { return R(std::move(x)); }));
      return out;
    });
  }
};
template <class L, class R>
struct Read<Either<L, R>> {
  static Parses<Either<L, R>> readsPrec(int d, ReadCursor at) {
    using E = Either<L, R>;
    return parens<E>(d, at, [](int p, ReadCursor c) {
      Parses<E> out = readCon<E, L>(p, c, "Left", [](L x) { return E(Left(std::move(x))); });
      append(out, readCon<E, R>(p, c, "Right", [](R x) { return E(Right(std::move(x))); }));
      return out;
    });
  }
};
template <class A, class B>
struct Read<std::pair<A, B>> {
  static Parses<std::pair<A, B>> readsPrec(int p, ReadCursor at) {
    return detail::readTupleOf<std::pair<A, B>, A, B>(p, at);
  }
};
template <class... Ts>
  requires(sizeof...(Ts) >= 2)
struct Read<std::tuple<Ts...>> {
  static Parses<std::tuple<Ts...>> readsPrec(int p, ReadCursor at) { return readTuple<Ts...>(p, at); }
};
template <class T>
struct Read<NonEmpty<T>> {
  static Parses<NonEmpty<T>> readsPrec(int d, ReadCursor at) {
    using N = NonEmpty<T>;
    return parens<N>(d, at, [](int p, ReadCursor c) {
      return readInfixCon<N, T, std::vector<T>>(p, c, 5, ":|", [](T h, std::vector<T> t) {
        return N{std::move(h), std::move(t)};
      });
    });
  }
};

}  // namespace platform
