// ostrel beside TRE, the C library's regexec, RE2 (leftmost-longest, the
// lazy-DFA reference), PCRE2 with its just-in-time compiler (leftmost-first:
// compared only where its matches are ostrel's) and Boost.Regex (POSIX
// extended), all in one binary.
//
// Realistic families over a generated megabyte each: log lines with several
// groups, dates, key=value pairs, the URI pattern of RFC 3986 appendix B (one
// URI a line, multi-line), a word scan, an alternation of words, a
// case-insensitive search, e-mail addresses and words in -ing in prose, and
// an alternation of two 8-base strings over DNA lines. Pathological families: `(a|aa)*b` over runs of
// 'a' and `(x+x+)+y` over runs of 'x', at several lengths (time per byte
// that stays flat is linear time).
//
// Measured, with names task/family/engine:
//   submatch  every match with the span of each group
//   count     every whole match, no groups
//   test      whether there is a match
//   first     the first match with its groups
//   first60   the first match with its groups, one call per line (each
//             line's first 60 bytes), as a caller matching line by line
//   count60   the number of matches, one call per line (60 bytes)
//   test60    whether there is a match, one call per line (60 bytes)
//   test20    whether there is a match, one call per 20-byte string (the
//             text cut into pieces of 20 bytes)
//   compile   a fresh compiled pattern
//   warmup    a fresh compiled pattern, then every match of 64 KiB
//             (ostrel builds its DFA states on the way)
//   threads   submatch on the log family, 1, 2 and 8 threads sharing one
//             compiled pattern (wall time)
//
// Before an engine is timed on a case, one run of it is made in a child
// process under a time budget (OSTREL_BENCH_BUDGET seconds, default 2): an
// engine over the budget, or one that fails, is skipped with a message, and
// on the pathological families also at every longer length. On the
// realistic families every peer's match count (and its whole-match spans)
// must equal ostrel's; a peer that differs is reported, not timed. Group
// spans that differ from ostrel's are listed at the end (RE2's groups do not
// follow the POSIX rules).
//
// At the end: ostrel time / peer time per task, family and peer (medians
// when the runs are repeated; below 1 ostrel is faster).
//
// Then the many-states rows, against RE2: patterns whose DFA has thousands
// of states, each compiled afresh in a child process and run once over its
// text (as a program that compiles a pattern and scans a file), three
// rounds, medians of the scan's time and of the child's peak memory beyond
// what it had when it began (its text included):
//   ab10, ab16, ab20  (a|b)*a(a|b){k}c, yes/no over random a and b (10 MB
//                     for k = 10, 1 MB else): up to 2^(k+1) states
//   gap40, gap30      (error|warn)[^\n]{0,40}timeout and
//                     (error|warn)[^\n]{0,30}(timeout|failed), counted over
//                     4 MB of log words
//   words             [a-z]+ [a-z]+ (timeout|retry) [a-z]{4,}, counted (few
//                     states)
// OSTREL_BENCH_STATES=0 leaves them out.
#include "Matchers.hpp"

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace ostrel_bench;

// ---- the texts ---------------------------------------------------------------------------

constexpr std::size_t kTextBytes = 1 << 20;

