#include <platform/Node.hpp>

#include <vector>

namespace platform {

Node::~Node() = default;

void Node::destroy(const Node* n) noexcept {
  // Deleting a node releases its children; a child whose count reaches zero
  // while this thread is already deleting is queued here instead of being
  // deleted inside its parent's destructor, so the stack stays flat.
  thread_local std::vector<const Node*> pending;
  thread_local bool draining = false;
  if (draining) {
    pending.push_back(n);
    return;
  }
  draining = true;
  delete n;
  while (!pending.empty()) {
    const Node* m = pending.back();
    pending.pop_back();
    delete m;
  }
  draining = false;
}

}  // namespace platform
