// Consumers that write what they receive, and a split that counts its
// calls, shared by the tests of the consumer classes.
#pragma once

#include <Data/Functor/Contravariant/Conclude.hpp>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace varnis_test {

using Str = std::string;
using P = std::pair<int, char>;
template <class A>
using Log = platform::Op<Str, A>;
using LogF = platform::OpF<Str>;

/// What a consumer below received, as text.
inline Str text(int a) { return std::to_string(a); }
inline Str text(char c) { return Str("'") + c + "'"; }
inline Str text(const Str& s) { return '"' + s + '"'; }
template <class A>
Str text(const std::optional<A>& o) {
  return o ? "Just " + text(*o) : "Nothing";
}
template <class A, class B>
Str text(const platform::Either<A, B>& e) {
  return e.isLeft() ? "Left " + text(e.left()) : "Right " + text(e.right());
}
template <class A>
Str text(const std::vector<A>& xs) {
  Str out = "[";
  for (const A& x : xs) out += (out.size() > 1 ? "," : "") + text(x);
  return out + "]";
}
template <class... T>
Str text(const std::tuple<T...>& t) {
  Str out;
  std::apply([&out](const auto&... x) { ((out += (out.empty() ? "(" : ",") + text(x)), ...); }, t);
  return out + ")";
}
template <class A, class B>
Str text(const std::pair<A, B>& p) {
  return text(std::tuple<A, B>(p.first, p.second));
}
/// A consumer that writes what it receives.
template <class A>
Log<A> logOf(const Str& tag) {
  return platform::op<Str, A>([tag](const A& a) { return tag + text(a) + ";"; });
}
/// A split that counts its calls.
struct Counting {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  P operator()(int a) const {
    ++*calls;
    return P(a * 10, char('a' + a));
  }
};

/// A choice that counts its calls: odd inputs to the left (times ten), even ones to the right (as a letter).
struct Choosing {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  platform::Either<int, char> operator()(int a) const {
    ++*calls;
    if (a % 2) return platform::Left(a * 10);
    return platform::Right(char('a' + a));
  }
};

/// A row's run: its builder is copied into a shared block and called through
/// one plain function (a std::function would emit its manager, invoker and
/// constructors again for every row's lambda).
class RowRun {
 public:
  template <class K, class Build>
  static RowRun of(const Build& build) {
    static_assert(std::is_trivially_copyable_v<Build> && std::is_trivially_destructible_v<Build> &&
                  alignof(Build) <= alignof(std::max_align_t));
    return RowRun(&build, sizeof(Build), &runAs<K, Build>);
  }
  int operator()() const { return call_(body_.get()); }

 private:
  template <class K, class Build>
  static int runAs(const void* p) {
    K k;
    (*static_cast<const Build*>(p))(k);
    return *k.calls;
  }
  // The builder's bytes are copied as they are (it is trivially copyable).
  RowRun(const void* build, std::size_t size, int (*call)(const void*))
      : body_(new std::max_align_t[(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)]), call_(call) {
    std::memcpy(static_cast<void*>(body_.get()), build, size);
  }
  std::shared_ptr<std::max_align_t[]> body_;
  int (*call_)(const void*);
};

struct CountRow {
  const char* name;
  int expected;
  RowRun run;  // builds with a fresh counting k, runs once, gives k's calls
};

template <class K = Counting, class Build>
CountRow row(const char* name, int expected, Build build) {
  return {name, expected, RowRun::of<K>(build)};
}