std::string makeLogText() {
  std::mt19937_64 rng(20261215);
  auto pick = [&](std::initializer_list<const char*> xs) { return std::string(xs.begin()[rng() % xs.size()]); };
  auto num = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  auto two = [&](int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return std::string(b);
  };
  auto date = [&] { return std::to_string(num(1990, 2029)) + "-" + two(num(1, 12)) + "-" + two(num(1, 28)); };
  auto word = [&] {
    std::string w = pick({"request", "served", "from", "cache", "the", "upstream", "returned", "while", "reading",
                          "header", "client", "closed", "connection", "retry", "scheduled", "after", "backoff",
                          "queue", "depth", "is", "now", "checkpoint", "written", "to", "disk", "for", "shard"});
    if (rng() % 9 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  };
  std::string s;
  while (s.size() < kTextBytes) {
    s += date() + " " + two(num(0, 23)) + ":" + two(num(0, 59)) + ":" + two(num(0, 59)) + " [" +
         pick({"INFO", "INFO", "INFO", "WARN", "ERROR", "DEBUG"}) + "] " + pick({"worker", "proxy", "db", "auth"}) +
         "-" + std::to_string(num(1, 64)) + ": ";
    for (int k = num(3, 9); k > 0; --k) s += word() + " ";
    switch (rng() % 6) {
      case 0: s += pick({"error", "Error", "ERROR", "warning", "Warning", "WARN"}) + " code " + std::to_string(num(1, 599)) + " "; break;
      case 1: s += pick({"timeout", "refused", "denied", "failed", "unreachable", "reset"}) + " "; break;
      case 2: s += "due " + date() + " "; break;
      default: break;
    }
    for (int k = num(1, 4); k > 0; --k)
      s += pick({"user", "id", "path", "took", "status", "bytes", "trace_id"}) + "=" +
           pick({"alice_b", "48213", "/api/v1/items", "35ms", "200", "a1b2.c3", "x-9"}) + " ";
    s += "\n";
  }
  return s;
}

std::string makeUriText() {
  std::mt19937_64 rng(20261216);
  auto pick = [&](std::initializer_list<const char*> xs) { return std::string(xs.begin()[rng() % xs.size()]); };
  std::string s;
  while (s.size() < kTextBytes) {
    std::string u;
    if (rng() % 5) u += pick({"http", "https", "ftp", "mailto", "urn"}) + ":";
    if (rng() % 4) u.append("//").append(pick({"example.com", "user:pw@host.example.org:8080", "[2001:db8::1]", "10.0.0.7"}));
    for (int k = static_cast<int>(rng() % 5); k > 0; --k) u.append("/").append(pick({"a", "docs", "v1", "items", "%7Euser", "index.html"}));
    if (rng() % 2) u.append("?").append(pick({"q=regex", "a=1&b=2", "page=3;sort=asc", "x"}));
    if (rng() % 3 == 0) u.append("#").append(pick({"top", "section-2", "L10"}));
    s += u + "\n";
  }
  return s;
}

// Prose with a few e-mail addresses and words in -ing, lines of about 60 to
// 100 bytes.
std::string makeProseText() {
  std::mt19937_64 rng(20261217);
  auto pick = [&](std::initializer_list<const char*> xs) { return std::string(xs.begin()[rng() % xs.size()]); };
  std::string s, line;
  while (s.size() < kTextBytes) {
    switch (rng() % 12) {
      case 0:
        line += pick({"alice", "bob.smith", "ops+alerts", "j_doe", "support"}) + "@" +
                pick({"example.com", "mail.example.org", "lists.host.net", "co.uk"});
        break;
      case 1:
      case 2: line += pick({"reading", "Writing", "sending", "waiting", "something", "during", "king"}); break;
      default:
        line += pick({"the", "letter", "was", "sent", "to", "our", "team", "and", "we", "will", "reply", "soon",
                      "please", "find", "attached", "notes", "from", "Monday", "meeting", "about", "plans"});
    }
    line += rng() % 15 ? " " : ". ";
    if (line.size() >= 60 + rng() % 40) {
      s += line + "\n";
      line.clear();
    }
  }
  return s;
}

// Lines of 60 bases.
std::string makeDnaText() {
  std::mt19937_64 rng(20261218);
  std::string s;
  while (s.size() < kTextBytes) {
    for (int k = 0; k < 60; ++k) s += "acgt"[rng() % 4];
    s += '\n';
  }
  return s;
}

const std::string& proseText() {
  static const std::string s = makeProseText();
  return s;
}
const std::string& dnaText() {
  static const std::string s = makeDnaText();
  return s;
}
const std::string& logText() {
  static const std::string s = makeLogText();
  return s;
}
const std::string& uriText() {
  static const std::string s = makeUriText();
  return s;
}

// ---- the families ------------------------------------------------------------------------

struct Family {
  const char* name;
  std::string pattern;
  Options options;
  const std::string& (*text)();
};

const std::vector<Family>& realistic() {
  // A newline inside a bracket is an ordinary member: the URI groups stop at
  // the end of their line in every engine.
  static const std::vector<Family> fs = {
      {"log",
       "^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) \\[([A-Z]+)\\] ([a-z]+)-([0-9]+): ",
       {false, true},
       logText},
      {"date", "(19|20)[0-9][0-9]-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])", {}, logText},
      {"keyvalue", "([a-z_]+)=([a-zA-Z0-9_./-]+)", {}, logText},
      {"uri", "^(([^:/?#\n]+):)?(//([^/?#\n]*))?([^?#\n]*)(\\?([^#\n]*))?(#([^\n]*))?", {false, true}, uriText},
      {"words", "([[:alpha:]]+)", {}, logText},
      {"alternation", "(error|warning|timeout|refused|denied|failed|unreachable|reset)", {}, logText},
      {"icase", "(error|warn(ing)?) code ([0-9]+)", {true, false}, logText},
      {"email", "([a-zA-Z0-9._+-]+)@([a-zA-Z0-9.-]+)\\.([a-zA-Z]+)", {}, proseText},
      {"ing", "([a-zA-Z]+)ing", {}, proseText},
      {"dna", "(agggtaaa|tttaccct)", {}, dnaText},
  };
  return fs;
}

struct Pathological {
  const char* name;
  std::string pattern;
  char letter;
};
const std::vector<Pathological>& pathological() {
  static const std::vector<Pathological> ps = {{"a_or_aa_star_b", "(a|aa)*b", 'a'}, {"xplus_xplus_plus_y", "(x+x+)+y", 'x'}};
  return ps;
}
const std::vector<std::size_t> kRunLengths = {1 << 10, 1 << 13, 1 << 16, 1 << 19};

struct Peer {
  const char* name;
  Compiler compile;
};
const std::vector<Peer>& peers() {
  static const std::vector<Peer> ps = {{"ostrel", compileOstrel}, {"tre", compileTre},    {"regexec", compileRegexec},
                                       {"re2", compileRe2},          {"pcre2", compilePcre2},
                                       {"boost", compileBoost}};
  return ps;
}

// ---- compiled patterns, shared ---------------------------------------------------------

struct Compiled {
  std::shared_ptr<const Matcher> matcher;
  std::string error;
};
// One compiled pattern per engine, pattern and mode, made on first use and
// shared by every benchmark (and thread) that asks for it.
Compiled compiled(const Peer& peer, const std::string& pattern, Mode mode, Options options) {
  static std::mutex lock;
  static std::map<std::string, Compiled> made;
  const std::string key = std::string(peer.name) + '\0' + pattern + '\0' + std::to_string(static_cast<int>(mode)) +
                          std::to_string(options.icase) + std::to_string(options.multiline);
  std::lock_guard<std::mutex> g(lock);
  auto it = made.find(key);
  if (it == made.end()) {
    Compiled c;
    c.matcher = peer.compile(pattern, mode, options, c.error);
    it = made.emplace(key, std::move(c)).first;
  }
  return it->second;
}

// ---- one run under the time budget -------------------------------------------------------

double budgetSeconds() {
  static const double b = [] {
    const char* e = std::getenv("OSTREL_BENCH_BUDGET");
    const double v = e ? std::atof(e) : 0;
    return v > 0 ? v : 2.0;
  }();
  return b;
}

struct Probe {
  bool ok = false;
  std::string message;  // why not, when not ok
  Tally tally;
};

// Runs `once` in a child process and waits at most the budget for its
// answer; a child over the budget is killed. The answer is kept by `key`.
std::map<std::string, Probe>& probes() {
  static std::map<std::string, Probe> done;
  return done;
}
bool probed(const std::string& key) { return probes().count(key) > 0; }

const Probe& probe(const std::string& key, const std::function<Tally()>& once) {
  std::map<std::string, Probe>& done = probes();
  if (auto it = done.find(key); it != done.end()) return it->second;
  Probe p;
  int fds[2];
  if (pipe(fds) != 0) {
    p.message = "cannot make a pipe";
    return done.emplace(key, p).first->second;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    struct Answer {
      int ok;
      Tally t;
      char message[200];
    } a{};
    try {
      a.t = once();
      a.ok = 1;
    } catch (const std::exception& e) {
      std::snprintf(a.message, sizeof a.message, "failed: %s", e.what());
    } catch (...) {
      std::snprintf(a.message, sizeof a.message, "failed");
    }
    [[maybe_unused]] const auto w = write(fds[1], &a, sizeof a);
    _exit(0);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    p.message = "cannot start a child process";
    return done.emplace(key, p).first->second;
  }
  struct Answer {
    int ok;
    Tally t;
    char message[200];
  } a{};
  pollfd pf{fds[0], POLLIN, 0};
  const int ms = static_cast<int>(budgetSeconds() * 1000);
  const auto start = std::chrono::steady_clock::now();
  int ready = 0;
  do {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ready = poll(&pf, 1, std::max(0, ms - static_cast<int>(spent.count())));
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    kill(child, SIGKILL);
    char b[96];
    std::snprintf(b, sizeof b, "over the time budget of %.1f s for one run", budgetSeconds());
    p.message = b;
  } else if (read(fds[0], &a, sizeof a) != static_cast<ssize_t>(sizeof a)) {
    p.message = "the run died";
  } else if (!a.ok) {
    p.message = a.message;
  } else {
    p.ok = true;
    p.tally = a.t;
  }
  close(fds[0]);
  waitpid(child, nullptr, 0);
  return done.emplace(key, p).first->second;
}

// ---- checks against ostrel ---------------------------------------------------------------

std::vector<std::string>& notes() {
  static std::vector<std::string> ns;
  return ns;
}
void note(const std::string& n) {
  for (const auto& m : notes())
    if (m == n) return;
  notes().push_back(n);
}

// The mismatch with ostrel's answer on a realistic family, empty when none.
std::string mismatch(const std::string& task, const char* family, const char* peer, const Tally& ours,
                     const Tally& theirs) {
  const std::string where = task + "/" + family + "/" + peer;
  if (ours.matches != theirs.matches) {
    const std::string m = "match count " + std::to_string(theirs.matches) + " differs from ostrel's " +
                          std::to_string(ours.matches);
    note(where + ": " + m);
    return m;
  }
  if (ours.wholeSum != theirs.wholeSum) {
    const std::string m = "same count, but whole-match spans differ from ostrel's";
    note(where + ": " + m);
    return m;
  }
  if (ours.groupSum != theirs.groupSum) note(where + ": group spans differ from ostrel's (timed)");
  return {};
}

// ---- the benchmarks ----------------------------------------------------------------------

void skip(benchmark::State& st, const std::string& why) { st.SkipWithError(why.c_str()); }

const Peer& ostrelPeer() { return peers().front(); }

// One case: an engine, the compiled pattern it runs, and the run itself.
struct Case {
  std::string task, family;
  const Peer* peer;
  std::string pattern;
  Mode mode;
  Options options;
  std::int64_t bytes;       // processed per run
  bool checked;             // compared with ostrel's answer
  std::string budgetGroup;  // a run over the budget skips the longer inputs of its group
  std::size_t length;       // of the input, within its group
  std::function<Tally(const Matcher&)> run;
};

// The shortest input of each group (task, family and engine) whose run was
// over the budget or failed.
std::map<std::string, std::size_t>& failedGroups() {
  static std::map<std::string, std::size_t> g;
  return g;
}

// Times the case after its budget run (and, when checked, the comparison
// with ostrel's answer to the same case).
void timed(benchmark::State& st, const Case& c) {
  const Compiled k = compiled(*c.peer, c.pattern, c.mode, c.options);
  const std::string name = c.task + "/" + c.family + "/" + c.peer->name;
  if (!k.matcher) {
    note(name + ": refuses the pattern: " + k.error);
    return skip(st, "refuses the pattern: " + k.error);
  }
  if (st.threads() == 1) {
    // Repetitions run in any order: a case that was run once keeps its
    // answer, whatever a longer input of its group did since.
    const std::string group = c.budgetGroup + "/" + c.peer->name;
    if (!c.budgetGroup.empty() && !probed(name) && failedGroups().count(group) && failedGroups()[group] < c.length)
      return skip(st, "skipped: a shorter input was already over the budget or failed");
    const Probe& p = probe(name, [&] { return c.run(*k.matcher); });
    if (!p.ok) {
      if (!c.budgetGroup.empty()) {
        auto [at, fresh] = failedGroups().emplace(group, c.length);
        if (!fresh) at->second = std::min(at->second, c.length);
      }
      note(name + ": " + p.message);
      return skip(st, p.message);
    }
    if (c.checked && c.peer != &ostrelPeer()) {
      const Compiled ours = compiled(ostrelPeer(), c.pattern, c.mode, c.options);
      const Probe& q = ours.matcher ? probe(c.task + "/" + c.family + "/ostrel", [&] { return c.run(*ours.matcher); })
                                    : p;
      if (q.ok)
        if (const std::string why = mismatch(c.task, c.family.c_str(), c.peer->name, q.tally, p.tally); !why.empty())
          return skip(st, why);
    }
  }
  try {
    for (auto _ : st) {
      Tally t = c.run(*k.matcher);
      benchmark::DoNotOptimize(t);
    }
  } catch (const std::exception& e) {
    return skip(st, std::string("failed: ") + e.what());
  }
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * c.bytes);
}

