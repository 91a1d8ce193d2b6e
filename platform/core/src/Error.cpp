/*
 * Builds errors that carry a message and the call sites that led to them. A stack is an
 * immutable-style value, newest site first: pushing and freezing return copies, and raising pushes
 * the throwing site before the throw.
 */
#include <platform/Error.hpp>

namespace platform {

CallStack CallStack::fromCallSiteList(std::vector<CallSite> entries) {
  CallStack s;
  s.entries_ = std::move(entries);
  return s;
}

CallStack CallStack::push(CallSite site) const {
  // A frozen stack ignores the new site, so callers get an equal copy back.
  if (frozen_) return *this;
  CallStack s;
  s.entries_.reserve(entries_.size() + 1);
  s.entries_.push_back(std::move(site));
  s.entries_.insert(s.entries_.end(), entries_.begin(), entries_.end());
  return s;
}

CallStack CallStack::freeze() const {
  CallStack s = *this;
  s.frozen_ = true;
  return s;
}

std::string prettyCallStack(const CallStack& stack) {
  std::string out;
  for (const CallSite& e : stack.entries()) {
    // The separator goes before every entry but the first, so an empty stack gives an empty string
    // and no newline trails.
    if (!out.empty()) out += '\n';
    out += "  " + e.function + ", called at " + e.file + ":" + std::to_string(e.line) + ':' +
           std::to_string(e.column) + " in " + e.package + ':' + e.module;
  }
  return out;
}

Error::Error(std::string text) : text_(std::move(text)) {}
Error::Error(std::string text, CallSite site)
    : text_(std::move(text)), site_(site), stack_(CallStack::fromCallSiteList({std::move(site)})) {}
Error::Error(std::string text, CallStack stack) : text_(std::move(text)), stack_(std::move(stack)) {
  // The front entry is the most recently pushed site; an empty stack has no front to read.
  if (!stack_.empty()) site_ = stack_.entries().front();
}
Error::~Error() = default;

void raise(std::string text) { throw Error(std::move(text)); }

void raise(std::string text, CallSite site, const CallStack& caller) {
  throw Error(std::move(text), caller.push(std::move(site)));
}

}  // namespace platform
