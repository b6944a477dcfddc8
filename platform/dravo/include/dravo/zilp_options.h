// ZILPOptionName, ZILPValue and ZILPOptions: options handed to a translation through the
// toolkit's programming interface.
#pragma once

#include <utility>
#include <vector>

#include "dravo/dravo_export.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_value.h"
#include "zilkbase/zilp_result.h"

class DRAVO_API ZILPOptionName {
 public:
  ZILPOptionName(const char* name) : name_(name) {}        // NOLINT: names convert implicitly
  ZILPOptionName(const wchar_t* name) : name_(name) {}     // NOLINT
  ZILPOptionName(const ZILKString& name) : name_(name) {}  // NOLINT
  const ZILKString& GetName() const { return name_; }

 private:
  ZILKString name_;
};

class DRAVO_API ZILPValue {
 public:
  ZILPValue(bool value) : value_(value) {}               // NOLINT: values convert implicitly
  ZILPValue(int value) : value_(value) {}                // NOLINT
  ZILPValue(double value) : value_(value) {}             // NOLINT
  ZILPValue(const char* value) : value_(value) {}        // NOLINT: not read as a bool
  ZILPValue(const wchar_t* value) : value_(value) {}     // NOLINT
  ZILPValue(const ZILKString& value) : value_(value) {}  // NOLINT
  const ZILKValue& GetValue() const { return value_; }

 private:
  ZILKValue value_;
};

class DRAVO_API ZILPOptions {
 public:
  // Adds an option; a later value of the same name replaces the earlier one. An empty name is
  // refused (kNullArgument).
  [[nodiscard]] ZILPResult Add(const ZILPOptionName& name, const ZILPValue& value);
  int Count() const { return static_cast<int>(items_.size()); }
  // The option at `index`; kFailure outside the list.
  [[nodiscard]] ZILPResult GetAt(int index, ZILKString& name, ZILKValue& value) const;

 private:
  std::vector<std::pair<ZILKString, ZILKValue>> items_;
};
