// platform/trans/MonadTrans.hpp — what the monad transformers share: the
// class `MonadTrans` (`lift`), the lazy and strict variant tags, and the
// shared immutable closure the function-shaped transformers are built on.
//
// A transformer is a tag whose member alias template `on<M>` gives the
// functor tag of the transformer applied to the inner monad's tag M:
//
//   struct MyTT { template <class M> using on = MyTF<M>; };
//   template <> struct platform::MonadTrans<MyTT> {
//     template <class X> static auto lift(const X& m) {...}   // X = Ap<M, A>
//   };
//   platform::lift<ReaderTT<int>>(std::optional<int>(3));      // ReaderT<int, MaybeF, int>
//
// Variants. The served language's lazy and strict writer, state and RWS
// transformers are distinct types: here one template with a last argument
// `LazyVariant` (the default) or `StrictVariant`. This suite evaluates
// strictly, so the two behave alike; they stay distinct types.
//
// Release. The function-shaped transformers hold their run function in a
// shared node (platform/detail/SharedFn.hpp): a value built from a million
// nested binds is released without a destructor call per level on the stack.
// Running. Over `Identity`, `StateT`, `ReaderT`, `RWST` and the
// continuation-passing `WriterT` and `RWST` hold a step graph instead
// (platform/detail/Sequenced.hpp): a chain of binds of any depth, nested on
// either side, runs on a small C++ stack. Over another inner monad running
// follows that monad's bind: it nests as deep as the binds where that bind
// runs its continuation at once (`Maybe`, `Either`, lists), and where it
// defers it (`IO`), a chain nested on the right runs in the inner monad's
// loop while one nested on the left is built nested. The lazy and strict
// `WriterT` hold their result as a plain pair (`runWriterT`): their bind runs
// its continuation at once, as `Maybe`'s does, so a chain nested on the left
// runs in constant stack while continuations that each build the rest of a
// chain nest as deep as it goes. `loop` runs in constant stack over every
// inner monad.
//
// Thread-safety: values are immutable; running one on several threads is
// safe when the functions inside are.
#pragma once

#include <platform/Classes.hpp>
#include <platform/detail/SharedFn.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace platform {

/// The variant tags of the writer, state and RWS transformers.
struct LazyVariant {};
struct StrictVariant {};

template <class T, class = void>
struct MonadTrans;

template <class T>
concept IsMonadTrans = requires(const std::optional<detail::ProbeA>& m) {
  { MonadTrans<T>::lift(m) } -> std::same_as<Ap<typename T::template on<MaybeF>, detail::ProbeA>>;
};

/// `lift`: an action of the inner monad as an action of the transformer T.
template <class T, class X>
  requires IsMonad<TyCon<X>>
auto lift(const X& m) {
  return MonadTrans<T>::lift(m);
}


}  // namespace platform
