// The recording's arenas, and its replay on explicit stacks.
#include <Data/Biapplicative/Mag.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Data::Biapplicative::detail {

namespace {
std::atomic<std::uint64_t> arenaSerials{0};
thread_local Arena* currentArena = nullptr;
constexpr std::size_t kFirstBlock = 256;
constexpr std::size_t kLargestBlock = std::size_t(1) << 20;

// Each thread keeps up to kKeptBlocks of the largest blocks of the arenas it
// frees, for the next recordings: a long recording made again and again
// does not go back to the system for its memory each time.
constexpr std::size_t kKeptBlocks = 16;
struct KeptBlocks {
  void* blocks[kKeptBlocks];
  std::size_t count = 0;
  ~KeptBlocks();
};
thread_local bool keptBlocksGone = false;  // an arena freed after the thread's end frees its blocks
thread_local KeptBlocks keptBlocks;
KeptBlocks::~KeptBlocks() {
  keptBlocksGone = true;
  for (std::size_t i = 0; i < count; ++i) std::free(blocks[i]);
}

void* newBlock(std::size_t size) {
  if (size == kLargestBlock && !keptBlocksGone && keptBlocks.count > 0) return keptBlocks.blocks[--keptBlocks.count];
  void* b = std::malloc(size);
  if (!b) throw std::bad_alloc();
  return b;
}
}  // namespace

Arena::Arena() : serial_(arenaSerials.fetch_add(1, std::memory_order_relaxed)) {}

Arena::~Arena() {
  // Nodes hold values only: whatever they own is released here, and kept
  // arenas go to the platform's work list when kept_ is cleared.
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->second(it->first);
  for (auto [b, size] : blocks_) {
    if (size == kLargestBlock && !keptBlocksGone && keptBlocks.count < kKeptBlocks)
      keptBlocks.blocks[keptBlocks.count++] = b;
    else
      std::free(b);
  }
}

void* Arena::allocate(std::size_t size, std::size_t align) {
  auto fits = [&] {
    if (!next_) return false;
    auto at = reinterpret_cast<std::uintptr_t>(next_);
    auto aligned = (at + align - 1) & ~(std::uintptr_t(align) - 1);
    return aligned + size <= reinterpret_cast<std::uintptr_t>(end_);
  };
  if (!fits()) {
    // blocks double up to the largest: a short recording stays small
    std::size_t block = std::min(kLargestBlock, kFirstBlock << std::min<std::size_t>(blocks_.size(), 12));
    block = std::max(block, size + align);
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 4);  // the block is never lost
    blocks_.emplace_back(newBlock(block), block);
    next_ = static_cast<std::byte*>(blocks_.back().first);
    end_ = next_ + block;
  }
  auto at = reinterpret_cast<std::uintptr_t>(next_);
  auto aligned = (at + align - 1) & ~(std::uintptr_t(align) - 1);
  next_ = reinterpret_cast<std::byte*>(aligned + size);
  return reinterpret_cast<void*>(aligned);
}

void Arena::keep(const Arena* other) {
  if (!other || other == this) return;
  if (!kept_.empty() && kept_.back().get() == other) return;
  kept_.emplace_back(other);
}

Arena* Arena::current() noexcept { return currentArena; }

platform::Ref<const Arena> Arena::forNode(const Arena* a, const Arena* b) {
  // Only this thread's current arena is added to; it takes a node whose
  // children are no younger than itself. Any other node gets an arena of its
  // own, younger than its children's.
  Arena* cur = currentArena;
  auto older = [cur](const Arena* c) { return !c || c == cur || c->serial() < cur->serial(); };
  platform::Ref<Arena> to = cur && older(a) && older(b) ? platform::Ref<Arena>(cur) : platform::makeRef<Arena>();
  to->keep(a);
  to->keep(b);
  return platform::Ref<const Arena>(to.get());
}

ArenaScope::ArenaScope() : arena_(platform::makeRef<Arena>()), outer_(currentArena) { currentArena = arena_.get(); }
ArenaScope::~ArenaScope() { currentArena = outer_; }

namespace {
// A part of the two readings being replayed. A part with children stays on
// the stack while they are replayed, one after the other, so a chain of n
// nested parts needs n frames.
struct Frame {
  const MagNode* x;
  const MagNode* y;
  const Link* callX;  // how the results of this part are applied, if they are functions
  const Link* callY;
  int done;  // children replayed so far
};

// A stack in fixed chunks: growing it never moves what it holds.
class FrameStack {
 public:
  bool empty() const { return size_ == 0; }
  Frame& back() { return at(size_ - 1); }
  void push(const Frame& f) {
    if (size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique_for_overwrite<Frame[]>(kChunk));
    at(size_++) = f;
  }
  void pop() { --size_; }

 private:
  static constexpr std::size_t kChunk = 4096;
  Frame& at(std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
  std::vector<std::unique_ptr<Frame[]>> chunks_;
  std::size_t size_ = 0;
};
}  // namespace

void replay(const MagNode& rootX, const MagNode& rootY, Ops& ops, Arena& links) {
  FrameStack frames;
  frames.push({&rootX, &rootY, nullptr, nullptr, 0});
  // the links live as long as the functions handed to p that hold links
  auto link = [&links](Link l) { return ::new (links.allocate(sizeof(Link), alignof(Link))) Link(l); };
  static_assert(std::is_trivially_destructible_v<Link>);
  while (!frames.empty()) {
    Frame& fr = frames.back();
    const MagNode& x = *fr.x;
    const MagNode& y = *fr.y;
    if (fr.done == 0 && x.kind != y.kind) throw std::logic_error("smash: the two readings of the recording differ");
    switch (x.kind) {
      case MagNode::Kind::Pure: {
        Value a = static_cast<const ValueNode&>(x).value, b = static_cast<const ValueNode&>(y).value;
        a.call = fr.callX;
        b.call = fr.callY;
        ops.pure(a, b);
        frames.pop();
        break;
      }
      case MagNode::Kind::One:
        ops.one(static_cast<const ValueNode&>(x).value, fr.callX, fr.callY);
        frames.pop();
        break;
      case MagNode::Kind::Map:
        if (fr.done++ == 0) {
          frames.push({x.left, y.left, nullptr, nullptr, 0});
        } else {
          ops.map(x, y, fr.callX, fr.callY);
          frames.pop();
        }
        break;
      case MagNode::Kind::Ap:
        // the function part first; its results are applied through a link
        if (fr.done == 0) {
          fr.done = 1;
          const Link* lx = link(Link{x.op.apply, fr.callX});
          const Link* ly = link(Link{y.op.apply, fr.callY});
          frames.push({x.left, y.left, lx, ly, 0});
        } else if (fr.done == 1) {
          fr.done = 2;
          frames.push({x.right, y.right, nullptr, nullptr, 0});
        } else {
          ops.ap();
          frames.pop();
        }
        break;
      case MagNode::Kind::LiftA2:
        if (fr.done < 2) {
          const bool first = fr.done++ == 0;
          frames.push({first ? x.left : x.right, first ? y.left : y.right, nullptr, nullptr, 0});
        } else {
          ops.lift(x, y, fr.callX, fr.callY);
          frames.pop();
        }
        break;
    }
  }
}

}  // namespace Data::Biapplicative::detail
