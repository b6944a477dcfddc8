// Definition records <-> geometry handles (conventions in geom_records.h).
#include "occt/convert/geom_records.h"

#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ElementarySurface.hxx>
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
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/finite_values.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/surface_geom.h"
#include "occt/geometry/blend_surface.h"

namespace zilkmil {
namespace occt {
namespace {

// A trimmed curve's interval on a basis that is not periodic, brought inside the basis' domain
// where the engine left it past an end by up to its parametric confusion.
template <class Basis>
void ClampToDomain(const Basis& basis, double& low, double& high) {
  // An interval on a periodic basis may cross the seam, such as 6 to 7 on a circle of period 2 pi,
  // so cutting it at the domain's ends would change the curve.
  if (basis.IsPeriodic()) return;
  const double clamped_low = std::max(low, basis.FirstParameter());
  const double clamped_high = std::min(high, basis.LastParameter());
  // An interval lying wholly in the overshoot would shrink to nothing: on a basis over [0, 1], 1
  // to 1 + 1e-10 clamps to 1 and 1. Both values then stay as they were, which keeps low below
  // high.
  if (!(clamped_high > clamped_low)) return;
  low = clamped_low;
  high = clamped_high;
}

// Normalises by hand and answers false instead of raising, because callers use it outside Guarded.
// On false, d is left as it was.
bool ToDir(const ZILKMILVector& v, gp_Dir& d) {
  if (!Finite(v)) return false;
  double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  ZILKMILVector u = v;
  if (!std::isfinite(n)) {
    // Components so large that their squares overflow: scaled down first, or the engine's
    // direction would be built from a zero vector (and throw outside any guard).
    const double m = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    // The largest component becomes 1 in size, so the new length lies between 1 and sqrt(3):
    // (1e200, 0, 0) squares to infinity, but scales to (1, 0, 0) with length 1.
    u = {v.x / m, v.y / m, v.z / m};
    n = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  }
  // Catches the zero vector and also components so small that their squares vanish: (1e-170, 0, 0)
  // has a computed length of 0.
  if (!(n > gp::Resolution())) return false;
  d = gp_Dir(u.x / n, u.y / n, u.z / n);
  return true;
}

// Makes no test of its own; callers check the vector with Finite first, directly or through
// ToFrame.
gp_Pnt ToPnt(const ZILKMILVector& v) {
  return gp_Pnt(v.x, v.y, v.z);
}
ZILKMILVector ToVec(const gp_XYZ& p) {
  return {p.X(), p.Y(), p.Z()};
}

// The right-handed frame of a basis record; false for a zero axis or a reference along it.
bool ToFrame(const ZILKMILDualAxisDef& basis, gp_Ax2& frame) {
  gp_Dir n;
  if (!Finite(basis.location) || !ToDir(basis.axis, n) || !Finite(basis.ref_direction))
    return false;
  const gp_XYZ d(basis.ref_direction.x, basis.ref_direction.y, basis.ref_direction.z);
  // Takes away the reference's part along the axis, leaving the perpendicular rest: axis (0, 0, 1)
  // and reference (1, 0, 1) have the dot product 1 and give (1, 0, 0).
  const gp_XYZ x = d - n.XYZ() * d.Dot(n.XYZ());
  // The limit grows with references longer than 1 and stays at 1e-9 for shorter ones. A reference
  // of length 1000 needs a perpendicular part above 1e-6, and one of length 1e-10 is refused even
  // when it is perpendicular.
  if (!(x.Modulus() > 1.0e-9 * std::max(1.0, d.Modulus()))) return false;
  // x is longer than 1e-9 here, so gp_Dir can normalise it without raising. That matters because
  // this runs outside Guarded.
  frame = gp_Ax2(ToPnt(basis.location), n, gp_Dir(x));
  return true;
}

// The basis of an engine frame: the axis is X ^ Y, so a left-handed frame reads as the
// right-handed one with the same x and y directions.
ZILKMILDualAxisDef FromFrame(const gp_Ax3& frame) {
  ZILKMILDualAxisDef basis;
  basis.location = ToVec(frame.Location().XYZ());
  // For a left-handed frame this is the opposite of the engine's main direction: x (1, 0, 0) and y
  // (0, -1, 0) give (0, 0, -1). The handedness itself is not recorded; GetElementarySurface is the
  // reader that keeps it.
  basis.axis = ToVec(frame.XDirection().Crossed(frame.YDirection()).XYZ());
  basis.ref_direction = ToVec(frame.XDirection().XYZ());
  return basis;
}

// Stricter than finiteness alone: zero, negative values, NaN and infinities all fail.
bool Positive(double r) {
  return std::isfinite(r) && r > 0.0;
}

// Knots and multiplicities from a record; false when malformed.
bool ReadKnots(int n, const double* knot, const int* mult, int degree, TColStd_Array1OfReal& knots,
               TColStd_Array1OfInteger& mults, int& sum) {
  // On success `sum` is the length of the full knot vector, which FormOf compares with the vertex
  // count. Two knots of multiplicity 4 give 8, as a cubic with four vertices needs. On failure the
  // output arrays may be partly filled and must not be used.
  if (n < 2 || !knot || !mult) return false;
  knots.Resize(1, n, false);
  mults.Resize(1, n, false);
  sum = 0;
  for (int i = 0; i < n; ++i) {
    // A knot may be repeated degree + 1 times at most, the multiplicity of a clamped end.
    if (!std::isfinite(knot[i]) || mult[i] < 1 || mult[i] > degree + 1) return false;
    // Values must rise strictly, since a repeated knot is expressed by its multiplicity and not by
    // a second entry.
    if (i > 0 && !(knot[i] > knot[i - 1])) return false;
    // The record counts from 0 and the engine's arrays from 1.
    knots(i + 1) = knot[i];
    mults(i + 1) = mult[i];
    sum += mult[i];
  }
  return true;
}

// Distinct knots and multiplicities of a full knot vector.
void SplitKnotVector(int count, const double* flat, std::vector<double>& knots,
                     std::vector<int>& mults) {
  // Appends to the two vectors, so they must come in empty. The flat vector 0 0 0 1 1 1 becomes
  // knots 0 1 with multiplicities 3 3.
  for (int i = 0; i < count; ++i) {
    // Each entry is compared with the first copy of its group, so small differences cannot add up
    // along a run. The tolerance is 1e-12 up to magnitude 1 and relative beyond it, so 1e-9 at a
    // knot of 1000. A knot that falls back by more than this starts a new group, which ReadKnots
    // then refuses as not rising.
    if (!knots.empty() &&
        std::abs(flat[i] - knots.back()) <= 1.0e-12 * std::max(1.0, std::abs(flat[i]))) {
      ++mults.back();
    } else {
      knots.push_back(flat[i]);
      mults.push_back(1);
    }
  }
}

// Which periodic form a definition is in: the engine's (no repeated vertices) or clamped.
enum class PeriodicForm { kNone, kEngine, kClamped, kBad };

// Tells the forms apart by counting. With degree 3 and four vertices, five single knots sum to 5
// and 5 - 1 = 4 is the engine's periodic form, while end multiplicities 4 and 4 sum to 8 = 4 + 3 +
// 1, the clamped form.
PeriodicForm FormOf(bool periodic, int n_vertices, int sum, int last_mult, int degree) {
  if (!periodic) return sum == n_vertices + degree + 1 ? PeriodicForm::kNone : PeriodicForm::kBad;
  // The engine's periodic form has end multiplicities of at most the degree.
  if (sum - last_mult == n_vertices && last_mult <= degree) return PeriodicForm::kEngine;
  // A clamped vector also satisfies sum - last_mult == n_vertices, as in 8 - 4 = 4, so it is the
  // limit on last_mult in the test above that sends it here. Callers must still check that its end
  // vertices meet.
  if (sum == n_vertices + degree + 1) return PeriodicForm::kClamped;
  return PeriodicForm::kBad;
}

// Serves 2D and 3D curves alike. It fills the knots, counts and flags, while the vertices and
// vertex_dim are left to the caller, because their packing depends on the space.
template <class Curve>
void WriteKnots(const Handle(Curve) & c, BSplineCurveData& data) {
  data.knot.resize(static_cast<size_t>(c->NbKnots()));
  data.knot_mult.resize(static_cast<size_t>(c->NbKnots()));
  for (int i = 1; i <= c->NbKnots(); ++i) {
    // The engine numbers its knots from 1, the vectors from 0.
    data.knot[static_cast<size_t>(i - 1)] = c->Knot(i);
    data.knot_mult[static_cast<size_t>(i - 1)] = c->Multiplicity(i);
  }
  data.def.degree = c->Degree();
  data.def.n_vertices = c->NbPoles();
  data.def.n_knots = c->NbKnots();
  data.def.is_periodic = c->IsPeriodic() ? 1 : 0;
  data.def.is_closed = c->IsClosed() ? 1 : 0;
  data.def.is_rational = c->IsRational() ? 1 : 0;
}

// Lets GetLine, GetCircle and GetEllipse answer for a trimmed curve with the data of the curve
// beneath. The interval is dropped on this path and has to be read with GetTrimCurve.
Handle(Geom_Curve) Basis(const Handle(Geom_Curve) & c) {
  Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c);
  return t.IsNull() ? c : t->BasisCurve();
}

// Takes off a rectangular trim, so that a trimmed plane is classified and read as its plane. The
// trim's bounds are not reported.
Handle(Geom_Surface) Basis(const Handle(Geom_Surface) & s) {
  Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s);
  return t.IsNull() ? s : t->BasisSurface();
}

// Gives a null handle both for a blend and for another surface type, so a getter needs a single
// IsNull test. A blend is held back whatever engine surface its holder carries, because GetBlend
// answers for it.
template <class T>
Handle(T) SurfaceAs(const SurfaceGeom& g) {
  if (g.IsBlend()) return Handle(T)();
  return Handle(T)::DownCast(Basis(g.Surface()));
}

}  // namespace

