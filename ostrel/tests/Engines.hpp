// Compiling and running patterns for the engine tests, a small independent
// matcher for generated patterns, and an input whose reads can be counted.
#pragma once

#include "Inputs.hpp"

#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel_test {

using Text::Regex::ZOVI::Common::CompOption;
using Text::Regex::ZOVI::Common::Regex;
using Span = std::pair<std::int64_t, std::int64_t>;
using Spans = std::vector<Span>;

inline constexpr CompOption kSingle{true, false, true, true, false};
inline constexpr CompOption kMulti{true, true, true, true, false};

inline Regex compile(std::u32string_view p, const CompOption& o = kSingle, bool capture = true) {
  auto r = Text::Regex::ZOVI::ReadRegex::parseRegex(p);
  if (!r.isRight()) throw std::runtime_error("no parse: " + platform::show(std::u32string(p)));
  return Text::Regex::ZOVI::ZOVI::patternToRegex(r.right(), o, Text::Regex::ZOVI::Common::ExecOption{capture});
}

// ---- a small independent matcher for generated patterns -------------------------------------

// A pattern over 'a' and 'b' (and, when asked for, the line anchors), with
// the set of ends reachable from a start.
struct Node {
  enum Kind { Char, Cat, Alt, Star, Opt, Bol, Eol } kind;
  char32_t c = 0;
  std::shared_ptr<Node> x, y;
};
using NodeP = std::shared_ptr<Node>;

// Anchors are leaves and are never repeated (a repeated anchor adds nothing
// but parser corner cases).
inline NodeP gen(std::mt19937& g, int depth, bool anchors = false) {
  auto n = std::make_shared<Node>();
  const int k = depth <= 0 ? 0 : static_cast<int>(g() % 5);
  n->kind = static_cast<Node::Kind>(k);
  if (k == Node::Char) {
    n->c = U"ab"[g() % 2];
    if (anchors && g() % 3 == 0) n->kind = g() % 2 ? Node::Bol : Node::Eol;
  }
  if (k == Node::Cat || k == Node::Alt) {
    n->x = gen(g, depth - 1, anchors);
    n->y = gen(g, depth - 1, anchors);
  }
  if (k == Node::Star || k == Node::Opt) n->x = gen(g, depth - 1, false);
  return n;
}
inline std::u32string text(const NodeP& n) {
  switch (n->kind) {
    case Node::Char: return std::u32string(1, n->c);
    case Node::Bol: return U"^";
    case Node::Eol: return U"$";
    case Node::Cat: return U"(" + text(n->x) + U")(" + text(n->y) + U")";
    case Node::Alt: return U"(" + text(n->x) + U")|(" + text(n->y) + U")";
    case Node::Star: return U"(" + text(n->x) + U")*";
    case Node::Opt: return U"(" + text(n->x) + U")?";
  }
  return {};
}
// Generated patterns, each with `perPattern` inputs of fewer than `maxLength`
// elements drawn from `letters`, always the same for one seed.
struct Generated {
  NodeP pattern;
  std::vector<std::u32string> inputs;
};
inline std::vector<Generated> generated(std::uint32_t seed, int patterns, std::u32string_view letters, std::size_t maxLength,
                                        bool anchors = false, int perPattern = 4) {
  std::mt19937 g(seed);
  std::vector<Generated> out;
  for (int round = 0; round < patterns; ++round) {
    Generated one{gen(g, 1 + static_cast<int>(g() % 4), anchors), {}};
    for (int k = 0; k < perPattern; ++k) {
      std::u32string s;
      for (std::size_t len = g() % maxLength; len > 0; --len) s += letters[g() % letters.size()];
      one.inputs.push_back(s);
    }
    out.push_back(std::move(one));
  }
  return out;
}

