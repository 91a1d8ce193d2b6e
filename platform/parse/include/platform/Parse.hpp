// platform/Parse.hpp — parser combinators over character text, with
// positioned, labelled errors (platform/ParseError.hpp).
//
// A `Parser<A, U>` reads a prefix of the input and gives a value of type A; U
// is a user state threaded through the parse (`Unit` when there is none).
// Every step runs on a `State<U>`: the remaining input, the current
// `SourcePos` and the user state. Backtracking puts all three back. A step
// ends in one of four outcomes, held in a `Reply`:
//   consumed-ok    value, new state, error     succeeded after reading input
//   empty-ok       value, state, error         succeeded without reading
//   consumed-error error                       failed after reading input
//   empty-error    error                       failed without reading
// The error of a success says what the step would have accepted beyond the
// point where it stopped; later errors at that point are merged with it.
//
//   using namespace platform::parse;
//   Parser<std::vector<char32_t>> digits = many1(digit());
//   auto list = between(char_(U'['), char_(U']'), sepBy(digits, char_(U',')));
//   parse(list, U"input", U"[1,22]").right();     // {{'1'}, {'2', '2'}}
//   platform::show(parse(list, U"input", U"[1,]").left());
//   // "input" (line 1, column 4):
//   // unexpected "]"
//   // expecting digit
//
// The sequence and choice operators are those of the functor classes
// (platform/Classes.hpp): `platform::bind`, `platform::then` (`*>`),
// `platform::keepLeft` (`<*`), `platform::fmap`, `platform::pure<ParserF<U>>`,
// `platform::alt` (`<|>`), `platform::empty<ParserF<U>, A>()`. Call them
// qualified: the names of this namespace (`fail`, `count`, ...) would
// otherwise meet others of the same name.
//
// How steps combine:
// - Sequence (`bind`, `then`, `keepLeft`, `fmap` of the functor classes):
//   when the first step consumed, so does the whole; when the second does not
//   consume, its outcome carries the merge of the first's error and its own.
// - Choice (`platform::alt`, `choice`, `option`): the next alternative runs
//   only after an empty-error, from the same state; when it does not consume
//   either, the errors are merged. A consumed-error ends the choice.
// - `try_(p)`: a consumed-error of p becomes an empty-error (the error keeps
//   its position), so a choice goes on with the state from before p.
// - `lookAhead(p)`: when p succeeds, nothing counts as read.
// - `label(p, text)`: when p ends without consuming (a failure, or a success
//   whose error has messages), its Expect messages give way to Expect text.
// - Repetitions (`many`, `many1`, `skipMany`, `sepBy`, `sepBy1`, `count`)
//   loop without recursion; they end at the first attempt that fails without
//   consuming. An attempt that succeeds without consuming would repeat
//   forever: the repetition fails instead, with a Message naming it.
// The character steps (`satisfy`, `char_`, `string`, `anyChar`, `oneOf`,
// `noneOf`, `digit`) report the found character as a SysUnExpect message
// written as a one-character string literal ("" at the end of the input).
//
// Recursive grammars refer to a rule through `defer(f)`, which builds the
// rule when it runs (a parser that held itself would never be freed).
// Grammar rules nest on the C++ stack as deep as the rules nest in the input;
// repetitions run any number of iterations in constant stack.
//
// Parsers are immutable shared values; copies share their function, and a
// parser made of any number of others is freed in constant stack. The
// input is viewed, not copied: it must outlive the run (`parse`, `runParser`).
// Values and errors returned by a run own their data.
// Thread-safety: running a parser from several threads at once is safe when
// the functions inside it are.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Node.hpp>
#include <platform/ParseError.hpp>
#include <platform/Show.hpp>
#include <platform_parse/export.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::parse {

/// What every step runs on.
template <class U>
struct State {
  std::u32string_view input;  // the characters not yet read
  SourcePos pos;
  U user;
};

/// The outcome of a step: `ok` holds the value and the state after it on success.
template <class A, class U>
struct Reply {
  struct Ok {
    A value;
    State<U> state;
  };
  bool consumed = false;
  std::optional<Ok> ok;
  ParseError error;
};

template <class A, class U = Unit>
class Parser {
 public:
  using Value = A;
  using UserState = U;
  using Run = std::function<Reply<A, U>(const State<U>&)>;
  explicit Parser(Run run) : run_(platform::makeRef<const Step>(std::move(run))) {}
  /// Runs one step from state s.
  Reply<A, U> run(const State<U>& s) const { return run_->run(s); }

