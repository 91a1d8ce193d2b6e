#include <Text/Regex/ZOVI/Pattern.hpp>
#include <gtest/gtest.h>
