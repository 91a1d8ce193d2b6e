// Substitution, free variables, well-scoped ordering, quantification and
// fresh names.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace substitution_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
namespace M = platform::ordmap;

S::Name nm(const char32_t* s) { return S::mkName(s); }
S::Type var(const char32_t* s) { return S::VarT{nm(s)}; }
S::Type con(const char32_t* s) { return S::ConT{nm(s)}; }
// The two nested AppT nodes matter to DeepNestOfCapturingBinders, which takes them apart again:
// fun is the arrow applied to the argument type, arg is the result type.
S::Type arrow(S::Type a, S::Type b) { return S::AppT{S::AppT{S::ArrowT{}, std::move(a)}, std::move(b)}; }
// Binders of a forall carry a Specificity, whereas constructor variables and the results of
// freeVariablesWellScoped carry a Unit. The two are different types, hence the two pairs of
// helpers.
S::TyVarBndrSpec spec(const char32_t* s) { return S::PlainTV<S::Specificity>{nm(s), S::Specificity::SpecifiedSpec}; }
S::TyVarBndrSpec specK(const char32_t* s, S::Type k) {
  return S::KindedTV<S::Specificity>{nm(s), S::Specificity::SpecifiedSpec, std::move(k)};
}
S::TyVarBndrUnit unitV(const char32_t* s) { return S::PlainTV<platform::Unit>{nm(s), platform::unit}; }
S::TyVarBndrUnit unitK(const char32_t* s, S::Type k) { return S::KindedTV<platform::Unit>{nm(s), platform::unit, std::move(k)}; }
D::Substitution subst(std::vector<std::pair<S::Name, S::Type>> xs) { return M::fromList<S::Name, S::Type>(xs); }
std::vector<S::Name> names(std::initializer_list<const char32_t*> xs) {
  std::vector<S::Name> out;
  for (const char32_t* x : xs) out.push_back(nm(x));
  return out;
}

TEST(Substitution, TypesByConstructor) {
  const S::Type t = S::AppT{var(U"a"), var(U"b")};
  // Comparing node() instead of the types checks that the very same node comes back and not an
  // equal copy.
  EXPECT_EQ(D::applySubstitution(D::Substitution{}, t).node(), t.node());
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"a"), con(U"T")}}), t), S::Type(S::AppT{con(U"T"), var(U"b")}));
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"z"), con(U"T")}}), t).node(), t.node());  // nothing rebuilt
  // Three things look replaceable and are not all alike: the binder's kind a is outside the
  // binder's scope and changes, the operator a is a name rather than a variable and stays, and x
  // in the body is bound, so the entry for x has no effect.
  const S::Type rich = S::ForallVisT{{unitK(U"x", var(U"a"))},
                                     S::SigT{S::InfixT{var(U"a"), nm(U"a"), S::ParensT{var(U"x")}},
                                             S::ImplicitParamT{U"p", S::AppKindT{var(U"a"), var(U"a")}}}};
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"a"), con(U"T")}, {nm(U"x"), con(U"X")}}), rich),
            S::Type(S::ForallVisT{{unitK(U"x", con(U"T"))},
                                  S::SigT{S::InfixT{con(U"T"), nm(U"a"), S::ParensT{var(U"x")}},
                                          S::ImplicitParamT{U"p", S::AppKindT{con(U"T"), con(U"T")}}}}));
  // shadowing: the binder leaves the substitution
  const S::Type shadow = S::ForallT{{spec(U"a")}, {}, var(U"a")};
  // The type has no free a, since its binder covers the body, so it comes back equal.
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"a"), con(U"T")}}), shadow), shadow);
}

