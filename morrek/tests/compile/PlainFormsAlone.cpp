// The plain forms of the three transformers (over platform::Identity) used
// with nothing but the transformer's own header, as its guide shows: the
// Identity comonad they run on comes with it. Compiled once per header.
#if defined(PLAIN_ENV)
#include <Control/Comonad/Trans/Env.hpp>
int plainForm() {
  namespace Env = Control::Comonad::Trans::Env;
  auto x = Env::env(1, 3);
  auto e = Control::Comonad::extend([](const Env::Env<int, int>& v) { return Env::ask(v); }, x);
  return Env::ask(x) + Control::Comonad::extract(x) + Control::Comonad::extract(e);
}
#elif defined(PLAIN_STORE)
#include <Control/Comonad/Trans/Store.hpp>
int plainForm() {
  namespace St = Control::Comonad::Trans::Store;
  auto x = St::store([](int i) { return i * i; }, 3);
  auto d = Control::Comonad::duplicate(x);
  return Control::Comonad::extract(x) + St::peek(5, x) + St::pos(St::seek(4, x)) + St::pos(St::peek(6, d));
}
#elif defined(PLAIN_TRACED)
#include <Control/Comonad/Trans/Traced.hpp>

#include <vector>
std::size_t plainForm() {
  namespace Tr = Control::Comonad::Trans::Traced;
  using L = std::vector<int>;
  auto x = Tr::traced<L>([](const L& t) { return t.size(); });
  return Control::Comonad::extract(x) + Tr::trace(L{1, 2}, x) +
         Tr::trace(L{3}, Tr::trace(L{1, 2}, Control::Comonad::duplicate(x)));
}
#endif
