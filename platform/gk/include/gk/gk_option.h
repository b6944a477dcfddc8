// Gk_Option: one named, typed option of the registry (bool, int or double) with its default.
#pragma once

#include <string>

#include "gk/gk_export.h"
#include "zilkbase/zilp_result.h"

class GK_API Gk_Option {
 public:
  enum class Type { kBool, kInt, kDouble };

  Gk_Option(std::wstring name, bool value, std::wstring description = {});
  Gk_Option(std::wstring name, int value, std::wstring description = {});
  Gk_Option(std::wstring name, double value, std::wstring description = {});

  const std::wstring& GetName() const { return name_; }
  const std::wstring& GetDescription() const { return description_; }
  Type GetType() const { return type_; }

  // Reads the value into out. The overload must match the option's type, except that an int
  // option also reads as a double; otherwise kInvalidValue and out is left as it was.
  [[nodiscard]] ZILPResult GetValue(bool& out) const;
  [[nodiscard]] ZILPResult GetValue(int& out) const;
  [[nodiscard]] ZILPResult GetValue(double& out) const;
  // Sets the value; the overload must match the option's type (kInvalidValue otherwise, value
  // unchanged).
  [[nodiscard]] ZILPResult SetValue(bool value);
  [[nodiscard]] ZILPResult SetValue(int value);
  [[nodiscard]] ZILPResult SetValue(double value);

  // The same rules for the default given at registration.
  [[nodiscard]] ZILPResult GetDefault(bool& out) const;
  [[nodiscard]] ZILPResult GetDefault(int& out) const;
  [[nodiscard]] ZILPResult GetDefault(double& out) const;
  void ResetToDefault() { value_ = default_; }

 private:
  union Value {
    bool b;
    int i;
    double d;
  };
  [[nodiscard]] ZILPResult Read(const Value& v, bool& out) const;
  [[nodiscard]] ZILPResult Read(const Value& v, int& out) const;
  [[nodiscard]] ZILPResult Read(const Value& v, double& out) const;

  std::wstring name_;
  std::wstring description_;
  Type type_;
  Value value_;
  Value default_;
};
