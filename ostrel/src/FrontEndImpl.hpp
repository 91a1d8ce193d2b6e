// The front ends' operations, written once over the input kind; each front
// end's source instantiates them for its own kind.
#pragma once

#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine.hpp>
#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>
#include <Text/Regex/ZOVI/TNFA.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <Text/Regex/ZOVI/detail/FrontEnd.hpp>

#include "Refusal.hpp"
#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::detail {
namespace fe {

using Span = std::pair<std::int64_t, std::int64_t>;

// ---- what differs between the kinds ----------------------------------------------------

/// How makeRegex and its kin compile: as compile does (characters), through
/// the character front end's compile (bytes, text), or by the sequence's own
/// steps (NFA, then DFA).
enum class Maker { Own, ViaCharacters, ThroughNfa };
/// How matchAllText cuts: from the whole input, by one walk that drops only
/// the distance from the previous match (lazy kinds), or through storage
/// offsets found in one forward pass (strict text).
enum class Cut { Whole, Walk, Storage };

template <class S>
struct Kind;
template <>
struct Kind<std::u32string_view> {
  static constexpr const char* module = "Text.Regex.ZOVI.String";
  static constexpr Maker maker = Maker::Own;
  static constexpr Cut cut = Cut::Whole;
  static std::u32string chars(std::u32string_view p) { return std::u32string(p); }
};
template <>
struct Kind<platform::Seq<char32_t>> {
  static constexpr const char* module = "Text.Regex.ZOVI.Sequence";
  static constexpr Maker maker = Maker::ThroughNfa;
  static constexpr Cut cut = Cut::Whole;
  static std::u32string chars(const platform::Seq<char32_t>& p) { return std::u32string(p.begin(), p.end()); }
};
template <>
struct Kind<platform::ByteString> {
  static constexpr const char* module = "Text.Regex.ZOVI.ByteString";
  static constexpr Maker maker = Maker::ViaCharacters;
  static constexpr Cut cut = Cut::Whole;
  static std::u32string chars(const platform::ByteString& p) { return std::u32string(p.data(), p.data() + p.length()); }
};
template <>
struct Kind<platform::LazyByteString> {
  static constexpr const char* module = "Text.Regex.ZOVI.ByteString.Lazy";
  static constexpr Maker maker = Maker::ViaCharacters;
  static constexpr Cut cut = Cut::Walk;
  static std::u32string chars(const platform::LazyByteString& p) {
    std::u32string out;
    for (const platform::ByteString& c : p.toChunks()) out.append(c.data(), c.data() + c.length());
    return out;
  }
};
template <>
struct Kind<platform::Text> {
  static constexpr const char* module = "Text.Regex.ZOVI.Text";
  static constexpr Maker maker = Maker::ViaCharacters;
  static constexpr Cut cut = Cut::Storage;
  static std::u32string chars(const platform::Text& p) { return p.unpack(); }
};
template <>
struct Kind<platform::LazyText> {
  static constexpr const char* module = "Text.Regex.ZOVI.Text.Lazy";
  static constexpr Maker maker = Maker::ViaCharacters;
  static constexpr Cut cut = Cut::Walk;
  static std::u32string chars(const platform::LazyText& p) { return p.unpack(); }
};

// ---- compiling ---------------------------------------------------------------------------

using Parsed = platform::Either<std::string, ReadRegex::ParseResult>;

/// The parse of `chars`, or the failure text naming `module`.
inline Parsed parseFor(const char* module, std::u32string_view chars) {
  auto p = ReadRegex::parseRegex(chars);
  if (p.isLeft()) return platform::Left("parseRegex for " + std::string(module) + " failed:" + platform::show(p.left()));
  return platform::Right(std::move(p.right()));
}

/// The Regex of `chars`, or the parse failure naming `module`; a pattern
/// the compiler refuses raises its Refusal.
inline platform::Either<std::string, Regex> compileChars(const char* module, std::u32string_view chars,
                                                         const CompOption& c, const ExecOption& e) {
  Parsed p = parseFor(module, chars);
  if (p.isLeft()) return platform::Left(std::move(p.left()));
  return platform::Right(ZOVI::patternToRegex(p.right(), c, e));
}

/// The RegexMaker methods' compile, by the kind's Maker; a refusal raises.
template <class S>
platform::Either<std::string, Regex> compileForMakerRaising(const CompOption& c, const ExecOption& e,
                                                            Arg<S> pattern) {
  using K = Kind<S>;
  if constexpr (K::maker == Maker::Own) {
    return compileChars(K::module, K::chars(pattern), c, e);
  } else if constexpr (K::maker == Maker::ViaCharacters) {
    return compileChars(Kind<std::u32string_view>::module, K::chars(pattern), c, e);
  } else {
    Parsed p = parseFor(K::module, K::chars(pattern));
    if (p.isLeft()) return platform::Left(std::move(p.left()));
    auto [start, states, tags, groups] = TNFA::patternToNFAUnpacked(c, p.right());
    ZOVI::detail::checkAttemptWidth(p.right().first);
    auto f = ZOVI::nfaToDFAUnpacked(start, states, tags, groups, c, e);
    return platform::Right(Regex{std::get<0>(f), std::get<1>(f), std::get<2>(f), std::get<3>(f),
                                 std::move(std::get<4>(f)), std::move(std::get<5>(f)), std::move(std::get<6>(f)),
                                 std::get<7>(f), std::get<8>(f), std::get<9>(f)});
  }
}

/// `compiling()`, a refusal's text given as the Left.
template <class Compiling>
platform::Either<std::string, Regex> refusalAsLeft(Compiling&& compiling) {
  try {
    return compiling();
  } catch (const Refusal& r) {
    return platform::Left(r.text());
  }
}

// ---- cutting texts -----------------------------------------------------------------------

template <class S>
using E = platform::Extract<S>;

/// Cuts from the whole input.
template <class S>
class WholeCutter {
 public:
  explicit WholeCutter(Arg<S> s) : s_(s) {}
  void enter(const MatchArray&, bool) {}
  void leave(const MatchArray&) {}
  S text(const Span& sp) { return E<S>::extract(sp, s_); }
  S before(std::int64_t o) { return E<S>::before(o, s_); }
  S after(std::int64_t e) { return E<S>::after(e, s_); }

