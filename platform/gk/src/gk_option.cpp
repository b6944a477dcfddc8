// Typed option values.
#include "gk/gk_option.h"

// An option's type is fixed by the constructor overload that built it, and type_ then decides
// which member of Value may be read or written. Getters for the current and default values share
// the Read overloads, so both follow the same conversion rules. A type mismatch returns
// kInvalidValue and changes nothing.
Gk_Option::Gk_Option(std::wstring name, bool value, std::wstring description)
    : name_(std::move(name)), description_(std::move(description)), type_(Type::kBool) {
  value_.b = value;
  default_ = value_;
}

Gk_Option::Gk_Option(std::wstring name, int value, std::wstring description)
    : name_(std::move(name)), description_(std::move(description)), type_(Type::kInt) {
  value_.i = value;
  // The default is captured here once; SetValue writes value_ alone, so the starting value stays
  // readable.
  default_ = value_;
}

Gk_Option::Gk_Option(std::wstring name, double value, std::wstring description)
    : name_(std::move(name)), description_(std::move(description)), type_(Type::kDouble) {
  value_.d = value;
  default_ = value_;
}

ZILPResult Gk_Option::Read(const Value& v, bool& out) const {
  if (type_ != Type::kBool) return zilk_result::kInvalidValue;
  out = v.b;
  return zilk_result::kSuccess;
}

ZILPResult Gk_Option::Read(const Value& v, int& out) const {
  if (type_ != Type::kInt) return zilk_result::kInvalidValue;
  out = v.i;
  return zilk_result::kSuccess;
}

// Widening from int is the one conversion allowed: an int option holding 3 reads as 3.0, while a
// double option is not truncated for an int reader.
ZILPResult Gk_Option::Read(const Value& v, double& out) const {
  if (type_ == Type::kDouble) {
    out = v.d;
  } else if (type_ == Type::kInt) {
    out = v.i;
  } else {
    return zilk_result::kInvalidValue;
  }
  return zilk_result::kSuccess;
}

ZILPResult Gk_Option::GetValue(bool& out) const {
  return Read(value_, out);
}
ZILPResult Gk_Option::GetValue(int& out) const {
  return Read(value_, out);
}
ZILPResult Gk_Option::GetValue(double& out) const {
  return Read(value_, out);
}
ZILPResult Gk_Option::GetDefault(bool& out) const {
  return Read(default_, out);
}
ZILPResult Gk_Option::GetDefault(int& out) const {
  return Read(default_, out);
}
ZILPResult Gk_Option::GetDefault(double& out) const {
  return Read(default_, out);
}

ZILPResult Gk_Option::SetValue(bool value) {
  if (type_ != Type::kBool) return zilk_result::kInvalidValue;
  value_.b = value;
  return zilk_result::kSuccess;
}

ZILPResult Gk_Option::SetValue(int value) {
  if (type_ != Type::kInt) return zilk_result::kInvalidValue;
  value_.i = value;
  return zilk_result::kSuccess;
}

// Writes are stricter than reads. An int option refuses 2.0, and a double option refuses
// SetValue(2), because the literal selects the int overload.
ZILPResult Gk_Option::SetValue(double value) {
  if (type_ != Type::kDouble) return zilk_result::kInvalidValue;
  value_.d = value;
  return zilk_result::kSuccess;
}
