// Bit-parallel unit-cost distances (Myers' bit vectors in Hyyro's form for
// whole strings, with Hyyro's transposition term for the restricted
// Damerau-Levenshtein distance).
//
// Bit i of a vector stands for pattern character i. A pattern of at most 64
// characters lives in one machine word; a longer one in W = ceil(m / 64)
// words, least significant word first, with the carries of the addition and
// of the left shifts passed from word to word. Bits above position m - 1 are
// never cut off: additions carry and shifts move only towards higher bits, so
// whatever collects there never reaches the bits that hold the column.
#include <Text/EditDistance/Bits.hpp>

#include "Errors.hpp"

#include <algorithm>
#include <bit>
#include <optional>
#include <cstring>
#include <memory>
#include <vector>

namespace Text::EditDistance::Bits {
namespace {

using Word = std::uint64_t;

// ---------------------------------------------------------------------------
// One word: patterns of at most 64 characters.

/// Match vectors of a pattern of at most 64 characters: a direct table for
/// code points below 256 and a small open-addressing table for the rest.
/// The tables are kept per thread, all zero between uses: a pattern sets its
/// entries and clears exactly those again when it goes.
class WordPattern {
 public:
  explicit WordPattern(std::u32string_view pattern) : pattern_(pattern), t_(tables()) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const char32_t c = pattern[i];
      const Word bit = Word{1} << i;
      if (c < 256) {
        t_.latin[c] |= bit;
        continue;
      }
      Slot* s = slot(c);
      if (s->key == 0) used_[usedCount_++] = static_cast<std::uint8_t>(s - t_.wide);
      s->key = c;
      s->bits |= bit;
    }
  }
  ~WordPattern() {
    // Past a few dozen characters one fill of the direct table is cheaper
    // than clearing entry by entry.
    if (pattern_.size() >= 32)
      std::memset(t_.latin, 0, sizeof t_.latin);
    else
      for (char32_t c : pattern_)
        if (c < 256) t_.latin[c] = 0;
    for (unsigned k = 0; k < usedCount_; ++k) t_.wide[used_[k]] = Slot{};
  }
  WordPattern(const WordPattern&) = delete;
  WordPattern& operator=(const WordPattern&) = delete;

  Word operator[](char32_t c) const {
    if (c < 256) [[likely]]
      return t_.latin[c];
    if (usedCount_ == 0) return 0;
    return slot(c)->bits;
  }

 private:
  struct Slot {
    char32_t key = 0;  // 0 marks a free slot: code points below 256 never come here
    Word bits = 0;
  };
  static constexpr unsigned kSlots = 128;  // twice the largest pattern
  struct Tables {
    Word latin[256] = {};
    Slot wide[kSlots] = {};
  };
  // Out of line: once inlined, the compiler would look the thread's storage
  // up again (a call into the loader, in a shared library) at each use.
  [[gnu::noinline]] static Tables& tables() {
    thread_local Tables t;
    return t;
  }

  Slot* slot(char32_t c) const {
    unsigned h = (static_cast<std::uint32_t>(c) * 0x9E3779B1u) >> 25;
    for (;; h = (h + 1) & (kSlots - 1)) {
      Slot* s = &t_.wide[h];
      if (s->key == c || s->key == 0) return s;
    }
  }

  std::u32string_view pattern_;
  Tables& t_;
  std::uint8_t used_[64];
  unsigned usedCount_ = 0;
};

template <bool Transpositions>
std::int64_t wordDistance(std::u32string_view pattern, std::u32string_view text) {
  const auto m = static_cast<std::int64_t>(pattern.size());
  const WordPattern peq(pattern);
  const Word top = Word{1} << (m - 1);
  Word vp = ~Word{0}, vn = 0, prevD0 = 0, prevPM = 0;
  std::int64_t distance = m;
  for (char32_t c : text) {
    const Word pm = peq[c];
    Word d0 = (((pm & vp) + vp) ^ vp) | pm | vn;
    if constexpr (Transpositions) {
      d0 |= ((~prevD0 & pm) << 1) & prevPM;
      prevD0 = d0;
      prevPM = pm;
    }
    const Word hn = d0 & vp;
    const Word hp = vn | ~(d0 | vp);
    distance += static_cast<std::int64_t>((hp & top) != 0) - static_cast<std::int64_t>((hn & top) != 0);
    const Word x = (hp << 1) | 1;
    vn = d0 & x;
    vp = (hn << 1) | ~(d0 | x);
  }
  return distance;
}

