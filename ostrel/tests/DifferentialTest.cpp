// ostrel against two other POSIX matchers, the C library's regexec and TRE,
// on generated patterns of the extended syntax they all share: the first
// match with its groups, and every whole match of a scan.
//
// ostrel's answers are first checked against a small enumerating matcher
// (PosixReference.hpp): the whole matches and the scan must be its
// leftmost-longest ones, and the groups its preferred way of matching. A
// peer that answers otherwise is then either in a class of
// `knownDifferences` below, which says why this library answers as it does,
// or the test fails and prints the case.
//
// The cases come from a fixed seed; OSTREL_DIFF_PATTERNS raises the number
// of patterns (80 by default, three option sets and four inputs each) for a
// longer run, OSTREL_DIFF_SEED picks other cases.
#include <Text/Regex/ZOVI/String.hpp>
#include <gtest/gtest.h>

#include "Peers.hpp"
#include "PosixReference.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace differential_test {

namespace {

using namespace Text::Regex::ZOVI;
using ostrel_peer::Span;
using ostrel_peer::Spans;

// ---- the cases ------------------------------------------------------------------------------

// One of the three option sets, with the peers' flags that mean the same.
struct Mode {
  const char* name;
  Common::CompOption options;
  ostrel_peer::Flags flags;
  std::string_view letters;  // the input alphabet
};
constexpr Common::CompOption withMultiline(Common::CompOption o) {
  o.multiline = true;
  return o;
}
constexpr Common::CompOption caseless(Common::CompOption o) {
  o.caseSensitive = false;
  return o;
}
const Mode kModes[] = {
    {"default", Common::blankCompOpt, {false, false}, "aabbc"},
    {"multiline", withMultiline(Common::blankCompOpt), {true, false}, "aab\n\n"},
    {"caseless", caseless(Common::blankCompOpt), {false, true}, "abcAB"},
};

// Patterns over a, b, c (and A, B when case is ignored): literals, dot,
// brackets with ranges and classes, groups, alternation, the repetition
// marks, small bounds and the line anchors. Repetition marks follow atoms
// only: a repeated anchor, an empty group or an empty branch have no meaning
// the three matchers share.
class PatternGen {
 public:
  PatternGen(std::mt19937& g, bool upper) : g_(g), upper_(upper) {}

  std::string alternation(int depth) {
    std::string out = branch(depth);
    for (int k = pick(5) == 0 ? 1 + pick(2) : 0; k > 0; --k) out += "|" + branch(depth);
    return out;
  }

 private:
  int pick(int n) { return static_cast<int>(g_() % static_cast<unsigned>(n)); }

  std::string branch(int depth) {
    std::string out;
    for (int k = 1 + pick(3); k > 0; --k) out += term(depth);
    return out;
  }
  std::string term(int depth) {
    switch (pick(14)) {
      case 0: return "^";
      case 1: return "$";
      default: break;
    }
    std::string a = atom(depth);
    switch (pick(12)) {
      case 0:
      case 1: return a + "*";
      case 2: return a + "+";
      case 3:
      case 4: return a + "?";
      case 5: return a + bound();
      default: return a;
    }
  }
  std::string bound() {
    const int m = pick(3);
    switch (pick(3)) {
      case 0: return "{" + std::to_string(m) + "}";
      case 1: return "{" + std::to_string(m) + ",}";
      default: return "{" + std::to_string(m) + "," + std::to_string(m + pick(3)) + "}";
    }
  }
  std::string atom(int depth) {
    const int k = pick(20);
    if (depth > 0 && k < 6) return "(" + alternation(depth - 1) + ")";
    if (k < 8) return ".";
    if (k < 11) return bracket();
    return std::string(1, letter());
  }
  char letter() {
    static constexpr std::string_view lower = "aabbc", mixed = "abcAB";
    const std::string_view from = upper_ ? mixed : lower;
    return from[static_cast<std::size_t>(pick(static_cast<int>(from.size())))];
  }
  std::string bracket() {
    static const char* const elements[] = {"a-b", "b-c", "A-B", "[:alpha:]", "[:lower:]", "[:upper:]", "[:space:]", "[:digit:]"};
    std::string out = pick(3) == 0 ? "[^" : "[";
    for (int k = 1 + pick(2); k > 0; --k) out += pick(2) ? std::string(1, letter()) : elements[pick(8)];
    return out + "]";
  }

