// The file header's keyed entries.
#include "zilkbase/zilk_file_header.h"

// Stores key and value pairs in a list that is searched from the front. Setting a known key
// overwrites its value in place, so its index stays the same, and a new key goes to the end. The
// text calls are wrappers around the value calls.
ZILPResult ZILKFileHeader::SetValue(const ZILKString& key, const ZILKValue& value) {
  if (key.IsEmpty()) return zilk_result::kNullArgument;
  if (value.IsEmpty()) return zilk_result::kInvalidValue;
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = value;
      return zilk_result::kSuccess;
    }
  }
  entries_.emplace_back(key, value);
  return zilk_result::kSuccess;
}

ZILPResult ZILKFileHeader::SetText(const ZILKString& key, const ZILKString& text) {
  return SetValue(key, ZILKValue(text));
}

ZILPResult ZILKFileHeader::GetValue(const ZILKString& key, ZILKValue& value) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) {
      value = entry.second;
      return zilk_result::kSuccess;
    }
  }
  return zilk_result::kNotFound;
}

ZILPResult ZILKFileHeader::GetText(const ZILKString& key, ZILKString& text) const {
  ZILKValue value;
  const ZILPResult found = GetValue(key, value);
  if (found.IsFailure()) return found;
  // A found entry can still fail here, when its value does not convert to text.
  return value.GetValue(text);
}

ZILKString ZILKFileHeader::GetKey(int index) const {
  // A bad index gives an empty string, which SetValue refuses as a key.
  if (index < 0 || index >= GetCount()) return ZILKString();
  return entries_[static_cast<size_t>(index)].first;
}
