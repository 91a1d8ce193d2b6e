/*
 * Turns a tree of output pieces into bytes by running steps that write into buffers supplied from
 * outside. Builder::run folds the tree into one chain of steps, each holding the step that follows
 * it, with finalBuildStep at the end. runBuildStep drives such a chain until it reports that it is
 * done, that it needs another buffer, or that a ready chunk is to be passed through. Two drivers
 * answer those signals: fill allocates the buffers and yields a lazy byte string, while writerOf
 * hands control back to a caller who owns the buffer.
 */
#include <platform/Builder.hpp>

#include <algorithm>

namespace platform {

namespace detail {
// Kept per thread, so runs on different threads do not use up one another's budget.
thread_local int stepDepth = 0;
}

BuildSignal runBuildStep(const BuildStep& s, BufferRange r) {
  // A run starts with the whole depth budget, also when a step runs another
  // builder of its own (as a framing step runs its inner builder): counted
  // from the depth of the step that called it, a run begun deep in a chain
  // would only ever get Continue back and never advance.
  struct FreshDepth {
    const int saved = detail::stepDepth;
    FreshDepth() noexcept { detail::stepDepth = 0; }
    // Restoring in a destructor also covers a step that throws.
    ~FreshDepth() { detail::stepDepth = saved; }
  } fresh;
  BuildSignal sig = s(r);
  // Continue is handled here with the same buffer: the next step begins where the last one
  // stopped, and the end is unchanged. The stack unwinds between rounds, so a long chain needs no
  // deep recursion, and callers never see Continue.
  while (sig.kind() == BuildSignal::Kind::Continue) {
    const BuildStep next = sig.next();
    sig = next({sig.pos(), r.end});
  }
  return sig;
}

BuildStep finalBuildStep() {
  static const BuildStep final_ =
      makeStep([](BufferRange r, const detail::StepNode*) { return BuildSignal::done(r.cur); });
  return final_;
}

// The chain is built from the end of the output backwards, since each piece needs the step that
// follows it. The right child is pushed last and so popped first: for append(a, b), b wraps k,
// then a wraps that result, and a's bytes come out first. An explicit stack replaces recursion
// because append trees can be very deep. Raw pointers suffice, as this builder keeps its whole
// tree alive during the loop.
BuildStep Builder::run(BuildStep k) const {
  std::vector<const detail::BuilderNode*> todo;
  if (n_) todo.push_back(n_.get());
  while (!todo.empty()) {
    const detail::BuilderNode* n = todo.back();
    todo.pop_back();
    if (n->isAppend) {
      if (n->left.n_) todo.push_back(n->left.n_.get());
      if (n->right.n_) todo.push_back(n->right.n_.get());
    } else {
      k = n->apply(std::move(k));
    }
  }
  return k;
}

// An empty builder has no node, so appending one returns the other operand and the tree does not
// grow.
Builder append(const Builder& a, const Builder& b) {
  if (!a.n_) return b;
  if (!b.n_) return a;
  auto* n = new detail::BuilderNode;
  n->left = a;
  n->right = b;
  n->isAppend = true;
  return Builder(Ref<const detail::BuilderNode>(n));
}

Builder Builder::concat(const std::vector<Builder>& xs) {
  Builder r;
  for (const auto& x : xs) r = append(r, x);
  return r;
}

// ---- primitives ----------------------------------------------------------------

std::uint8_t* writeDecimalInt(std::int64_t v, std::uint8_t* p) noexcept {
  std::uint64_t u = static_cast<std::uint64_t>(v);
  if (v < 0) {
    *p++ = '-';
    u = ~u + 1;  // the magnitude, also for the smallest Int
  }
  // Digits come out lowest first and are then written in reverse. At most 19 slots are used, as
  // the magnitude is no more than 2^63. The loop body runs once even for 0, which gives "0".
  std::uint8_t tmp[20];
  int n = 0;
  do {
    tmp[n++] = static_cast<std::uint8_t>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) *p++ = tmp[--n];
  return p;
}

Builder byte(std::uint8_t x) { return runFixedPrim(prim::byte, x); }
Builder lowByteChar(char32_t c) { return runFixedPrim(prim::lowByteChar, c); }
Builder utf8Char(char32_t c) { return runBoundedPrim(prim::utf8Char, c); }
Builder decimalInt(std::int64_t v) { return runBoundedPrim(prim::decimalInt, v); }
// The characters are copied into a vector, so the builder does not depend on the caller's view
// staying alive.
Builder utf8String(std::u32string_view s) {
  return runBoundedPrimList(prim::utf8Char, std::vector<char32_t>(s.begin(), s.end()));
}
Builder lowByteString(std::u32string_view s) {
  return runFixedPrimList(prim::lowByteChar, std::vector<char32_t>(s.begin(), s.end()));
}

// ---- byte strings ----------------------------------------------------------------

BuildStep copyBytesStep(ByteString s, BuildStep k) {
  return makeStep([s = std::move(s), k = std::move(k)](BufferRange r, const detail::StepNode*) {
    const std::int64_t n = s.length();
    if (n <= r.end - r.cur) {
      if (n > 0) std::memcpy(r.cur, s.data(), static_cast<std::size_t>(n));
      return k({r.cur + n, r.end});
    }
    const std::int64_t part = r.end - r.cur;
    if (part > 0) std::memcpy(r.cur, s.data(), static_cast<std::size_t>(part));
    // The buffer is now full to its end, and one free byte is enough to go on. With 10 bytes to
    // copy and 4 free, 4 are written here and the next step holds the remaining 6.
    return BuildSignal::bufferFull(1, r.end, copyBytesStep(s.drop(part), k));
  });
}

Builder bytesCopy(ByteString s) {
  return Builder::fromTransformer([s = std::move(s)](BuildStep k) { return copyBytesStep(s, std::move(k)); });
}

Builder bytesInsert(ByteString s) {
  return Builder::fromTransformer([s = std::move(s)](BuildStep k) {
    return makeStep([s, k = std::move(k)](BufferRange r, const detail::StepNode*) {
      // No byte of s is written to the buffer; r.cur tells the driver how much was filled before
      // the chunk.
      return BuildSignal::insertChunk(r.cur, s, k);
    });
  });
}

// A length equal to the limit is still copied: with maxCopy 100, 100 bytes are copied and 101 are
// inserted.
Builder bytesThreshold(std::int64_t maxCopy, ByteString s) {
  return s.length() > maxCopy ? bytesInsert(std::move(s)) : bytesCopy(std::move(s));
}
Builder fromBytes(ByteString s) { return bytesThreshold(defaultCopyThreshold, std::move(s)); }

namespace {
// Walks the chunks of a lazy byte string as the step reaches them; `mode`
// decides per chunk: copy (returns false) or insert (true).
template <class Mode>
BuildStep lazyStep(LazyByteString s, Mode mode, BuildStep k) {
  return makeStep([s = std::move(s), mode, k = std::move(k)](BufferRange r, const detail::StepNode*) {
    // A chunk is forced only when the output reaches it, and making the step for the rest does not
    // inspect that rest.
    auto u = s.unconsChunk();
    if (!u) return k(r);
    BuildStep rest = lazyStep(u->second, mode, k);
    if (mode(u->first)) return BuildSignal::insertChunk(r.cur, u->first, std::move(rest));
    return copyBytesStep(u->first, std::move(rest))(r);
  });
}
template <class Mode>
Builder lazyBuilder(LazyByteString s, Mode mode) {
  return Builder::fromTransformer([s = std::move(s), mode](BuildStep k) { return lazyStep(s, mode, std::move(k)); });
}
}  // namespace

Builder lazyBytesCopy(LazyByteString s) {
  return lazyBuilder(std::move(s), [](const ByteString&) { return false; });
}
Builder lazyBytesInsert(LazyByteString s) {
  return lazyBuilder(std::move(s), [](const ByteString&) { return true; });
}
Builder lazyBytesThreshold(std::int64_t maxCopy, LazyByteString s) {
  return lazyBuilder(std::move(s), [maxCopy](const ByteString& c) { return c.length() > maxCopy; });
}
Builder fromLazyBytes(LazyByteString s) { return lazyBytesThreshold(defaultCopyThreshold, std::move(s)); }

// ---- runners ---------------------------------------------------------------------

namespace {

// Settings that stay the same for a whole run, shared by its suspended fills. The tail follows the
// builder's last byte and is not inspected by the run.
struct LazyRun {
  std::int64_t bufferSize;  // regular size, already at least 8
  LazyByteString tail;
};

// The filled part [0, used) of a z-byte buffer as a chunk.
ByteString trimmed(const ForeignPtr<std::uint8_t>& buf, std::int64_t used, std::int64_t z) {
  // A buffer less than half full is copied, so that a small chunk does not keep a large block
  // alive; otherwise the chunk shares the buffer. Of 32 bytes, 15 used are copied and 16 are
  // shared.
  if (2 * used < z) return ByteString::copy(buf.get(), used);
  return ByteString::fromForeignPtr(buf, 0, used);
}

// Runs `step` into the buffer from `start` on; emits chunks lazily.
LazyByteString fill(std::shared_ptr<const LazyRun> run, ForeignPtr<std::uint8_t> buf, std::int64_t size,
                    BuildStep step) {
  // Forcing runs the steps up to one signal, and the next fill is suspended again. A suspended
  // computation runs at most once, so the captured buffer is not written a second time by the same
  // fill.
  return LazyByteString::defer([run = std::move(run), buf = std::move(buf), size, step = std::move(step)]() {
    std::uint8_t* start = buf.get();
    const BuildSignal sig = runBuildStep(step, {start, start + size});
    const std::int64_t used = sig.pos() - start;
    switch (sig.kind()) {
      case BuildSignal::Kind::Done:
        return used > 0 ? LazyByteString::chunk(trimmed(buf, used, size), run->tail) : run->tail;
      case BuildSignal::Kind::BufferFull: {
        // The step's request must be met or it could not advance: with a regular size of 32, a
        // request for 100 gets 100 and a request for 1 gets 32.
        const std::int64_t next = std::max(sig.minSize(), run->bufferSize);
        LazyByteString rest = fill(run, mallocForeignPtrBytes<std::uint8_t>(next), next, sig.next());
        return used > 0 ? LazyByteString::chunk(trimmed(buf, used, size), std::move(rest)) : rest;
      }
      case BuildSignal::Kind::InsertChunk:
      default: {
        // With nothing written, no chunk refers to this buffer and the next fill can start over in
        // it. Otherwise the filled part goes out before the inserted chunk, to keep the order, and
        // a new buffer follows, since the emitted chunk may share the old one.
        if (used == 0) return LazyByteString::chunk(sig.chunk(), fill(run, buf, size, sig.next()));
        LazyByteString rest = fill(run, mallocForeignPtrBytes<std::uint8_t>(run->bufferSize), run->bufferSize,
                                   sig.next());
        return LazyByteString::chunk(trimmed(buf, used, size), LazyByteString::chunk(sig.chunk(), std::move(rest)));
      }
    }
  });
}

}  // namespace

LazyByteString runLazyWith(std::int64_t firstSize, std::int64_t bufferSize, const Builder& b,
                                    LazyByteString tail) {
  auto run = std::make_shared<const LazyRun>(LazyRun{std::max<std::int64_t>(8, bufferSize), std::move(tail)});
  const std::int64_t first = std::max<std::int64_t>(8, firstSize);
  // The steps are chained at once, but none runs until the result is inspected.
  BuildStep step = b.run(finalBuildStep());
  // The first buffer is allocated when the first chunk is asked for.
  return LazyByteString::defer([run, first, step]() {
    return fill(run, mallocForeignPtrBytes<std::uint8_t>(first), first, step);
  });
}

LazyByteString runLazy(const Builder& b) {
  return runLazyWith(defaultFirstBufferSize, defaultBufferSize, b, LazyByteString());
}

// Output that fits one chunk is returned as that chunk, without a further copy.
ByteString runStrict(const Builder& b) { return runLazy(b).toStrict(); }

namespace {
BufferWriter writerOf(BuildStep step) {
  // A writer does not advance itself: the result carries the writer that goes on from there. For
  // an inserted chunk, the caller must emit the written bytes first, then the chunk, then the
  // output of the next writer.
  return [step = std::move(step)](std::uint8_t* buf, std::int64_t size) -> BufferWriterResult {
    if (size < 0) raise("bufferWriter: negative buffer size " + std::to_string(size));
    const BuildSignal sig = runBuildStep(step, {buf, buf + size});
    const std::int64_t written = sig.pos() - buf;
    switch (sig.kind()) {
      case BuildSignal::Kind::Done:
        return {written, NextDone{}};
      case BuildSignal::Kind::BufferFull:
        return {written, NextMore{sig.minSize(), writerOf(sig.next())}};
      default:
        return {written, NextChunk{sig.chunk(), writerOf(sig.next())}};
    }
  };
}
}  // namespace

BufferWriter bufferWriter(const Builder& b) { return writerOf(b.run(finalBuildStep())); }

}  // namespace platform
