// A small, slow and independent matcher for the patterns the differential
// test generates: every way the pattern matches from a start, with the
// groups of each, found by plain enumeration. It knows nothing of tags or
// automata; it only spells out what each bit of syntax accepts.
#pragma once

#include <bitset>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel_reference {

// (offset, length) per group, (-1, 0) for none, as the engines report them.
using Span = std::pair<std::int64_t, std::int64_t>;
using Spans = std::vector<Span>;

struct Options {
  bool multiline = false;
  bool caseless = false;
  // A deliberately wrong reading, to recognise a peer that has it: negated
  // brackets match the newline also in multiline mode.
  bool negatedTakesNewline = false;
  // Another: a negated bracket ignores a range or class whose lowest
  // character an earlier element already excludes.
  bool negatedDropsOverlaps = false;
};

struct Node {
  enum Kind { Alt, Cat, Rep, Group, Char, Dot, Set, Bol, Eol } kind = Alt;
  std::vector<Node> kids;
  int min = 0, max = -1;  // Rep; -1: no upper bound
  int group = 0;          // Group
  char c = 0;             // Char
  std::bitset<128> set;   // Set
  bool negated = false;   // Set
  std::vector<int> inner; // Rep, Group: every group inside (Group: itself too)
};

inline Node make(Node::Kind k) {
  Node n;
  n.kind = k;
  return n;
}

// One way of matching: where it ends and the groups it leaves.
struct Outcome {
  std::size_t end;
  Spans groups;  // index 0 unused
  friend auto operator<=>(const Outcome&, const Outcome&) = default;
};

// The order of ways: a way is a tree of the subpatterns it matched, each
// with the length it took (its norm), addressed by the path to it (child k
// of a sequence, branch k of an alternation, iteration k of a repetition).
// Of two ways, the one with the longer norm at the first address in
// pre-order where they differ is preferred, a subpattern that a way lacks
// counting as shorter than any. So from left to right every subpattern is
// as long as possible, an earlier iteration before a later one, and the
// leftmost alternative that gives the length wins.
using Trace = std::map<std::vector<int>, std::int64_t>;
struct Way {
  Trace trace;
  Spans groups;
};
// Positive when `a` is preferred, negative when `b` is, 0 when they tie.
inline int prefer(const Trace& a, const Trace& b) {
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() || j != b.end()) {
    if (j == b.end() || (i != a.end() && i->first < j->first)) return 1;
    if (i == a.end() || j->first < i->first) return -1;
    if (i->second != j->second) return i->second > j->second ? 1 : -1;
    ++i, ++j;
  }
  return 0;
}

class Pattern {
 public:
  Pattern(std::string_view text, Options o) : text_(text), o_(o) {
    root_ = alternation();
    if (at_ != text_.size()) throw std::invalid_argument("reference: unread pattern text");
  }
  int groups() const { return groups_; }
  const Node& root() const { return root_; }

  // Every outcome of the whole pattern from `start` on `s`.
  std::set<Outcome> from(const std::string& s, std::size_t start) const {
    return run(root_, s, start, Spans(static_cast<std::size_t>(groups_) + 1, Span{-1, 0}));
  }
  // The groups of the preferred way of matching s[start, end), if any.
  std::optional<Spans> preferred(const std::string& s, std::size_t start, std::size_t end) const {
    const auto all = best(root_, s, start);
    const auto at = all.find(end);
    if (at == all.end()) return std::nullopt;
    return at->second.groups;
  }
  // The leftmost-longest whole match from `start` on, or none.
  std::optional<Span> first(const std::string& s, std::size_t start = 0) const {
    for (std::size_t i = start; i <= s.size(); ++i) {
      const auto all = from(s, i);
      if (all.empty()) continue;
      std::size_t e = i;
      for (const Outcome& o : all) e = std::max(e, o.end);
      return Span{static_cast<std::int64_t>(i), static_cast<std::int64_t>(e - i)};
    }
    return std::nullopt;
  }
  // Every whole match: after a match ending at e the next may begin at e,
  // after an empty one only one element later.
  std::vector<Span> scan(const std::string& s) const {
    std::vector<Span> out;
    for (std::size_t i = 0; i <= s.size();) {
      const auto m = first(s, i);
      if (!m) break;
      out.push_back(*m);
      const auto end = static_cast<std::size_t>(m->first + m->second);
      i = m->second > 0 ? end : end + 1;
    }
    return out;
  }