// ---- Records to geometry ----------------------------------------------------------------------

Status MakeLine(const ZILKMILLineDef& def, CurveRef& curve) {
  // The direction is normalised, so the line's parameter measures length: with direction (0, 0,
  // 5), parameter 5 lies five units from the location, not twenty-five.
  gp_Dir d;
  if (!Finite(def.location) || !ToDir(def.direction, d)) return Status::kDegenerate;
  return Guarded([&]() {
    curve = CurveGeom::Make(new Geom_Line(ToPnt(def.location), d));
    return Status::kOk;
  });
}

// Parameter 0 lies at the location plus radius times the frame's x direction, so ref_direction
// sets where the circle starts as well as its plane's orientation.
Status MakeCircle(const ZILKMILCircleDef& def, CurveRef& curve) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame) || !Positive(def.radius)) return Status::kDegenerate;
  return Guarded([&]() {
    curve = CurveGeom::Make(new Geom_Circle(frame, def.radius));
    return Status::kOk;
  });
}

Status MakeEllipse(const ZILKMILEllipseDef& def, CurveRef& curve) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame) || !Positive(def.minor_radius) || !Positive(def.major_radius)) {
    return Status::kDegenerate;
  }
  // The engine demands a major radius not below the minor one. Equal radii pass, and swapping them
  // here would turn the ellipse by a quarter, so the record is refused instead.
  if (def.minor_radius > def.major_radius) return Status::kBadArgument;
  return Guarded([&]() {
    curve = CurveGeom::Make(new Geom_Ellipse(frame, def.major_radius, def.minor_radius));
    return Status::kOk;
  });
}

namespace {

// Builds a 3D (dim3 = true) or 2D B-spline from a record.
template <class CurveT, class PntArray, int kSpace>
Status BuildBSpline(const ZILKMILBSplCrvDef& def, Handle(CurveT) & out) {
  // Weights are taken as present when either the flag or the vertex dimension says so. In space a
  // dimension of 4 is rational even with the flag at 0.
  const bool rational = def.is_rational != 0 || def.vertex_dim == kSpace + 1;
  if (def.vertex_dim != kSpace && def.vertex_dim != kSpace + 1) return Status::kBadArgument;
  // The opposite mismatch, a rational flag without room for a weight, cannot be read and is
  // refused.
  if (rational && def.vertex_dim != kSpace + 1) return Status::kBadArgument;
  if (def.degree < 1 || def.n_vertices < 2 || !def.vertex) return Status::kBadArgument;
  // The bounds 1 to 2 are placeholders; ReadKnots resizes both arrays to the record's knot count.
  TColStd_Array1OfReal knots(1, 2);
  TColStd_Array1OfInteger mults(1, 2);
  int sum = 0;
  if (!ReadKnots(def.n_knots, def.knot, def.knot_mult, def.degree, knots, mults, sum)) {
    return Status::kBadArgument;
  }
  const PeriodicForm form =
      FormOf(def.is_periodic != 0, def.n_vertices, sum, mults(mults.Upper()), def.degree);
  if (form == PeriodicForm::kBad) return Status::kBadArgument;
  PntArray poles(1, def.n_vertices);
  TColStd_Array1OfReal weights(1, def.n_vertices);
  const int dim = def.vertex_dim;
  for (int i = 0; i < def.n_vertices; ++i) {
    // The index is widened before multiplying, so a large vertex count cannot overflow int.
    const double* v = def.vertex + static_cast<size_t>(i) * static_cast<size_t>(dim);
    // Rational vertices come multiplied by their weight, but the engine takes point and weight
    // apart: (2, 4, 6, 2) is the point (1, 2, 3) with weight 2. Without weights, w = 1 leaves the
    // coordinates unchanged.
    const double w = rational ? v[kSpace] : 1.0;
    // A zero weight would divide by zero below, and the engine accepts positive weights only.
    if (!std::isfinite(w) || !(w > 0.0)) return Status::kBadArgument;
    for (int k = 0; k < kSpace; ++k) {
      if (!std::isfinite(v[k])) return Status::kBadArgument;
    }
    // The pole type differs between the two spaces, so the choice is made at compile time and the
    // branch that does not fit is dropped.
    if constexpr (kSpace == 3) {
      poles(i + 1) = gp_Pnt(v[0] / w, v[1] / w, v[2] / w);
    } else {
      poles(i + 1) = gp_Pnt2d(v[0] / w, v[1] / w);
    }
    weights(i + 1) = w;
  }
  // A curve declared periodic in clamped form must start and end at the same point. The
  // default-built point is the origin, so the tolerance is 1e-9 times the first pole's distance
  // from it, and at least 1e-9: a first pole 1000 away allows a gap of 1e-6.
  if (form == PeriodicForm::kClamped &&
      poles(1).Distance(poles(def.n_vertices)) >
          1.0e-9 * std::max(1.0, poles(1).Distance(std::decay_t<decltype(poles(1))>()))) {
    return Status::kBadPeriodicity;
  }
  return Guarded([&]() {
    const bool periodic = form == PeriodicForm::kEngine;
    // A closed clamped curve stays clamped: the engine's periodic form would reshape it.
    if (rational) {
      out = new CurveT(poles, weights, knots, mults, def.degree, periodic);
    } else {
      out = new CurveT(poles, knots, mults, def.degree, periodic);
    }
    return Status::kOk;
  });
}

}  // namespace

