// Per kind of geometry, the Open CASCADE object made from what the geometry exporter hands out,
// read at the mapped parameters, is the source geometry: the same points, the same side of the
// normal (or direction of a curve), and the inverse maps bring the parameters back. 2D curves
// moved by their control points lie on the new surface where they lay on the old one.
#include <gtest/gtest.h>

#include <Geom2d_BSplineCurve.hxx>
#include <cmath>
#include <functional>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>
#include <string>
#include <vector>

#include "dravo/zilk_gk_geometry_exporter.h"
#include "geometry/zilk_peer_parametrisation_geometry.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkcurves2d.h"
#include "gk/zilkcurves3d.h"

namespace {

// An absolute tolerance, suited to coordinates of the order of ten as used here; where values can
// grow larger, the tests multiply it by their size.
constexpr double kPpTolerance = 1e-12;

// The three helpers differ in the geometry type they put in. Each passes the object's persistent
// number in the form of a pointer, which is not an address to follow.
ZILKIdentifier PpCurveId(const ZILKCurve3DHandle& c) {
  return ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(c->GetPersistentIdentifier())),
                        ZILKGeometryExporter::ZILKGeometryTypeCurve, nullptr, "ZILKCurve3D");
}
ZILKIdentifier PpSurfaceId(const Gk_Surface3Handle& s) {
  return ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(s->GetPersistentIdentifier())),
                        ZILKGeometryExporter::ZILKGeometryTypeSurface, nullptr, "Gk_Surface3");
}
ZILKIdentifier PpPCurveId(const ZILKCurve2DHandle& c) {
  return ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(c->GetPersistentIdentifier())),
                        ZILKGeometryExporter::ZILKGeometryTypePCurve, nullptr, "ZILKCurve2D");
}

double PpDistance(const ZILKPoint3D& a, const gp_Pnt& b) {
  return std::sqrt((a.x() - b.X()) * (a.x() - b.X()) + (a.y() - b.Y()) * (a.y() - b.Y()) +
                   (a.z() - b.Z()) * (a.z() - b.Z()));
}

// ---- Surfaces -------------------------------------------------------------------------------

struct PpSurfaceCase {
  std::string name;
  // The surface is built when the test reaches the case, so a failure while building it is
  // reported under that case's name.
  std::function<Gk_Surface3Handle()> make;
  // The kind the exporter is expected to report, which need not match the class that was
  // constructed: a cone definition with zero sine counts as a cylinder.
  int kind;
  Gk_Span samples;  // in the surface's own parameters
};

// Scales, shifts and turns u around, so that the exporter's map has to undo it.
Gk_BiLinMap PpSkewed() {
  // A parameter (s, r) of the unmapped surface becomes u = -2 s + 1, v = 0.5 r + 3. Sample boxes
  // are given after this map: for the net below, u in [-1, 1] and v in [3, 4] cover its own [0, 1]
  // and [0, 2]. The determinant is -1, so the map also turns the normal.
  return Gk_BiLinMap(Gk_LinMapExt(-2.0, 0.0, 1.0), Gk_LinMapExt(0.0, 0.5, 3.0));
}

ZILKCurve3DHandle PpLine(const ZILKPoint3D& root, const ZILKPoint3D& direction,
                         const Gk_LinMap& map) {
  // The domain is that of the line before the map; through t = 2 s + 1, for instance, it would
  // read [-19, 21].
  return ZILKCurve3D::Create(new ZILKLine3D(ZILKLineDef3D(root, direction), Gk_Domain(-10, 10)),
                             map);
}

ZILKCurve3DHandle PpArc() {
  // A rational quadratic quarter circle of radius 2 in the xz plane, centred at (5, 0, 0).
  const double values[] = {0.0, 1.0};
  const int mults[] = {3, 3};
  const double w = std::sqrt(0.5);
  ZILKPolygonWeight3D poles;
  poles.append(ZILKWeightPoint3D(ZILKPoint3D(7, 0, 0), 1.0));
  // The arc's corner is (7, 0, 2), where the tangents at both ends meet. Its coordinates are
  // written already multiplied by the weight, which for a quarter circle is cos 45 degrees.
  poles.append(ZILKWeightPoint3D(ZILKPoint3D(7 * w, 0, 2 * w), w));
  poles.append(ZILKWeightPoint3D(ZILKPoint3D(5, 0, 2), 1.0));
  return ZILKCurve3D::Create(
      new ZILKBSCurve3D(ZILKBSplineDef3D(Gk_Partition(2, values, 2, mults, 2, false), poles)));
}

