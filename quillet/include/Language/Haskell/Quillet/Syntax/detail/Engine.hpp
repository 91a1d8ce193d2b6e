// Language/Haskell/Quillet/Syntax/detail/Engine.hpp — the generic engines
// behind equality, ordering and printing as data of every record type. Not
// for direct inclusion: quillet's sources use it for the syntax records, and
// a library that describes its own records the same way (QUILLET_FIELDS,
// QUILLET_ENUM, `CtorsOf`) derives theirs with it in its own sources, its
// steps joining the same work lists as the syntax records' steps, which are
// exported for that.
//
// Both engines walk values with an explicit stack of tasks instead of
// recursion, so a tree of any shape and depth (a 100,000-long left spine of
// applications as well as a right-nested chain) is compared and printed in
// constant call depth. A record type's step is one out-of-line function per
// type (`cmpRecord`, `showRecordStep`), defined in that type's source file
// with `QUILLET_DERIVE_*`; the steps of field types are reached through those
// declarations, so each source file instantiates only its own types.
#pragma once

#include <quillet/export.hpp>

#include <Language/Haskell/Quillet/Syntax/Fwd.hpp>
#include <Language/Haskell/Quillet/Syntax/Names.hpp>

#include <platform/Integer.hpp>
#include <platform/Show.hpp>
#include <platform/Values.hpp>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Syntax::detail {

struct Cmp;
struct Printer;

// One declaration per record type, defined where the type is derived.
template <class X>
inline constexpr bool isRecord = false;
#define QUILLET_ENGINE_DECLARE(T)                              \
  QUILLET_API int cmpRecord(Cmp& c, const T& a, const T& b);   \
  QUILLET_API void showRecordStep(Printer& pr, const T& v, int p); \
  template <>                                      \
  inline constexpr bool isRecord<T> = true;
#define QUILLET_ENGINE_TYPES(X)                                                                  \
  X(OccName) X(ModName) X(PkgName) X(Module) X(NameFlavour) X(Loc) X(ModuleInfo) X(AnnLookup)   \
  X(Lit) X(Exp) X(Match) X(Clause) X(Body) X(Guard) X(Stmt) X(Range) X(Pat) X(Type)             \
  X(TyVarBndrUnit) X(TyVarBndrSpec) X(TyLit) X(TypeFamilyHead) X(FamilyResultSig)               \
  X(InjectivityAnn) X(Dec) X(Con) X(Bang) X(DerivClause) X(DerivStrategy) X(TySynEqn) X(FunDep) \
  X(Fixity) X(Foreign) X(Pragma) X(Phases) X(RuleBndr) X(AnnTarget) X(PatSynDir) X(PatSynArgs)  \
  X(Info) X(DocLoc)
QUILLET_ENGINE_TYPES(QUILLET_ENGINE_DECLARE)

// Departures written by hand.
int compareBytesStep(const Bytes& a, const Bytes& b);
bool eqBytesStep(const Bytes& a, const Bytes& b);
void showBytes(std::string& out, const Bytes& b);

template <class X>
concept HandleType = requires { typename CtorsOf<X>::type; };
template <class X>
concept RecordType = isRecord<X>;

template <class X>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class E>
struct IsVector<platform::SharedVector<E>> : std::true_type {};
template <class X>
struct IsObjectVector : std::false_type {};
template <class E>
struct IsObjectVector<std::vector<E>> : std::bool_constant<!std::is_same_v<E, std::uint8_t>> {};
template <class E>
struct IsObjectVector<platform::SharedVector<E>> : std::bool_constant<!std::is_same_v<E, std::uint8_t>> {};
template <class X>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class X>
struct IsTuple : std::false_type {};
template <class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {};
template <class... Ts>
struct IsTuple<std::tuple<Ts...>> : std::true_type {};
template <class X>
struct IsNonEmpty : std::false_type {};
template <class E>
struct IsNonEmpty<platform::NonEmpty<E>> : std::true_type {};

template <class T>
int sign(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

/// Calls `f` on the elements of a tuple-like value, last element first.
template <class Tup, class F>
void forEachReversed(const Tup& t, F&& f) {
  constexpr std::size_t n = std::tuple_size_v<Tup>;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::get<n - 1 - I>(t)), ...);
  }(std::make_index_sequence<n>{});
}
template <class Tup1, class Tup2, class F>
void forEachReversed2(const Tup1& a, const Tup2& b, F&& f) {
  constexpr std::size_t n = std::tuple_size_v<Tup1>;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::get<n - 1 - I>(a), std::get<n - 1 - I>(b)), ...);
  }(std::make_index_sequence<n>{});
}

