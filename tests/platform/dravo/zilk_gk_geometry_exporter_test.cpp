// The geometry exporter over the geometry kernel's curves: what an importer reads back must
// rebuild the curve it was given (points at the same parameters), and nothing may leak.
#include "dravo/zilk_gk_geometry_exporter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gk/zilkcurves2d.h"
#include "gk/zilkcurves3d.h"

namespace {

// The entity value is the curve's persistent number cast to a pointer, not an address, so it must
// not be dereferenced. The exporter finds the curve from that number together with the type text.
ZILKIdentifier CurveId(const ZILKCurve3DHandle& c) {
  return ZILKIdentifier(reinterpret_cast<void*>(uintptr_t(c->GetPersistentIdentifier())),
                        ZILKGeometryExporter::ZILKGeometryTypeCurve, nullptr, "ZILKCurve3D");
}

TEST(GkGeometryExporterTest, LineDataRebuildsTheMappedCurve) {
  // A line seen through the map t = 2 s + 1: the reader's rebuilt point at curve parameter t is
  // root + (scale * t + shift) * direction.
  const ZILKCurve3DHandle line = ZILKCurve3D::Create(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(1, 2, 3), ZILKPoint3D(0, 0, 2)), Gk_Domain(0, 5)),
      Gk_LinMap(2.0, 1.0));
  // The handle must stay in scope for the whole test: the identifier holds a number only and does
  // not keep the curve alive.
  ASSERT_TRUE(line);
  ZILKGkGeometryExporter exporter(nullptr);
  const ZILKIdentifier id = CurveId(line);
  int kind = 0;
  ASSERT_TRUE(exporter.AddCurve(line).IsSuccess());
  ASSERT_TRUE(exporter.GetCurveType(id, kind).IsSuccess());
  EXPECT_EQ(kind, ZILKGeometryExporter::ZILKCurveLine);
  double scale = 0, shift = 0, root[3], dir[3];
  bool forward = false;
  ASSERT_TRUE(exporter.GetCurveParameterization(id, scale, shift, forward).IsSuccess());
  ASSERT_TRUE(exporter.GetLinearCurveData(id, root, dir).IsSuccess());
  EXPECT_TRUE(forward);
  // The line's own domain 0 to 5 becomes 1 to 11 under t = 2 s + 1, so these are both ends and one
  // inner parameter. Root, direction, scale and shift are checked only in combination, which
  // leaves the exporter free to normalise the direction as long as the scale makes up for it.
  for (double t : {1.0, 4.5, 11.0}) {
    const ZILKPoint3D expected = line->eval(t);
    const double s = scale * t + shift;
    EXPECT_NEAR(root[0] + s * dir[0], expected.x(), 1e-12);
    EXPECT_NEAR(root[1] + s * dir[1], expected.y(), 1e-12);
    EXPECT_NEAR(root[2] + s * dir[2], expected.z(), 1e-12);
  }
  double r1, r2, c[3], x[3], n[3];
  EXPECT_EQ(exporter.GetEllipticalCurveData(id, r1, r2, c, x, n).Code(),
            zilk_result::kInvalidValue);  // a line has no ellipse data
  // Remove ends the registration and not the curve's life. The local handle still owns the curve,
  // which is why the type query below goes on working after the second Remove fails.
  ASSERT_TRUE(exporter.Remove(id).IsSuccess());
  EXPECT_EQ(exporter.Remove(id).Code(), zilk_result::kNotFound);  // no longer registered
  EXPECT_TRUE(exporter.GetCurveType(id, kind).IsSuccess());       // but alive, so still found
}

