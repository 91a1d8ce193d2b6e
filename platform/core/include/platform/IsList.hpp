// platform/IsList.hpp — the list-literal class: types built from and viewed
// as a list of items.
//
// Specialise `IsList<T>` with the item type and three static functions:
//   using Item = ...;
//   static T fromList(const std::vector<Item>& xs);
//   static T fromListN(std::int64_t n, const std::vector<Item>& xs);  // n: a length hint
//   static std::vector<Item> toList(const T& x);
//
//   auto m = platform::IsList<Map>::fromList({{1, 2}});
//
// Thread-safety: the functions of an instance are pure.
#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

namespace platform {

template <class T, class = void>
struct IsList;  // specialise for each type with list literals

template <class T>
concept ListLike = requires(const T& x, const std::vector<typename IsList<T>::Item>& xs) {
  { IsList<T>::fromList(xs) } -> std::same_as<T>;
  { IsList<T>::fromListN(std::int64_t{0}, xs) } -> std::same_as<T>;
  { IsList<T>::toList(x) } -> std::same_as<std::vector<typename IsList<T>::Item>>;
};

}  // namespace platform
