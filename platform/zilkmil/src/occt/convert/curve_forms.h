// Exact forms of the engine's curves that the library's definition records do not hold:
// hyperbolas, parabolas and offset curves, in space and in a surface's parameter plane. Native
// files keep them so that every curve the kernel holds can be saved and read back parameter for
// parameter (an approximation would change the parametrisation its pcurves and edges rely on).
#pragma once

#include "occt/convert/geom_records.h"
#include "occt/base/record_names.h"
#include "store/geometry_ref.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil {
namespace occt {

enum class CurveFormKind { kHyperbola, kParabola, kOffset };

// A 3D hyperbola (basis: location, main direction, x direction of the engine's frame; radius_1
// and radius_2 the major and minor radius), parabola (radius_1 the focal distance) or offset
// curve (`offset_basis` moved by `distance` along `direction` ^ tangent).
struct SpaceCurveForm {
  CurveFormKind kind = CurveFormKind::kHyperbola;
  ZILKMILDualAxisDef basis;
  double radius_1 = 0.0;
  double radius_2 = 0.0;
  double distance = 0.0;
  ZILKMILVector direction;
  CurveRef offset_basis;
};
// kUnsupported for any other curve (trimmed curves answer for nothing: read their basis).
[[nodiscard]] Status GetSpaceCurveForm(const CurveGeom& curve, SpaceCurveForm& form);
[[nodiscard]] Status MakeSpaceCurve(const SpaceCurveForm& form, CurveRef& curve);

// The same in a parameter plane: `frame` gives location, x and y directions (the y direction
// says the sense) of a hyperbola or parabola; an offset curve is `offset_basis` moved by
// `distance` to the right of its tangent.
struct PlaneCurveForm {
  CurveFormKind kind = CurveFormKind::kHyperbola;
  PlanarConicData frame;
  double radius_1 = 0.0;
  double radius_2 = 0.0;
  double distance = 0.0;
  PCurveRef offset_basis;
};
[[nodiscard]] Status GetPlaneCurveForm(const PCurveGeom& pcurve, PlaneCurveForm& form);
[[nodiscard]] Status MakePlaneCurve(const PlaneCurveForm& form, PCurveRef& pcurve);

// True when the curve's ends (where its range is bounded) are finite points whose coordinates
// lie within +-limit: a bounded curve read from a file must not reach beyond the modelling size.
bool EndsWithin(const CurveGeom& curve, double limit);
bool EndsWithin(const PCurveGeom& pcurve, double limit);

}  // namespace occt
}  // namespace zilkmil
