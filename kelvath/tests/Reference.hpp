// A plain dynamic program, written independently of the library, that the
// tests hold every distance against, and a helper for error texts.
#pragma once

#include <Text/EditDistance/EditCosts.hpp>
#include <suite_test/ErrorText.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvath_test {

using Text::EditDistance::EditCosts::CharPair;
using Text::EditDistance::EditCosts::EditCosts;

inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// The programs are compiled in their own source at the libraries' level
// (Reference.cpp): the tests spend most of their run in them.

/// Distance from s to t; transpositions when `osa`.
std::int64_t plainDistance(const EditCosts& k, const std::u32string& s, const std::u32string& t, bool osa);

/// Unit costs.
std::int64_t plainUnit(const std::u32string& s, const std::u32string& t, bool osa);

/// Unit costs in three rows of the table, for pairs too long for the whole one.
std::int64_t rowsUnit(const std::u32string& s, const std::u32string& t, bool osa);

using suite_test::errorText;

}  // namespace kelvath_test