  std::mt19937& g_;
  bool upper_;
};

struct Case {
  const Mode* mode;
  std::string pattern;
  std::vector<std::string> inputs;
};

std::vector<Case> generate(std::uint32_t seed, int patterns) {
  std::mt19937 g(seed);
  std::vector<Case> out;
  for (int round = 0; round < patterns; ++round)
    for (const Mode& mode : kModes) {
      Case c{&mode, PatternGen(g, mode.flags.icase).alternation(1 + static_cast<int>(g() % 3)), {}};
      for (int k = 0; k < 4; ++k) {
        std::string s;
        for (std::size_t len = g() % 8; len > 0; --len) s += mode.letters[g() % mode.letters.size()];
        c.inputs.push_back(s);
      }
      out.push_back(std::move(c));
    }
  return out;
}

// ---- this library, through its front end for character strings ------------------------------

std::u32string wide(std::string_view s) { return std::u32string(s.begin(), s.end()); }

std::optional<Common::Regex> compileOurs(const std::string& pattern, const Common::CompOption& o) {
  auto r = String::compile(o, Common::ExecOption{true}, wide(pattern));
  if (!r.isRight()) return std::nullopt;
  return r.right();
}
Spans spansOf(const RirIZO::MatchArray& m) {
  Spans out;
  for (std::int64_t k = 0; k < m.count(); ++k) out.push_back(m.unsafeAt(k));
  return out;
}
// Every match; the first match, the count and the yes/no answer must say
// the same.
std::vector<Spans> runOurs(const Common::Regex& r, const std::string& s) {
  const std::u32string w = wide(s);
  std::vector<Spans> out;
  for (const auto& m : String::matchAll(r, w)) out.push_back(spansOf(m));
  const auto once = String::matchOnce(r, w);
  EXPECT_EQ(once ? std::optional<Spans>(spansOf(*once)) : std::nullopt,
            out.empty() ? std::nullopt : std::optional<Spans>(out[0]));
  EXPECT_EQ(String::matchCount(r, w), static_cast<std::int64_t>(out.size()));
  EXPECT_EQ(String::matchTest(r, w), !out.empty());
  return out;
}

// A peer's scan: after a match ending at e the next search begins at e, so
// that an empty match may follow it there; after an empty match one
// element further on.
std::vector<Span> scan(const ostrel_peer::Compiled& c, const std::string& s) {
  std::vector<Span> out;
  for (std::size_t from = 0; from <= s.size();) {
    const auto m = c.search(s, from, false);
    if (!m) break;
    const Span whole = m->at(0);
    out.push_back(whole);
    const auto end = static_cast<std::size_t>(whole.first + whole.second);
    from = whole.second > 0 ? end : end + 1;
  }
  return out;
}

struct Peer {
  const char* name;
  std::function<std::unique_ptr<ostrel_peer::Compiled>(const std::string&, ostrel_peer::Flags)> compile;
};

// ---- a peer's answers, in a child process under a time budget -----------------------------

// The C library's matcher can take exponential time on some patterns (it
// walks back through every way when it places the groups), so the peers
// answer in a child process; one that does not answer within the budget is
// stopped and reported, its pattern not compared.
struct PeerAnswers {
  std::size_t groups = 0;
  std::vector<std::optional<Spans>> first;  // per input
  std::vector<std::vector<Span>> scans;     // per input
};
std::vector<std::int64_t> encode(const ostrel_peer::Compiled& c, const std::vector<std::string>& inputs) {
  std::vector<std::int64_t> out{static_cast<std::int64_t>(c.groups())};
  for (const std::string& s : inputs) {
    const auto m = c.search(s, 0, true);
    out.push_back(m ? 1 : 0);
    if (m)
      for (const Span& g : *m) out.insert(out.end(), {g.first, g.second});
    const auto all = scan(c, s);
    out.push_back(static_cast<std::int64_t>(all.size()));
    for (const Span& g : all) out.insert(out.end(), {g.first, g.second});
  }
  return out;
}
PeerAnswers decode(const std::vector<std::int64_t>& v, std::size_t inputs) {
  PeerAnswers out;
  std::size_t at = 0;
  out.groups = static_cast<std::size_t>(v.at(at++));
  for (std::size_t k = 0; k < inputs; ++k) {
    if (v.at(at++)) {
      Spans m;
      for (std::size_t g = 0; g <= out.groups; ++g, at += 2) m.push_back({v.at(at), v.at(at + 1)});
      out.first.push_back(m);
    } else {
      out.first.push_back(std::nullopt);
    }
    std::vector<Span> all(static_cast<std::size_t>(v.at(at++)));
    for (Span& g : all) g = {v.at(at), v.at(at + 1)}, at += 2;
    out.scans.push_back(all);
  }
  return out;
}
enum class Answer { Given, Rejected, TooSlow };

// The answers of the peers to a list of jobs (a job: one peer, one pattern
// and its inputs), computed in order by one child process and read with a
// time budget per job. A job over budget gets TooSlow; the child is then
// stopped and a new one goes on with the next job. One fork per run (and
// per slow job): a fork of a sanitized process is costly.
struct Job {
  const Peer* peer;
  const std::string* pattern;
  ostrel_peer::Flags flags;
  const std::vector<std::string>* inputs;
};
class PeerAnswerer {
 public:
  explicit PeerAnswerer(std::vector<Job> jobs) : jobs_(std::move(jobs)) {}
  PeerAnswerer(const PeerAnswerer&) = delete;
  PeerAnswerer& operator=(const PeerAnswerer&) = delete;
  ~PeerAnswerer() { stop(); }