// ---------------------------------------------------------------------------
// Several words: patterns of more than 64 characters.

/// The working storage of the long-pattern forms, kept per thread so that a
/// call allocates nothing once the thread has seen a pattern of its size.
/// Between uses `latin`, `rows` and `scratch` are all zero; `latinUsed`
/// lists the code points below 256 a pattern has set there.
struct BlockScratch {
  std::uint32_t latin[256] = {};
  const std::uint64_t* rows[256] = {};  // dense vector of a code point below 256, when it has one
  std::uint8_t latinUsed[256] = {};
  unsigned latinCount = 0;
  /// Clears the entries of `latin` and `rows` that a pattern has set.
  void clearLatin() noexcept {
    for (unsigned k = 0; k < latinCount; ++k) {
      latin[latinUsed[k]] = 0;
      rows[latinUsed[k]] = nullptr;
    }
    latinCount = 0;
  }
  std::vector<std::pair<char32_t, std::uint32_t>> wide;
  std::vector<std::size_t> lastWord, touched;
  std::vector<Word> dense, zero, scratch;
  std::vector<Word> vp, vn, prevD0, prevPM;
  std::vector<std::int64_t> score;
  struct Entry {
    static constexpr std::size_t kSparse = SIZE_MAX;
    std::size_t dense = kSparse;
    std::uint32_t sparseBegin = 0, sparseEnd = 0;
  };
  struct SparseWord {
    std::size_t word;
    Word bits;
  };
  std::vector<Entry> entries;
  std::vector<SparseWord> sparse;

  [[gnu::noinline]] static BlockScratch& get() {  // out of line, as WordPattern::tables
    thread_local BlockScratch s;
    return s;
  }
  /// Lets go of storage beyond what ordinary patterns need.
  void trim() {
    if (dense.capacity() + vp.capacity() * 4 > (std::size_t{1} << 17)) {
      std::vector<Word>().swap(dense);
      for (auto* v : {&zero, &scratch, &vp, &vn, &prevD0, &prevPM}) std::vector<Word>().swap(*v);
      std::vector<std::int64_t>().swap(score);
      std::vector<SparseWord>().swap(sparse);
    }
  }
};

