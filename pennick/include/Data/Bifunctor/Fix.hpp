// Data/Bifunctor/Fix.hpp — the fixed point of a two-argument functor in its
// first argument.
//
// `Fix<P, A>` is one layer `Ap2<P, Fix<P, A>, A>`: p's first argument holds
// the smaller structures, its second the elements. With p = Either a value
// is a chain of Left layers ended by a Right; with p the pair type every
// layer holds a further structure, so every value is an endless stream.
// The layer stands behind a deferred cell (`out()` forces it), so endless
// values are legal: `pure` over pairs builds each layer anew when it is
// first reached, and `fmap` and `apply` return at once, their layers built
// on demand with one call of p's method per layer reached.
//
//   namespace X = Data::Bifunctor::Fix;
//   using Chain = X::Fix<platform::EitherF2, int>;
//   Chain c = X::In<platform::EitherF2, int>(platform::Either<Chain, int>(platform::Left(
//       X::In<platform::EitherF2, int>(platform::Either<Chain, int>(platform::Right(1))))));
//   platform::show(c);                                   // "In {out = Left (In {out = Right 1})}"
//   platform::toList(c);                                 // {1}
//   auto xs = platform::pure<X::FixF<platform::PairF2>>(U'x');   // x, x, x, ... forever
//   xs.out().first.out().second;                         // U'x'
//
// Instances: Functor (fmap), Applicative (pure, apply), Foldable (foldMap;
// null and elem answer as the defaults do, stopping at the element that
// decides), Traversable (traverse), Eq1/Ord1/Show1/Read1, Eq/Ord (the
// layer's), Show/Read (the record form "In {out = ...}") and the generic
// view. Every other method is the class default over these. Each operation hands Fix's own
// operation to p for the nested structures. The folds, comparisons and
// writers hold at any depth: the nested structures p reaches are put off to
// a work list and handled one layer at a time (equality as the conjunction
// of the layers', order lexicographic, as every derived instance is; a fold
// collects the elements in order, then combines their images). `traverse`
// records each layer's bitraverse, its nested values left as holes, and
// replays the whole recording into the applicative on an explicit stack
// (the applicative's uses in the nested definition's shape, f called once
// per element in the traversal's order). The readers give up, with no
// parse, past the reader's nesting limit. Releasing a value frees its
// layers one after another.
//
// Ownership: a value shares its cell with its copies; the cell holds the
// layer (or the computation that makes it) and frees it with the last copy.
// Thread-safety: values are immutable; a cell may be forced by any number of
// threads at once.
#pragma once

#include <Data/Biapplicative.hpp>
#include <Data/Biapplicative/Mag.hpp>
#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>