ZILKBSplineNetDef3D PpNet() {
  // A degree (2, 3) patch, curved both ways: 3 x 4 poles, rational.
  const double uk[] = {0, 1}, vk[] = {0, 2};
  // Clamped at both ends: 3 poles of degree 2 need 6 knots and 4 poles of degree 3 need 8. The
  // different degrees and counts reveal an exchange of u and v.
  const int um[] = {3, 3}, vm[] = {4, 4};
  ZILKPolygonNetWeight3D poles(3, 4);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      poles.at(i, j) =
          ZILKWeightPoint3D(ZILKPoint3D(i, j, (i == 1 ? 1.0 : 0.0) + 0.3 * j * j), 1.0 + 0.1 * j);
  return ZILKBSplineNetDef3D(Gk_Partition(2, uk, 2, um, 2, false),
                             Gk_Partition(3, vk, 2, vm, 2, false), poles, false, false);
}

Gk_Surface3Handle PpPlane(const ZILKPoint3D& o, bool sense) {
  // The two axes have different lengths, so a map that ignored the axis length would be wrong in v
  // even though it looked right in u.
  return Gk_Surface3::Create(
      new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 2, 0))), sense);
}

Gk_Surface3Handle PpSpun(const Gk_LinMap& profileMap, bool sense = true) {
  // The axis runs through (1, 2, 3) along z, while the profile stays in the plane y = 0, at a
  // distance of at least 2 from it. The surface therefore has no pole, and a normal exists at
  // every sample.
  const ZILKCurve3DHandle line = PpLine(ZILKPoint3D(3, 0, 0), ZILKPoint3D(1, 0, 2), profileMap);
  return Gk_Surface3::Create(
      new Gk_SpunSurface3(
          Gk_SpunSurface3Def(line, ZILKPoint3D(1, 2, 3), ZILKPoint3D(0, 0, 2), Gk_Domain(0, 1))),
      sense);
}