// Three components are ambiguous, and the flag decides: rational means a plane point with its
// weight, otherwise they are a point in space.
bool IsPlanarRecord(const ZILKMILBSplCrvDef& def) {
  return def.is_rational != 0 ? def.vertex_dim == 3 : def.vertex_dim == 2;
}

Status MakeBSplineCurve(const ZILKMILBSplCrvDef& def, CurveRef& curve) {
  if (IsPlanarRecord(def)) {
    // A planar curve is kept as the curve in z = 0 (x the u, y the v of a parameter plane): its
    // vertices gain a zero z before the weight.
    if (def.degree < 1 || def.n_vertices < 2 || !def.vertex) return Status::kBadArgument;
    // The tests above come before BuildBSpline's own because the vertices are already read here.
    const int dim = def.vertex_dim;
    std::vector<double> lifted;
    lifted.reserve(static_cast<size_t>(def.n_vertices) * static_cast<size_t>(dim + 1));
    for (int i = 0; i < def.n_vertices; ++i) {
      const double* v = def.vertex + static_cast<size_t>(i) * static_cast<size_t>(dim);
      // (u, v) becomes (u, v, 0), and (wu, wv, w) becomes (wu, wv, 0, w). The zero needs no
      // weight, since it stays zero when divided by w.
      lifted.insert(lifted.end(), {v[0], v[1], 0.0});
      if (dim == 3) lifted.push_back(v[2]);
    }
    // The copy shares the knot arrays with the caller's record and replaces the vertices alone.
    // `lifted` has to live until the call below returns.
    ZILKMILBSplCrvDef spatial = def;
    spatial.vertex_dim = dim + 1;
    spatial.vertex = lifted.data();
    // Goes one level deep: the lifted record has three components without the rational flag or
    // four with it, and neither counts as planar.
    return MakeBSplineCurve(spatial, curve);
  }
  Handle(Geom_BSplineCurve) c;
  const Status status = BuildBSpline<Geom_BSplineCurve, TColgp_Array1OfPnt, 3>(def, c);
  // The caller's reference changes on success only.
  if (status == Status::kOk) curve = CurveGeom::Make(c);
  return status;
}

// Takes two components, or three with the weight last. Unlike IsPlanarRecord, three components
// count as rational here even when the flag is 0, because there is no third coordinate they could
// mean.
Status MakeBSplinePCurve(const ZILKMILBSplCrvDef& def, PCurveRef& pcurve) {
  Handle(Geom2d_BSplineCurve) c;
  const Status status = BuildBSpline<Geom2d_BSplineCurve, TColgp_Array1OfPnt2d, 2>(def, c);
  if (status == Status::kOk) pcurve = PCurveGeom::Make(c);
  return status;
}

Status MakeBSplineCurveFromKnotVector(int dim, int order, int n, const double* vertices,
                                      const double* knots, bool periodic, CurveRef& curve) {
  if ((dim != 3 && dim != 4) || order < 2 || n < 2 || !vertices || !knots) {
    return Status::kBadArgument;
  }
  ZILKMILBSplCrvDef def;
  // Order counts the vertices that act on one span, one more than the degree: order 4 is a cubic.
  def.degree = order - 1;
  def.n_vertices = n;
  def.vertex_dim = dim;
  def.is_rational = dim == 4 ? 1 : 0;
  // The record's pointer is not const, but MakeBSplineCurve only reads through it, so the caller's
  // array is left alone.
  def.vertex = const_cast<double*>(vertices);
  def.is_periodic = periodic ? 1 : 0;
  std::vector<double> distinct;
  std::vector<int> mults;
  // A periodic vector whose first two knots differ is the unwrapped vector less its first
  // `degree` knots and its last one: its first entry is the period's start (the last copy of that
  // knot) and entry n the period's end, which ends that many copies of it as the start has. Only
  // entries 0 to n are read; the rest repeat them by the period.
  if (periodic && !(knots[1] == knots[0])) {
    int seam = 1;  // copies of the period's end among entries up to n
    while (seam < n && knots[n - seam] == knots[n]) ++seam;
    // More copies than the degree would not be the engine's periodic form, and a period must have
    // a positive length.
    if (seam > def.degree || !(knots[n] > knots[0])) return Status::kBadArgument;
    SplitKnotVector(n + 1, knots, distinct, mults);
    // The entries hold one copy of the start, yet both ends of a period need the same
    // multiplicity. For 0 1 2 3 4 5 5 the multiplicities become 2 1 1 1 1 2 with sum 8, and 8 - 2
    // = 6 vertices, which FormOf takes as the engine's form.
    mults.front() = seam;
  } else {
    // A full vector cannot have fewer vertices than the order; the periodic branch above has no
    // such limit.
    if (n < order) return Status::kBadArgument;
    // Otherwise the full vector of n + order knots; a periodic one must then be the closed,
    // clamped form (its ends meet), which stays clamped.
    SplitKnotVector(n + order, knots, distinct, mults);
  }
  // The record points into these local vectors, so they must not change or go away before
  // MakeBSplineCurve returns.
  def.n_knots = static_cast<int>(distinct.size());
  def.knot = distinct.data();
  def.knot_mult = mults.data();
  return MakeBSplineCurve(def, curve);
}

Status MakeTrimCurve(const CurveRef& basis, double low, double high, CurveRef& curve) {
  if (!basis || !std::isfinite(low) || !std::isfinite(high)) return Status::kBadArgument;
  if (!(high > low)) return Status::kBadArgument;
  const Handle(Geom_Curve)& c = basis->Curve();
  // A periodic basis takes any rising interval, also one across its seam. Other bases allow an
  // overshoot of kTrimDomainTolerance at either end, and GetTrimCurve cuts such an overshoot off
  // again when reading.
  if (!c->IsPeriodic() && (low < c->FirstParameter() - kTrimDomainTolerance ||
                           high > c->LastParameter() + kTrimDomainTolerance)) {
    return Status::kOutOfDomain;
  }
  return Guarded([&]() {
    curve = CurveGeom::Make(new Geom_TrimmedCurve(c, low, high));
    return Status::kOk;
  });
}

// The frame is right-handed, so the plane's normal is the record's axis and u runs along the
// projected reference.
Status MakePlane(const ZILKMILPlaneDef& def, SurfaceRef& surface) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame)) return Status::kDegenerate;
  return Guarded([&]() {
    surface = SurfaceGeom::Make(new Geom_Plane(gp_Ax3(frame)));
    return Status::kOk;
  });
}

// The axis joins the poles, and the reference direction fixes where the longitude starts.
Status MakeSphere(const ZILKMILSphereDef& def, SurfaceRef& surface) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame) || !Positive(def.radius)) return Status::kDegenerate;
  return Guarded([&]() {
    surface = SurfaceGeom::Make(new Geom_SphericalSurface(gp_Ax3(frame), def.radius));
    return Status::kOk;
  });
}