// ---- comparison ------------------------------------------------------------

/// Three-way comparison as a work list; `eqOnly` lets unequal lengths stop
/// at once (equality needs no order between them).
struct Cmp {
  using Fn = int (*)(Cmp&, const void*, const void*);
  struct Task {
    Fn fn;
    const void* a;
    const void* b;
  };
  std::vector<Task>& stack;
  bool eqOnly;

  template <class X>
  void push(const X& a, const X& b);
  int run() {
    while (!stack.empty()) {
      Task t = stack.back();
      stack.pop_back();
      if (int r = t.fn(*this, t.a, t.b)) return r;
    }
    return 0;
  }
};

/// The sizes of two sequences of type X (a std::vector or a SharedVector).
template <class X>
int cmpSizes(Cmp&, const void* a, const void* b) {
  return sign(static_cast<const X*>(a)->size(), static_cast<const X*>(b)->size());
}

template <class X>
int cmpStep(Cmp& c, const void* pa, const void* pb) {
  const X& a = *static_cast<const X*>(pa);
  const X& b = *static_cast<const X*>(pb);
  if constexpr (std::is_same_v<X, Name>) {
    // Flavour first, then occurrence.
    c.push(a.occ, b.occ);
    c.push(a.flavour, b.flavour);
    return 0;
  } else if constexpr (std::is_same_v<X, Bytes>) {
    if (c.eqOnly) return eqBytesStep(a, b) ? 0 : 1;
    return compareBytesStep(a, b);
  } else if constexpr (RecordType<X>) {
    return cmpRecord(c, a, b);
  } else if constexpr (std::is_same_v<X, platform::Unit>) {
    return 0;
  } else if constexpr (std::is_same_v<X, std::u32string>) {
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  } else if constexpr (std::is_same_v<X, platform::Rational>) {
    if (c.eqOnly) return a.numerator() == b.numerator() && a.denominator() == b.denominator() ? 0 : 1;
    auto r = a <=> b;
    return r < 0 ? -1 : r > 0 ? 1 : 0;
  } else if constexpr (IsVector<X>::value) {
    if (a.size() != b.size()) {
      if (c.eqOnly) return 1;
      c.stack.push_back({&cmpSizes<X>, pa, pb});
    }
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = n; i-- > 0;) c.push(a[i], b[i]);
    return 0;
  } else if constexpr (IsOptional<X>::value) {
    if (!a || !b) return sign(a.has_value(), b.has_value());
    c.push(*a, *b);
    return 0;
  } else if constexpr (IsTuple<X>::value) {
    forEachReversed2(a, b, [&](const auto& x, const auto& y) { c.push(x, y); });
    return 0;
  } else if constexpr (IsNonEmpty<X>::value) {
    c.push(a.tail, b.tail);
    c.push(a.head, b.head);
    return 0;
  } else {
    return sign(a, b);  // numbers, characters, enumerations, Integer
  }
}

template <class X>
void Cmp::push(const X& a, const X& b) {
  stack.push_back({&cmpStep<X>, &a, &b});
}

/// Pushes the fields of two products, first on top: one function per list
/// of field types, shared by every product with that list.
template <class... X, std::size_t... I>
void pushFields(Cmp& c, const std::tuple<const X&...>& a, const std::tuple<const X&...>& b,
                std::index_sequence<I...>) {
  constexpr std::size_t n = sizeof...(X);
  (void)c;
  (void)a;
  (void)b;
  (c.push(std::get<n - 1 - I>(a), std::get<n - 1 - I>(b)), ...);
}

/// The step of a product: its fields, first on top.
template <class P>
int cmpProduct(Cmp& c, const P& a, const P& b) {
  pushFields(c, a.fields(), b.fields(), std::make_index_sequence<arity<P>>{});
  return 0;
}

template <class C, class V>
void cmpPayload(Cmp& c, const V& a, const V& b) {
  cmpProduct(c, *std::get_if<C>(&a), *std::get_if<C>(&b));
}

