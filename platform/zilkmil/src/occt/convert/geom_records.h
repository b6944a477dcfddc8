// The one place where the library's curve and surface definition records become geometry
// handles and back. Conventions of the records (and where the engine differs):
// - Directions need not be unit length; they are normalised. A reference direction is made
//   orthogonal to its axis (x' = d - (d.n) n); parallel to the axis it is refused.
// - Cone: `radius` is the radius where the basis plane cuts the cone, `half_angle` in (0, pi/2),
//   the cone widening along the axis (the apex behind the basis point). An engine cone narrowing
//   along its axis is read back with the axis turned round and a positive angle.
// - Frames: the record's axis is x ^ y of the engine's frame, so a left-handed engine frame reads
//   as a different parametrisation. Shapes read into body records therefore have their elementary
//   surfaces put in record form first, pcurves and face senses following (surface_canonical.h).
// - Torus: major radius must be positive (the engine has no lemon or apple torus).
// - B-splines: distinct knots with multiplicities (the engine's form); the full-knot-vector calls
//   are converted. Rational vertices (dimension 4, or 3 for 2D curves) are homogeneous
//   (w x, w y, w z, w); the engine keeps Cartesian poles and weights. A periodic definition is
//   accepted in the engine's periodic form (no repeated vertices) or closed and clamped (made
//   periodic); clamped ends that do not meet answer kBadPeriodicity. Periodic curves are read
//   back in the periodic form. Surface vertices run row after row, the v vertices of the first u
//   index first.
// - Swept, spun and offset surfaces and trimmed curves refer to other geometry: the caller
//   resolves the tags to references before building, and maps the references read back to tags.
// - Constant-radius blends are our own record (surface_geom.h, geometry/blend_surface.h): the
// record's
//   range_1 and range_2 are the spine parameter range, radius_1 and radius_2 the ball's radius
//   at each support (signed by side); the spine is the path of the ball's centre. A B-spline
//   within kBlendApproximationTolerance is stored beside it for the engine's algorithms.
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil {
namespace occt {

// ---- Records to geometry ----------------------------------------------------------------------
[[nodiscard]] Status MakeLine(const ZILKMILLineDef& def, CurveRef& curve);
[[nodiscard]] Status MakeCircle(const ZILKMILCircleDef& def, CurveRef& curve);
[[nodiscard]] Status MakeEllipse(const ZILKMILEllipseDef& def, CurveRef& curve);
[[nodiscard]] Status MakeBSplineCurve(const ZILKMILBSplCrvDef& def, CurveRef& curve);
// A record of a curve in a parameter plane: vertex_dim 2, or 3 when rational (w x, w y, w).
// MakeBSplineCurve keeps such a curve in z = 0.
bool IsPlanarRecord(const ZILKMILBSplCrvDef& def);
// dim 3 or 4 (homogeneous), order = degree + 1, n vertices, n + order knots.
[[nodiscard]] Status MakeBSplineCurveFromKnotVector(int dim, int order, int n,
                                                    const double* vertices, const double* knots,
                                                    bool periodic, CurveRef& curve);
// A 2D B-spline in a surface's parameter space (vertex_dim 2, or 3 when rational).
[[nodiscard]] Status MakeBSplinePCurve(const ZILKMILBSplCrvDef& def, PCurveRef& pcurve);
// How far a trimmed curve's interval may reach past the domain of a basis that is not periodic
// (a B-spline's knot range): the engine's own parametric confusion, which its trimmed curves allow.
// The records read from a trimmed curve (GetTrimCurve, GetPCurveForm, so what a save writes) are
// clamped to the domain; MakeTrimCurve and MakeTrimPCurve (so what a read takes) accept an
// interval within this of it.
constexpr double kTrimDomainTolerance = 1.0e-9;
[[nodiscard]] Status MakeTrimCurve(const CurveRef& basis, double low, double high, CurveRef& curve);

[[nodiscard]] Status MakePlane(const ZILKMILPlaneDef& def, SurfaceRef& surface);
[[nodiscard]] Status MakeSphere(const ZILKMILSphereDef& def, SurfaceRef& surface);
[[nodiscard]] Status MakeCylinder(const ZILKMILCylinderDef& def, SurfaceRef& surface);
[[nodiscard]] Status MakeCone(const ZILKMILConeDef& def, SurfaceRef& surface);
[[nodiscard]] Status MakeTorus(const ZILKMILTorusDef& def, SurfaceRef& surface);
[[nodiscard]] Status MakeSwept(const ZILKMILSweptSurfaceDef& def, const CurveRef& profile,
                               SurfaceRef& surface);
[[nodiscard]] Status MakeSpun(const ZILKMILSpunSurfaceDef& def, const CurveRef& profile,
                              SurfaceRef& surface);
[[nodiscard]] Status MakeOffset(const ZILKMILOffsetSurfaceDef& def, const SurfaceRef& base,
                                SurfaceRef& surface);
[[nodiscard]] Status MakeBSplineSurface(const ZILKMILBSplSrfDef& def, SurfaceRef& surface);
[[nodiscard]] Status MakeBSplineSurfaceFromKnotVectors(int dim, int u_order, int v_order, int nu,
                                                       int nv, const double* vertices,
                                                       const double* u_knots, const double* v_knots,
                                                       bool u_periodic, bool v_periodic,
                                                       SurfaceRef& surface);
constexpr double kBlendApproximationTolerance = 1.0e-6;
[[nodiscard]] Status MakeBlend(const ZILKMILBlendSurfDef& def, const SurfaceRef& support_1,
                               const SurfaceRef& support_2, const CurveRef& spine,
                               SurfaceRef& surface);

// ---- Geometry to records ----------------------------------------------------------------------
// The library class code of a curve, pcurve or surface (kClassLine ... kClassBlendSurface).
int CurveClass(const CurveGeom& curve);
int SurfaceClass(const SurfaceGeom& surface);

// Arrays of a B-spline read back; the record's pointers are left null for the caller to point
// at its own copies of these arrays.
struct BSplineCurveData {
  ZILKMILBSplCrvDef def;
  std::vector<double> vertex;
  std::vector<double> knot;
  std::vector<int> knot_mult;
};
struct BSplineSurfaceData {
  ZILKMILBSplSrfDef def;
  std::vector<double> vertex;
  std::vector<double> u_knot;
  std::vector<double> v_knot;
  std::vector<int> u_knot_mult;
  std::vector<int> v_knot_mult;
};

// Each answers kUnsupported when the geometry is of another kind.
[[nodiscard]] Status GetLine(const CurveGeom& curve, ZILKMILLineDef& def);
[[nodiscard]] Status GetCircle(const CurveGeom& curve, ZILKMILCircleDef& def);
[[nodiscard]] Status GetEllipse(const CurveGeom& curve, ZILKMILEllipseDef& def);
// B-spline curves as they are; Bezier curves converted exactly.
[[nodiscard]] Status GetBSplineCurve(const CurveGeom& curve, BSplineCurveData& data);
[[nodiscard]] Status GetBSplinePCurve(const PCurveGeom& pcurve, BSplineCurveData& data);
// The interval clamped to the basis' domain (see kTrimDomainTolerance).
[[nodiscard]] Status GetTrimCurve(const CurveGeom& curve, CurveRef& basis,
                                  ZILKMILTrimCurveDef& def);
[[nodiscard]] Status GetPlane(const SurfaceGeom& surface, ZILKMILPlaneDef& def);
[[nodiscard]] Status GetSphere(const SurfaceGeom& surface, ZILKMILSphereDef& def);
[[nodiscard]] Status GetCylinder(const SurfaceGeom& surface, ZILKMILCylinderDef& def);
[[nodiscard]] Status GetCone(const SurfaceGeom& surface, ZILKMILConeDef& def);
[[nodiscard]] Status GetTorus(const SurfaceGeom& surface, ZILKMILTorusDef& def);
[[nodiscard]] Status GetSwept(const SurfaceGeom& surface, CurveRef& profile,
                              ZILKMILSweptSurfaceDef& def);
[[nodiscard]] Status GetSpun(const SurfaceGeom& surface, CurveRef& profile,
                             ZILKMILSpunSurfaceDef& def);
[[nodiscard]] Status GetOffset(const SurfaceGeom& surface, SurfaceRef& base,
                               ZILKMILOffsetSurfaceDef& def);
// `closure` false leaves is_u_closed and is_v_closed at 0 (finding them compares whole pole rows,
// which a file, holding the poles themselves, does not need).
[[nodiscard]] Status GetBSplineSurface(const SurfaceGeom& surface, BSplineSurfaceData& data,
                                       bool closure = true);
[[nodiscard]] Status GetBlend(const SurfaceGeom& surface, SurfaceRef& support_1,
                              SurfaceRef& support_2, CurveRef& spine, ZILKMILBlendSurfDef& def);

// ---- Exact engine forms kept by native files
// ----------------------------------------------------- The definition records above cannot say
// every parametrisation the engine holds (a left-handed frame, a cone narrowing along its axis, a
// 2D circle running clockwise, an unbounded 2D line), and a pcurve must come back from a file
// parameter for parameter with its surface and its edge's curve. Files therefore keep these forms
// as the engine has them.

// A plane, cylinder, cone, sphere or torus: `basis` holds the engine frame's location, main
// direction and x direction; `right_handed` false when its y direction is x ^ main rather than
// main ^ x. radius_1: cylinder, sphere radius, cone reference radius, torus major radius;
// radius_2: torus minor radius; angle: the cone's half angle, negative when it narrows along its
// main direction.
struct ElementarySurfaceData {
  int surface_class = 0;
  ZILKMILDualAxisDef basis;
  bool right_handed = true;
  double radius_1 = 0.0;
  double radius_2 = 0.0;
  double angle = 0.0;
};
// kUnsupported for any other surface (a trimmed surface answers for its basis).
[[nodiscard]] Status GetElementarySurface(const SurfaceGeom& surface, ElementarySurfaceData& data);
// Refuses non-finite values, degenerate frames, radii the engine cannot take and cone angles
// outside (0, pi/2) in size.
[[nodiscard]] Status MakeElementarySurface(const ElementarySurfaceData& data, SurfaceRef& surface);

// A 2D line, circle or ellipse: location, x direction and y direction of its frame (a line runs
// along x; a conic from x towards y, so the y direction gives its sense), and radii.
struct PlanarConicData {
  int curve_class = 0;  // kClassLine, kClassCircle or kClassEllipse
  double location[2] = {0.0, 0.0};
  double x_direction[2] = {1.0, 0.0};
  double y_direction[2] = {0.0, 1.0};
  double major_radius = 0.0;  // circle radius
  double minor_radius = 0.0;
};
// One level of a pcurve's 2D curve: a conic (kClassLine, kClassCircle, kClassEllipse) in `conic`,
// a B-spline (kClassBSplineCurve; Bezier curves converted exactly) in `bspline`, or a trimmed
// curve (kClassTrimmedCurve) with its interval (clamped to the basis' domain, see
// kTrimDomainTolerance) and `basis`. kUnsupported for 2D curves that
// have none of these forms exactly (offset curves, parabolas, hyperbolas).
struct PCurveForm {
  int curve_class = 0;
  PlanarConicData conic;
  BSplineCurveData bspline;
  double low = 0.0;
  double high = 0.0;
  PCurveRef basis;
};
[[nodiscard]] Status GetPCurveForm(const PCurveGeom& pcurve, PCurveForm& form);
[[nodiscard]] Status MakePlanarConic(const PlanarConicData& data, PCurveRef& pcurve);
// The part [low, high] of a pcurve (a periodic basis may be trimmed across its period).
[[nodiscard]] Status MakeTrimPCurve(const PCurveRef& basis, double low, double high,
                                    PCurveRef& pcurve);
// True when GetBSplineCurve gives the curve parameter for parameter (B-spline and Bezier curves);
// the engine's other curves would come back as an approximation.
bool HasExactBSplineForm(const CurveGeom& curve);

}  // namespace occt
}  // namespace zilkmil
