// The recording's nodes: freed and replayed on explicit stacks.
#include <Data/Biapplicative/Mag.hpp>

#include <deque>
#include <stdexcept>
#include <vector>

namespace Data::Biapplicative::detail {

NodeRef makeNode(MagNode::Kind k, NodeRef left, NodeRef right) {
  auto n = std::make_shared<MagNode>(k);
  n->left = std::move(left);
  n->right = std::move(right);
  return n;
}

MagNode::~MagNode() {
  // The last owner of a child takes its children over, so a long chain is
  // released by this loop rather than by nested destructors.
  std::vector<NodeRef> pending;
  if (left) pending.push_back(std::move(left));
  if (right) pending.push_back(std::move(right));
  while (!pending.empty()) {
    NodeRef n = std::move(pending.back());
    pending.pop_back();
    if (n.use_count() == 1) {
      auto& m = const_cast<MagNode&>(*n);
      if (m.left) pending.push_back(std::move(m.left));
      if (m.right) pending.push_back(std::move(m.right));
    }
  }
}

namespace {
struct Frame {
  const MagNode* x;
  const MagNode* y;
  const Link* callX;  // how the results of this part are applied, if they are functions
  const Link* callY;
  bool expanded;
};

Fn1 withCall(const Fn1& f, const Link* call) {
  if (!call) return f;
  return [f, call](const Value& v) {
    Value r = f(v);
    r.call = call;
    return r;
  };
}
Fn2 withCall(const Fn2& f, const Link* call) {
  if (!call) return f;
  return [f, call](const Value& a, const Value& b) {
    Value r = f(a, b);
    r.call = call;
    return r;
  };
}
}  // namespace

Box replay(const MagNode& rootX, const MagNode& rootY, const Ops& ops) {
  std::vector<Frame> frames{{&rootX, &rootY, nullptr, nullptr, false}};
  std::vector<Box> results;
  std::deque<Link> links;  // stable addresses for the replay's duration
  while (!frames.empty()) {
    Frame& fr = frames.back();
    const MagNode& x = *fr.x;
    const MagNode& y = *fr.y;
    if (!fr.expanded) {
      if (x.kind != y.kind) throw std::logic_error("smash: the two readings of the recording differ");
      fr.expanded = true;
      switch (x.kind) {
        case MagNode::Kind::Pure: {
          Value a = x.value, b = y.value;
          a.call = fr.callX;
          b.call = fr.callY;
          results.push_back(ops.pure(a, b));
          frames.pop_back();
          break;
        }
        case MagNode::Kind::One:
          results.push_back(ops.one(x.value, fr.callX, fr.callY));
          frames.pop_back();
          break;
        case MagNode::Kind::Map:
          frames.push_back({x.left.get(), y.left.get(), nullptr, nullptr, false});
          break;
        case MagNode::Kind::Ap: {
          const Link* lx = &links.emplace_back(Link{x.apply, fr.callX});
          const Link* ly = &links.emplace_back(Link{y.apply, fr.callY});
          // the function part is replayed first: pushed last
          frames.push_back({x.right.get(), y.right.get(), nullptr, nullptr, false});
          frames.push_back({x.left.get(), y.left.get(), lx, ly, false});
          break;
        }
        case MagNode::Kind::LiftA2:
          frames.push_back({x.right.get(), y.right.get(), nullptr, nullptr, false});
          frames.push_back({x.left.get(), y.left.get(), nullptr, nullptr, false});
          break;
      }
      continue;
    }
    switch (x.kind) {
      case MagNode::Kind::Map: {
        Box p = std::move(results.back());
        results.back() = ops.map(withCall(x.map, fr.callX), withCall(y.map, fr.callY), p);
        break;
      }
      case MagNode::Kind::Ap: {
        Box xs = std::move(results.back());
        results.pop_back();
        Box fs = std::move(results.back());
        results.back() = ops.ap(fs, xs);
        break;
      }
      case MagNode::Kind::LiftA2: {
        Box b = std::move(results.back());
        results.pop_back();
        Box a = std::move(results.back());
        results.back() = ops.lift(withCall(x.lift, fr.callX), withCall(y.lift, fr.callY), a, b);
        break;
      }
      default:
        break;
    }
    frames.pop_back();
  }
  return std::move(results.back());
}

}  // namespace Data::Biapplicative::detail