// The location marks height 0 and not an end, since the surface is unbounded along its axis.
Status MakeCylinder(const ZILKMILCylinderDef& def, SurfaceRef& surface) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame) || !Positive(def.radius)) return Status::kDegenerate;
  return Guarded([&]() {
    surface = SurfaceGeom::Make(new Geom_CylindricalSurface(gp_Ax3(frame), def.radius));
    return Status::kOk;
  });
}

Status MakeCone(const ZILKMILConeDef& def, SurfaceRef& surface) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame)) return Status::kDegenerate;
  // A radius of 0 is allowed, unlike for the other round surfaces: it puts the apex at the
  // location.
  if (!std::isfinite(def.radius) || def.radius < 0.0) return Status::kBadArgument;
  // An angle of 0 would be a cylinder and one of pi/2 a plane, so both ends are shut out with a
  // margin of 1e-12. The angle is positive here, so the cone widens along the axis: radius 1 and
  // pi/4 give radius 3 at height 2.
  if (!(def.half_angle > 1.0e-12) || !(def.half_angle < M_PI / 2 - 1.0e-12))
    return Status::kBadArgument;
  return Guarded([&]() {
    // The engine takes the angle before the radius. Both are doubles, so a swap would compile.
    surface = SurfaceGeom::Make(new Geom_ConicalSurface(gp_Ax3(frame), def.half_angle, def.radius));
    return Status::kOk;
  });
}

Status MakeTorus(const ZILKMILTorusDef& def, SurfaceRef& surface) {
  gp_Ax2 frame;
  if (!ToFrame(def.basis, frame) || !Positive(def.minor_radius)) return Status::kDegenerate;
  // Answered apart from a bad minor radius, which is kDegenerate. The two radii are not compared
  // with each other here.
  if (!Positive(def.major_radius)) return Status::kUnsupported;
  return Guarded([&]() {
    surface = SurfaceGeom::Make(
        new Geom_ToroidalSurface(gp_Ax3(frame), def.major_radius, def.minor_radius));
    return Status::kOk;
  });
}

Status MakeSwept(const ZILKMILSweptSurfaceDef& def, const CurveRef& profile, SurfaceRef& surface) {
  gp_Dir d;
  if (!profile) return Status::kBadArgument;
  // ToDir normalises, so the length of the record's direction has no effect: (0, 0, 10) and (0, 0,
  // 1) give the same surface, with v measuring length.
  if (!ToDir(def.direction, d)) return Status::kDegenerate;
  return Guarded([&]() {
    surface = SurfaceGeom::Make(new Geom_SurfaceOfLinearExtrusion(profile->Curve(), d));
    return Status::kOk;
  });
}

Status MakeSpun(const ZILKMILSpunSurfaceDef& def, const CurveRef& profile, SurfaceRef& surface) {
  gp_Dir d;
  if (!profile || !Finite(def.axis_point)) return Status::kBadArgument;
  if (!ToDir(def.axis_direction, d)) return Status::kDegenerate;
  return Guarded([&]() {
    // The axis needs no reference direction, since the angle is counted from the profile itself.
    surface = SurfaceGeom::Make(
        new Geom_SurfaceOfRevolution(profile->Curve(), gp_Ax1(ToPnt(def.axis_point), d)));
    return Status::kOk;
  });
}

Status MakeOffset(const ZILKMILOffsetSurfaceDef& def, const SurfaceRef& base, SurfaceRef& surface) {
  // The sign of the distance chooses the side along the base's normal, so negative values pass.
  if (!base || !std::isfinite(def.distance)) return Status::kBadArgument;
  // Refused before base->Surface() is used, so a blend is not offset through the engine surface it
  // carries.
  if (base->IsBlend()) return Status::kUnsupported;
  return Guarded([&]() {
    surface = SurfaceGeom::Make(new Geom_OffsetSurface(base->Surface(), def.distance));
    return Status::kOk;
  });
}

Status MakeBSplineSurface(const ZILKMILBSplSrfDef& def, SurfaceRef& surface) {
  // Follows the rule of the curves: four components mean a weight even without the flag, and the
  // flag without a fourth component is refused.
  const bool rational = def.is_rational != 0 || def.vertex_dim == 4;
  if (def.vertex_dim != 3 && def.vertex_dim != 4) return Status::kBadArgument;
  if (rational && def.vertex_dim != 4) return Status::kBadArgument;
  if (def.u_degree < 1 || def.v_degree < 1 || def.n_u_vertices < 2 || def.n_v_vertices < 2 ||
      !def.vertex) {
    return Status::kBadArgument;
  }
  TColStd_Array1OfReal uk(1, 2), vk(1, 2);
  TColStd_Array1OfInteger um(1, 2), vm(1, 2);
  int u_sum = 0;
  int v_sum = 0;
  if (!ReadKnots(def.n_u_knots, def.u_knot, def.u_knot_mult, def.u_degree, uk, um, u_sum) ||
      !ReadKnots(def.n_v_knots, def.v_knot, def.v_knot_mult, def.v_degree, vk, vm, v_sum)) {
    return Status::kBadArgument;
  }
  // The two directions are classified independently, so one may be periodic while the other is
  // open.
  const PeriodicForm uf =
      FormOf(def.is_u_periodic != 0, def.n_u_vertices, u_sum, um(um.Upper()), def.u_degree);
  const PeriodicForm vf =
      FormOf(def.is_v_periodic != 0, def.n_v_vertices, v_sum, vm(vm.Upper()), def.v_degree);
  if (uf == PeriodicForm::kBad || vf == PeriodicForm::kBad) return Status::kBadArgument;
  TColgp_Array2OfPnt poles(1, def.n_u_vertices, 1, def.n_v_vertices);
  TColStd_Array2OfReal weights(1, def.n_u_vertices, 1, def.n_v_vertices);
  for (int i = 0; i < def.n_u_vertices; ++i) {
    for (int j = 0; j < def.n_v_vertices; ++j) {
      // The v index runs fastest. With three vertices along v and four components, vertex (1, 2)
      // is number 1 * 3 + 2 = 5 and starts at double 20.
      const double* v =
          def.vertex + (static_cast<size_t>(i) * static_cast<size_t>(def.n_v_vertices) +
                        static_cast<size_t>(j)) *
                           static_cast<size_t>(def.vertex_dim);
      const double w = rational ? v[3] : 1.0;
      if (!std::isfinite(w) || !(w > 0.0) || !std::isfinite(v[0]) || !std::isfinite(v[1]) ||
          !std::isfinite(v[2])) {
        return Status::kBadArgument;
      }
      // Coordinates are divided by the weight as in BuildBSpline, since the record holds them
      // multiplied.
      poles(i + 1, j + 1) = gp_Pnt(v[0] / w, v[1] / w, v[2] / w);
      weights(i + 1, j + 1) = w;
    }
  }
  // Compares the first and last row of poles across the other direction and stops at the first
  // pair too far apart. The tolerance is relative to the pole's distance from the origin, and at
  // least 1e-9.
  auto ends_meet = [&](bool along_u) {
    const int n = along_u ? def.n_u_vertices : def.n_v_vertices;
    const int m = along_u ? def.n_v_vertices : def.n_u_vertices;
    for (int k = 1; k <= m; ++k) {
      const gp_Pnt& a = along_u ? poles(1, k) : poles(k, 1);
      const gp_Pnt& b = along_u ? poles(n, k) : poles(k, n);
      if (a.Distance(b) > 1.0e-9 * std::max(1.0, a.XYZ().Modulus())) return false;
    }
    return true;
  };
  // Asked for the clamped form alone: the engine's periodic form does not repeat the first row, so
  // its first and last rows normally differ.
  if ((uf == PeriodicForm::kClamped && !ends_meet(true)) ||
      (vf == PeriodicForm::kClamped && !ends_meet(false))) {
    return Status::kBadPeriodicity;
  }
  return Guarded([&]() {
    // A clamped direction is built as not periodic although the record says periodic, which keeps
    // its knots and poles as given.
    const bool up = uf == PeriodicForm::kEngine;
    const bool vp = vf == PeriodicForm::kEngine;
    Handle(Geom_BSplineSurface) s =
        rational
            ? new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, def.u_degree, def.v_degree,
                                      up, vp)
            : new Geom_BSplineSurface(poles, uk, vk, um, vm, def.u_degree, def.v_degree, up, vp);
    surface = SurfaceGeom::Make(s);
    return Status::kOk;
  });
}