#include <platform/Error.hpp>
#include <platform/Lazy.hpp>
#include <platform/Lifted.hpp>
#include <platform/Node.hpp>

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Bifunctor::Fix {

namespace detail {
/// The deferred cell behind `out`, a node so that long chains are freed
/// through the nodes' work list rather than by nested destructors.
template <class T>
struct Cell : platform::Node {
  explicit Cell(platform::Lazy<T> l) : layer(std::move(l)) {}
  platform::Lazy<T> layer;
};

/// One layer compared, its nested comparisons put off: the layer's own
/// answer (given as if every nested pair were equal) and the nested pairs
/// in the order the layer consulted them.
template <class R, class X, class Y>
struct Compared {
  R answer;
  std::vector<std::pair<X, Y>> pending;
};
/// Whether a comparison's result decides the whole (unequal).
inline bool decides(bool r) { return !r; }
inline bool decides(platform::Ordering o) { return o != platform::Ordering::EQ; }

/// The walk behind compareLayers, with the layer's comparison erased: it is
/// compiled once per result and value types, whatever the comparison.
template <class R, class X, class Y>
R compareWalk(const X& x, const Y& y, const void* layer, Compared<R, X, Y> (*call)(const void*, const X&, const Y&)) {
  struct Frame {
    Compared<R, X, Y> c;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{call(layer, x, y)});
  for (;;) {
    Frame& top = stack.back();
    if constexpr (std::is_same_v<R, bool>)
      if (!top.c.answer) return false;
    if (top.next < top.c.pending.size()) {
      const auto& [a, b] = top.c.pending[top.next++];
      Compared<R, X, Y> c = call(layer, a, b);
      stack.push_back(Frame{std::move(c)});
      continue;
    }
    R r = top.c.answer;
    stack.pop_back();
    if (stack.empty() || decides(r)) return r;
  }
}
/// A comparison of two values walked layer by layer on a work list, so
/// that it holds at any depth. layer(x, y) compares one layer and returns
/// its `Compared`. An equality is the conjunction of the layer's answer and
/// the nested ones; an order is lexicographic: a nested pair was consulted
/// before whatever decided the layer, so the first unequal nested pair
/// decides, else the layer's answer. (Both hold for the derived and the
/// standard instances; they are how the nesting is undone without recursion.)
template <class R, class X, class Y, class Layer>
R compareLayers(const X& x, const Y& y, Layer&& layer) {
  using L = std::remove_reference_t<Layer>;
  Compared<R, X, Y> (*call)(const void*, const X&, const Y&) = [](const void* l, const X& a, const Y& b) {
    return Compared<R, X, Y>((*static_cast<L*>(const_cast<void*>(l)))(a, b));
  };
  return compareWalk<R, X, Y>(x, y, static_cast<const void*>(std::addressof(layer)), call);
}

/// Text written layer by layer: a layer's text with holes where nested values go.
template <class T>
struct Holes {
  std::string text;
  struct Hole {
    std::size_t at;
    int prec;
    T value;
  };
  std::vector<Hole> holes;
};
/// Writes x at precedence d into out by layer(d, x, holes), which writes one
/// layer's text into holes.text and leaves holes where the nested values go;
/// the holes are filled from a work list, so that any depth holds. When a
/// layer fails (its computation throws), the text it wrote is kept, as a
/// writer that went straight to `out` would have left it.
template <class T, class Layer>
void writeLayers(std::string& out, int d, const T& x, Layer&& layer) {
  struct Frame {
    Holes<T> h;
    std::size_t next = 0, done = 0;
  };
  auto run = [&](int prec, const T& v) {
    Frame f;
    try {
      layer(prec, v, f.h);
    } catch (...) {
      out += f.h.text;
      throw;
    }
    return f;
  };
  std::vector<Frame> stack;
  stack.push_back(run(d, x));
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.h.holes.size()) {
      const auto& hole = top.h.holes[top.next++];
      out.append(top.h.text, top.done, hole.at - top.done);
      top.done = hole.at;
      const int prec = hole.prec;
      const T value = hole.value;
      stack.push_back(run(prec, value));
      continue;
    }
    out.append(top.h.text, top.done, std::string::npos);
    stack.pop_back();
  }
}

/// Where the derived comparisons and writer of one Fix type put off nested
/// values while a layer is being handled on this thread.
template <class T>
struct Sink {
  static inline thread_local std::vector<std::pair<T, T>>* pairs = nullptr;
  static inline thread_local Holes<T>* holes = nullptr;
};
/// Sets a sink for the scope.
template <class S>
struct Scoped {
  S*& slot;
  S* saved;
  Scoped(S*& s, S* now) : slot(s), saved(s) { slot = now; }
  ~Scoped() { slot = saved; }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
};
}  // namespace detail

/// The fixed point of p in its first argument: one layer p (Fix p a) a.
template <class P, class A>
struct Fix {
  using Layer = platform::Ap2<P, Fix, A>;
  /// The deferred layer; shared by copies.
  platform::Ref<const detail::Cell<Layer>> cell;

  /// The layer, computed on first use. A value made without `In` or
  /// `deferIn` (an empty cell) raises "Data.Bifunctor.Fix: a value without a layer".
  const Layer& out() const {
    if (!cell) platform::raise("Data.Bifunctor.Fix: a value without a layer");
    return cell->layer.force();
  }

