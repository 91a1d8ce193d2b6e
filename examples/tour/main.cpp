// A tour of the suite: one section per library, in the order of the README's
// table; each prints a heading with its source file.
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
#ifdef SUITE_TOUR_HOLLIN
  tourHollin();
#endif
#ifdef SUITE_TOUR_DOVRIN
  tourDovrin();
#endif
#ifdef SUITE_TOUR_LUSKET
  tourLusket();
#endif
#ifdef SUITE_TOUR_TAVICK
  tourTavick();
#endif
#ifdef SUITE_TOUR_WENLOW
  tourWenlow();
#endif
#ifdef SUITE_TOUR_YARRICK
  tourYarrick();
#endif
#ifdef SUITE_TOUR_NUVIAL
  tourNuvial();
#endif
#ifdef SUITE_TOUR_BELVANE
  tourBelvane();
#endif
#ifdef SUITE_TOUR_PARVISH
  tourParvish();
#endif
#ifdef SUITE_TOUR_QUENBY
  tourQuenby();
#endif
#ifdef SUITE_TOUR_VESTRA
  tourVestra();
#endif
#ifdef SUITE_TOUR_ABRISK
  tourAbrisk();
#endif
#ifdef SUITE_TOUR_FENNIS
  tourFennis();
#endif
#ifdef SUITE_TOUR_GOLBAR
  tourGolbar();
#endif
#ifdef SUITE_TOUR_RASTEL
  tourRastel();
#endif
#ifdef SUITE_TOUR_JASKER
  tourJasker();
#endif
#ifdef SUITE_TOUR_DULVEY
  tourDulvey();
#endif
#ifdef SUITE_TOUR_SORVIN
  tourSorvin();
#endif
#ifdef SUITE_TOUR_MORREK
  tourMorrek();
#endif
#ifdef SUITE_TOUR_CORRITH
  tourCorrith();
#endif
#ifdef SUITE_TOUR_ULBRIN
  tourUlbrin();
#endif
#ifdef SUITE_TOUR_ZANDEL
  tourZandel();
#endif
#ifdef SUITE_TOUR_PENNICK
  tourPennick();
#endif
#ifdef SUITE_TOUR_VARNIS
  tourVarnis();
#endif
  std::puts("\ntour complete");
}
