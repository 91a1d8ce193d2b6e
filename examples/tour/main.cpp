// A tour of the suite: each section uses one library for real.
#include "tour.hpp"

#include <cstdio>

int main() {
  tourPlatform();
#ifdef SUITE_TOUR_PLATFORM_FUNCTOR
  tourFunctor();
#endif
#ifdef SUITE_TOUR_PLATFORM_CONTAINERS
  tourContainers();
#endif
#ifdef SUITE_TOUR_QUILLET
  tourQuillet();
#endif
#ifdef SUITE_TOUR_CRANDEL
  tourCrandel();
#endif
#ifdef SUITE_TOUR_OSTREL
  tourOstrel();
#endif
#ifdef SUITE_TOUR_KELVATH
  tourKelvath();
#endif
#ifdef SUITE_TOUR_NUVIAL
  tourNuvial();
#endif
#ifdef SUITE_TOUR_JASKER
  tourJasker();
#endif
#ifdef SUITE_TOUR_PENNICK
  tourPennick();
#endif
#ifdef SUITE_TOUR_RASTEL
  tourRastel();
#endif
#ifdef SUITE_TOUR_QUENBY
  tourQuenby();
#endif
#ifdef SUITE_TOUR_LUSKET
  tourLusket();
#endif
#ifdef SUITE_TOUR_VESTRA
  tourVestra();
#endif
#ifdef SUITE_TOUR_GOLBAR
  tourGolbar();
#endif
#ifdef SUITE_TOUR_VARNIS
  tourVarnis();
#endif
  std::puts("tour complete");
}
