// Line fitting: a nearly straight 2D curve that cannot be embedded in the face surface as it is
// is replaced by the straight line through its samples, when the toolkit's fitter accepts them
// under a parameter-space tolerance that keeps the surface within 5e-5 in model space.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_basepcurve.h"
#include "geom/ps_pcurvetag.h"
#include "gk/gk_errmgr.h"
#include "gk/zilkbox3d.h"
#include "gk/zilklineutil2d.h"
#include "gk/zilkpolygon.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_snapper2d.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// The tolerance search starts at this fraction of the curve's box diagonal, divides by the divisor
// before each test, and gives up below the floor (a surface that still moves too fast there is
// not one a parameter tolerance can serve).
constexpr double kSearchStart = 0.001;
constexpr double kSearchDivisor = 5.0;
constexpr double kSearchFloor = 1e-12;
// The largest model-space move of the surface over a shift of the tolerance in both parameters.
constexpr double kLargestSurfaceMove = 5e-5;

// The surface's position at (u, v); false when the kernel cannot evaluate it there or answers a
// point that is not finite.
bool SurfacePoint(int surface, double u, double v, ZILKMILVector& point) {
  ZILKMILUVPoint uv;
  uv.u = u;
  uv.v = v;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILEvaluateSurface, surface, uv, 0, 0, 0, &point) !=
      zilkmil::kResultOk)
    return false;
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// The parameter-space tolerance for the fit: the box diagonal times kSearchStart, divided by
// kSearchDivisor until a shift of (d, d) at the first sample moves the surface by at most
// kLargestSurfaceMove. False when the surface cannot be evaluated there, or d falls below
// kSearchFloor of the diagonal first.
bool SnapTolerance(int surface, const ZILKPoint2D& first, double diagonal, double& d) {
  if (!(diagonal > 0.0) || !std::isfinite(diagonal)) return false;
  d = diagonal * kSearchStart;
  const double floor = diagonal * kSearchFloor;
  for (;;) {
    d /= kSearchDivisor;
    if (d < floor) return false;
    ZILKMILVector p0, p1;
    if (!SurfacePoint(surface, first.x(), first.y(), p0) ||
        !SurfacePoint(surface, first.x() + d, first.y() + d, p1))
      return false;
    const double move = std::sqrt((p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y) +
                                  (p1.z - p0.z) * (p1.z - p0.z));
    if (move <= kLargestSurfaceMove) return true;
  }
}

}  // namespace

bool Ps_SheetBody::FitLine2D(int curve, int* surface) {
  ZILKMILBSplCrvDef def;
  const bool haveDefinition =
      PS_KERNEL_CALL_EXPECTING(ZILKMILGetBSplineCurve, curve, &def) == zilkmil::kResultOk;
  const int knots = haveDefinition ? def.n_knots : 0;
  const bool singleSegment = haveDefinition && def.degree == 1 && def.n_knots == 2;
  if (haveDefinition) PS_KERNEL_CALL_QUIET(ZILKMILBSplCrvMemoryFree, def);
  // Already one straight segment: nothing to fit, and the curve stays the caller's.
  if (singleSegment) return false;

  // From here the curve goes when the fit returns, replaced by a line or not.
  const Gk_Domain domain = Ps_TagPointer<Ps_PCurveTag>(curve)->GetDomain();
  const Ps_BasePCurve owner(Ps_TagPointer<Ps_PCurveTag>(curve));
  if (!haveDefinition) return false;
  ZILKBox2D box;
  if (owner.GetBoundingBox(domain, box).IsFailure() || box.isEmpty()) return false;
  const ZILKBSplineDef2D bspline = owner.bspline(domain);

  const ZILKPolygon2D samples = Ps_LineFitSamples(bspline, domain, knots);

  if (surface == nullptr || *surface == 0) return false;
  const ZILKPoint2D diagonal = box.diagonal();
  double d = 0.0;
  if (!SnapTolerance(*surface, samples[0], std::hypot(diagonal.x(), diagonal.y()), d)) return false;

  const Ps_SnapController2D controller(d);
  const Ps_Snapper2D snapper(&controller);
  const ZILKLine2DHandle line = ZILKLineUtil2D::fitLine(samples, &snapper);
  if (!line.IsValid()) return false;
  ZILKMILDomain interval;
  interval.low = 0.0;
  interval.high = line->invert(samples.last());

  ZILKPoint2D direction = line->getDef().direction();
  const double length = std::hypot(direction.x(), direction.y());
  if (!(length > 0.0)) return false;
  ZILKMILLineDef lineDef;
  lineDef.location = {line->getDef().rootPoint().x(), line->getDef().rootPoint().y(), 0.0};
  lineDef.direction = {direction.x() / length, direction.y() / length, 0.0};
  int made = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateLine, &lineDef, &made) != zilkmil::kResultOk || made == 0) {
    if (made == 0)
      Gk_ErrMgr::doAssert("no line was made for a fitted 2D curve", __FILE__, __LINE__);
    Ps_DeleteCurves(1, &made);
    return false;
  }

  ZILKDynamicArray<int> prepared;
  if (PrepareCurves2D(made, interval, prepared) == kPs_CurveSkippedAsDegenerate) {
    Ps_DeleteCurves(1, &made);
    return false;
  }
  const std::vector<int> pieces(prepared.begin(), prepared.end());
  if (pieces.empty()) return false;
  std::vector<int> collected;
  for (int piece : pieces) {
    Ps_KernelArray<int> spCurves;
    if (Ps_EmbedInSurface(piece, *surface, spCurves) != zilkmil::kResultOk ||
        spCurves.Count() == 0) {
      // Nothing of the line is kept: its pieces and the SP-curves of the pieces before go.
      Ps_DeleteCurves(pieces);
      Ps_DeleteCurves(spCurves.Count(), spCurves.Data());
      Ps_DeleteCurves(collected);
      return false;
    }
    collected.insert(collected.end(), spCurves.Data(), spCurves.Data() + spCurves.Count());
  }
  // The pieces' shapes live on in their SP-curves.
  Ps_DeleteCurves(pieces);
  AddPCurves(static_cast<int>(collected.size()), collected.data());
  return true;
}
