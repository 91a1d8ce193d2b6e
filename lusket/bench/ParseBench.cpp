// URI parsing beside uriparser and Boost.URL (each when installed), on one
// mixed corpus: short web addresses, long queries, IPv6 literals,
// percent-heavy paths and a share of texts that every parser rejects.
// Measured: parsing a URI reference into its record; parsing then writing
// the text back; and resolving the references of RFC 3986 section 5.4 (its
// normal and abnormal examples) against their base, from parsed records.
// Throughput is shown as URIs/s (items) and bytes/s; the ratios (lusket CPU
// time / peer CPU time, medians when the runs are repeated; below 1 lusket
// is faster) are printed at the end.
#include <Network/URI.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#ifdef LUSKET_BENCH_URIPARSER
#include <uriparser/Uri.h>
#endif
#ifdef LUSKET_BENCH_BOOST_URL
#include <boost/url.hpp>
#endif

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace N = Network::URI;

// ---- the corpus ------------------------------------------------------------------

std::vector<std::string> makeCorpus() {
  std::mt19937_64 rng(20260101);
  auto pick = [&](std::initializer_list<const char*> xs) { return std::string(xs.begin()[rng() % xs.size()]); };
  auto word = [&](int min, int max) {
    const int n = min + static_cast<int>(rng() % static_cast<unsigned>(max - min + 1));
    std::string w;
    for (int i = 0; i < n; ++i) w += static_cast<char>('a' + rng() % 26);
    return w;
  };
  std::vector<std::string> out;
  for (int i = 0; i < 2000; ++i) {
    std::string t;
    switch (i % 10) {
      case 0:
      case 1:
      case 2:  // short web addresses
        t = pick({"http://", "https://"}) + pick({"www.", "", "api."}) + word(3, 10) + pick({".com", ".org", ".net"}) +
            "/" + word(0, 8) + pick({"", "/", ".html", "/index.php"});
        break;
      case 3:
      case 4: {  // long queries
        t = "https://search.";
        t += word(4, 8);
        t += ".com/find?";
        const int pairs = 8 + static_cast<int>(rng() % 24);
        for (int k = 0; k < pairs; ++k) {
          if (k) t += '&';
          t += word(2, 6);
          t += '=';
          t += word(3, 12);
        }
        t += '#';
        t += word(0, 6);
        break;
      }
      case 5: {  // IPv6 literals
        t = "http://" + pick({"", "user@", "u:p@"}) + "[" +
            pick({"::1", "2001:db8::7", "fe80::1ff:fe23:4567:890a", "2001:db8:85a3:8d3:1319:8a2e:370:7348",
                  "::ffff:192.0.2.128", "fe80::a%25eth0", "v7.some-future"}) +
            "]" + pick({"", ":80", ":8443"}) + "/" + word(1, 6);
        break;
      }
      case 6:
      case 7: {  // percent-heavy paths
        t = pick({"file:///", "http://h.example/", "/", "../"});
        const int segs = 2 + static_cast<int>(rng() % 6);
        for (int k = 0; k < segs; ++k) {
          t += word(1, 4) + "%20" + pick({"%C3%A9", "%2F", "%7e", "%e2%82%ac"}) + word(0, 3);
          if (k + 1 < segs) t += "/";
        }
        break;
      }
      case 8:  // relative references
        t = pick({"g", "./g", "../../g", "//g/h?x", "?y", "#s", "g;x=1/../y", "a/b/c/d;p?q"});
        break;
      default:  // rejects
        t = pick({"http://exa mple.com/", "http://h/%zz", "http://[::1/x", "http://h/\xc3\xa9t\xc3\xa9",
                  "ht tp://x", "http://h/a#b#c", "http://[::ffff:1.2.3.4%25eth0]/", "x://u%zz@h/"});
        break;
    }
    out.push_back(std::move(t));
  }
  return out;
}

const std::vector<std::string>& corpus() {
  static const std::vector<std::string> c = makeCorpus();
  return c;
}

std::int64_t corpusBytes() {
  std::int64_t n = 0;
  for (const auto& t : corpus()) n += static_cast<std::int64_t>(t.size());
  return n;
}

void setCounts(benchmark::State& state, std::int64_t items, std::int64_t bytes) {
  state.SetItemsProcessed(state.iterations() * items);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// RFC 3986 section 5.4: the base and the references of its examples.
constexpr const char* kBase = "http://a/b/c/d;p?q";
const char* const kRefs[] = {
    "g:h",      "g",       "./g",       "g/",         "/g",          "//g",          "?y",        "g?y",
    "#s",       "g#s",     "g?y#s",     ";x",         "g;x",         "g;x?y#s",      "",          ".",
    "./",       "..",      "../",       "../g",       "../..",       "../../",       "../../g",   "../../../g",
    "../../../../g",       "/./g",      "/../g",      "g.",          ".g",           "g..",       "..g",
    "./../g",   "./g/.",   "g/./h",     "g/../h",     "g;x=1/./y",   "g;x=1/../y",   "g?y/./x",   "g?y/../x",
    "g#s/./x",  "g#s/../x", "http:g"};

std::int64_t refBytes() {
  std::int64_t n = 0;
  for (const char* r : kRefs) n += static_cast<std::int64_t>(std::string_view(r).size());
  return n;
}

// ---- lusket ------------------------------------------------------------------------

const N::UserInfoMap& identity() {
  static const N::UserInfoMap m = [](const std::u32string& s) { return s; };
  return m;
}

void lusketParse(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state)
    for (const auto& t : c) benchmark::DoNotOptimize(N::parseURIReference(std::string_view(t)));
  setCounts(state, static_cast<std::int64_t>(c.size()), corpusBytes());
}