 private:
  // ---- parsing: only the syntax the generator writes
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  Node alternation() {
    Node n = make(Node::Alt);
    n.kids.push_back(branch());
    while (peek() == '|') {
      ++at_;
      n.kids.push_back(branch());
    }
    return n;
  }
  Node branch() {
    Node n = make(Node::Cat);
    while (at_ < text_.size() && peek() != '|' && peek() != ')') n.kids.push_back(term());
    return n;
  }
  Node term() {
    if (peek() == '^' || peek() == '$') return make(text_[at_++] == '^' ? Node::Bol : Node::Eol);
    Node a = atom();
    Node r = make(Node::Rep);
    switch (peek()) {
      case '*': r.min = 0, r.max = -1; break;
      case '+': r.min = 1, r.max = -1; break;
      case '?': r.min = 0, r.max = 1; break;
      case '{': {
        ++at_;
        r.min = number();
        r.max = r.min;
        if (peek() == ',') {
          ++at_;
          r.max = peek() == '}' ? -1 : number();
        }
        if (peek() != '}') throw std::invalid_argument("reference: bad bound");
        break;
      }
      default: return a;
    }
    ++at_;
    r.inner = a.inner;
    r.kids.push_back(std::move(a));
    return r;
  }
  int number() {
    int v = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) v = v * 10 + (text_[at_++] - '0');
    return v;
  }
  Node atom() {
    const char c = text_[at_++];
    if (c == '(') {
      Node g = make(Node::Group);
      g.group = ++groups_;
      g.kids.push_back(alternation());
      if (peek() != ')') throw std::invalid_argument("reference: missing )");
      ++at_;
      g.inner.push_back(g.group);
      collect(g.kids[0], g.inner);
      return g;
    }
    if (c == '.') return make(Node::Dot);
    if (c == '[') return bracket();
    Node n = make(Node::Char);
    n.c = c;
    return n;
  }
  static void collect(const Node& n, std::vector<int>& out) {
    if (n.kind == Node::Group) {
      out.insert(out.end(), n.inner.begin(), n.inner.end());
      return;
    }
    for (const Node& k : n.kids) collect(k, out);
  }
  Node bracket() {
    Node n = make(Node::Set);
    if (peek() == '^') {
      n.negated = true;
      ++at_;
    }
    const auto add = [&](const std::bitset<128>& element) {
      if (n.negated && o_.negatedDropsOverlaps)
        for (std::size_t k = 0; k < 128; ++k)
          if (element.test(k)) {
            if (n.set.test(k)) return;
            break;
          }
      n.set |= element;
    };
    while (peek() != ']') {
      std::bitset<128> element;
      if (text_.compare(at_, 2, "[:") == 0) {
        const std::size_t stop = text_.find(":]", at_);
        const std::string name(text_.substr(at_ + 2, stop - at_ - 2));
        at_ = stop + 2;
        for (int k = 0; k < 128; ++k) {
          const bool in = name == "alpha" ? std::isalpha(k) : name == "lower" ? std::islower(k) : name == "upper" ? std::isupper(k)
                          : name == "space" ? std::isspace(k) : name == "digit" ? std::isdigit(k) : false;
          if (in) element.set(static_cast<std::size_t>(k));
        }
        add(element);
      } else if (at_ + 2 < text_.size() && text_[at_ + 1] == '-' && text_[at_ + 2] != ']') {
        for (int k = text_[at_]; k <= text_[at_ + 2]; ++k) element.set(static_cast<std::size_t>(k));
        at_ += 3;
        add(element);
      } else {
        n.set.set(static_cast<unsigned char>(text_[at_++]));
      }
    }
    ++at_;
    return n;
  }

  // ---- matching
  bool takes(const Node& n, char c) const {
    const auto in = [&](char x) {
      const auto u = static_cast<unsigned char>(x);
      if (u >= 128) return false;
      if (n.kind == Node::Char) return x == n.c;
      return n.set.test(u);
    };
    const bool member = o_.caseless ? in(c) || in(static_cast<char>(std::tolower(c))) || in(static_cast<char>(std::toupper(c))) : in(c);
    switch (n.kind) {
      case Node::Dot: return !(o_.multiline && c == '\n');
      case Node::Char: return member;
      case Node::Set:
        if (!n.negated) return member;
        return !member && !(o_.multiline && !o_.negatedTakesNewline && c == '\n');
      default: return false;
    }
  }
  std::set<Outcome> run(const Node& n, const std::string& s, std::size_t i, const Spans& g) const {
    std::set<Outcome> out;
    switch (n.kind) {
      case Node::Char:
      case Node::Dot:
      case Node::Set:
        if (i < s.size() && takes(n, s[i])) out.insert({i + 1, g});
        break;
      case Node::Bol:
        if (i == 0 || (o_.multiline && s[i - 1] == '\n')) out.insert({i, g});
        break;
      case Node::Eol:
        if (i == s.size() || (o_.multiline && s[i] == '\n')) out.insert({i, g});
        break;
      case Node::Alt:
        for (const Node& k : n.kids) out.merge(run(k, s, i, g));
        break;
      case Node::Cat: {
        out.insert({i, g});
        for (const Node& k : n.kids) {
          std::set<Outcome> next;
          for (const Outcome& o : out) next.merge(run(k, s, o.end, o.groups));
          out = std::move(next);
        }
        break;
      }
      case Node::Group:
        for (Outcome o : run(n.kids[0], s, i, g)) {
          o.groups[static_cast<std::size_t>(n.group)] = {static_cast<std::int64_t>(i), static_cast<std::int64_t>(o.end - i)};
          out.insert(o);
        }
        break;
      case Node::Rep: {
        // Iterations that move on, and empty ones only as long as the
        // least count asks for them or as the last one. Every iteration
        // starts with the groups inside the body unset.
        std::set<std::pair<Outcome, int>> todo{{{i, g}, 0}}, seen = todo;
        while (!todo.empty()) {
          const auto [at, k] = *todo.begin();
          todo.erase(todo.begin());
          if (k >= n.min) out.insert(at);
          if (n.max >= 0 && k >= n.max) continue;
          Spans fresh = at.groups;
          for (int x : n.inner) fresh[static_cast<std::size_t>(x)] = {-1, 0};
          for (const Outcome& o : run(n.kids[0], s, at.end, fresh)) {
            // An empty iteration ends the repetition, unless more are
            // needed to reach the least count.
            if (o.end == at.end && k + 1 >= n.min) {
              out.insert(o);
              continue;
            }
            std::pair<Outcome, int> step{o, k + 1};
            if (seen.insert(step).second) todo.insert(step);
          }
        }
        break;
      }
    }
    return out;
  }

  // The preferred way for every end, from i. Keeping only the best way per
  // end (and, inside a sequence or repetition, per point reached) is sound:
  // whatever follows a point is the same for every way that reaches it and
  // comes later in pre-order.
  using Best = std::map<std::size_t, Way>;
  static void consider(Best& b, std::size_t end, Way w) {
    auto [at, fresh] = b.try_emplace(end, w);
    if (!fresh && prefer(w.trace, at->second.trace) > 0) at->second = std::move(w);
  }
  static void graft(Trace& into, int k, const Trace& from) {
    for (const auto& [address, norm] : from) {
      std::vector<int> a{k};
      a.insert(a.end(), address.begin(), address.end());
      into.emplace(std::move(a), norm);
    }
  }
  static std::int64_t length(std::size_t from, std::size_t to) { return static_cast<std::int64_t>(to - from); }
  Best best(const Node& n, const std::string& s, std::size_t i) const {
    const Spans blank(static_cast<std::size_t>(groups_) + 1, Span{-1, 0});
    const auto set = [](Spans& into, const Spans& from) {
      for (std::size_t k = 1; k < from.size(); ++k)
        if (from[k].first >= 0) into[k] = from[k];
    };
    Best out;
    switch (n.kind) {
      case Node::Char:
      case Node::Dot:
      case Node::Set:
      case Node::Bol:
      case Node::Eol:
        for (const Outcome& o : run(n, s, i, blank)) consider(out, o.end, Way{Trace{{{}, length(i, o.end)}}, blank});
        break;
      case Node::Alt:
        for (std::size_t k = 0; k < n.kids.size(); ++k)
          for (const auto& [e, w] : best(n.kids[k], s, i)) {
            Way v{Trace{{{}, length(i, e)}}, w.groups};
            graft(v.trace, static_cast<int>(k), w.trace);
            consider(out, e, std::move(v));
          }
        break;
      case Node::Group:
        for (const auto& [e, w] : best(n.kids[0], s, i)) {
          Way v{Trace{{{}, length(i, e)}}, w.groups};
          graft(v.trace, 0, w.trace);
          v.groups[static_cast<std::size_t>(n.group)] = {static_cast<std::int64_t>(i), length(i, e)};
          consider(out, e, std::move(v));
        }
        break;
      case Node::Cat: {
        Best at{{i, Way{{}, blank}}};
        for (std::size_t k = 0; k < n.kids.size(); ++k) {
          Best next;
          for (const auto& [p, w] : at)
            for (const auto& [e, x] : best(n.kids[k], s, p)) {
              Way v = w;
              graft(v.trace, static_cast<int>(k), x.trace);
              set(v.groups, x.groups);
              consider(next, e, std::move(v));
            }
          at = std::move(next);
        }
        for (auto& [e, w] : at) {
          w.trace.emplace(std::vector<int>{}, length(i, e));
          consider(out, e, std::move(w));
        }
        break;
      }
      case Node::Rep: {
        // Iterations by count; an empty one only as the first, or while
        // the least count asks for more.
        std::map<std::pair<int, std::size_t>, Way> at{{{0, i}, Way{{}, blank}}};
        while (!at.empty()) {
          auto [key, w] = *at.begin();
          at.erase(at.begin());
          const auto [k, p] = key;
          const auto finish = [&, i](std::size_t e, Way v) {
            v.trace.emplace(std::vector<int>{}, length(i, e));
            consider(out, e, std::move(v));
          };
          if (k >= n.min) finish(p, w);
          if (n.max >= 0 && k >= n.max) continue;
          for (const auto& [e, x] : best(n.kids[0], s, p)) {
            if (e == p && k > 0 && k >= n.min) continue;
            Way v = w;
            graft(v.trace, k, x.trace);
            for (int g : n.inner) v.groups[static_cast<std::size_t>(g)] = x.groups[static_cast<std::size_t>(g)];
            if (e == p && k + 1 >= n.min) {
              finish(p, std::move(v));
              continue;
            }
            auto [slot, fresh] = at.try_emplace({k + 1, e}, v);
            if (!fresh && prefer(v.trace, slot->second.trace) > 0) slot->second = std::move(v);
          }
        }
        break;
      }
    }
    return out;
  }

  std::string_view text_;
  Options o_;
  std::size_t at_ = 0;
  int groups_ = 0;
  Node root_;
};

}  // namespace ostrel_reference
