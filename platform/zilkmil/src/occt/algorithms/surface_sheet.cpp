// Sheets from a surface through the engine's face maker: the face's boundary is the four iso
// lines of the span (fewer where the surface collapses to a pole).
#include "occt/algorithms/surface_sheet.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <Precision.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <cmath>

#include "occt/algorithms/body_check.h"
#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// True when [low, high] lies within the direction's range (periodic: spans at most one period).
bool Within(double low, double high, double first, double last, bool periodic, double period) {
  const double tol =
      Precision::PConfusion() * std::max(1.0, std::max(std::abs(low), std::abs(high)));
  if (periodic) return high - low <= period + tol;
  return low >= first - tol && high <= last + tol;
}

}  // namespace

Status MakeSheetFromSurface(const SurfaceRef& surface, const SheetSpan& span, BodyResult& result) {
  if (!surface || surface->Surface().IsNull()) return Status::kBadArgument;
  if (!std::isfinite(span.u_low) || !std::isfinite(span.u_high) || !std::isfinite(span.v_low) ||
      !std::isfinite(span.v_high))
    return Status::kBadArgument;
  if (!(span.u_high - span.u_low > Precision::PConfusion()) ||
      !(span.v_high - span.v_low > Precision::PConfusion()))
    return Status::kDegenerate;
  const Handle(Geom_Surface)& s = surface->Surface();
  Status st = Guarded([&]() {
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    const bool ok = Within(span.u_low, span.u_high, u0, u1, s->IsUPeriodic(),
                           s->IsUPeriodic() ? s->UPeriod() : 0.0) &&
                    Within(span.v_low, span.v_high, v0, v1, s->IsVPeriodic(),
                           s->IsVPeriodic() ? s->VPeriod() : 0.0);
    return ok ? Status::kOk : Status::kSpanTooLarge;
  });
  if (st != Status::kOk) return st;
  TopoDS_Face face;
  st = Guarded([&]() {
    BRepBuilderAPI_MakeFace maker(s, span.u_low, span.u_high, span.v_low, span.v_high,
                                  kDefaultTolerance);
    if (!maker.IsDone()) return Status::kAlgorithmFailed;
    face = maker.Face();
    return Status::kOk;
  });
  if (st != Status::kOk) return st;
  BodyResult local;
  if (Status read = ShapeToBody(face, nullptr, local.body); read != Status::kOk) return read;
  if (local.body.faces.size() != 1) return Status::kAlgorithmFailed;
  // Sound or nothing: a face the engine could not make valid (a boundary it misses on a surface
  // that collapses there) is not handed out.
  std::vector<Fault> faults;
  if (Status checked = CheckBody(local.body, CheckOptions{}, faults); checked != Status::kOk)
    return checked;
  if (!faults.empty()) return Status::kAlgorithmFailed;
  result = std::move(local);
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