  /// The layers' own ==, their nested values compared on a work list.
  friend bool operator==(const Fix& x, const Fix& y) {
    using S = detail::Sink<Fix>;
    if (S::pairs) {
      S::pairs->emplace_back(x, y);
      return true;
    }
    return detail::compareLayers<bool>(x, y, [](const Fix& a, const Fix& b) {
      detail::Compared<bool, Fix, Fix> c{false, {}};
      const Layer& la = a.out();
      const Layer& lb = b.out();
      detail::Scoped<std::vector<std::pair<Fix, Fix>>> scope(S::pairs, &c.pending);
      c.answer = la == lb;
      return c;
    });
  }
  /// The layers' own <=>, their nested values compared on a work list.
  friend std::weak_ordering operator<=>(const Fix& x, const Fix& y) {
    using S = detail::Sink<Fix>;
    if (S::pairs) {
      S::pairs->emplace_back(x, y);
      return std::weak_ordering::equivalent;
    }
    const platform::Ordering o = detail::compareLayers<platform::Ordering>(x, y, [](const Fix& a, const Fix& b) {
      detail::Compared<platform::Ordering, Fix, Fix> c{platform::Ordering::EQ, {}};
      const Layer& la = a.out();
      const Layer& lb = b.out();
      detail::Scoped<std::vector<std::pair<Fix, Fix>>> scope(S::pairs, &c.pending);
      c.answer = platform::toOrdering(la <=> lb);
      return c;
    });
    return o == platform::Ordering::LT   ? std::weak_ordering::less
           : o == platform::Ordering::GT ? std::weak_ordering::greater
                                         : std::weak_ordering::equivalent;
  }
};

/// Fix p as a one-argument constructor.
template <class P>
struct FixF {
  template <class A>
  using ap = Fix<P, A>;
};

/// The constructor `In`: a value of the given layer.
template <class P, class A>
Fix<P, A> In(platform::Ap2<P, Fix<P, A>, A> layer) {
  return {platform::makeRef<const detail::Cell<platform::Ap2<P, Fix<P, A>, A>>>(
      platform::Lazy<platform::Ap2<P, Fix<P, A>, A>>(std::move(layer)))};
}
/// A value whose layer make() computes when it is first reached.
template <class P, class A, class Make>
Fix<P, A> deferIn(Make&& make) {
  using L = platform::Ap2<P, Fix<P, A>, A>;
  return {platform::makeRef<const detail::Cell<L>>(platform::Lazy<L>::defer(std::forward<Make>(make)))};
}

