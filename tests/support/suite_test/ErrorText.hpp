// Test helper shared by the libraries' test executables.
#pragma once

#include <platform/Error.hpp>

#include <string>

namespace suite_test {

/// The text of the platform::Error that `f` throws, or "<no error>".
template <class F>
std::string errorText(F&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.text();
  }
  return "<no error>";
}

}  // namespace suite_test
