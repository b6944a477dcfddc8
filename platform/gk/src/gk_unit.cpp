// Length units and their factors.
#include "gk/gk_unit.h"

namespace {
// Looks up a unit's name and its length in meters in one constant table, which the reverse search
// by name also reads. Factors between two units go through meters, so a unit needs a single row
// rather than one per pair. Codes and names without a match end up as the unset unit.
struct UnitRow {
  Gk_Unit::Code code;
  const char* name;
  double meters;
};

constexpr UnitRow kUnits[] = {
    {Gk_Unit::kUnset, "unset", 0.0},
    {Gk_Unit::kMicrometer, "micrometer", 1.0e-6},
    {Gk_Unit::kMillimeter, "millimeter", 1.0e-3},
    {Gk_Unit::kCentimeter, "centimeter", 1.0e-2},
    {Gk_Unit::kDecimeter, "decimeter", 1.0e-1},
    {Gk_Unit::kMeter, "meter", 1.0},
    {Gk_Unit::kKilometer, "kilometer", 1.0e3},
    {Gk_Unit::kInch, "inch", 0.0254},
    {Gk_Unit::kFoot, "foot", 0.3048},
    {Gk_Unit::kYard, "yard", 0.9144},
    {Gk_Unit::kMile, "mile", 1609.344},
};

const UnitRow& Row(Gk_Unit::Code code) {
  for (const UnitRow& row : kUnits)
    if (row.code == code) return row;
  // An unlisted code reads as "unset" with factor 0.0, which relies on the kUnset row staying
  // first.
  return kUnits[0];
}
}  // namespace

const Gk_Unit Gk_Unit::meter(Gk_Unit::kMeter);
const Gk_Unit Gk_Unit::millimeter(Gk_Unit::kMillimeter);
const Gk_Unit Gk_Unit::centimeter(Gk_Unit::kCentimeter);
const Gk_Unit Gk_Unit::inch(Gk_Unit::kInch);
const Gk_Unit Gk_Unit::foot(Gk_Unit::kFoot);

Gk_String Gk_Unit::getName() const {
  return Row(code_).name;
}

double Gk_Unit::inMeters() const {
  return Row(code_).meters;
}

double Gk_Unit::mapTo(const Gk_Unit& target) const {
  // The unset row's 0.0 must not become a divisor, so such a pair maps with the neutral factor
  // 1.0.
  if (!IsSet() || !target.IsSet()) return 1.0;
  // Inch to millimeter gives 0.0254 / 0.001 = 25.4.
  return inMeters() / target.inMeters();
}

Gk_Unit Gk_Unit::fromName(const Gk_String& name) {
  for (const UnitRow& row : kUnits)
    if (row.code != kUnset && name == row.name) return Gk_Unit(row.code);
  return Gk_Unit();
}