namespace detail {
inline const Conventions::WrapperInfo& info() { return Conventions::wrapperInfo(Conventions::Wrapper::Fix); }
template <class Fn, class A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
/// read(p, at) one nesting level deeper, no parse past the reader's limit.
template <class T, class Read>
platform::Parses<T> nested(Read&& read, int p, platform::ReadCursor at) {
  platform::detail::ReadState& st = at.state();
  if (!st.enter()) return {};
  struct Leave {
    platform::detail::ReadState& st;
    ~Leave() { st.leave(); }
  } leave{st};
  return read(p, at);
}

namespace rec = Data::Biapplicative::detail;
/// The replay of a traversal's recording into the applicative g, on a stack
/// of g values: each recorded use of the applicative becomes g's own, each
/// element f's result brought in with one fmap. (The recording is read once:
/// the second reading the replay walks in lockstep is the same one.) Every
/// function handed to g holds keep (the replay's links, which keep the
/// recording), for a g that calls them after traverse has returned.
template <class G, class A, class R>
struct IntoApplicative final : rec::Ops {
  using GV = platform::Ap<G, rec::Value>;
  using B = platform::ArgOf<R>;
  /// f, erased: the replay is compiled once per applicative and element
  /// types, whatever function the caller traverses with.
  const void* f;
  R (*call)(const void* f, const A& a);
  rec::Keep keep;
  std::vector<GV> stack;
  IntoApplicative(const void* fn, R (*c)(const void*, const A&), rec::Keep k) : f(fn), call(c), keep(std::move(k)) {}
  GV take() {
    GV g = std::move(stack.back());
    stack.pop_back();
    return g;
  }
  void pure(const rec::Value& a, const rec::Value&) override {
    GV p = platform::Applicative<G>::pure(a);
    stack.push_back(a.call ? platform::Functor<G>::fmap(rec::holding(keep), p) : std::move(p));
  }
  void map(const rec::MagNode& x, const rec::MagNode&, const rec::Link* cx, const rec::Link*) override {
    GV p = take();
    stack.push_back(platform::Functor<G>::fmap(rec::mapReading(x, cx, keep), p));
  }
  void ap() override {
    GV xs = take();
    GV fs = take();
    stack.push_back(platform::Applicative<G>::apply(fs, xs));
  }
  void lift(const rec::MagNode& x, const rec::MagNode&, const rec::Link* cx, const rec::Link*) override {
    GV b = take();
    GV a = take();
    stack.push_back(platform::Applicative<G>::liftA2(rec::liftReading(x, cx, keep), a, b));
  }
  void one(const rec::Value& e, const rec::Link* callB, const rec::Link*) override {
    stack.push_back(platform::Functor<G>::fmap(rec::elementReading<B>(callB, keep), call(f, rec::unbox<A>(e))));
  }
};

/// A whole value's recording: its top node and the replay's links (which
/// keep the recording's arenas, those of layers recorded elsewhere too).
struct Recording {
  rec::NodeRef top;
  platform::Ref<rec::Arena> links;
};

/// Each layer's bitraverse is run inside the recording applicative, the
/// nested values left as holes (taken up in the order p consulted them,
/// depth first, as the nested definition reaches them); each hole is a
/// `Map` node (In of its value) whose child, the recording of its own layer,
/// is filled in when the hole is taken up. All nodes go to one arena. It
/// depends on the layer and element types only, not on g nor on f.
template <class P, class B, class A>
Recording recordLayers(const Fix<P, A>& x) {
  using T = Fix<P, A>;
  using U = Fix<P, B>;
  using LayerB = platform::Ap2<P, U, B>;
  struct Wrap {
    U operator()(const LayerB& l) const { return In<P, B>(l); }
  };
  struct Hole {
    rec::MagNode* node;
    T value;
  };
  Recording r;
  std::optional<rec::ArenaScope> scope(std::in_place);
  const rec::Arena* const arena = rec::Arena::current();
  auto hole = [] {
    rec::NodeRef n = rec::makeNode<rec::FnNode<Wrap>>(nullptr, nullptr, rec::MagNode::Kind::Map, Wrap{});
    const_cast<rec::MagNode*>(n.node)->op.map = &rec::mapTyped<Wrap, LayerB, U>;
    return n;
  };
  std::vector<Hole> holes;  // a stack: the next hole to take up last
  std::vector<Hole> found;  // one layer's, in the order p consulted them
  std::vector<platform::Ref<const rec::Arena>> others;  // arenas of layers recorded elsewhere
  auto seal = [&](rec::MagNode& into, const T& v) {
    found.clear();
    auto nested = [&found, &hole](const T& n) {
      rec::NodeRef node = hole();
      found.push_back({const_cast<rec::MagNode*>(node.node), n});
      return Data::Biapplicative::Mag<A, B, U>{std::move(node)};
    };
    auto element = [](const A& a) { return Data::Biapplicative::one<A, B>(a); };
    auto layer = platform::Bitraversable<P>::template bitraverse<Data::Biapplicative::MagF<A, B>>(nested, element, v.out());
    into.left = layer.node.node;
    if (layer.node.arena.get() != arena) others.push_back(std::move(layer.node.arena));  // a layer recorded elsewhere
    holes.insert(holes.end(), std::make_move_iterator(found.rbegin()), std::make_move_iterator(found.rend()));
  };
  r.top = hole();
  seal(*const_cast<rec::MagNode*>(r.top.node), x);
  while (!holes.empty()) {
    Hole h = std::move(holes.back());
    holes.pop_back();
    seal(*h.node, h.value);
  }
  scope.reset();  // g's own nodes, if g records, go where its recording does
  r.links = rec::linksFor({r.top.arena.get()});
  for (const auto& o : others) r.links->keep(o.get());
  return r;
}

/// The recording replayed into g on the replay's explicit stack: g sees the
/// uses of the nested definition in the same shape, so results and effects
/// come out as there, and f (through call) is called once per element in the
/// traversal's order.
template <class P, class G, class A, class R>
platform::Ap<G, Fix<P, platform::ArgOf<R>>> replayLayers(const Recording& r, const void* f,
                                                        R (*call)(const void*, const A&)) {
  using U = Fix<P, platform::ArgOf<R>>;
  IntoApplicative<G, A, R> ops(f, call, rec::Keep(r.links.get()));
  rec::replay(*r.top, *r.top, ops, *r.links);
  return platform::Functor<G>::fmap([](const rec::Value& v) { return rec::unbox<U>(v); }, ops.stack.back());
}

/// traverse f x without recursion: the whole value is recorded layer by
/// layer (recordLayers), then replayed into g (replayLayers). The recording
/// is freed with its arenas when the last function g holds goes.
template <class P, class G, class B, class Fn, class A>
platform::Ap<G, Fix<P, B>> traverseLayers(Fn& f, const Fix<P, A>& x) {
  using R = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
  static_assert(std::is_same_v<platform::ArgOf<R>, B>);
  const Recording r = recordLayers<P, B>(x);
  return replayLayers<P, G>(r, static_cast<const void*>(std::addressof(f)), &rec::callErased<Fn, A, R>);
}
}  // namespace detail

}  // namespace Data::Bifunctor::Fix

