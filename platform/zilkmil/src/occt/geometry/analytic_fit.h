// Recognising analytic geometry in B-splines: lines and circles in curves, planes, cylinders,
// cones, spheres and tori in surfaces (within kSimplifyTolerance), and rational B-splines whose
// weights are all equal.
#pragma once

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace zilkmil {
namespace occt {

// How far a replacement may lie from the geometry it replaces.
constexpr double kSimplifyTolerance = 1.0e-6;

struct SurfaceReplacement {
  Handle(Geom_Surface) surface;
  bool reparametrised = false;
  // For a new surface periodic in u: whether its u runs the way the old surface's did, and the
  // middle of the old u range (a seam's old pcurve below it lies on the old range's low side).
  bool same_sense = true;
  double old_u_middle = 0.0;
};

struct CurveReplacement {
  Handle(Geom_Curve) curve;
  double first = 0.0;  // parameters of the edge's ends on the new curve
  double last = 0.0;
  bool reparametrised = false;
};

// Which replacements a pass may make: the second, cautious pass keeps to planes and lines.
enum class FitReach { kAll, kPlanesAndLines };

// A rational B-spline whose weights are all equal, as a non-rational one with the same
// parametrisation; null otherwise.
Handle(Geom_Curve) NonRationalTwin(const Handle(Geom_Curve) & c);
Handle(Geom_Surface) NonRationalTwin(const Handle(Geom_Surface) & s);

// B-spline or Bezier.
bool IsFreeForm(const Handle(Geom_Surface) & s);
bool IsFreeForm(const Handle(Geom_Curve) & c);

// The face's seam edge when it has one along u (its two pcurves a period apart in u); `pole` is
// set for a degenerate edge, `v_seam` for a seam along v.
TopoDS_Edge FaceUSeam(const TopoDS_Face& face, bool& pole, bool& v_seam);

// The analytic surface for the face's free-form surface `s` (judged over the face's box when
// `local`, else over the whole surface where it is bounded), with its normal along the old one;
// null when none fits. A face with a seam along u gets a surface whose seam lies on that edge;
// `out` receives the sense and old range the face's seam pcurves are placed by.
Handle(Geom_Surface)
    FitAnalyticSurface(const TopoDS_Face& face, const Handle(Geom_Surface) & s, bool local,
                       FitReach reach, const TopoDS_Edge& seam, SurfaceReplacement& out);

// A line or circle through the curve over [a, b], within tolerance, with the edge's range [f, l]
// on it (out.first, out.last, rising along it); false when none fits.
bool FitAnalyticCurve(const Handle(Geom_Curve) & c, double a, double b, double f, double l,
                      FitReach reach, CurveReplacement& out);

}  // namespace occt
}  // namespace zilkmil