 private:
  Arg<S> s_;
};

/// The lazy kinds' walk: keeps the rest of the input from the end of the
/// previous whole match, so each step drops only the distance from there.
template <class S>
class WalkCutter {
 public:
  explicit WalkCutter(Arg<S> s) : rest_(s) {}
  void enter(const MatchArray&, bool) {}
  void leave(const MatchArray& m) {
    const Span w = m.unsafeAt(0);
    const std::int64_t end = w.first + w.second;
    if (end - pos_ > 0) rest_ = E<S>::after(end - pos_, rest_);
    pos_ = end;
  }
  S text(const Span& sp) {
    if (sp.second <= 0) return E<S>::empty();
    const std::int64_t skip = sp.first - pos_;
    return E<S>::before(sp.second, skip > 0 ? E<S>::after(skip, rest_) : rest_);
  }

 private:
  std::int64_t pos_ = 0;
  S rest_;
};

/// Strict text: character offsets become storage offsets in one forward
/// pass over the text (matches come in order, and a match's groups lie
/// inside it); every text is a view of the input's storage.
class StorageCutter {
 public:
  explicit StorageCutter(const platform::Text& s) : s_(s) {}
  void enter(const MatchArray& m, bool edges) {
    marks_.clear();
    const std::int64_t n = m.count();
    for (std::int64_t k = 0; k < n; ++k) {
      const Span sp = m.unsafeAt(k);
      if (sp.second > 0) {
        marks_.emplace_back(std::max<std::int64_t>(sp.first, 0), 0);
        marks_.emplace_back(std::max<std::int64_t>(sp.first, 0) + sp.second, 0);
      }
    }
    if (edges) {
      const Span w = m.unsafeAt(0);
      marks_.emplace_back(std::max<std::int64_t>(w.first, 0), 0);
      marks_.emplace_back(std::max<std::int64_t>(w.first + w.second, 0), 0);
    }
    std::sort(marks_.begin(), marks_.end());
    marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
    for (auto& [ch, byte] : marks_) byte = advance(ch);
  }
  void leave(const MatchArray&) {}
  platform::Text text(const Span& sp) {
    if (sp.second <= 0) return {};
    const std::int64_t from = byteAt(std::max<std::int64_t>(sp.first, 0));
    return slice(from, byteAt(std::max<std::int64_t>(sp.first, 0) + sp.second));
  }
  platform::Text before(std::int64_t o) { return o <= 0 ? platform::Text() : slice(0, byteAt(o)); }
  platform::Text after(std::int64_t e) { return e <= 0 ? s_ : slice(byteAt(e), s_.codeUnits()); }