/// The step of a variant: constructor numbers, then the payload's fields.
template <class T, class... Cs>
int cmpVariant(Cmp& c, const T& a, const T& b, Ctors<Cs...>*) {
  std::size_t i = a.variant().index(), j = b.variant().index();
  if (i != j) return i < j ? -1 : 1;
  using V = typename T::Variant;
  static constexpr void (*table[])(Cmp&, const V&, const V&) = {&cmpPayload<Cs, V>...};
  table[i](c, a.variant(), b.variant());
  return 0;
}

/// The per-thread stack of the comparisons, kept between calls. Once the
/// thread's objects are being destroyed it is gone for good, and values
/// compared by later static or thread-local destructors take a stack of
/// their own.
struct CmpPool {
  std::vector<Cmp::Task> tasks;
  bool busy = false;
  ~CmpPool() { gone() = true; }
  /// Plain flag without a destructor: readable at any time on its thread.
  static bool& gone() noexcept {
    thread_local bool g = false;
    return g;
  }
  /// This thread's pool, or null when it is gone or already in use.
  static CmpPool* claim() noexcept {
    if (gone()) return nullptr;
    thread_local CmpPool pool;
    if (pool.busy) return nullptr;
    pool.busy = true;
    return &pool;
  }
};

/// Runs a comparison on the per-thread stack (a fresh one when nested or
/// during the thread's destruction).
template <class X>
int compareTop(const X& a, const X& b, bool eqOnly) {
  std::vector<Cmp::Task> local;
  CmpPool* pool = CmpPool::claim();
  std::vector<Cmp::Task>& st = pool ? pool->tasks : local;
  struct Release {
    CmpPool* pool;
    ~Release() {
      if (!pool) return;
      pool->tasks.clear();
      if (pool->tasks.capacity() > 4096) std::vector<Cmp::Task>().swap(pool->tasks);  // keep no large stack
      pool->busy = false;
    }
  } release{pool};
  st.clear();
  Cmp c{st, eqOnly};
  c.push(a, b);
  return c.run();
}

