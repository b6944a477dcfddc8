// Questions about geometry: inversion, minimum distances, lengths, perpendicular vectors,
// iso-parameter curves, pcurves from 3D curves, and intersections.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

namespace zilkmil {
namespace occt {

// The parameter of the curve point nearest `position` (kNoSolution when none is found).
[[nodiscard]] Status InvertOnCurve(const CurveGeom& curve, const Point3& position, double& t);
[[nodiscard]] Status InvertOnSurface(const SurfaceGeom& surface, const Point3& position, double& u,
                                     double& v);

// One end of a minimum distance: the point and its parameters on the geometry.
struct DistanceEnd {
  Point3 position;
  double parameter[2] = {0.0, 0.0};
};
struct DistanceReport {
  double distance = 0.0;
  DistanceEnd end[2];  // end[0] on the first geometry (or the given point), end[1] on the second
};

[[nodiscard]] Status PointToCurveDistance(const Point3& point, const CurveGeom& curve,
                                          DistanceReport& report);
[[nodiscard]] Status PointToSurfaceDistance(const Point3& point, const SurfaceGeom& surface,
                                            DistanceReport& report);
[[nodiscard]] Status CurveToCurveDistance(const CurveGeom& a, const CurveGeom& b,
                                          DistanceReport& report);
[[nodiscard]] Status CurveToSurfaceDistance(const CurveGeom& curve, const SurfaceGeom& surface,
                                            DistanceReport& report);
[[nodiscard]] Status SurfaceToSurfaceDistance(const SurfaceGeom& a, const SurfaceGeom& b,
                                              DistanceReport& report);

[[nodiscard]] Status CurveLength(const CurveGeom& curve, double low, double high, double& length);

// A unit vector perpendicular to a: the part of ref perpendicular to a when that is usable,
// otherwise a fixed choice. kDegenerate for a zero a.
[[nodiscard]] Status PerpendicularVector(const Point3& a, const Point3& ref, Point3& perp);

// The curve u = param (along_u) or v = param on the surface. kCollapsed where that line is one
// point (a pole).
[[nodiscard]] Status IsoCurve(const SurfaceGeom& surface, bool along_u, double param,
                              CurveRef& curve);

// The curve over [low, high] as a pcurve on the surface, within `tolerance` (0: the session
// precision). `achieved` is the largest distance the pcurve keeps from the curve on the surface.
// kToleranceNotMet when it cannot get within the tolerance (the curve is not on the surface).
[[nodiscard]] Status PCurveFromCurve(const CurveGeom& curve, double low, double high,
                                     const SurfaceGeom& surface, double tolerance,
                                     PCurveRef& pcurve, double& achieved);

// The largest distance, over [low, high], between the curve and the surface's image of a pcurve
// taken at the same parameter (sampled). kOutOfDomain when the pcurve or the curve does not span
// the interval.
[[nodiscard]] Status PCurveGapOnInterval(const CurveGeom& curve, double low, double high,
                                         const SurfaceGeom& surface, const PCurveGeom& pcurve,
                                         double& gap);

// The parameters a bounded pcurve runs over; kUnsupported for an unbounded one.
[[nodiscard]] Status BoundedPCurveRange(const PCurveGeom& pcurve, double& low, double& high);

// A pcurve along an iso line of a periodic surface that is the seam of one face, put on the side
// of the face's period strip where it belongs: the face lies to the left of the pcurve in (u, v)
// when `face_on_left`, so that the strip runs from the pcurve on one side and from its other
// image a period away on the other. The strip's low side is taken in [low, low + period) of the
// surface's range. A surface closed without being periodic takes its whole range for the period.
// Any other pcurve is left as it is.
[[nodiscard]] Status PlaceSeamPCurve(const PCurveRef& pcurve, const SurfaceGeom& surface,
                                     bool face_on_left, PCurveRef& placed);

enum class IntersectionKind : int { kCrossing, kTangent, kCoincident };

struct CurvePointHit {
  Point3 position;
  double parameter_1 = 0.0;  // on the first curve (or the face's curve)
  double parameter_2 = 0.0;  // on the second curve (unused for faces)
  IntersectionKind kind = IntersectionKind::kCrossing;
};

// Intersections of two curves over their intervals within `tolerance` (0: precision).
[[nodiscard]] Status IntersectCurves(const CurveGeom& a, double a_low, double a_high,
                                     const CurveGeom& b, double b_low, double b_high,
                                     double tolerance, std::vector<CurvePointHit>& hits);

struct SurfaceHits {
  std::vector<CurveRef> curves;  // intersection curves
  std::vector<double> low;       // their parameter ranges
  std::vector<double> high;
  // Isolated touching points are not reported: the engine's surface intersector answers curves
  // only.
};
[[nodiscard]] Status IntersectSurfaces(const SurfaceGeom& a, const SurfaceGeom& b, double tolerance,
                                       SurfaceHits& hits);

// Where the curve over [low, high] meets the face `face_index` of the body (inside or on its
// boundary).
[[nodiscard]] Status IntersectFaceWithCurve(const BodyData& body, int face_index,
                                            const CurveGeom& curve, double low, double high,
                                            std::vector<CurvePointHit>& hits);

}  // namespace occt
}  // namespace zilkmil
