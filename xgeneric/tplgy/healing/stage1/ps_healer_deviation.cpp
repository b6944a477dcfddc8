// The stage-1 healer's distance measures: how far a curve strays from a face's surface or from
// another curve, and how far a point lies from an entity.
#include <algorithm>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr int kSamples = 11;

// The parameter of sample i of the samples taken at equal steps over the domain, ends included.
double SampleAt(const ZILKMILDomain& domain, int i) {
  return domain.low + (domain.high - domain.low) * i / (kSamples - 1);
}

// Distance from the point to the geometry; *found is the kernel's status of the search.
ZILKMILResult DistanceTo(int geometry, const ZILKMILVector& point, double& distance, int& found) {
  const ZILKMILGeomRangeVectorOpt options;
  ZILKMILRangeSingleReport report;
  found = -1;
  const ZILKMILResult result = PS_KERNEL_CALL(ZILKMILGeomGetMinDistanceFromVector, geometry, point,
                                              &options, &found, &report);
  distance = report.distance;
  return result;
}

// The largest distance of the samples of `curve` over `domain` from `other`, counting only the
// samples whose distance was found; `largest` is raised, never lowered, and `last` takes the
// result of each distance call.
void LargestDistance(int curve, const ZILKMILDomain& domain, int other, double& largest,
                     ZILKMILResult& last) {
  for (int i = 0; i < kSamples; ++i) {
    ZILKMILVector point;
    if (PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve, SampleAt(domain, i), 0, &point) !=
        zilkmil::kResultOk)
      continue;
    double distance = 0.0;
    int found = -1;
    last = DistanceTo(other, point, distance, found);
    if (last == zilkmil::kResultOk && found == 0) largest = std::max(largest, distance);
  }
}

}  // namespace

ZILKMILResult Ps_Healer::GetCurveFaceDeviation(const int& curve, const ZILKMILDomain& domain,
                                               const int& face, double& deviation) {
  deviation = 0.0;
  int surface = 0;
  const ZILKMILResult found = PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &surface);
  if (found != zilkmil::kResultOk) return found;
  for (int i = 0; i < kSamples; ++i) {
    ZILKMILVector point;
    // A point the curve cannot give would be measured from the origin: the measure fails.
    const ZILKMILResult evaluated =
        PS_KERNEL_CALL(ZILKMILEvaluateCurve, curve, SampleAt(domain, i), 0, &point);
    if (evaluated != zilkmil::kResultOk) return evaluated;
    double distance = 0.0;
    int status = -1;
    const ZILKMILResult measured = DistanceTo(surface, point, distance, status);
    if (measured != zilkmil::kResultOk) return measured;
    deviation = std::max(deviation, distance);
  }
  return zilkmil::kResultOk;
}

ZILKMILResult Ps_Healer::GetCurveCurveDeviation(const int& curve1, const ZILKMILDomain& domain1,
                                                const int& curve2, const ZILKMILDomain& domain2,
                                                double& deviation) {
  deviation = -1.0;
  ZILKMILResult last = zilkmil::kResultOk;
  LargestDistance(curve1, domain1, curve2, deviation, last);
  LargestDistance(curve2, domain2, curve1, deviation, last);
  return last;
}

ZILKMILResult Ps_Healer::GetPointDistance(const ZILKMILVector& point, const int& entity,
                                          double& distance) {
  int status = -1;
  return DistanceTo(entity, point, distance, status);
}
