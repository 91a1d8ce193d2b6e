// The 32-bit generator's out-of-line parts: the unbounded draw in 32-bit
// digits, the errors, the text forms and its own system-seeded generators.
#include <System/Random/SplitMix32.hpp>
#include <System/Random/SplitMix/Init.hpp>

#include "Generator.hpp"

namespace System::Random::SplitMix32 {

namespace {
// Word sets the digit width of the shared unbounded draw, here 32 bits, and the width at which the
// cell's seed wraps.
struct Module {
  using Gen = SMGen;
  using Word = std::uint32_t;
  // One step has to yield exactly one 32-bit digit, so this is nextWord32 and not the two-step
  // nextWord64.
  static std::pair<Word, Gen> step(Gen g) noexcept { return nextWord32(g); }
  static std::pair<Gen, Gen> splitOf(Gen g) noexcept { return splitSMGen(g); }
  static constexpr const char* module = "System.Random.SplitMix32";
  static constexpr const char* file = "src/System/Random/SplitMix32";
  static constexpr int line32 = 276;
  static constexpr int line64 = 289;
};
}  // namespace

std::pair<platform::Integer, SMGen> nextInteger(const platform::Integer& a, const platform::Integer& b, SMGen g) {
  // A span of 2^32 already takes two digits here: the leading one is masked to 0 or 1, and a
  // leading 1 is accepted only when the second digit is 0.
  return SplitMix::detail::nextInteger<Module>(a, b, g);
}

void detail::bitmaskWithRejectionZero(int width) { SplitMix::detail::raiseZero<Module>(width); }

// Folding lets both halves of the seed count: 0x0000000100000003 becomes 3 ^ 1 = 2.
SMGen initSMGen() { return mkSMGen(detail::foldSeed(SplitMix::Init::initialSeed())); }

SMGen newSMGen() {
  static SplitMix::detail::Cell<Module> cell(initSMGen());
  return cell.split();
}

}  // namespace System::Random::SplitMix32

namespace platform {
void Show<::System::Random::SplitMix32::SMGen>::showsPrec(std::string& out, int p,
                                                          const ::System::Random::SplitMix32::SMGen& g) {
  ::System::Random::SplitMix::detail::showGen<::System::Random::SplitMix32::Module>(out, p, g);
}
Parses<::System::Random::SplitMix32::SMGen> Read<::System::Random::SplitMix32::SMGen>::readsPrec(int p,
                                                                                              ReadCursor at) {
  // Parity is checked after parsing, so "SMGen 5 4" yields no parse.
  return ::System::Random::SplitMix::detail::readGen<::System::Random::SplitMix32::Module>(p, at);
}
}  // namespace platform
