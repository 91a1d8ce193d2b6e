// platform/detail/SharedFn.hpp — a shared, immutable function: copies share
// one closure, held in a platform Node, so that a long chain of closures
// capturing each other (a million nested binds of a reader, or contramaps
// of a consumer) is released through the nodes' work list, never by a
// destructor call per link on the stack.
#pragma once

#include <platform/Node.hpp>
#include <platform/detail/CountedFn.hpp>

#include <type_traits>
#include <utility>

namespace platform::detail {

template <class Sig>
class SharedFn;
template <class R, class... Args>
class SharedFn<R(Args...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SharedFn>)
  explicit SharedFn(F&& f) : f_(new FnCellOf<Node, std::decay_t<F>, R, Args...>(std::forward<F>(f))) {}
  R operator()(Args... args) const { return f_->call(std::forward<Args>(args)...); }

 private:
  Ref<const FnCell<Node, R, Args...>> f_;
};

}  // namespace platform::detail