template <class P, class A>
struct platform::TyConOf<Data::Bifunctor::Fix::Fix<P, A>> {
  using type = Data::Bifunctor::Fix::FixF<P>;
  using arg = A;
};

namespace platform {

template <class P>
  requires IsBifunctor<P>
struct Functor<Data::Bifunctor::Fix::FixF<P>> : FunctorDefaults<Data::Bifunctor::Fix::FixF<P>> {
  /// Returns at once; the layer is p's bimap of (fmap f) and f when reached.
  template <class Fn, class A>
  static Data::Bifunctor::Fix::Fix<P, Data::Bifunctor::Fix::detail::Res<Fn, A>> fmap(Fn&& f,
                                                                                     const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using B = Data::Bifunctor::Fix::detail::Res<Fn, A>;
    return Data::Bifunctor::Fix::deferIn<P, B>([f = std::decay_t<Fn>(f), x] {
      return Bifunctor<P>::bimap([&f](const Data::Bifunctor::Fix::Fix<P, A>& inner) { return fmap(f, inner); }, f, x.out());
    });
  }
};

template <class P>
  requires Data::Biapplicative::IsBiapplicative<P>
struct Applicative<Data::Bifunctor::Fix::FixF<P>> : ApplicativeDefaults<Data::Bifunctor::Fix::FixF<P>> {
  /// a at p's second argument and, at its first, pure a once more, made anew when reached.
  template <class A>
  static Data::Bifunctor::Fix::Fix<P, A> pure(A a) {
    return Data::Bifunctor::Fix::deferIn<P, A>([a] { return Data::Biapplicative::Biapplicative<P>::bipure(pure(a), a); });
  }
  /// p's biliftA2 of Fix's own apply (the nested structures) and application (the elements).
  template <class FF, class A>
  static Data::Bifunctor::Fix::Fix<P, std::decay_t<std::invoke_result_t<const FF&, const A&>>> apply(
      const Data::Bifunctor::Fix::Fix<P, FF>& ff, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using B = std::decay_t<std::invoke_result_t<const FF&, const A&>>;
    return Data::Bifunctor::Fix::deferIn<P, B>([ff, x] {
      return Data::Biapplicative::Biapplicative<P>::biliftA2(
          [](const Data::Bifunctor::Fix::Fix<P, FF>& g, const Data::Bifunctor::Fix::Fix<P, A>& y) { return apply(g, y); },
          [](const FF& f, const A& a) { return f(a); }, ff.out(), x.out());
    });
  }
};

template <class P>
  requires IsBifoldable<P>
struct Foldable<Data::Bifunctor::Fix::FixF<P>> : FoldableDefaults<Data::Bifunctor::Fix::FixF<P>> {
  /// p's bifoldMap of each layer, into the sequence of its nested values and
  /// elements in order; the nested ones are unfolded on a work list, then f
  /// is applied to the elements in order and the images combined (so any
  /// depth holds; a lawful monoid gives the same value as the nested fold).
  template <class Fn, class A>
  static Data::Bifunctor::Fix::detail::Res<Fn, A> foldMap(Fn&& f, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using M = Data::Bifunctor::Fix::detail::Res<Fn, A>;
    std::vector<M> images;
    walk(x, [&](const A& a) {
      images.push_back(f(a));
      return true;
    });
    M acc = Monoid<M>::mempty();
    for (std::size_t i = images.size(); i-- > 0;) acc = Semigroup<M>::combine(images[i], acc);
    return acc;
  }
  /// The defaults' answers (False at the first element, True at the first
  /// element equal to x), found by the same walk stopping there: the layers
  /// after it are never reached, so an endless value whose layers hold an
  /// element before their nested values is answered too.
  template <class A>
  static bool null(const Data::Bifunctor::Fix::Fix<P, A>& x) {
    bool none = true;
    walk(x, [&none](const A&) { return none = false; });
    return none;
  }
  template <class X, class A>
  static bool elem(const X& e, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    bool found = false;
    walk(x, [&](const A& a) { return !(found = e == a); });
    return found;
  }