// Both cases are built from the same ellipse class. The lengths of the two axes alone decide the
// kind: 3 and 3 must read as a circle, 3 and 1.5 as an ellipse, and both answer the elliptical
// data query.
TEST(GkGeometryExporterTest, CirclesAndEllipsesAreToldApart) {
  struct Case {
    double minor;
    int kind;
  };
  for (const Case c : {Case{3.0, ZILKGeometryExporter::ZILKCurveCircle},
                       Case{1.5, ZILKGeometryExporter::ZILKCurveEllipse}}) {
    const ZILKCurve3DHandle curve = ZILKCurve3D::Create(new ZILKEllipse3D(
        ZILKEllipseDef3D(ZILKPoint3D(0, 0, 1), ZILKPoint3D(3, 0, 0), ZILKPoint3D(0, c.minor, 0))));
    ASSERT_TRUE(curve);
    ZILKGkGeometryExporter exporter(nullptr);
    ASSERT_TRUE(exporter.AddCurve(curve).IsSuccess());
    int kind = 0;
    double r1 = 0, r2 = 0, centre[3], reference[3], normal[3];
    ASSERT_TRUE(exporter.GetCurveType(CurveId(curve), kind).IsSuccess());
    EXPECT_EQ(kind, c.kind);
    ASSERT_TRUE(exporter.GetEllipticalCurveData(CurveId(curve), r1, r2, centre, reference, normal)
                    .IsSuccess());
    EXPECT_DOUBLE_EQ(r1, 3.0);
    EXPECT_DOUBLE_EQ(r2, c.minor);
    EXPECT_DOUBLE_EQ(centre[2], 1.0);
    EXPECT_DOUBLE_EQ(reference[0], 1.0);  // unit reference direction along the major axis
    // The sign of the normal is left open; only its direction along z is required.
    EXPECT_NEAR(std::fabs(normal[2]), 1.0, 1e-12);
  }
}

TEST(GkGeometryExporterTest, NurbsDataRoundTripsAndIsFreed) {
  // A quadratic 2D B-spline with a double inner knot: the arrays carry distinct knots with their
  // multiplicities and the poles in order; the reader's arrays come back and are freed.
  const double values[] = {0, 1, 2};
  // The multiplicities add up to 3 + 2 + 3 = 8, which matches 5 poles + degree 2 + 1. A change to
  // the poles or to the degree has to keep this sum right.
  const int mults[] = {3, 2, 3};
  const Gk_Partition knots(2, values, 3, mults, 3, false);
  ZILKPolygonWeight2D poles;
  // The poles lie on a parabola, so each has its own coordinates and a wrong order would show. The
  // last one, i = 4, is (4, 16). Unit weights make the curve non-rational.
  for (int i = 0; i < 5; ++i) poles.append(ZILKWeightPoint2D(ZILKPoint2D(i, i * i), 1.0));
  const ZILKCurve2DHandle pcurve =
      ZILKCurve2D::Create(new ZILKBSCurve2D(ZILKBSplineDef2D(knots, poles)));
  ASSERT_TRUE(pcurve);
  ZILKGkGeometryExporter exporter(nullptr);
  ASSERT_TRUE(exporter.AddPCurve(pcurve).IsSuccess());
  const ZILKIdentifier id(reinterpret_cast<void*>(uintptr_t(pcurve->GetPersistentIdentifier())),
                          ZILKGeometryExporter::ZILKGeometryTypePCurve, nullptr, "ZILKCurve2D");
  int kind = 0, degree = 0, n = 0, k = 0, closure = -1;
  // The exporter allocates these arrays and hands them out through the references. They have to go
  // back to the same exporter's delete call, because it keeps count of what is still out.
  double *points = nullptr, *knotValues = nullptr, *weights = nullptr;
  int* multiplicities = nullptr;
  ASSERT_TRUE(exporter.GetPCurveType(id, kind).IsSuccess());
  EXPECT_EQ(kind, ZILKGeometryExporter::ZILKPCurveBSpline);
  ASSERT_TRUE(exporter
                  .GetNurbsPCurveData(id, degree, n, points, k, knotValues, multiplicities, weights,
                                      closure)
                  .IsSuccess());
  EXPECT_EQ(degree, 2);
  ASSERT_EQ(n, 5);
  ASSERT_EQ(k, 3);
  EXPECT_EQ(multiplicities[1], 2);
  EXPECT_DOUBLE_EQ(knotValues[2], 2.0);
  EXPECT_EQ(weights, nullptr);  // not rational
  // Coordinates are packed two to a pole, so pole 4 starts at index 8.
  EXPECT_DOUBLE_EQ(points[2 * 4], 4.0);
  EXPECT_DOUBLE_EQ(points[2 * 4 + 1], 16.0);
  EXPECT_EQ(closure, ZILKGeometryExporter::ZILKClosureOpen);
  // Three arrays are out: points, knots and multiplicities. No weight array was made, so none is
  // counted.
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 3);

  // Arrays it did not make are refused, not freed.
  double foreign[2] = {};
  // The delete call takes its pointers by reference, so named variables are needed even for the
  // null ones. A refused call must leave the caller's pointer as it was.
  double* notOurs = foreign;
  double* none = nullptr;
  int* noInts = nullptr;
  EXPECT_EQ(exporter.DeleteNurbsPCurveData(notOurs, none, noInts, none).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(notOurs, foreign);
  ASSERT_TRUE(
      exporter.DeleteNurbsPCurveData(points, knotValues, multiplicities, weights).IsSuccess());
  // A successful delete also clears the caller's pointers, so they are not left dangling.
  EXPECT_EQ(points, nullptr);
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
}

