// Open CASCADE curves and surfaces from a geometry exporter's answers, per kind.
#include "geometry/zilk_peer_parametrisation_geometry.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <cmath>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <vector>

namespace {

// Offsets of offsets deeper than this are taken for a chain that does not end.
constexpr int kMaxOffsetDepth = 16;

// Squares and sums before taking the root, so a NaN or infinite component, or one so large that
// its square overflows, gives a non-finite length and is refused. The length need not be 1.
// Callers test with this before Dir, so that a bad direction is answered kInvalidValue and not
// left to an exception.
bool Usable(const double* d) {
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  return std::isfinite(length) && length > 0.0;
}

// Reads three consecutive doubles, so a caller stepping through a net must advance by 3 for each
// point.
gp_Pnt Pnt(const double* p) {
  return gp_Pnt(p[0], p[1], p[2]);
}
// gp_Dir normalises, which drops the length. Where the length scales a parameter (lines and
// extrusions), the raw array has to go to the map as well.
gp_Dir Dir(const double* d) {
  return gp_Dir(d[0], d[1], d[2]);
}

// A B-spline's knots and control points as Open CASCADE wants them. Open CASCADE's periodic form
// leaves out the last knot's multiplicity from the count of control points.
// A periodic B-spline may also come unrolled (its last `degree` control points repeating the first
// ones over unclamped knots): it is made as it comes and then closed into Open CASCADE's periodic
// form (`unrolled`), so that parameters outside its period wrap as they do in the source.
struct PeerKnots {
  // Both arrays are indexed from 1, as Open CASCADE expects, and stay empty until MakeKnots has
  // accepted the data.
  TColStd_Array1OfReal knots;
  TColStd_Array1OfInteger multiplicities;
  bool periodic = false;
  // Never true together with `periodic`: an unrolled spline is first constructed as an ordinary
  // one and closed afterwards.
  bool unrolled = false;
};

// Decides from the counts alone which form the data has, and writes `out` only once every check
// has passed. `closure` matters only to tell a periodic spline from an open one; it cannot make
// wrong counts acceptable.
bool MakeKnots(int degree, int numberOfPoints, int numberOfKnots, const double* knots,
               const int* multiplicities, int closure, PeerKnots& out) {
  if (degree < 1 || numberOfKnots < 2 || numberOfPoints < 2 || !knots || !multiplicities) {
    return false;
  }
  int sum = 0;
  for (int i = 0; i < numberOfKnots; ++i) {
    if (multiplicities[i] < 1 || !std::isfinite(knots[i])) return false;
    // Written as a negated comparison of neighbours: knots must strictly increase, so a repeated
    // knot has to come as one value with a multiplicity.
    if (i > 0 && !(knots[i] > knots[i - 1])) return false;
    sum += multiplicities[i];
  }
  // The full count of an ordinary B-spline. A cubic with 4 control points and two knots of
  // multiplicity 4 has sum 8 = 4 + 3 + 1. This test comes first, so a spline marked periodic that
  // carries the full count is built as an ordinary one and marked for closing.
  if (sum == numberOfPoints + degree + 1) {
    out.periodic = false;
    out.unrolled = closure == ZILKGeometryExporter::ZILKClosurePeriodic;
  } else if (closure == ZILKGeometryExporter::ZILKClosurePeriodic &&
             multiplicities[0] == multiplicities[numberOfKnots - 1] &&
             sum - multiplicities[0] == numberOfPoints) {
    // The wrapped count, where the last knot is the first one again. A cubic with five simple
    // knots has sum 5, and 5 - 1 = 4 control points; the two end multiplicities must match because
    // they describe the same knot.
    out.periodic = true;
  } else {
    return false;
  }
  // The third argument tells Resize not to keep the old contents, as each entry is set just below.
  out.knots.Resize(1, numberOfKnots, false);
  out.multiplicities.Resize(1, numberOfKnots, false);
  for (int i = 0; i < numberOfKnots; ++i) {
    out.knots.SetValue(i + 1, knots[i]);
    out.multiplicities.SetValue(i + 1, multiplicities[i]);
  }
  return true;
}

// Closes an unrolled periodic B-spline into the periodic form. One that is not closed after all
// stays as it came: the same geometry over its range.
template <class BSpline>
void CloseUnrolled(const PeerKnots& knots, const BSpline& bspline) {
  if (!knots.unrolled) return;
  try {
    // SetPeriodic raises when the ends do not meet. Caught here, that costs only the periodic
    // form; let through, it would reach the catch of the public function and fail the whole curve.
    bspline->SetPeriodic();
  } catch (const Standard_Failure&) {
  }
}

// Each direction has its own try block, so a surface that cannot be closed in u is still closed in
// v.
void CloseUnrolledSurface(const PeerKnots& u, const PeerKnots& v,
                          const Handle(Geom_BSplineSurface) & surface) {
  try {
    if (u.unrolled) surface->SetUPeriodic();
  } catch (const Standard_Failure&) {
  }
  try {
    if (v.unrolled) surface->SetVPeriodic();
  } catch (const Standard_Failure&) {
  }
}

// Gives the exporter's curve arrays back however the reading ends.
struct CurveArrays {
  ZILKGeometryExporter& exporter;
  // Chooses the call that gives the arrays back: 2D curves and 3D curves have separate ones in the
  // exporter, and it must match the call that filled the arrays.
  bool planar;
  // The pointers start null and are passed by reference to the exporter, which fills them in. A
  // null `weights` afterwards means a non-rational curve.
  double* points = nullptr;
  double* knots = nullptr;
  int* multiplicities = nullptr;
  double* weights = nullptr;
  ~CurveArrays() {
    // With no array handed out there is nothing to return, so the exporter is not called. If only
    // some were filled before a failure, those still go back, with null for the rest.
    if (!points && !knots && !multiplicities && !weights) return;
    // Nothing more can be done here about arrays the exporter will not take back.
    [[maybe_unused]] const ZILPResult result =
        planar ? exporter.DeleteNurbsPCurveData(points, knots, multiplicities, weights)
               : exporter.DeleteNurbsCurveData(points, knots, multiplicities, weights);
  }
};

// The surface counterpart of CurveArrays: it must be declared before the exporter is asked, so
// that its destructor covers every way out, exceptions included.
struct SurfaceArrays {
  ZILKGeometryExporter& exporter;
  double* points = nullptr;
  double* weights = nullptr;
  double* uKnots = nullptr;
  int* uMultiplicities = nullptr;
  double* vKnots = nullptr;
  int* vMultiplicities = nullptr;
  ~SurfaceArrays() {
    if (!points && !weights && !uKnots && !uMultiplicities && !vKnots && !vMultiplicities) return;
    [[maybe_unused]] const ZILPResult result = exporter.DeleteNurbsSurfaceData(
        points, weights, uKnots, uMultiplicities, vKnots, vMultiplicities);
  }
};

ZILPResult MakeBSplineCurve(ZILKGeometryExporter& exporter, const ZILKIdentifier& curve,
                            Handle(Geom_Curve) & out) {
  // Declared ahead of the request so that a failed answer, refused data and an Open CASCADE
  // exception all return the arrays. The poles, weights and knots are copied into Open CASCADE
  // arrays, so the finished curve does not depend on them.
  CurveArrays arrays{exporter, false};
  int degree = 0, n = 0, k = 0, closure = 0;
  const ZILPResult result =
      exporter.GetNurbsCurveData(curve, degree, n, arrays.points, k, arrays.knots,
                                 arrays.multiplicities, arrays.weights, closure);
  if (result.IsFailure()) return result;
  PeerKnots knots;
  // MakeKnots also refuses fewer than two control points, so `n` is a usable upper bound for the
  // pole array made next.
  if (!arrays.points ||
      !MakeKnots(degree, n, k, arrays.knots, arrays.multiplicities, closure, knots)) {
    return zilk_result::kInvalidValue;
  }
  TColgp_Array1OfPnt poles(1, n);
  for (int i = 0; i < n; ++i) poles.SetValue(i + 1, Pnt(arrays.points + 3 * i));
  Handle(Geom_BSplineCurve) made;
  // Without weights the non-rational constructor is used. Open CASCADE raises for a weight that is
  // not positive, which ends as kFailure and not as kInvalidValue.
  if (arrays.weights) {
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) weights.SetValue(i + 1, arrays.weights[i]);
    made = new Geom_BSplineCurve(poles, weights, knots.knots, knots.multiplicities, degree,
                                 knots.periodic);
  } else {
    made = new Geom_BSplineCurve(poles, knots.knots, knots.multiplicities, degree, knots.periodic);
  }
  CloseUnrolled(knots, made);
  out = made;
  return zilk_result::kSuccess;
}

