// The persistent insertion of 64-bit keys and values, compiled here so that
// the nodes of its path come from the thread's kept nodes by a pop inline
// (src/KeptNodes.hpp), without a call per node.
#include <Data/HashMap/Internal.hpp>

#include "KeptNodes.hpp"

namespace Data::HashMap::Internal::detail {

HashMap<std::int64_t, std::int64_t> insertInt(Hash h, const std::int64_t& k, const std::int64_t& v,
                                              const HashMap<std::int64_t, std::int64_t>& m) {
  return Trie<std::int64_t, std::int64_t>::insertAbsent<KeptFirst>(h, k, v, m);
}

}  // namespace Data::HashMap::Internal::detail