std::vector<std::string_view> linesOf(const std::string& s) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < s.size()) {
    const std::size_t nl = s.find('\n', at);
    const std::size_t end = nl == std::string::npos ? s.size() : nl;
    out.emplace_back(s.data() + at, end - at);
    at = end + 1;
  }
  return out;
}

constexpr std::size_t kWarmupBytes = 64 << 10;

// Each line's first `width` bytes.
std::vector<std::string_view> lineHeads(const std::vector<std::string_view>& lines, std::size_t width) {
  std::vector<std::string_view> out;
  for (const auto& l : lines) out.push_back(l.substr(0, width));
  return out;
}

// The text cut into pieces of `width` bytes (the last one shorter).
std::vector<std::string_view> piecesOf(std::string_view text, std::size_t width) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < text.size(); at += width) out.push_back(text.substr(at, width));
  return out;
}

std::int64_t bytesIn(const std::vector<std::string_view>& pieces) {
  std::int64_t n = 0;
  for (const auto& p : pieces) n += static_cast<std::int64_t>(p.size());
  return n;
}

// One question per piece; the tallies folded in the pieces' order.
template <class Ask>
Tally perPiece(const std::vector<std::string_view>& pieces, Ask&& ask) {
  Tally t;
  for (const auto& p : pieces) {
    const Tally one = ask(p);
    t.matches += one.matches;
    t.wholeSum = t.wholeSum * 1000003u + one.wholeSum;
    t.groupSum = t.groupSum * 1000003u + one.groupSum;
  }
  return t;
}

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Family& f : realistic()) {
    const std::string& text = f.text();
    const std::string_view all(text);
    const auto lines = std::make_shared<const std::vector<std::string_view>>(linesOf(text));
    const std::string_view head = all.substr(0, kWarmupBytes);
    const auto heads = std::make_shared<const std::vector<std::string_view>>(lineHeads(*lines, 60));
    const auto shorts = std::make_shared<const std::vector<std::string_view>>(piecesOf(all, 20));
    const auto bytes = static_cast<std::int64_t>(text.size());
    for (const Peer& p : peers()) {
      const auto add = [&](const char* task, Mode mode, std::int64_t n, std::function<Tally(const Matcher&)> run) {
        out.push_back({task, f.name, &p, f.pattern, mode, f.options, n, true, "", 0, std::move(run)});
      };
      add("submatch", Mode::Submatch, bytes, [all](const Matcher& m) { return m.all(all); });
      add("count", Mode::Count, bytes, [all](const Matcher& m) { return m.all(all); });
      // The yes/no question put to every line, as a line filter does.
      add("test", Mode::Test, bytes, [lines](const Matcher& m) {
        Tally t;
        for (const auto& l : *lines)
          if (m.test(l)) t.add(l.data() - (*lines)[0].data(), static_cast<std::int64_t>(l.size()));
        return t;
      });
      add("first", Mode::Submatch, 0, [all](const Matcher& m) { return m.first(all); });
      const Peer* peer = &p;
      const Family* fam = &f;
      add("compile", Mode::Submatch, 0, [peer, fam](const Matcher&) {
        std::string error;
        auto fresh = peer->compile(fam->pattern, Mode::Submatch, fam->options, error);
        benchmark::DoNotOptimize(fresh);
        return Tally{};
      });
      add("warmup", Mode::Submatch, static_cast<std::int64_t>(head.size()), [peer, fam, head](const Matcher&) {
        std::string error;
        auto fresh = peer->compile(fam->pattern, Mode::Submatch, fam->options, error);
        return fresh ? fresh->all(head) : Tally{};
      });
      add("first60", Mode::Submatch, bytesIn(*heads),
          [heads](const Matcher& m) { return perPiece(*heads, [&m](std::string_view l) { return m.first(l); }); });
      add("count60", Mode::Count, bytesIn(*heads),
          [heads](const Matcher& m) { return perPiece(*heads, [&m](std::string_view l) { return m.all(l); }); });
      const auto yesNo = [](const Matcher& m, std::string_view l) {
        Tally t;
        if (m.test(l)) t.add(0, static_cast<std::int64_t>(l.size()));
        return t;
      };
      add("test60", Mode::Test, bytesIn(*heads), [heads, yesNo](const Matcher& m) {
        return perPiece(*heads, [&](std::string_view l) { return yesNo(m, l); });
      });
      add("test20", Mode::Test, bytesIn(*shorts), [shorts, yesNo](const Matcher& m) {
        return perPiece(*shorts, [&](std::string_view l) { return yesNo(m, l); });
      });
    }
  }
  for (const Pathological& q : pathological())
    for (const std::size_t n : kRunLengths) {
      static std::map<std::size_t, std::map<char, std::string>> runs;
      const std::string& text = runs[n].emplace(q.letter, std::string(n, q.letter)).first->second;
      const std::string_view all(text);
      const std::string family = std::string(q.name) + ":" + std::to_string(n);
      for (const Peer& p : peers())
        for (const auto& [task, mode] : {std::pair{"submatch", Mode::Submatch}, {"count", Mode::Count}, {"test", Mode::Test}})
          out.push_back({task, family, &p, q.pattern, mode, Options{}, static_cast<std::int64_t>(n), true,
                         std::string(task) + "/" + q.name, n,
                         mode == Mode::Test ? std::function<Tally(const Matcher&)>([all](const Matcher& m) {
                           Tally t;
                           if (m.test(all)) t.add(0, 0);
                           return t;
                         })
                                            : std::function<Tally(const Matcher&)>(
                                                  [all](const Matcher& m) { return m.all(all); })});
    }
  return out;
}