// Asks for the kind and the native parameter map first, builds the curve into a local, then
// composes the maps. `out` is assigned in one step at the end, so a failure part way leaves the
// caller's object as it was.
ZILPResult MakeCurve(ZILKGeometryExporter& exporter, const ZILKIdentifier& curve,
                     ZILKPeerCurve& out) {
  int kind = 0;
  double scale = 1.0, shift = 0.0;
  bool forward = true;
  ZILPResult result = exporter.GetCurveType(curve, kind);
  if (result.IsSuccess()) result = exporter.GetCurveParameterization(curve, scale, shift, forward);
  if (result.IsFailure()) return result;
  ZILKPeerCurve made;
  switch (kind) {
    case ZILKGeometryExporter::ZILKCurveLine: {
      double point[3] = {}, direction[3] = {};
      result = exporter.GetLinearCurveData(curve, point, direction);
      if (result.IsFailure()) return result;
      if (!Usable(direction)) return zilk_result::kInvalidValue;
      made.curve = new Geom_Line(Pnt(point), Dir(direction));
      // Takes the direction as answered, because Dir has lost its length: for (0, 0, 5) the data
      // parameter 2 lies at distance 10 on the Geom_Line.
      made.dataToPeer = ZILKPeerParametrisation::Line(direction);
      break;
    }
    case ZILKGeometryExporter::ZILKCurveCircle:
    case ZILKGeometryExporter::ZILKCurveEllipse: {
      double r1 = 0.0, r2 = 0.0, centre[3] = {}, reference[3] = {}, normal[3] = {};
      result = exporter.GetEllipticalCurveData(curve, r1, r2, centre, reference, normal);
      if (result.IsFailure()) return result;
      // The negated comparisons refuse NaN radii as well as zero and negative ones.
      if (!Usable(reference) || !Usable(normal) || !(r1 > 0.0) || !(r2 > 0.0)) {
        return zilk_result::kInvalidValue;
      }
      // gp_Ax2 keeps the normal and squares the reference direction to it. A reference parallel to
      // the normal makes it raise, which is answered kFailure.
      const gp_Ax2 frame(Pnt(centre), Dir(normal), Dir(reference));
      made.dataToPeer = ZILKPeerParametrisation::Ellipse(r1, r2);
      // The radii decide the type, not the kind answered: equal radii give a circle even for an
      // ellipse, and differing ones give an ellipse even for a circle.
      if (r1 == r2) {
        made.curve = new Geom_Circle(frame, r1);
      } else if (r1 > r2) {
        // Geom_Ellipse raises if its first radius is the smaller, hence the turned case below.
        // With radii 2 and 5 the frame's Y direction carries the 5, and the map's shift sends s =
        // pi/2 to U = 0, the same point in both.
        made.curve = new Geom_Ellipse(frame, r1, r2);
      } else {
        // The larger radius along the frame's first direction: the frame turns a quarter.
        made.curve = new Geom_Ellipse(
            gp_Ax2(frame.Location(), frame.Direction(), frame.YDirection()), r2, r1);
      }
      break;
    }
    // Any other kind is requested as a NURBS curve, so a kind that has no such form ends with
    // whatever failure the exporter answers.
    default:
      result = MakeBSplineCurve(exporter, curve, made.curve);
      if (result.IsFailure()) return result;
      made.dataToPeer = ZILKPeerParametrisation::Identity1();
  }
  // Uses the map of the kind just chosen, so it has to come after the switch.
  made.nativeToPeer = ZILKPeerParametrisation::CurveNativeToPeer(scale, shift, made.dataToPeer);
  out = made;
  return zilk_result::kSuccess;
}