std::vector<PpSurfaceCase> PpSurfaceCases() {
  // Away from the origin and different in each coordinate, so a lost or exchanged translation
  // shows.
  const ZILKPoint3D o(1, 2, 3);
  const int kPlane = ZILKGeometryExporter::ZILKSurfacePlane;
  const int kCylinder = ZILKGeometryExporter::ZILKSurfaceCylinder;
  const int kCone = ZILKGeometryExporter::ZILKSurfaceCone;
  const int kTorus = ZILKGeometryExporter::ZILKSurfaceTorus;
  const int kOffset = ZILKGeometryExporter::ZILKSurfaceOffset;
  return {
      {"plane with skew axes",
       [=] {
         // The axes are neither perpendicular nor of unit length, while an Open CASCADE plane
         // measures along orthonormal ones. The map must therefore shear: (u, v) lies at 2 u + v
         // along the first direction and 3 v along the second.
         return Gk_Surface3::Create(
             new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(1, 3, 0))));
       },
       kPlane, Gk_Span(Gk_Domain(-2, 3), Gk_Domain(-1, 4))},
      {"plane reversed through a map",
       [=] {
         // Two reversals meet here, the false sense and the negative determinant of the map, so
         // forgetting either one puts the normal on the wrong side.
         return Gk_Surface3::Create(
             new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(0, 1, 0), ZILKPoint3D(0, 0, 2))),
             false, PpSkewed());
       },
       kPlane, Gk_Span(Gk_Domain(-2, 3), Gk_Domain(-1, 4))},
      {"cylinder",
       [=] {
         // Cosine 1 and sine 0 mean a half angle of zero, which is how a cylinder is expressed as
         // a cone definition.
         return Gk_Surface3::Create(new Gk_ConeSurface3(Gk_Cone3Def(
             ZILKEllipseDef3D(o, ZILKPoint3D(0, 0, 2), ZILKPoint3D(2, 0, 0)), 1.0, 0.0, 1.5)));
       },
       kCylinder, Gk_Span(Gk_Domain(0, 6), Gk_Domain(-2, 2))},
      {"cylinder reversed through a map",
       [=] {
         return Gk_Surface3::Create(
             new Gk_ConeSurface3(Gk_Cone3Def(
                 ZILKEllipseDef3D(o, ZILKPoint3D(3, 0, 0), ZILKPoint3D(0, 3, 0)), 1.0, 0.0)),
             false, PpSkewed());
       },
       kCylinder, Gk_Span(Gk_Domain(-5, 1), Gk_Domain(2, 4))},
      {"cone",
       [=] {
         return Gk_Surface3::Create(new Gk_ConeSurface3(
             Gk_Cone3Def(ZILKEllipseDef3D(o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 0)),
                         std::cos(0.3), std::sin(0.3))));
       },
       kCone, Gk_Span(Gk_Domain(0, 6), Gk_Domain(0, 1))},
      {"cone with a left-handed base through a map",
       [=] {
         // The base runs from Y to X, so its cross product points down the z axis. The v range [3,
         // 3.4] corresponds to [0, 0.8] before the map.
         return Gk_Surface3::Create(
             new Gk_ConeSurface3(
                 Gk_Cone3Def(ZILKEllipseDef3D(o, ZILKPoint3D(0, 2, 0), ZILKPoint3D(2, 0, 0)),
                             std::cos(0.7), std::sin(0.7))),
             false, PpSkewed());
       },
       kCone, Gk_Span(Gk_Domain(-11, 1), Gk_Domain(3, 3.4))},
      {"sphere, left-handed axes",
       [=] {
         // The second axis is -Y, which makes the three axes left-handed. Samples in v stop at
         // 1.5, just short of the poles at pi/2, so the normals there can still be compared.
         return Gk_Surface3::Create(new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(
             o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, -2, 0), ZILKPoint3D(0, 0, 2))));
       },
       ZILKGeometryExporter::ZILKSurfaceSphere, Gk_Span(Gk_Domain(0, 6), Gk_Domain(-1.5, 1.5))},
      {"torus",
       [=] {
         return Gk_Surface3::Create(new Gk_TorusSurface3(
             Gk_Torus3Def(o, ZILKPoint3D(0, 0, 1), ZILKPoint3D(5, 0, 0), 1.0, true)));
       },
       kTorus, Gk_Span(Gk_Domain(0, 6), Gk_Domain(0, 6))},
      {"apple torus reversed",
       [=] {
         // The minor radius 2 exceeds the major radius 1.5, so the full torus would cut itself.
         // With v limited to [-2, 2], 1.5 + 2 cos v stays above 0.6 and the samples keep to the
         // outer part, away from the axis.
         return Gk_Surface3::Create(
             new Gk_TorusSurface3(
                 Gk_Torus3Def(o, ZILKPoint3D(1, 1, 0), ZILKPoint3D(0, 0, 1.5), 2.0, true)),
             false);
       },
       kTorus, Gk_Span(Gk_Domain(0, 6), Gk_Domain(-2, 2))},
      {"lemon torus",
       [=] {
         // The minor radius again exceeds the major one, but the last argument selects the inner
         // part. Its peer map turns the normal, unlike that of the outer part.
         return Gk_Surface3::Create(new Gk_TorusSurface3(
             Gk_Torus3Def(o, ZILKPoint3D(0, 1, 0), ZILKPoint3D(1, 0, 0), 2.0, false)));
       },
       kTorus, Gk_Span(Gk_Domain(0, 6), Gk_Domain(0, 6))},
      {"swept line through a map",
       [=] {
         // An Open CASCADE extrusion uses a unit direction, so the length 3 of this one has to go
         // into the map's v. The line's own map t = 2 s + 1 has to be undone in u at the same
         // time.
         return Gk_Surface3::Create(new Gk_SweptSurface3(Gk_SweptSurface3Def(
             PpLine(o, ZILKPoint3D(1, 1, 0), Gk_LinMap(2.0, 1.0)), ZILKPoint3D(0, 0, 3))));
       },
       ZILKGeometryExporter::ZILKSurfaceExtruded, Gk_Span(Gk_Domain(1, 9), Gk_Domain(-1, 1))},
      {"swept rational arc",
       [=] {
         // The direction has a part along z, which lies in the arc's plane, so the extrusion is
         // oblique and du and dv are not perpendicular in general.
         return Gk_Surface3::Create(
             new Gk_SweptSurface3(Gk_SweptSurface3Def(PpArc(), ZILKPoint3D(0, 2, 0.5))));
       },
       ZILKGeometryExporter::ZILKSurfaceExtruded, Gk_Span(Gk_Domain(0, 1), Gk_Domain(-1, 2))},
      {"spun line", [=] { return PpSpun(Gk_LinMap(0.5, 0.0)); },
       ZILKGeometryExporter::ZILKSurfaceRevolved, Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 6))},
      {"spun line read against its profile, reversed",
       [=] { return PpSpun(Gk_LinMap(-0.5, 2.0), false); },
       ZILKGeometryExporter::ZILKSurfaceRevolved, Gk_Span(Gk_Domain(0, 2), Gk_Domain(0, 6))},
      {"spun rational arc",
       [=] {
         // The arc runs from x = 7 to x = 5 and is turned about the z axis, so it stays clear of
         // the axis.
         return Gk_Surface3::Create(new Gk_SpunSurface3(Gk_SpunSurface3Def(
             PpArc(), ZILKPoint3D(0, 0, 0), ZILKPoint3D(0, 0, 1), Gk_Domain(0, 1))));
       },
       ZILKGeometryExporter::ZILKSurfaceRevolved, Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 6))},
      {"offset of a reversed plane",
       [=] {
         // With a reversed base, the sign of the distance has to follow the side on which the
         // base's normal lies; a wrong sign would put the points 1.5 away.
         return Gk_Surface3::Create(
             new Gk_OffsetSurface3(Gk_OffsetSurface3Def(PpPlane(o, false), 0.75)));
       },
       kOffset, Gk_Span(Gk_Domain(-1, 1), Gk_Domain(-1, 1))},
      // The peer's revolution turns its normal: the offset's distance must turn with it.
      {"offset of a spun line",
       [=] {
         return Gk_Surface3::Create(
             new Gk_OffsetSurface3(Gk_OffsetSurface3Def(PpSpun(Gk_LinMap(0.5, 0.0)), 0.25)));
       },
       kOffset, Gk_Span(Gk_Domain(0.1, 1), Gk_Domain(0, 6))},
      {"offset of a lemon through a map",
       [=] {
         // Three things bear on the side here: the lemon's peer map turns the normal, the map on
         // top of it has a negative determinant, and the distance is negative. Losing one of them
         // moves the points to the other side of the base.
         const Gk_Surface3Handle lemon =
             Gk_Surface3::Create(new Gk_TorusSurface3(Gk_Torus3Def(
                                     o, ZILKPoint3D(0, 1, 0), ZILKPoint3D(1, 0, 0), 2.0, false)),
                                 true, PpSkewed());
         return Gk_Surface3::Create(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(lemon, -0.2)));
       },
       kOffset, Gk_Span(Gk_Domain(-9, 1), Gk_Domain(3.5, 5.5))},
      {"B-spline net reversed through a map",
       [=] { return Gk_Surface3::Create(new Gk_BSSurface3(PpNet()), false, PpSkewed()); },
       ZILKGeometryExporter::ZILKSurfaceBSpline, Gk_Span(Gk_Domain(-1, 1), Gk_Domain(3, 4))},
  };
}