void lusketParsePrint(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state)
    for (const auto& t : c)
      if (auto u = N::parseURIReference(std::string_view(t))) benchmark::DoNotOptimize(N::uriToString(identity(), *u));
  setCounts(state, static_cast<std::int64_t>(c.size()), corpusBytes());
}

void lusketResolve(benchmark::State& state) {
  const N::URI base = *N::parseURI(std::string_view(kBase));
  std::vector<N::URI> refs;
  for (const char* r : kRefs) refs.push_back(*N::parseURIReference(std::string_view(r)));
  for (auto _ : state)
    for (const auto& r : refs) benchmark::DoNotOptimize(N::relativeTo(r, base));
  setCounts(state, static_cast<std::int64_t>(refs.size()), refBytes());
}

// ---- uriparser -----------------------------------------------------------------------

#ifdef LUSKET_BENCH_URIPARSER
void uriparserParse(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state)
    for (const auto& t : c) {
      UriUriA u;
      const char* err = nullptr;
      const int rc = uriParseSingleUriExA(&u, t.data(), t.data() + t.size(), &err);
      benchmark::DoNotOptimize(rc);
      if (rc == URI_SUCCESS) uriFreeUriMembersA(&u);
    }
  setCounts(state, static_cast<std::int64_t>(c.size()), corpusBytes());
}

void uriparserParsePrint(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state)
    for (const auto& t : c) {
      UriUriA u;
      const char* err = nullptr;
      if (uriParseSingleUriExA(&u, t.data(), t.data() + t.size(), &err) != URI_SUCCESS) continue;
      int chars = 0;
      uriToStringCharsRequiredA(&u, &chars);
      std::string out(static_cast<std::size_t>(chars) + 1, '\0');
      uriToStringA(out.data(), &u, chars + 1, nullptr);
      out.resize(static_cast<std::size_t>(chars));
      benchmark::DoNotOptimize(out);
      uriFreeUriMembersA(&u);
    }
  setCounts(state, static_cast<std::int64_t>(c.size()), corpusBytes());
}

void uriparserResolve(benchmark::State& state) {
  UriUriA base;
  const char* err = nullptr;
  uriParseSingleUriA(&base, kBase, &err);
  std::vector<UriUriA> refs(std::size(kRefs));
  for (std::size_t i = 0; i < refs.size(); ++i) uriParseSingleUriA(&refs[i], kRefs[i], &err);
  for (auto _ : state)
    for (auto& r : refs) {
      UriUriA out;
      const int rc = uriAddBaseUriA(&out, &r, &base);
      benchmark::DoNotOptimize(rc);
      if (rc == URI_SUCCESS) uriFreeUriMembersA(&out);
    }
  for (auto& r : refs) uriFreeUriMembersA(&r);
  uriFreeUriMembersA(&base);
  setCounts(state, static_cast<std::int64_t>(refs.size()), refBytes());
}
#endif

// ---- Boost.URL -------------------------------------------------------------------------

#ifdef LUSKET_BENCH_BOOST_URL
void boostParse(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state)
    for (const auto& t : c) benchmark::DoNotOptimize(boost::urls::parse_uri_reference(t));
  setCounts(state, static_cast<std::int64_t>(c.size()), corpusBytes());
}

void boostParsePrint(benchmark::State& state) {
  const auto& c = corpus();
  for (auto _ : state)
    for (const auto& t : c) {
      auto r = boost::urls::parse_uri_reference(t);
      if (!r) continue;
      boost::urls::url u(*r);  // an owned copy, written out as text
      std::string out(u.buffer());
      benchmark::DoNotOptimize(out);
    }
  setCounts(state, static_cast<std::int64_t>(c.size()), corpusBytes());
}

void boostResolve(benchmark::State& state) {
  const boost::urls::url_view base = *boost::urls::parse_uri(kBase);
  std::vector<boost::urls::url_view> refs;
  for (const char* r : kRefs) refs.push_back(*boost::urls::parse_uri_reference(r));
  for (auto _ : state)
    for (const auto& r : refs) {
      boost::urls::url out;
      benchmark::DoNotOptimize(boost::urls::resolve(base, r, out));
      benchmark::DoNotOptimize(out);
    }
  setCounts(state, static_cast<std::int64_t>(refs.size()), refBytes());
}
#endif

}  // namespace

BENCHMARK(lusketParse);
BENCHMARK(lusketParsePrint);
BENCHMARK(lusketResolve);
#ifdef LUSKET_BENCH_URIPARSER
BENCHMARK(uriparserParse);
BENCHMARK(uriparserParsePrint);
BENCHMARK(uriparserResolve);
#endif
#ifdef LUSKET_BENCH_BOOST_URL
BENCHMARK(boostParse);
BENCHMARK(boostParsePrint);
BENCHMARK(boostResolve);
#endif

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  suite_bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nlusket time / peer time (below 1: lusket is faster)\n");
  std::printf("%-12s %14s %14s\n", "task", "/ uriparser", "/ Boost.URL");
  for (const char* task : {"Parse", "ParsePrint", "Resolve"}) {
    char u[16], b[16];
    auto ratio = [&](const char* peer, char* out) {
      if (const auto r = reporter.ratio(std::string("lusket") + task, std::string(peer) + task))
        std::snprintf(out, 16, "%.2f", *r);
      else
        std::snprintf(out, 16, "-");
    };
    ratio("uriparser", u);
    ratio("boost", b);
    std::printf("%-12s %14s %14s\n", task, u, b);
  }
  return 0;
}