ZILPResult MakeBSplineSurface(ZILKGeometryExporter& exporter, const ZILKIdentifier& surface,
                              Handle(Geom_Surface) & out) {
  SurfaceArrays arrays{exporter};
  int uDegree = 0, vDegree = 0, rows = 0, perRow = 0, nu = 0, nv = 0, uClosure = 0, vClosure = 0;
  const ZILPResult result = exporter.GetNurbsSurfaceData(
      surface, uDegree, vDegree, rows, perRow, arrays.points, arrays.weights, nu, arrays.uKnots,
      arrays.uMultiplicities, nv, arrays.vKnots, arrays.vMultiplicities, uClosure, vClosure);
  if (result.IsFailure()) return result;
  PeerKnots u, v;
  // The rows of the net belong to u and the points within a row to v; each direction is checked
  // against its own knots and closure.
  if (!arrays.points ||
      !MakeKnots(uDegree, rows, nu, arrays.uKnots, arrays.uMultiplicities, uClosure, u) ||
      !MakeKnots(vDegree, perRow, nv, arrays.vKnots, arrays.vMultiplicities, vClosure, v)) {
    return zilk_result::kInvalidValue;
  }
  TColgp_Array2OfPnt poles(1, rows, 1, perRow);
  TColStd_Array2OfReal weights(1, rows, 1, perRow);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < perRow; ++j) {
      // The net is stored row by row with v running fastest: with 4 points per row, i = 2 and j =
      // 1 give point 9, whose coordinates start at offset 27.
      const int k = i * perRow + j;
      poles.SetValue(i + 1, j + 1, Pnt(arrays.points + 3 * k));
      weights.SetValue(i + 1, j + 1, arrays.weights ? arrays.weights[k] : 1.0);
    }
  }
  Handle(Geom_BSplineSurface) made;
  // The weight grid is filled with ones when there are no weights, but it is passed on only for a
  // rational surface.
  if (arrays.weights) {
    made = new Geom_BSplineSurface(poles, weights, u.knots, v.knots, u.multiplicities,
                                   v.multiplicities, uDegree, vDegree, u.periodic, v.periodic);
  } else {
    made = new Geom_BSplineSurface(poles, u.knots, v.knots, u.multiplicities, v.multiplicities,
                                   uDegree, vDegree, u.periodic, v.periodic);
  }
  CloseUnrolledSurface(u, v, made);
  out = made;
  return zilk_result::kSuccess;
}

