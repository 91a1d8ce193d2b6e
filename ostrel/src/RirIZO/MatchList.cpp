#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>

#include "Walk.hpp"

#include <platform/Error.hpp>

#include <atomic>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

namespace Text::Regex::ZOVI::RirIZO {

using Producer = std::function<std::vector<MatchArray>()>;

// What the batches of one list share: the producer and the list's lock,
// under which every batch is made.
struct Production {
  std::mutex m;
  Producer produce;
};

// A node of the platform's: a list's handles count it, and the last one to
// let it go frees it through the platform's node work list, so a long list
// is freed one node after another, not by one destructor call per batch.
// The holder that finds the count at one frees the node after an acquire
// load (platform/Node.hpp): what other threads read of its batch through
// handles they have let go happens before.
struct MatchList::Node final : platform::Node {
  Node() noexcept : platform::Node(platform::Node::Adopted{}) {}
  static platform::Ref<Node> make() { return platform::Ref<Node>::adopt(new Node); }
  std::atomic<bool> done{false};  // set, with release, once batch or error is final
  std::exception_ptr error;       // the failure of this batch, raised on every read
  Batch batch;
  std::shared_ptr<Production> production;  // null for the end of the list
};

MatchList::MatchList(platform::Ref<Node> n) noexcept : node_(std::move(n)) {}
MatchList::MatchList() : node_(Node::make()) { node_->done.store(true, std::memory_order_release); }
MatchList::MatchList(const MatchList&) noexcept = default;
MatchList::MatchList(MatchList&&) noexcept = default;
MatchList& MatchList::operator=(const MatchList&) noexcept = default;
MatchList& MatchList::operator=(MatchList&&) noexcept = default;
MatchList::~MatchList() = default;

MatchList MatchList::fromProducer(Producer produce) {
  platform::Ref<Node> n = Node::make();
  n->production = std::make_shared<Production>();
  n->production->produce = std::move(produce);
  return MatchList(std::move(n));
}

const MatchList::Batch& MatchList::batch() const {
  Node& n = *node_;
  if (!n.done.load(std::memory_order_acquire)) {
    Production& pr = *n.production;
    std::lock_guard<std::mutex> lock(pr.m);
    if (!n.done.load(std::memory_order_relaxed)) {
      try {
        std::vector<MatchArray> ms = pr.produce();
        if (!ms.empty()) {
          platform::Ref<Node> next = Node::make();
          next->production = n.production;
          n.batch.matches = std::move(ms);
          n.batch.rest = MatchList(std::move(next));
        } else {
          pr.produce = nullptr;  // the list is complete: free the engine's state
        }
      } catch (...) {
        n.error = std::current_exception();
        pr.produce = nullptr;  // no batch follows a failed one
      }
      n.done.store(true, std::memory_order_release);
    }
  }
  if (n.error) std::rethrow_exception(n.error);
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
void successorOverflow() { platform::raise("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound"); }
}  // namespace detail

}  // namespace Text::Regex::ZOVI::RirIZO
