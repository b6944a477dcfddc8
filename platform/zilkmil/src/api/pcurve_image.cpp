// Pcurves asked as curves: their interval, their image on the surface, their check.
#include "api/pcurve_image.h"

#include <algorithm>
#include <cmath>

#include "api/geometry_support.h"
#include "occt/geometry.h"
#include "occt/geometry/pcurve_chain.h"

namespace zilkmil {
namespace api {

namespace {

// Points of the image the degeneracy test sums its chords over.
constexpr int kImageSamples = 16;

const store::Surface* SurfaceOf(const store::Store& store, const store::PCurve& pcurve) {
  const store::Surface* f = store.Get<store::Surface>(pcurve.surface);
  return f && f->geom ? f : nullptr;
}

// The point of the surface at the pcurve's point of parameter t, taken at the nearest parameters
// inside the surface's bounded directions: the check lets a pcurve leave them by up to its
// tolerance, where the surface itself may not be evaluated.
ZILKMILResult ImagePointInBox(const store::Surface& surface, const store::PCurve& pcurve, double t,
                              ZILKMILVector& point) {
  double u = 0.0, v = 0.0;
  if (!occt::PCurvePoint(pcurve.geom, t, u, v)) return kResultEvaluationFailed;
  occt::ParamRange ur, vr;
  if (occt::SurfaceRanges(*surface.geom, ur, vr) != record::Status::kOk)
    return kResultEvaluationFailed;
  auto clamp = [](const occt::ParamRange& r, double& x) {
    if (r.periodic) return;
    if (r.bounded_low) x = std::max(x, r.low);
    if (r.bounded_high) x = std::min(x, r.high);
  };
  clamp(ur, u);
  clamp(vr, v);
  std::vector<record::Point3> at;
  if (occt::EvaluateSurface(*surface.geom, u, v, 0, 0, false, at) != record::Status::kOk ||
      at.empty())
    return kResultEvaluationFailed;
  point = Out(at[0]);
  return kResultOk;
}

}  // namespace

ZILKMILResult PCurveInterval(const store::PCurve& pcurve, ZILKMILDomain& domain) {
  if (!pcurve.geom) return kResultFailure;
  double low = 0.0, high = 0.0;
  const record::Status status = occt::BoundedPCurveRange(*pcurve.geom, low, high);
  if (status == record::Status::kUnsupported) return kResultWrongEntityType;
  if (ZILKMILResult r = FromStatus(status)) return r;
  domain.low = low;
  domain.high = high;
  return kResultOk;
}

ZILKMILResult PCurveImagePoint(const store::Store& store, const store::PCurve& pcurve, double t,
                               ZILKMILVector& point) {
  const store::Surface* f = SurfaceOf(store, pcurve);
  if (!pcurve.geom || !f) return kResultFailure;
  double u = 0.0, v = 0.0;
  if (!occt::PCurvePoint(pcurve.geom, t, u, v)) return kResultEvaluationFailed;
  std::vector<record::Point3> at;
  if (occt::EvaluateSurface(*f->geom, u, v, 0, 0, false, at) != record::Status::kOk || at.empty())
    return kResultEvaluationFailed;
  point = Out(at[0]);
  return kResultOk;
}

ZILKMILResult CheckPCurve(const store::Store& store, const store::PCurve& pcurve, double tolerance,
                          bool degeneracy, std::vector<record::Fault>& faults) {
  const store::Surface* f = SurfaceOf(store, pcurve);
  if (!pcurve.geom || !f) return kResultFailure;
  record::Fault invalid;
  invalid.kind = record::FaultKind::kBadParametrisation;
  ZILKMILDomain domain;
  if (PCurveInterval(pcurve, domain) != kResultOk || !(domain.high > domain.low) ||
      occt::CheckPCurveOnSurface(*pcurve.geom, *f->geom, tolerance) != record::Status::kOk) {
    faults.push_back(invalid);
    return kResultOk;
  }
  if (!degeneracy) return kResultOk;
  // The image's length, summed over chords: a pcurve whose image collapses trims nothing.
  double length = 0.0;
  ZILKMILVector previous{};
  for (int i = 0; i <= kImageSamples; ++i) {
    ZILKMILVector p{};
    const double t = domain.low + (domain.high - domain.low) * i / kImageSamples;
    if (ImagePointInBox(*f, pcurve, t, p) != kResultOk) {
      faults.push_back(invalid);
      return kResultOk;
    }
    if (i > 0)
      length += std::sqrt((p.x - previous.x) * (p.x - previous.x) +
                          (p.y - previous.y) * (p.y - previous.y) +
                          (p.z - previous.z) * (p.z - previous.z));
    previous = p;
  }
  if (length <= tolerance) {
    record::Fault collapsed;
    collapsed.kind = record::FaultKind::kGeomDegenerate;
    collapsed.position = record::Point3{previous.x, previous.y, previous.z};
    faults.push_back(collapsed);
  }
  return kResultOk;
}

}  // namespace api
}  // namespace zilkmil
