// platform/detail/SharedFn.hpp — a shared, immutable function: copies share
// one closure, held in a platform Node, so that a long chain of closures
// capturing each other (a million nested binds of a reader, or contramaps
// of a consumer) is released through the nodes' work list, never by a
// destructor call per link on the stack.
#pragma once

#include <platform/Node.hpp>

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
  explicit SharedFn(F&& f) : f_(new CellOf<std::decay_t<F>>(std::forward<F>(f))) {}
  R operator()(Args... args) const { return f_->call(std::forward<Args>(args)...); }

 private:
  // One small class per closure type: a call and a destructor, where a
  // std::function would add its manager, invoker and constructor helpers.
  struct Cell : Node {
    virtual R call(Args... args) const = 0;
  };
  template <class F>
  struct CellOf final : Cell {
    template <class G>
    explicit CellOf(G&& g) : fn(std::forward<G>(g)) {}
    R call(Args... args) const override {
      if constexpr (std::is_void_v<R>)
        fn(std::forward<Args>(args)...);
      else
        return fn(std::forward<Args>(args)...);
    }
    F fn;
  };
  Ref<const Cell> f_;
};

}  // namespace platform::detail
