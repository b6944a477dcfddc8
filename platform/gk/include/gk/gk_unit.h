// Gk_Unit: a length unit of the geometry kernel (its name and its size in metres).
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_string.h"

class GK_API Gk_Unit {
 public:
  enum Code : int {
    kUnset = 0,
    kMicrometer,
    kMillimeter,
    kCentimeter,
    kDecimeter,
    kMeter,
    kKilometer,
    kInch,
    kFoot,
    kYard,
    kMile,
  };

  constexpr Gk_Unit() = default;  // not set
  constexpr explicit Gk_Unit(Code code) : code_(code) {}

  static const Gk_Unit meter;
  static const Gk_Unit millimeter;
  static const Gk_Unit centimeter;
  static const Gk_Unit inch;
  static const Gk_Unit foot;

  Code code() const { return code_; }
  bool IsSet() const { return code_ != kUnset; }
  // "meter", "millimeter", ...; "unset" for a unit that is not set.
  Gk_String getName() const;
  // The size of one unit in metres; 0 for a unit that is not set.
  double inMeters() const;
  // The factor f such that a length x in this unit is f x in target. 1 when either unit is not
  // set (nothing to convert).
  double mapTo(const Gk_Unit& target) const;
  // The unit of that name (as getName gives it); an unset unit for any other text.
  static Gk_Unit fromName(const Gk_String& name);

  bool operator==(const Gk_Unit& o) const { return code_ == o.code_; }
  bool operator!=(const Gk_Unit& o) const { return code_ != o.code_; }

 private:
  Code code_ = kUnset;
};