TEST(PeerParametrisationRoundTrip, EachSurfaceKindKeepsPointsAndNormalSide) {
  for (const PpSurfaceCase& c : PpSurfaceCases()) {
    SCOPED_TRACE(c.name);
    const Gk_Surface3Handle surface = c.make();
    ASSERT_TRUE(surface);
    ZILKGkGeometryExporter exporter(nullptr);
    const ZILKIdentifier id = PpSurfaceId(surface);
    int kind = 0;
    ASSERT_TRUE(exporter.GetSurfaceType(id, kind).IsSuccess());
    // Without this check a case could be exported as another kind and pass without testing what
    // its name says.
    ASSERT_EQ(kind, c.kind);
    ZILKPeerSurface peer;
    ASSERT_TRUE(ZILKPeerMakeSurface(exporter, id, peer).IsSuccess());
    ASSERT_FALSE(peer.surface.IsNull());
    ZILKPeerMap2 back;
    ASSERT_TRUE(peer.nativeToPeer.Inverse(back));
    // The sample box carried over as a domain: every mapped sample lies in it.
    const double span[2][2] = {{c.samples.uDomain().low(), c.samples.uDomain().high()},
                               {c.samples.vDomain().low(), c.samples.vDomain().high()}};
    double peerU[2] = {0.0, 0.0}, peerV[2] = {0.0, 0.0};
    ZILKPeerParametrisation::MoveBox(peer.nativeToPeer, span[0], span[1], peerU, peerV);
    int normalsCompared = 0;
    // The fractions 0 and 1 put samples on the border of the box, where the containment check
    // below is tightest. Together with the inner ones this makes 4 * 3 = 12 samples.
    for (double fu : {0.0, 0.3, 0.7, 1.0}) {
      for (double fv : {0.0, 0.4, 1.0}) {
        const double u = c.samples.uDomain().low() + fu * c.samples.uDomain().length();
        const double v = c.samples.vDomain().low() + fv * c.samples.vDomain().length();
        double U = 0.0, V = 0.0;
        peer.nativeToPeer.Apply(u, v, U, V);
        EXPECT_TRUE(U >= peerU[0] - kPpTolerance && U <= peerU[1] + kPpTolerance) << U;
        EXPECT_TRUE(V >= peerV[0] - kPpTolerance && V <= peerV[1] + kPpTolerance) << V;
        gp_Pnt p;
        gp_Vec du, dv;
        // One call gives the point and both first derivatives, so the normal below belongs to
        // exactly the point being compared.
        peer.surface->D1(U, V, p, du, dv);
        const ZILKPoint2D uv(u, v);
        EXPECT_LE(PpDistance(surface->eval(uv), p), kPpTolerance) << "at " << u << ", " << v;
        double uBack = 0.0, vBack = 0.0;
        // Checks the inverse against the original parameters and not only against the points,
        // because on a closed surface a parameter off by a full turn would still give the same
        // point.
        back.Apply(U, V, uBack, vBack);
        EXPECT_NEAR(uBack, u, kPpTolerance * (1.0 + std::fabs(u)));
        EXPECT_NEAR(vBack, v, kPpTolerance * (1.0 + std::fabs(v)));
        gp_Vec n = du.Crossed(dv);
        // Where the derivatives vanish or are parallel, the cross product has no usable direction
        // and dividing by its length would produce noise. The point itself has been compared
        // already.
        if (n.Magnitude() < 1e-6) continue;  // a pole
        n.Normalize();
        // The peer surface carries no orientation of its own. NormalAgrees tells whether du x dv
        // is on the source's side, combining the source's sense with the turn of the map.
        if (!peer.NormalAgrees()) n.Reverse();
        const ZILKPoint3D expected = surface->normal(uv);
        const double gap = std::sqrt((n.X() - expected.x()) * (n.X() - expected.x()) +
                                     (n.Y() - expected.y()) * (n.Y() - expected.y()) +
                                     (n.Z() - expected.z()) * (n.Z() - expected.z()));
        // Looser than for points, since the normal passes through derivatives, a cross product and
        // a division by its length.
        EXPECT_LE(gap, kPpTolerance * 100) << "normal at " << u << ", " << v;
        ++normalsCompared;
      }
    }
    // More than half of the 12 samples must have had a normal, so skipping the poles cannot empty
    // the test unnoticed.
    EXPECT_GT(normalsCompared, 6);
    EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);  // nets handed back
  }
}

