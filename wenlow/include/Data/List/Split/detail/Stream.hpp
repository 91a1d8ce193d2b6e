// The streaming form of the splitters (included by Data/List/Split/Internals.hpp).
#pragma once

// Alone, it pulls in the whole interface (which includes it back at its end).
#include <Data/List/Split/Internals.hpp>

namespace Data::List::Split::Internals {

/// A pull source: the next element, or nothing once the input has ended
/// (it is not called again after that).
template <class T>
using Source = std::function<std::optional<T>()>;

/// A source over a finite list (copied into the source).
template <class T>
Source<T> fromList(std::vector<T> xs) {
  return [xs = std::move(xs), i = std::size_t{0}]() mutable -> std::optional<T> {
    if (i == xs.size()) return std::nullopt;
    return xs[i++];
  };
}

/// One step of a stream of pieces.
template <class T>
struct PieceEvent {
  enum class Kind : std::uint8_t { Element, EndOfPiece, End };
  Kind kind;
  std::optional<T> value;  // the element, for Kind::Element
};

/// Pieces read one event at a time: the elements of the first piece, its
/// end, the elements of the next one, ..., and End after the last piece
/// (never, when the pieces do not end). A copy shares the stream's state.
template <class T>
class PieceStream {
 public:
  explicit PieceStream(std::function<PieceEvent<T>()> next) : next_(std::make_shared<std::function<PieceEvent<T>()>>(std::move(next))) {}
  PieceEvent<T> next() { return (*next_)(); }
  /// The rest of the current piece, whole; nothing when the stream has ended.
  std::optional<std::vector<T>> nextPiece() {
    std::vector<T> piece;
    for (;;) {
      PieceEvent<T> e = next();
      if (e.kind == PieceEvent<T>::Kind::End) return std::nullopt;
      if (e.kind == PieceEvent<T>::Kind::EndOfPiece) return piece;
      piece.push_back(std::move(*e.value));
    }
  }
  /// Up to `limit` whole pieces (all of them when the stream ends sooner).
  std::vector<std::vector<T>> take(std::size_t limit) {
    std::vector<std::vector<T>> out;
    while (out.size() < limit) {
      std::optional<std::vector<T>> p = nextPiece();
      if (!p) break;
      out.push_back(std::move(*p));
    }
    return out;
  }

 private:
  std::shared_ptr<std::function<PieceEvent<T>()>> next_;
};

namespace detail {

/// The engine and the six stages as one machine over the input: the cutter
/// holds back at most a delimiter's length of input, and the piece logic
/// decides each piece boundary when the chunk after it begins.
template <class T>
class SplitMachine {
 public:
  SplitMachine(Splitter<T> s, Source<T> in) : s_(std::move(s)), in_(std::move(in)), k_(s_.delimiter.size()) {
    open(ChunkKind::Text);  // the first text, empty if the input starts with a delimiter
  }

  PieceEvent<T> next() {
    while (out_.empty() && !done_) step();
    if (out_.empty()) return {PieceEvent<T>::Kind::End, std::nullopt};
    PieceEvent<T> e = std::move(out_.front());
    out_.pop_front();
    return e;
  }

 private:
  enum class Prev : std::uint8_t { Start, Text, Delim };

  void step() {
    std::optional<T> x = in_();
    if (!x) {
      while (!buf_.empty()) resolveFront(true);
      finish();
      done_ = true;
      return;
    }
    if (k_ == 0) {
      onDelim({});
      onText(std::move(*x));
      return;
    }
    buf_.push_back(std::move(*x));
    while (!buf_.empty() && resolveFront(false)) {
    }
  }

  /// Decides whether a match starts at the front of the held input; false
  /// when more input is needed to tell.
  bool resolveFront(bool atEnd) {
    const std::size_t have = buf_.size();
    for (std::size_t j = 0; j < have && j < k_; ++j)
      if (!s_.delimiter.test(j, buf_[j])) {
        onText(std::move(buf_.front()));
        buf_.pop_front();
        return true;
      }
    if (have < k_) {
      if (!atEnd) return false;
      onText(std::move(buf_.front()));  // the delimiter is longer than what is left
      buf_.pop_front();
      return true;
    }
    std::vector<T> m(std::make_move_iterator(buf_.begin()), std::make_move_iterator(buf_.begin() + k_));
    buf_.erase(buf_.begin(), buf_.begin() + k_);
    onDelim(std::move(m));
    return true;
  }

  // ---- pieces ----
  void open(ChunkKind kind) {
    kind_ = kind;
    count_ = 0;
    index_ = pieces_++;
  }
  void close(bool atEnd) {
    const bool blank = kind_ == ChunkKind::Text && count_ == 0;
    const bool drop = blank && ((index_ == 0 && s_.initBlankPolicy == EndPolicy::DropBlank) ||
                                (atEnd && s_.finalBlankPolicy == EndPolicy::DropBlank));
    if (!drop) out_.push_back({PieceEvent<T>::Kind::EndOfPiece, std::nullopt});
  }
  void startPiece(ChunkKind kind) {
    close(false);
    open(kind);
  }
  void emit(T x) {
    ++count_;
    out_.push_back({PieceEvent<T>::Kind::Element, std::move(x)});
  }
  void emitAll(std::vector<T>&& m) {
    for (T& x : m) emit(std::move(x));
  }