Status MakeBSplineSurfaceFromKnotVectors(int dim, int u_order, int v_order, int nu, int nv,
                                         const double* vertices, const double* u_knots,
                                         const double* v_knots, bool u_periodic, bool v_periodic,
                                         SurfaceRef& surface) {
  if ((dim != 3 && dim != 4) || u_order < 2 || v_order < 2 || nu < u_order || nv < v_order ||
      !vertices || !u_knots || !v_knots) {
    return Status::kBadArgument;
  }
  std::vector<double> uk, vk;
  std::vector<int> um, vm;
  // Reads nu + u_order and nv + v_order knots even when a direction is periodic. The
  // multiplicities then add up to vertices + degree + 1, so FormOf can take a periodic direction
  // as clamped only, and its end rows must meet.
  SplitKnotVector(nu + u_order, u_knots, uk, um);
  SplitKnotVector(nv + v_order, v_knots, vk, vm);
  ZILKMILBSplSrfDef def;
  def.u_degree = u_order - 1;
  def.v_degree = v_order - 1;
  def.n_u_vertices = nu;
  def.n_v_vertices = nv;
  def.vertex_dim = dim;
  def.is_rational = dim == 4 ? 1 : 0;
  // The cast serves the record's pointer type; MakeBSplineSurface reads the vertices without
  // writing to them.
  def.vertex = const_cast<double*>(vertices);
  def.n_u_knots = static_cast<int>(uk.size());
  def.n_v_knots = static_cast<int>(vk.size());
  // These pointers refer to the local vectors, which have to stay unchanged until the call below
  // returns.
  def.u_knot = uk.data();
  def.v_knot = vk.data();
  def.u_knot_mult = um.data();
  def.v_knot_mult = vm.data();
  def.is_u_periodic = u_periodic ? 1 : 0;
  def.is_v_periodic = v_periodic ? 1 : 0;
  return MakeBSplineSurface(def, surface);
}

Status MakeBlend(const ZILKMILBlendSurfDef& def, const SurfaceRef& support_1,
                 const SurfaceRef& support_2, const CurveRef& spine, SurfaceRef& surface) {
  // The references are tested here, while the radii and the range are handed to MakeBlendSurface
  // as they are.
  if (!support_1 || !support_2 || !spine) return Status::kBadArgument;
  BlendRecord record;
  record.support1 = support_1;
  record.support2 = support_2;
  record.spine = spine;
  record.radius1 = def.radius_1;
  record.radius2 = def.radius_2;
  record.u_low = def.range_1;
  record.u_high = def.range_2;
  return MakeBlendSurface(record, kBlendApproximationTolerance, surface);
}

Status GetBlend(const SurfaceGeom& surface, SurfaceRef& support_1, SurfaceRef& support_2,
                CurveRef& spine, ZILKMILBlendSurfDef& def) {
  // The values come from the record kept with the surface, not from measuring its engine surface.
  // A null record means the surface is no blend, and the outputs then stay untouched.
  const BlendRecord* b = surface.Blend();
  if (!b) return Status::kUnsupported;
  support_1 = b->support1;
  support_2 = b->support2;
  spine = b->spine;
  def.range_1 = b->u_low;
  def.range_2 = b->u_high;
  def.radius_1 = b->radius1;
  def.radius_2 = b->radius2;
  return Status::kOk;
}

// ---- Geometry to records ----------------------------------------------------------------------

int CurveClass(const CurveGeom& curve) {
  // A trimmed curve answers as trimmed and not as its basis, unlike surfaces in SurfaceClass.
  // GetTrimCurve then gives the basis, which can be classified in turn.
  const Handle(Geom_Curve)& c = curve.Curve();
  if (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) return kClassTrimmedCurve;
  if (c->IsKind(STANDARD_TYPE(Geom_Line))) return kClassLine;
  if (c->IsKind(STANDARD_TYPE(Geom_Circle))) return kClassCircle;
  if (c->IsKind(STANDARD_TYPE(Geom_Ellipse))) return kClassEllipse;
  // B-splines, Bezier curves, and the engine's other curves (read back as B-splines).
  return kClassBSplineCurve;
}

int SurfaceClass(const SurfaceGeom& surface) {
  // Must come before the look at the engine type, or a blend would answer with the class of the
  // surface that stands for it.
  if (surface.IsBlend()) return kClassBlendSurface;
  const Handle(Geom_Surface) s = Basis(surface.Surface());
  if (s->IsKind(STANDARD_TYPE(Geom_Plane))) return kClassPlane;
  if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface))) return kClassCylinder;
  if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface))) return kClassCone;
  if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface))) return kClassSphere;
  if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) return kClassTorus;
  if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface))) return kClassOffsetSurface;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) return kClassSweptSurface;
  if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution))) return kClassSpunSurface;
  return kClassBSplineSurface;
}

Status GetLine(const CurveGeom& curve, ZILKMILLineDef& def) {
  // Answers for a trimmed line too, without its interval. The direction comes back with unit
  // length, whatever length MakeLine was given.
  Handle(Geom_Line) c = Handle(Geom_Line)::DownCast(Basis(curve.Curve()));
  if (c.IsNull()) return Status::kUnsupported;
  def.location = ToVec(c->Position().Location().XYZ());
  def.direction = ToVec(c->Position().Direction().XYZ());
  return Status::kOk;
}

Status GetCircle(const CurveGeom& curve, ZILKMILCircleDef& def) {
  Handle(Geom_Circle) c = Handle(Geom_Circle)::DownCast(Basis(curve.Curve()));
  if (c.IsNull()) return Status::kUnsupported;
  // The curve's frame is right-handed, so turning it into a gp_Ax3 for FromFrame leaves the axis
  // as it was.
  def.basis = FromFrame(gp_Ax3(c->Position()));
  def.radius = c->Radius();
  return Status::kOk;
}

Status GetEllipse(const CurveGeom& curve, ZILKMILEllipseDef& def) {
  Handle(Geom_Ellipse) c = Handle(Geom_Ellipse)::DownCast(Basis(curve.Curve()));
  if (c.IsNull()) return Status::kUnsupported;
  def.basis = FromFrame(gp_Ax3(c->Position()));
  def.major_radius = c->MajorRadius();
  def.minor_radius = c->MinorRadius();
  return Status::kOk;
}

