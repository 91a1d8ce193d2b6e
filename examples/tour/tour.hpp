// One section of the tour per library; each prints what it shows.
#pragma once

void tourPlatform();
void tourQuillet();
void tourCrandel();
void tourOstrel();
void tourKelvath();
void tourNuvial();
void tourRastel();
void tourQuenby();
void tourLusket();
void tourJasker();
void tourPennick();
void tourFunctor();
void tourContainers();
void tourVestra();
void tourGolbar();
void tourVarnis();