 private:
  // The byte where character k begins (the end when the text is shorter).
  std::int64_t advance(std::int64_t k) {
    if (k < ch_) ch_ = byte_ = 0;  // never for the engines' ordered matches
    const std::uint8_t* p = s_.data();
    const std::int64_t len = s_.codeUnits();
    while (ch_ < k && byte_ < len) {
      const std::uint8_t b = p[byte_];
      byte_ += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      ++ch_;
    }
    return std::min(byte_, len);
  }
  std::int64_t byteAt(std::int64_t k) const {
    auto it = std::lower_bound(marks_.begin(), marks_.end(), std::pair<std::int64_t, std::int64_t>(k, 0),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    return it->second;  // every offset asked for was marked by enter
  }
  platform::Text slice(std::int64_t from, std::int64_t to) const {
    return platform::Text::fromArray(s_.array(), s_.offset() + from, to - from);
  }

  const platform::Text& s_;
  std::int64_t ch_ = 0, byte_ = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> marks_;  // (character, byte), ascending
};

template <class S>
struct OnceCutterOf {
  using type = WholeCutter<S>;
};
template <>
struct OnceCutterOf<platform::Text> {
  using type = StorageCutter;
};
template <class S>
struct AllCutterOf {
  using type = std::conditional_t<Kind<S>::cut == Cut::Walk, WalkCutter<S>, typename OnceCutterOf<S>::type>;
};

template <class S, class Cutter>
MatchTextArray<S> textsOf(const MatchArray& m, Cutter& cut, bool edges) {
  cut.enter(m, edges);
  std::vector<std::pair<S, Span>> elems;
  const std::int64_t n = m.count();
  elems.reserve(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) {
    const Span sp = m.unsafeAt(k);
    elems.emplace_back(sp.second <= 0 ? E<S>::empty() : cut.text(sp), sp);
  }
  return Data::Array::Base::listArray<MatchTextArray<S>>(m.bounds(), elems);
}

}  // namespace fe

// ---- the operations --------------------------------------------------------------------------

template <class S>
platform::Either<std::string, Regex> FrontEnd<S>::compile(const CompOption& c, const ExecOption& e, Arg<S> pattern) {
  return fe::refusalAsLeft([&] { return fe::compileChars(fe::Kind<S>::module, fe::Kind<S>::chars(pattern), c, e); });
}

template <class S>
platform::Either<std::string, Regex> FrontEnd<S>::compileForMaker(const CompOption& c, const ExecOption& e,
                                                                  Arg<S> pattern) {
  return fe::refusalAsLeft([&] { return fe::compileForMakerRaising<S>(c, e, pattern); });
}

template <class S>
Regex FrontEnd<S>::makeRegexOpts(const CompOption& c, const ExecOption& e, Arg<S> pattern) {
  // Every failure, a refusal of the compiler as well as a parse error, is
  // the one MakeRegexError, its reason the text the M forms hand to fail.
  auto r = compileForMaker(c, e, pattern);
  if (r.isLeft()) {
    std::string reason = std::move(r.left());
    if constexpr (fe::Kind<S>::maker == fe::Maker::Own) {
      // common_error's text for this module
      const std::string module = fe::Kind<S>::module;
      std::string text = "Explict error in module " + module + " : " + module + " died: " + reason;
      throw MakeRegexError(std::move(text), std::move(reason));
    } else {
      throw MakeRegexError(std::move(reason));
    }
  }
  return std::move(r.right());
}

template <class S>
std::optional<MatchArray> FrontEnd<S>::matchOnce(const Regex& r, Arg<S> s) {
  return RirIZO::Engine::firstMatch(r, 0, U'\n', s);
}

/// Every batch of `ms` in order to `use`, each let go once read, so that a
/// long list is never held whole.
template <class Use>
void eachBatch(RirIZO::MatchList ms, Use&& use) {
  for (;;) {
    const RirIZO::MatchList::Batch& b = ms.batch();
    if (!b.rest) return;
    use(b.matches);
    RirIZO::MatchList next = *b.rest;
    ms = std::move(next);
  }
}

template <class S>
std::vector<MatchArray> FrontEnd<S>::matchAll(const Regex& r, Arg<S> s) {
  std::vector<MatchArray> out;
  eachBatch(RirIZO::Engine::execMatch(r, 0, U'\n', s),
            [&](const std::vector<MatchArray>& ms) { out.insert(out.end(), ms.begin(), ms.end()); });
  return out;
}

template <class S>
std::int64_t FrontEnd<S>::matchCount(const Regex& r, Arg<S> s) {
  static constexpr ExecOption noCapture{false};
  std::int64_t n = 0;
  RirIZO::Engine::eachWholeMatch(Common::setExecOpts(noCapture, r), 0, U'\n', s,
                                 [&n](Common::Position, std::int64_t) { ++n; });
  return n;
}

template <class S>
bool FrontEnd<S>::matchTest(const Regex& r, Arg<S> s) {
  return RirIZO::Tester::matchTest(r, s);
}

template <class S>
std::vector<MatchTextArray<S>> FrontEnd<S>::matchAllText(const Regex& r, Arg<S> s) {
  typename fe::AllCutterOf<S>::type cut(s);
  std::vector<MatchTextArray<S>> out;
  const RirIZO::MatchList ms = RirIZO::Engine::execMatch(r, 0, U'\n', s);
  for (const RirIZO::MatchList::Batch* b = &ms.batch(); !b->matches.empty(); b = &b->rest->batch())
    for (const MatchArray& m : b->matches) {
      out.push_back(fe::textsOf<S>(m, cut, false));
      cut.leave(m);
    }
  return out;
}

template <class S>
std::optional<MatchOnceText<S>> FrontEnd<S>::matchOnceText(const Regex& r, Arg<S> s) {
  const std::optional<MatchArray> m = matchOnce(r, s);
  if (!m) return std::nullopt;
  typename fe::OnceCutterOf<S>::type cut(s);
  MatchTextArray<S> texts = fe::textsOf<S>(*m, cut, true);
  const fe::Span w = m->unsafeAt(0);
  return MatchOnceText<S>(cut.before(w.first), std::move(texts), cut.after(w.first + w.second));
}

template <class S>
std::optional<Regexec<S>> FrontEnd<S>::regexec(const Regex& r, Arg<S> s) {
  std::optional<MatchOnceText<S>> t = matchOnceText(r, s);
  if (!t) return std::nullopt;
  const MatchTextArray<S>& texts = std::get<1>(*t);
  std::vector<S> groups;
  for (std::int64_t k = 1; k < texts.count(); ++k) groups.push_back(texts.unsafeAt(k).first);
  return Regexec<S>(std::move(std::get<0>(*t)), texts.unsafeAt(0).first, std::move(std::get<2>(*t)), std::move(groups));
}

template <class S>
std::optional<S> FrontEnd<S>::firstMatch(const Regex& r, Arg<S> s) {
  const std::optional<MatchArray> m = matchOnce(r, s);
  if (!m) return std::nullopt;
  const fe::Span w = m->unsafeAt(0);
  if (w.second <= 0) return fe::E<S>::empty();
  typename fe::OnceCutterOf<S>::type cut(s);
  cut.enter(*m, false);
  return cut.text(w);
}

}  // namespace Text::Regex::ZOVI::detail
