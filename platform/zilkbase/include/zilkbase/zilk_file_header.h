// ZILKFileHeader: the summary of a file (name, version, dates, ...) as keyed entries.
#pragma once

#include <utility>
#include <vector>

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_value.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKFileHeader {
 public:
  static constexpr const wchar_t* FILE_NAME = L"FileName";
  static constexpr const wchar_t* VERSION = L"Version";
  static constexpr const wchar_t* MODIFICATION_DATE = L"ModificationDate";
  static constexpr const wchar_t* CREATION_DATE = L"CreationDate";
  static constexpr const wchar_t* AUTHOR = L"Author";

  // Stores a text entry or a value entry; an entry of the same key is replaced. An empty key is
  // refused with kNullArgument, an empty value with kInvalidValue.
  [[nodiscard]] ZILPResult SetText(const ZILKString& key, const ZILKString& text);
  [[nodiscard]] ZILPResult SetValue(const ZILKString& key, const ZILKValue& value);

  // kNotFound when the key has no entry (out value left as it was); GetText also fails with
  // kInvalidValue for an entry that is not text.
  [[nodiscard]] ZILPResult GetValue(const ZILKString& key, ZILKValue& value) const;
  [[nodiscard]] ZILPResult GetText(const ZILKString& key, ZILKString& text) const;

  int GetCount() const { return static_cast<int>(entries_.size()); }
  // The key of the i-th entry in the order of first setting; empty outside the range.
  ZILKString GetKey(int index) const;

 private:
  std::vector<std::pair<ZILKString, ZILKValue>> entries_;
};