/// Match vectors of a long pattern in linear memory. A character whose
/// occurrences touch many words (at least W / 8 of them) keeps a dense vector
/// of W words; there are at most 8m / W such characters, so the dense vectors
/// take at most 8m words. Every other character keeps only its non-zero words
/// and is spread into a scratch vector (kept all zero between uses) when the
/// text meets it.
class BlockPattern {
 public:
  BlockPattern(std::u32string_view pattern, BlockScratch& s)
      : s_(s), words_((pattern.size() + 63) / 64), entries_(s.entries), sparse_(s.sparse) {
    s_.clearLatin();  // left over by a construction that failed
    s_.wide.clear();
    s_.zero.assign(words_, 0);
    s_.scratch.assign(words_, 0);
    if (words_ <= 8) {
      // Every character touches at least W / 8 words: all vectors are dense.
      // Pass 1 numbers the characters, pass 2 sets the bits of character
      // number id in the words from (id - 1) * W.
      std::uint32_t count = 0;
      for (char32_t c : pattern)
        if (find(c) == 0) insert(c, ++count);
      entries_.resize(count + 1);
      entries_[0] = Entry{};
      for (std::uint32_t id = 1; id <= count; ++id) entries_[id] = Entry{(id - 1) * words_, 0, 0};
      s_.dense.assign(count * words_, 0);
      Word* const dense = s_.dense.data();
      const std::uint32_t* const latin = s_.latin;
      for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        const std::uint32_t id = c < 256 ? latin[c] : find(c);
        dense[(id - 1) * words_ + i / 64] |= Word{1} << (i % 64);
      }
      sparse_.clear();
      setRows();
      return;
    }
    // Pass 1: number the distinct characters and count the words they touch.
    s_.lastWord.assign(1, 0);
    s_.touched.assign(1, 0);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      std::uint32_t id = find(pattern[i]);
      if (id == 0) {
        id = static_cast<std::uint32_t>(s_.touched.size());
        insert(pattern[i], id);
        s_.lastWord.push_back(SIZE_MAX);
        s_.touched.push_back(0);
      }
      if (s_.lastWord[id] != i / 64) {
        s_.lastWord[id] = i / 64;
        ++s_.touched[id];
      }
    }
    // Decide the form of each character and lay out its storage.
    const auto& touched = s_.touched;
    entries_.assign(touched.size(), Entry{});
    std::size_t denseCount = 0, sparseWords = 0;
    for (std::size_t id = 1; id < touched.size(); ++id) {
      if (touched[id] * 8 >= words_) {
        entries_[id].dense = denseCount++ * words_;
      } else {
        entries_[id].sparseBegin = static_cast<std::uint32_t>(sparseWords);
        entries_[id].sparseEnd = static_cast<std::uint32_t>(sparseWords);
        sparseWords += touched[id];
      }
    }
    s_.dense.assign(denseCount * words_, 0);
    sparse_.resize(sparseWords);
    // Pass 2: set the bits.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      Entry& e = entries_[find(pattern[i])];
      const std::size_t w = i / 64;
      const Word bit = Word{1} << (i % 64);
      if (e.dense != kSparse) {
        s_.dense[e.dense + w] |= bit;
      } else {
        if (e.sparseEnd == e.sparseBegin || sparse_[e.sparseEnd - 1].word != w)
          sparse_[e.sparseEnd++] = {w, 0};
        sparse_[e.sparseEnd - 1].bits |= bit;
      }
    }
    setRows();
  }
  ~BlockPattern() { s_.clearLatin(); }
  BlockPattern(const BlockPattern&) = delete;
  BlockPattern& operator=(const BlockPattern&) = delete;

  std::size_t words() const { return words_; }

  /// The match vector of `c` when every vector is dense (at most 8 words).
  const Word* denseRow(char32_t c) const {
    if (c < 256) {
      if (const Word* row = s_.rows[c]) return row;
    }
    const std::uint32_t id = find(c);
    return id == 0 ? s_.zero.data() : s_.dense.data() + entries_[id].dense;
  }

  /// Calls `body` with the match vector of `c` (W words).
  template <class Body>
  void with(char32_t c, Body&& body) {
    if (c < 256) {
      if (const Word* row = s_.rows[c]) return body(row);
    }
    const std::uint32_t id = find(c);
    if (id == 0) return body(static_cast<const Word*>(s_.zero.data()));
    const Entry& e = entries_[id];
    if (e.dense != kSparse) return body(static_cast<const Word*>(s_.dense.data() + e.dense));
    Word* const scratch = s_.scratch.data();
    for (std::uint32_t k = e.sparseBegin; k < e.sparseEnd; ++k) scratch[sparse_[k].word] = sparse_[k].bits;
    body(static_cast<const Word*>(scratch));
    for (std::uint32_t k = e.sparseBegin; k < e.sparseEnd; ++k) scratch[sparse_[k].word] = 0;
  }

 private:
  static constexpr std::size_t kSparse = BlockScratch::Entry::kSparse;
  using Entry = BlockScratch::Entry;

  /// Direct rows for the dense vectors of code points below 256.
  void setRows() {
    for (unsigned k = 0; k < s_.latinCount; ++k) {
      const std::uint8_t c = s_.latinUsed[k];
      const Entry& e = entries_[s_.latin[c]];
      if (e.dense != kSparse) s_.rows[c] = s_.dense.data() + e.dense;
    }
  }

  std::uint32_t find(char32_t c) const {
    if (c < 256) return s_.latin[c];
    const auto& wide = s_.wide;
    if (wide.empty()) return 0;
    for (std::size_t h = hash(c);; h = (h + 1) & (wide.size() - 1)) {
      if (wide[h].second == 0) return 0;
      if (wide[h].first == c) return wide[h].second;
    }
  }
  void insert(char32_t c, std::uint32_t id) {
    if (c < 256) {
      s_.latin[c] = id;
      s_.latinUsed[s_.latinCount++] = static_cast<std::uint8_t>(c);
      return;
    }
    auto& wide = s_.wide;
    if ((wideCount_ + 1) * 2 > wide.size()) {
      std::vector<std::pair<char32_t, std::uint32_t>> old(std::max<std::size_t>(16, wide.size() * 2));
      old.swap(wide);
      for (auto& [k, v] : old)
        if (v != 0) place(k, v);
    }
    place(c, id);
    ++wideCount_;
  }
  void place(char32_t c, std::uint32_t id) {
    auto& wide = s_.wide;
    std::size_t h = hash(c);
    while (wide[h].second != 0) h = (h + 1) & (wide.size() - 1);
    wide[h] = {c, id};
  }
  std::size_t hash(char32_t c) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(c) * 0x9E3779B97F4A7C15ull) >> 32) &
           (s_.wide.size() - 1);
  }

  BlockScratch& s_;
  std::size_t words_;
  std::size_t wideCount_ = 0;
  std::vector<Entry>& entries_;
  std::vector<BlockScratch::SparseWord>& sparse_;
};

