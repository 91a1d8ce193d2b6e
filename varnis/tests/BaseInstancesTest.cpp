#include <Data/Functor/Bind.hpp>
#include <gtest/gtest.h>
