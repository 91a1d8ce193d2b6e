#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <gtest/gtest.h>
