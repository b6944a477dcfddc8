// Translation of toolkit 2D curves into kernel curves in a surface's parameter plane.
#include "geom/ps_pcurvetranslator.h"

#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basepcurve.h"
#include "geom/ps_curvetranslator.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbscurvedef.h"
#include "gk/zilkbsplinelayout.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// Control points closer than this are one point when closure is judged.
constexpr double kClosureTolerance = 1.0e-8;

bool Coincide(const ZILKWeightPoint2D& a, const ZILKWeightPoint2D& b) {
  return a.IsWithinTolerance(b, kClosureTolerance);
}

}  // namespace

Ps_PCurveTranslator::Ps_PCurveTranslator(const Gk_Domain& domain, const Gk_BiLinMap& surfaceMap,
                                         Gk_SurfApproxInfoHandle approxInfo)
    : ZILKCurveCallback2D(domain, Gk_Def::FuzzSnap, ZILKMorph2D()),
      surfaceMap_(surfaceMap),
      approxInfo_(approxInfo) {}

ZILKBaseCurve2DHandle Ps_PCurveTranslator::GetResultCurve() const {
  if (curve_ == 0) return ZILKBaseCurve2DHandle();
  return ZILKBaseCurve2DHandle(new Ps_BasePCurve(Ps_TagPointer<Ps_PCurveTag>(curve_)));
}

void Ps_PCurveTranslator::doCallback(const ZILKLineDef2D& def) {
  curve_ = 0;
  // The definition runs in its own parameter; the callback's map takes that to the parameter of
  // the curve being translated.
  const Gk_LinMap inverse = getMap().inverse();
  const double a = inverse.scale();
  const double b = inverse.shift();
  ZILKPoint2D root = def.rootPoint() + def.direction() * b;
  ZILKPoint2D direction = def.direction() * a;
  // Into the kernel surface's parameters.
  const Gk_BiLinMap toKernel = surfaceMap_.inverse();
  root = toKernel.apply(root);
  direction = toKernel.applyLinear(direction);
  // The kernel line runs at unit speed: the curve's parameter t lies at t * |direction| on it.
  const double speed = direction.Length();
  if (speed > 0.0) direction = direction * (1.0 / speed);

  ZILKMILLineDef line;
  line.location = ZILKMILVector{root.x(), root.y(), 0.0};
  line.direction = ZILKMILVector{direction.x(), direction.y(), 0.0};
  PS_KERNEL_CALL_DROPPED(ZILKMILCreateLine, &line, &curve_);
  getDomain().apply(Gk_LinMap(speed, 0.0));
  if (curve_ == 0) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("pcurve line not created", __FILE__, __LINE__);
  }
}

void Ps_PCurveTranslator::doCallback(const ZILKEllipseDef2D& /*def*/) {
  Gk_ErrMgr::raise("NOT_IMPLEMENTED");
}

void Ps_PCurveTranslator::doCallback(const ZILKBSCurveDef2D& def) {
  curve_ = 0;
  // The callback's map takes the definition's parameter to the curve's, so the knots go through
  // it as they are: the kernel curve at t is the toolkit curve at t.
  ZILKBSplineDef2D mapped = def.getData();
  // Refused only by a definition that is no spline (the kernel then refuses the curve) or a map of
  // zero scale, a curve of no length, which stays in its own parameter.
  (void)mapped.apply(getMap());

  // Control points into the kernel surface's parameters, through the approximation record first
  // when the approximating surface needs each point moved.
  const bool adjust =
      approxInfo_ && approxInfo_->getPCurveState() == Gk_SurfApproxInfo::kPCurvesAdjusted;
  ZILKPolygonWeight2D poles(mapped.numPoles());
  for (int i = 0; i < mapped.numPoles(); ++i) {
    ZILKPoint2D uv = mapped.pole(i).GetCoords();
    if (adjust) approxInfo_->adjustPoint(uv);
    poles[i] = ZILKWeightPoint2D(surfaceMap_.invert(uv), mapped.pole(i).GetWeight(), true);
  }
  curve_ = CreateSplinePCurve(ZILKBSplineDef2D(mapped.knots(), poles, mapped.isPeriodic()));
}

int Ps_PCurveTranslator::CreateSplinePCurve(const ZILKBSplineDef2D& def) {
  ZILKBSplineLayout::Record layout = ZILKBSplineLayout::ToKernel(def);
  ZILKMILBSplCrvDef record;
  record.degree = layout.degree;
  record.n_vertices = layout.numVertices();
  record.vertex_dim = layout.dimension;
  record.is_rational = layout.rational ? 1 : 0;
  record.vertex = layout.vertices.data();
  record.n_knots = static_cast<int>(layout.knots.size());
  record.knot_mult = layout.multiplicities.data();
  record.knot = layout.knots.data();
  record.form = 0;
  record.knot_type = 0;
  record.self_intersecting = 0;
  const ZILKPolygonWeight2D& poles = def.poles();
  bool periodic = def.isPeriodic();
  bool closed = false;
  if (periodic) {
    periodic = closed = IsPeriodicPolygon(poles, def.degree());
  } else if (poles.size() > 0) {
    closed = Coincide(poles.first(), poles.last());
  }
  record.is_periodic = periodic ? 1 : 0;
  record.is_closed = closed ? 1 : 0;

  int curve = 0;
  if (ZILKMILCreateBSplineCurve(&record, &curve) != zilkmil::kResultOk) {
    Gk_ErrMgr::checkAbort();
    Gk_ErrMgr::doAssert("pcurve B-spline not created", __FILE__, __LINE__);
    record.is_periodic = 0;
    curve = 0;
    // Made open, or not at all: the caller finds no curve then.
    if (PS_KERNEL_CALL(ZILKMILCreateBSplineCurve, &record, &curve) != zilkmil::kResultOk) curve = 0;
  }
  // A curve that cannot be made periodic stays as the kernel made it.
  (void)Ps_CurveTranslator::SetPeriodicIfClosed(curve);
  return curve;
}

bool Ps_PCurveTranslator::IsPeriodicPolygon(const ZILKPolygonWeight2D& polygon, int degree) {
  const int s = polygon.size();
  if (s == 0) return false;
  if (Coincide(polygon.first(), polygon.last())) return true;
  if (degree <= 1 || s < degree) return false;
  return Coincide(polygon[0], polygon[s - degree]) && Coincide(polygon[degree - 1], polygon[s - 1]);
}
