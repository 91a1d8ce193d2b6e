#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>

#include "Walk.hpp"

#include <platform/Error.hpp>

#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

namespace Text::Regex::ZOVI::RirIZO {

using Producer = std::function<std::vector<MatchArray>()>;

struct MatchList::Node {
  std::mutex m;
  bool done = false;
  std::exception_ptr error;  // the failure of this batch, raised on every read
  Batch batch;
  std::shared_ptr<Producer> produce;  // null once done, or for the end

  ~Node() {
    // Unlink the chain one node at a time: a long list must not unwind
    // through one destructor call per batch.
    std::optional<MatchList> r = std::move(batch.rest);
    while (r && r->node_ && r->node_.use_count() == 1) {
      std::optional<MatchList> next = std::move(r->node_->batch.rest);
      r = std::move(next);
    }
  }
};

MatchList::MatchList() : node_(std::make_shared<Node>()) { node_->done = true; }

MatchList MatchList::fromProducer(Producer produce) {
  auto n = std::make_shared<Node>();
  n->produce = std::make_shared<Producer>(std::move(produce));
  return MatchList(std::move(n));
}

const MatchList::Batch& MatchList::batch() const {
  Node& n = *node_;
  std::lock_guard<std::mutex> lock(n.m);
  if (n.error) std::rethrow_exception(n.error);
  if (n.done) return n.batch;
  try {
    std::vector<MatchArray> ms = (*n.produce)();
    if (!ms.empty()) {
      auto next = std::make_shared<Node>();
      next->produce = n.produce;
      n.batch.matches = std::move(ms);
      n.batch.rest = MatchList(std::move(next));
    }
  } catch (...) {
    n.error = std::current_exception();
    n.produce.reset();
    throw;
  }
  n.produce.reset();
  n.done = true;
  return n.batch;
}

std::optional<MatchArray> MatchList::head() const {
  const Batch& b = batch();
  if (b.matches.empty()) return std::nullopt;
  return b.matches.front();
}

std::vector<MatchArray> MatchList::toVector() const {
  std::vector<MatchArray> out;
  for (const Batch* b = &batch(); !b->matches.empty(); b = &b->rest->batch())
    out.insert(out.end(), b->matches.begin(), b->matches.end());
  return out;
}

std::vector<std::vector<MatchArray>> MatchList::batches() const {
  std::vector<std::vector<MatchArray>> out;
  for (const Batch* b = &batch(); !b->matches.empty(); b = &b->rest->batch()) out.push_back(b->matches);
  return out;
}

MatchArray wholeMatch(Common::Position start, Common::Position stop) {
  namespace DAB = Data::Array::Base;
  using Span = std::pair<Common::Position, std::int64_t>;
  auto slots = std::make_shared<DAB::detail::Slots<Span>>(1);
  (*slots)[0].value = Span{start, stop - start};
  return MatchArray(0, 0, 1, std::move(slots));
}

namespace detail {
Common::Position nextPosition(Common::Position p) {
  if (p == std::numeric_limits<Common::Position>::max())
    platform::raise("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
  return p + 1;
}
}  // namespace detail

}  // namespace Text::Regex::ZOVI::RirIZO
