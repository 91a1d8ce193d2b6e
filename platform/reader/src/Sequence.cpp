// The parts of reading shared by every type read: the storage of parse
// lists and the driving loop of fields read in sequence (constructor,
// record, infix and tuple notation).
#include <platform/Read.hpp>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace platform::detail {

namespace {

/// What stands before field `i`, from `at`: the position of the field.
std::optional<ReadCursor> beforeField(const SeqShape& shape, std::size_t i, ReadCursor at) {
  switch (shape.sep) {
    case SeqSep::None:
      return at;
    case SeqSep::Comma:
      if (i == 0) return at;
      return expectPunc(at, ",");
    case SeqSep::Symbol:
      if (i == 0) return at;
      return expectSymbol(at, shape.op);
    case SeqSep::Record: {
      std::optional<ReadCursor> r = at;
      if (i > 0) r = expectPunc(*r, ",");
      if (r) r = expectIdent(*r, shape.names[i]);
      if (r) r = expectPunc(*r, "=");
      return r;
    }
  }
  return std::nullopt;
}

}  // namespace

namespace {

void* allocateParses(const ParseOps& ops, std::size_t n) {
  if (n > static_cast<std::size_t>(PTRDIFF_MAX) / ops.size) throw std::length_error("platform::Parses: too long");
  if (ops.align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    return ::operator new(n * ops.size, std::align_val_t(ops.align));
  return ::operator new(n * ops.size);
}

void freeParses(const ParseOps& ops, void* p) noexcept {
  if (!p) return;
  if (ops.align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    ::operator delete(p, std::align_val_t(ops.align));
  else
    ::operator delete(p);
}

}  // namespace

void ParseStore::reserveFor(const ParseOps& ops, std::size_t n) {
  if (n <= cap_) return;
  void* fresh = allocateParses(ops, n);
  try {
    if (ops.relocate)
      ops.relocate(data_, fresh, size_);
    else if (size_ > 0)
      std::memcpy(fresh, data_, size_ * ops.size);
  } catch (...) {
    freeParses(ops, fresh);
    throw;
  }
  freeParses(ops, data_);
  data_ = fresh;
  cap_ = n;
}

void ParseStore::release(const ParseOps& ops) noexcept {
  if (ops.destroy) ops.destroy(data_, size_);
  freeParses(ops, data_);
  data_ = nullptr;
  size_ = cap_ = 0;
}

void ParseStore::copyFrom(const ParseOps& ops, const ParseStore& o) {
  void* fresh = o.size_ == 0 ? nullptr : allocateParses(ops, o.size_);
  try {
    if (ops.copy)
      ops.copy(o.data_, fresh, o.size_);
    else if (o.size_ > 0)
      std::memcpy(fresh, o.data_, o.size_ * ops.size);
  } catch (...) {
    freeParses(ops, fresh);
    throw;
  }
  release(ops);
  data_ = fresh;
  size_ = cap_ = o.size_;
}

void ParseStore::clearAll(const ParseOps& ops) noexcept {
  if (ops.destroy) ops.destroy(data_, size_);
  size_ = 0;
}

std::optional<ReadCursor> closeParens(ReadCursor at, std::size_t depth) {
  std::optional<ReadCursor> end = at;
  for (std::size_t k = 0; k < depth && end; ++k) end = expectPunc(*end, ")");
  return end;
}

void readSequence(ReadCursor at, const SeqShape& shape, SeqField* fields, std::size_t n, SeqRows& rows) {
  // Most fields read one way: while each gives one parse, follow it alone,
  // with the rows' ends as the scratch list.
  std::vector<ReadCursor>& ends = rows.ends;
  ReadCursor here = at;
  std::size_t i = 0;
  for (; i < n; ++i) {
    std::optional<ReadCursor> start = beforeField(shape, i, here);
    ends.clear();
    if (!start) return;
    fields[i].read(fields[i].column, shape.prec, *start, ends);
    if (ends.size() != 1) break;
    here = ends[0];
  }
  if (i == n) {
    std::optional<ReadCursor> end = shape.post ? shape.post(here) : std::optional<ReadCursor>(here);
    ends.clear();
    if (end) ends.push_back(*end);  // the one row, taking every column's only entry
    return;
  }
  if (ends.empty()) return;
  // From field i on, all parses. parents[k][j]: the entry of column k - 1
  // (the start for k == 0) that entry j of column k follows. The columns
  // are filled field by field, each from the ends of the one before in
  // order, so the rows come out in the order of their parses.
  std::vector<std::vector<std::size_t>> parents(n);
  for (std::size_t k = 0; k < i; ++k) parents[k].assign(1, 0);
  parents[i].assign(ends.size(), 0);
  std::vector<ReadCursor> front = std::move(ends);
  ends = {};
  for (++i; i < n; ++i) {
    ends.clear();
    for (std::size_t s = 0; s < front.size(); ++s) {
      std::optional<ReadCursor> start = beforeField(shape, i, front[s]);
      if (!start) continue;
      const std::size_t before = ends.size();
      fields[i].read(fields[i].column, shape.prec, *start, ends);
      parents[i].insert(parents[i].end(), ends.size() - before, s);
    }
    std::swap(front, ends);
  }
  ends.clear();
  for (std::size_t j = 0; j < front.size(); ++j) {
    std::optional<ReadCursor> end = shape.post ? shape.post(front[j]) : std::optional<ReadCursor>(front[j]);
    if (!end) continue;
    rows.ends.push_back(*end);
    const std::size_t base = rows.picks.size();
    rows.picks.resize(base + n);
    std::size_t e = j;
    for (std::size_t k = n; k-- > 0;) {
      rows.picks[base + k] = e << 1;
      e = parents[k][e];
    }
  }
  // An entry shared by several rows is copied for all but the last of them,
  // which takes it.
  std::vector<std::vector<bool>> taken(n);
  for (std::size_t k = 0; k < n; ++k) taken[k].resize(parents[k].size());
  for (std::size_t r = rows.ends.size(); r-- > 0;)
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t& pick = rows.picks[r * n + k];
      if (taken[k][pick >> 1]) continue;
      taken[k][pick >> 1] = true;
      pick |= 1;
    }
}

}  // namespace platform::detail