TEST(Substitution, CaptureRenamesTheBinder) {
  const S::Type t = S::ForallT{{spec(U"a")}, {}, arrow(var(U"a"), var(U"b"))};
  // Putting a for b under a binder named a would bind the new a. The binder and its uses therefore
  // become fa, an f being put in front until the name is free, and the substituted a stays free.
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"b"), var(U"a")}}), t),
            S::Type(S::ForallT{{spec(U"fa")}, {}, arrow(var(U"fa"), var(U"a"))}));
  // fa is itself a range variable: ffa
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"b"), S::AppT{var(U"a"), var(U"fa")}}}), t),
            S::Type(S::ForallT{{spec(U"ffa")}, {}, arrow(var(U"ffa"), S::AppT{var(U"a"), var(U"fa")})}));
  // a free fa of the body is not captured either (the renamed binder avoids it)
  const S::Type withFa = S::ForallT{{spec(U"a")}, {var(U"fa")}, arrow(var(U"a"), var(U"b"))};
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"b"), var(U"a")}}), withFa),
            S::Type(S::ForallT{{spec(U"ffa")}, {var(U"fa")}, arrow(var(U"ffa"), var(U"a"))}));
  // nor an earlier binder named fa
  const S::Type twoBinders = S::ForallT{{spec(U"fa"), spec(U"a")}, {}, arrow(var(U"fa"), arrow(var(U"a"), var(U"b")))};
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"b"), var(U"a")}}), twoBinders),
            S::Type(S::ForallT{{spec(U"fa"), spec(U"ffa")}, {}, arrow(var(U"fa"), arrow(var(U"ffa"), var(U"a")))}));
  // a later binder's kind sees the renaming
  const S::Type telescope = S::ForallT{{spec(U"a"), specK(U"c", var(U"a"))}, {}, arrow(var(U"c"), var(U"b"))};
  EXPECT_EQ(D::applySubstitution(subst({{nm(U"b"), var(U"a")}}), telescope),
            S::Type(S::ForallT{{spec(U"fa"), specK(U"c", var(U"fa"))}, {}, arrow(var(U"c"), var(U"a"))}));
  // an inner binder of the same name as a renamed one is renamed too when it
  // would capture (it leaves the substitution, but the substituted a is free)
  const S::Type nested = S::ForallT{{spec(U"a")}, {}, S::ForallT{{spec(U"a")}, {}, var(U"b")}};
  // Only the free variables are compared, which leaves the choice of binder names open: whatever
  // they are called, the a that replaced b must still be free.
  const S::Type r = D::applySubstitution(subst({{nm(U"b"), var(U"a")}}), nested);
  EXPECT_EQ(D::freeVariables(r), names({U"a"})) << platform::show(r);
}

