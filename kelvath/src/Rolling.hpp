// The rolling-row distances, shared by their module and the front ends.
#pragma once

#include <Text/EditDistance/EditCosts.hpp>

#include <cstdint>
#include <string_view>

namespace Text::EditDistance::detail {

// Here m and n are the lengths the caller claims for s and t; they are checked before any row is
// allocated, and a mismatch throws an error that begins with `function`. `tr` may be null only
// when Transpositions is false, since otherwise a crosswise match can dereference it.
template <bool Transpositions>
std::int64_t rolling(const char* function, const EditCosts::Costs<char32_t>& del,
                     const EditCosts::Costs<char32_t>& ins, const EditCosts::Costs<EditCosts::CharPair>& sub,
                     const EditCosts::Costs<EditCosts::CharPair>* tr, std::int64_t m, std::int64_t n,
                     std::u32string_view s, std::u32string_view t);

// The body is visible only in STUArray.cpp, which instantiates both forms; these declarations let
// other sources link to them without seeing it.
extern template std::int64_t rolling<false>(const char*, const EditCosts::Costs<char32_t>&,
                                            const EditCosts::Costs<char32_t>&,
                                            const EditCosts::Costs<EditCosts::CharPair>&,
                                            const EditCosts::Costs<EditCosts::CharPair>*, std::int64_t,
                                            std::int64_t, std::u32string_view, std::u32string_view);
extern template std::int64_t rolling<true>(const char*, const EditCosts::Costs<char32_t>&,
                                           const EditCosts::Costs<char32_t>&,
                                           const EditCosts::Costs<EditCosts::CharPair>&,
                                           const EditCosts::Costs<EditCosts::CharPair>*, std::int64_t,
                                           std::int64_t, std::u32string_view, std::u32string_view);

}  // namespace Text::EditDistance::detail