 private:
  /// visit(a) on the elements in order, p's bifoldMap once per layer reached,
  /// until visit answers false.
  template <class A, class Visit>
  static void walk(const Data::Bifunctor::Fix::Fix<P, A>& x, Visit&& visit) {
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    using Item = Either<T, A>;
    auto items = [](const T& v) {
      return Bifoldable<P>::bifoldMap([](const T& n) { return std::vector<Item>{Item(Left(n))}; },
                                      [](const A& a) { return std::vector<Item>{Item(Right(a))}; }, v.out());
    };
    std::vector<std::pair<std::vector<Item>, std::size_t>> stack;
    stack.emplace_back(items(x), 0);
    while (!stack.empty()) {
      auto& [its, next] = stack.back();
      if (next == its.size()) {
        stack.pop_back();
        continue;
      }
      const Item& it = its[next++];
      if (it.isRight()) {
        if (!visit(it.right())) return;
      } else {
        T inner = it.left();
        stack.emplace_back(items(inner), 0);
      }
    }
  }
};

template <class P>
  requires IsBitraversable<P>
struct Traversable<Data::Bifunctor::Fix::FixF<P>> : TraversableDefaults<Data::Bifunctor::Fix::FixF<P>> {
  /// p's bitraverse of every layer, recorded one layer at a time and
  /// replayed into g on a work list (see detail::traverseLayers).
  template <class G, class Fn, class A>
  static Ap<G, Data::Bifunctor::Fix::Fix<P, ArgOf<std::invoke_result_t<Fn&, const A&>>>> traverse(
      Fn&& f, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    return Data::Bifunctor::Fix::detail::traverseLayers<P, G, B>(f, x);
  }
};

template <class P>
  requires IsEq2<P>
struct Eq1<Data::Bifunctor::Fix::FixF<P>> {
  /// p's liftEq2 per layer, Fix's own liftEq for the nested values (put off to a work list).
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Data::Bifunctor::Fix::Fix<P, A>& x, const Data::Bifunctor::Fix::Fix<P, B>& y) {
    using X = Data::Bifunctor::Fix::Fix<P, A>;
    using Y = Data::Bifunctor::Fix::Fix<P, B>;
    return Data::Bifunctor::Fix::detail::compareLayers<bool>(x, y, [&eq](const X& a, const Y& b) {
      Data::Bifunctor::Fix::detail::Compared<bool, X, Y> c{false, {}};
      auto self = [&c](const X& u, const Y& v) {
        c.pending.emplace_back(u, v);
        return true;
      };
      c.answer = Eq2<P>::liftEq2(self, eq, a.out(), b.out());
      return c;
    });
  }
};
template <class P>
  requires IsOrd2<P>
struct Ord1<Data::Bifunctor::Fix::FixF<P>> {
  /// p's liftCompare2 per layer, Fix's own liftCompare for the nested values (put off to a work list).
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Data::Bifunctor::Fix::Fix<P, A>& x, const Data::Bifunctor::Fix::Fix<P, B>& y) {
    using X = Data::Bifunctor::Fix::Fix<P, A>;
    using Y = Data::Bifunctor::Fix::Fix<P, B>;
    return Data::Bifunctor::Fix::detail::compareLayers<Ordering>(x, y, [&cmp](const X& a, const Y& b) {
      Data::Bifunctor::Fix::detail::Compared<Ordering, X, Y> c{Ordering::EQ, {}};
      auto self = [&c](const X& u, const Y& v) {
        c.pending.emplace_back(u, v);
        return Ordering::EQ;
      };
      c.answer = Ord2<P>::liftCompare2(self, cmp, a.out(), b.out());
      return c;
    });
  }
};
template <class P>
  requires IsShow2<P>