/// One column step of block k: the addition carry, the bits shifted in from
/// the block below (horizontal deltas and the transposition term) and the
/// block's vectors are updated; returns the block's horizontal deltas.
struct Carries {
  unsigned char carry = 0;  // of the addition (pm & vp) + vp
  Word hpIn = 1;            // the first table row grows by one per column
  Word hnIn = 0;
  Word trIn = 0;  // bit shifted into the transposition term from the block below
};

template <bool Transpositions>
inline void blockStep(Carries& c, Word p, Word& vp, Word& vn, Word& prevD0, Word& prevPM, Word& hp, Word& hn) {
  const Word v = vp, n = vn;
  unsigned long long sum;
  c.carry = static_cast<unsigned char>(__builtin_uaddll_overflow(p & v, v, &sum) |
                                       __builtin_uaddll_overflow(sum, c.carry, &sum));
  Word d0 = (sum ^ v) | p | n;
  if constexpr (Transpositions) {
    const Word t = ~prevD0 & p;
    d0 |= ((t << 1) | c.trIn) & prevPM;
    c.trIn = t >> 63;
    prevD0 = d0;
    prevPM = p;
  }
  hn = d0 & v;
  hp = n | ~(d0 | v);
  const Word x = (hp << 1) | c.hpIn;
  c.hpIn = hp >> 63;
  vn = d0 & x;
  vp = ((hn << 1) | c.hnIn) | ~(d0 | x);
  c.hnIn = hn >> 63;
}

template <bool Transpositions>
std::int64_t blockDistance(BlockPattern& peq, BlockScratch& s, std::size_t patternLength,
                           std::u32string_view text) {
  const auto m = static_cast<std::int64_t>(patternLength);
  const std::size_t w = peq.words();
  const unsigned topShift = static_cast<unsigned>((m - 1) % 64);
  s.vp.assign(w, ~Word{0});
  s.vn.assign(w, 0);
  s.prevD0.assign(Transpositions ? w : 0, 0);
  s.prevPM.assign(Transpositions ? w : 0, 0);
  Word* const vp = s.vp.data();
  Word* const vn = s.vn.data();
  Word* const prevD0 = s.prevD0.data();
  Word* const prevPM = s.prevPM.data();
  Word unused = 0;
  std::int64_t distance = m;
  for (char32_t c : text) {
    peq.with(c, [&](const Word* pm) {
      Carries cr;
      Word hp = 0, hn = 0;
      for (std::size_t k = 0; k < w; ++k) {
        if constexpr (Transpositions)
          blockStep<true>(cr, pm[k], vp[k], vn[k], prevD0[k], prevPM[k], hp, hn);
        else
          blockStep<false>(cr, pm[k], vp[k], vn[k], unused, unused, hp, hn);
      }
      distance += static_cast<std::int64_t>((hp >> topShift) & 1) - static_cast<std::int64_t>((hn >> topShift) & 1);
    });
  }
  return distance;
}

