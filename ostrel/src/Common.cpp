#include <Text/Regex/ZOVI/Common.hpp>