// ---- Curves ---------------------------------------------------------------------------------

struct PpCurveCase {
  std::string name;
  std::function<ZILKCurve3DHandle()> make;
  int kind;
  // May go beyond one turn for closed curves and may start below zero, to check that the map holds
  // outside the base range.
  double low, high;  // sampled in the curve's own parameter
};

std::vector<PpCurveCase> PpCurveCases() {
  // An Open CASCADE line is measured by length, so the map has to absorb the direction's length.
  // The first line has length 5 and t = 2 s + 1, which makes the peer run 2.5 per unit of t. The
  // second has length 0.001 and a map of scale -4, which tests a very small scale together with a
  // reversal.
  return {
      {"line through a map",
       [] { return PpLine(ZILKPoint3D(1, 2, 3), ZILKPoint3D(0, 3, 4), Gk_LinMap(2.0, 1.0)); },
       ZILKGeometryExporter::ZILKCurveLine, -5.0, 9.0},
      {"line read backwards",
       [] { return PpLine(ZILKPoint3D(1, 2, 3), ZILKPoint3D(1e-3, 0, 0), Gk_LinMap(-4.0, 0.5)); },
       ZILKGeometryExporter::ZILKCurveLine, -5.0, 9.0},
      {"circle",
       [] {
         // Equal axes of length 3 make the exporter report a circle, although the class is that of
         // an ellipse. The range of 8 covers more than a full turn.
         return ZILKCurve3D::Create(new ZILKEllipse3D(
             ZILKEllipseDef3D(ZILKPoint3D(0, 0, 1), ZILKPoint3D(0, 3, 0), ZILKPoint3D(0, 0, 3))));
       },
       ZILKGeometryExporter::ZILKCurveCircle, -1.0, 7.0},
      {"ellipse read backwards through a map",
       [] {
         // The second axis is -Y, so the ellipse turns the other way round, and t = -2 s + 1
         // reverses it again. The range -12 to 3 corresponds to s from 6.5 down to -1.
         return ZILKCurve3D::Create(
             new ZILKEllipse3D(ZILKEllipseDef3D(ZILKPoint3D(0, 0, 1), ZILKPoint3D(3, 0, 0),
                                                ZILKPoint3D(0, -1.5, 0))),
             Gk_LinMap(-2.0, 1.0));
       },
       ZILKGeometryExporter::ZILKCurveEllipse, -12.0, 3.0},
      {"rational arc", [] { return PpArc(); }, ZILKGeometryExporter::ZILKCurveBSpline, 0.0, 1.0},
  };
}

