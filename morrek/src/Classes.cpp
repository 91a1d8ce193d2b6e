// The compiled part of the library: the headers' own check that they build
// together, and the classes' type representations.
#include <Control/Comonad.hpp>
