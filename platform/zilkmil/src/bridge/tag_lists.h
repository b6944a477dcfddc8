// Lists of store tags as the bridge gathers them.
#pragma once

#include <algorithm>
#include <vector>

namespace zilkmil::bridge {

// Sorts the tags and drops repeats and 0 (no entity).
inline void SortUniqueTags(std::vector<int>& tags) {
  std::sort(tags.begin(), tags.end());
  tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
  if (!tags.empty() && tags.front() == 0) tags.erase(tags.begin());
}

}  // namespace zilkmil::bridge