TEST(PeerParametrisationRoundTrip, EachCurveKindKeepsPointsAndDirection) {
  for (const PpCurveCase& c : PpCurveCases()) {
    SCOPED_TRACE(c.name);
    const ZILKCurve3DHandle curve = c.make();
    ASSERT_TRUE(curve);
    ZILKGkGeometryExporter exporter(nullptr);
    const ZILKIdentifier id = PpCurveId(curve);
    int kind = 0;
    ASSERT_TRUE(exporter.GetCurveType(id, kind).IsSuccess());
    ASSERT_EQ(kind, c.kind);
    ZILKPeerCurve peer;
    ASSERT_TRUE(ZILKPeerMakeCurve(exporter, id, peer).IsSuccess());
    ZILKPeerMap1 back;
    ASSERT_TRUE(peer.nativeToPeer.Inverse(back));
    for (int i = 0; i <= 8; ++i) {
      // Nine evenly spaced parameters including both ends, computed from the index so that no
      // rounding error builds up.
      const double t = c.low + (c.high - c.low) * i / 8.0;
      const double s = peer.nativeToPeer.Apply(t);
      gp_Pnt p;
      gp_Vec d;
      peer.curve->D1(s, p, d);
      ZILKCurveDerivatives3D ders(2);
      const ZILKPoint3D expected = curve->eval(t, &ders);
      // Grows with the coordinates of the point, because the lines reach well away from the origin
      // over their range.
      const double size =
          1.0 + std::fabs(expected.x()) + std::fabs(expected.y()) + std::fabs(expected.z());
      EXPECT_LE(PpDistance(expected, p), kPpTolerance * size) << "at " << t;
      EXPECT_NEAR(back.Apply(s), t, kPpTolerance * (1.0 + std::fabs(t)));
      // The source's derivative is the peer's times the map's scale: same direction, same speed.
      const ZILKPoint3D tangent = ders[1];
      // By the chain rule, a curve read at s = scale * t + shift changes scale times as fast in t.
      // A negative scale also turns the vector, so this catches a reversed curve whose points
      // would still match at symmetrical parameters.
      const gp_Vec chained = d * peer.nativeToPeer.scale;
      EXPECT_LE((gp_Vec(tangent.x(), tangent.y(), tangent.z()) - chained).Magnitude(),
                1e-9 * (1.0 + chained.Magnitude()))
          << "at " << t;
    }
    EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
  }
}

// ---- 2D curves ------------------------------------------------------------------------------

