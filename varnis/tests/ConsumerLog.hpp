// Consumers that write what they receive, and a split that counts its
// calls, shared by the tests of the consumer classes.
#pragma once

#include <Data/Functor/Contravariant/Conclude.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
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

struct CountRow {
  const char* name;
  int expected;
  std::function<int()> run;  // builds with a fresh counting k, runs once, gives k's calls
};

template <class K = Counting, class Build>
CountRow row(const char* name, int expected, Build build) {
  return {name, expected, [build] {
            K k;
            build(k);
            return *k.calls;
          }};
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