  // The answer to the next job, in job order.
  Answer next(PeerAnswers& out) {
    const std::size_t job = next_++;
    if (child_ < 0) start(job);
    std::vector<std::int64_t> v;
    if (!read(1, v) || !read(static_cast<std::size_t>(v[0]), v)) {
      stop();
      return Answer::TooSlow;
    }
    if (v.size() < 2 || v[1] < 0) return Answer::Rejected;
    out = decode(std::vector<std::int64_t>(v.begin() + 1, v.end()), jobs_[job].inputs->size());
    return Answer::Given;
  }

 private:
  void start(std::size_t from) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
      close(fds[0]);
      for (std::size_t j = from; j < jobs_.size(); ++j) {
        std::vector<std::int64_t> v{-1};
        if (const auto c = jobs_[j].peer->compile(*jobs_[j].pattern, jobs_[j].flags)) v = encode(*c, *jobs_[j].inputs);
        v.insert(v.begin(), static_cast<std::int64_t>(v.size()));
        const auto* p = reinterpret_cast<const char*>(v.data());
        for (std::size_t left = v.size() * sizeof(std::int64_t); left > 0;) {
          const ssize_t n = write(fds[1], p, left);
          if (n <= 0) _exit(1);
          p += n, left -= static_cast<std::size_t>(n);
        }
      }
      _exit(0);  // no leak check and no test teardown in the child
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  void stop() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    int status = 0;
    waitpid(child_, &status, 0);
    close(fd_);
    child_ = -1;
  }
  // Appends n numbers from the child, within the budget of one job.
  bool read(std::size_t n, std::vector<std::int64_t>& into) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<char> bytes(n * sizeof(std::int64_t));
    for (std::size_t got = 0; got < bytes.size();) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      const ssize_t k = ::read(fd_, bytes.data() + got, bytes.size() - got);
      if (k <= 0) return false;
      got += static_cast<std::size_t>(k);
    }
    const std::size_t at = into.size();
    into.resize(at + n);
    std::memcpy(into.data() + at, bytes.data(), bytes.size());
    return true;
  }

  std::vector<Job> jobs_;
  std::size_t next_ = 0;
  pid_t child_ = -1;
  int fd_ = -1;
};

