// The decoder's driver, its combinators over erased values and its byte reads.
#include <platform/Get.hpp>
#include <platform/Error.hpp>

#include <vector>

namespace platform {

namespace detail {

// Succeeds by handing `v` to the continuation with the input untouched. The closure keeps its own
// copy of `v`, so the same code can be run again.
GetCode pureGet(GetValue v) {
  return [v = std::move(v)](GetInput in, const GetKont& k) { return k(std::move(in), v); };
}

// Drops the continuation, so nothing sequenced after it runs; the input goes back as it stands,
// with its consumed count.
GetCode failGet(std::string text) {
  return [text = std::move(text)](GetInput in, const GetKont&) { return GetResult::failure(std::move(in), text); };
}

GetCode mapGet(GetCode m, GetFn<GetValue(const GetValue&)> f) {
  return [m = std::move(m), f = std::move(f)](GetInput in, const GetKont& k) {
    // `k` arrives by reference but is captured by value, since `m` may stop to wait for a chunk
    // and resume after this call has returned.
    return m(std::move(in), [f, k](GetInput i, GetValue a) { return k(std::move(i), f(a)); });
  };
}

// Runs `x`, then `y` on the input `x` left, holding the first value in the inner continuation
// until the second arrives. If `x` fails, `y` is not run.
GetCode pairGet(GetCode x, GetCode y, GetFn<GetValue(const GetValue&, const GetValue&)> f) {
  return [x = std::move(x), y = std::move(y), f = std::move(f)](GetInput in, const GetKont& k) {
    return x(std::move(in), [f, y, k](GetInput i, GetValue a) {
      return y(std::move(i), [f, a = std::move(a), k](GetInput j, GetValue c) { return k(std::move(j), f(a, c)); });
    });
  };
}

GetCode bindGet(GetCode m, GetFn<GetCode(const GetValue&)> f) {
  return [m = std::move(m), f = std::move(f)](GetInput in, const GetKont& k) {
    // The second decoder exists only once `a` is known, so `f` is called anew on each run.
    return m(std::move(in), [f, k](GetInput i, GetValue a) { return f(a)(std::move(i), k); });
  };
}

namespace {

// What the rounds of one loop share. It is const and held by reference count, so a round copies
// one reference instead of three functions.
struct Looper final : GetShared {
  Looper(GetFn<GetCode(const GetValue&)> s, GetFn<bool(GetValue&)> sp, GetKont kont)
      : step(std::move(s)), split(std::move(sp)), k(std::move(kont)) {}
  GetFn<GetCode(const GetValue&)> step;
  GetFn<bool(GetValue&)> split;
  GetKont k;
};

// Returns each round as a bounce instead of running it, so the stack unwinds to `driveGet` between
// rounds and a list of 100000 elements needs no deeper stack than a short one.
GetResult loopFrom(GetRef<const Looper> self, GetInput in, GetValue a) {
  return GetResult::bounceTo([self = std::move(self), in = std::move(in), a = std::move(a)]() {
    return self->step(a)(in, [self](GetInput i, GetValue r) {
      // `split` takes `r` by mutable reference and may rewrite it: on true it is the loop's
      // result, on false the state for the next round.
      if (self->split(r)) return self->k(std::move(i), std::move(r));
      return loopFrom(self, std::move(i), std::move(r));
    });
  });
}

}  // namespace

GetCode loopGet(GetFn<GetCode(const GetValue&)> step, GetFn<bool(GetValue&)> split, GetValue seed) {
  return [step = std::move(step), split = std::move(split), seed = std::move(seed)](GetInput in, const GetKont& k) {
    return loopFrom(GetRef<const Looper>(new Looper(step, split, k)), std::move(in), seed);
  };
}

// Driving the result first means the stored state is waiting, done or failed, not a pending
// bounce.
GetDecoder::GetDecoder(GetResult r) : s_(new GetState(driveGet(std::move(r)))) {}

GetDecoder GetDecoder::pushChunk(ByteString chunk) const {
  if (s_->r.kind == GetResult::Kind::Partial) return GetDecoder(s_->r.feed(std::move(chunk)));
  if (s_->r.kind == GetResult::Kind::Done) {
    // Works on a copy, so this decoder keeps its own leftover input; the new chunk goes after the
    // bytes not yet read.
    GetResult r = s_->r;
    r.input.chunk = append(r.input.chunk, chunk);
    return GetDecoder(std::move(r));
  }
  return *this;
}

GetDecoder GetDecoder::pushEndOfInput() const {
  return s_->r.kind == GetResult::Kind::Partial ? GetDecoder(s_->r.feed(std::nullopt)) : *this;
}

GetDecoder startGet(const GetCode& g, bool fedOnce) {
  GetInput start;
  // With an empty chunk and more to come, a decoder that needs bytes waits instead of failing at
  // once.
  start.more = true;
  start.fedOnce = fedOnce;
  return GetDecoder(g(std::move(start), [](GetInput in, GetValue a) { return GetResult::done(std::move(in), std::move(a)); }));
}

GetOutcome runGetOutcome(const GetCode& g, const LazyByteString& input) {
  GetDecoder d = startGet(g, true);  // each waiting decoder below is fed once
  LazyByteString rest = input;
  // Chunks are pulled only while the decoder waits, so input past the point where it finishes is
  // not asked for.
  while (d.state() == GetDecoder::State::Partial) {
    auto u = rest.unconsChunk();
    if (!u) {
      d = d.pushEndOfInput();
      break;
    }
    d = d.pushChunk(std::move(u->first));
    rest = std::move(u->second);
  }
  GetOutcome o;
  // The unread tail of the last chunk goes back in front of the chunks not pulled. Reading 4 bytes
  // from chunks of 3 and 3 leaves 2, with `consumed` at 4.
  o.rest = LazyByteString::chunk(d.result().input.chunk, rest);
  o.consumed = d.result().input.consumed;
  if (d.state() == GetDecoder::State::Fail) {
    o.failed = true;
    o.message = d.result().message;
  } else {
    o.value = d.ownsValue() ? d.releaseValue() : d.result().value;
  }
  return o;
}

GetValue runGetValue(const GetCode& g, const LazyByteString& input) {
  GetOutcome o = runGetOutcome(g, input);
  if (o.failed) raise(o.message);
  return std::move(o.value);
}

}  // namespace detail

GetResult driveGet(GetResult r) {
  while (r.kind == GetResult::Kind::Bounce) {
    // Moved out first, because `r` is overwritten with the closure's own result.
    auto f = std::move(r.bounce);
    r = f();
  }
  return r;
}

namespace {

using Kont = detail::GetBytesKont;

// Waits for chunks until `n` bytes are held in `parts` (`have` of them so
// far), then joins them and goes on; the end of input fails with what was
// gathered as the unconsumed input.
GetResult gather(GetInput in, std::int64_t n, std::vector<ByteString> parts, std::int64_t have, Kont k) {
  if (!in.more) {
    // The held bytes become the input again and `consumed` is not raised, so a 4-byte read of `01
    // 02` fails with both bytes left over.
    in.chunk = ByteString::concat(parts);
    return GetResult::failure(std::move(in), "not enough bytes");
  }
  return GetResult::partial([in, n, parts = std::move(parts), have, k = std::move(k)](std::optional<ByteString> c) {
    // The captures are copied, not moved, so one waiting decoder can be fed twice with independent
    // results.
    GetInput next = in;
    std::vector<ByteString> held = parts;
    if (!c) {
      next.more = false;
      return gather(std::move(next), n, std::move(held), have, k);
    }
    const std::int64_t now = have + c->length();
    held.push_back(std::move(*c));
    if (now < n) return gather(std::move(next), n, std::move(held), now, k);
    // Joined once, when enough is held. For `n` = 8 and chunks of 5 and 11, 16 bytes are joined, 8
    // go to `k` and 8 stay as the chunk.
    const ByteString joined = ByteString::concat(held);
    next.chunk = joined.drop(n);
    next.consumed += n;
    return k(std::move(next), joined.take(n));
  });
}

}  // namespace

GetResult readBytes(GetInput in, std::int64_t n, const Kont& k) {
  // A zero or negative count succeeds with no bytes, even at the end of input.
  if (n <= 0) return k(std::move(in), ByteString());
  if (in.chunk.length() >= n) {
    ByteString bytes = in.chunk.take(n);
    in.chunk = in.chunk.drop(n);
    in.consumed += n;
    return k(std::move(in), std::move(bytes));
  }
  std::vector<ByteString> parts;
  const std::int64_t have = in.chunk.length();
  if (have > 0) parts.push_back(in.chunk);
  in.chunk = ByteString();
  return gather(std::move(in), n, std::move(parts), have, k);
}

Get<ByteString> getByteString(std::int64_t n) {
  return Get<ByteString>([n](GetInput in, const detail::GetKont& k) {
    return readBytes(std::move(in), n, [k](GetInput i, ByteString b) { return k(std::move(i), detail::boxValue(std::move(b))); });
  });
}

namespace {
// A big-endian word, read in place when it fits.
template <class W>
Get<W> getWord() {
  return Get<W>([](GetInput in, const detail::GetKont& k) {
    return readBytes(std::move(in), sizeof(W), [k](GetInput i, ByteString b) {
      std::uint64_t v = 0;
      // Each byte shifts the earlier ones up: `01 02` gives 1, then 258. The cast to `W` then
      // gives the sign, so `FF FF FF FE` read as a 32-bit signed word is -2.
      for (std::int64_t j = 0; j < b.length(); ++j) v = (v << 8) | b.unsafeIndex(j);
      return k(std::move(i), detail::boxValue(static_cast<W>(v)));
    });
  });
}
}  // namespace

Get<std::uint8_t> getWord8() { return getWord<std::uint8_t>(); }
Get<std::uint16_t> getWord16be() { return getWord<std::uint16_t>(); }
Get<std::uint32_t> getWord32be() { return getWord<std::uint32_t>(); }
Get<std::uint64_t> getWord64be() { return getWord<std::uint64_t>(); }
Get<std::int8_t> getInt8() { return getWord<std::int8_t>(); }
Get<std::int16_t> getInt16be() { return getWord<std::int16_t>(); }
Get<std::int32_t> getInt32be() { return getWord<std::int32_t>(); }
Get<std::int64_t> getInt64be() { return getWord<std::int64_t>(); }

}  // namespace platform
