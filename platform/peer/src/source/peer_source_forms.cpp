// Forms of Open CASCADE curves, 2D curves and surfaces for the peer's geometry exporter.
#include "source/peer_source_forms.h"

#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <algorithm>
#include <cmath>

#include "dravo/zilk_geometry_exporter.h"

namespace {

using GeoExporter = ZILKGeometryExporter;

// Approximations: continuity, segments and degree that reach tight tolerances on smooth curves.
constexpr int GeokMaxSegments = 200;
// Also the ceiling in both directions of an approximated surface, so a change here affects curves,
// pcurves and surfaces alike.
constexpr int GeokMaxDegree = 14;
// Samples over a range where an exact B-spline form is checked against the curve.
constexpr int GeokSamples = 32;

// Zero, negative, infinite and NaN tolerances all become Precision::Confusion() (NaN fails the >
// 0.0 test), so the approximators below get a positive finite bound; 0.01 passes through
// unchanged.
double GeoTolerance(double tolerance) {
  return tolerance > 0.0 && std::isfinite(tolerance) ? tolerance : Precision::Confusion();
}

// Peels trims nested to any depth. A trimmed curve shares its basis's parameter, so a range given
// for the trimmed curve still names the same points on the result. The handle is taken by value,
// which leaves the caller's own untouched.
Handle(Geom_Curve) GeoBasis(Handle(Geom_Curve) curve) {
  while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve)) curve = trimmed->BasisCurve();
  return curve;
}
Handle(Geom2d_Curve) GeoBasis(Handle(Geom2d_Curve) curve) {
  while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(curve)) {
    curve = trimmed->BasisCurve();
  }
  return curve;
}
// The trim's limits go with it: Bounds() on the result gives the basis's sides, not the trimmed
// ones.
Handle(Geom_Surface) GeoBasis(Handle(Geom_Surface) surface) {
  while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)) {
    surface = trimmed->BasisSurface();
  }
  return surface;
}

// Whether a B-spline form runs through the same points as the curve at the same parameters over
// [first, last] (only rounding apart), and covers exactly that range.
template <class BSpline, class Curve>
bool GeoSameParameter(const BSpline& form, const Curve& curve, double first, double last) {
  // A conversion that threw arrives here as a null handle, so the callers need no check of their
  // own before the approximation.
  if (form.IsNull()) return false;
  const double span = last - first;
  // The slack grows with the parameter: 1e-12 at 0, about 1e-9 at 1000. Without this test a form
  // covering more or less than the range could still match at the samples.
  if (std::fabs(form->FirstParameter() - first) > 1e-12 * (1.0 + std::fabs(first)) ||
      std::fabs(form->LastParameter() - last) > 1e-12 * (1.0 + std::fabs(last))) {
    return false;
  }
  for (int i = 0; i <= GeokSamples; ++i) {
    // The last sample takes `last` itself, since the sum could round to just past the end of the
    // range. Both ends are sampled, 33 points in all.
    const double t = i == GeokSamples ? last : first + span * i / GeokSamples;
    const auto a = form->Value(t), b = curve->Value(t);
    // The distance from the origin, as a default point lies there. It scales the allowance for
    // rounding: a point 1000 away may differ by about 1.1e-9, one at the origin by about 1e-10.
    const double size = 1.0 + a.Distance(decltype(a)());
    if (a.Distance(b) > 1e-12 * size + 1e-10) return false;
  }
  return true;
}

// A curve with no exact form of its own over [first, last]: a B-spline conversion where it keeps
// the parameter, else an approximation in the same parameter within `tolerance`.
ZILPResult GeoNurbsOver(const Handle(Geom_Curve) & curve, double first, double last,
                        double tolerance, PeerCurveForm& form) {
  if (Precision::IsInfinite(first) || Precision::IsInfinite(last) || !std::isfinite(first) ||
      !std::isfinite(last)) {
    return zilk_result::kInvalidValue;
  }
  // The final false turns off periodic adjustment: with a period of 2 pi from 0, a range of [7, 8]
  // stays there instead of moving to about [0.717, 1.717], which GeoSameParameter would reject. An
  // exception from this constructor is caught in PeerCurveFormOf, not here.
  const Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(curve, first, last, true, false);
  Handle(Geom_BSplineCurve) exact;
  try {
    exact = GeomConvert::CurveToBSplineCurve(piece);
  } catch (const Standard_Failure&) {
    exact.Nullify();  // no conversion for this kind: approximated below
  }
  if (GeoSameParameter(exact, curve, first, last)) {
    form.nurbs = exact;
    return zilk_result::kSuccess;
  }
  GeomConvert_ApproxCurve approx(piece, tolerance, GeomAbs_C2, GeokMaxSegments, GeokMaxDegree);
  // The approximator can hold a result that missed the tolerance, so its error is tested too; the
  // negated comparison also turns down a NaN error.
  if (!approx.HasResult() || !(approx.MaxError() <= tolerance)) return zilk_result::kFailure;
  form.nurbs = approx.Curve();
  // Only this path marks the form as approximated, and the deviation recorded is the error
  // reached, not the tolerance asked for.
  form.approximated = true;
  form.deviation = approx.MaxError();
  return zilk_result::kSuccess;
}

}  // namespace

