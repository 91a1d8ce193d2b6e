// The parts of reading shared by every type read: the storage of parse
// lists and the driving loop of fields read in sequence (constructor,
// record, infix and tuple notation).
#include <platform/Read.hpp>

#include <cstdint>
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
    ops.relocate(data_, fresh, size_);
  } catch (...) {
    freeParses(ops, fresh);
    throw;
  }
  freeParses(ops, data_);
  data_ = fresh;
  cap_ = n;
}

void ParseStore::release(const ParseOps& ops) noexcept {
  ops.destroy(data_, size_);
  freeParses(ops, data_);
  data_ = nullptr;
  size_ = cap_ = 0;
}

void ParseStore::take(const ParseOps& ops, ParseStore& o) noexcept {
  release(ops);
  data_ = o.data_;
  size_ = o.size_;
  cap_ = o.cap_;
  o.data_ = nullptr;
  o.size_ = o.cap_ = 0;
}

void ParseStore::copyFrom(const ParseOps& ops, const ParseStore& o) {
  void* fresh = o.size_ == 0 ? nullptr : allocateParses(ops, o.size_);
  try {
    ops.copy(o.data_, fresh, o.size_);
  } catch (...) {
    freeParses(ops, fresh);
    throw;
  }
  release(ops);
  data_ = fresh;
  size_ = cap_ = o.size_;
}

void ParseStore::clearAll(const ParseOps& ops) noexcept {
  ops.destroy(data_, size_);
  size_ = 0;
}

std::optional<ReadCursor> closeParens(ReadCursor at, std::size_t depth) {
  std::optional<ReadCursor> end = at;
  for (std::size_t k = 0; k < depth && end; ++k) end = expectPunc(*end, ")");
  return end;
}

void readSequence(ReadCursor at, const SeqShape& shape, SeqField* fields, std::size_t n, SeqRows& rows) {
  // parents[i][j]: the entry of column i - 1 (the start for i == 0) that
  // entry j of column i follows. The columns are filled field by field, each
  // from the ends of the one before in order, so the rows come out in the
  // order of their parses.
  std::vector<std::vector<std::size_t>> parents(n);
  std::vector<ReadCursor> front{at}, ends;
  for (std::size_t i = 0; i < n; ++i) {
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
  for (std::size_t j = 0; j < front.size(); ++j) {
    std::optional<ReadCursor> end = shape.post ? shape.post(front[j]) : std::optional<ReadCursor>(front[j]);
    if (!end) continue;
    rows.ends.push_back(*end);
    const std::size_t base = rows.picks.size();
    rows.picks.resize(base + n);
    std::size_t e = j;
    for (std::size_t i = n; i-- > 0;) {
      rows.picks[base + i] = e << 1;
      e = parents[i][e];
    }
  }
  // An entry shared by several rows is copied for all but the last of them,
  // which takes it.
  std::vector<std::vector<bool>> taken(n);
  for (std::size_t i = 0; i < n; ++i) taken[i].resize(parents[i].size());
  for (std::size_t k = rows.ends.size(); k-- > 0;)
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t& pick = rows.picks[k * n + i];
      if (taken[i][pick >> 1]) continue;
      taken[i][pick >> 1] = true;
      pick |= 1;
    }
}

}  // namespace platform::detail