TEST(PeerParametrisationRoundTrip, PCurvesMovedByTheirControlPointsStayOnTheirSurface) {
  // A cubic 2D B-spline across each surface's sample box: on the peer surface, the moved curve
  // gives the same 3D points as the original on the source surface, parameter for parameter.
  for (const PpSurfaceCase& c : PpSurfaceCases()) {
    SCOPED_TRACE(c.name);
    const Gk_Surface3Handle surface = c.make();
    ASSERT_TRUE(surface);
    const Gk_Domain& du = c.samples.uDomain();
    const Gk_Domain& dv = c.samples.vDomain();
    // Five poles of degree 3 need 5 + 3 + 1 = 9 knots, here 4 + 1 + 4. The range starts at 2 and
    // the inner knot is off the middle, so normalising the knots to [0, 1] or reversing them would
    // show.
    const double values[] = {2.0, 2.5, 4.0};
    const int mults[] = {4, 1, 4};
    ZILKPolygonWeight2D poles;
    const double fu[] = {0.05, 0.3, 0.6, 0.9, 0.95};
    const double fv[] = {0.1, 0.9, 0.2, 0.7, 0.95};
    for (int i = 0; i < 5; ++i) {
      // Alternating weights make the curve rational. An affine map applied to the poles with their
      // weights unchanged moves such a curve exactly, which is what allows the strict comparison
      // below.
      poles.append(ZILKWeightPoint2D(
          ZILKPoint2D(du.low() + fu[i] * du.length(), dv.low() + fv[i] * dv.length()),
          1.0 + 0.2 * (i % 2)));
    }
    const ZILKCurve2DHandle pcurve = ZILKCurve2D::Create(
        new ZILKBSCurve2D(ZILKBSplineDef2D(Gk_Partition(3, values, 3, mults, 3, false), poles)));
    ASSERT_TRUE(pcurve);
    ZILKGkGeometryExporter exporter(nullptr);
    ZILKPeerSurface peer;
    ASSERT_TRUE(ZILKPeerMakeSurface(exporter, PpSurfaceId(surface), peer).IsSuccess());
    Handle(Geom2d_BSplineCurve) moved;
    // No edge map is passed, so the moved curve keeps its own parameter and can be read at the
    // same t as the original.
    ASSERT_TRUE(
        ZILKPeerMakePCurve(exporter, PpPCurveId(pcurve), peer.nativeToPeer, moved).IsSuccess());
    ASSERT_FALSE(moved.IsNull());
    // The count of poles is unchanged because the curve is moved pole by pole and not approximated
    // anew.
    EXPECT_EQ(moved->NbPoles(), 5);
    for (int i = 0; i <= 10; ++i) {
      // Covers the full knot range [2, 4] in eleven steps, both ends included.
      const double t = 2.0 + 0.2 * i;
      const gp_Pnt2d uv = moved->Value(t);
      const ZILKPoint3D expected = surface->eval(pcurve->eval(t));
      // Compared in 3D, as the two (u, v) pairs belong to different parametrisations and are not
      // expected to be equal.
      EXPECT_LE(PpDistance(expected, peer.surface->Value(uv.X(), uv.Y())), kPpTolerance * 10)
          << "at " << t;
    }
    EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
  }
}

// ---- 2D curves with their edges ------------------------------------------------------------

struct PpEdgeCase {
  std::string name;
  Gk_Surface3Handle surface;
  ZILKCurve3DHandle edge;
  // Evaluated at the edge's parameter t it gives the (u, v) of the same point, for t between low
  // and high. The test checks this before it uses the case.
  ZILKCurve2DHandle pcurve;  // in the edge's parameter
  double low, high;          // the edge's range
};

ZILKCurve2DHandle PpSegment2D(const ZILKPoint2D& from, const ZILKPoint2D& to, double low,
                              double high) {
  // Degree 1 with its two knots at low and high: the segment is at `from` for low, at `to` for
  // high and moves evenly in between.
  const double values[] = {low, high};
  const int mults[] = {2, 2};
  ZILKPolygonWeight2D poles;
  poles.append(ZILKWeightPoint2D(from, 1.0));
  poles.append(ZILKWeightPoint2D(to, 1.0));
  return ZILKCurve2D::Create(
      new ZILKBSCurve2D(ZILKBSplineDef2D(Gk_Partition(1, values, 2, mults, 2, false), poles)));
}

