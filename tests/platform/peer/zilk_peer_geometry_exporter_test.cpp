// The peer's geometry exporter against the peer's own importer-side construction: per kind, the
// Open CASCADE geometry made again from what the exporter hands out is the registered geometry
// (points, derivatives and the side of the normal at sample parameters), curves with no exact form
// come back within their edge's tolerance with one warning, and nothing handed out stays live.
#include "zilkpeer/zilk_peer_geometry_exporter.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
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
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <cmath>
#include <functional>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>
#include <string>
#include <vector>

#include "geometry/zilk_peer_parametrisation_geometry.h"
#include "peer_geometry.h"
#include "source/peer_source_geometry.h"
#include "zilktest/heal_recorders.h"

namespace {

constexpr double kGePi = 3.14159265358979323846;
// Works as an absolute bound near the origin and a relative one far out, because GeClose
// multiplies it by one plus the larger length: two points about 999 units out may differ by 1e-9 *
// 1000 = 1e-6.
constexpr double kGeExact = 1e-9;

// Within kGeExact relative to the size of what is compared.
bool GeClose(const gp_XYZ& a, const gp_XYZ& b) {
  // The added 1.0 keeps the bound above zero. Without it two vectors that should both be zero,
  // such as vanishing derivatives, would fail on the smallest rounding error.
  return (a - b).Modulus() <= kGeExact * (1.0 + std::max(a.Modulus(), b.Modulus()));
}

// Gives the tests a frame that lies along no world axis, so a swapped or dropped coordinate shows
// up. The X direction is perpendicular to the main one (0.2 * 1.0 - 0.93 * 0.2 / 0.93 = 0), so
// gp_Ax3 keeps it as given apart from its length.
gp_Ax3 GeFrame(bool direct) {
  gp_Ax3 frame(gp_Pnt(1.0, -2.0, 0.5), gp_Dir(0.2, 0.3, 0.93), gp_Dir(1.0, 0.0, -0.2 / 0.93));
  // Turning Y round while X and the main direction stay makes the frame left-handed. On the
  // surfaces built on it du x dv then points the other way, which is what the left-handed cases
  // exercise.
  if (!direct) frame.YReverse();
  return frame;
}

// A turn about a slanted axis and a move: where a located face puts its surface.
TopLoc_Location GePlaced() {
  gp_Trsf trsf;
  trsf.SetRotation(gp_Ax1(gp_Pnt(0.5, 0.0, 0.0), gp_Dir(1.0, 1.0, 0.0)), 0.7);
  gp_Trsf move;
  move.SetTranslation(gp_Vec(3.0, -1.0, 2.0));
  // The right factor acts first: a point is turned, then moved. With the factors exchanged the
  // move itself would be turned and the face would land elsewhere.
  return TopLoc_Location(move * trsf);
}

// Reflects in the plane through (0, 0, 1) with normal (0, 0.6, 0.8), so the transformation has a
// negative determinant. The origin, 0.8 below that plane, goes to (0, 0.96, 1.28). It turns a
// right-handed surface into a left-handed one through its location alone.
TopLoc_Location GeMirrored() {
  gp_Trsf trsf;
  trsf.SetMirror(gp_Ax2(gp_Pnt(0.0, 0.0, 1.0), gp_Dir(0.0, 0.6, 0.8)));
  return TopLoc_Location(trsf);
}

// A clamped cubic with a single span over [0, 2]: each end knot has multiplicity 4, and 4 + 4 = 8
// matches 4 poles + degree 3 + 1. The poles lie in the plane y = 0 with x at least 2, so the curve
// stays clear of the axes it is revolved about here.
Handle(Geom_BSplineCurve) GeProfile() {
  TColgp_Array1OfPnt poles(1, 4);
  poles.SetValue(1, gp_Pnt(2.0, 0.0, 0.0));
  poles.SetValue(2, gp_Pnt(3.0, 0.0, 1.0));
  poles.SetValue(3, gp_Pnt(2.5, 0.0, 2.0));
  poles.SetValue(4, gp_Pnt(3.5, 0.0, 3.0));
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0.0);
  knots.SetValue(2, 2.0);
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(4);
  return new Geom_BSplineCurve(poles, knots, mults, 3);
}

Handle(Geom_BSplineSurface) GeRationalPeriodicNet() {
  // A cylinder's quarter-free B-spline form, closed round and made periodic in u.
  Handle(Geom_BSplineSurface) net =
      GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
          new Geom_CylindricalSurface(GeFrame(true), 2.0), 0.0, 2.0 * kGePi, -1.0, 1.0));
  // SetUPeriodic needs a surface that is closed in u, which is why the trim above spans a full
  // turn. The v trim is needed as well, since an unbounded cylinder cannot be converted.
  net->SetUPeriodic();
  return net;
}

// A biquadratic patch over [0, 1] x [0, 1] whose poles stand on the grid x = i, y = j. The term in
// i * j twists it: pole (3, 2) has height 0.3 * 6 - 0.2 * 4 = 1.0.
Handle(Geom_BezierSurface) GeBezierNet() {
  TColgp_Array2OfPnt poles(1, 3, 1, 3);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) poles.SetValue(i, j, gp_Pnt(i, j, 0.3 * i * j - 0.2 * j * j));
  }
  return new Geom_BezierSurface(poles);
}

// ---- Surfaces -------------------------------------------------------------------------------

struct GeSurfaceCase {
  // More than a label: GeSurfaceCases picks the sampled box of some cases by this text, and the
  // test name is made from its letters and digits. Renaming a case can therefore move its samples,
  // and two names must still differ once spaces and punctuation are gone.
  std::string name;
  // Builds the surface when the test runs rather than when the list of cases is made, so each test
  // gets a surface of its own.
  std::function<Handle(Geom_Surface)()> make;
  TopLoc_Location location;
  // The surface kind the exporter has to report. It can differ from the Open CASCADE class: a
  // Bezier surface is expected as a B-spline and a trimmed sphere as a sphere.
  int kind;
  double box[4];  // u0 u1 v0 v1 sampled
};