Status GetBSplineCurve(const CurveGeom& curve, BSplineCurveData& data) {
  return Guarded([&]() {
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(curve.Curve());
    if (c.IsNull()) {
      // Other curves are converted over their own range. A trimmed curve is not unwrapped here, so
      // the result covers its interval and not the whole basis. An unbounded curve, such as a full
      // line, has no B-spline form.
      const Handle(Geom_Curve)& g = curve.Curve();
      if (Precision::IsInfinite(g->FirstParameter()) || Precision::IsInfinite(g->LastParameter())) {
        return Status::kUnsupported;
      }
      c = GeomConvert::CurveToBSplineCurve(g);
    }
    if (c.IsNull()) return Status::kUnsupported;
    BSplineCurveData local;
    WriteKnots(c, local);
    // Weights are written only for a rational curve, and vertex_dim tells readers which packing
    // they have.
    const int dim = c->IsRational() ? 4 : 3;
    local.def.vertex_dim = dim;
    local.vertex.reserve(static_cast<size_t>(c->NbPoles() * dim));
    for (int i = 1; i <= c->NbPoles(); ++i) {
      const gp_Pnt p = c->Pole(i);
      const double w = c->Weight(i);
      if (dim == 4) {
        // Undoes the division in BuildBSpline: the pole (1, 2, 3) with weight 2 is written as (2,
        // 4, 6, 2).
        local.vertex.insert(local.vertex.end(), {p.X() * w, p.Y() * w, p.Z() * w, w});
      } else {
        local.vertex.insert(local.vertex.end(), {p.X(), p.Y(), p.Z()});
      }
    }
    // Filled locally and moved at the end, so an exception midway leaves the caller's data as it
    // was.
    data = std::move(local);
    return Status::kOk;
  });
}

Status GetBSplinePCurve(const PCurveGeom& pcurve, BSplineCurveData& data) {
  return Guarded([&]() {
    Handle(Geom2d_BSplineCurve) c = Handle(Geom2d_BSplineCurve)::DownCast(pcurve.Curve());
    if (c.IsNull()) {
      const Handle(Geom2d_Curve)& g = pcurve.Curve();
      // The range is asked first because the conversion needs two finite ends.
      if (Precision::IsInfinite(g->FirstParameter()) || Precision::IsInfinite(g->LastParameter())) {
        return Status::kUnsupported;
      }
      c = Geom2dConvert::CurveToBSplineCurve(g);
    }
    if (c.IsNull()) return Status::kUnsupported;
    BSplineCurveData local;
    WriteKnots(c, local);
    const int dim = c->IsRational() ? 3 : 2;
    local.def.vertex_dim = dim;
    for (int i = 1; i <= c->NbPoles(); ++i) {
      const gp_Pnt2d p = c->Pole(i);
      const double w = c->Weight(i);
      if (dim == 3) {
        // The weight goes into the third place, where MakeBSplinePCurve looks for it: the pole (1,
        // 2) with weight 2 becomes (2, 4, 2).
        local.vertex.insert(local.vertex.end(), {p.X() * w, p.Y() * w, w});
      } else {
        local.vertex.insert(local.vertex.end(), {p.X(), p.Y()});
      }
    }
    data = std::move(local);
    return Status::kOk;
  });
}

Status GetTrimCurve(const CurveGeom& curve, CurveRef& basis, ZILKMILTrimCurveDef& def) {
  Handle(Geom_TrimmedCurve) c = Handle(Geom_TrimmedCurve)::DownCast(curve.Curve());
  if (c.IsNull()) return Status::kUnsupported;
  return Guarded([&]() {
    const Handle(Geom_Curve)& b = c->BasisCurve();
    // The outputs are written step by step, so the caller may rely on them only with kOk; an
    // exception while evaluating would leave the basis set.
    basis = CurveGeom::Make(b);
    def.parm_1 = c->FirstParameter();
    def.parm_2 = c->LastParameter();
    // Has to come before the points are evaluated, so that each point belongs to the parameter
    // stored beside it and the basis is not asked beyond its domain.
    ClampToDomain(*b, def.parm_1, def.parm_2);
    def.point_1 = ToVec(b->Value(def.parm_1).XYZ());
    def.point_2 = ToVec(b->Value(def.parm_2).XYZ());
    return Status::kOk;
  });
}

Status GetPlane(const SurfaceGeom& surface, ZILKMILPlaneDef& def) {
  Handle(Geom_Plane) s = SurfaceAs<Geom_Plane>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  // The axis from FromFrame is X ^ Y, the normal of the plane's parametrisation, also where the
  // engine's main direction points the other way.
  def.basis = FromFrame(s->Position());
  return Status::kOk;
}

Status GetSphere(const SurfaceGeom& surface, ZILKMILSphereDef& def) {
  Handle(Geom_SphericalSurface) s = SurfaceAs<Geom_SphericalSurface>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  // A left-handed frame comes back right-handed, so the shape is the same but one parameter may
  // run the other way. This holds for the cylinder and torus getters as well.
  def.basis = FromFrame(s->Position());
  def.radius = s->Radius();
  return Status::kOk;
}

Status GetCylinder(const SurfaceGeom& surface, ZILKMILCylinderDef& def) {
  Handle(Geom_CylindricalSurface) s = SurfaceAs<Geom_CylindricalSurface>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  def.basis = FromFrame(s->Position());
  def.radius = s->Radius();
  return Status::kOk;
}

Status GetCone(const SurfaceGeom& surface, ZILKMILConeDef& def) {
  Handle(Geom_ConicalSurface) s = SurfaceAs<Geom_ConicalSurface>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  // The record's cone widens along its axis: that is the engine's main direction for a positive
  // angle and the opposite one for a negative angle, whatever the handedness of its frame.
  ZILKMILDualAxisDef basis = FromFrame(s->Position());
  double angle = s->SemiAngle();
  // Replaces the axis FromFrame derived: an angle of -0.5 about (0, 0, 1) is returned as 0.5 about
  // (0, 0, -1). MakeCone accepts positive angles only, so the record can be given back to it.
  const gp_Dir widening =
      angle < 0.0 ? s->Position().Direction().Reversed() : s->Position().Direction();
  basis.axis = ToVec(widening.XYZ());
  angle = std::abs(angle);
  def.basis = basis;
  def.radius = s->RefRadius();
  def.half_angle = angle;
  return Status::kOk;
}

Status GetTorus(const SurfaceGeom& surface, ZILKMILTorusDef& def) {
  Handle(Geom_ToroidalSurface) s = SurfaceAs<Geom_ToroidalSurface>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  def.basis = FromFrame(s->Position());
  def.major_radius = s->MajorRadius();
  def.minor_radius = s->MinorRadius();
  return Status::kOk;
}

Status GetSwept(const SurfaceGeom& surface, CurveRef& profile, ZILKMILSweptSurfaceDef& def) {
  Handle(Geom_SurfaceOfLinearExtrusion) s = SurfaceAs<Geom_SurfaceOfLinearExtrusion>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  // The profile is returned as a reference of its own and may be any kind of curve, to be
  // classified and read separately.
  profile = CurveGeom::Make(s->BasisCurve());
  def.direction = ToVec(s->Direction().XYZ());
  return Status::kOk;
}

Status GetSpun(const SurfaceGeom& surface, CurveRef& profile, ZILKMILSpunSurfaceDef& def) {
  Handle(Geom_SurfaceOfRevolution) s = SurfaceAs<Geom_SurfaceOfRevolution>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  profile = CurveGeom::Make(s->BasisCurve());
  // The location is one point on the axis; any other point on it would describe the same surface.
  def.axis_point = ToVec(s->Location().XYZ());
  def.axis_direction = ToVec(s->Direction().XYZ());
  return Status::kOk;
}