// ---- comparison -----------------------------------------------------------------------------

std::string show(const Spans& s) {
  std::ostringstream o;
  o << '[';
  for (std::size_t k = 0; k < s.size(); ++k) o << (k ? "," : "") << '(' << s[k].first << ',' << s[k].second << ')';
  return o.str() + ']';
}
std::string show(const std::optional<Spans>& s) { return s ? show(*s) : "none"; }
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + '"';
}

// What one comparison saw.
struct Seen {
  std::string_view peer;
  const Mode& mode;
  const std::string& pattern;
  const ostrel_reference::Pattern& ref;
  const std::string& input;
  std::optional<Spans> ours, theirs;  // first match with groups
  std::vector<Span> oursScan, theirsScan;
  bool scanOnly;  // the first matches agree, the scans do not
  // The lowest group whose span differs, when the whole matches agree.
  std::optional<std::size_t> differingGroup() const {
    if (scanOnly || !ours || !theirs || ours->at(0) != theirs->at(0)) return std::nullopt;
    for (std::size_t k = 1; k < ours->size(); ++k)
      if ((*ours)[k] != (*theirs)[k]) return k;
    return std::nullopt;
  }
};

ostrel_reference::Options referenceOptions(const Mode& m) { return {m.options.multiline, !m.options.caseSensitive, false, false}; }

// Whether matching with the peer's reading of negated brackets gives the
// peer's whole match (or its scan, when only the scans differ).
bool matchesAs(const Seen& d, bool takesNewline, bool dropsOverlaps) {
  auto o = referenceOptions(d.mode);
  o.negatedTakesNewline = takesNewline;
  o.negatedDropsOverlaps = dropsOverlaps;
  const ostrel_reference::Pattern as(d.pattern, o);
  if (d.scanOnly) return as.scan(d.input) == d.theirsScan;
  const auto whole = d.theirs ? std::optional<Span>(d.theirs->at(0)) : std::nullopt;
  return whole != d.ref.first(d.input) && as.first(d.input) == whole;
}

// ---- structure of a pattern, read from the reference's tree --------------------------------

void visit(const ostrel_reference::Node& n, const std::function<void(const ostrel_reference::Node&)>& f) {
  f(n);
  for (const auto& k : n.kids) visit(k, f);
}
// The groups that a repetition repeats and that hold group g (g itself included).
std::vector<int> repeatedAround(const ostrel_reference::Pattern& p, int g) {
  std::vector<int> out;
  visit(p.root(), [&](const ostrel_reference::Node& n) {
    if (n.kind == ostrel_reference::Node::Rep && !n.kids[0].inner.empty() &&
        std::find(n.kids[0].inner.begin(), n.kids[0].inner.end(), g) != n.kids[0].inner.end())
      out.push_back(n.kids[0].group);
  });
  return out;
}
// Whether a ^ or $ stands inside a repetition.
bool anchorRepeated(const ostrel_reference::Pattern& p) {
  bool out = false;
  visit(p.root(), [&](const ostrel_reference::Node& n) {
    if (n.kind == ostrel_reference::Node::Rep)
      visit(n, [&](const ostrel_reference::Node& k) {
        out = out || k.kind == ostrel_reference::Node::Bol || k.kind == ostrel_reference::Node::Eol;
      });
  });
  return out;
}
bool isValidWay(const ostrel_reference::Pattern& p, const std::string& s, const Spans& m) {
  const auto start = static_cast<std::size_t>(m.at(0).first);
  for (const auto& o : p.from(s, start)) {
    if (o.end != start + static_cast<std::size_t>(m[0].second)) continue;
    if (std::equal(m.begin() + 1, m.end(), o.groups.begin() + 1)) return true;
  }
  return false;
}

