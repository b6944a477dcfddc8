// ZILKOption: a named, typed option value.
#pragma once

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_value.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

// An option keeps the type it was made with: reads and writes of another type fail with
// kInvalidValue and change nothing. An option made without a value takes the type of its first
// write.
class ZILKBASE_API ZILKOption {
 public:
  // The parameters run name, value, description, while the members are declared name, description,
  // value. A description can therefore be passed only together with a value, and an option that
  // has a description but no value yet needs an explicit ZILKValue() in second place.
  explicit ZILKOption(const ZILKString& name, const ZILKValue& value = ZILKValue(),
                      const ZILKString& description = ZILKString())
      : name_(name), description_(description), value_(value) {}
  // Virtual because ZILKOptions owns its options through unique_ptr<ZILKOption>: a derived option
  // is then destroyed completely when deleted through the base pointer.
  virtual ~ZILKOption() = default;

  const ZILKString& GetName() const { return name_; }
  const ZILKString& GetDescription() const { return description_; }
  ZILKValue::Type GetType() const { return value_.GetType(); }

  [[nodiscard]] ZILPResult GetValue(bool& value) const { return value_.GetValue(value); }
  [[nodiscard]] ZILPResult GetValue(int& value) const { return value_.GetValue(value); }
  [[nodiscard]] ZILPResult GetValue(double& value) const { return value_.GetValue(value); }
  [[nodiscard]] ZILPResult GetValue(ZILKString& value) const { return value_.GetValue(value); }
  // Reads the value whatever its type. An option not yet written answers kNotFound and leaves the
  // out value untouched.
  [[nodiscard]] ZILPResult GetValue(ZILKValue& value) const {
    if (value_.IsEmpty()) return zilk_result::kNotFound;
    value = value_;
    return zilk_result::kSuccess;
  }

  // The other SetValue overloads wrap their argument and end here, so the type rule is kept in one
  // place. With an int stored, SetValue(true) answers kInvalidValue and the int stays.
  [[nodiscard]] ZILPResult SetValue(const ZILKValue& value) {
    // Refusing an empty value means that a write cannot return a typed option to the untyped
    // state.
    if (value.IsEmpty()) return zilk_result::kInvalidValue;
    if (!value_.IsEmpty() && value.GetType() != value_.GetType()) return zilk_result::kInvalidValue;
    value_ = value;
    return zilk_result::kSuccess;
  }
  [[nodiscard]] ZILPResult SetValue(bool value) { return SetValue(ZILKValue(value)); }
  [[nodiscard]] ZILPResult SetValue(int value) { return SetValue(ZILKValue(value)); }
  [[nodiscard]] ZILPResult SetValue(double value) { return SetValue(ZILKValue(value)); }
  [[nodiscard]] ZILPResult SetValue(const ZILKString& value) { return SetValue(ZILKValue(value)); }
  // The pointer overloads are needed: without them a string literal would convert to bool, a
  // built-in conversion that C++ prefers to building a ZILKString.
  [[nodiscard]] ZILPResult SetValue(const wchar_t* value) { return SetValue(ZILKValue(value)); }
  [[nodiscard]] ZILPResult SetValue(const char* value) { return SetValue(ZILKValue(value)); }

 private:
  ZILKString name_;
  ZILKString description_;
  // Also carries the option's type; no separate field has to be kept in step with it.
  ZILKValue value_;
};