/// The whole computation for a pattern of exactly W words, W small: the
/// vectors stay in registers.
template <bool Transpositions, std::size_t W>
std::int64_t fixedDistance(const BlockPattern& peq, std::size_t patternLength, std::u32string_view text) {
  const unsigned topShift = static_cast<unsigned>((patternLength - 1) % 64);
  Word vp[W], vn[W], prevD0[W], prevPM[W];
  for (std::size_t k = 0; k < W; ++k) vp[k] = ~Word{0}, vn[k] = 0, prevD0[k] = 0, prevPM[k] = 0;
  auto distance = static_cast<std::int64_t>(patternLength);
  for (char32_t c : text) {
    const Word* const pm = peq.denseRow(c);
    Carries cr;
    Word hp = 0, hn = 0;
    for (std::size_t k = 0; k < W; ++k) blockStep<Transpositions>(cr, pm[k], vp[k], vn[k], prevD0[k], prevPM[k], hp, hn);
    distance += static_cast<std::int64_t>((hp >> topShift) & 1) - static_cast<std::int64_t>((hn >> topShift) & 1);
  }
  return distance;
}

/// The distance of a long pattern when it is at most `k`, or nothing. Only
/// the blocks of 64 pattern rows that may still lie on an alignment of cost
/// at most k are computed: a block is dropped once every cell in it, plus the
/// least cost of reaching the far corner from there, exceeds k, and a block
/// below the last one is taken in before an alignment of cost at most k can
/// reach it. Every value computed is at least the true one and the cost of an
/// alignment of the two prefixes (a block taken in starts from a column that
/// grows by one a row and with no transposition into its first column, and
/// the row above the first block is taken to grow by one a column), and the
/// cells of an alignment of cost at most k, with the cells its transpositions
/// reach back to, are computed exactly, so a result of at most k is the
/// distance. As the run goes on, k falls to the cost of the alignments the
/// band shows (a computed cell plus the cost of going straight to the far
/// corner from it), which is never below the distance: with k at least the
/// distance at the start, the run cannot fail.
template <bool Transpositions>
std::optional<std::int64_t> bandedDistance(BlockPattern& peq, BlockScratch& s, std::size_t m,
                                           std::u32string_view text, std::int64_t k, std::int64_t& failedAt,
                                           std::int64_t& upper) {
  failedAt = static_cast<std::int64_t>(text.size());
  upper = static_cast<std::int64_t>(text.size());
  const std::size_t w = peq.words();
  const auto n = static_cast<std::int64_t>(text.size());
  const std::int64_t mm = static_cast<std::int64_t>(m);
  const unsigned topShift = static_cast<unsigned>((m - 1) % 64);
  const Word lastMask = topShift == 63 ? ~Word{0} : (Word{2} << topShift) - 1;
  Word* const vp = s.vp.data();
  Word* const vn = s.vn.data();
  Word* const prevD0 = s.prevD0.data();
  Word* const prevPM = s.prevPM.data();
  Word unused = 0;
  std::int64_t* const score = s.score.data();
  auto rows = [&](std::size_t b) { return b + 1 == w ? static_cast<std::int64_t>(m - 64 * b) : std::int64_t{64}; };
  // The least D(i, j) + |i - t| over the rows i of block b at column j, where
  // t = m - n + j is the row of the diagonal through the far corner: the
  // value at the row of the block nearest t (D(i) - i never grows and
  // D(i) + i never falls down a column).
  auto bound = [&](std::size_t b, std::int64_t j) {
    const std::int64_t i0 = static_cast<std::int64_t>(64 * b) + 1, i1 = i0 + rows(b) - 1;
    const std::int64_t target = mm - n + j;
    if (target >= i1) return score[b] + (target - i1);
    const std::int64_t r = std::max(target, i0);
    const Word above = (~Word{0} << (r - i0)) << 1;  // the rows of the block below r
    Word p = vp[b] & above, q = vn[b] & above;
    if (b + 1 == w) p &= lastMask, q &= lastMask;
    return score[b] - std::popcount(p) + std::popcount(q) + (r - target);
  };
  auto takeIn = [&](std::size_t b) {
    vp[b] = ~Word{0};
    vn[b] = 0;
    if constexpr (Transpositions) {
      prevD0[b] = ~Word{0};
      prevPM[b] = 0;
    }
  };
  std::size_t first = 0, last = 0;
  takeIn(0);
  score[0] = rows(0);
  std::int64_t j = 0;
  for (char32_t c : text) {
    ++j;
    // A block is taken in before the first column in which an alignment of
    // cost at most k can reach it, or end a transposition in it: its top row
    // i then has D(i, j) + |i - t| <= k, and D(i - 1, j - 1) <= D(i, j) + 1.
    while (last + 1 < w && score[last] + std::abs(static_cast<std::int64_t>(64 * (last + 1)) + 1 - (mm - n + j)) - 1 <= k) {
      ++last;
      takeIn(last);
      score[last] = score[last - 1] + rows(last);
    }
    peq.with(c, [&](const Word* pm) {
      Carries cr;
      auto step = [&](std::size_t b, Word& hp, Word& hn) {
        if constexpr (Transpositions)
          blockStep<true>(cr, pm[b], vp[b], vn[b], prevD0[b], prevPM[b], hp, hn);
        else
          blockStep<false>(cr, pm[b], vp[b], vn[b], unused, unused, hp, hn);
      };
      const std::size_t full = last + 1 == w ? last : last + 1;  // blocks whose top row is bit 63
      Word hp, hn;
      for (std::size_t b = first; b < full; ++b) {
        step(b, hp, hn);
        score[b] += static_cast<std::int64_t>(cr.hpIn) - static_cast<std::int64_t>(cr.hnIn);
      }
      if (full == last) {
        step(last, hp, hn);
        score[last] += static_cast<std::int64_t>((hp >> topShift) & 1) - static_cast<std::int64_t>((hn >> topShift) & 1);
      }
    });
    if ((j & 3) != 0) continue;  // narrowing every fourth column is enough
    while (last > first && bound(last, j) > k) --last;
    while (first < last && bound(first, j) > k) ++first;
    if (bound(first, j) > k) {
      failedAt = j;
      return std::nullopt;
    }
    // Every value computed is the cost of an alignment of the prefixes, so
    // D(i, j) + max(m - i, n - j) bounds the distance: at the bottom of the
    // band and at the row of the band nearest the diagonal.
    {
      const std::int64_t target = std::clamp<std::int64_t>(mm - n + j, static_cast<std::int64_t>(64 * first) + 1,
                                                           static_cast<std::int64_t>(64 * last) + rows(last));
      const std::size_t b = static_cast<std::size_t>(target - 1) / 64;
      const std::int64_t i1 = static_cast<std::int64_t>(64 * last) + rows(last);
      upper = std::min({upper, bound(b, j) - std::abs(target - (mm - n + j)) + std::max(mm - target, n - j),
                        score[last] + std::max(mm - i1, n - j)});
      k = std::min(k, upper);
    }
  }
  if (last + 1 == w) upper = std::min(upper, score[last]);
  if (last + 1 != w || score[last] > k) return std::nullopt;
  return score[last];
}