// Strips the trims, then picks the form by the kind of the basis. Lines, circles, ellipses,
// B-splines and Beziers are answered whole, ignoring the range and the tolerance; only the
// remaining kinds use them, through GeoNurbsOver. The result is built in `made` and copied to
// `form` at the end, so a failure leaves the caller's form as it was.
ZILPResult PeerCurveFormOf(const Handle(Geom_Curve) & curve, double first, double last,
                           double tolerance, PeerCurveForm& form) {
  if (curve.IsNull()) return zilk_result::kNullArgument;
  try {
    const Handle(Geom_Curve) basis = GeoBasis(curve);
    PeerCurveForm made;
    ZILPResult result = zilk_result::kSuccess;
    if (auto line = Handle(Geom_Line)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKCurveLine;
      made.point = line->Position().Location();
      made.direction = line->Position().Direction();
    } else if (auto circle = Handle(Geom_Circle)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKCurveCircle;
      made.frame = circle->Position();
      made.radius1 = made.radius2 = circle->Radius();
    } else if (auto ellipse = Handle(Geom_Ellipse)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKCurveEllipse;
      made.frame = ellipse->Position();
      made.radius1 = ellipse->MajorRadius();
      made.radius2 = ellipse->MinorRadius();
    } else if (auto bspline = Handle(Geom_BSplineCurve)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKCurveBSpline;
      // The handle is shared with the source geometry, not copied: changing the poles or knots
      // through the form would change the source curve.
      made.nurbs = bspline;
    } else if (auto bezier = Handle(Geom_BezierCurve)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKCurveBSpline;
      made.nurbs = GeomConvert::CurveToBSplineCurve(bezier);
    } else {
      made.kind = GeoExporter::ZILKCurveBSpline;
      // Parabolas, hyperbolas and offset curves come here, for example. An infinite range is
      // refused in this branch alone; a line accepts one.
      result = GeoNurbsOver(basis, first, last, GeoTolerance(tolerance), made);
    }
    if (result.IsFailure()) return result;
    if (made.kind == GeoExporter::ZILKCurveBSpline && made.nurbs.IsNull()) {
      return zilk_result::kFailure;
    }
    form = made;
    return zilk_result::kSuccess;
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
}

// Unlike PeerCurveFormOf, this answers a B-spline for each kind of pcurve, lines included, limited
// to [first, last]. `nurbs` and `approximated` are written only on success.
ZILPResult PeerPCurveFormOf(const Handle(Geom2d_Curve) & pcurve, double first, double last,
                            double tolerance, Handle(Geom2d_BSplineCurve) & nurbs,
                            bool& approximated) {
  if (pcurve.IsNull()) return zilk_result::kNullArgument;
  // The negated comparison rejects an empty range, a reversed one and NaN at either end.
  if (Precision::IsInfinite(first) || Precision::IsInfinite(last) || !(first < last)) {
    return zilk_result::kInvalidValue;
  }
  try {
    const Handle(Geom2d_Curve) basis = GeoBasis(pcurve);
    // A line becomes a degree 1 B-spline with a pole at each end; multiplicity 2 (degree + 1)
    // makes it start and end on them. With the range as knots the parameter is kept: over [2, 5],
    // t = 3.5 gives the middle of the poles, which is the line's own point at 3.5.
    if (auto line = Handle(Geom2d_Line)::DownCast(basis)) {
      TColgp_Array1OfPnt2d poles(1, 2);
      poles.SetValue(1, line->Value(first));
      poles.SetValue(2, line->Value(last));
      TColStd_Array1OfReal knots(1, 2);
      knots.SetValue(1, first);
      knots.SetValue(2, last);
      TColStd_Array1OfInteger multiplicities(1, 2);
      multiplicities.Init(2);
      nurbs = new Geom2d_BSplineCurve(poles, knots, multiplicities, 1);
      approximated = false;
      return zilk_result::kSuccess;
    }
    // Trimmed without periodic adjustment, as in GeoNurbsOver, so that the piece keeps the
    // caller's parameters.
    const Handle(Geom2d_TrimmedCurve) piece =
        new Geom2d_TrimmedCurve(basis, first, last, true, false);
    Handle(Geom2d_BSplineCurve) exact;
    try {
      exact = Geom2dConvert::CurveToBSplineCurve(piece);
    } catch (const Standard_Failure&) {
      exact.Nullify();  // no conversion for this kind: approximated below
    }
    // Matching shape is not enough. A rational B-spline traces a circular arc exactly but not at a
    // uniform angle, so such a form normally fails here and the arc is approximated in its own
    // parameter.
    if (GeoSameParameter(exact, basis, first, last)) {
      nurbs = exact;
      approximated = false;
      return zilk_result::kSuccess;
    }
    const double bound = GeoTolerance(tolerance);
    Geom2dConvert_ApproxCurve approx(piece, bound, GeomAbs_C2, GeokMaxSegments, GeokMaxDegree);
    if (!approx.HasResult() || !(approx.MaxError() <= bound)) return zilk_result::kFailure;
    nurbs = approx.Curve();
    approximated = true;
    return zilk_result::kSuccess;
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
}

// Turns a length into a step in the surface's parameters, taking the stricter direction. On a
// cylinder of radius 10 with tolerance 0.01, U allows about 0.001 radians and V 0.01, so the
// answer is about 0.001. If the engine throws or gives no usable step, the length itself is
// returned.
double PeerParameterTolerance(const Handle(Geom_Surface) & surface, double tolerance) {
  const double bound = GeoTolerance(tolerance);
  try {
    GeomAdaptor_Surface adaptor(surface);
    const double resolution = std::min(adaptor.UResolution(bound), adaptor.VResolution(bound));
    if (resolution > 0.0 && std::isfinite(resolution)) return resolution;
  } catch (const Standard_Failure&) {
  }
  return bound;
}

namespace {

// The surface's frame and the sense of its first parameter in the data form: the forms are
// right-handed, so on a left-handed frame the angle runs the other way (a = -u).
double GeoAngleSense(const gp_Ax3& frame) {
  return frame.Direct() ? 1.0 : -1.0;
}

// The map reads a = c0 * u + c1 * v and b = c3 * u + c4 * v, with both constant terms zero.
// `forward` is the sign of its determinant: (1, 0, 0, 1) gives 1 and true; a left-handed frame's
// (-1, 0, 0, 1) gives -1 and false.
void GeoSetMap(PeerSurfaceForm& form, double c0, double c1, double c3, double c4) {
  const double map[6] = {c0, c1, 0.0, c3, c4, 0.0};
  std::copy(map, map + 6, form.map);
  form.forward = c0 * c4 - c1 * c3 > 0.0;
}

ZILPResult GeoApproximatedSurface(const Handle(Geom_Surface) & surface, double tolerance,
                                  PeerSurfaceForm& form) {
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  surface->Bounds(u0, u1, v0, v1);
  // The approximation covers the whole surface and takes no range from the caller, so a side
  // without an end cannot be handled.
  if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) ||
      Precision::IsInfinite(v1)) {
    return zilk_result::kInvalidValue;
  }
  GeomConvert_ApproxSurface approx(surface, tolerance, GeomAbs_C1, GeomAbs_C1, GeokMaxDegree,
                                   GeokMaxDegree, GeokMaxSegments, 0);
  if (!approx.HasResult() || !(approx.MaxError() <= tolerance)) return zilk_result::kFailure;
  form.nurbs = approx.Surface();
  form.approximated = true;
  form.deviation = approx.MaxError();
  return zilk_result::kSuccess;
}

}  // namespace

