// ZILKValue: one typed value (bool, integer, double or text), as options and headers carry them.
#pragma once

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKValue {
 public:
  enum class Type { kEmpty, kBool, kInt, kDouble, kString };

  ZILKValue() = default;
  ZILKValue(bool value) : type_(Type::kBool), bool_(value) {}                   // NOLINT
  ZILKValue(int value) : type_(Type::kInt), int_(value) {}                      // NOLINT
  ZILKValue(double value) : type_(Type::kDouble), double_(value) {}             // NOLINT
  ZILKValue(const ZILKString& value) : type_(Type::kString), string_(value) {}  // NOLINT
  ZILKValue(const wchar_t* value) : type_(Type::kString), string_(value) {}     // NOLINT
  ZILKValue(const char* value) : type_(Type::kString), string_(value) {}        // NOLINT

  Type GetType() const { return type_; }
  bool IsEmpty() const { return type_ == Type::kEmpty; }

  // Each read succeeds only for a value of that type; otherwise it answers kInvalidValue (an
  // empty value: kNotFound) and leaves the out value as it was.
  [[nodiscard]] ZILPResult GetValue(bool& value) const;
  [[nodiscard]] ZILPResult GetValue(int& value) const;
  [[nodiscard]] ZILPResult GetValue(double& value) const;
  [[nodiscard]] ZILPResult GetValue(ZILKString& value) const;

  friend ZILKBASE_API bool operator==(const ZILKValue& a, const ZILKValue& b);
  friend bool operator!=(const ZILKValue& a, const ZILKValue& b) { return !(a == b); }

  // The value as text ("true", "12", "0.5", the string itself; empty for an empty value).
  ZILKString ToString() const;

 private:
  ZILPResult Check(Type wanted) const;

  Type type_ = Type::kEmpty;
  bool bool_ = false;
  int int_ = 0;
  double double_ = 0.0;
  ZILKString string_;
};