/// The distance of a long pattern. Banded runs with a growing threshold come
/// first, while the band is narrower than the pattern (a run that fails
/// stops early, and near strings finish in a narrow band); then, or at once,
/// a run whose threshold starts at the length of the text and falls as the
/// band shows cheaper alignments (on pairs of unrelated strings it computes
/// about half of the table). Patterns of at most three words go to the
/// whole computation.
template <bool Transpositions>
std::int64_t longDistance(std::u32string_view pattern, std::u32string_view text) {
  BlockScratch& s = BlockScratch::get();
  std::int64_t d;
  {
    BlockPattern peq(pattern, s);
    d = [&] {
      const std::size_t w = peq.words();
      s.vp.resize(w);
      s.vn.resize(w);
      s.prevD0.resize(Transpositions ? w : 0);
      s.prevPM.resize(Transpositions ? w : 0);
      s.score.resize(w);
      const auto n = static_cast<std::int64_t>(text.size());
      const auto m = static_cast<std::int64_t>(pattern.size());
      // A run with threshold k that fails at column j has met about k edits in
      // j columns; the next threshold expects the same rate over the whole
      // text, with a margin that shrinks as the look grows (half again below a
      // sixteenth of the text, a quarter below half of it, an eighth beyond:
      // a band that fails late costs more than the margin). A rate seen over
      // less than a sixteenth of the text is trusted only so far: on a large
      // table the next threshold is at most eight times the last, as a wrong
      // guess there would cost most of a whole computation. A rate seen over
      // half of the text or more needs no doubling of the threshold.
      const bool large = static_cast<double>(w) * static_cast<double>(n) > double(1 << 22);
      // A band pays while it is clearly narrower than the pattern, as it keeps
      // narrowing while the run goes on: a width 2k under four fifths of it
      // (three quarters on a large table). On a pattern of at most eight
      // words, whose whole computation keeps its vectors in registers, a band
      // of about 2k / 64 + 2 words pays only up to half of them.
      auto narrow = [&](std::int64_t k) {
        if (w <= 8) return k / 16 + 4 <= static_cast<std::int64_t>(w);
        return large ? 8 * k < 3 * m : 5 * k < 2 * m;
      };
      std::int64_t k = std::max<std::int64_t>(16, n - m);
      std::int64_t upper = n;  // the cost of the cheapest alignment seen
      while (narrow(k)) {
        std::int64_t failedAt = n, seen = n;
        const auto r = bandedDistance<Transpositions>(peq, s, pattern.size(), text, k, failedAt, seen);
        if (r) return *r;
        upper = std::min(upper, seen);
        const double expected = static_cast<double>(k) * static_cast<double>(n) / static_cast<double>(failedAt);
        const bool shortLook = failedAt * 16 < n, longLook = failedAt * 2 >= n;
        const std::int64_t least = longLook ? k + k / 4 + 1 : 2 * k;
        std::int64_t next =
            std::max(least, static_cast<std::int64_t>(std::min(expected * (shortLook ? 1.5 : longLook ? 1.125 : 1.25), static_cast<double>(n))));
        if (large && shortLook) next = std::min(next, 8 * k);
        // A run that got to the end has found an alignment: a threshold at its
        // cost cannot fail.
        k = std::min(next, upper);
      }
      switch (w) {
        case 2: return fixedDistance<Transpositions, 2>(peq, pattern.size(), text);
        case 3: return fixedDistance<Transpositions, 3>(peq, pattern.size(), text);
        case 4: return fixedDistance<Transpositions, 4>(peq, pattern.size(), text);
        case 5: return fixedDistance<Transpositions, 5>(peq, pattern.size(), text);
        case 6: return fixedDistance<Transpositions, 6>(peq, pattern.size(), text);
        case 7: return fixedDistance<Transpositions, 7>(peq, pattern.size(), text);
        case 8: return fixedDistance<Transpositions, 8>(peq, pattern.size(), text);
        default: break;
      }
      // The threshold is never below the distance: this run cannot fail (the
      // whole computation stays as a guard).
      std::int64_t failedAt = n, seen = n;
      if (const auto r = bandedDistance<Transpositions>(peq, s, pattern.size(), text, upper, failedAt, seen)) return *r;
      return blockDistance<Transpositions>(peq, s, pattern.size(), text);
    }();
  }
  s.trim();
  return d;
}

