// morrek: comonads.
#include "tour.hpp"

// guide: begin
#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <vector>

int morrekProgram() {
  namespace C = Control::Comonad;
  // A non-empty list is a comonad: extend runs a function on every suffix.
  const platform::NonEmpty<std::int64_t> xs{1, {2, 3, 4}};
  const auto runningSums = C::extend(
      [](const platform::NonEmpty<std::int64_t>& s) {
        std::int64_t t = s.head;
        for (std::int64_t x : s.tail) t += x;
        return t;
      },
      xs);
  std::printf("sums of the suffixes of %s: %s; the focus: %lld\n", platform::show(xs).c_str(),
              platform::show(runningSums).c_str(), static_cast<long long>(C::extract(xs)));
  // A store: values by position, with a current position. Smoothing reads the
  // neighbours of every position; experiment looks at several positions at once.
  namespace St = Control::Comonad::Trans::Store;
  const std::vector<std::int64_t> samples{0, 0, 9, 0, 3, 3};
  auto signal = St::store(
      [samples](std::int64_t i) { return i < 0 || i >= std::int64_t(samples.size()) ? std::int64_t{0} : samples[i]; },
      std::int64_t{0});
  auto smooth = C::extend([](const decltype(signal)& w) {
    return St::peeks([](std::int64_t i) { return i - 1; }, w) + C::extract(w) + St::peeks([](std::int64_t i) { return i + 1; }, w);
  }, signal);
  std::printf("smoothed at 0..5: %s\n",
              platform::show(St::experiment([](std::int64_t) { return std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}; }, smooth)).c_str());
  return 0;
}
// guide: end

void tourMorrek() {
  tourHeading("morrek", "comonads", "morrek.cpp");
  morrekProgram();
}
