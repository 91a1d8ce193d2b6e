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
// Bounds: input is untrusted. Nesting of values deeper than
// `kReadNestingLimit` levels, and backtracking beyond a work budget
// proportional to the length of the text, stop the reading; `read`, `reads`
// and `readsPrec` on a text then throw `platform::Error` (texts
// `kReadTooDeep` and `kReadTooMuchWork`), never overflow the stack and never
// take more than time linear in the text times a constant. Each nesting
// level takes about 1 KB of stack (a few KB in sanitizer builds). A reader
// that builds more than its text holds (an array's slots from its bounds)
// pays for it from the same budget first, with `at.state().spend(units)`,
// and gives no parse when that fails.
//
// Thread-safety: reading is pure; each call keeps its own state.
#pragma once

#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Values.hpp>
#include <platform_reader/export.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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
  /// Throws the matching error when a bound cut the reading short.
  void checkBounds() const;

  LexCache& cache() noexcept { return *cache_; }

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

/// All parses of a reader: each value with the position after it.
template <class T>
using Parses = std::vector<std::pair<T, ReadCursor>>;

// ---- lexemes --------------------------------------------------------------

enum class LexKind : std::uint8_t {
  Char,    // 'a'
  String,  // "abc"
  Punc,    // , ; ( ) [ ] { } ` and the reserved operators .. :: = \ | <- -> @ ~ =>
  Ident,   // identifiers, NaN and Infinity included
  Symbol,  // other runs of symbol characters: - % :| ...
  Number,  // 12, 0x1F, 0o17, 1.5e-3
  End,     // the end of the text
};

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