std::vector<GeSurfaceCase> GeSurfaceCases() {
  using E = ZILKGeometryExporter;
  // The default box. Its u range stays inside one turn, and its v range keeps clear of the
  // singular points of the cones and tori: the first cone's apex is at v = -1.5 / sin(0.4), about
  // -3.85, and the apple torus meets its axis where 1 + 1.5 * cos(v) = 0, near v = 2.3 in absolute
  // value.
  const double around[4] = {0.3, 5.9, -1.5, 2.0};
  std::vector<GeSurfaceCase> cases = {
      {"plane", [] { return new Geom_Plane(GeFrame(true)); }, {}, E::ZILKSurfacePlane, {}},
      {"plane, left-handed",
       [] { return new Geom_Plane(GeFrame(false)); },
       {},
       E::ZILKSurfacePlane,
       {}},
      {"cylinder",
       [] { return new Geom_CylindricalSurface(GeFrame(true), 2.0); },
       {},
       E::ZILKSurfaceCylinder,
       {}},
      {"cylinder, left-handed",
       [] { return new Geom_CylindricalSurface(GeFrame(false), 2.0); },
       {},
       E::ZILKSurfaceCylinder,
       {}},
      {"cone",
       [] { return new Geom_ConicalSurface(GeFrame(true), 0.4, 1.5); },
       {},
       E::ZILKSurfaceCone,
       {}},
      {"cone, left-handed",
       [] { return new Geom_ConicalSurface(GeFrame(false), 0.4, 1.5); },
       {},
       E::ZILKSurfaceCone,
       {}},
      {"cone, narrowing",
       [] { return new Geom_ConicalSurface(GeFrame(true), -0.3, 3.0); },
       {},
       E::ZILKSurfaceCone,
       {}},
      {"sphere",
       [] { return new Geom_SphericalSurface(GeFrame(true), 1.5); },
       {},
       E::ZILKSurfaceSphere,
       {}},
      {"sphere, left-handed",
       [] { return new Geom_SphericalSurface(GeFrame(false), 1.5); },
       {},
       E::ZILKSurfaceSphere,
       {}},
      {"torus",
       [] { return new Geom_ToroidalSurface(GeFrame(true), 3.0, 1.0); },
       {},
       E::ZILKSurfaceTorus,
       {}},
      {"torus, left-handed",
       [] { return new Geom_ToroidalSurface(GeFrame(false), 3.0, 1.0); },
       {},
       E::ZILKSurfaceTorus,
       {}},
      {"torus, apple",
       [] { return new Geom_ToroidalSurface(GeFrame(true), 1.0, 1.5); },
       {},
       E::ZILKSurfaceTorus,
       {}},
      {"revolved B-spline",
       [] {
         // The axis is tilted but still lies in the profile's plane y = 0 and passes to the left
         // of it, so the revolved surface has no point on its axis.
         return new Geom_SurfaceOfRevolution(GeProfile(),
                                             gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0.1, 0.0, 1.0)));
       },
       {},
       E::ZILKSurfaceRevolved,
       {}},
      {"revolved trimmed circle",
       [] {
         // The trim sits inside the revolved surface as its basis curve, so v keeps the circle's
         // own angle and runs over [0.5, 2.5] instead of starting at 0. The circle spans x from 3
         // to 5 and never reaches the axis of revolution.
         Handle(Geom_Curve) arc = new Geom_TrimmedCurve(
             new Geom_Circle(gp_Ax2(gp_Pnt(4, 0, 0), gp_Dir(0, 1, 0)), 1.0), 0.5, 2.5);
         return new Geom_SurfaceOfRevolution(arc, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
       },
       {},
       E::ZILKSurfaceRevolved,
       {}},
      {"extruded ellipse",
       [] {
         // The direction leans away from the ellipse's normal, so a construction that took the
         // extrusion to be perpendicular to the curve's plane would give different points.
         return new Geom_SurfaceOfLinearExtrusion(
             new Geom_Ellipse(gp_Ax2(gp_Pnt(1, 1, 0), gp_Dir(0, 0, 1)), 3.0, 1.0),
             gp_Dir(0.3, 0.0, 1.0));
       },
       {},
       E::ZILKSurfaceExtruded,
       {}},
      {"offset of a left-handed cylinder",
       [] { return new Geom_OffsetSurface(new Geom_CylindricalSurface(GeFrame(false), 2.0), 0.5); },
       {},
       E::ZILKSurfaceOffset,
       {}},
      {"offset of a Bezier net",
       [] { return new Geom_OffsetSurface(GeBezierNet(), -0.25); },
       {},
       E::ZILKSurfaceOffset,
       {}},
      {"rational periodic B-spline",
       [] { return GeRationalPeriodicNet(); },
       {},
       E::ZILKSurfaceBSpline,
       {}},
      {"Bezier", [] { return GeBezierNet(); }, {}, E::ZILKSurfaceBSpline, {}},
      {"trimmed sphere",
       [] {
         // The expected kind is a plain sphere: the rectangular trim must not show in the kind or
         // shift the parameters, which the comparison checks through the map.
         return new Geom_RectangularTrimmedSurface(new Geom_SphericalSurface(GeFrame(false), 1.5),
                                                   0.5, 3.0, -1.0, 1.0);
       },
       {},
       E::ZILKSurfaceSphere,
       {}},
      {"placed cone",
       [] { return new Geom_ConicalSurface(GeFrame(true), 0.4, 1.5); },
       GePlaced(),
       E::ZILKSurfaceCone,
       {}},
      {"mirrored torus",
       [] { return new Geom_ToroidalSurface(GeFrame(true), 3.0, 1.0); },
       GeMirrored(),
       E::ZILKSurfaceTorus,
       {}},
  };
  // Has to run before the next loop, which overwrites just the bounds that a case needs changed
  // and relies on the others being filled already.
  for (GeSurfaceCase& c : cases) std::copy(around, around + 4, c.box);
  for (GeSurfaceCase& c : cases) {
    // Parameters inside each kind's own bounds.
    if (c.kind == E::ZILKSurfaceSphere) c.box[2] = -1.2, c.box[3] = 1.2;
    // Matches the offset of the Bezier net as well as the net itself. Both are defined over [0, 1]
    // in each direction, so the default box would leave their domain.
    if (c.name.find("Bezier") != std::string::npos) {
      c.box[0] = c.box[2] = 0.05, c.box[1] = c.box[3] = 0.95;
    }
    if (c.name == "revolved B-spline") c.box[2] = 0.1, c.box[3] = 1.9;
    if (c.name == "revolved trimmed circle") c.box[2] = 0.6, c.box[3] = 2.4;
    // Must come after the general sphere rule, which also matches this case and sets v to -1.2 and
    // 1.2, outside the trim at -1 and 1. The later assignment wins.
    if (c.name == "trimmed sphere") c.box[0] = 0.6, c.box[1] = 2.9, c.box[2] = -0.9, c.box[3] = 0.9;
  }
  return cases;
}

