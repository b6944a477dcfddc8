// ZILPOptions: the options list of the programming interface.
#include "dravo/zilp_options.h"

// Keeps option values under unique names, in order of first addition. Adding A=1, B=2, then A=3
// leaves A=3 at index 0 and B=2 at index 1.
ZILPResult ZILPOptions::Add(const ZILPOptionName& name, const ZILPValue& value) {
  if (name.GetName().IsEmpty()) return zilk_result::kNullArgument;
  for (auto& item : items_) {
    if (item.first == name.GetName()) {
      item.second = value.GetValue();
      return zilk_result::kSuccess;
    }
  }
  items_.emplace_back(name.GetName(), value.GetValue());
  return zilk_result::kSuccess;
}

ZILPResult ZILPOptions::GetAt(int index, ZILKString& name, ZILKValue& value) const {
  // Checked before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= Count()) return zilk_result::kFailure;
  name = items_[static_cast<size_t>(index)].first;
  value = items_[static_cast<size_t>(index)].second;
  return zilk_result::kSuccess;
}
