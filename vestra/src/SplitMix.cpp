// The 64-bit generator's out-of-line parts: the unbounded draw, the errors,
// the text forms, the system-seeded generators and the package identifier.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix/Init.hpp>

#include "Generator.hpp"

#include <platform/Package.hpp>

namespace System::Random::SplitMix {

namespace {
// Supplies the shared templates of Generator.hpp with the 64-bit word, step, split and error
// position.
struct Module {
  using Gen = SMGen;
  using Word = std::uint64_t;
  static std::pair<Word, Gen> step(Gen g) noexcept { return nextWord64(g); }
  // The cell keeps only the second half of this pair and advances its own seed by 2 * gamma, so
  // the first half must stay exactly two steps on.
  static std::pair<Gen, Gen> splitOf(Gen g) noexcept { return splitSMGen(g); }
  static constexpr const char* module = "System.Random.SplitMix";
  static constexpr const char* file = "src/System/Random/SplitMix";
  static constexpr int line32 = 294;
  static constexpr int line64 = 308;
};
}  // namespace

const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

std::pair<platform::Integer, SMGen> nextInteger(const platform::Integer& a, const platform::Integer& b, SMGen g) {
  // Bounds 3 and 8 give a span of 5 and a mask of 7, so candidates 6 and 7 are redrawn. A span of
  // 2^64 needs two digits, hence two steps per candidate.
  return detail::nextInteger<Module>(a, b, g);
}

void detail::bitmaskWithRejectionZero(int width) { detail::raiseZero<Module>(width); }

SMGen initSMGen() { return mkSMGen(Init::initialSeed()); }

SMGen newSMGen() {
  // The static's initialiser runs once, so the system seed is read on the first call; later calls
  // only advance the cell's atomic seed.
  static detail::Cell<Module> cell(initSMGen());
  return cell.split();
}

}  // namespace System::Random::SplitMix

namespace platform {
void Show<::System::Random::SplitMix::SMGen>::showsPrec(std::string& out, int p,
                                                        const ::System::Random::SplitMix::SMGen& g) {
  ::System::Random::SplitMix::detail::showGen<::System::Random::SplitMix::Module>(out, p, g);
}
Parses<::System::Random::SplitMix::SMGen> Read<::System::Random::SplitMix::SMGen>::readsPrec(int p, ReadCursor at) {
  return ::System::Random::SplitMix::detail::readGen<::System::Random::SplitMix::Module>(p, at);
}
}  // namespace platform
