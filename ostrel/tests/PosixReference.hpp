// A small, slow and independent matcher for the patterns the differential
// test generates: every way the pattern matches from a start, with the
// groups of each, found by plain enumeration. It knows nothing of tags or
// automata; it only spells out what each piece of syntax accepts.
#pragma once

#include <bitset>
#include <cctype>
#include <cstdint>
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
  // Another: a negated bracket ignores the classes written after its first
  // element.
  bool negatedDropsLaterClasses = false;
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
    while (at_ < text_.size() && peek() != '|' && peek() != ')') n.kids.push_back(piece());
    return n;
  }
  Node piece() {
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
    for (bool firstElement = true; peek() != ']'; firstElement = false) {
      if (text_.compare(at_, 2, "[:") == 0) {
        const std::size_t stop = text_.find(":]", at_);
        const std::string name(text_.substr(at_ + 2, stop - at_ - 2));
        at_ = stop + 2;
        if (n.negated && !firstElement && o_.negatedDropsLaterClasses) continue;
        for (int k = 0; k < 128; ++k) {
          const bool in = name == "alpha" ? std::isalpha(k) : name == "lower" ? std::islower(k) : name == "upper" ? std::isupper(k)
                          : name == "space" ? std::isspace(k) : name == "digit" ? std::isdigit(k) : false;
          if (in) n.set.set(static_cast<std::size_t>(k));
        }
      } else if (at_ + 2 < text_.size() && text_[at_ + 1] == '-' && text_[at_ + 2] != ']') {
        for (int k = text_[at_]; k <= text_[at_ + 2]; ++k) n.set.set(static_cast<std::size_t>(k));
        at_ += 3;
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
        // Iterations that move on, and at most one empty one, which stands
        // for any number of them. Every iteration starts with the groups
        // inside the body unset.
        std::set<std::pair<Outcome, int>> todo{{{i, g}, 0}}, seen = todo;
        while (!todo.empty()) {
          const auto [at, k] = *todo.begin();
          todo.erase(todo.begin());
          if (k >= n.min) out.insert(at);
          if (n.max >= 0 && k >= n.max) continue;
          Spans fresh = at.groups;
          for (int x : n.inner) fresh[static_cast<std::size_t>(x)] = {-1, 0};
          for (const Outcome& o : run(n.kids[0], s, at.end, fresh)) {
            if (o.end == at.end) {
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

  std::string_view text_;
  Options o_;
  std::size_t at_ = 0;
  int groups_ = 0;
  Node root_;
};

}  // namespace ostrel_reference
