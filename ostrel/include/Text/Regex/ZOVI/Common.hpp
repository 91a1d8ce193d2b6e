#pragma once
#include <Data/IntMap/CharMap2.hpp>
#include <Data/IntMap/EnumMap2.hpp>
#include <Data/IntSet/EnumSet2.hpp>