struct Show1<Data::Bifunctor::Fix::FixF<P>> : Show1Defaults<Data::Bifunctor::Fix::FixF<P>> {
  /// "In {out = " is written before the layer is computed.
  /// One layer at a time: the nested values, written by Fix's own liftShowsPrec
  /// (and its list form), are left as holes filled from a work list.
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    using H = Data::Bifunctor::Fix::detail::Holes<T>;
    Data::Bifunctor::Fix::detail::writeLayers(out, d, x, [&](int prec, const T& v, H& h) {
      auto selfSp = [&h](std::string& o, int p, const T& n) { h.holes.push_back({o.size(), p, n}); };
      auto selfSl = [&h](std::string& o, const std::vector<T>& ns) {
        o += '[';
        for (std::size_t i = 0; i < ns.size(); ++i) {
          if (i) o += ',';
          h.holes.push_back({o.size(), 0, ns[i]});
        }
        o += ']';
      };
      auto field = [&](std::string& o, int p, const T& w) { Show2<P>::liftShowsPrec2(selfSp, selfSl, sp, sl, o, p, w.out()); };
      Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Fix::detail::info(), h.text, prec, v);
    });
  }
};
template <class P>
  requires IsRead2<P>
struct Read1<Data::Bifunctor::Fix::FixF<P>> : Read1Defaults<Data::Bifunctor::Fix::FixF<P>> {
  template <class Rp, class Rl>
  static Parses<Data::Bifunctor::Fix::Fix<P, ReadElem<Rp>>> liftReadsPrec(Rp&& rp, Rl&& rl, int d, ReadCursor at) {
    using A = ReadElem<Rp>;
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    auto selfRp = [&](int p, ReadCursor c) {
      return Data::Bifunctor::Fix::detail::nested<T>([&](int q, ReadCursor e) { return liftReadsPrec(rp, rl, q, e); }, p, c);
    };
    auto selfRl = [&](ReadCursor c) { return readListWith<T>(c, [&](ReadCursor e) { return selfRp(0, e); }); };
    auto field = [&](int p, ReadCursor c) { return Read2<P>::liftReadsPrec2(selfRp, selfRl, rp, rl, p, c); };
    auto cons = [](Ap2<P, T, A> l) { return Data::Bifunctor::Fix::In<P, A>(std::move(l)); };
    return Data::Bifunctor::Conventions::liftReadsRecord(field, Data::Bifunctor::Fix::detail::info(), cons, d, at);
  }
};

/// The record form with the layer's own writer, written before the layer is
/// computed; the nested values are left as holes filled from a work list.
template <class P, class A>
struct Show<Data::Bifunctor::Fix::Fix<P, A>> {
  static void showsPrec(std::string& out, int d, const Data::Bifunctor::Fix::Fix<P, A>& x) {
    using T = Data::Bifunctor::Fix::Fix<P, A>;
    using S = Data::Bifunctor::Fix::detail::Sink<T>;
    if (S::holes) {
      S::holes->holes.push_back({out.size(), d, x});
      return;
    }
    using H = Data::Bifunctor::Fix::detail::Holes<T>;
    Data::Bifunctor::Fix::detail::writeLayers(out, d, x, [](int prec, const T& v, H& h) {
      // The layer is computed after the opening text and before the sink is
      // set, so nothing its computation runs is taken for a nested value.
      auto field = [&h](std::string& o, int p, const T& w) {
        const auto& layer = w.out();
        Data::Bifunctor::Fix::detail::Scoped<H> scope(S::holes, &h);
        platform::showsPrec(o, p, layer);
      };
      Data::Bifunctor::Conventions::showsRecord(field, Data::Bifunctor::Fix::detail::info(), h.text, prec, v);
    });
  }
};
template <class P, class A>
struct Read<Data::Bifunctor::Fix::Fix<P, A>> {
  static Parses<Data::Bifunctor::Fix::Fix<P, A>> readsPrec(int d, ReadCursor at) {
    using L = Ap2<P, Data::Bifunctor::Fix::Fix<P, A>, A>;
    auto cons = [](L l) { return Data::Bifunctor::Fix::In<P, A>(std::move(l)); };
    return Data::Bifunctor::Conventions::readsRecord(ReadsPrecOf<L>{}, Data::Bifunctor::Fix::detail::info(), cons, d, at);
  }
};

template <class P, class A>
struct generic::Generic<Data::Bifunctor::Fix::Fix<P, A>> {
  using T = Data::Bifunctor::Fix::Fix<P, A>;
  using Rep = Ap2<P, T, A>;
  using Shape = Data::Bifunctor::Conventions::RecordShape<Data::Bifunctor::Conventions::Wrapper::Fix, K1<Rep>>;
  static Rep from(const T& x) { return x.out(); }
  static T to(const Rep& r) { return Data::Bifunctor::Fix::In<P, A>(r); }
};

}  // namespace platform
