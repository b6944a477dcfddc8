// Conversions between the toolkit's unit codes and the kernel's length units.
#include "gk/gk_unitconversion.h"

namespace {

// Translates between two unit enumerations by scanning one pair table in either direction. No code
// or unit occurs twice in it, so the two functions undo each other for the listed values. A value
// without a pair yields kInvalidValue and leaves the output argument untouched.
struct UnitPair {
  ZILKUnit code;
  Gk_Unit::Code unit;
};

constexpr UnitPair kPairs[] = {
    {ZILKUnitMicrometer, Gk_Unit::kMicrometer},
    {ZILKUnitMillimeter, Gk_Unit::kMillimeter},
    {ZILKUnitCentimeter, Gk_Unit::kCentimeter},
    {ZILKUnitDecimeter, Gk_Unit::kDecimeter},
    {ZILKUnitInch, Gk_Unit::kInch},
    {ZILKUnitMeter, Gk_Unit::kMeter},
    {ZILKUnitFoot, Gk_Unit::kFoot},
    {ZILKUnitYard, Gk_Unit::kYard},
    {ZILKUnitKilometer, Gk_Unit::kKilometer},
    {ZILKUnitMile, Gk_Unit::kMile},
};

}  // namespace

ZILPResult GetGkUnitFromZILKUnit(ZILKUnit code, Gk_Unit& unit) {
  for (const UnitPair& pair : kPairs) {
    if (pair.code != code) continue;
    unit = Gk_Unit(pair.unit);
    return zilk_result::kSuccess;
  }
  return zilk_result::kInvalidValue;
}

ZILPResult GetZILKUnitFromGkUnit(const Gk_Unit& unit, ZILKUnit& code) {
  for (const UnitPair& pair : kPairs) {
    // The table has no kUnset row, so an unset unit ends in kInvalidValue.
    if (pair.unit != unit.code()) continue;
    code = pair.code;
    return zilk_result::kSuccess;
  }
  return zilk_result::kInvalidValue;
}