ZILPResult MakeSurface(ZILKGeometryExporter& exporter, const ZILKIdentifier& surface, int depth,
                       ZILKPeerSurface& out) {
  // The caller starts at depth 0 and each offset adds 1, so sixteen nested offsets over a base of
  // another kind pass, and a seventeenth is refused. This also ends the recursion when an offset
  // leads back to itself.
  if (depth > kMaxOffsetDepth) return zilk_result::kInvalidValue;
  int kind = 0;
  double coefficients[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
  bool forward = true;
  ZILPResult result = exporter.GetSurfaceType(surface, kind);
  if (result.IsSuccess())
    result = exporter.GetSurfaceParameterization(surface, coefficients, forward);
  if (result.IsFailure()) return result;
  // Its maps start as the identity. Plane, sphere and B-spline surfaces rely on that and set no
  // dataToPeer of their own.
  ZILKPeerSurface made;
  made.forward = forward;
  double o[3] = {}, x[3] = {}, n[3] = {};
  switch (kind) {
    case ZILKGeometryExporter::ZILKSurfacePlane: {
      result = exporter.GetPlanarSurfaceData(surface, o, x, n);
      if (result.IsFailure()) return result;
      if (!Usable(x) || !Usable(n)) return zilk_result::kInvalidValue;
      made.surface = new Geom_Plane(gp_Ax3(Pnt(o), Dir(n), Dir(x)));
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceCylinder:
    case ZILKGeometryExporter::ZILKSurfaceCone: {
      double radius = 0.0, angle = 0.0, indicator = 0.0;
      result = exporter.GetConicalSurfaceData(surface, radius, angle, indicator, o, x, n);
      if (result.IsFailure()) return result;
      // A zero radius passes here because a cone may have its origin at the apex; the cylinder
      // branch refuses it separately.
      if (!Usable(x) || !Usable(n) || !(radius >= 0.0) || !std::isfinite(angle)) {
        return zilk_result::kInvalidValue;
      }
      // b runs along -V, the reverse of the base circle's normal.
      const gp_Ax3 frame(Pnt(o), -Dir(n), Dir(x));
      // The indicator, not the kind, separates the two. For a cylinder the angle is set to 0
      // whatever was answered, so that the map below leaves V = b.
      if (indicator == 0.0) {
        if (!(radius > 0.0)) return zilk_result::kInvalidValue;
        made.surface = new Geom_CylindricalSurface(frame, radius);
        angle = 0.0;
      } else {
        made.surface = new Geom_ConicalSurface(frame, angle, radius);
      }
      // b is measured along the axis but V along the slant: at a semi-angle of pi/3 the cosine is
      // 0.5, so b = 1 becomes V = 2.
      made.dataToPeer = ZILKPeerParametrisation::Cone(angle);
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceSphere: {
      double radius = 0.0;
      result = exporter.GetSphericalSurfaceData(surface, radius, o, x, n);
      if (result.IsFailure()) return result;
      if (!Usable(x) || !Usable(n) || !(radius > 0.0)) return zilk_result::kInvalidValue;
      made.surface = new Geom_SphericalSurface(gp_Ax3(Pnt(o), Dir(n), Dir(x)), radius);
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceTorus: {
      double major = 0.0, minor = 0.0;
      int type = 0;
      result = exporter.GetToroidalSurfaceData(surface, major, minor, type, o, x, n);
      if (result.IsFailure()) return result;
      if (!Usable(x) || !Usable(n) || !(major >= 0.0) || !(minor > 0.0)) {
        return zilk_result::kInvalidValue;
      }
      // The surface is the same for every toroidal type; only the map made from `type` tells which
      // part of it the data covers and which way V runs.
      made.surface = new Geom_ToroidalSurface(gp_Ax3(Pnt(o), Dir(n), Dir(x)), major, minor);
      made.dataToPeer = ZILKPeerParametrisation::Torus(type);
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceRevolved:
    case ZILKGeometryExporter::ZILKSurfaceExtruded: {
      ZILKIdentifier profileId;
      // `n` receives the axis direction for a revolved surface and the extrusion direction for an
      // extruded one. `o` is filled only for the revolved one.
      result = kind == ZILKGeometryExporter::ZILKSurfaceRevolved
                   ? exporter.GetRevolvedSurfaceData(surface, o, n, profileId)
                   : exporter.GetExtrudedSurfaceData(surface, n, profileId);
      if (result.IsFailure()) return result;
      if (!Usable(n)) return zilk_result::kInvalidValue;
      ZILKPeerCurve profile;
      result = MakeCurve(exporter, profileId, profile);
      if (result.IsFailure()) return result;
      if (kind == ZILKGeometryExporter::ZILKSurfaceRevolved) {
        made.surface = new Geom_SurfaceOfRevolution(profile.curve, gp_Ax1(Pnt(o), Dir(n)));
        // Takes the profile's native map, not its data map, because a is in the profile's own
        // parameters. If that map is 5t, the data point (2, 0.5) goes to U = 0.5, V = 10.
        made.dataToPeer = ZILKPeerParametrisation::Revolved(profile.nativeToPeer);
      } else {
        made.surface = new Geom_SurfaceOfLinearExtrusion(profile.curve, Dir(n));
        // The raw direction is passed since its length scales V: with (0, 0, 3), b = 2 becomes V =
        // 6.
        made.dataToPeer = ZILKPeerParametrisation::Extruded(n, profile.nativeToPeer);
      }
      break;
    }
    case ZILKGeometryExporter::ZILKSurfaceOffset: {
      double distance = 0.0;
      ZILKIdentifier baseId;
      result = exporter.GetOffsetSurfaceData(surface, distance, baseId);
      if (result.IsFailure()) return result;
      if (!std::isfinite(distance)) return zilk_result::kInvalidValue;
      ZILKPeerSurface base;
      // The base is built completely first, as both its `forward` and its maps are needed to place
      // the offset.
      result = MakeSurface(exporter, baseId, depth + 1, base);
      if (result.IsFailure()) return result;
      // The sign has to follow the normal of the surface actually passed in. For a revolved base
      // with an identity profile map the determinant is -1, so with `forward` true the normals
      // disagree and a distance of 3 becomes -3.
      made.surface = new Geom_OffsetSurface(
          base.surface,
          ZILKPeerParametrisation::OffsetDistance(distance, base.forward, base.dataToPeer));
      // The offset's (a, b) are the base's native parameters, so the base's full native map is
      // needed; its dataToPeer alone would miss the exporter's part.
      made.dataToPeer = ZILKPeerParametrisation::Offset(base.nativeToPeer);
      break;
    }
    default:
      result = MakeBSplineSurface(exporter, surface, made.surface);
      if (result.IsFailure()) return result;
  }
  made.nativeToPeer = ZILKPeerParametrisation::SurfaceNativeToPeer(coefficients, made.dataToPeer);
  out = made;
  return zilk_result::kSuccess;
}

ZILPResult MakePCurve(ZILKGeometryExporter& exporter, const ZILKIdentifier& pcurve,
                      const ZILKPeerMap2& surfaceNativeToPeer, const ZILKPeerMap1& parameterToPeer,
                      Handle(Geom2d_BSplineCurve) & out) {
  int kind = 0;
  double scale = 1.0, shift = 0.0;
  bool forward = true;
  ZILPResult result = exporter.GetPCurveType(pcurve, kind);
  if (result.IsSuccess())
    result = exporter.GetPCurveParameterization(pcurve, scale, shift, forward);
  if (result.IsFailure()) return result;
  ZILKPeerMap1 dataToNative;
  // The knots arrive in the data parameter, while `parameterToPeer` starts from the native one, so
  // the exporter's map must first be undone. With scale 2 and shift 1, knot 5 is native 2, which a
  // `parameterToPeer` of 5t carries to 10.
  if (!ZILKPeerParametrisation::CurveNativeToData(scale, shift).Inverse(dataToNative)) {
    return zilk_result::kInvalidValue;
  }
  CurveArrays arrays{exporter, true};
  int degree = 0, n = 0, k = 0, closure = 0;
  result = exporter.GetNurbsPCurveData(pcurve, degree, n, arrays.points, k, arrays.knots,
                                       arrays.multiplicities, arrays.weights, closure);
  if (result.IsFailure()) return result;
  // Checked here and not left to MakeKnots, because the copies below already read through these
  // pointers using n and k.
  if (!arrays.points || !arrays.knots || !arrays.multiplicities || n < 2 || k < 2) {
    return zilk_result::kInvalidValue;
  }
  // Copies: the exporter's arrays stay as it handed them out.
  std::vector<double> points(arrays.points, arrays.points + 2 * n);
  std::vector<double> knotValues(arrays.knots, arrays.knots + k);
  std::vector<int> multiplicities(arrays.multiplicities, arrays.multiplicities + k);
  std::vector<double> weights;
  if (arrays.weights) weights.assign(arrays.weights, arrays.weights + n);
  // Moves where the curve lies in the surface's (u, v); the next call changes how it is run
  // through. The map is affine, so the weights stay valid as they are.
  ZILKPeerParametrisation::MovePoints(surfaceNativeToPeer, points.data(), n);
  // When the composed map reverses, knots 0, 1, 3 under -t become -3, -1, 0, with points,
  // multiplicities and weights turned round alongside. Without this MakeKnots would refuse the
  // decreasing knots.
  if (!ZILKPeerParametrisation::MoveBSplineParameter(
          dataToNative.Then(parameterToPeer), k, knotValues.data(), multiplicities.data(), n, 2,
          points.data(), weights.empty() ? nullptr : weights.data())) {
    return zilk_result::kInvalidValue;
  }
  PeerKnots knots;
  // Run on the moved knots, since rounding in the map can make two close knots equal, which has to
  // be refused before construction.
  if (!MakeKnots(degree, n, k, knotValues.data(), multiplicities.data(), closure, knots)) {
    return zilk_result::kInvalidValue;
  }
  TColgp_Array1OfPnt2d poles(1, n);
  for (int i = 0; i < n; ++i) poles.SetValue(i + 1, gp_Pnt2d(points[2 * i], points[2 * i + 1]));
  Handle(Geom2d_BSplineCurve) made;
  // Reads the copied weights, not the exporter's array, because only the copy has followed a
  // reversal.
  if (!weights.empty()) {
    TColStd_Array1OfReal w(1, n);
    for (int i = 0; i < n; ++i) w.SetValue(i + 1, weights[i]);
    made = new Geom2d_BSplineCurve(poles, w, knots.knots, knots.multiplicities, degree,
                                   knots.periodic);
  } else {
    made =
        new Geom2d_BSplineCurve(poles, knots.knots, knots.multiplicities, degree, knots.periodic);
  }
  CloseUnrolled(knots, made);
  out = made;
  return zilk_result::kSuccess;
}

}  // namespace

// By the time the exception is caught, unwinding has already returned the exporter's arrays. Only
// Open CASCADE's own exceptions are turned into a result; others pass through to the caller.
ZILPResult ZILKPeerMakeCurve(ZILKGeometryExporter& exporter, const ZILKIdentifier& curve,
                             ZILKPeerCurve& out) {
  try {
    return MakeCurve(exporter, curve, out);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
}

ZILPResult ZILKPeerMakeSurface(ZILKGeometryExporter& exporter, const ZILKIdentifier& surface,
                               ZILKPeerSurface& out) {
  try {
    // Starts the count of nested offsets at 0; the recursion calls MakeSurface directly, so an
    // exception from any depth arrives at this one catch.
    return MakeSurface(exporter, surface, 0, out);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
}

// `surfaceNativeToPeer` should be the map returned with the peer surface this curve will lie on;
// with another surface's map the control points land in the wrong parameters, and nothing here
// detects it.
ZILPResult ZILKPeerMakePCurve(ZILKGeometryExporter& exporter, const ZILKIdentifier& pcurve,
                              const ZILKPeerMap2& surfaceNativeToPeer,
                              Handle(Geom2d_BSplineCurve) & out,
                              const ZILKPeerMap1& parameterToPeer) {
  try {
    return MakePCurve(exporter, pcurve, surfaceNativeToPeer, parameterToPeer, out);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
}