 private:
  // A node, so that a parser built from a long chain of others (a fold of a
  // million sequence steps) is freed through the node work list, not one
  // destructor inside the other.
  struct Step : platform::Node {
    explicit Step(Run r) : run(std::move(r)) {}
    Run run;
  };
  platform::Ref<const Step> run_;
};

/// The type constructor of parsers with user state U.
template <class U>
struct ParserF {
  template <class A>
  using ap = Parser<A, U>;
};

using CharTest = std::function<bool(char32_t)>;

namespace detail {
template <class A, class U>
Reply<A, U> okReply(bool consumed, A value, State<U> state, ParseError error) {
  return Reply<A, U>{consumed, typename Reply<A, U>::Ok{std::move(value), std::move(state)}, std::move(error)};
}
template <class A, class U>
Reply<A, U> errorReply(bool consumed, ParseError error) {
  return Reply<A, U>{consumed, std::nullopt, std::move(error)};
}
/// The sequence rule: the outcome of a second step after a first one.
template <class B, class U>
Reply<B, U> afterFirst(bool firstConsumed, ParseError firstError, Reply<B, U> r) {
  if (!r.consumed) {
    r.error = mergeError(std::move(firstError), std::move(r.error));
    r.consumed = firstConsumed;
  }
  return r;
}
/// The error of a repetition whose parser succeeded without reading input.
PLATFORM_PARSE_API ParseError emptyLoopError(ParseError carried, const SourcePos& at, const char* combinator);

/// Runs p from s again and again until it fails without consuming, handing
/// each value to keep. `consumed` and `error` come in as what the steps
/// before left (the sequence rule) and go out for the whole repetition.
/// Returns false on failure (then `error` is the failure's).
template <class A, class U, class Keep>
bool repeat(const Parser<A, U>& p, State<U>& s, bool& consumed, ParseError& error, const char* who, Keep&& keep) {
  for (;;) {
    Reply<A, U> r = p.run(s);
    if (!r.ok) {
      if (r.consumed) {
        consumed = true;
        error = std::move(r.error);
        return false;
      }
      error = mergeError(std::move(error), std::move(r.error));
      return true;
    }
    if (!r.consumed) {
      error = emptyLoopError(mergeError(std::move(error), std::move(r.error)), r.ok->state.pos, who);
      return false;
    }
    consumed = true;
    keep(std::move(r.ok->value));
    error = std::move(r.error);
    s = std::move(r.ok->state);
  }
}

/// Reads one character that passes test: on success the character, with
/// input and pos moved on and error blank at the new position; otherwise
/// the SysUnExpect error at pos.
PLATFORM_PARSE_API bool readChar(std::u32string_view& input, SourcePos& pos, const CharTest& test, char32_t& c,
                                 ParseError& error);
/// Reads the characters of text: 0 when all were read (input and pos moved
/// on), 1 for a mismatch at the first, 2 for one after it.
PLATFORM_PARSE_API int readText(std::u32string_view& input, SourcePos& pos, std::u32string_view text,
                                ParseError& error);
/// The text of a value in an UnExpect message.
template <class A>
std::string shown(const A& a) {
  return platform::show(a);
}
}  // namespace detail

}  // namespace platform::parse

// ---- the instances of the functor classes ---------------------------------------

namespace platform {

template <class A, class U>
struct TyConOf<parse::Parser<A, U>> {
  using type = parse::ParserF<U>;
  using arg = A;
};

template <class U>
struct Functor<parse::ParserF<U>> : FunctorDefaults<parse::ParserF<U>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const parse::Parser<A, U>& p) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return parse::Parser<B, U>([f = std::decay_t<Fn>(f), p](const parse::State<U>& s) {
      parse::Reply<A, U> r = p.run(s);
      if (!r.ok) return parse::detail::errorReply<B, U>(r.consumed, std::move(r.error));
      return parse::detail::okReply<B, U>(r.consumed, f(r.ok->value), std::move(r.ok->state), std::move(r.error));
    });
  }
};