// The times of the threaded runs are wall times: kept beside the CPU times.
class Reporter : public suite_bench::TimesReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    TimesReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") wall_[name] = r.GetAdjustedRealTime(), medianWall_[name] = true;
      } else if (r.iterations > 0 && !medianWall_.count(name)) {
        wall_[name] = r.GetAdjustedRealTime();
      }
    }
  }
  std::optional<double> wallRatio(const std::string& a, const std::string& b) const {
    const auto x = wall_.find(a), y = wall_.find(b);
    if (x == wall_.end() || y == wall_.end() || y->second <= 0) return std::nullopt;
    return x->second / y->second;
  }
  std::optional<double> wall(const std::string& a) const {
    const auto x = wall_.find(a);
    if (x == wall_.end()) return std::nullopt;
    return x->second;
  }

 private:
  std::map<std::string, double> wall_;
  std::map<std::string, bool> medianWall_;
};

void printRatios(const Reporter& rep, const std::vector<Case>& cs) {
  std::printf("\nostrel time / peer time (CPU%s; below 1: ostrel is faster; '-' not run or skipped)\n",
              rep.medians() ? ", medians" : "");
  std::printf("%-9s %-26s", "task", "family");
  for (std::size_t k = 1; k < peers().size(); ++k) std::printf(" %10s", peers()[k].name);
  std::printf("\n");
  std::map<std::string, bool> shown;
  for (const Case& c : cs) {
    const std::string row = c.task + "/" + c.family;
    if (shown[row]) continue;
    shown[row] = true;
    std::printf("%-9s %-26s", c.task.c_str(), c.family.c_str());
    for (std::size_t k = 1; k < peers().size(); ++k) {
      if (const auto r = rep.ratio(row + "/ostrel", row + "/" + peers()[k].name))
        std::printf(" %10.3f", *r);
      else
        std::printf(" %10s", "-");
    }
    std::printf("\n");
  }
  std::printf("\nthreads: ostrel wall time / peer wall time, submatch on the log family\n");
  for (const int n : {1, 2, 8}) {
    std::printf("%-9s %-26s", "threads", ("log, " + std::to_string(n) + " threads").c_str());
    const std::string suffix = "/real_time/threads:" + std::to_string(n);
    for (std::size_t k = 1; k < peers().size(); ++k) {
      if (const auto r = rep.wallRatio("threads/log/ostrel" + suffix, std::string("threads/log/") + peers()[k].name + suffix))
        std::printf(" %10.3f", *r);
      else
        std::printf(" %10s", "-");
    }
    std::printf("\n");
  }
  std::printf("\nlinear time: CPU ns per byte on the pathological families, by length\n");
  for (const Pathological& q : pathological())
    for (const char* task : {"submatch", "count", "test"})
      for (const Peer& p : peers()) {
        std::printf("%-9s %-20s %-8s", task, q.name, p.name);
        for (const std::size_t n : kRunLengths) {
          const std::string name = std::string(task) + "/" + q.name + ":" + std::to_string(n) + "/" + p.name;
          if (const auto t = rep.time(name))
            std::printf(" %9.2f", *t / static_cast<double>(n));
          else
            std::printf(" %9s", "-");
        }
        std::printf("\n");
      }
  if (!notes().empty()) {
    std::printf("\nnotes\n");
    std::sort(notes().begin(), notes().end());
    for (const auto& n : notes()) std::printf("  %s\n", n.c_str());
  }
}

