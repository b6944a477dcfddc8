// Cylinder recognition by sampled normals, and the kernel cylinder that replaces the surface.
#include "geom/pssimpgeom.h"

#include <cmath>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// How far a sampled point may lie from the cylinder found, and the least sine between the two
// sample normals for their lines to fix an axis.
constexpr double kCylinderTolerance = 1.0e-6;
// A larger radius is a surface too flat to be told from a plane.
constexpr double kLargestRadius = 1.0e6;
// The grid that must lie on the cylinder: kGridSize stations in each direction, ends included.
constexpr int kGridSize = 10;

// Within the tolerance of the radius; a distance that is not a number never is.
bool AtRadius(double distance, double radius) {
  return std::fabs(distance - radius) <= kCylinderTolerance;
}

// The surface's point and normal at (u, v), evaluated under a rollback milestone. False when
// the kernel refused or the evaluation raised: the outputs are then no point of the surface.
bool Evaluate(int surface, double u, double v, ZILKMILVector& point, ZILKMILVector& normal) {
  ZILKMILResult result = zilkmil::kResultFailure;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    result = PS_KERNEL_CALL(ZILKMILSurfaceEvalWithNormal, surface, ZILKMILUVPoint{u, v}, 0, 0,
                            ZILKMILLogical(0), &point, &normal);
  });
  return !bracket.Failed() && result == zilkmil::kResultOk;
}

}  // namespace

ZILKMILVector PSSimpGeom::CrossProd(ZILKMILVector a, ZILKMILVector b) {
  return ZILKMILVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double PSSimpGeom::DotProdWithzeroCosine(ZILKMILVector a, ZILKMILVector b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

ZILKMILVector PSSimpGeom::Displacement(ZILKMILVector a, ZILKMILVector b) {
  return ZILKMILVector{b.x - a.x, b.y - a.y, b.z - a.z};
}

double PSSimpGeom::Length(ZILKMILVector a) {
  return std::sqrt(DotProdWithzeroCosine(a, a));
}

double PSSimpGeom::Normalize(ZILKMILVector& a) {
  const double length = Length(a);
  if (length == 0.0) return 0.0;
  a = ZILKMILVector{a.x / length, a.y / length, a.z / length};
  return length;
}

double PSSimpGeom::DistanceToAxis(ZILKMILVector p, ZILKMILVector q, ZILKMILVector d) {
  const ZILKMILVector w = Displacement(q, p);
  const double along = DotProdWithzeroCosine(w, d);
  return Length(ZILKMILVector{w.x - along * d.x, w.y - along * d.y, w.z - along * d.z});
}

bool PSSimpGeom::IsCylinder(ZILKMILVector& axisPoint, ZILKMILVector& axisDirection,
                            ZILKMILVector& radiusVector, bool& sense) const {
  if (surface_ == 0) return false;
  ZILKMILSpan span;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface_, &span) != zilkmil::kResultOk) return false;
  const double du = span.u_high - span.u_low, dv = span.v_high - span.v_low;
  // Two samples inside the span: a fifth in from the low corner, and a third of the rest on.
  const double u1 = span.u_low + du / 5.0, v1 = span.v_low + dv / 5.0;
  const double u2 = u1 + (du - du / 5.0) / 3.0, v2 = v1 + (dv - dv / 5.0) / 3.0;
  ZILKMILVector p1, n1, p2, n2;
  if (!Evaluate(surface_, u1, v1, p1, n1) || !Evaluate(surface_, u2, v2, p2, n2)) return false;
  Normalize(n1);
  Normalize(n2);

  // The axis is the common perpendicular of the two normal lines; parallel normals fix none.
  const ZILKMILVector c = CrossProd(n1, n2);
  const double cLength = Length(c);
  if (!(cLength >= kCylinderTolerance)) return false;
  const ZILKMILVector d = Displacement(p2, p1);
  const ZILKMILVector e = CrossProd(n2, d);
  // The point of the first normal line nearest to the second.
  const double s = DotProdWithzeroCosine(e, c) / (cLength * cLength);
  const ZILKMILVector q{p1.x + s * n1.x, p1.y + s * n1.y, p1.z + s * n1.z};
  const ZILKMILVector direction{c.x / cLength, c.y / cLength, c.z / cLength};
  const ZILKMILVector radius = Displacement(q, p1);
  const double r = Length(radius);
  if (!(r <= kLargestRadius)) return false;
  if (!AtRadius(DistanceToAxis(p1, q, direction), r) ||
      !AtRadius(DistanceToAxis(p2, q, direction), r))
    return false;

  for (int i = 0; i < kGridSize; ++i) {
    for (int j = 0; j < kGridSize; ++j) {
      ZILKMILVector p, n;
      if (!Evaluate(surface_, span.u_low + j * du / (kGridSize - 1),
                    span.v_low + i * dv / (kGridSize - 1), p, n))
        return false;
      if (!AtRadius(DistanceToAxis(p, q, direction), r)) return false;
    }
  }
  axisPoint = q;
  axisDirection = direction;
  radiusVector = radius;
  // The axis lies behind the first normal: the normal points away from it.
  sense = s < 0.0;
  return true;
}

bool PSSimpGeom::MakeCylinder(ZILKMILVector axisPoint, ZILKMILVector axisDirection,
                              ZILKMILVector radiusVector, bool& /*sense*/) {
  ZILKMILCylinderDef def;
  if (PS_KERNEL_CALL(ZILKMILPerpVector, axisDirection, ZILKMILVector{}, &def.basis.ref_direction) !=
      zilkmil::kResultOk)
    return false;
  def.basis.location = axisPoint;
  def.basis.axis = axisDirection;
  def.radius = Length(radiusVector);
  int cylinder = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateCylinder, &def, &cylinder) != zilkmil::kResultOk || cylinder == 0)
    return false;

  ZILKMILGeomCheckOpt options;
  options.max_faults = 1;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  const ZILKMILResult checked =
      PS_KERNEL_CALL(ZILKMILGeometryCheck, cylinder, &options, &n, &faults);
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  if (checked != zilkmil::kResultOk || n != 0) {
    // A cylinder the kernel faults is of no use to anyone: it does not stay in the session.
    PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &cylinder);
    return false;
  }
  surface_ = cylinder;
  return true;
}

bool PSSimpGeom::SimplifyToCylinder(int& cylinder) {
  ZILKMILVector axisPoint, axisDirection, radiusVector;
  bool sense = false;
  if (!IsCylinder(axisPoint, axisDirection, radiusVector, sense)) return false;
  if (!MakeCylinder(axisPoint, axisDirection, radiusVector, sense)) return false;
  cylinder = surface_;
  return true;
}
