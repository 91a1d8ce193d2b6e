// The examples of the monad headers, as their guides show them, each checked
// against the result its guide states; exits non-zero on a wrong answer.
// tests/consumer/run builds this program with clang: a bind over Identity
// runs the monad check of every type it meets, so the transformers over
// Identity are where a compiler's reading of the comparison operators shows.
#include <platform/State.hpp>
#include <platform/trans/ContT.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/ListT.hpp>
#include <platform/trans/MaybeT.hpp>
#include <platform/trans/RWSCPS.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/ReaderT.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterCPS.hpp>
#include <platform/trans/WriterT.hpp>

#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

int failures = 0;
int checks = 0;
void check(const char* what, bool ok) {
  ++checks;
  if (!ok) {
    ++failures;
    std::printf("examples: wrong result from the example of %s\n", what);
  }
}

void stateT() {
  using namespace platform;
  using St = StateTF<int, IdentityF>;
  auto succ = StateT<int, IdentityF, int>([](int s) { return Identity<std::pair<int, int>>{{s + 1, s + 1}}; });
  check("trans/StateT.hpp",
        runStateT(platform::bind(succ, [](int a) { return pure<St>(a * 10); }), 3).runIdentity == std::pair(40, 4));
}

void stateOverIdentity() {
  using namespace platform;
  State<int, int> next = platform::bind(state::get<int>(), [](int n) {
    return then(state::put(n + 1), pure<StateF<int>>(n));
  });
  check("State.hpp", runState(next, 41) == std::pair(41, 42));
}

void readerT() {
  using namespace platform;
  auto m = platform::bind(reader::ask<int, MaybeF>(), [](int e) {
    return pure<ReaderTF<int, MaybeF>>(e * 2);
  });
  check("trans/ReaderT.hpp", runReaderT(m, 5) == std::optional<int>(10));
  // The same over Identity.
  auto i = platform::bind(reader::ask<int, IdentityF>(), [](int e) { return pure<ReaderTF<int, IdentityF>>(e * 2); });
  check("trans/ReaderT.hpp over Identity", runReaderT(i, 5).runIdentity == 10);
}

void rwsT() {
  using namespace platform;
  auto m = rws::tell<int, int, IdentityF>(std::vector<int>{1});
  check("trans/RWST.hpp", runRWST(then(m, rws::tell<int, int, IdentityF>(std::vector<int>{2})), 0, 0).runIdentity ==
                              std::tuple(unit, 0, std::vector<int>{1, 2}));
  auto c = cpsrws::tell<int, int, IdentityF>(std::vector<int>{1});
  check("trans/RWSCPS.hpp", runCpsRWST(then(c, c), 0, 0).runIdentity == std::tuple(unit, 0, std::vector<int>{1, 1}));
}

void writerT() {
  using namespace platform;
  using Wr = WriterT<std::vector<int>, IdentityF, Unit>;
  Wr one = writer::tell<IdentityF>(std::vector<int>{1});
  check("trans/WriterT.hpp",
        then(one, writer::tell<IdentityF>(std::vector<int>{2})).runWriterT.runIdentity.second == std::vector<int>{1, 2});
  auto both = then(cpswriter::tell<IdentityF>(std::vector<int>{1}), cpswriter::tell<IdentityF>(std::vector<int>{2}));
  check("trans/WriterCPS.hpp", runCpsWriterT(both).runIdentity.second == std::vector<int>{1, 2});
}

void others() {
  using namespace platform;
  using C = ContT<int, IdentityF, int>;
  C twice([](const C::Cont& k) { return Identity<int>{k(1).runIdentity + k(2).runIdentity}; });
  check("trans/ContT.hpp",
        runContT(fmap([](int x) { return x * 10; }, twice), [](int x) { return Identity<int>{x}; }).runIdentity == 30);

  bool called = false;
  auto k = [&called](int x) {
    called = true;
    return pure<ExceptTF<int, IdentityF>>(x);
  };
  ExceptT<int, IdentityF, int> bad = except::throwE<IdentityF, int>(1);
  const Either<int, int> thrown = platform::bind(bad, k).run.runIdentity;
  check("trans/ExceptT.hpp", thrown.isLeft() && thrown.left() == 1 && !called);

  MaybeT<ListF, int> none{std::vector<std::optional<int>>{std::nullopt}};
  check("trans/MaybeT.hpp", alt(none, pure<MaybeTF<ListF>>(2)).runMaybeT == std::vector<std::optional<int>>{2});

  IdentityT<MaybeF, int> x{std::optional<int>(2)};
  check("trans/IdentityT.hpp", fmap([](int n) { return n + 1; }, x).runIdentityT == std::optional<int>(3));

  ListT<IdentityF, int> xs{Identity<std::vector<int>>{{1, 2}}};
  check("trans/ListT.hpp",
        platform::bind(xs, [](int v) { return ListT<IdentityF, int>{Identity<std::vector<int>>{{v, v * 10}}}; })
                .runListT.runIdentity == std::vector<int>{1, 10, 2, 20});
}

}  // namespace

int main() {
  stateT();
  stateOverIdentity();
  readerT();
  rwsT();
  writerT();
  others();
  if (failures == 0) std::printf("examples: the %d examples of the monad headers hold\n", checks);
  return failures == 0 ? 0 : 1;
}
