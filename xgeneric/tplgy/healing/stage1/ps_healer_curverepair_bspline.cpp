// The healer's way between kernel B-spline curves and the toolkit's definitions: a curve made
// from a definition (a degenerate polyline made a line) and the definition read from a curve.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "geom/ps_curvetag.h"
#include "geom/ps_curvetranslator.h"
#include "gk/zilkbsplinedef.h"
#include "gk/zilkbsplinelayout.h"
#include "gk/zilkmorph3d.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stage1/ps_healer_curverepair_detail.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// The kernel's four-value vertices of the definition's first `count` control points, moved by
// the morph: weighted coordinates, then the weight, as the kernel reads them.
std::vector<double> CrKernelVertices(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph,
                                     int count) {
  std::vector<double> vertices;
  vertices.reserve(static_cast<size_t>(count) * 4);
  for (int j = 0; j < count; ++j) {
    ZILKPoint3D p = def.pole(j).GetCoords();
    p.Transform(morph);
    const double w = def.pole(j).GetWeight();
    vertices.insert(vertices.end(), {p.x() * w, p.y() * w, p.z() * w, w});
  }
  return vertices;
}

// The curve as the definition describes it; 0 when the kernel makes none.
int CurveOfDefinition(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph) {
  const int order = def.degree() + 1;
  const ps_healercurve::KnotLayout layout = ps_healercurve::CurveKnotLayout(def);
  int curve = 0;
  // The kernel reads count + order knots and count vertices: a layout that does not hold that
  // many (the periodic one) goes through the kernel's record of the definition instead.
  if (layout.count >= order && layout.count <= def.numPoles() &&
      static_cast<int>(layout.knots.size()) >= layout.count + order) {
    const std::vector<double> vertices = CrKernelVertices(def, morph, layout.count);
    if (PS_KERNEL_CALL(ZILKMILCreateBSplineCurve_2, 4, order, layout.count, vertices.data(),
                       layout.knots.data(), def.isPeriodic() ? 1 : 0, &curve) != zilkmil::kResultOk)
      return 0;
    return curve;
  }
  ZILKBSplineLayout::Record record = ZILKBSplineLayout::ToKernel(def, &morph);
  ZILKMILBSplCrvDef kernelDef;
  kernelDef.degree = record.degree;
  kernelDef.n_vertices = record.numVertices();
  kernelDef.vertex_dim = record.dimension;
  kernelDef.is_rational = record.rational ? 1 : 0;
  kernelDef.vertex = record.vertices.data();
  kernelDef.n_knots = static_cast<int>(record.knots.size());
  kernelDef.knot_mult = record.multiplicities.data();
  kernelDef.knot = record.knots.data();
  kernelDef.is_periodic = record.periodic ? 1 : 0;
  if (PS_KERNEL_CALL(ZILKMILCreateBSplineCurve, &kernelDef, &curve) != zilkmil::kResultOk) return 0;
  return curve;
}

// A degree-one curve the geometry check finds degenerate or invalid (faults 27, 16).
bool IsDegeneratePolyline(int curve) {
  Ps_KernelFaults faults;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, curve, Ps_GeomCheckOptions().Data(), faults.count(),
                         faults.out());
  return faults.Has(zilkmil::kFaultGeomDegenerate) || faults.Has(zilkmil::kFaultSPCurveInvalid);
}

// The line through the curve's point at t along its tangent there; 0 when none can be made (the
// tangent vanishes there, or the kernel refuses the line).
int LineAt(int curve, double t) {
  ZILKMILVector values[2];
  if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve, t, 1, values) != zilkmil::kResultOk) return 0;
  ZILKMILVector direction = values[1];
  const double length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // No direction to give the line: a line along nothing is no curve at all.
  if (!(length > 0.0) || !std::isfinite(length)) return 0;
  direction.x /= length;
  direction.y /= length;
  direction.z /= length;
  ZILKMILLineDef line;
  line.location = values[0];
  line.direction = direction;
  int made = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &line, &made) != zilkmil::kResultOk) return 0;
  return made;
}

}  // namespace

int Ps_Healer::CreateBSplineCurve(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph) {
  if (def.degree() < 1 || def.numPoles() < 2) return 0;
  int curve = CurveOfDefinition(def, morph);
  if (curve == 0) return 0;
  // A closed, tangent-continuous curve may come back as a new periodic one (the old one gone);
  // when it cannot, the curve stays as made, which is all its result tells.
  Ps_CurveTranslator::SetPeriodicIfClosed(curve);
  if (def.degree() != 1 || Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing)) return curve;
  if (!IsDegeneratePolyline(curve)) return curve;

  // A polyline that collapses is taken for the line through its middle: the B-spline goes once
  // the line stands. Where no line can be made (no tangent at the middle) the repair is given up
  // and the B-spline kept, so that the caller never loses its curve.
  const ps_healercurve::KnotLayout layout = ps_healercurve::CurveKnotLayout(def);
  const size_t last = static_cast<size_t>(layout.count);
  if (layout.knots.empty() || last >= layout.knots.size()) return curve;
  const double middle = 0.5 * (layout.knots.front() + layout.knots[last]);
  const int line = LineAt(curve, middle);
  if (line == 0) return curve;
  ps_healercurve::DeleteGeometry(curve);
  return line;
}

ZILKBSplineDef3D Ps_Healer::GetBSplineCurveDef(int curve) {
  return Ps_CurveTag::ReadBSplineCurve(curve);
}