// Common ends, compared four characters at a time (two 64-bit words).

/// Where two characters first differ in the words x and y (x != y), counted
/// from the lowest address.
inline std::size_t firstDifference(Word x, Word y) noexcept {
  const Word d = x ^ y;
  if constexpr (std::endian::native == std::endian::little) return static_cast<std::size_t>(std::countr_zero(d)) / 32;
  else return static_cast<std::size_t>(std::countl_zero(d)) / 32;
}
/// How many characters at the end of the words x and y (x != y) are equal.
inline std::size_t lastDifference(Word x, Word y) noexcept {
  const Word d = x ^ y;
  if constexpr (std::endian::native == std::endian::little) return static_cast<std::size_t>(std::countl_zero(d)) / 32;
  else return static_cast<std::size_t>(std::countr_zero(d)) / 32;
}
static_assert(sizeof(char32_t) == 4);
inline Word load2(const char32_t* at) noexcept {
  Word w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

/// The length of the common prefix of a[0, n) and b[0, n).
std::size_t commonPrefix(const char32_t* a, const char32_t* b, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const Word a0 = load2(a + i), b0 = load2(b + i), a1 = load2(a + i + 2), b1 = load2(b + i + 2);
    if (((a0 ^ b0) | (a1 ^ b1)) != 0) return a0 != b0 ? i + firstDifference(a0, b0) : i + 2 + firstDifference(a1, b1);
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

/// The length of the common suffix of the n characters ending at a and at b.
std::size_t commonSuffix(const char32_t* a, const char32_t* b, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const Word a1 = load2(a - i - 2), b1 = load2(b - i - 2), a0 = load2(a - i - 4), b0 = load2(b - i - 4);
    if (((a0 ^ b0) | (a1 ^ b1)) != 0) return a1 != b1 ? i + lastDifference(a1, b1) : i + 2 + lastDifference(a0, b0);
  }
  while (i < n && a[-1 - static_cast<std::ptrdiff_t>(i)] == b[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
  return i;
}

template <bool Transpositions>
std::int64_t withLengths(const char* function, std::int64_t len1, std::int64_t len2,
                         std::u32string_view str1, std::u32string_view str2) {
  // The pattern is the string with the smaller length, the first on a tie.
  const bool swap = len1 > len2;
  const std::u32string_view pattern = swap ? str2 : str1, text = swap ? str1 : str2;
  const std::int64_t m = swap ? len2 : len1;
  if (!pattern.empty()) {
    if (m < 0) detail::negativeExponent();
    if (m == 0 && !text.empty()) detail::arithmeticOverflow();
  }
  if (len1 < 0 || len2 < 0 || static_cast<std::size_t>(len1) != str1.size() ||
      static_cast<std::size_t>(len2) != str2.size())
    detail::wrongLengths(function, len1, len2, str1.size(), str2.size());
  // A common prefix or suffix never changes either distance.
  std::u32string_view p = pattern, t = text;
  const std::size_t most = std::min(p.size(), t.size());
  const std::size_t front = commonPrefix(p.data(), t.data(), most);
  const std::size_t back = commonSuffix(p.data() + p.size(), t.data() + t.size(), most - front);
  p = p.substr(front, p.size() - front - back);
  t = t.substr(front, t.size() - front - back);
  if (p.empty()) return static_cast<std::int64_t>(t.size());
  if (t.empty()) return static_cast<std::int64_t>(p.size());
  return p.size() <= 64 ? wordDistance<Transpositions>(p, t) : longDistance<Transpositions>(p, t);
}

}  // namespace

std::int64_t levenshteinDistanceWithLengths(std::int64_t len1, std::int64_t len2, std::u32string_view str1,
                                            std::u32string_view str2) {
  return withLengths<false>("Text.EditDistance.Bits.levenshteinDistanceWithLengths", len1, len2, str1, str2);
}

std::int64_t levenshteinDistance(std::u32string_view str1, std::u32string_view str2) {
  return levenshteinDistanceWithLengths(static_cast<std::int64_t>(str1.size()),
                                        static_cast<std::int64_t>(str2.size()), str1, str2);
}

std::int64_t restrictedDamerauLevenshteinDistanceWithLengths(std::int64_t len1, std::int64_t len2,
                                                             std::u32string_view str1,
                                                             std::u32string_view str2) {
  return withLengths<true>("Text.EditDistance.Bits.restrictedDamerauLevenshteinDistanceWithLengths", len1,
                           len2, str1, str2);
}

std::int64_t restrictedDamerauLevenshteinDistance(std::u32string_view str1, std::u32string_view str2) {
  return restrictedDamerauLevenshteinDistanceWithLengths(static_cast<std::int64_t>(str1.size()),
                                                         static_cast<std::int64_t>(str2.size()), str1, str2);
}

}  // namespace Text::EditDistance::Bits