// The located source surface read through a face, so that the location is applied by
// Open CASCADE itself and not by the code under test.
TopoDS_Face GeFace(const Handle(Geom_Surface) & surface, const TopLoc_Location& location) {
  // The face is made from the surface before any placement, taking the surface's natural bounds.
  // The 1e-7 is the tolerance used to recognise degenerate boundary edges such as those at a
  // sphere's poles.
  TopoDS_Face face = BRepBuilderAPI_MakeFace(surface, 1e-7);
  // Passing false stops Location from throwing on a transformation with a negative determinant,
  // which the mirrored case needs.
  face.Location(location, false);  // a mirror too
  return face;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. A failing case is then printed by name instead of as raw bytes.
void PrintTo(const GeSurfaceCase& c, std::ostream* os) {
  *os << c.name;
}

class GeSurfaceRoundTrip : public testing::TestWithParam<GeSurfaceCase> {};

// Exports one located surface, rebuilds it by two separate constructions, and compares each with
// the Open CASCADE face on a 5 x 5 grid: position, both first derivatives and the side of the
// normal. The peer surfaces may use other parameters than the source, so each comes with a map
// from source (u, v) to its own.
TEST_P(GeSurfaceRoundTrip, ImporterRebuildsTheSameSurface) {
  const GeSurfaceCase& c = GetParam();
  const TopoDS_Face face = GeFace(c.make(), c.location);
  ZILKPeerGeometryExporter exporter;
  const ZILKIdentifier id = exporter.GetGeometry().AddFaceSurface(face);
  ASSERT_TRUE(id.IsValid());
  int kind = 0;
  ASSERT_TRUE(exporter.GetSurfaceType(id, kind).IsSuccess());
  EXPECT_EQ(kind, c.kind);

  PeerSurface made;
  ASSERT_TRUE(PeerMakeSurface(exporter, id, 1.0, made));
  ZILKPeerSurface madeToo;  // the construction that reads the exporter's `forward`
  ASSERT_TRUE(ZILKPeerMakeSurface(exporter, id, madeToo).IsSuccess());
  // Both constructions have read their data by now, so a count above zero means one of them kept
  // an array it should have given back.
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);

  // With false the adaptor is not restricted to the face's bounds. It applies the face's location
  // itself, so the reference points do not depend on the exporter's handling of the location.
  const BRepAdaptor_Surface source(face, false);
  ZILKPeerMap2 map;
  // Puts the six coefficients into the same map type the second construction returns, so that one
  // loop can check both results.
  std::copy(made.map, made.map + 6, map.c);
  int checked = 0;
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      // Five values with both ends included: for the default box u takes 0.3, 1.7, 3.1, 4.5 and
      // 5.9.
      const double u = c.box[0] + (c.box[1] - c.box[0]) * i / 4.0;
      const double v = c.box[2] + (c.box[3] - c.box[2]) * j / 4.0;
      gp_Pnt p;
      gp_Vec du, dv;
      source.D1(u, v, p, du, dv);
      const gp_Vec normal = du.Crossed(dv);
      if (normal.Magnitude() < 1e-6) continue;  // a pole: no normal to compare
      for (int which = 0; which < 2; ++which) {
        const Handle(Geom_Surface)& peer = which == 0 ? made.surface : madeToo.surface;
        const ZILKPeerMap2& m = which == 0 ? map : madeToo.nativeToPeer;
        double pu = 0, pv = 0;
        m.Apply(u, v, pu, pv);
        gp_Pnt q;
        gp_Vec qu, qv;
        peer->D1(pu, pv, q, qu, qv);
        const std::string where = c.name + (which ? " (forward read)" : "") + " at " +
                                  std::to_string(u) + ", " + std::to_string(v);
        EXPECT_TRUE(GeClose(p.XYZ(), q.XYZ())) << where;
        // The derivatives in the source's parameters, by the chain rule through the map.
        EXPECT_TRUE(GeClose(du.XYZ(), (m.c[0] * qu + m.c[3] * qv).XYZ())) << where;
        // Coefficients 0 and 3 say how fast the peer's two parameters change with u, and 1 and 4
        // how fast they change with v. For a map that swaps the parameters (0 and 4 zero, 1 and 3
        // one) this gives du = qv and dv = qu.
        EXPECT_TRUE(GeClose(dv.XYZ(), (m.c[1] * qu + m.c[4] * qv).XYZ())) << where;
        // The normals are allowed to be opposed, as after a swap of u and v. What must hold is
        // that the construction reports it: the sign found here is compared with its own flag, and
        // a wrong flag would turn a face inside out.
        const bool agrees = normal.Dot(qu.Crossed(qv)) > 0.0;
        EXPECT_EQ(agrees, which == 0 ? made.sameNormal : madeToo.NormalAgrees()) << where;
      }
      // Counts a grid point once, after both constructions have been compared there.
      ++checked;
    }
  }
  // Guards against a test that passes by skipping: of the 25 grid points at least 16 must have had
  // a usable normal.
  EXPECT_GT(checked, 15);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and wants the names