inline std::strong_ordering toStrong(int r) {
  return r < 0 ? std::strong_ordering::less : r > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// ---- printing --------------------------------------------------------------

/// Printing as data as a work list: a task either appends fixed text or
/// prints a value at a precedence. A task is two words: the step and what
/// it works on; the precedence of a value is part of its step, and text is a
/// string view with static storage (the literals below, the field names).
struct Printer {
  using Fn = void (*)(Printer&, const void*);
  struct Task {
    Fn fn;
    const void* at;
  };
  std::string& out;
  std::vector<Task>& stack;

  /// Appends the text at `at` (a `const std::string_view*`).
  static void appendText(Printer& pr, const void* at) {
    const std::string_view s = *static_cast<const std::string_view*>(at);
    pr.out.append(s.data(), s.size());
  }
  /// Queues text that outlives the print (a view with static storage).
  void text(const std::string_view& s) { stack.push_back({&appendText, &s}); }
  void text(std::string_view&&) = delete;
  template <int P, class X>
  void value(const X& v);
  void run() {
    while (!stack.empty()) {
      const Task t = stack.back();
      stack.pop_back();
      if (t.fn == &appendText)
        appendText(*this, t.at);
      else
        t.fn(*this, t.at);
    }
  }
};

/// The fixed texts the steps queue.
namespace txt {
inline constexpr std::string_view closeParen = ")", closeBracket = "]", closeBrace = "}", comma = ",",
                                  commaSpace = ", ", space = " ", equals = " = ", nonEmptyCons = " :| ";
}  // namespace txt

/// The field names of a record-notation product, one static view each.
template <class P>
inline constexpr auto fieldNameViews = [] {
  std::array<std::string_view, arity<P>> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = nthName(P::fieldNames, i);
  return a;
}();

QUILLET_API void appendUtf8Name(std::string& out, const Name& n);

template <class X>
void showStep(Printer& pr, const void* pv, int p) {
  const X& v = *static_cast<const X*>(pv);
  std::string& out = pr.out;
  if constexpr (std::is_same_v<X, Name>) {
    appendUtf8Name(out, v);
  } else if constexpr (std::is_same_v<X, Bytes>) {
    showBytes(out, v);
  } else if constexpr (RecordType<X>) {
    showRecordStep(pr, v, p);
  } else if constexpr (IsObjectVector<X>::value) {
    out += '[';
    pr.text(txt::closeBracket);
    for (std::size_t i = v.size(); i-- > 0;) {
      pr.value<0>(v[i]);
      if (i) pr.text(txt::comma);
    }
  } else if constexpr (IsOptional<X>::value) {
    if (!v) {
      out += "Nothing";
    } else {
      if (p >= 11) {
        out += '(';
        pr.text(txt::closeParen);
      }
      out += "Just ";
      pr.value<11>(*v);
    }
  } else if constexpr (IsTuple<X>::value) {
    out += '(';
    pr.text(txt::closeParen);
    bool last = true;
    forEachReversed(v, [&](const auto& x) {
      if (!last) pr.text(txt::comma);
      last = false;
      pr.value<0>(x);
    });
  } else if constexpr (IsNonEmpty<X>::value) {
    if (p > 5) {
      out += '(';
      pr.text(txt::closeParen);
    }
    pr.value<6>(v.tail);
    pr.text(txt::nonEmptyCons);
    pr.value<6>(v.head);
  } else {
    platform::showsPrec(out, p, v);  // numbers, characters, strings, enumerations, bytes lists
  }
}

template <class X, int P>
void showStepAt(Printer& pr, const void* pv) {
  showStep<X>(pr, pv, P);
}

template <int P, class X>
void Printer::value(const X& v) {
  stack.push_back({&showStepAt<X, P>, &v});
}

/// The fields of a product in constructor notation, each after a space: one
/// function per list of field types, shared by every product with that list.
template <class... X, std::size_t... I>
void showArguments(Printer& pr, const std::tuple<const X&...>& t, std::index_sequence<I...>) {
  constexpr std::size_t n = sizeof...(X);
  ((pr.value<11>(std::get<n - 1 - I>(t)), pr.text(txt::space)), ...);
}

/// Constructor or record notation for one payload or product.
template <class P>
void showProduct(Printer& pr, const P& v, int p) {
  std::string& out = pr.out;
  constexpr std::size_t n = arity<P>;
  if constexpr (n == 0) {
    out += P::ctorName;
  } else {
    const bool paren = p >= 11;
    if (paren) {
      out += '(';
      pr.text(txt::closeParen);
    }
    out += P::ctorName;
    if constexpr (requires { requires P::recordNotation; }) {
      out += " {";
      pr.text(txt::closeBrace);
      std::size_t i = n;
      forEachReversed(v.fields(), [&](const auto& x) {
        --i;
        pr.value<0>(x);
        pr.text(txt::equals);
        pr.text(fieldNameViews<P>[i]);
        if (i) pr.text(txt::commaSpace);
      });
    } else {
      showArguments(pr, v.fields(), std::make_index_sequence<n>{});
    }
  }
}

template <class C, class V>
void showPayload(Printer& pr, const V& v, int p) {
  showProduct(pr, *std::get_if<C>(&v), p);
}

template <class T, class... Cs>
void showVariant(Printer& pr, const T& v, int p, Ctors<Cs...>*) {
  using V = typename T::Variant;
  static constexpr void (*table[])(Printer&, const V&, int) = {&showPayload<Cs, V>...};
  table[v.variant().index()](pr, v.variant(), p);
}

/// The printer's task stack and text buffer of this thread. Both keep their
/// storage between calls, so printing a large tree again does not fault
/// fresh memory in; a print started while another runs on the thread (or
/// once the thread's stack is gone) uses a stack of its own and writes
/// straight into its string.
struct PrintStack {
  std::vector<Printer::Task> tasks;
  /// Text printed for a string without room for it, copied there in one piece.
  std::string text;
  /// How much text the last print made.
  std::size_t lastSize = 0;
  bool busy = false;
  /// A buffer larger than this is let go after the print.
  static constexpr std::size_t kKeptText = std::size_t{64} << 20;
  ~PrintStack() { gone() = true; }
  static bool& gone() noexcept {
    thread_local bool g = false;  // trivially destructible: readable to the thread's end
    return g;
  }
  /// The thread's stack when it is free, else null. One for every type printed.
  static PrintStack* take() {
    if (gone()) return nullptr;
    thread_local PrintStack pool;
    if (pool.busy) return nullptr;
    pool.busy = true;
    return &pool;
  }
};

/// Prints v at precedence p after the end of `out`. A string that has no
/// room for as much text as the thread's last print made gets the text
/// printed into the thread's buffer first and then appended in one copy, so
/// it grows once, to the size of the text, instead of doubling its way there
/// through fresh memory. If printing fails, `out` is unchanged when the
/// buffer was used.
template <class X>
void showTop(std::string& out, int p, const X& v) {
  std::vector<Printer::Task> local;
  PrintStack* const shared = PrintStack::take();
  std::vector<Printer::Task>& st = shared ? shared->tasks : local;
  st.clear();
  const bool buffered = shared && out.capacity() - out.size() < shared->lastSize;
  std::string& target = buffered ? shared->text : out;
  const std::size_t start = target.size();
  Printer pr{target, st};
  try {
    showStep<X>(pr, &v, p);
    pr.run();
  } catch (...) {
    st.clear();
    if (shared) {
      if (buffered) shared->text.clear();
      shared->busy = false;
    }
    throw;
  }
  if (shared) {
    shared->lastSize = target.size() - start;
    if (buffered) {
      struct Release {  // the buffer is emptied even if the copy fails
        PrintStack& s;
        ~Release() {
          s.text.clear();
          if (s.text.capacity() > PrintStack::kKeptText) std::string().swap(s.text);
          s.busy = false;
        }
      } release{*shared};
      out.append(shared->text);
      return;
    }
    shared->busy = false;
  }
}

}  // namespace Language::Haskell::Quillet::Syntax::detail

