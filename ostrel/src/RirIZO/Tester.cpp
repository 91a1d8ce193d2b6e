#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>

#include "Walk.hpp"

namespace Text::Regex::ZOVI::RirIZO::Tester {

namespace {
using namespace Common;

// Offsets are not counted: index 0 before the first character, 1 after it
// (every non-zero index answers alike).
template <class C>
bool walk(const Regex& r, C cur) {
  const bool anchored = regex_isFrontAnchored(r);
  // Away from the front the line anchors follow the regex's option; an
  // anchored walk can only be at the front and takes the single-line rules.
  const MakeTest::TestFn<C> test = anchored ? &MakeTest::test_singleline<C> : MakeTest::modeTest<C>(multiline(regex_compOptions(r)));
  const DT* dt = &d_dt(regex_dfa(r));
  Index index = 0;
  char32_t previous = U'\n';
  for (;;) {
    const DTSimple& s = detail::resolve(*dt, [&](WhichTest t) { return test(t, index, previous, cur); });
    if (!platform::intmap::null(s.dt_win)) return true;
    const std::optional<char32_t> c = cur.step();
    if (!c) return false;
    const Transition& tr = detail::transitionFor(s, *c);
    const DFA next = anchored ? trans_single(tr) : trans_many(tr);
    if (anchored && d_id(next).empty()) return false;
    dt = &d_dt(next);
    index = 1;
    previous = *c;
  }
}
}  // namespace

#define OSTREL_TESTER_DEF(In) \
  bool matchTest(const Common::Regex& r, In input) { return walk(r, detail::cursorFor(input)); }
OSTREL_FOR_EACH_INPUT(OSTREL_TESTER_DEF)
#undef OSTREL_TESTER_DEF

}  // namespace Text::Regex::ZOVI::RirIZO::Tester
