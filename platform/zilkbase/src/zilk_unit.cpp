// Units: factors, matching a length to a unit, and the process-wide unit settings.
#include "zilkbase/zilk_unit.h"

#include <cmath>

namespace {
// A row is read both ways: Find looks it up by unit for the factor and name, and GetZILKUnit
// searches it by length.
struct UnitInfo {
  ZILKUnit unit;
  double meters;
  const char* name;
};

constexpr UnitInfo kUnits[] = {
    {ZILKUnitMicrometer, 1e-6, "micrometer"},
    {ZILKUnitMillimeter, 1e-3, "millimeter"},
    {ZILKUnitCentimeter, 1e-2, "centimeter"},
    {ZILKUnitDecimeter, 0.1, "decimeter"},
    {ZILKUnitInch, 0.0254, "inch"},
    {ZILKUnitMeter, 1.0, "meter"},
    {ZILKUnitFoot, 0.3048, "foot"},
    {ZILKUnitYard, 0.9144, "yard"},
    {ZILKUnitKilometer, 1000.0, "kilometer"},
    {ZILKUnitMile, 1609.344, "mile"},
    {ZILKUnitMil, 2.54e-5, "mil"},
};

const UnitInfo* Find(ZILKUnit unit) {
  for (const UnitInfo& info : kUnits) {
    if (info.unit == unit) return &info;
  }
  return nullptr;
}

ZILKUnit g_applicationUnit = ZILKUnitUnset;
ZILKUnit g_writeUnit = ZILKUnitUnset;
ZILKUnitSource g_receivingSource = UserWriteUnit;
}  // namespace

ZILPResult GetZILKUnit(double metersPerUnit, ZILKUnit& unit) {
  // The finiteness test is needed because NaN compares false with 0.0 and would pass the range
  // test alone.
  if (!std::isfinite(metersPerUnit) || metersPerUnit <= 0.0) return zilk_result::kInvalidValue;
  for (const UnitInfo& info : kUnits) {
    // The tolerance is relative, so it shrinks with the unit: a foot accepts about 3e-10 m of
    // deviation, and 0.3048006 matches no row.
    if (std::fabs(metersPerUnit - info.meters) <= 1e-9 * info.meters) {
      unit = info.unit;
      return zilk_result::kSuccess;
    }
  }
  // A valid length that fits no row, such as 0.5, still succeeds, so callers must test the unit as
  // well as the result. Only a rejected length leaves the caller's unit untouched.
  unit = ZILKUnitUnset;
  return zilk_result::kSuccess;
}

ZILPResult GetUnitScaleFactor(ZILKUnit unit, double& metersPerUnit) {
  const UnitInfo* info = Find(unit);
  if (info == nullptr) return zilk_result::kInvalidValue;
  metersPerUnit = info->meters;
  return zilk_result::kSuccess;
}

const char* GetZILKUnitName(ZILKUnit unit) {
  const UnitInfo* info = Find(unit);
  return info != nullptr ? info->name : "";
}

ZILKUnit ZILKUnitValue::GetApplicationUnit() {
  return g_applicationUnit;
}
void ZILKUnitValue::SetApplicationUnit(ZILKUnit unit) {
  g_applicationUnit = unit;
}
ZILKUnit ZILKUnitValue::GetWriteUnit() {
  return g_writeUnit;
}
void ZILKUnitValue::SetWriteUnit(ZILKUnit unit) {
  g_writeUnit = unit;
}
ZILKUnitSource ZILKUnitValue::GetReceivingSystemUnitSource() {
  return g_receivingSource;
}
ZILKUnit ZILKUnitValue::GetReceivingSystemUnit() {
  // The choice is made at each call, so a later change of either unit shows at once. Any source
  // other than UserApplicationUnit gives the write unit.
  return g_receivingSource == UserApplicationUnit ? g_applicationUnit : g_writeUnit;
}

void set_receiving_system_unit(ZILKUnitSource source) {
  g_receivingSource = source;
}