// in a suite to be unique. "cone, left-handed" becomes "conelefthanded", distinct from "cone".
INSTANTIATE_TEST_SUITE_P(GeKinds, GeSurfaceRoundTrip, testing::ValuesIn(GeSurfaceCases()),
                         [](const testing::TestParamInfo<GeSurfaceCase>& info) {
                           std::string name;
                           for (char ch : info.param.name) {
                             // The cast is needed because std::isalnum is undefined for a negative
                             // char value.
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

// ---- Curves ---------------------------------------------------------------------------------

struct GeCurveCase {
  std::string name;
  // Called twice in a test, once for the reference edge and once for the exporter, so the two do
  // not share a curve object and neither can be affected by changes to the other's.
  std::function<Handle(Geom_Curve)()> make;
  TopLoc_Location location;
  // The range is in the curve's own parameter and may run below zero or past the end of a period,
  // as the ellipse from -1 to 2 does.
  double first;
  double last;
  double tolerance;  // the edge's
  int kind;
  bool approximated;  // then within the tolerance, with one warning
};

// Converts a full turn of an ellipse, so that the ends meet as SetPeriodic requires. One period is
// 2 * pi, about 6.283. The case that uses the range 5 to 8 therefore crosses the seam and ends at
// the point that also has parameter 1.717.
Handle(Geom_BSplineCurve) GePeriodicBSpline() {
  Handle(Geom_BSplineCurve) closed = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(
      new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 1, 1)), 2.0, 1.0), 0.0, 2.0 * kGePi));
  closed->SetPeriodic();
  return closed;
}

std::vector<GeCurveCase> GeCurveCases() {
  using E = ZILKGeometryExporter;
  // A gp_Ax2 is right-handed by definition, so the conics get no left-handed variant of their own;
  // the mirrored circle covers that side. The lambdas capture the frame by value because they run
  // after this function has returned.
  const gp_Ax2 frame = GeFrame(true).Ax2();
  // Whether a case is approximated depends on its parametrisation as well as its shape. A parabola
  // is quadratic in its own parameter, so a B-spline can match it exactly. A hyperbola runs by
  // cosh and sinh, which no B-spline reproduces at the same parameter values.
  return {
      {"line",
       [] { return new Geom_Line(gp_Pnt(1, 2, 3), gp_Dir(1, -1, 0.5)); },
       {},
       -2.0,
       5.0,
       1e-7,
       E::ZILKCurveLine,
       false},
      {"circle",
       [frame] { return new Geom_Circle(frame, 2.5); },
       {},
       1.0,
       4.0,
       1e-7,
       E::ZILKCurveCircle,
       false},
      {"ellipse",
       [frame] { return new Geom_Ellipse(frame, 3.0, 1.0); },
       {},
       -1.0,
       2.0,
       1e-7,
       E::ZILKCurveEllipse,
       false},
      {"periodic B-spline past its seam",
       [] { return GePeriodicBSpline(); },
       {},
       5.0,
       8.0,
       1e-7,
       E::ZILKCurveBSpline,
       false},
      {"Bezier",
       [] {
         // A quadratic Bezier curve is defined over [0, 1], but this case uses just 0.2 to 0.9, so
         // the rebuilt curve has to agree on an inner piece and keep the original parameter.
         TColgp_Array1OfPnt poles(1, 3);
         poles.SetValue(1, gp_Pnt(0, 0, 0));
         poles.SetValue(2, gp_Pnt(1, 2, 0));
         poles.SetValue(3, gp_Pnt(3, 1, 1));
         return new Geom_BezierCurve(poles);
       },
       {},
       0.2,
       0.9,
       1e-7,
       E::ZILKCurveBSpline,
       false},
      {"trimmed circle",
       [frame] { return new Geom_TrimmedCurve(new Geom_Circle(frame, 2.5), 0.5, 2.0); },
       {},
       0.5,
       2.0,
       1e-7,
       E::ZILKCurveCircle,
       false},
      {"parabola",
       [frame] { return new Geom_Parabola(frame, 0.7); },
       {},
       -2.0,
       3.0,
       1e-7,
       E::ZILKCurveBSpline,
       false},
      {"placed ellipse", [frame] { return new Geom_Ellipse(frame, 3.0, 1.0); }, GePlaced(), 0.0,
       2.0, 1e-7, E::ZILKCurveEllipse, false},
      {"mirrored circle", [frame] { return new Geom_Circle(frame, 2.5); }, GeMirrored(), 0.0, 5.0,
       1e-7, E::ZILKCurveCircle, false},
      {"hyperbola",
       [frame] { return new Geom_Hyperbola(frame, 2.0, 1.0); },
       {},
       -1.0,
       1.5,
       1e-7,
       E::ZILKCurveBSpline,
       true},
      {"offset circle",
       [frame] {
         // Geometrically this is a circle of radius 2.5 + 0.5 = 3, yet the case expects a B-spline
         // with a warning: the exporter is held to treating an offset curve as one without an
         // exact form, whatever its basis. Its tolerance is wider than in the other cases.
         return new Geom_OffsetCurve(new Geom_Circle(frame, 2.5), 0.5, frame.Direction());
       },
       {},
       0.3,
       4.0,
       1e-6,
       E::ZILKCurveBSpline,
       true},
  };
}

// Supplies the reference side of the comparison. The exporter is given the curve, range and
// location separately and does not see this edge, so the placement applied here comes from Open
// CASCADE alone.
TopoDS_Edge GeEdge(const Handle(Geom_Curve) & curve, double first, double last,
                   const TopLoc_Location& location) {
  TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve, first, last);
  edge.Location(location, false);
  return edge;
}

void PrintTo(const GeCurveCase& c, std::ostream* os) {
  *os << c.name;
}

class GeCurveRoundTrip : public testing::TestWithParam<GeCurveCase> {};