std::vector<PpEdgeCase> PpEdgeCases() {
  const ZILKPoint3D o(1, 2, 3);
  std::vector<PpEdgeCase> cases;
  {
    // A line across a plane seen through a map, the line itself read through t = 2 s + 1.
    const Gk_Surface3Handle plane = Gk_Surface3::Create(
        new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(0, 1, 0), ZILKPoint3D(0, 0, 2))), false,
        PpSkewed());
    const ZILKPoint2D a(-1.0, 2.0), b(2.5, 3.0);
    // The ends of the edge are evaluated from the plane itself, so edge and 2D curve agree by
    // construction, whatever the plane's map does.
    const ZILKPoint3D from = plane->eval(a), to = plane->eval(b);
    // The line runs over s in [0, 1], which t = 2 s + 1 turns into [1, 3]. These are the ends
    // given to the 2D segment, so both are in the same parameter.
    const ZILKCurve3DHandle line = ZILKCurve3D::Create(
        new ZILKLine3D(ZILKLineDef3D(from, to - from), Gk_Domain(0, 1)), Gk_LinMap(2.0, 1.0));
    cases.push_back({"line on a mapped plane", plane, line, PpSegment2D(a, b, 1.0, 3.0), 1.0, 3.0});
  }
  {
    // The equator of a sphere with left-handed axes, read backwards: t = 3 - s.
    const Gk_Surface3Handle sphere = Gk_Surface3::Create(new Gk_EllipsoidSurface3(
        Gk_Ellipsoid3Def(o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, -2, 0), ZILKPoint3D(0, 0, 2))));
    // Uses the sphere's own first two axes, so the angle s on the circle equals u on the equator,
    // where v is 0.
    const ZILKCurve3DHandle circle = ZILKCurve3D::Create(
        new ZILKEllipse3D(ZILKEllipseDef3D(o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, -2, 0))),
        Gk_LinMap(-1.0, 3.0));
    // From t = 3 - s, t = 1 is at angle 2 and t = 3 at angle 0, so the 2D segment runs from (2, 0)
    // to (0, 0) while the edge's parameter increases.
    cases.push_back({"equator read backwards", sphere, circle,
                     PpSegment2D(ZILKPoint2D(2.0, 0.0), ZILKPoint2D(0.0, 0.0), 1.0, 3.0), 1.0,
                     3.0});
  }
  return cases;
}

TEST(PeerParametrisationRoundTrip, PCurvesRunWithTheirPeerEdge) {
  // The 2D curve carried by the edge's map lies on the peer surface exactly where the peer edge
  // is, parameter for parameter (as the source's lies where the source's edge is).
  for (const PpEdgeCase& c : PpEdgeCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.surface && c.edge && c.pcurve);
    for (double t : {c.low, 0.5 * (c.low + c.high), c.high}) {  // the source is consistent
      // A precondition on the test data: if edge and 2D curve did not match in the source, a
      // mismatch in the peer would say nothing about the conversion.
      ASSERT_LE((c.surface->eval(c.pcurve->eval(t)) - c.edge->eval(t)).Length(), 1e-12) << t;
    }
    ZILKGkGeometryExporter exporter(nullptr);
    ZILKPeerSurface surface;
    ZILKPeerCurve edge;
    ASSERT_TRUE(ZILKPeerMakeSurface(exporter, PpSurfaceId(c.surface), surface).IsSuccess());
    ASSERT_TRUE(ZILKPeerMakeCurve(exporter, PpCurveId(c.edge), edge).IsSuccess());
    Handle(Geom2d_BSplineCurve) pcurve;
    // The surface's map moves the control points, while the edge's map changes the parameter.
    // Without the last argument the curve would lie in the right place but run in the native
    // parameter, out of step with the peer edge.
    ASSERT_TRUE(ZILKPeerMakePCurve(exporter, PpPCurveId(c.pcurve), surface.nativeToPeer, pcurve,
                                   edge.nativeToPeer)
                    .IsSuccess());
    // For the equator the peer may run opposite to t, so the ends are sorted before being compared
    // with the first and last knots.
    const ZILKPeerInterval range =
        ZILKPeerParametrisation::MoveInterval(edge.nativeToPeer, c.low, c.high);
    EXPECT_NEAR(pcurve->FirstParameter(), range.low, kPpTolerance * 10);
    EXPECT_NEAR(pcurve->LastParameter(), range.high, kPpTolerance * 10);
    for (int i = 0; i <= 10; ++i) {
      const double U = range.low + (range.high - range.low) * i / 10.0;
      const gp_Pnt2d uv = pcurve->Value(U);
      // Both sides are read at the same peer parameter U, with no further map in between. This is
      // how Open CASCADE relates an edge's 3D curve to its 2D curve on a face, and it also tests
      // that the two run in the same direction.
      EXPECT_LE(surface.surface->Value(uv.X(), uv.Y()).Distance(edge.curve->Value(U)),
                kPpTolerance * 10)
          << "at " << U;
    }
  }
}

}  // namespace