template <class U>
struct Monad<parse::ParserF<U>> : MonadDefaults<parse::ParserF<U>> {
  template <class A, class K>
  static auto bind(const parse::Parser<A, U>& p, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    using B = ArgOf<R>;
    return R([p, k = std::decay_t<K>(k)](const parse::State<U>& s) {
      parse::Reply<A, U> r = p.run(s);
      if (!r.ok) return parse::detail::errorReply<B, U>(r.consumed, std::move(r.error));
      R next = k(r.ok->value);
      return parse::detail::afterFirst(r.consumed, std::move(r.error), next.run(r.ok->state));
    });
  }
  /// Runs step on the seed and on every `Left` until a `Right`, in constant stack.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // Parser<Step<A, B>, U>
    using B = std::decay_t<decltype(std::declval<ArgOf<R>&>().right())>;
    return parse::Parser<B, U>([step = std::decay_t<StepFn>(step), seed = std::move(seed)](const parse::State<U>& s0) {
      bool consumed = false;
      parse::ParseError error(s0.pos);
      parse::State<U> s = s0;
      A a = seed;
      for (;;) {
        auto r = parse::detail::afterFirst(consumed, std::move(error), step(a).run(s));
        consumed = r.consumed;
        if (!r.ok) return parse::detail::errorReply<B, U>(consumed, std::move(r.error));
        error = std::move(r.error);
        s = std::move(r.ok->state);
        if (r.ok->value.isRight())
          return parse::detail::okReply<B, U>(consumed, std::move(r.ok->value.right()), std::move(s), std::move(error));
        a = std::move(r.ok->value.left());
      }
    });
  }
};

template <class U>
struct Applicative<parse::ParserF<U>> : ApplicativeDefaults<parse::ParserF<U>> {
  /// Succeeds with a without reading; the error is blank.
  template <class A>
  static parse::Parser<A, U> pure(A a) {
    return parse::Parser<A, U>([a = std::move(a)](const parse::State<U>& s) {
      return parse::detail::okReply<A, U>(false, a, s, parse::ParseError(s.pos));
    });
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const parse::Parser<A, U>& x, const parse::Parser<C, U>& y) {
    return Monad<parse::ParserF<U>>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<parse::ParserF<U>>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};

template <class U>
struct MonadFail<parse::ParserF<U>> {
  /// Fails without reading, with the Message text.
  template <class A>
  static parse::Parser<A, U> fail(const std::string& text) {
    return parse::Parser<A, U>([text](const parse::State<U>& s) {
      return parse::detail::errorReply<A, U>(false, parse::ParseError(s.pos, {{parse::MessageKind::Message, text}}));
    });
  }
};

template <class U>
struct Alternative<parse::ParserF<U>> {
  /// Fails without reading, with a blank error.
  template <class A>
  static parse::Parser<A, U> empty() {
    return parse::Parser<A, U>(
        [](const parse::State<U>& s) { return parse::detail::errorReply<A, U>(false, parse::ParseError(s.pos)); });
  }
  /// The ordered choice: q only after an empty-error of p.
  template <class A>
  static parse::Parser<A, U> alt(const parse::Parser<A, U>& p, const parse::Parser<A, U>& q) {
    return parse::Parser<A, U>([p, q](const parse::State<U>& s) {
      parse::Reply<A, U> r = p.run(s);
      if (r.ok || r.consumed) return r;
      parse::Reply<A, U> r2 = q.run(s);
      if (!r2.consumed) r2.error = parse::mergeError(std::move(r.error), std::move(r2.error));
      return r2;
    });
  }
};

template <class U>
struct MonadPlus<parse::ParserF<U>> : MonadPlusDefaults<parse::ParserF<U>> {};

}  // namespace platform

