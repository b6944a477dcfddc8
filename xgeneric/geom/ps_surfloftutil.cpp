// Lofting a surface again through its own iso-parametric curves.
#include "geom/ps_surfloftutil.h"

#include <algorithm>
#include <cmath>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"

namespace {

constexpr double kConversionTolerance = 1.0e-6;
// Curves within this many steps of the point's parameter are left out.
constexpr double kStepsLeftOut = 2.0;
// A point this close to the surface lies on it.
constexpr double kOnSurface = 1.0e-5;

bool PassesCheck(int curve) {
  ZILKMILGeomCheckOpt options;
  Ps_KernelArray<ZILKMILCheckError> faults;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out());
  return faults.Count() == 0;
}

}  // namespace

Ps_SurfLoftUtil::Ps_SurfLoftUtil(int surface, const ZILKMILVector& point, int count,
                                 bool checkCurves)
    : surface_(surface), count_(count), point_(point), checkCurves_(checkCurves) {
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface_, &span_);
}

void Ps_SurfLoftUtil::MakeIsoCurves(bool inU, const ZILKMILUVPoint* skip, bool checked) {
  if (count_ <= 0) return;
  const double low = inU ? span_.u_low : span_.v_low;
  const double high = inU ? span_.u_high : span_.v_high;
  const double step = (high - low) / count_;
  for (int i = 0; i <= count_; ++i) {
    const double t = low + i * step;
    if (skip != nullptr && std::fabs(t - (inU ? skip->u : skip->v)) <= kStepsLeftOut * step)
      continue;
    int curve = 0;
    const ZILKMILResult made = inU ? ZILKMILCreateBSplSrfUIsoparamBSpline(surface_, t, &curve)
                                   : ZILKMILCreateBSplSrfVIsoparamBSpline(surface_, t, &curve);
    if (made != zilkmil::kResultOk || curve == 0) continue;
    if (checked && !PassesCheck(curve)) {
      // A curve left out is of no use to anyone: it goes.
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
      continue;
    }
    curves_.Add(curve);
    places_.push_back(t);
  }
}

void Ps_SurfLoftUtil::MakeUIsoCurves(const ZILKMILUVPoint& point) {
  MakeIsoCurves(true, &point, false);
}

void Ps_SurfLoftUtil::MakeVIsoCurves(const ZILKMILUVPoint& point) {
  MakeIsoCurves(false, &point, false);
}

void Ps_SurfLoftUtil::MakeCheckedUIsoCurves() {
  MakeIsoCurves(true, nullptr, true);
}

void Ps_SurfLoftUtil::MakeCheckedVIsoCurves() {
  MakeIsoCurves(false, nullptr, true);
}

void Ps_SurfLoftUtil::MakeTenUIsoCurves() {
  count_ = 10;
  MakeIsoCurves(true, nullptr, false);
}

bool Ps_SurfLoftUtil::FindPoint(ZILKMILUVPoint& uv) const {
  uv = ZILKMILUVPoint{-1000.0, -1000.0};
  if (ZILKMILInvertOnSurface(surface_, point_, &uv) != zilkmil::kResultOk) return false;
  // The kernel answers the nearest surface point for any position: the point is found only when
  // it lies on the surface.
  ZILKMILVector at{};
  if (ZILKMILEvaluateSurface(surface_, uv, 0, 0, 0, &at) != zilkmil::kResultOk) return false;
  const double dx = at.x - point_.x, dy = at.y - point_.y, dz = at.z - point_.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= kOnSurface;
}

bool Ps_SurfLoftUtil::Loft(bool acrossU) {
  lofted_ = 0;
  // Curves in increasing order are lofted at their own parameters, so that the loft keeps the
  // surface's parametrisation across them; curve sets made one after another are not in order.
  ZILKMILBSplCrvMakeLoftedBSplSrfOpt options;
  if (std::is_sorted(places_.begin(), places_.end()) &&
      std::adjacent_find(places_.begin(), places_.end()) == places_.end())
    options.parameters = places_.data();
  options.across_u = acrossU ? 1 : 0;
  return ZILKMILCreateLoftedBSplSrfFromBSplCrv(curves_.Count(), curves_.begin(), &options,
                                               &lofted_) == zilkmil::kResultOk &&
         lofted_ != 0;
}

bool Ps_SurfLoftUtil::LoftUIsoCurves() {
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  ZILKMILUVPoint uv;
  const bool found = FindPoint(uv);
  if (found && !checkCurves_) {
    MakeUIsoCurves(uv);
  } else {
    int surfaceClass = zilkmil::kClassNone;
    PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface_, &surfaceClass);
    if (surfaceClass == zilkmil::kClassOffsetSurface) {
      // Iso-curves are B-spline curves of a B-spline surface: the offset is converted first.
      int converted = 0;
      ZILKMILLogical exact = 1;
      PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceConvertToBSpline, surface_, span_, 0, ZILKMILLogical(0),
                             kConversionTolerance, &converted, &exact);
      surface_ = converted;
      if (FindPoint(uv))
        MakeUIsoCurves(uv);
      else
        MakeCheckedUIsoCurves();
    } else {
      MakeCheckedUIsoCurves();
    }
  }
  return Loft(true);
}

bool Ps_SurfLoftUtil::LoftVIsoCurves() {
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  ZILKMILUVPoint uv;
  if (FindPoint(uv) && !checkCurves_)
    MakeVIsoCurves(uv);
  else
    MakeCheckedVIsoCurves();
  return Loft(false);
}