// Works like PeerCurveFormOf: trims off, form chosen by kind, `form` assigned only on success.
// Branches that don't call GeoSetMap leave the map and `forward` at the form's defaults. The
// tolerance matters only for kinds with no branch of their own.
ZILPResult PeerSurfaceFormOf(const Handle(Geom_Surface) & surface, double tolerance,
                             PeerSurfaceForm& form) {
  if (surface.IsNull()) return zilk_result::kNullArgument;
  try {
    const Handle(Geom_Surface) basis = GeoBasis(surface);
    PeerSurfaceForm made;
    if (auto plane = Handle(Geom_Plane)::DownCast(basis)) {
      // The normal answered is the parameters' own (X x Y), which keeps the map the identity on
      // a left-handed frame too.
      const gp_Ax3& frame = plane->Position();
      made.kind = GeoExporter::ZILKSurfacePlane;
      made.origin = frame.Location();
      made.reference = frame.XDirection();
      made.normal = frame.XDirection().Crossed(frame.YDirection());
    } else if (auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(basis)) {
      // b runs along -V, the frame's axis: V is the axis turned.
      const gp_Ax3& frame = cylinder->Position();
      made.kind = GeoExporter::ZILKSurfaceCylinder;
      made.origin = frame.Location();
      made.reference = frame.XDirection();
      made.normal = frame.Direction().Reversed();
      made.radius = cylinder->Radius();
      GeoSetMap(made, GeoAngleSense(frame), 0.0, 0.0, 1.0);
    } else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(basis)) {
      // Open CASCADE's V runs along the slant line, the form's b along the axis.
      const gp_Ax3& frame = cone->Position();
      made.kind = GeoExporter::ZILKSurfaceCone;
      made.origin = frame.Location();
      made.reference = frame.XDirection();
      made.normal = frame.Direction().Reversed();
      made.radius = cone->RefRadius();
      made.semiAngle = cone->SemiAngle();
      // The cosine turns slant length into axial length: at a half angle of 60 degrees, V = 10
      // gives b = 5. It is the same for a negative half angle and stays positive, so the map's
      // sign comes from the frame alone.
      GeoSetMap(made, GeoAngleSense(frame), 0.0, 0.0, std::cos(made.semiAngle));
    } else if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(basis)) {
      const gp_Ax3& frame = sphere->Position();
      made.kind = GeoExporter::ZILKSurfaceSphere;
      made.origin = frame.Location();
      made.reference = frame.XDirection();
      // The axis is kept as it is here and for the torus, where the cylinder and the cone reverse
      // it.
      made.normal = frame.Direction();
      made.radius = sphere->Radius();
      GeoSetMap(made, GeoAngleSense(frame), 0.0, 0.0, 1.0);
    } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(basis)) {
      const gp_Ax3& frame = torus->Position();
      made.kind = GeoExporter::ZILKSurfaceTorus;
      made.origin = frame.Location();
      made.reference = frame.XDirection();
      made.normal = frame.Direction();
      made.majorRadius = torus->MajorRadius();
      made.radius = torus->MinorRadius();
      // The apple is the torus that cuts through itself: radii 3 and 5 (major, minor) give one,
      // while equal radii count as a doughnut.
      made.toroidalType = made.majorRadius < made.radius ? GeoExporter::ZILKTorusApple
                                                         : GeoExporter::ZILKTorusDoughnut;
      GeoSetMap(made, GeoAngleSense(frame), 0.0, 0.0, 1.0);
    } else if (auto revolved = Handle(Geom_SurfaceOfRevolution)::DownCast(basis)) {
      // The form's a is the profile's parameter (Open CASCADE's V), b the angle (its U).
      made.kind = GeoExporter::ZILKSurfaceRevolved;
      made.axis = revolved->Axis();
      made.profile = revolved->BasisCurve();
      // Swapping the two parameters gives a determinant of 0 * 0 - 1 * 1 = -1, so a surface of
      // revolution has `forward` false.
      GeoSetMap(made, 0.0, 1.0, 1.0, 0.0);
    } else if (auto extruded = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKSurfaceExtruded;
      // An extrusion has a direction but no position, so the axis is put through the origin and
      // only its direction carries information.
      made.axis = gp_Ax1(gp_Pnt(), extruded->Direction());
      made.profile = extruded->BasisCurve();
    } else if (auto offset = Handle(Geom_OffsetSurface)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKSurfaceOffset;
      made.distance = offset->Offset();
      // The base is handed over unconverted; it can be of any kind, even trimmed, and needs a
      // PeerSurfaceFormOf call of its own to get a form.
      made.base = offset->BasisSurface();
    } else if (auto bspline = Handle(Geom_BSplineSurface)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKSurfaceBSpline;
      // Shared with the source surface, as for a B-spline curve; the Bezier branch below makes a
      // new object instead.
      made.nurbs = bspline;
    } else if (auto bezier = Handle(Geom_BezierSurface)::DownCast(basis)) {
      made.kind = GeoExporter::ZILKSurfaceBSpline;
      made.nurbs = GeomConvert::SurfaceToBSplineSurface(bezier);
    } else {
      made.kind = GeoExporter::ZILKSurfaceBSpline;
      const ZILPResult result = GeoApproximatedSurface(basis, GeoTolerance(tolerance), made);
      if (result.IsFailure()) return result;
    }
    // Catches a conversion or approximation that returned null without throwing, so that a
    // successful B-spline form has its surface.
    if (made.kind == GeoExporter::ZILKSurfaceBSpline && made.nurbs.IsNull()) {
      return zilk_result::kFailure;
    }
    form = made;
    return zilk_result::kSuccess;
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
}
