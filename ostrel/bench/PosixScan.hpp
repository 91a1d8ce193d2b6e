// The scan of every match for the two peers with the POSIX interface
// (regcomp/regexec and TRE's tre_regcomp/tre_regnexec), whose match records
// have the same fields but come from different headers.
#pragma once

#include "Matchers.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ostrel_bench {

/// Every match of `text`: `exec(from, records, count)` searches from byte
/// `from` and fills `count` records with offsets from the start of `text`
/// (-1 for a group that took no part); it answers false when nothing is left.
/// At most `limit` matches are taken.
template <class Record, class Exec>
Tally posixScan(std::string_view text, std::size_t groups, bool withGroups, Exec&& exec,
                std::int64_t limit = INT64_MAX) {
  std::vector<Record> m(withGroups ? groups + 1 : 1);
  Tally t;
  std::size_t from = 0;
  while (from <= text.size() && t.matches < limit) {
    if (!exec(from, m.data(), m.size())) break;
    const auto so = static_cast<std::int64_t>(m[0].rm_so), eo = static_cast<std::int64_t>(m[0].rm_eo);
    t.add(so, eo - so);
    if (withGroups)
      for (std::size_t g = 1; g < m.size(); ++g) {
        if (m[g].rm_so < 0)
          t.group(-1, 0);
        else
          t.group(m[g].rm_so, m[g].rm_eo - m[g].rm_so);
      }
    from = static_cast<std::size_t>(eo > so ? eo : eo + 1);
  }
  return t;
}

}  // namespace ostrel_bench
