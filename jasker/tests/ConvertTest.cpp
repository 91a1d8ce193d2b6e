#include <Data/Scientific.hpp>
#include <gtest/gtest.h>