TEST(GkGeometryExporterTest, PointsAreReadOnlyWhenRegistered) {
  const ZILKPoint3D point(1, 2, 3);
  ZILKGkGeometryExporter exporter(nullptr);
  // A point has no persistent number: its identifier carries the address of the caller's own
  // object. The exporter answers for it only after AddPoint, and the point must outlive that
  // registration. It is declared before the exporter here, so it is destroyed after it.
  const ZILKIdentifier id(&point, ZILKGeometryExporter::ZILKGeometryTypePoint, nullptr,
                          "ZILKPoint3D");
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(exporter.GetCartesianPointData(id, x, y, z).Code(), zilk_result::kNotFound);
  ASSERT_TRUE(exporter.AddPoint(&point).IsSuccess());
  ASSERT_TRUE(exporter.GetCartesianPointData(id, x, y, z).IsSuccess());
  EXPECT_EQ(x + y + z, 6.0);
  int kind = 0;
  EXPECT_EQ(exporter.GetSurfaceType(id, kind).Code(), zilk_result::kNotFound);  // not a surface
}

}  // namespace

#include "gk/gk_surfaces3.h"

namespace {

// The surface counterpart of CurveId: again a persistent number in place of an address, with the
// surface type.
ZILKIdentifier SurfaceId(const Gk_Surface3Handle& s) {
  return ZILKIdentifier(reinterpret_cast<void*>(uintptr_t(s->GetPersistentIdentifier())),
                        ZILKGeometryExporter::ZILKGeometryTypeSurface, nullptr, "Gk_Surface3");
}

TEST(GkGeometryExporterTest, SurfacesComeAsNetsInTheirOwnParameters) {
  // An ellipsoid that is not a sphere has no data form of its own: it comes as a net.
  const Gk_Surface3Handle sphere = Gk_Surface3::Create(new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(
      ZILKPoint3D(1, 1, 1), ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 0), ZILKPoint3D(0, 0, 3))));
  ASSERT_TRUE(sphere);
  ZILKGkGeometryExporter exporter(nullptr);
  ASSERT_TRUE(exporter.AddSurface(sphere).IsSuccess());
  const ZILKIdentifier id = SurfaceId(sphere);
  int kind = 0;
  ASSERT_TRUE(exporter.GetSurfaceType(id, kind).IsSuccess());
  EXPECT_EQ(kind, ZILKGeometryExporter::ZILKSurfaceBSpline);
  double coefficients[6];
  bool forward = false;
  ASSERT_TRUE(exporter.GetSurfaceParameterization(id, coefficients, forward).IsSuccess());
  EXPECT_TRUE(forward);
  EXPECT_EQ(coefficients[0] * coefficients[4], 1.0);  // identity: u = u, v = v

  double u[2], v[2];
  ASSERT_TRUE(exporter.GetSurfaceSpan(id, u, v).IsSuccess());
  int ud = 0, vd = 0, rows = 0, perRow = 0, nu = 0, nv = 0, uc = -1, vc = -1;
  double *points = nullptr, *weights = nullptr, *uk = nullptr, *vk = nullptr;
  int *um = nullptr, *vm = nullptr;
  ASSERT_TRUE(exporter
                  .GetNurbsSurfaceData(id, ud, vd, rows, perRow, points, weights, nu, uk, um, nv,
                                       vk, vm, uc, vc)
                  .IsSuccess());
  ASSERT_GT(rows, 1);
  ASSERT_GT(perRow, 1);
  // The parameter map is the identity, so the net's first and last knots have to be the ends of
  // the surface's own span.
  EXPECT_DOUBLE_EQ(uk[0], u[0]);
  EXPECT_DOUBLE_EQ(uk[nu - 1], u[1]);
  EXPECT_DOUBLE_EQ(vk[0], v[0]);
  EXPECT_DOUBLE_EQ(vk[nv - 1], v[1]);
  // The net rebuilt from the arrays, as an importer rebuilds it, is the sphere.
  const Gk_Partition uPartition(ud, uk, nu, um, nu, false);
  const Gk_Partition vPartition(vd, vk, nv, vm, nv, false);
  ZILKPolygonNetWeight3D poles(rows, perRow);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < perRow; ++j) {
      // Poles are stored row by row with v running fastest, three coordinates each. With 4 poles
      // per row, pole (1, 2) is k = 6 and its coordinates start at index 18. A null weight array
      // means that every weight is 1.
      const int k = i * perRow + j;
      poles.at(i, j) =
          ZILKWeightPoint3D(ZILKPoint3D(points[3 * k], points[3 * k + 1], points[3 * k + 2]),
                            weights ? weights[k] : 1.0);
    }
  }
  const ZILKBSplineNetDef3D rebuilt(uPartition, vPartition, poles, uc == 3, vc == 3);
  // The factors a and b are fractions of the span, not parameters, so the samples stay inside it
  // whatever range the surface uses. The same uv goes to both evaluations because no map lies
  // between them.
  for (double a : {0.1, 0.5, 0.9}) {
    for (double b : {0.2, 0.5, 0.8}) {
      const ZILKPoint2D uv(u[0] + a * (u[1] - u[0]), v[0] + b * (v[1] - v[0]));
      const ZILKPoint3D expected = sphere->eval(uv);
      const ZILKPoint3D got = rebuilt.eval(uv);
      EXPECT_NEAR(got.x(), expected.x(), 1e-5);
      EXPECT_NEAR(got.y(), expected.y(), 1e-5);
      EXPECT_NEAR(got.z(), expected.z(), 1e-5);
    }
  }
  ASSERT_TRUE(exporter.DeleteNurbsSurfaceData(points, weights, uk, um, vk, vm).IsSuccess());
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);

  // An unbounded plane has no net to give.
  const Gk_Surface3Handle plane = Gk_Surface3::Create(new Gk_PlaneSurface3(
      Gk_Plane3Def(ZILKPoint3D(0, 0, 0), ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 1, 0))));
  // The count is 0 before this failing request and must still be 0 after it: a refused request may
  // not keep arrays that the caller never learns about.
  ASSERT_TRUE(exporter.AddSurface(plane).IsSuccess());
  EXPECT_EQ(exporter
                .GetNurbsSurfaceData(SurfaceId(plane), ud, vd, rows, perRow, points, weights, nu,
                                     uk, um, nv, vk, vm, uc, vc)
                .Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
}

}  // namespace
