// Shared helper of the array tests.
#pragma once

#include <suite_test/ErrorText.hpp>

#include <string>

namespace crandel_test {

using suite_test::errorText;

}  // namespace crandel_test