// ---- the many-states rows ---------------------------------------------------------------

struct StatesCase {
  const char* name;
  const char* pattern;
  bool count;        // count every match, else a yes/no test
  bool words;        // log words, else random a and b
  std::size_t size;  // bytes of text
};

std::string statesText(bool words, std::size_t size) {
  std::mt19937 g(words ? 7 : 1);
  std::string t;
  t.reserve(size + 16);
  if (!words) {
    while (t.size() < size) t += static_cast<char>('a' + g() % 2);
    return t;
  }
  const char* const ws[] = {"error", "warn", "info", "timeout", "connection", "user",
                            "request", "failed", "ok", "retry", "disk", "slow"};
  while (t.size() < size) {
    t += ws[g() % 12];
    t += g() % 8 == 0 ? '\n' : ' ';
  }
  return t;
}

struct StatesRun {
  double ms = -1;
  std::int64_t answer = -1;
  double mb = 0;
};

// One fresh compile and scan in a child: its time, answer and peak memory
// beyond what it had when it began.
StatesRun statesRun(const Peer& peer, const StatesCase& c) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    double out[3] = {-1, -1, 0};
    const std::string text = statesText(c.words, c.size);
    std::string error;
    if (const auto m = peer.compile(c.pattern, c.count ? Mode::Count : Mode::Test, Options{}, error)) {
      const auto t0 = std::chrono::steady_clock::now();
      out[1] = c.count ? static_cast<double>(m->all(text).matches) : (m->test(text) ? 1.0 : 0.0);
      out[0] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    out[2] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
    [[maybe_unused]] const auto w = write(fds[1], out, sizeof out);
    _exit(0);
  }
  close(fds[1]);
  StatesRun r;
  double in[3];
  if (child > 0 && read(fds[0], in, sizeof in) == static_cast<ssize_t>(sizeof in)) {
    r.ms = in[0];
    r.answer = static_cast<std::int64_t>(in[1]);
    r.mb = in[2];
  }
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return r;
}