// Registers one curve with its range, tolerance and location, rebuilds it by two constructions and
// compares both with the reference edge at 17 parameters, ends included. Exact kinds are held to
// GeClose in position and derivative, approximated ones to the edge's tolerance.
TEST_P(GeCurveRoundTrip, ImporterRebuildsTheSameCurve) {
  const GeCurveCase& c = GetParam();
  const TopoDS_Edge edge = GeEdge(c.make(), c.first, c.last, c.location);
  ZILKPeerGeometryExporter exporter;
  // Set up before the curve is registered, so that warnings from registration and from the
  // readings that follow are counted together.
  zilktest::TextEventRecorder events;
  ZILKIdentifier id =
      exporter.GetGeometry().AddCurve(c.make(), c.first, c.last, c.tolerance, c.location);
  ASSERT_TRUE(id.IsValid());
  int kind = 0;
  ASSERT_TRUE(exporter.GetCurveType(id, kind).IsSuccess());
  EXPECT_EQ(kind, c.kind);
  double low = 0, high = 0;
  ASSERT_TRUE(exporter.GetCurveDomain(id, low, high).IsSuccess());
  // Compared without a tolerance: the registered range has to come back unchanged. A range of 5 to
  // 8 on a period of 6.283 must not be wrapped back or cut at the seam.
  EXPECT_EQ(low, c.first);
  EXPECT_EQ(high, c.last);

  PeerCurve made;
  ASSERT_TRUE(PeerMakeCurve(exporter, id, 1.0, made));
  ZILKPeerCurve madeToo;
  ASSERT_TRUE(ZILKPeerMakeCurve(exporter, id, madeToo).IsSuccess());
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
  // The type query and two constructions have read the curve by now, yet an approximated one must
  // have warned exactly once. The warning belongs to the curve, not to each reading of it.
  EXPECT_EQ(events.Warnings().size(), c.approximated ? 1u : 0u);

  const BRepAdaptor_Curve source(edge);
  for (int i = 0; i <= 16; ++i) {
    const double t = c.first + (c.last - c.first) * i / 16.0;
    gp_Pnt p;
    gp_Vec d;
    source.D1(t, p, d);
    for (int which = 0; which < 2; ++which) {
      const double scale = which == 0 ? made.factor : madeToo.nativeToPeer.scale;
      const double shift = which == 0 ? made.offset : madeToo.nativeToPeer.shift;
      const Handle(Geom_Curve)& peer = which == 0 ? made.curve : madeToo.curve;
      gp_Pnt q;
      gp_Vec e;
      // The peer's parameter is linear in the edge's. With scale 2 and shift -2 the range 1 to 4
      // would become 0 to 6, and the peer's derivative would be half the source's, which is why it
      // is multiplied by the scale before comparing.
      peer->D1(scale * t + shift, q, e);
      const std::string where = c.name + " at " + std::to_string(t);
      if (c.approximated) {
        EXPECT_LE(p.Distance(q), c.tolerance) << where;
        // The tolerance bounds distances between points and says nothing about speed, so for an
        // approximated curve the test asks just that it runs in the same direction.
        EXPECT_GT(d.Dot(scale * e), 0.0) << where;
      } else {
        EXPECT_TRUE(GeClose(p.XYZ(), q.XYZ())) << where;
        EXPECT_TRUE(GeClose(d.XYZ(), (scale * e).XYZ())) << where;
      }
    }
  }
}