/// The instances Divise and Decide share, each built by `combine(k, x, y)` from two consumers of the
/// same kind and run once on one input (two for the relations, three elements for the list), with a
/// fresh counting K: the row's expected count is k's calls.
template <class K, class Combine>
std::vector<CountRow> everySharedInstance(Combine combine) {
  using Sp = std::pair<int, int>;
  using Spc = std::pair<char, int>;
  using Wp = std::pair<int, Str>;
  using Wpc = std::pair<char, Str>;
  using T = std::tuple<int, int, Str>;
  using Tc = std::tuple<char, int, Str>;
  using Strict = platform::StrictVariant;
  auto c = combine;
  return {
      row<K>("Op", 1, [c](K k) { c(k, logOf<int>("x"), logOf<char>("y"))(1); }),
      row<K>("Predicate", 1,
             [c](K k) { c(k, platform::predicate([](int) { return true; }), platform::predicate([](char) { return true; }))(1); }),
      row<K>("Comparison (two inputs)", 2,
             [c](K k) { c(k, platform::defaultComparison<int>(), platform::defaultComparison<char>())(1, 2); }),
      row<K>("Equivalence (two inputs)", 2,
             [c](K k) { c(k, platform::defaultEquivalence<int>(), platform::defaultEquivalence<char>())(3, 3); }),
      row<K>("Alt", 1,
             [c](K k) { c(k, platform::Alt<LogF, int>{logOf<int>("x")}, platform::Alt<LogF, char>{logOf<char>("y")}).getAlt(1); }),
      row<K>("Backwards", 1,
             [c](K k) {
               c(k, platform::Backwards<LogF, int>{logOf<int>("x")}, platform::Backwards<LogF, char>{logOf<char>("y")}).forwards(1);
             }),
      row<K>("Reverse", 1,
             [c](K k) {
               c(k, platform::Reverse<LogF, int>{logOf<int>("x")}, platform::Reverse<LogF, char>{logOf<char>("y")}).getReverse(1);
             }),
      row<K>("IdentityT", 1,
             [c](K k) {
               c(k, platform::IdentityT<LogF, int>{logOf<int>("x")}, platform::IdentityT<LogF, char>{logOf<char>("y")})
                   .runIdentityT(1);
             }),
      row<K>("Product (one part run)", 1,
             [c](K k) {
               c(k, platform::functor::Pair(logOf<int>("x"), logOf<int>("x")),
                 platform::functor::Pair(logOf<char>("y"), logOf<char>("y")))
                   .first(1);
             }),
      row<K>("Compose", 1,
             [c](K k) {
               using Cx = platform::Compose<platform::MaybeF, LogF, int>;
               using Cy = platform::Compose<platform::MaybeF, LogF, char>;
               (*c(k, Cx{logOf<int>("x")}, Cy{logOf<char>("y")}).getCompose)(1);
             }),
      row<K>("ReaderT", 1,
             [c](K k) {
               c(k, platform::ReaderT<Str, LogF, int>([](const Str& e) { return logOf<int>(e); }),
                 platform::ReaderT<Str, LogF, char>([](const Str& e) { return logOf<char>(e); }))
                   .run("env")(1);
             }),
      row<K>("StateT lazy", 1,
             [c](K k) {
               c(k, platform::StateT<int, LogF, int>([](int) { return logOf<Sp>("x"); }),
                 platform::StateT<int, LogF, char>([](int) { return logOf<Spc>("y"); }))
                   .run(0)(Sp(1, 5));
             }),
      row<K>("StateT strict", 1,
             [c](K k) {
               c(k, platform::StateT<int, LogF, int, Strict>([](int) { return logOf<Sp>("x"); }),
                 platform::StateT<int, LogF, char, Strict>([](int) { return logOf<Spc>("y"); }))
                   .run(0)(Sp(2, 5));
             }),
      row<K>("WriterT lazy", 1,
             [c](K k) {
               c(k, platform::WriterT<Str, LogF, int>{logOf<Wp>("x")}, platform::WriterT<Str, LogF, char>{logOf<Wpc>("y")})
                   .runWriterT(Wp(1, "w"));
             }),
      row<K>("WriterT strict", 1,
             [c](K k) {
               c(k, platform::WriterT<Str, LogF, int, Strict>{logOf<Wp>("x")},
                 platform::WriterT<Str, LogF, char, Strict>{logOf<Wpc>("y")})
                   .runWriterT(Wp(2, "w"));
             }),
      row<K>("RWST lazy", 1,
             [c](K k) {
               c(k, platform::RWST<int, Str, int, LogF, int>([](const int&, int) { return logOf<T>("x"); }),
                 platform::RWST<int, Str, int, LogF, char>([](const int&, int) { return logOf<Tc>("y"); }))
                   .run(0, 0)(T(1, 2, "w"));
             }),
      row<K>("RWST strict", 1,
             [c](K k) {
               c(k, platform::RWST<int, Str, int, LogF, int, Strict>([](const int&, int) { return logOf<T>("x"); }),
                 platform::RWST<int, Str, int, LogF, char, Strict>([](const int&, int) { return logOf<Tc>("y"); }))
                   .run(0, 0)(T(2, 2, "w"));
             }),
      row<K>("MaybeT", 1,
             [c](K k) {
               c(k, platform::MaybeT<LogF, int>{logOf<std::optional<int>>("x")},
                 platform::MaybeT<LogF, char>{logOf<std::optional<char>>("y")})
                   .runMaybeT(std::optional<int>(1));
             }),
      row<K>("ListT (three elements)", 3,
             [c](K k) {
               c(k, platform::ListT<LogF, int>{logOf<std::vector<int>>("x")}, platform::ListT<LogF, char>{logOf<std::vector<char>>("y")})
                   .runListT({1, 2, 3});
             }),
      row<K>("WrappedDivisible", 1,
             [c](K k) {
               using Data::Functor::Contravariant::Divise::WrapDivisible;
               c(k, WrapDivisible(platform::predicate([](int) { return true; })),
                 WrapDivisible(platform::predicate([](char) { return true; })))
                   .unwrapDivisible(1);
             }),
  };
}

/// A consumer record with a generic view: a predicate and a log of the same input.
template <class A>
struct Checked {
  platform::Predicate<A> accepts;
  Log<A> shows;
};
struct CheckedF {
  template <class A>
  using ap = Checked<A>;
};

}  // namespace varnis_test

template <class A>
struct platform::TyConOf<varnis_test::Checked<A>> {
  using type = varnis_test::CheckedF;
  using arg = A;
};
template <>
struct platform::generic::Generic1<varnis_test::CheckedF> {
  using Rep1F = ProdF<Rec1F<PredicateF>, Rec1F<varnis_test::LogF>>;
  template <class A>
  using Rep1 = Prod<Rec1<PredicateF, A>, Rec1<varnis_test::LogF, A>>;
  template <class A>
  static Rep1<A> from1(const varnis_test::Checked<A>& x) {
    return {{x.accepts}, {x.shows}};
  }
  template <class A>
  static varnis_test::Checked<A> to1(const Rep1<A>& r) {
    return {r.left.unRec1, r.right.unRec1};
  }
};
