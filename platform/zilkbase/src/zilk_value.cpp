// Typed values: reads that check the type.
#include "zilkbase/zilk_value.h"

#include <cstdio>

// Emptiness is tested first, so an empty value answers kNotFound whatever type is wanted. Types
// must match exactly: an int read as a double answers kInvalidValue and is not converted.
ZILPResult ZILKValue::Check(Type wanted) const {
  if (type_ == Type::kEmpty) return zilk_result::kNotFound;
  return type_ == wanted ? zilk_result::kSuccess : zilk_result::kInvalidValue;
}

ZILPResult ZILKValue::GetValue(bool& value) const {
  const ZILPResult r = Check(Type::kBool);
  // Written only on success, so a default the caller preset survives a failed read.
  if (r.IsSuccess()) value = bool_;
  return r;
}

ZILPResult ZILKValue::GetValue(int& value) const {
  const ZILPResult r = Check(Type::kInt);
  if (r.IsSuccess()) value = int_;
  return r;
}

ZILPResult ZILKValue::GetValue(double& value) const {
  const ZILPResult r = Check(Type::kDouble);
  if (r.IsSuccess()) value = double_;
  return r;
}

ZILPResult ZILKValue::GetValue(ZILKString& value) const {
  const ZILPResult r = Check(Type::kString);
  if (r.IsSuccess()) value = string_;
  return r;
}

bool operator==(const ZILKValue& a, const ZILKValue& b) {
  // Only the member the shared type selects is compared, so an int 1 and a double 1.0 are unequal.
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case ZILKValue::Type::kEmpty:
      return true;
    case ZILKValue::Type::kBool:
      return a.bool_ == b.bool_;
    case ZILKValue::Type::kInt:
      return a.int_ == b.int_;
    case ZILKValue::Type::kDouble:
      // Exact comparison: a NaN value is unequal even to itself.
      return a.double_ == b.double_;
    case ZILKValue::Type::kString:
      return a.string_ == b.string_;
  }
  return false;
}

ZILKString ZILKValue::ToString() const {
  char text[64];
  switch (type_) {
    case Type::kEmpty:
      return ZILKString();
    case Type::kBool:
      return ZILKString(bool_ ? "true" : "false");
    case Type::kInt:
      return ZILKStringFromInteger(int_);
    case Type::kDouble:
      // Seventeen significant digits let the text read back as the same double; 0.1 prints as
      // 0.10000000000000001.
      std::snprintf(text, sizeof text, "%.17g", double_);
      return ZILKString(text);
    case Type::kString:
      return string_;
  }
  return ZILKString();
}