// ---- the known differences -------------------------------------------------------------------

struct KnownDifference {
  const char* name;
  const char* why;
  std::function<bool(const Seen&)> applies;
};

const std::vector<KnownDifference>& knownDifferences() {
  static const std::vector<KnownDifference> table = {
      {"negated bracket and newline",
       "With multiline on, a negated bracket expression never matches a newline (as the dot does not): the newline is "
       "added to the characters it excludes. TRE's negated brackets still match a newline under REG_NEWLINE; the case "
       "is recognised by matching as TRE would, which then gives TRE's whole matches.",
       [](const Seen& d) {
         return d.peer == "tre" && d.mode.options.multiline && d.input.find('\n') != std::string::npos &&
                (matchesAs(d, true, false) || matchesAs(d, true, true));
       }},
      {"negated bracket with overlapping elements",
       "A bracket expression holds every character of every element, overlapping or not. In a negated bracket TRE "
       "drops a range or class whose lowest character an earlier element already excludes ([^a[:lower:]] and "
       "[^aa-c] exclude only a); the case is recognised by matching as TRE would, which then gives TRE's whole "
       "matches.",
       [](const Seen& d) { return d.peer == "tre" && matchesAs(d, false, true); }},
      {"continued search of TRE",
       "A scan goes on after a match with the character before it as context, so ^ holds there only after a newline "
       "in multiline mode. TRE sees only the rest of the input and can only be told REG_NOTBOL, under which it drops "
       "every match whose way passes a ^, even one it could skip; and it misses matches that pass an anchor (see "
       "\"anchor\"), which a scan meets at every offset. Its later matches of a pattern with an anchor differ.",
       [](const Seen& d) { return d.peer == "tre" && d.scanOnly && d.pattern.find_first_of("^$") != std::string::npos; }},
      {"anchor",
       "An anchor in an alternative, a group or a repetition is a test like any other: the whole match is the "
       "leftmost-longest over every way of matching (checked by a plain enumeration of every way), however many "
       "anchors a way passes or skips. The peer misses, moves or shortens such matches.",
       [](const Seen& d) {
         const auto whole = d.theirs ? std::optional<Span>(d.theirs->at(0)) : std::nullopt;
         return !d.scanOnly && whole != d.ref.first(d.input) && d.pattern.find_first_of("^$") != std::string::npos;
       }},
      {"continued search of the C library",
       "A scan goes on after a match with the character before it as context. The C library's search begun at a later "
       "offset (REG_STARTEND) misses, or makes up, matches whose way passes an anchor inside a repetition (its "
       "search from the start gets them right): its later matches of such a pattern differ.",
       [](const Seen& d) { return d.peer == "libc" && d.scanOnly && anchorRepeated(d.ref); }},
      {"match of TRE that is no match",
       "The whole match is the leftmost-longest over every way of matching (checked by a plain enumeration of every "
       "way). TRE reports a whole match that the pattern cannot match at all.",
       [](const Seen& d) {
         if (d.peer != "tre" || d.scanOnly || !d.theirs) return false;
         const auto start = static_cast<std::size_t>(d.theirs->at(0).first);
         for (const auto& o : d.ref.from(d.input, start))
           if (o.end == start + static_cast<std::size_t>(d.theirs->at(0).second)) return false;
         return true;
       }},
      {"match of TRE that is not the leftmost-longest",
       "The whole match is the leftmost-longest over every way of matching (checked by a plain enumeration of every "
       "way). TRE reports another one, or none.",
       [](const Seen& d) {
         const auto whole = d.theirs ? std::optional<Span>(d.theirs->at(0)) : std::nullopt;
         return d.peer == "tre" && !d.scanOnly && whole != d.ref.first(d.input);
       }},
      {"earlier iteration kept",
       "A group inside a repeated group reports what it matched in the last iteration of that group, and takes no "
       "part when that iteration did not reach it: every iteration starts its inner groups afresh. The peer (the C "
       "library) keeps the span of an earlier iteration.",
       [](const Seen& d) {
         const auto at = d.differingGroup();
         if (!at) return false;
         const std::size_t g = *at;
         if ((*d.ours)[g].first >= 0 || (*d.theirs)[g].first < 0) return false;
         for (int h : repeatedAround(d.ref, static_cast<int>(g))) {
           const Span last = (*d.ours)[static_cast<std::size_t>(h)];
           if (h != static_cast<int>(g) && last.first >= 0 && (*d.theirs)[g].first + (*d.theirs)[g].second <= last.first)
             return true;
         }
         return false;
       }},
      {"zero repetitions",
       "A group repeated zero times ({0} or {0,0}) is matched by nothing and reports no span. The peer (TRE) "
       "reports an empty span there.",
       [](const Seen& d) {
         const auto g = d.differingGroup();
         if (!g || (*d.ours)[*g].first >= 0) return false;
         bool zero = false;
         visit(d.ref.root(), [&](const ostrel_reference::Node& n) {
           zero = zero || (n.kind == ostrel_reference::Node::Rep && n.max == 0 &&
                           std::find(n.inner.begin(), n.inner.end(), static_cast<int>(*g)) != n.inner.end());
         });
         return zero;
       }},
      {"empty pass taken",
       "A repeated or optional group whose body can match the empty string matches it once rather than not at all, "
       "when nothing longer is possible there: the group reports an empty span where the peer reports none.",
       [](const Seen& d) {
         const auto g = d.differingGroup();
         return g && (*d.ours)[*g].first >= 0 && (*d.ours)[*g].second == 0 && (*d.theirs)[*g].first < 0 &&
                !repeatedAround(d.ref, static_cast<int>(*g)).empty();
       }},
      {"groups of no way",
       "The peer's groups are no way in which the pattern matches the whole match they come with (checked by a plain "
       "enumeration of every way): a fault of the peer, not a choice.",
       [](const Seen& d) {
         return !d.scanOnly && d.ours && d.theirs && d.ours->at(0) == d.theirs->at(0) && !isValidWay(d.ref, d.input, *d.theirs);
       }},
      {"another way",
       "When the pattern matches the whole match in several ways, the groups come from the way the subexpression rule "
       "picks: from left to right each part as long as possible, a repeated group's iterations taken longest-first "
       "(it reports its last one), and among alternatives that end at the same place the leftmost. The peer reports "
       "another of the ways (checked to be one).",
       [](const Seen& d) {
         return !d.scanOnly && d.ours && d.theirs && d.ours->at(0) == d.theirs->at(0) && isValidWay(d.ref, d.input, *d.theirs);
       }},
  };
  return table;
}