// Variables are listed at their first occurrence, left to right and without repeats. For a forall,
// binder kinds come first, then the context, then the body: forall (a :: k). a b gives k, b. The
// binders are left out of the kinds as well, even when bound later, so forall (x :: y) y. c => d
// gives c, d without y. Operator names are no variables.
TEST(Substitution, FreeVariableOrders) {
  struct Case {
    S::Type t;
    std::vector<S::Name> expected;
  } cases[] = {
      {S::AppT{var(U"a"), var(U"a")}, names({U"a"})},
      {S::AppT{var(U"b"), var(U"a")}, names({U"b", U"a"})},
      {S::ForallT{{specK(U"a", var(U"k"))}, {}, S::AppT{var(U"a"), var(U"b")}}, names({U"k", U"b"})},
      {S::SigT{var(U"a"), var(U"k")}, names({U"a", U"k"})},
      {S::ForallT{{specK(U"x", var(U"y")), spec(U"y")}, {var(U"c")}, var(U"d")}, names({U"c", U"d"})},
      {S::UInfixT{var(U"l"), nm(U"op"), var(U"r")}, names({U"l", U"r"})},
      {con(U"T"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(D::freeVariables(c.t), c.expected) << platform::show(c.t);
  // The lists of several types are merged into one: b and a from the first, then c from the
  // second, whose b is already present.
  EXPECT_EQ(D::freeVariables(std::vector<S::Type>{S::AppT{var(U"b"), var(U"a")}, S::AppT{var(U"c"), var(U"b")}}),
            names({U"b", U"a", U"c"}));
}

TEST(Substitution, WellScopedFreeVariablesAndQuantification) {
  // By occurrence a comes first, but its kind mentions k, so k has to be bound before it.
  EXPECT_EQ(D::freeVariablesWellScoped({S::SigT{var(U"a"), var(U"k")}}),
            (std::vector<S::TyVarBndrUnit>{unitV(U"k"), unitK(U"a", var(U"k"))}));
  EXPECT_EQ(D::freeVariablesWellScoped({var(U"b"), var(U"a")}), (std::vector<S::TyVarBndrUnit>{unitV(U"b"), unitV(U"a")}));
  // A signature inside parentheses gives no kind to its variable: a stays plain, so nothing forces
  // k in front of it and the order of occurrence remains.
  EXPECT_EQ(D::freeVariablesWellScoped({S::ParensT{S::SigT{var(U"a"), var(U"k")}}}),
            (std::vector<S::TyVarBndrUnit>{unitV(U"a"), unitV(U"k")}));
  // a variable whose kind mentions later ones moves after them; the first signature wins
  EXPECT_EQ(D::freeVariablesWellScoped({S::AppT{S::SigT{var(U"a"), S::AppT{var(U"k"), var(U"j")}}, S::SigT{var(U"a"), var(U"z")}},
                                        var(U"k"), var(U"j")}),
            (std::vector<S::TyVarBndrUnit>{unitV(U"k"), unitV(U"j"), unitK(U"a", S::AppT{var(U"k"), var(U"j")}), unitV(U"z")}));

  const S::Type closed = S::ForallT{{spec(U"x")}, {}, var(U"x")};
  // A closed type is returned as the same node, without an empty forall around it.
  EXPECT_EQ(D::quantifyType(closed).node(), closed.node());
  // The new binder joins the existing forall, in front of x, instead of wrapping a second forall
  // around it.
  EXPECT_EQ(D::quantifyType(S::ForallT{{spec(U"x")}, {}, S::AppT{var(U"x"), var(U"y")}}),
            S::Type(S::ForallT{{spec(U"y"), spec(U"x")}, {}, S::AppT{var(U"x"), var(U"y")}}));
  // The kind from the signature is carried over to the binder, which is why k has to be quantified
  // as well and stand before a.
  EXPECT_EQ(D::quantifyType(S::SigT{var(U"a"), var(U"k")}),
            S::Type(S::ForallT{{spec(U"k"), specK(U"a", var(U"k"))}, {}, S::SigT{var(U"a"), var(U"k")}}));
}

TEST(Substitution, ConstructorRecords) {
  // Stands for forall (a :: k). Eq b => MkT a b. The constructor's own variable a is bound, while
  // k and b are free.
  const D::ConstructorInfo c{nm(U"MkT"), {unitK(U"a", var(U"k"))}, {S::AppT{con(U"Eq"), var(U"b")}},
                             {var(U"a"), var(U"b")}, {D::notStrictAnnot, D::notStrictAnnot}, D::NormalConstructor{}};
  // The entry for a is dropped because the constructor binds a, whereas k and b are replaced.
  // Images are not substituted again either: b becomes a and does not go on to Int.
  const D::ConstructorInfo r =
      D::applySubstitution(subst({{nm(U"a"), con(U"Int")}, {nm(U"b"), var(U"a")}, {nm(U"k"), S::StarT{}}}), c);
  EXPECT_EQ(r.constructorVars, (std::vector<S::TyVarBndrUnit>{unitK(U"a", S::StarT{})}));
  EXPECT_EQ(r.constructorContext, (std::vector<S::Type>{S::AppT{con(U"Eq"), var(U"a")}}));
  EXPECT_EQ(r.constructorFields, (std::vector<S::Type>{var(U"a"), var(U"a")}));  // not protected from capture
  EXPECT_EQ(r.constructorName, c.constructorName);
  // k is found in the kind of the binder, before b in the context; a is bound and does not appear.
  EXPECT_EQ(D::freeVariables(c), names({U"k", U"b"}));
  EXPECT_EQ(D::freeVariables(std::vector<D::ConstructorInfo>{c, c}), names({U"k", U"b"}));
}

TEST(Substitution, FreshNamesInAscendingNameOrder) {
  S::StandInHost host;
  const S::Type t = S::AppT{var(U"b"), S::ForallT{{spec(U"x")}, {}, S::AppT{var(U"x"), var(U"a")}}};
  const S::Type r = S::runQ(host, D::freshenFreeVariables(t));
  // a receives number 0 and b number 1, although b occurs first in the type. The bound x keeps its
  // name.
  EXPECT_EQ(r, S::Type(S::AppT{S::VarT{S::mkNameU(U"b", 1)},
                               S::ForallT{{spec(U"x")}, {}, S::AppT{var(U"x"), S::VarT{S::mkNameU(U"a", 0)}}}}));
  ASSERT_EQ(host.requests().size(), 2u);
  EXPECT_EQ(host.requests()[0].texts, std::vector<std::u32string>{U"a"});
  EXPECT_EQ(host.requests()[1].texts, std::vector<std::u32string>{U"b"});
  host.clearRequests();
  const S::Type closed = S::ForallT{{spec(U"x")}, {}, var(U"x")};
  // With nothing free there is no name to ask for, so the host must not receive a single request.
  EXPECT_EQ(S::runQ(host, D::freshenFreeVariables(closed)), closed);
  EXPECT_TRUE(host.requests().empty());
}

TEST(Substitution, DeepTypes) {
  // Deep enough that recursion once per level would be in danger of exhausting an ordinary stack.
  constexpr int depth = 100000;
  S::Type left = var(U"a"), right = var(U"a"), binders = var(U"b");
  for (int i = 0; i < depth; ++i) {
    // The three types put their depth in different places: the function side, the argument side,
    // and forall bodies alternating with parentheses, which makes two levels per step.
    left = S::AppT{left, con(U"T")};
    right = S::AppT{con(U"T"), right};
    binders = S::ForallT{{spec(U"x")}, {}, S::ParensT{binders}};
  }
  const D::Substitution s = subst({{nm(U"a"), con(U"A")}, {nm(U"b"), con(U"B")}});
  for (const S::Type& t : {left, right, binders}) {
    const S::Type r = D::applySubstitution(s, t);
    // Both a and b map to closed types, so a variable still free in the result would be one the
    // walk had missed.
    EXPECT_TRUE(D::freeVariables(r).empty());
    // Checks the input after the substitution: its one free variable must still be there.
    EXPECT_EQ(D::freeVariables(t).size(), 1u);
  }
}

// forall b. a -> forall b. a -> ... -> b under a := b: every binder would
// capture and is renamed; each renaming looks at its level alone, so a deep
// nest takes linear time (20,000 levels: about a second here, where a
// quadratic walk took minutes).
TEST(Substitution, DeepNestOfCapturingBinders) {
  constexpr int depth = 20000;
  S::Type t = var(U"b");
  for (int i = 0; i < depth; ++i) t = S::ForallT{{spec(U"b")}, {}, arrow(var(U"a"), t)};
  const S::Type r = D::applySubstitution(subst({{nm(U"a"), var(U"b")}}), t);
  // Walks down iteratively with a pointer into the nodes of r, so r has to stay alive and
  // unchanged until the last check.
  const S::Type* at = &r;
  int levels = 0;
  for (; const auto* f = at->as<S::ForallT>(); ++levels) {
    // ASSERT is used so that the first wrong level ends the test, instead of thousands of levels
    // each adding a report.
    ASSERT_EQ(f->binders, std::vector{spec(U"fb")}) << "level " << levels;
    const auto* fn = f->body.as<S::AppT>();
    // The left of each arrow was a and must now be the free b. Testing fn first also protects the
    // step to fn->arg below.
    ASSERT_TRUE(fn && fn->fun == S::Type(S::AppT{S::ArrowT{}, var(U"b")})) << "level " << levels;
    at = &fn->arg;
  }
  EXPECT_EQ(levels, depth);
  // The innermost b belonged to the nearest forall b, so it has to follow that binder's new name
  // instead of turning into a free b.
  EXPECT_EQ(*at, var(U"fb"));
}

// ---- random types and substitutions ----------------------------------------------------------

class Gen {
 public:
  explicit Gen(unsigned seed) : rng_(seed) {}
  // Draws a random type nested at most about depth levels. Names in avoid are not used as
  // variables in it, though they may still be drawn as binders.
  S::Type type(int depth, const std::vector<S::Name>& avoid = {}) {
    // At depth zero the choice is limited to picks 0 to 2, the leaves, and this ends the
    // recursion.
    const int pick = depth <= 0 ? below(3) : below(9);
    switch (pick) {
      case 0:
      case 1: {
        // The attempts are limited because avoid may come to hold the whole pool; an unlimited
        // search would then never end. After eight misses the constant T is used.
        for (int tries = 0; tries < 8; ++tries) {
          S::Name n = varName();
          bool ok = true;
          for (const S::Name& a : avoid) ok = ok && !(a == n);
          if (ok) return S::VarT{n};
        }
        return con(U"T");
      }
      case 2: return con(U"T");
      case 3:
      case 4: return S::AppT{type(depth - 1, avoid), type(depth - 1, avoid)};
      case 5: return S::SigT{type(depth - 1, avoid), type(depth - 1, avoid)};
      case 6: return S::ParensT{type(depth - 1, avoid)};
      default: {
        const int n = 1 + below(2);
        std::vector<S::Name> bound;
        // The same name may be drawn twice, so types such as forall a a. b are covered too.
        for (int i = 0; i < n; ++i) bound.push_back(varName());
        // Kinds avoid all the binders of their own forall. freeVariables leaves such names out
        // wherever they stand, even before their binder, and the expected set is meant not to
        // depend on that case.
        std::vector<S::Name> kindAvoid = avoid;
        kindAvoid.insert(kindAvoid.end(), bound.begin(), bound.end());
        std::vector<S::TyVarBndrSpec> bs;
        for (const S::Name& b : bound) {
          if (below(2))
            bs.push_back(S::KindedTV<S::Specificity>{b, S::Specificity::SpecifiedSpec, type(1, kindAvoid)});
          else
            bs.push_back(S::PlainTV<S::Specificity>{b, S::Specificity::SpecifiedSpec});
        }
        std::vector<S::Type> ctx;
        if (below(2)) ctx.push_back(type(depth - 1, avoid));
        // Context and body get avoid rather than kindAvoid, so the bound variables can occur in
        // them.
        return S::ForallT{std::move(bs), std::move(ctx), type(depth - 1, avoid)};
      }
    }
  }
  // Each name of the pool is mapped with a chance of one half. The images use the same five names
  // as the binders in type(), so replacing a variable under a binder often threatens a capture.
  D::Substitution substitution() {
    D::Substitution s;
    for (const char32_t* v : pool)
      if (below(2)) s = M::insert(nm(v), type(2), s);
    return s;
  }

 private:
  // fa and ffa are the names a renamed a would take first. With them in the pool, renaming often
  // finds its candidate in use. varName draws an index below 5, which must match the number of
  // entries here.
  static constexpr const char32_t* pool[] = {U"a", U"b", U"c", U"fa", U"ffa"};
  // Yields 0 to n - 1, so n must be at least 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  S::Name varName() { return nm(pool[below(5)]); }
  std::mt19937 rng_;
};

// The free variables of the result can be predicted without performing the substitution: each free
// variable of t contributes the free variables of its image, or itself if it has none. A captured
// variable would be missing from the result, and an occurrence left unreplaced would usually be
// one too many.
TEST(Substitution, RandomSubstitutionsCaptureNothing) {
  Gen g(20261216);
  for (int round = 0; round < 400; ++round) {
    const S::Type t = g.type(5);
    const D::Substitution s = g.substitution();
    std::set<S::Name> expected;
    for (const S::Name& v : D::freeVariables(t)) {
      if (const S::Type* image = M::find(v, s)) {
        for (const S::Name& w : D::freeVariables(*image)) expected.insert(w);
      } else {
        expected.insert(v);
      }
    }
    const S::Type r = D::applySubstitution(s, t);
    const std::vector<S::Name> got = D::freeVariables(r);
    // Compared as sets, because replacing variables can change the order of first occurrence.
    EXPECT_EQ(std::set<S::Name>(got.begin(), got.end()), expected)
        << platform::show(t) << "\n  with " << platform::show(M::toList(s)) << "\n  gives " << platform::show(r);
  }
}

}  // namespace substitution_test
