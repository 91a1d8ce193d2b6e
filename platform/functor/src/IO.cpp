// The runner of input/output actions: a loop over the action's nodes with a
// stack of frames on the heap, so that neither long chains nor long loops
// use the C++ stack. Releasing a long chain goes through the nodes' work list.
#include <platform/IO.hpp>

#include <cxxabi.h>

#include <vector>

namespace platform::detail {

IONode::~IONode() = default;

namespace {
/// What is left to do once the current node has its result.
struct Frame {
  enum class Kind : unsigned char { Bind, Then, Map, Map2First, Map2Second, Handler };
  Kind kind;
  IORef node;
  IOBox held;          // Map2Second: the first result
};
/// Inside a handler: rethrows a thread's cancellation, which must reach the
/// thread's start (swallowing it aborts the process); returns otherwise.
/// The cancellation is no C++ object, so the sanitizer checks (a caught
/// reference must not be null) are off in this function alone.
__attribute__((no_sanitize("undefined"))) void letCancellationThrough() {
  try {
    throw;
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
  }
}
}  // namespace

IOBox runIO(const IORef& action) {
  std::vector<Frame> stack;
  IORef cur = action;
  IOBox val;
  bool have = false;
  for (;;) {
    try {
      if (!have) {
        switch (cur->kind) {
          case IONode::Kind::Pure:
            val = cur->value;
            have = true;
            break;
          case IONode::Kind::Effect:
            val = cur->effect();
            have = true;
            break;
          case IONode::Kind::Bind:
            stack.push_back({Frame::Kind::Bind, cur, IOBox{}});
            cur = cur->first;
            break;
          case IONode::Kind::Then:
            stack.push_back({Frame::Kind::Then, cur, IOBox{}});
            cur = cur->first;
            break;
          case IONode::Kind::Map:
            stack.push_back({Frame::Kind::Map, cur, IOBox{}});
            cur = cur->first;
            break;
          case IONode::Kind::Map2:
            stack.push_back({Frame::Kind::Map2First, cur, IOBox{}});
            cur = cur->first;
            break;
          case IONode::Kind::OrElse:
            stack.push_back({Frame::Kind::Handler, cur, IOBox{}});
            cur = cur->first;
            break;
        }
        continue;
      }
      if (stack.empty()) return val;
      Frame f = std::move(stack.back());
      stack.pop_back();
      switch (f.kind) {
        case Frame::Kind::Handler:
          break;  // the first action completed: its handler is not needed
        case Frame::Kind::Bind: {
          cur = f.node->next(val);
          have = false;
          break;
        }
        case Frame::Kind::Then:
          cur = f.node->second;
          have = false;
          break;
        case Frame::Kind::Map:
          val = f.node->map(val);
          break;
        case Frame::Kind::Map2First:
          stack.push_back({Frame::Kind::Map2Second, f.node, std::move(val)});
          cur = f.node->second;
          have = false;
          break;
        case Frame::Kind::Map2Second:
          val = f.node->map2(f.held, val);
          break;
      }
    } catch (...) {
      letCancellationThrough();
      while (!stack.empty() && stack.back().kind != Frame::Kind::Handler) stack.pop_back();
      if (stack.empty()) throw;
      cur = stack.back().node->second;
      stack.pop_back();
      have = false;
    }
  }
}

}  // namespace platform::detail