  // ---- chunks ----
  void onText(T x) {
    switch (s_.delimPolicy) {
      case DelimPolicy::Drop:
        break;
      case DelimPolicy::Keep:
        if (kind_ == ChunkKind::Delim) startPiece(ChunkKind::Text);
        break;
      case DelimPolicy::KeepLeft:
        if (prev_ == Prev::Delim) kind_ = ChunkKind::Text;  // the delimiter joins this text's front
        break;
      case DelimPolicy::KeepRight:
        if (prev_ == Prev::Delim) startPiece(ChunkKind::Text);
        break;
    }
    emit(std::move(x));
    prev_ = Prev::Text;
  }

  void onDelim(std::vector<T> m) {
    const CondensePolicy cp = s_.condensePolicy;
    const bool afterDelim = prev_ == Prev::Delim;
    switch (s_.delimPolicy) {
      case DelimPolicy::Drop:
        if (!afterDelim || cp == CondensePolicy::KeepBlankFields) startPiece(ChunkKind::Text);
        break;
      case DelimPolicy::Keep:
        if (afterDelim && cp == CondensePolicy::Condense) {
          emitAll(std::move(m));
          break;
        }
        if (afterDelim && cp == CondensePolicy::KeepBlankFields) startPiece(ChunkKind::Text);
        startPiece(ChunkKind::Delim);
        emitAll(std::move(m));
        break;
      case DelimPolicy::KeepLeft:
        if (afterDelim && cp == CondensePolicy::Condense) {
          emitAll(std::move(m));
          break;
        }
        if (afterDelim && cp == CondensePolicy::KeepBlankFields) kind_ = ChunkKind::Text;  // joined the blank
        startPiece(ChunkKind::Delim);
        emitAll(std::move(m));
        break;
      case DelimPolicy::KeepRight:
        if (afterDelim && cp == CondensePolicy::KeepBlankFields)
          startPiece(ChunkKind::Text);  // the blank between takes this delimiter
        else if (afterDelim && cp == CondensePolicy::DropBlankFields)
          startPiece(ChunkKind::Delim);  // stands alone
        emitAll(std::move(m));
        break;
    }
    prev_ = Prev::Delim;
  }

  void finish() {
    if (prev_ == Prev::Delim) {  // the blank after a final delimiter
      switch (s_.delimPolicy) {
        case DelimPolicy::Drop:
          break;
        case DelimPolicy::KeepLeft:
          kind_ = ChunkKind::Text;
          break;
        case DelimPolicy::Keep:
        case DelimPolicy::KeepRight:
          startPiece(ChunkKind::Text);
          break;
      }
    }
    close(true);
  }

  Splitter<T> s_;
  Source<T> in_;
  std::size_t k_;
  std::deque<T> buf_;
  std::deque<PieceEvent<T>> out_;
  Prev prev_ = Prev::Start;
  ChunkKind kind_ = ChunkKind::Text;
  std::size_t count_ = 0, index_ = 0, pieces_ = 0;
  bool done_ = false;
};

}  // namespace detail

/// The pieces of the input under s, on demand.
template <class T>
PieceStream<T> splitStream(Splitter<T> s, Source<T> in) {
  auto m = std::make_shared<detail::SplitMachine<T>>(std::move(s), std::move(in));
  return PieceStream<T>([m] { return m->next(); });
}

/// Pieces of n elements, on demand; with n <= 0 a non-empty input gives
/// unending empty pieces, an empty one none.
template <class T>
PieceStream<T> chunksOfStream(std::int64_t n, Source<T> in) {
  struct State {
    Source<T> in;
    std::int64_t n;
    std::int64_t inPiece = 0;
    bool started = false, ended = false, nonEmpty = false;
  };
  auto st = std::make_shared<State>(State{std::move(in), n});
  return PieceStream<T>([st]() -> PieceEvent<T> {
    using K = typename PieceEvent<T>::Kind;
    if (st->n <= 0) {
      if (!st->started) {
        st->started = true;
        st->nonEmpty = st->in().has_value();
      }
      return st->nonEmpty ? PieceEvent<T>{K::EndOfPiece, std::nullopt} : PieceEvent<T>{K::End, std::nullopt};
    }
    if (st->inPiece == st->n) {
      st->inPiece = 0;
      return {K::EndOfPiece, std::nullopt};
    }
    if (st->ended) return {K::End, std::nullopt};
    std::optional<T> x = st->in();
    if (!x) {
      st->ended = true;
      if (st->inPiece > 0) {
        st->inPiece = 0;
        return {K::EndOfPiece, std::nullopt};
      }
      return {K::End, std::nullopt};
    }
    ++st->inPiece;
    return {K::Element, std::move(x)};
  });
}

}  // namespace Data::List::Split::Internals
