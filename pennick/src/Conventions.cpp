// The wrapper types' text entries, metadata and type records.
#include <Data/Bifunctor/Conventions.hpp>

#include <platform/Package.hpp>

#include <stdexcept>
#include <utility>

namespace Data::Bifunctor::Conventions {

// The key is built on the first call and kept for the rest of the program, so the returned
// reference stays valid; the language makes that first initialisation safe across threads.
const std::string& packageKey() {
  // The one package key of the library: its type records, generic metadata and quoted names.
  static const std::string key = platform::packageIdentifier("pennick", "0.1.0.0");
  return key;
}

const WrapperInfo& wrapperInfo(Wrapper w) {
  // The enumerator's value is the index, so the rows must stand in the order of Wrapper's
  // enumerators. A type with a single constructor leaves its second name empty, which
  // promotedRecord relies on.
  static const WrapperInfo table[] = {
      {"Biap", "Data.Bifunctor.Biap", {"Biap", ""}, "getBiap", true},
      {"Biff", "Data.Bifunctor.Biff", {"Biff", ""}, "runBiff", true},
      {"Clown", "Data.Bifunctor.Clown", {"Clown", ""}, "runClown", true},
      {"Fix", "Data.Bifunctor.Fix", {"In", ""}, "out", true},
      {"Flip", "Data.Bifunctor.Flip", {"Flip", ""}, "runFlip", true},
      {"Join", "Data.Bifunctor.Join", {"Join", ""}, "runJoin", true},
      {"Joker", "Data.Bifunctor.Joker", {"Joker", ""}, "runJoker", true},
      {"Product", "Data.Bifunctor.Product", {"Pair", ""}, "", false},
      {"Sum", "Data.Bifunctor.Sum", {"L2", "R2"}, "", false},
      {"Tannen", "Data.Bifunctor.Tannen", {"Tannen", ""}, "runTannen", true},
      {"WrappedBifunctor", "Data.Bifunctor.Wrapped", {"WrapBifunctor", ""}, "unwrapBifunctor", true},
  };
  return table[static_cast<int>(w)];
}

TypeRecord typeRecord(Wrapper w) {
  const WrapperInfo& i = wrapperInfo(w);
  return {std::string(i.datatype), std::string(i.module), packageKey()};
}

TypeRecord promotedRecord(Wrapper w, int c) {
  const WrapperInfo& i = wrapperInfo(w);
  // The range is tested before the index is used. An empty name marks a constructor that does not
  // exist: Biff with c = 1 throws, while Sum with c = 1 gives 'R2.
  if (c < 0 || c > 1 || i.constructors[c].empty()) throw std::out_of_range("promotedRecord: no such constructor");
  // A promoted constructor is written with a leading tick, which also keeps its record apart from
  // that of a type with the same name, such as Biff.
  std::string name(1, '\'');
  name.append(i.constructors[c]);
  return {std::move(name), std::string(i.module), packageKey()};
}

}  // namespace Data::Bifunctor::Conventions
