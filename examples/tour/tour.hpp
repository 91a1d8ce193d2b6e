// One section of the tour per library. Each section file opens with the
// program of its library's section in docs/guide.md (between the
// "guide: begin" and "guide: end" lines; there its function is `main`),
// and its tour function prints a heading, runs that program and shows more.
#pragma once

#include <cstdio>

/// Prints "== <name>: <what> (examples/tour/<file>)", after a blank line
/// from the second section on.
inline void tourHeading(const char* name, const char* what, const char* file) {
  static bool first = true;
  std::printf("%s== %s: %s (examples/tour/%s)\n", first ? "" : "\n", name, what, file);
  first = false;
}

void tourPlatform();
void tourFunctor();
void tourContainers();
void tourQuillet();
void tourCrandel();
void tourOstrel();
void tourKelvath();
void tourHollin();
void tourDovrin();
void tourLusket();
void tourTavick();
void tourWenlow();
void tourYarrick();
void tourNuvial();
void tourBelvane();
void tourParvish();
void tourQuenby();
void tourVestra();
void tourAbrisk();
void tourFennis();
void tourGolbar();
void tourRastel();
void tourJasker();
void tourDulvey();
void tourSorvin();
void tourMorrek();
void tourCorrith();
void tourUlbrin();
void tourZandel();
void tourPennick();
void tourVarnis();