// ---- definitions of a type's derived operations ------------------------------

#define QUILLET_DERIVE_COMMON(T)                                                           \
  namespace Language::Haskell::Quillet::Syntax {                                           \
  bool operator==(const T& a, const T& b) { return detail::compareTop(a, b, true) == 0; } \
  std::strong_ordering operator<=>(const T& a, const T& b) {                               \
    return detail::toStrong(detail::compareTop(a, b, false));                              \
  }                                                                                        \
  }                                                                                        \
  void platform::Show<::Language::Haskell::Quillet::Syntax::T>::showsPrec(                \
      std::string& out, int p, const ::Language::Haskell::Quillet::Syntax::T& v) {         \
    ::Language::Haskell::Quillet::Syntax::detail::showTop(out, p, v);                      \
  }

/// A variant type without nullary constructors: its node and its three operations.
#define QUILLET_DERIVE_VARIANT_NO_NULLARY(T)                                                 \
  namespace Language::Haskell::Quillet::Syntax::detail {                                     \
  template struct VariantNode<T>;                                                            \
  int cmpRecord(Cmp& c, const T& a, const T& b) {                                            \
    return cmpVariant(c, a, b, static_cast<CtorsOf<T>::type*>(nullptr));                     \
  }                                                                                          \
  void showRecordStep(Printer& pr, const T& v, int p) {                                      \
    showVariant(pr, v, p, static_cast<CtorsOf<T>::type*>(nullptr));                          \
  }                                                                                          \
  }                                                                                          \
  QUILLET_DERIVE_COMMON(T)

/// A variant type with nullary constructors: also their shared values.
#define QUILLET_DERIVE_VARIANT(T)                                                            \
  namespace Language::Haskell::Quillet::Syntax::detail {                                     \
  template <>                                                                                \
  QUILLET_API const VariantNode<T>* nullaryNode<T>(std::size_t index) noexcept {             \
    return sharedNullary<T>(index, static_cast<CtorsOf<T>::type*>(nullptr));                 \
  }                                                                                          \
  }                                                                                          \
  QUILLET_DERIVE_VARIANT_NO_NULLARY(T)

/// A product type (one constructor).
#define QUILLET_DERIVE_PRODUCT(T)                                                          \
  namespace Language::Haskell::Quillet::Syntax::detail {                                   \
  int cmpRecord(Cmp& c, const T& a, const T& b) { return cmpProduct(c, a, b); }            \
  void showRecordStep(Printer& pr, const T& v, int p) { showProduct(pr, v, p); }           \
  }                                                                                        \
  QUILLET_DERIVE_COMMON(T)

namespace Language::Haskell::Quillet::Syntax::detail {

/// The immortal shared node of each nullary constructor of T, built on first
/// use and never freed.
template <class T, class... Cs>
const VariantNode<T>* sharedNullary(std::size_t index, Ctors<Cs...>*) noexcept {
  using N = VariantNode<T>;
  static const N* const nodes[] = {[]() -> const N* {
    if constexpr (arity<Cs> == 0) {
      const N* n = new N(std::in_place_type<Cs>, Cs{});
      n->retain();  // never released: lives as long as the library
      return n;
    } else {
      return nullptr;
    }
  }()...};
  return nodes[index];
}

}  // namespace Language::Haskell::Quillet::Syntax::detail