void printStatesRows() {
  if (const char* e = std::getenv("OSTREL_BENCH_STATES"); e && std::string(e) == "0") return;
  static const StatesCase cases[] = {
      {"ab10", "(a|b)*a(a|b){10}c", false, false, 10'000'000},
      {"ab16", "(a|b)*a(a|b){16}c", false, false, 1'000'000},
      {"ab20", "(a|b)*a(a|b){20}c", false, false, 1'000'000},
      {"gap40", "(error|warn)[^\n]{0,40}timeout", true, true, 4'000'000},
      {"gap30", "(error|warn)[^\n]{0,30}(timeout|failed)", true, true, 4'000'000},
      {"words", "[a-z]+ [a-z]+ (timeout|retry) [a-z]{4,}", true, true, 4'000'000},
  };
  const Peer* re2 = nullptr;
  for (const Peer& p : peers())
    if (std::string(p.name) == "re2") re2 = &p;
  std::printf("\nmany states: a fresh pattern, one scan, in a child (medians of 3; MB: peak memory beyond the child's "
              "start, its text included)\n");
  std::printf("%-7s %10s %10s %7s %10s %10s %6s\n", "case", "ostrel ms", "re2 ms", "ratio", "ostrel MB", "re2 MB", "agree");
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (const StatesCase& c : cases) {
    std::vector<double> ot, rt, om, rm;
    bool agree = true;
    for (int round = 0; round < 3; ++round) {
      const StatesRun o = statesRun(ostrelPeer(), c);
      const StatesRun r = statesRun(*re2, c);
      ot.push_back(o.ms);
      rt.push_back(r.ms);
      om.push_back(o.mb);
      rm.push_back(r.mb);
      agree = agree && o.ms >= 0 && o.answer == r.answer;
    }
    const double o = median(ot), r = median(rt);
    std::printf("%-7s %10.1f %10.1f %7.2f %10.1f %10.1f %6s\n", c.name, o, r, r > 0 ? o / r : 0.0, median(om), median(rm),
                agree ? "yes" : "NO");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::vector<Case> cs = cases();
  for (const Case& c : cs)
    benchmark::RegisterBenchmark((c.task + "/" + c.family + "/" + c.peer->name).c_str(),
                                 [&c](benchmark::State& st) { timed(st, c); });
  for (const Peer& p : peers()) {
    const Family& f = realistic().front();
    const std::string_view all(f.text());
    benchmark::RegisterBenchmark((std::string("threads/log/") + p.name).c_str(),
                                 [&p, &f, all](benchmark::State& st) {
                                   const Compiled k = compiled(p, f.pattern, Mode::Submatch, f.options);
                                   if (!k.matcher) return skip(st, "refuses the pattern: " + k.error);
                                   for (auto _ : st) {
                                     Tally t = k.matcher->all(all);
                                     benchmark::DoNotOptimize(t);
                                   }
                                   st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) *
                                                        static_cast<std::int64_t>(all.size()));
                                 })
        ->Threads(1)
        ->Threads(2)
        ->Threads(8)
        ->UseRealTime();
  }
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatios(reporter, cs);
  printStatesRows();
  return 0;
}