Status GetOffset(const SurfaceGeom& surface, SurfaceRef& base, ZILKMILOffsetSurfaceDef& def) {
  Handle(Geom_OffsetSurface) s = SurfaceAs<Geom_OffsetSurface>(surface);
  if (s.IsNull()) return Status::kUnsupported;
  // The distance is signed and counts along the normal of this base, so the two must be kept
  // together.
  base = SurfaceGeom::Make(s->BasisSurface());
  def.distance = s->Offset();
  return Status::kOk;
}

Status GetBSplineSurface(const SurfaceGeom& surface, BSplineSurfaceData& data, bool closure) {
  if (surface.IsBlend()) return Status::kUnsupported;
  return Guarded([&]() {
    // A trimmed surface answers for its basis, as for the other kinds.
    const Handle(Geom_Surface) basis = Basis(surface.Surface());
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(basis);
    if (s.IsNull()) {
      Handle(Geom_BezierSurface) bz = Handle(Geom_BezierSurface)::DownCast(basis);
      // Beyond B-splines, Bezier surfaces alone are converted, which is exact; other kinds are
      // refused and not approximated.
      if (bz.IsNull()) return Status::kUnsupported;
      s = GeomConvert::SurfaceToBSplineSurface(bz);
    }
    BSplineSurfaceData local;
    ZILKMILBSplSrfDef& d = local.def;
    d.u_degree = s->UDegree();
    d.v_degree = s->VDegree();
    d.n_u_vertices = s->NbUPoles();
    d.n_v_vertices = s->NbVPoles();
    // Weights in either direction make the whole surface rational, and every vertex then carries
    // one.
    const bool rational = s->IsURational() || s->IsVRational();
    d.vertex_dim = rational ? 4 : 3;
    d.is_rational = rational ? 1 : 0;
    local.vertex.reserve(static_cast<size_t>(s->NbUPoles()) * s->NbVPoles() * d.vertex_dim);
    // The v index runs in the inner loop, the order in which MakeBSplineSurface reads the
    // vertices.
    for (int i = 1; i <= s->NbUPoles(); ++i) {
      for (int j = 1; j <= s->NbVPoles(); ++j) {
        const gp_Pnt p = s->Pole(i, j);
        const double w = s->Weight(i, j);
        if (rational) {
          local.vertex.insert(local.vertex.end(), {p.X() * w, p.Y() * w, p.Z() * w, w});
        } else {
          local.vertex.insert(local.vertex.end(), {p.X(), p.Y(), p.Z()});
        }
      }
    }
    for (int i = 1; i <= s->NbUKnots(); ++i) {
      local.u_knot.push_back(s->UKnot(i));
      local.u_knot_mult.push_back(s->UMultiplicity(i));
    }
    for (int i = 1; i <= s->NbVKnots(); ++i) {
      local.v_knot.push_back(s->VKnot(i));
      local.v_knot_mult.push_back(s->VMultiplicity(i));
    }
    d.n_u_knots = s->NbUKnots();
    d.n_v_knots = s->NbVKnots();
    d.is_u_periodic = s->IsUPeriodic() ? 1 : 0;
    d.is_v_periodic = s->IsVPeriodic() ? 1 : 0;
    // The closure test applies before the conditional, so with `closure` false the engine is not
    // asked and the flag is 0. A 0 then says nothing about whether the surface is closed.
    d.is_u_closed = closure && s->IsUClosed() ? 1 : 0;
    d.is_v_closed = closure && s->IsVClosed() ? 1 : 0;
    data = std::move(local);
    return Status::kOk;
  });
}

// ---- Exact engine forms kept by native files
// -----------------------------------------------------

Status GetElementarySurface(const SurfaceGeom& surface, ElementarySurfaceData& data) {
  if (surface.IsBlend()) return Status::kUnsupported;
  Handle(Geom_ElementarySurface) s =
      Handle(Geom_ElementarySurface)::DownCast(Basis(surface.Surface()));
  if (s.IsNull()) return Status::kUnsupported;
  ElementarySurfaceData d;
  const gp_Ax3& frame = s->Position();
  // Stores the engine's main direction itself, not X ^ Y as FromFrame does, because the handedness
  // is kept beside it. Axis, x direction and flag together give back the same frame.
  d.basis.location = ToVec(frame.Location().XYZ());
  d.basis.axis = ToVec(frame.Direction().XYZ());
  d.basis.ref_direction = ToVec(frame.XDirection().XYZ());
  d.right_handed = frame.Direct();
  if (s->IsKind(STANDARD_TYPE(Geom_Plane))) {
    d.surface_class = kClassPlane;
  } else if (auto cyl = Handle(Geom_CylindricalSurface)::DownCast(s); !cyl.IsNull()) {
    d.surface_class = kClassCylinder;
    d.radius_1 = cyl->Radius();
  } else if (auto cone = Handle(Geom_ConicalSurface)::DownCast(s); !cone.IsNull()) {
    d.surface_class = kClassCone;
    d.radius_1 = cone->RefRadius();
    // The sign is kept, unlike in GetCone, so the parametrisation can be restored as well as the
    // shape.
    d.angle = cone->SemiAngle();
  } else if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(s); !sphere.IsNull()) {
    d.surface_class = kClassSphere;
    d.radius_1 = sphere->Radius();
  } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(s); !torus.IsNull()) {
    d.surface_class = kClassTorus;
    d.radius_1 = torus->MajorRadius();
    d.radius_2 = torus->MinorRadius();
  } else {
    return Status::kUnsupported;
  }
  data = d;
  return Status::kOk;
}

Status MakeElementarySurface(const ElementarySurfaceData& data, SurfaceRef& surface) {
  gp_Ax2 right;
  if (!ToFrame(data.basis, right)) return Status::kDegenerate;
  gp_Ax3 frame(right);
  // ToFrame gives a right-handed frame, and reversing y alone restores a left-handed one: axis (0,
  // 0, 1) and x (1, 0, 0) stay, while y (0, 1, 0) becomes (0, -1, 0).
  if (!data.right_handed) frame.YReverse();
  // Used for the range test alone; the signed angle is what the engine receives.
  const double a = std::abs(data.angle);
  // This switch refuses bad input and the one below constructs. A new class needs a case in both:
  // here it would be refused by default, and below it would be built as a torus.
  switch (data.surface_class) {
    case kClassPlane:
      break;
    case kClassCylinder:
    case kClassSphere:
      if (!Positive(data.radius_1)) return Status::kDegenerate;
      break;
    case kClassCone:
      if (!std::isfinite(data.radius_1) || data.radius_1 < 0.0) return Status::kBadArgument;
      if (!(a > 1.0e-12) || !(a < M_PI / 2 - 1.0e-12)) return Status::kBadArgument;
      break;
    case kClassTorus:
      if (!Positive(data.radius_1) || !Positive(data.radius_2)) return Status::kDegenerate;
      break;
    default:
      return Status::kBadArgument;
  }
  return Guarded([&]() {
    Handle(Geom_Surface) s;
    switch (data.surface_class) {
      case kClassPlane:
        s = new Geom_Plane(frame);
        break;
      case kClassCylinder:
        s = new Geom_CylindricalSurface(frame, data.radius_1);
        break;
      case kClassCone:
        s = new Geom_ConicalSurface(frame, data.angle, data.radius_1);
        break;
      case kClassSphere:
        s = new Geom_SphericalSurface(frame, data.radius_1);
        break;
      // The torus is the one class left, as the first switch let through nothing else.
      default:
        s = new Geom_ToroidalSurface(frame, data.radius_1, data.radius_2);
        break;
    }
    surface = SurfaceGeom::Make(s);
    return Status::kOk;
  });
}