// Single-line: ^ at 0 and $ at the end only; multi-line also after and
// before a newline.
inline std::set<std::size_t> ends(const NodeP& n, const std::u32string& s, std::size_t i, bool multiline = false) {
  switch (n->kind) {
    case Node::Char: return i < s.size() && s[i] == n->c ? std::set<std::size_t>{i + 1} : std::set<std::size_t>{};
    case Node::Bol:
      return i == 0 || (multiline && s[i - 1] == U'\n') ? std::set<std::size_t>{i} : std::set<std::size_t>{};
    case Node::Eol:
      return i == s.size() || (multiline && s[i] == U'\n') ? std::set<std::size_t>{i} : std::set<std::size_t>{};
    case Node::Cat: {
      std::set<std::size_t> out;
      for (std::size_t j : ends(n->x, s, i, multiline)) out.merge(ends(n->y, s, j, multiline));
      return out;
    }
    case Node::Alt: {
      auto out = ends(n->x, s, i, multiline);
      out.merge(ends(n->y, s, i, multiline));
      return out;
    }
    case Node::Opt: {
      auto out = ends(n->x, s, i, multiline);
      out.insert(i);
      return out;
    }
    case Node::Star: {
      std::set<std::size_t> out{i}, todo{i};
      while (!todo.empty()) {
        const std::size_t j = *todo.begin();
        todo.erase(todo.begin());
        for (std::size_t e : ends(n->x, s, j, multiline))
          if (out.insert(e).second) todo.insert(e);
      }
      return out;
    }
  }
  return {};
}
// The furthest j for which s[i, j) still begins some word of the pattern:
// past j no attempt begun at i can match. Exact without anchors (whose
// languages are never empty); with them it may say further, never less.
inline std::size_t viable(const NodeP& n, const std::u32string& s, std::size_t i, bool multiline = false) {
  switch (n->kind) {
    case Node::Char: return i < s.size() && s[i] == n->c ? i + 1 : i;
    case Node::Cat: {
      std::size_t out = viable(n->x, s, i, multiline);
      for (std::size_t j : ends(n->x, s, i, multiline)) out = std::max(out, viable(n->y, s, j, multiline));
      return out;
    }
    case Node::Alt: return std::max(viable(n->x, s, i, multiline), viable(n->y, s, i, multiline));
    case Node::Opt: return viable(n->x, s, i, multiline);
    case Node::Star: {
      std::size_t out = i;
      for (std::size_t j : ends(n, s, i, multiline)) out = std::max(out, viable(n->x, s, j, multiline));
      return out;
    }
    case Node::Bol:
    case Node::Eol: return i;
  }
  return i;
}
// Leftmost-longest scan: after a non-empty match the next may begin where it
// ended (also empty), after an empty one only one element later.
inline Spans reference(const NodeP& n, const std::u32string& s, bool multiline = false) {
  Spans out;
  for (std::size_t i = 0; i <= s.size();) {
    const auto e = ends(n, s, i, multiline);
    if (e.empty()) {
      ++i;
      continue;
    }
    const std::size_t last = *e.rbegin();
    out.push_back({static_cast<std::int64_t>(i), static_cast<std::int64_t>(last - i)});
    i = last > i ? last : i + 1;
  }
  return out;
}

// ---- an input whose reads are seen ----------------------------------------------------------

// A lazy byte string of one-byte chunks, each produced by its own deferred
// step that marks element i as read (the step at s.size() is the end).
struct CountedInput {
  std::shared_ptr<std::vector<int>> produced;
  platform::LazyByteString input;
  // How many elements (and the end, counted as one more) have been pulled.
  std::size_t reads() const {
    std::size_t n = 0;
    for (int k : *produced) n += k > 0 ? 1 : 0;
    return n;
  }
  bool eachAtMostOnce() const {
    for (int k : *produced)
      if (k > 1) return false;
    return true;
  }
};
inline platform::LazyByteString countedFrom(std::shared_ptr<const std::u32string> s, std::shared_ptr<std::vector<int>> produced,
                                            std::size_t i) {
  return platform::LazyByteString::defer([s, produced, i]() -> platform::LazyByteString {
    ++(*produced)[i];
    if (i == s->size()) return platform::LazyByteString();
    return platform::LazyByteString::chunk(bytesOf(s->substr(i, 1)), countedFrom(s, produced, i + 1));
  });
}
inline CountedInput counted(const std::u32string& s) {
  auto produced = std::make_shared<std::vector<int>>(s.size() + 1, 0);
  return {produced, countedFrom(std::make_shared<const std::u32string>(s), produced, 0)};
}

// Reads the matches of `ms` batch by batch from a counted input of `s` and
// checks that no element is pulled twice and that when a batch arrives the
// input has been pulled no further than one element past the last point an
// attempt begun at or before its last match could still go on (the element
// that ends that attempt has to be seen). `front` limits the attempts to the
// one begun at 0.
inline void expectReadsBounded(const NodeP& n, const std::u32string& s, const CountedInput& c,
                               const Text::Regex::ZOVI::RirIZO::MatchList& ms, bool front = false, bool multiline = false) {
  const auto label = [&] { return platform::show(text(n)) + " on " + platform::show(s); };
  const Text::Regex::ZOVI::RirIZO::MatchList* at = &ms;
  while (true) {
    const auto& b = at->batch();
    if (!b.matches.empty()) {
      const auto last = static_cast<std::size_t>(b.matches.back().unsafeAt(0).first);
      std::size_t reach = 0;
      for (std::size_t t = 0; t <= (front ? 0 : last); ++t) reach = std::max(reach, viable(n, s, t, multiline));
      EXPECT_LE(c.reads(), std::min(reach, s.size()) + 1) << label() << ", batch ending with the match at " << last;
    }
    if (!b.rest) break;
    at = &*b.rest;
  }
  EXPECT_LE(c.reads(), s.size() + 1) << label();
  EXPECT_TRUE(c.eachAtMostOnce()) << label();
}

}  // namespace ostrel_test