/// All parses of a T at precedence `p` from `at`, one nesting level deeper.
template <class T>
Parses<T> readsPrec(int p, ReadCursor at) {
  detail::ReadState& st = at.state();
  if (!st.enter()) return {};
  struct Leave {
    detail::ReadState& st;
    ~Leave() { st.leave(); }
  } leave{st};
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

/// `body(p, at)` in any number of enclosing parentheses: bare at precedence
/// `p`, and inside each pair at precedence 0. Iterative, so redundant
/// parentheses cost no stack.
template <class T, class Body>
Parses<T> parens(int p, ReadCursor at, Body&& body) {
  Parses<T> out;
  ReadCursor here = at;
  for (std::size_t depth = 0;; ++depth) {
    Parses<T> got = body(depth == 0 ? p : 0, here);
    for (auto& [v, rest] : got) {
      std::optional<ReadCursor> end = rest;
      for (std::size_t k = 0; k < depth && end; ++k) end = expectPunc(*end, ")");
      if (end) out.emplace_back(std::move(v), *end);
    }
    std::optional<ReadCursor> open = expectPunc(here, "(");
    if (!open) break;
    here = *open;
  }
  return out;
}

namespace detail {

template <class Tuple>
using States = std::vector<std::pair<Tuple, ReadCursor>>;

/// Extends every state by one T read at `prec` after `pre(index, at)`.
template <class T, class... Done, class Pre>
States<std::tuple<Done..., T>> extend(States<std::tuple<Done...>>&& in, std::size_t index, int prec,
                                      Pre& pre) {
  States<std::tuple<Done..., T>> out;
  for (auto& [done, at] : in) {
    std::optional<ReadCursor> start = pre(index, at);
    if (!start) continue;
    Parses<T> got = platform::readsPrec<T>(prec, *start);
    for (std::size_t i = 0; i < got.size(); ++i) {
      auto tail = std::tuple<T>(std::move(got[i].first));
      if (i + 1 == got.size())
        out.emplace_back(std::tuple_cat(std::move(done), std::move(tail)), got[i].second);
      else
        out.emplace_back(std::tuple_cat(done, std::move(tail)), got[i].second);
    }
  }
  return out;
}

template <std::size_t I, class Tuple, class Pre>
States<Tuple> readFields(States<Tuple>&& s, int, Pre&) {
  return std::move(s);
}
template <std::size_t I, class Tuple, class Pre, class F, class... Fs>
auto readFields(States<Tuple>&& s, int prec, Pre& pre) {
  auto next = extend<F>(std::move(s), I, prec, pre);
  return readFields<I + 1, typename decltype(next)::value_type::first_type, Pre, Fs...>(std::move(next),
                                                                                  prec, pre);
}

/// Reads Fs... in sequence from `at`, each at `prec` after `pre(i, at)`.
template <class... Fs, class Pre>
States<std::tuple<Fs...>> sequence(ReadCursor at, int prec, Pre pre) {
  States<std::tuple<>> start;
  start.emplace_back(std::tuple<>{}, at);
  return readFields<0, std::tuple<>, Pre, Fs...>(std::move(start), prec, pre);
}

template <class R, class Tuple, class Make>
Parses<R> build(States<Tuple>&& states, Make& make, std::optional<ReadCursor> (*post)(ReadCursor)) {
  Parses<R> out;
  for (auto& [t, at] : states) {
    std::optional<ReadCursor> end = post ? post(at) : std::optional<ReadCursor>(at);
    if (end) out.emplace_back(std::apply(make, std::move(t)), *end);
  }
  return out;
}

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
  auto none = [](std::size_t, ReadCursor c) -> std::optional<ReadCursor> { return c; };
  return detail::build<R>(detail::sequence<Fs...>(*after, 11, none), make, nullptr);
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
  auto pre = [&fields](std::size_t i, ReadCursor c) -> std::optional<ReadCursor> {
    std::optional<ReadCursor> r = c;
    if (i > 0) r = expectPunc(*r, ",");
    if (r) r = expectIdent(*r, fields[i]);
    if (r) r = expectPunc(*r, "=");
    return r;
  };
  return detail::build<R>(detail::sequence<Fs...>(*after, 0, pre), make, &detail::closeBrace);
}

/// Infix constructor notation "a op b" at precedence `prec`, both operands
/// at prec + 1 (as printed for a constructor declared infixl/infixr `prec`).
template <class R, class A, class B, class Make>
Parses<R> readInfixCon(int p, ReadCursor at, int prec, std::string_view op, Make&& make) {
  if (p > prec) return {};
  auto pre = [op](std::size_t i, ReadCursor c) -> std::optional<ReadCursor> {
    if (i == 0) return c;
    return expectSymbol(c, op);
  };
  return detail::build<R>(detail::sequence<A, B>(at, prec + 1, pre), make, nullptr);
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
    detail::States<std::vector<T>> front, next;
    front.emplace_back(std::vector<T>{}, *open);
    while (!front.empty()) {
      next.clear();
      for (auto& [acc, here] : front) {
        Parses<T> got = elem(here);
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

/// Tuple notation "(a,b,...)", elements at precedence 0.
template <class... Ts>
Parses<std::tuple<Ts...>> readTuple(int p, ReadCursor at) {
  return parens<std::tuple<Ts...>>(p, at, [](int, ReadCursor c) {
    std::optional<ReadCursor> open = expectPunc(c, "(");
    if (!open) return Parses<std::tuple<Ts...>>{};
    auto pre = [](std::size_t i, ReadCursor c) -> std::optional<ReadCursor> {
      if (i == 0) return c;
      return expectPunc(c, ",");
    };
    auto make = [](Ts... xs) { return std::tuple<Ts...>(std::move(xs)...); };
    return detail::build<std::tuple<Ts...>>(detail::sequence<Ts...>(*open, 0, pre), make,
                                            &detail::closeParen);
  });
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
  for (auto& [v, rest] : got) out.emplace_back(std::move(v), text.substr(rest.position()));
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
  for (auto& [v, rest] : got) {
    if (!atEnd(rest)) continue;
    if (complete++ == 0) found.emplace(std::move(v));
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
    for (auto& [v, rest] : got) out.emplace_back(static_cast<T>(v.wrapToUInt64()), rest);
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
    for (auto& [s, rest] : got) out.emplace_back(std::vector<char32_t>(s.begin(), s.end()), rest);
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
template <class T>
struct Read<std::optional<T>> {
  static Parses<std::optional<T>> readsPrec(int p, ReadCursor at) {
    using R = std::optional<T>;
    return parens<R>(p, at, [](int p, ReadCursor c) {
      Parses<R> out = readCon<R>(p, c, "Nothing", [] { return R(); });
      append(out, readCon<R, T>(p, c, "Just", [](T x) { return R(std::move(x)); }));
      return out;
    });
  }
};
template <class L, class R>
struct Read<Either<L, R>> {
  static Parses<Either<L, R>> readsPrec(int p, ReadCursor at) {
    using E = Either<L, R>;
    return parens<E>(p, at, [](int p, ReadCursor c) {
      Parses<E> out = readCon<E, L>(p, c, "Left", [](L x) { return E(Left(std::move(x))); });
      append(out, readCon<E, R>(p, c, "Right", [](R x) { return E(Right(std::move(x))); }));
      return out;
    });
  }
};
template <class A, class B>
struct Read<std::pair<A, B>> {
  static Parses<std::pair<A, B>> readsPrec(int p, ReadCursor at) {
    Parses<std::tuple<A, B>> got = readTuple<A, B>(p, at);
    Parses<std::pair<A, B>> out;
    out.reserve(got.size());
    for (auto& [t, rest] : got)
      out.emplace_back(std::pair<A, B>(std::move(std::get<0>(t)), std::move(std::get<1>(t))), rest);
    return out;
  }
};
template <class... Ts>
  requires(sizeof...(Ts) >= 2)
struct Read<std::tuple<Ts...>> {
  static Parses<std::tuple<Ts...>> readsPrec(int p, ReadCursor at) { return readTuple<Ts...>(p, at); }
};
template <class T>
struct Read<NonEmpty<T>> {
  static Parses<NonEmpty<T>> readsPrec(int p, ReadCursor at) {
    using N = NonEmpty<T>;
    return parens<N>(p, at, [](int p, ReadCursor c) {
      return readInfixCon<N, T, std::vector<T>>(p, c, 5, ":|", [](T h, std::vector<T> t) {
        return N{std::move(h), std::move(t)};
      });
    });
  }
};

}  // namespace platform