TEST(Differential, AgreesWithTheCLibraryAndTreOutsideTheKnownDifferences) {
  const char* n = std::getenv("OSTREL_DIFF_PATTERNS");
  const char* sd = std::getenv("OSTREL_DIFF_SEED");
  const int patterns = n ? std::atoi(n) : 80;
  const auto seed = static_cast<std::uint32_t>(sd ? std::strtoul(sd, nullptr, 10) : 34);
  const Peer peers[] = {{"libc", ostrel_peer::compileLibc}, {"tre", ostrel_peer::compileTre}};

  int compared = 0, unexplained = 0, wrong = 0, notPreferred = 0, tooSlow = 0;
  std::map<const KnownDifference*, int> explained;
  const auto cases = generate(seed, patterns);
  std::vector<Job> jobs;
  for (const Case& c : cases)
    for (const Peer& peer : peers) jobs.push_back({&peer, &c.pattern, c.mode->flags, &c.inputs});
  PeerAnswerer answerer(std::move(jobs));
  for (const Case& c : cases) {
    const auto ours = compileOurs(c.pattern, c.mode->options);
    ASSERT_TRUE(ours) << "no parse: " << c.pattern;
    const ostrel_reference::Pattern ref(c.pattern, referenceOptions(*c.mode));
    std::vector<std::optional<PeerAnswers>> answers;
    for (const Peer& peer : peers) {
      PeerAnswers a;
      const Answer given = answerer.next(a);
      ASSERT_NE(given, Answer::Rejected) << peer.name << " rejects " << c.pattern;
      if (given == Answer::TooSlow) {
        ++tooSlow;
        std::cout << peer.name << " gave no answer within 5 s for " << c.pattern << " (" << c.mode->name << "): not compared\n";
        answers.push_back(std::nullopt);
        continue;
      }
      ASSERT_EQ(a.groups, static_cast<std::size_t>(ref.groups())) << c.pattern;
      answers.push_back(a);
    }
    for (std::size_t input = 0; input < c.inputs.size(); ++input) {
      const std::string& s = c.inputs[input];
      const auto all = runOurs(*ours, s);
      const std::optional<Spans> first = all.empty() ? std::nullopt : std::optional<Spans>(all[0]);
      std::vector<Span> wholes;
      for (const Spans& m : all) wholes.push_back(m.at(0));
      // Ours first against the reference: the whole matches, and groups that
      // are one of the ways the pattern matches there.
      const auto refFirst = ref.first(s);
      const bool ok = (first ? std::optional<Span>(first->at(0)) : std::nullopt) == refFirst && wholes == ref.scan(s) &&
                      (!first || isValidWay(ref, s, *first));
      if (ok && first) {
        const auto start = static_cast<std::size_t>(first->at(0).first);
        const auto way = ref.preferred(s, start, start + static_cast<std::size_t>(first->at(0).second));
        if (!way || !std::equal(first->begin() + 1, first->end(), way->begin() + 1)) {
          ++notPreferred;
          std::cout << "not preferred " << c.mode->name << ": " << c.pattern << " on " << quoted(s) << ": ours " << show(first)
                    << " preferred " << (way ? show(Spans(way->begin() + 1, way->end())) : "none") << "\n";
        }
      }
      if (!ok) {
        ++wrong;
        ADD_FAILURE() << c.mode->name << ": " << c.pattern << " on " << quoted(s) << ": ours " << show(first) << " "
                      << show(Spans(wholes)) << ", reference " << (refFirst ? show(Spans{*refFirst}) : "none") << " "
                      << show(Spans(ref.scan(s)));
        continue;
      }
      for (std::size_t k = 0; k < std::size(peers); ++k) {
        if (!answers[k]) continue;
        ++compared;
        const auto& other = answers[k]->first[input];
        const auto& otherWholes = answers[k]->scans[input];
        const bool scanDiffers = wholes != otherWholes;
        if (first == other && !scanDiffers) continue;
        const Seen seen{peers[k].name, *c.mode, c.pattern, ref, s, first, other, wholes, otherWholes, first == other};
        const KnownDifference* known = nullptr;
        for (const KnownDifference& d : knownDifferences())
          if (d.applies(seen)) {
            known = &d;
            break;
          }
        if (known) {
          ++explained[known];
          continue;
        }
        ++unexplained;
        std::ostringstream o;
        o << peers[k].name << " " << c.mode->name << " " << (seen.scanOnly ? "scan" : "first") << ": " << c.pattern << " on "
          << quoted(s) << ": ours " << show(first) << " theirs " << show(other);
        if (seen.scanOnly) o << " | ours " << show(Spans(wholes)) << " theirs " << show(Spans(otherWholes));
        std::cout << o.str() << "\n";
      }
    }
  }
  for (const auto& [d, count] : explained) std::cout << "known difference \"" << d->name << "\" (" << count << "): " << d->why << "\n";
  std::cout << compared << " comparisons; " << tooSlow << " patterns left out for a peer that gave no answer in time\n";
  EXPECT_EQ(unexplained, 0) << "of " << compared << " comparisons";
  EXPECT_EQ(wrong, 0) << "results that differ from the reference";
  EXPECT_EQ(notPreferred, 0);
}

}  // namespace

}  // namespace differential_test