// The names are filtered as for the surfaces, so "periodic B-spline past its seam" becomes
// "periodicBsplinepastitsseam" with the capital S of "B-spline" absent in the source as well.
INSTANTIATE_TEST_SUITE_P(GeKinds, GeCurveRoundTrip, testing::ValuesIn(GeCurveCases()),
                         [](const testing::TestParamInfo<GeCurveCase>& info) {
                           std::string name;
                           for (char ch : info.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

// ---- 2D curves ------------------------------------------------------------------------------

struct GePCurveCase {
  std::string name;
  // The surface the 2D curve lies on. The test needs it because the rebuilt curve is expressed in
  // the parameters of the rebuilt surface, and the two can be compared with the source only as
  // points in space.
  std::function<Handle(Geom_Surface)()> surface;
  std::function<Handle(Geom2d_Curve)()> pcurve;
  double first;
  double last;
  // True when the rebuilt points must agree to rounding, false when they need only lie within the
  // tolerance.
  bool exact;
};

// A clamped single-span cubic over [0, 4]. Its case uses 1 to 3, so both ends of the exported
// piece fall inside the span and not on a knot.
Handle(Geom2d_BSplineCurve) GeWavy2d() {
  TColgp_Array1OfPnt2d poles(1, 4);
  poles.SetValue(1, gp_Pnt2d(0.0, 0.0));
  poles.SetValue(2, gp_Pnt2d(1.0, 1.0));
  poles.SetValue(3, gp_Pnt2d(2.0, -0.5));
  poles.SetValue(4, gp_Pnt2d(3.0, 0.5));
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0.0);
  knots.SetValue(2, 4.0);
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(4);
  return new Geom2d_BSplineCurve(poles, knots, mults, 3);
}

std::vector<GePCurveCase> GePCurveCases() {
  // The circle is the inexact case: a rational B-spline can have its shape, but not at the same
  // angle for each parameter value. Its range 5 to 8 also passes the end of the turn at 6.283.
  return {
      {"line on a left-handed cylinder",
       [] { return new Geom_CylindricalSurface(GeFrame(false), 2.0); },
       [] { return new Geom2d_Line(gp_Pnt2d(1.0, -1.0), gp_Dir2d(0.0, 1.0)); }, -0.5, 2.5, true},
      {"B-spline piece on a cone", [] { return new Geom_ConicalSurface(GeFrame(true), 0.4, 1.5); },
       [] { return GeWavy2d(); }, 1.0, 3.0, true},
      {"trimmed line on a revolved surface",
       [] { return new Geom_SurfaceOfRevolution(GeProfile(), gp_Ax1(gp_Pnt(), gp_Dir(0, 0, 1))); },
       [] {
         // gp_Dir2d is normalised, so over 0 to 3 the line climbs in v from 0.2 to about 1.06,
         // inside the profile's domain [0, 2].
         return new Geom2d_TrimmedCurve(new Geom2d_Line(gp_Pnt2d(0, 0.2), gp_Dir2d(1, 0.3)), 0, 3);
       },
       0.0, 3.0, true},
      {"circle on a plane", [] { return new Geom_Plane(GeFrame(false)); },
       [] { return new Geom2d_Circle(gp_Ax2d(gp_Pnt2d(1, 2), gp_Dir2d(1, 0)), 3.0); }, 5.0, 8.0,
       false},
  };
}

void PrintTo(const GePCurveCase& c, std::ostream* os) {
  *os << c.name;
}

class GePCurveRoundTrip : public testing::TestWithParam<GePCurveCase> {};

TEST_P(GePCurveRoundTrip, ImporterRebuildsTheSame2DCurveOverTheEdgeRange) {
  const GePCurveCase& c = GetParam();
  // The surface and curve are built once and kept, since the same surface object goes to
  // AddSurface, to AddPCurve and to the reference evaluation.
  const Handle(Geom_Surface) surface = c.surface();
  const Handle(Geom2d_Curve) pcurve = c.pcurve();
  const double tolerance = 1e-7;
  ZILKPeerGeometryExporter exporter;
  PeerSourceGeometry& geometry = exporter.GetGeometry();
  const ZILKIdentifier surfaceId = geometry.AddSurface(surface);
  const ZILKIdentifier id = geometry.AddPCurve(pcurve, surface, c.first, c.last, tolerance);
  ASSERT_TRUE(surfaceId.IsValid() && id.IsValid());
  PeerSurface on;
  // The surface has to be rebuilt first: each 2D construction takes the result for it, so that the
  // curve's points can be carried into that surface's parameters. Each construction is paired with
  // its own surface, and mixing the two could put the curve in the wrong place.
  ASSERT_TRUE(PeerMakeSurface(exporter, surfaceId, 1.0, on));
  ZILKPeerSurface onToo;
  ASSERT_TRUE(ZILKPeerMakeSurface(exporter, surfaceId, onToo).IsSuccess());
  const Handle(Geom2d_BSplineCurve) made = PeerMakePCurve(exporter, id, on);
  Handle(Geom2d_BSplineCurve) madeToo;
  ASSERT_TRUE(ZILKPeerMakePCurve(exporter, id, onToo.nativeToPeer, madeToo).IsSuccess());
  ASSERT_FALSE(made.IsNull());
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
  for (int which = 0; which < 2; ++which) {
    const Handle(Geom2d_BSplineCurve)& peer = which == 0 ? made : madeToo;
    const Handle(Geom_Surface)& peerSurface = which == 0 ? on.surface : onToo.surface;
    // Over exactly the edge's range, in its parameter.
    EXPECT_NEAR(peer->FirstParameter(), c.first, 1e-12);
    // Unlike a 3D curve, the 2D curve comes with no parameter map, so its range has to be the
    // edge's own, and the same t is used on both sides below.
    EXPECT_NEAR(peer->LastParameter(), c.last, 1e-12);
    for (int i = 0; i <= 16; ++i) {
      const double t = c.first + (c.last - c.first) * i / 16.0;
      // The 2D points are not compared with each other, as the two surfaces may have different
      // parameters. Each is lifted to space on its own surface first.
      const gp_Pnt2d uv = pcurve->Value(t);
      const gp_Pnt2d peerUV = peer->Value(t);
      const gp_Pnt p = surface->Value(uv.X(), uv.Y());
      const gp_Pnt q = peerSurface->Value(peerUV.X(), peerUV.Y());
      if (c.exact) {
        EXPECT_TRUE(GeClose(p.XYZ(), q.XYZ())) << c.name << " at " << t;
      } else {
        EXPECT_LE(p.Distance(q), tolerance) << c.name << " at " << t;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GeKinds, GePCurveRoundTrip, testing::ValuesIn(GePCurveCases()),
                         [](const testing::TestParamInfo<GePCurveCase>& info) {
                           std::string name;
                           for (char ch : info.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

// ---- Registry and answers from shapes -------------------------------------------------------

TEST(GeRegistry, ShapesAnswerTheirGeometryByIndexIdentifiers) {
  // A closed cylinder has three faces, one side and two caps, and its side has a seam edge used
  // twice.
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape();
  ZILKPeerGeometryExporter exporter;
  PeerSourceGeometry& geometry = exporter.GetGeometry();
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(cylinder, TopAbs_FACE, faces);
  ASSERT_EQ(faces.Extent(), 3);
  // Relies on the side being the first face in the map. If a cap came first, no edge would be
  // closed on it and the seam count below would fail.
  const TopoDS_Face side = TopoDS::Face(faces(1));
  const ZILKIdentifier surface = geometry.AddFaceSurface(side);
  ASSERT_TRUE(surface.IsValid());
  EXPECT_EQ(geometry.AddFaceSurface(side), surface);  // the same geometry, the same identifier
  // The tag is set in the entity value and the rest is a small number: for index 7 the value would
  // be the tag combined with 7.
  EXPECT_NE(surface.GetEntityValue() & PeerSourceGeometry::kEntityTag, 0u);
  EXPECT_LT(surface.GetEntityValue() & ~PeerSourceGeometry::kEntityTag, 100u);  // an index
  EXPECT_STREQ(surface.GetType(), ZILKGeometryExporter::ZILKGeometryTypeSurface);

  // The seam's two uses: two 2D curves a period apart.
  std::vector<ZILKIdentifier> seam;
  for (TopExp_Explorer e(side, TopAbs_EDGE); e.More(); e.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
    // The explorer visits the seam twice with opposite orientations, where an indexed map would
    // keep it once. The orientation selects which of the edge's two 2D curves is meant, so the two
    // calls must yield different identifiers.
    if (BRep_Tool::IsClosed(edge, side)) seam.push_back(geometry.AddCoedgePCurve(edge, side));
  }
  ASSERT_EQ(seam.size(), 2u);
  ASSERT_NE(seam[0], seam[1]);
  double u[2];
  for (int k = 0; k < 2; ++k) {
    int degree = 0, n = 0, nk = 0, closure = 0;
    double *points = nullptr, *knots = nullptr, *weights = nullptr;
    int* mults = nullptr;
    ASSERT_TRUE(
        exporter.GetNurbsPCurveData(seam[k], degree, n, points, nk, knots, mults, weights, closure)
            .IsSuccess());
    // The u of the first pole. The seam runs along constant u, so this one number places the whole
    // curve.
    u[k] = points[0];
    // The arrays are given back as one set, and on success the caller's pointers are cleared, so
    // they cannot be used or returned again by mistake.
    ASSERT_TRUE(exporter.DeleteNurbsPCurveData(points, knots, mults, weights).IsSuccess());
    EXPECT_EQ(points, nullptr);
  }
  // One use of the seam lies at the start of the turn and the other at its end. Equal values would
  // mean that both orientations got the same curve.
  EXPECT_NEAR(std::fabs(u[0] - u[1]), 2.0 * kGePi, 1e-12);
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);

  // Vertices answer their points; identifiers name one kind only.
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(cylinder, TopAbs_VERTEX, vertices);
  const ZILKIdentifier point = geometry.AddVertexPoint(TopoDS::Vertex(vertices(1)));
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(exporter.GetCartesianPointData(point, x, y, z).IsSuccess());
  const gp_Pnt expected = BRep_Tool::Pnt(TopoDS::Vertex(vertices(1)));
  EXPECT_TRUE(GeClose(gp_XYZ(x, y, z), expected.XYZ()));
  int kind = 0;
  // A valid identifier asked as the wrong kind of geometry counts as not found, just like the
  // empty identifier below.
  EXPECT_EQ(exporter.GetCurveType(point, kind).Code(), zilk_result::kNotFound);
  EXPECT_EQ(exporter.GetSurfaceType(ZILKIdentifier(), kind).Code(), zilk_result::kNotFound);
  double origin[3], direction[3], normal[3];
  // Here the identifier does name a surface, but a cylinder and not a plane, so the answer is an
  // invalid value rather than not found. Callers can tell the two situations apart.
  EXPECT_EQ(exporter.GetPlanarSurfaceData(surface, origin, direction, normal).Code(),
            zilk_result::kInvalidValue);
}

// At each pole of a sphere an edge shrinks to a point. It has no 3D curve, so AddEdgeCurve must
// return an invalid identifier, while its 2D curve along the pole's parameter line still has to be
// available.
TEST(GeRegistry, DegenerateEdgeAnswersNoCurveButItsTwoDCurve) {
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
  ZILKPeerGeometryExporter exporter;
  int degenerate = 0;
  for (TopExp_Explorer f(sphere, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      if (!BRep_Tool::Degenerated(edge)) continue;
      ++degenerate;
      EXPECT_FALSE(exporter.GetGeometry().AddEdgeCurve(edge).IsValid());
      const ZILKIdentifier pcurve = exporter.GetGeometry().AddCoedgePCurve(edge, face);
      int kind = 0;
      EXPECT_TRUE(exporter.GetPCurveType(pcurve, kind).IsSuccess());
    }
  }
  // One degenerate edge per pole. Without this count the test would pass if the loop had met none.
  EXPECT_EQ(degenerate, 2);
}

// ---- Failures and ownership -----------------------------------------------------------------

TEST(GeFailures, OpenCascadeExceptionEndsAsAFailureResult) {
  // An offset of a curve that stands still has no normal anywhere: evaluating it throws.
  TColgp_Array1OfPnt poles(1, 3);
  // With the three poles in one place the curve's derivative is zero throughout, so the offset has
  // no direction to go in.
  poles.Init(gp_Pnt(1, 1, 1));
  const Handle(Geom_Curve) still =
      new Geom_OffsetCurve(new Geom_BezierCurve(poles), 0.5, gp_Dir(0, 0, 1));
  // Checks the premise first: if Open CASCADE evaluated this curve without throwing, the failures
  // expected below would prove nothing about how exceptions are handled.
  ASSERT_ANY_THROW(still->Value(0.5));
  ZILKPeerGeometryExporter exporter;
  const ZILKIdentifier id = exporter.GetGeometry().AddCurve(still, 0.0, 1.0, 1e-7);
  // Registration succeeds even for this curve; the failure appears when its geometry is asked for.
  ASSERT_TRUE(id.IsValid());
  int kind = -1;
  EXPECT_TRUE(exporter.GetCurveType(id, kind).IsFailure());
  EXPECT_EQ(kind, -1);  // untouched
  PeerCurve made;
  // A failed construction must also leave no arrays behind, which the count after it checks.
  EXPECT_FALSE(PeerMakeCurve(exporter, id, 1.0, made));
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
}

// Follows the ownership of exported arrays: the exporter counts what it hands out, refuses a
// pointer it did not allocate, takes its own back, and still holds the last set when it is
// destroyed.
TEST(GeFailures, OnlyArraysOfThisExporterAreTakenBack) {
  ZILKPeerGeometryExporter exporter;
  const ZILKIdentifier id = exporter.GetGeometry().AddCurve(GePeriodicBSpline(), 0.0, 1.0, 1e-7);
  int degree = 0, n = 0, nk = 0, closure = 0;
  double *points = nullptr, *knots = nullptr, *weights = nullptr;
  int* mults = nullptr;
  ASSERT_TRUE(exporter.GetNurbsCurveData(id, degree, n, points, nk, knots, mults, weights, closure)
                  .IsSuccess());
  EXPECT_EQ(closure, ZILKGeometryExporter::ZILKClosurePeriodic);
  // Points, knots and multiplicities make three arrays. Weights are a fourth, counted only when
  // the exporter hands them out; otherwise that pointer is null.
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), weights ? 4 : 3);
  double foreign[3] = {};
  double* stranger = foreign;
  double* none = nullptr;
  int* noMults = nullptr;
  // The array is on the stack, so freeing it would be an error in itself. The call has to fail and
  // leave the pointer as it was, and the real arrays must still be accepted afterwards.
  EXPECT_TRUE(exporter.DeleteNurbsCurveData(stranger, none, noMults, none).IsFailure());
  EXPECT_EQ(stranger, foreign);
  ASSERT_TRUE(exporter.DeleteNurbsCurveData(points, knots, mults, weights).IsSuccess());
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
  // Arrays never given back go with the exporter (the sanitizer build sees them freed).
  ASSERT_TRUE(exporter.GetNurbsCurveData(id, degree, n, points, nk, knots, mults, weights, closure)
                  .IsSuccess());
  // Leaves the scope with arrays outstanding on purpose, so that the exporter's destructor has
  // something to release.
  EXPECT_GT(exporter.GetNumberOfLiveArrays(), 0);
}

}  // namespace

// ---- Sample models --------------------------------------------------------------------------

// Every face surface, edge curve and coedge 2D curve of a sample model comes back through the
// importer-side construction: at sample parameters on the same points, within the edge's
// tolerance where a curve had to be approximated. Each model is read once, by its own case.
class GeSampleModel : public testing::TestWithParam<const char*> {};

TEST_P(GeSampleModel, EveryGeometryComesBack) {
  // The models come from an installed Open CASCADE data directory. Where that is absent the read
  // fails and the case stops with the path in its message.
  const std::string path = std::string("/usr/share/opencascade/data/occ/") + GetParam();
  TopoDS_Shape shape;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(shape, path.c_str(), builder)) << path;
  // One exporter serves the whole model, so the live-array count at the end covers each face and
  // edge read before it.
  ZILKPeerGeometryExporter exporter;
  PeerSourceGeometry& geometry = exporter.GetGeometry();
  int faces = 0, curves = 0, pcurves = 0;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    const ZILKIdentifier surfaceId = geometry.AddFaceSurface(face);
    PeerSurface made;
    ASSERT_TRUE(PeerMakeSurface(exporter, surfaceId, 1.0, made)) << "face " << faces;
    // Restricted to the face this time, unlike in the surface test, since the sample is the middle
    // of the face's own parameter bounds. That point may fall in a hole of the face, which does no
    // harm because the surface is evaluated there all the same.
    const BRepAdaptor_Surface source(face);
    const double u = 0.5 * (source.FirstUParameter() + source.LastUParameter());
    const double v = 0.5 * (source.FirstVParameter() + source.LastVParameter());
    double pu = 0, pv = 0;
    ZILKPeerMap2 map;
    std::copy(made.map, made.map + 6, map.c);
    map.Apply(u, v, pu, pv);
    EXPECT_TRUE(GeClose(source.Value(u, v).XYZ(), made.surface->Value(pu, pv).XYZ()))
        << "face " << faces;
    ++faces;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      const double tolerance = BRep_Tool::Tolerance(edge);
      const ZILKIdentifier pcurveId = geometry.AddCoedgePCurve(edge, face);
      // Uses the surface rebuilt for this same face, whose map the 2D curve needs. An edge shared
      // by two faces is therefore checked once on each.
      const Handle(Geom2d_BSplineCurve) pcurve = PeerMakePCurve(exporter, pcurveId, made);
      ASSERT_FALSE(pcurve.IsNull()) << "2D curve " << pcurves;
      double first = 0, last = 0;
      const Handle(Geom2d_Curve) own = BRep_Tool::CurveOnSurface(edge, face, first, last);
      for (const double t : {first, 0.5 * (first + last), last}) {
        const gp_Pnt2d a = own->Value(t), b = pcurve->Value(t);
        const gp_Pnt p = source.Value(a.X(), a.Y()), q = made.surface->Value(b.X(), b.Y());
        // The larger of two allowances counts. At 1000 units from the origin rounding may take
        // 1e-9 * 1001, about 1e-6, which is more than a common edge tolerance of 1e-7; near the
        // origin the edge's tolerance decides.
        EXPECT_LE(p.Distance(q), std::max(tolerance, kGeExact * (1.0 + p.XYZ().Modulus())))
            << "2D curve " << pcurves;
      }
      ++pcurves;
    }
  }
  // Every edge, free ones too (a file of wires and edges has no face).
  TopTools_IndexedMapOfShape edges;
  // The map keeps an edge once even when several faces share it, so a 3D curve is not checked
  // again for each use.
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    // A degenerate edge has no 3D curve to rebuild; its 2D curve was already checked with its
    // face.
    if (BRep_Tool::Degenerated(edge)) continue;
    const ZILKIdentifier curveId = geometry.AddEdgeCurve(edge);
    PeerCurve curve;
    ASSERT_TRUE(PeerMakeCurve(exporter, curveId, 1.0, curve)) << "curve " << curves;
    const BRepAdaptor_Curve edgeCurve(edge);
    const double tolerance = BRep_Tool::Tolerance(edge);
    const double t0 = edgeCurve.FirstParameter(), t1 = edgeCurve.LastParameter();
    // Both ends and a point at seven tenths. Being off the middle, it also catches a reversed
    // parameter, which a midpoint would hide.
    for (const double t : {t0, 0.3 * t0 + 0.7 * t1, t1}) {
      const gp_Pnt p = edgeCurve.Value(t), q = curve.curve->Value(curve.factor * t + curve.offset);
      EXPECT_LE(p.Distance(q), std::max(tolerance, kGeExact * (1.0 + p.XYZ().Modulus())))
          << "curve " << curves;
    }
    ++curves;
  }
  // Fails for a file that was read but held neither a face nor a usable edge, which would
  // otherwise pass without a comparison.
  EXPECT_GT(faces + curves, 0);
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
}

// The name stops at the first dot and drops other punctuation: "Pump_Nut.brep" becomes "PumpNut"
// and "Motor-c.brep" becomes "Motorc".
INSTANTIATE_TEST_SUITE_P(GeSamples, GeSampleModel,
                         testing::Values("Motor-c.brep", "Bottom.brep", "CrankArm.brep",
                                         "Pump_Nut.brep", "wing.brep", "shell1.brep", "hammer.brep",
                                         "edge.brep", "terrain.brep"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* ch = info.param; *ch && *ch != '.'; ++ch) {
                             if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
                           }
                           return name;
                         });