namespace platform::parse {

// ---- backtracking, look-ahead, labels, choice ------------------------------------------

/// `try`: a consumed-error becomes an empty-error with the same error.
template <class A, class U>
Parser<A, U> try_(const Parser<A, U>& p) {
  return Parser<A, U>([p](const State<U>& s) {
    Reply<A, U> r = p.run(s);
    if (!r.ok) r.consumed = false;
    return r;
  });
}

/// Runs p; when it succeeds, the state is put back and nothing counts as read.
template <class A, class U>
Parser<A, U> lookAhead(const Parser<A, U>& p) {
  return Parser<A, U>([p](const State<U>& s) {
    Reply<A, U> r = p.run(s);
    if (!r.ok) return r;
    return detail::okReply<A, U>(false, std::move(r.ok->value), s, ParseError(s.pos));
  });
}

/// `<?>`: on an outcome without consumption (a failure, or a success whose
/// error has messages) the Expect messages give way to Expect text, in front.
template <class A, class U>
Parser<A, U> label(const Parser<A, U>& p, std::string text) {
  return Parser<A, U>([p, text = std::move(text)](const State<U>& s) {
    Reply<A, U> r = p.run(s);
    if (!r.consumed && (!r.ok || !r.error.errorIsUnknown())) r.error.setExpect(text);
    return r;
  });
}

/// The alternatives in order, as a chain of `alt`; none at all fails blank.
template <class A, class U>
Parser<A, U> choice(std::vector<Parser<A, U>> ps) {
  return Parser<A, U>([ps = std::move(ps)](const State<U>& s) {
    ParseError error(s.pos);
    for (const Parser<A, U>& p : ps) {
      Reply<A, U> r = p.run(s);
      if (r.consumed) return r;
      r.error = mergeError(std::move(error), std::move(r.error));
      if (r.ok) return r;
      error = std::move(r.error);
    }
    return detail::errorReply<A, U>(false, std::move(error));
  });
}

/// p, or x without reading when p fails without consuming.
template <class A, class U>
Parser<A, U> option(A x, const Parser<A, U>& p) {
  return Alternative<ParserF<U>>::alt(p, Applicative<ParserF<U>>::pure(std::move(x)));
}

/// p's value, or nothing when p fails without consuming.
template <class A, class U>
Parser<std::optional<A>, U> optionMaybe(const Parser<A, U>& p) {
  return option(std::optional<A>(), Functor<ParserF<U>>::fmap([](const A& a) { return std::optional<A>(a); }, p));
}

/// open, p, close in sequence; p's value.
template <class O, class C, class A, class U>
Parser<A, U> between(const Parser<O, U>& open, const Parser<C, U>& close, const Parser<A, U>& p) {
  return Applicative<ParserF<U>>::keepLeft(Applicative<ParserF<U>>::then(open, p), close);
}

// ---- repetition -------------------------------------------------------------------------

/// Zero or more p, until an attempt fails without consuming.
template <class A, class U>
Parser<std::vector<A>, U> many(const Parser<A, U>& p) {
  return Parser<std::vector<A>, U>([p](const State<U>& s0) {
    State<U> s = s0;
    bool consumed = false;
    ParseError error(s0.pos);
    std::vector<A> xs;
    if (!detail::repeat(p, s, consumed, error, "many", [&xs](A&& a) { xs.push_back(std::move(a)); }))
      return detail::errorReply<std::vector<A>, U>(consumed, std::move(error));
    return detail::okReply<std::vector<A>, U>(consumed, std::move(xs), std::move(s), std::move(error));
  });
}

namespace detail {
/// first, then next repeated: the values of both, in order.
template <class A, class U>
Parser<std::vector<A>, U> firstThenMany(Parser<A, U> first, Parser<A, U> next, const char* who) {
  return Parser<std::vector<A>, U>([first, next, who](const State<U>& s0) {
    Reply<A, U> r = first.run(s0);
    if (!r.ok) return errorReply<std::vector<A>, U>(r.consumed, std::move(r.error));
    std::vector<A> xs;
    xs.push_back(std::move(r.ok->value));
    State<U> s = std::move(r.ok->state);
    bool consumed = r.consumed;
    if (!repeat(next, s, consumed, r.error, who, [&xs](A&& a) { xs.push_back(std::move(a)); }))
      return errorReply<std::vector<A>, U>(consumed, std::move(r.error));
    return okReply<std::vector<A>, U>(consumed, std::move(xs), std::move(s), std::move(r.error));
  });
}
}  // namespace detail

/// One or more p.
template <class A, class U>
Parser<std::vector<A>, U> many1(const Parser<A, U>& p) {
  return detail::firstThenMany(p, p, "many1");
}

/// Zero or more p, values dropped.
template <class A, class U>
Parser<Unit, U> skipMany(const Parser<A, U>& p) {
  return Parser<Unit, U>([p](const State<U>& s0) {
    State<U> s = s0;
    bool consumed = false;
    ParseError error(s0.pos);
    if (!detail::repeat(p, s, consumed, error, "skipMany", [](A&&) {}))
      return detail::errorReply<Unit, U>(consumed, std::move(error));
    return detail::okReply<Unit, U>(consumed, unit, std::move(s), std::move(error));
  });
}

/// One p, then any number of sep followed by p; a sep without a p after it
/// fails as the p fails (a consumed-error when sep read input).
template <class A, class S, class U>
Parser<std::vector<A>, U> sepBy1(const Parser<A, U>& p, const Parser<S, U>& sep) {
  return detail::firstThenMany(p, Applicative<ParserF<U>>::then(sep, p), "sepBy1");
}

/// As sepBy1, or no item at all.
template <class A, class S, class U>
Parser<std::vector<A>, U> sepBy(const Parser<A, U>& p, const Parser<S, U>& sep) {
  return option(std::vector<A>(), sepBy1(p, sep));
}

/// Exactly n p in sequence (none for n <= 0).
template <class A, class U>
Parser<std::vector<A>, U> count(std::int64_t n, const Parser<A, U>& p) {
  return Parser<std::vector<A>, U>([n, p](const State<U>& s0) {
    State<U> s = s0;
    bool consumed = false;
    ParseError error(s0.pos);
    std::vector<A> xs;
    for (std::int64_t i = 0; i < n; ++i) {
      Reply<A, U> r = detail::afterFirst(consumed, std::move(error), p.run(s));
      consumed = r.consumed;
      if (!r.ok) return detail::errorReply<std::vector<A>, U>(consumed, std::move(r.error));
      xs.push_back(std::move(r.ok->value));
      s = std::move(r.ok->state);
      error = std::move(r.error);
    }
    return detail::okReply<std::vector<A>, U>(consumed, std::move(xs), std::move(s), std::move(error));
  });
}

// ---- explicit failures, negative look-ahead, the end of the input --------------------------

/// Fails without reading, with the UnExpect item text.
template <class A, class U = Unit>
Parser<A, U> unexpected(std::string text) {
  return Parser<A, U>([text = std::move(text)](const State<U>& s) {
    return detail::errorReply<A, U>(false, ParseError(s.pos, {{MessageKind::UnExpect, text}}));
  });
}

/// Fails without reading, with the Message text.
template <class A, class U = Unit>
Parser<A, U> fail(std::string text) {
  return MonadFail<ParserF<U>>::template fail<A>(text);
}

/// Reads nothing: succeeds when p fails, or succeeds without consuming; when
/// p succeeds after reading, fails without consuming, with p's value shown
/// (`platform::show`) as the UnExpect item, at the position after p.
template <class A, class U>
  requires Showable<A>
Parser<Unit, U> notFollowedBy(const Parser<A, U>& p) {
  auto found = Monad<ParserF<U>>::bind(try_(p), [](const A& a) { return unexpected<Unit, U>(detail::shown(a)); });
  return try_(Alternative<ParserF<U>>::alt(found, Applicative<ParserF<U>>::pure(unit)));
}

namespace detail {
/// Any one character, counted as read but without moving the position.
template <class U>
Parser<char32_t, U> anyToken() {
  return Parser<char32_t, U>([](const State<U>& s) {
    if (s.input.empty())
      return errorReply<char32_t, U>(false, ParseError(s.pos, {{MessageKind::SysUnExpect, ""}}));
    State<U> next = s;
    next.input.remove_prefix(1);
    return okReply<char32_t, U>(true, s.input.front(), std::move(next), ParseError(s.pos));
  });
}
}  // namespace detail

/// Succeeds without reading at the end of the input; otherwise fails with
/// the next character as the UnExpect item (a character literal) and the
/// expectation "end of input".
template <class U = Unit>
Parser<Unit, U> eof() {
  return label(notFollowedBy(detail::anyToken<U>()), "end of input");
}

// ---- user state and position ---------------------------------------------------------------

template <class U>
Parser<U, U> getState() {
  return Parser<U, U>([](const State<U>& s) { return detail::okReply<U, U>(false, s.user, s, ParseError(s.pos)); });
}
template <class U>
Parser<Unit, U> putState(U u) {
  return Parser<Unit, U>([u = std::move(u)](const State<U>& s) {
    State<U> next = s;
    next.user = u;
    return detail::okReply<Unit, U>(false, unit, std::move(next), ParseError(s.pos));
  });
}
/// Applies f to the user state.
template <class U, class Fn>
Parser<Unit, U> updateState(Fn f) {
  return Parser<Unit, U>([f = std::move(f)](const State<U>& s) {
    State<U> next = s;
    next.user = f(s.user);
    return detail::okReply<Unit, U>(false, unit, std::move(next), ParseError(s.pos));
  });
}
template <class U = Unit>
Parser<SourcePos, U> getPosition() {
  return Parser<SourcePos, U>(
      [](const State<U>& s) { return detail::okReply<SourcePos, U>(false, s.pos, s, ParseError(s.pos)); });
}

// ---- characters ------------------------------------------------------------------------------

/// One character that passes test.
template <class U = Unit>
Parser<char32_t, U> satisfy(CharTest test) {
  return Parser<char32_t, U>([test = std::move(test)](const State<U>& s) {
    State<U> next = s;
    char32_t c = 0;
    ParseError error;
    if (!detail::readChar(next.input, next.pos, test, c, error))
      return detail::errorReply<char32_t, U>(false, std::move(error));
    return detail::okReply<char32_t, U>(true, c, std::move(next), std::move(error));
  });
}

/// The character c, labelled with c as a one-character string literal.
template <class U = Unit>
Parser<char32_t, U> char_(char32_t c) {
  return label(satisfy<U>([c](char32_t x) { return x == c; }), platform::show(std::u32string(1, c)));
}

/// Any one character.
template <class U = Unit>
Parser<char32_t, U> anyChar() {
  return satisfy<U>([](char32_t) { return true; });
}

/// One of the characters of cs; `noneOf`: one character not among them.
template <class U = Unit>
Parser<char32_t, U> oneOf(std::u32string cs) {
  return satisfy<U>([cs = std::move(cs)](char32_t c) { return cs.find(c) != std::u32string::npos; });
}
template <class U = Unit>
Parser<char32_t, U> noneOf(std::u32string cs) {
  return satisfy<U>([cs = std::move(cs)](char32_t c) { return cs.find(c) == std::u32string::npos; });
}

/// An ASCII digit 0 to 9, labelled "digit".
template <class U = Unit>
Parser<char32_t, U> digit() {
  return label(satisfy<U>([](char32_t c) { return c >= U'0' && c <= U'9'; }), "digit");
}

/// The characters of text in order. A mismatch at the first character is an
/// empty-error, a later one a consumed-error; both are placed where the text
/// began, with the found character and the text (a string literal) expected.
template <class U = Unit>
Parser<std::u32string, U> string(std::u32string text) {
  return Parser<std::u32string, U>([text = std::move(text)](const State<U>& s) {
    State<U> next = s;
    ParseError error;
    int got = detail::readText(next.input, next.pos, text, error);
    if (got != 0) return detail::errorReply<std::u32string, U>(got == 2, std::move(error));
    return detail::okReply<std::u32string, U>(!text.empty(), text, std::move(next), std::move(error));
  });
}

// The character steps without user state are compiled once, in the library.
extern template PLATFORM_PARSE_API Parser<char32_t, Unit> satisfy<Unit>(CharTest);
extern template PLATFORM_PARSE_API Parser<char32_t, Unit> char_<Unit>(char32_t);
extern template PLATFORM_PARSE_API Parser<char32_t, Unit> anyChar<Unit>();
extern template PLATFORM_PARSE_API Parser<char32_t, Unit> oneOf<Unit>(std::u32string);
extern template PLATFORM_PARSE_API Parser<char32_t, Unit> noneOf<Unit>(std::u32string);
extern template PLATFORM_PARSE_API Parser<char32_t, Unit> digit<Unit>();
extern template PLATFORM_PARSE_API Parser<std::u32string, Unit> string<Unit>(std::u32string);
extern template PLATFORM_PARSE_API Parser<Unit, Unit> eof<Unit>();

// ---- recursion and running ---------------------------------------------------------------------

/// A rule built by f when it runs: how a grammar refers to itself.
template <class F>
auto defer(F f) -> std::decay_t<std::invoke_result_t<F&>> {
  using P = std::decay_t<std::invoke_result_t<F&>>;
  using U = typename P::UserState;
  return P([f = std::move(f)](const State<U>& s) { return f().run(s); });
}

/// Runs p on input from line 1, column 1 of sourceName with user state u:
/// the value, or the error of any failure.
template <class A, class U>
Either<ParseError, A> runParser(const Parser<A, U>& p, U u, std::u32string_view sourceName,
                                std::u32string_view input) {
  Reply<A, U> r = p.run(State<U>{input, SourcePos(sourceName), std::move(u)});
  if (!r.ok) return Left(std::move(r.error));
  return Right(std::move(r.ok->value));
}
/// runParser without user state.
template <class A>
Either<ParseError, A> parse(const Parser<A, Unit>& p, std::u32string_view sourceName, std::u32string_view input) {
  return runParser(p, unit, sourceName, input);
}

}  // namespace platform::parse
