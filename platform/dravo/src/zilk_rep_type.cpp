// ZILKRepTypes: the ordered set of representation types.
#include "dravo/zilk_rep_type.h"

#include <algorithm>

// Keeps types in the order of their first adding: adding one already present succeeds without a
// change, and an index out of range gives a default-constructed type.
ZILPResult ZILKRepTypes::Add(const ZILKRepType& type) {
  if (type.IsEmpty()) return zilk_result::kInvalidValue;
  if (!Contains(type)) types_.push_back(type);
  return zilk_result::kSuccess;
}

bool ZILKRepTypes::Contains(const ZILKRepType& type) const {
  return std::find(types_.begin(), types_.end(), type) != types_.end();
}

ZILKRepType ZILKRepTypes::At(int index) const {
  if (index < 0 || index >= Count()) return ZILKRepType();
  return types_[static_cast<size_t>(index)];
}