namespace {
// Writes both directions, as the frames of circles and ellipses may be left-handed and y carries
// that sense.
void PutFrame2d(const gp_Ax22d& frame, PlanarConicData& d) {
  d.location[0] = frame.Location().X();
  d.location[1] = frame.Location().Y();
  d.x_direction[0] = frame.XDirection().X();
  d.x_direction[1] = frame.XDirection().Y();
  d.y_direction[0] = frame.YDirection().X();
  d.y_direction[1] = frame.YDirection().Y();
}
double Norm2d(const double v[2]) {
  return std::hypot(v[0], v[1]);
}
}  // namespace

Status GetPCurveForm(const PCurveGeom& pcurve, PCurveForm& form) {
  const Handle(Geom2d_Curve)& c = pcurve.Curve();
  if (c.IsNull()) return Status::kBadArgument;
  PCurveForm f;
  if (auto t = Handle(Geom2d_TrimmedCurve)::DownCast(c); !t.IsNull()) {
    f.curve_class = kClassTrimmedCurve;
    f.low = t->FirstParameter();
    f.high = t->LastParameter();
    // Brings the interval inside the basis' domain, so that MakeTrimPCurve can take it with the
    // same basis.
    ClampToDomain(*t->BasisCurve(), f.low, f.high);
    f.basis = PCurveGeom::Make(t->BasisCurve());
  } else if (auto line = Handle(Geom2d_Line)::DownCast(c); !line.IsNull()) {
    f.curve_class = kClassLine;
    const gp_Ax2d& axis = line->Position();
    f.conic.location[0] = axis.Location().X();
    f.conic.location[1] = axis.Location().Y();
    f.conic.x_direction[0] = axis.Direction().X();
    f.conic.x_direction[1] = axis.Direction().Y();
    // A line has no y direction, so x turned left by a quarter is stored: (1, 0) gives (0, 1).
    // MakePlanarConic does not use it for lines but requires it to be finite.
    f.conic.y_direction[0] = -axis.Direction().Y();
    f.conic.y_direction[1] = axis.Direction().X();
  } else if (auto circle = Handle(Geom2d_Circle)::DownCast(c); !circle.IsNull()) {
    f.curve_class = kClassCircle;
    PutFrame2d(circle->Position(), f.conic);
    // A circle's radius goes into major_radius, where MakePlanarConic reads it; the minor radius
    // is left unset.
    f.conic.major_radius = circle->Radius();
  } else if (auto ellipse = Handle(Geom2d_Ellipse)::DownCast(c); !ellipse.IsNull()) {
    f.curve_class = kClassEllipse;
    PutFrame2d(ellipse->Position(), f.conic);
    f.conic.major_radius = ellipse->MajorRadius();
    f.conic.minor_radius = ellipse->MinorRadius();
  } else if (c->IsKind(STANDARD_TYPE(Geom2d_BSplineCurve)) ||
             c->IsKind(STANDARD_TYPE(Geom2d_BezierCurve))) {
    f.curve_class = kClassBSplineCurve;
    // A failed conversion returns before the form is handed over, so the caller's record stays as
    // it was.
    if (Status st = GetBSplinePCurve(pcurve, f.bspline); st != Status::kOk) return st;
  } else {
    // Hyperbolas, parabolas and offset curves end up here; GetPlaneCurveForm reads those.
    return Status::kUnsupported;
  }
  form = std::move(f);
  return Status::kOk;
}

Status MakePlanarConic(const PlanarConicData& data, PCurveRef& pcurve) {
  if (!Finite2d(data.location) || !Finite2d(data.x_direction) || !Finite2d(data.y_direction))
    return Status::kBadArgument;
  const double nx = Norm2d(data.x_direction), ny = Norm2d(data.y_direction);
  // The x direction is needed by every class, while the y direction is tested further down, after
  // lines have returned.
  if (!(nx > gp::Resolution())) return Status::kDegenerate;
  const gp_Pnt2d location(data.location[0], data.location[1]);
  if (data.curve_class == kClassLine) {
    return Guarded([&]() {
      pcurve = PCurveGeom::Make(
          new Geom2d_Line(location, gp_Dir2d(data.x_direction[0], data.x_direction[1])));
      return Status::kOk;
    });
  }
  if (data.curve_class != kClassCircle && data.curve_class != kClassEllipse)
    return Status::kBadArgument;
  // The frame's directions must say a sense: not parallel.
  const double cross =
      data.x_direction[0] * data.y_direction[1] - data.x_direction[1] * data.y_direction[0];
  // The ratio of cross to nx * ny is the sine of the angle between the directions. x (1, 0) and y
  // (0, -2) give -2, whose size is far above 2e-9; the negative sign is allowed and means a
  // clockwise curve.
  if (!(ny > gp::Resolution()) || !(std::abs(cross) > 1.0e-9 * nx * ny)) return Status::kDegenerate;
  if (!Positive(data.major_radius)) return Status::kDegenerate;
  if (data.curve_class == kClassEllipse) {
    if (!Positive(data.minor_radius)) return Status::kDegenerate;
    // The same order of radii as in MakeEllipse, with equal radii allowed.
    if (data.minor_radius > data.major_radius) return Status::kBadArgument;
  }
  return Guarded([&]() {
    // The engine takes only the sense from the y direction and sets it perpendicular to x, so the
    // stored directions need not be exactly at right angles.
    const gp_Ax22d frame(location, gp_Dir2d(data.x_direction[0], data.x_direction[1]),
                         gp_Dir2d(data.y_direction[0], data.y_direction[1]));
    if (data.curve_class == kClassCircle)
      pcurve = PCurveGeom::Make(new Geom2d_Circle(frame, data.major_radius));
    else
      pcurve = PCurveGeom::Make(new Geom2d_Ellipse(frame, data.major_radius, data.minor_radius));
    return Status::kOk;
  });
}

Status MakeTrimPCurve(const PCurveRef& basis, double low, double high, PCurveRef& pcurve) {
  if (!basis || !std::isfinite(low) || !std::isfinite(high)) return Status::kBadArgument;
  if (!(high > low)) return Status::kBadArgument;
  const Handle(Geom2d_Curve)& c = basis->Curve();
  // The rule of MakeTrimCurve: free intervals on a periodic basis, otherwise the basis' domain
  // widened by kTrimDomainTolerance.
  if (!c->IsPeriodic() && (low < c->FirstParameter() - kTrimDomainTolerance ||
                           high > c->LastParameter() + kTrimDomainTolerance)) {
    return Status::kOutOfDomain;
  }
  return Guarded([&]() {
    pcurve = PCurveGeom::Make(new Geom2d_TrimmedCurve(c, low, high));
    return Status::kOk;
  });
}

bool HasExactBSplineForm(const CurveGeom& curve) {
  const Handle(Geom_Curve)& c = curve.Curve();
  // Asks the curve's own type without unwrapping, so a trimmed B-spline answers false. Bezier
  // curves count because their conversion to a B-spline is exact.
  return c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) || c->IsKind(STANDARD_TYPE(Geom_BezierCurve));
}

}  // namespace occt
}  // namespace zilkmil
