// Surfaces through the geometry exporter as an importer reads them: each kind answers its own
// definition data, and the data form evaluated at the mapped parameters is the surface itself,
// with the normal the exporter says; identifiers of geometry that is gone are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "dravo/zilk_gk_geometry_exporter.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_surfaces3.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkcurves3d.h"

namespace {

// Reads three consecutive doubles, so the pointer may also point into a packed pole array.
ZILKPoint3D P(const double* d) {
  return ZILKPoint3D(d[0], d[1], d[2]);
}

// Builds an identifier from a bare number and a type, with no object needed. This lets the tests
// name geometry that has been destroyed or never existed.
ZILKIdentifier Id(uint32_t persistent, const char* type) {
  return ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(persistent)), type, nullptr, "");
}
ZILKIdentifier PlainSurfaceId(const Gk_Surface3Handle& s) {
  return Id(s->GetPersistentIdentifier(), ZILKGeometryExporter::ZILKGeometryTypeSurface);
}

// The surface an importer rebuilds from the data, as a function of the data's parameters.
using DataForm = std::function<ZILKPoint3D(double a, double b)>;

// Reads the kind's data and returns its data form.
DataForm ReadForm(ZILKGkGeometryExporter& exporter, const ZILKIdentifier& id, int kind) {
  // The arrays start at zero so that a failed read gives a wrong form and not undefined values.
  // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  // Each returned lambda captures by copy, since these locals are gone by the time it is called.
  double o[3] = {}, x[3] = {}, n[3] = {};
  switch (kind) {
    case ZILKGeometryExporter::ZILKSurfacePlane: {
      EXPECT_TRUE(exporter.GetPlanarSurfaceData(id, o, x, n).IsSuccess());
      // The data gives the normal and one axis only; the second axis is n x x. With unit
      // perpendicular vectors this makes X x Y = N, so the form's own normal is the plane's
      // normal.
      const ZILKPoint3D O = P(o), X = P(x), Y = P(n).VectorProduct(P(x));
      return [=](double a, double b) { return O + X * a + Y * b; };
    }
    case ZILKGeometryExporter::ZILKSurfaceCylinder:
    case ZILKGeometryExporter::ZILKSurfaceCone: {
      double r = 0, angle = 0, indicator = -1;
      EXPECT_TRUE(exporter.GetConicalSurfaceData(id, r, angle, indicator, o, x, n).IsSuccess());
      // The indicator is the only thing that separates the two kinds sharing this query: zero for
      // a cylinder, anything else for a cone.
      EXPECT_EQ(indicator != 0.0, kind == ZILKGeometryExporter::ZILKSurfaceCone);
      // The form moves along -V as b grows, and Y is X x V to match. On a cylinder at a = 0, S_a
      // runs along Y and S_b along -V, and their cross product is X, which points outward.
      // Changing one of the two signs alone would turn the normal inward.
      const ZILKPoint3D O = P(o), X = P(x), V = P(n), Y = X.VectorProduct(V);
      return [=](double a, double b) {
        return O + (X * std::cos(a) + Y * std::sin(a)) * (r + b * std::tan(angle)) - V * b;
      };
    }
    case ZILKGeometryExporter::ZILKSurfaceSphere: {
      double r = 0;
      EXPECT_TRUE(exporter.GetSphericalSurfaceData(id, r, o, x, n).IsSuccess());
      // The longitude a turns from X towards Y = Z x X and b is the latitude, so b = 0 is the
      // equator in the plane of X and Y.
      const ZILKPoint3D O = P(o), X = P(x), Z = P(n), Y = Z.VectorProduct(X);
      return [=](double a, double b) {
        return O + (X * std::cos(a) + Y * std::sin(a)) * (r * std::cos(b)) + Z * (r * std::sin(b));
      };
    }
    case ZILKGeometryExporter::ZILKSurfaceTorus: {
      double R = 0, r = 0;
      int type = 0;
      EXPECT_TRUE(exporter.GetToroidalSurfaceData(id, R, r, type, o, x, n).IsSuccess());
      ZILKPoint3D X = P(x);
      // A lemon needs the major radius with its sign turned. With R = 1 and r = 2 in the data, b =
      // 0 then lies at -1 + 2 = 1 from the axis instead of 3. X has to be turned before Y is
      // derived from it, so that both axes make the same half turn.
      if (type == ZILKGeometryExporter::ZILKTorusLemon) R = -R, X = -X;
      const ZILKPoint3D O = P(o), N = P(n), Y = N.VectorProduct(X);
      return [=](double a, double b) {
        return O + (X * std::cos(a) + Y * std::sin(a)) * (R + r * std::cos(b)) +
               N * (r * std::sin(b));
      };
    }
    case ZILKGeometryExporter::ZILKSurfaceExtruded: {
      ZILKIdentifier profile;
      EXPECT_TRUE(exporter.GetExtrudedSurfaceData(id, x, profile).IsSuccess());
      // For this kind x holds the sweep direction and not a reference axis.
      const ZILKPoint3D D = P(x);
      // The profile read back as a line through the curve queries.
      double root[3] = {}, dir[3] = {}, scale = 0, shift = 0;
      bool forward = false;
      EXPECT_TRUE(exporter.GetLinearCurveData(profile, root, dir).IsSuccess());
      EXPECT_TRUE(exporter.GetCurveParameterization(profile, scale, shift, forward).IsSuccess());
      const ZILKPoint3D R = P(root), L = P(dir);
      // Here a is a parameter of the profile curve, so it goes through the profile's own scale and
      // shift before it multiplies the line direction. b counts lengths of D.
      return [=](double a, double b) { return R + L * (scale * a + shift) + D * b; };
    }
    case ZILKGeometryExporter::ZILKSurfaceRevolved: {
      ZILKIdentifier profile;
      // o and n receive a point on the axis and the axis direction; the profile comes back as an
      // identifier that is then read like any other curve.
      EXPECT_TRUE(exporter.GetRevolvedSurfaceData(id, o, n, profile).IsSuccess());
      double root[3] = {}, dir[3] = {}, scale = 0, shift = 0;
      bool forward = false;
      EXPECT_TRUE(exporter.GetLinearCurveData(profile, root, dir).IsSuccess());
      EXPECT_TRUE(exporter.GetCurveParameterization(profile, scale, shift, forward).IsSuccess());
      const ZILKPoint3D A = P(o), K = P(n), R = P(root), L = P(dir);
      return [=](double a, double b) {
        // Rodrigues: the profile point turned by b about the axis through A along unit K.
        const ZILKPoint3D q = R + L * (scale * a + shift) - A;
        // Between two points, * is the dot product, so K * q is the part of q along the axis,
        // which turning must leave alone. At b = 0 the terms reduce to A + q, the profile point
        // itself. The formula holds only for a K of unit length.
        return A + q * std::cos(b) + K.VectorProduct(q) * std::sin(b) +
               K * ((K * q) * (1.0 - std::cos(b)));
      };
    }
    case ZILKGeometryExporter::ZILKSurfaceOffset: {
      double d = 0;
      ZILKIdentifier base;
      EXPECT_TRUE(exporter.GetOffsetSurfaceData(id, d, base).IsSuccess());
      int baseKind = 0;
      EXPECT_TRUE(exporter.GetSurfaceType(base, baseKind).IsSuccess());
      // The form below is written for a plane as base, so a case with another base surface needs
      // its own reading here.
      EXPECT_EQ(baseKind, ZILKGeometryExporter::ZILKSurfacePlane);
      EXPECT_TRUE(exporter.GetPlanarSurfaceData(base, o, x, n).IsSuccess());
      double c[6] = {};
      bool forward = false;
      EXPECT_TRUE(exporter.GetSurfaceParameterization(base, c, forward).IsSuccess());
      const ZILKPoint3D O = P(o), X = P(x), N = P(n), Y = N.VectorProduct(X);
      // The distance d is measured along the base surface's normal. That is the plane data's N
      // only when the base reads as forward, and -N otherwise.
      const ZILKPoint3D side = forward ? N : -N;  // the base's own normal
      return [=](double a, double b) {
        // a and b are parameters of the base surface, not lengths in its plane. The base's six
        // coefficients turn them into s and t. In the test's base the second axis is (0, 2, 0), so
        // with unit X and N a step of 1 in b has to become a step of 2 in size along Y.
        const double s = c[0] * a + c[1] * b + c[2], t = c[3] * a + c[4] * b + c[5];
        return O + X * s + Y * t + side * d;
      };
    }
    default:
      // B-spline surfaces end up here too, as they are tested on their own. A callable form is
      // returned even so, because calling an empty std::function in the test would throw.
      ADD_FAILURE() << "no data form for kind " << kind;
      return [](double, double) { return ZILKPoint3D(); };
  }
}

// The knot counts fit the 2 x 3 poles: 2 + 2 = 2 + 1 + 1 in u and 3 + 3 = 3 + 2 + 1 in v. The
// middle pole is raised by 1 in the first row and by 2 in the second, so the rows differ and
// exchanging them would change the shape.
ZILKBSplineNetDef3D BilinearNet() {
  // A degree (1, 2) patch, curved in v: 2 x 3 poles.
  const double uk[] = {0, 1}, vk[] = {0, 2};
  const int um[] = {2, 2}, vm[] = {3, 3};
  ZILKPolygonNetWeight3D poles(2, 3);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      poles.at(i, j) = ZILKWeightPoint3D(ZILKPoint3D(i, j, j == 1 ? 1.0 + i : 0.0), 1.0);
  return ZILKBSplineNetDef3D(Gk_Partition(1, uk, 2, um, 2, false),
                             Gk_Partition(2, vk, 2, vm, 2, false), poles, false, false);
}

struct Case {
  std::string name;
  // A function and not a handle, so each surface is created inside the loop that tests it and
  // released at the end of its turn.
  std::function<Gk_Surface3Handle()> make;
  int kind;
  Gk_Span samples;  // sampled in the surface's parameters
};

// A map that swaps nothing but scales, shifts and turns u around, so that the exporter's map has
// to undo it.
Gk_BiLinMap Skewed() {
  // The three numbers are the factor of u, the factor of v and the shift, so (1, 2) goes to (-2 +
  // 1, 1 + 3) = (-1, 4). The determinant is -2 * 0.5 = -1: the map also reverses the orientation
  // of the parameters, which the normal checks have to cope with.
  return Gk_BiLinMap(Gk_LinMapExt(-2.0, 0.0, 1.0), Gk_LinMapExt(0.0, 0.5, 3.0));
}

std::vector<Case> Cases() {
  // The lambdas below capture this point by copy, so they stay valid after the function has
  // returned.
  const ZILKPoint3D o(1, 2, 3);
  const Gk_Span unit(Gk_Domain(0.1, 0.9), Gk_Domain(0.2, 0.8));
  return {
      {"plane with skew axes",
       [=] {
         // The axes are neither unit nor perpendicular: (1, 1) lies at o + (3, 3, 0). The data
         // form has perpendicular axes only, so both the lengths and the shear must come out in
         // the parameter map, including its mixed coefficient.
         return Gk_Surface3::Create(
             new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(1, 3, 0))));
       },
       ZILKGeometryExporter::ZILKSurfacePlane, Gk_Span(Gk_Domain(-2, 3), Gk_Domain(-1, 4))},
      {"plane reversed through a map",
       [=] {
         // The second axis has length 2 and the map adds a negative factor and shifts, so scale,
         // shift and orientation have to be undone together.
         return Gk_Surface3::Create(
             new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(0, 1, 0), ZILKPoint3D(0, 0, 2))),
             false, Skewed());
       },
       ZILKGeometryExporter::ZILKSurfacePlane, Gk_Span(Gk_Domain(-2, 3), Gk_Domain(-1, 4))},
      {"cylinder",
       [=] {
         // A cylinder is a cone whose half angle has cosine 1 and sine 0; there is no separate
         // class for it.
         return Gk_Surface3::Create(new Gk_ConeSurface3(Gk_Cone3Def(
             ZILKEllipseDef3D(o, ZILKPoint3D(0, 0, 2), ZILKPoint3D(2, 0, 0)), 1.0, 0.0, 1.5)));
       },
       ZILKGeometryExporter::ZILKSurfaceCylinder, Gk_Span(Gk_Domain(0, 6), Gk_Domain(-2, 2))},
      {"cylinder through a map",
       [=] {
         // The sample range is what Skewed makes of 0 to 3 in u and -2 to 2 in v: -2 * 3 + 1 = -5
         // and 0.5 * -2 + 3 = 2.
         return Gk_Surface3::Create(
             new Gk_ConeSurface3(Gk_Cone3Def(
                 ZILKEllipseDef3D(o, ZILKPoint3D(3, 0, 0), ZILKPoint3D(0, 3, 0)), 1.0, 0.0)),
             false, Skewed());
       },
       ZILKGeometryExporter::ZILKSurfaceCylinder, Gk_Span(Gk_Domain(-5, 1), Gk_Domain(2, 4))},
      {"cone",
       [=] {
         // Cosine and sine must come from the same angle, since the data form rebuilds the slope
         // from the tangent of a single angle.
         return Gk_Surface3::Create(new Gk_ConeSurface3(
             Gk_Cone3Def(ZILKEllipseDef3D(o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, 2, 0)),
                         std::cos(0.3), std::sin(0.3))));
       },
       ZILKGeometryExporter::ZILKSurfaceCone, Gk_Span(Gk_Domain(0, 6), Gk_Domain(0, 1))},
      {"sphere, left-handed axes",
       [=] {
         // The first two axes give X x Y = (0, 0, -4), against the third axis. The data form has a
         // right-handed frame only, so the exporter must express the difference through its axes,
         // map and forward flag. The v samples stop at 1.5, short of the poles at pi / 2.
         return Gk_Surface3::Create(new Gk_EllipsoidSurface3(Gk_Ellipsoid3Def(
             o, ZILKPoint3D(2, 0, 0), ZILKPoint3D(0, -2, 0), ZILKPoint3D(0, 0, 2))));
       },
       ZILKGeometryExporter::ZILKSurfaceSphere, Gk_Span(Gk_Domain(0, 6), Gk_Domain(-1.5, 1.5))},
      {"torus",
       [=] {
         return Gk_Surface3::Create(new Gk_TorusSurface3(
             Gk_Torus3Def(o, ZILKPoint3D(0, 0, 1), ZILKPoint3D(5, 0, 0), 1.0, true)));
       },
       ZILKGeometryExporter::ZILKSurfaceTorus, Gk_Span(Gk_Domain(0, 6), Gk_Domain(0, 6))},
      {"lemon torus",
       [=] {
         // The tube radius 2 is larger than the distance 1 of its centre from the axis, so the
         // tube crosses the axis.
         return Gk_Surface3::Create(new Gk_TorusSurface3(
             Gk_Torus3Def(o, ZILKPoint3D(0, 1, 0), ZILKPoint3D(1, 0, 0), 2.0, false)));
       },
       ZILKGeometryExporter::ZILKSurfaceTorus, Gk_Span(Gk_Domain(0, 6), Gk_Domain(0, 6))},
      {"swept line",
       [=] {
         // The line's domain 0 to 4 under t = 2 s + 1 is 1 to 9, exactly the range sampled in u.
         const ZILKCurve3DHandle line = ZILKCurve3D::Create(
             new ZILKLine3D(ZILKLineDef3D(o, ZILKPoint3D(1, 1, 0)), Gk_Domain(0, 4)),
             Gk_LinMap(2.0, 1.0));
         return Gk_Surface3::Create(
             new Gk_SweptSurface3(Gk_SweptSurface3Def(line, ZILKPoint3D(0, 0, 3))));
       },
       ZILKGeometryExporter::ZILKSurfaceExtruded, Gk_Span(Gk_Domain(1, 9), Gk_Domain(-1, 1))},
      {"spun line",
       [=] {
         // The axis direction (0, 0, 2) is not of unit length, while the reader's rotation needs a
         // unit axis, so the exporter has to normalise it. The factor 0.5 takes the line's domain
         // 0 to 2 to the sampled 0 to 1.
         const ZILKCurve3DHandle line = ZILKCurve3D::Create(
             new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(3, 0, 0), ZILKPoint3D(1, 0, 2)),
                            Gk_Domain(0, 2)),
             Gk_LinMap(0.5, 0.0));
         return Gk_Surface3::Create(new Gk_SpunSurface3(
             Gk_SpunSurface3Def(line, o, ZILKPoint3D(0, 0, 2), Gk_Domain(0, 1))));
       },
       ZILKGeometryExporter::ZILKSurfaceRevolved, Gk_Span(Gk_Domain(0, 1), Gk_Domain(0, 6))},
      {"offset plane",
       [=] {
         // This handle ends with the lambda, yet the reader later asks for the base by its
         // identifier, so the base has to live on through the offset surface.
         const Gk_Surface3Handle base = Gk_Surface3::Create(
             new Gk_PlaneSurface3(Gk_Plane3Def(o, ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 2, 0))),
             false);
         return Gk_Surface3::Create(new Gk_OffsetSurface3(Gk_OffsetSurface3Def(base, 0.75)));
       },
       ZILKGeometryExporter::ZILKSurfaceOffset, Gk_Span(Gk_Domain(-1, 1), Gk_Domain(-1, 1))},
  };
}

TEST(GkSurfaceDataTest, EachKindAnswersItsDefinitionEqualToTheSurface) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Gk_Surface3Handle surface = c.make();
    ASSERT_TRUE(surface);
    ZILKGkGeometryExporter exporter(nullptr);  // nothing registered: found among live surfaces
    const ZILKIdentifier id = PlainSurfaceId(surface);
    int kind = 0;
    ASSERT_TRUE(exporter.GetSurfaceType(id, kind).IsSuccess());
    // This has to stop the test on a mismatch, because the kind chooses which data query ReadForm
    // makes.
    ASSERT_EQ(kind, c.kind);
    double m[6] = {};
    bool forward = false;
    ASSERT_TRUE(exporter.GetSurfaceParameterization(id, m, forward).IsSuccess());
    const DataForm form = ReadForm(exporter, id, kind);
    const double h = 1e-6;
    for (double fu : {0.0, 0.3, 0.7, 1.0}) {
      for (double fv : {0.0, 0.4, 1.0}) {
        // The fractions include 0 and 1, so the ends of each sample range are checked as well as
        // inner points.
        const ZILKPoint2D uv(c.samples.uDomain().low() + fu * c.samples.uDomain().length(),
                             c.samples.vDomain().low() + fv * c.samples.vDomain().length());
        // The first three coefficients give a and the last three give b, each as a factor of u, a
        // factor of v and a shift. The surface is evaluated at uv and the form at (a, b), and both
        // must give the same point.
        const double a = m[0] * uv.x() + m[1] * uv.y() + m[2];
        const double b = m[3] * uv.x() + m[4] * uv.y() + m[5];
        const ZILKPoint3D expected = surface->eval(uv);
        const ZILKPoint3D got = form(a, b);
        EXPECT_NEAR((got - expected).Length(), 0.0, 1e-9) << "at " << uv.x() << ", " << uv.y();
        // The data form's normal S_a x S_b, turned when not forward, is the surface's normal.
        const ZILKPoint3D sa = (form(a + h, b) - form(a - h, b)) * (0.5 / h);
        // Central differences, so the error shrinks with the square of h. They are taken in the
        // form's parameters a and b, not in u and v, because the forward flag refers to the form's
        // own normal.
        const ZILKPoint3D sb = (form(a, b + h) - form(a, b - h)) * (0.5 / h);
        ZILKPoint3D normal = sa.VectorProduct(sb);
        // Where the surface shrinks to a point the cross product vanishes, and normalising it
        // would give no usable direction.
        if (normal.Length() < 1e-6) continue;  // a pole
        normal.Normalize();
        if (!forward) normal = -normal;
        // For unit normals 0.999 allows an angle of about 2.6 degrees, enough for the numerical
        // derivative, while a reversed normal gives about -1 and fails.
        EXPECT_GT(normal * surface->normal(uv), 0.999) << "at " << uv.x() << ", " << uv.y();
      }
    }
    // A kind's data is refused for a surface of another kind.
    double o[3], x[3], n[3];
    if (kind != ZILKGeometryExporter::ZILKSurfacePlane) {
      EXPECT_EQ(exporter.GetPlanarSurfaceData(id, o, x, n).Code(), zilk_result::kInvalidValue);
    }
    // The integers can stay unset because the call must be refused and they are not read
    // afterwards. The pointers are preset to null so that the check below can tell that no array
    // was handed out.
    int ud, vd, rows, perRow, nu, nv, uc, vc;
    double *points = nullptr, *weights = nullptr, *uk = nullptr, *vk = nullptr;
    int *um = nullptr, *vm = nullptr;
    EXPECT_EQ(exporter
                  .GetNurbsSurfaceData(id, ud, vd, rows, perRow, points, weights, nu, uk, um, nv,
                                       vk, vm, uc, vc)
                  .Code(),
              zilk_result::kInvalidValue);
    EXPECT_EQ(points, nullptr);
  }
}

TEST(GkSurfaceDataTest, BSplineSurfacesComeAsTheirNetThroughTheMap) {
  // The negative factor in u would make the knots run downwards. To give a valid net the exporter
  // has to reverse the knots and the pole rows together, and the identity map checked below shows
  // that nothing is left for the reader to undo.
  const Gk_Surface3Handle surface =
      Gk_Surface3::Create(new Gk_BSSurface3(BilinearNet()), false, Skewed());
  ASSERT_TRUE(surface);
  ZILKGkGeometryExporter exporter(nullptr);
  const ZILKIdentifier id = PlainSurfaceId(surface);
  int kind = 0;
  ASSERT_TRUE(exporter.GetSurfaceType(id, kind).IsSuccess());
  ASSERT_EQ(kind, ZILKGeometryExporter::ZILKSurfaceBSpline);
  double m[6] = {};
  bool forward = true;
  ASSERT_TRUE(exporter.GetSurfaceParameterization(id, m, forward).IsSuccess());
  EXPECT_TRUE(
      Gk_BiLinMap(Gk_LinMapExt(m[0], m[1], m[2]), Gk_LinMapExt(m[3], m[4], m[5])).isIdentity());
  int ud, vd, rows, perRow, nu, nv, uc, vc;
  double *points = nullptr, *weights = nullptr, *uk = nullptr, *vk = nullptr;
  int *um = nullptr, *vm = nullptr;
  ASSERT_TRUE(exporter
                  .GetNurbsSurfaceData(id, ud, vd, rows, perRow, points, weights, nu, uk, um, nv,
                                       vk, vm, uc, vc)
                  .IsSuccess());
  ZILKPolygonNetWeight3D poles(rows, perRow);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < perRow; ++j) {
      // Same row by row layout as in the arrays' other readers: v runs fastest, with three
      // coordinates to a pole.
      const int k = i * perRow + j;
      poles.at(i, j) = ZILKWeightPoint3D(P(points + 3 * k), weights ? weights[k] : 1.0);
    }
  const ZILKBSplineNetDef3D net(Gk_Partition(ud, uk, nu, um, nu, false),
                                Gk_Partition(vd, vk, nv, vm, nv, false), poles, uc == 3, vc == 3);
  const Gk_Span span = surface->GetSpan();
  const double h = 1e-6;
  for (double fu : {0.0, 0.25, 0.6, 1.0}) {
    for (double fv : {0.0, 0.5, 1.0}) {
      const ZILKPoint2D uv(span.uDomain().low() + fu * span.uDomain().length(),
                           span.vDomain().low() + fv * span.vDomain().length());
      // The net is evaluated directly at the surface's parameters, with no map in between.
      EXPECT_NEAR((net.eval(uv) - surface->eval(uv)).Length(), 0.0, 1e-9);
      // At the ends of the span these differences step h beyond the outer knots, so they rely on
      // the net answering there. They are not divided by 2 h, since only the direction counts once
      // the result is normalised.
      ZILKPoint3D normal =
          ((net.eval(ZILKPoint2D(uv.x() + h, uv.y())) - net.eval(ZILKPoint2D(uv.x() - h, uv.y())))
               .VectorProduct(net.eval(ZILKPoint2D(uv.x(), uv.y() + h)) -
                              net.eval(ZILKPoint2D(uv.x(), uv.y() - h))));
      normal.Normalize();
      if (!forward) normal = -normal;
      EXPECT_GT(normal * surface->normal(uv), 0.999);
    }
  }
  ASSERT_TRUE(exporter.DeleteNurbsSurfaceData(points, weights, uk, um, vk, vm).IsSuccess());
  EXPECT_EQ(exporter.GetNumberOfLiveArrays(), 0);
}

TEST(GkSurfaceDataTest, IdentifiersOfGeometryThatIsGoneOrNeverWasFailCleanly) {
  ZILKGkGeometryExporter exporter(nullptr);
  // Kept outside the block, so that the number outlives the surface it belonged to.
  uint32_t gone = 0;
  {
    const Gk_Surface3Handle plane = Gk_Surface3::Create(new Gk_PlaneSurface3(
        Gk_Plane3Def(ZILKPoint3D(), ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 1, 0))));
    gone = plane->GetPersistentIdentifier();
    int kind = 0;
    // The lookup works while the handle lives, so the failure for the same number further down
    // comes from the surface's destruction and not from a badly formed identifier.
    ASSERT_TRUE(exporter.GetSurfaceType(PlainSurfaceId(plane), kind).IsSuccess());
  }
  const char* kSurface = ZILKGeometryExporter::ZILKGeometryTypeSurface;
  const char* kCurve = ZILKGeometryExporter::ZILKGeometryTypeCurve;
  // The last entry is 2^40, too large for a 32-bit persistent number. Its low 32 bits are zero, so
  // an exporter that cut it down would look up a different number without noticing.
  const ZILKIdentifier unknown[] = {
      Id(gone, kSurface),        // destroyed
      ZILKIdentifier(),          // null entity
      Id(UINT32_MAX, kSurface),  // never handed out
      ZILKIdentifier(reinterpret_cast<const void*>(uintptr_t(1) << 40), kSurface, nullptr, ""),
  };
  for (const ZILKIdentifier& id : unknown) {
    // The presets are values that a real answer would be unlikely to leave behind, so any write by
    // a failing query shows.
    int kind = -7;
    double m[6] = {9, 9, 9, 9, 9, 9}, o[3] = {5, 5, 5}, x[3], n[3], low = 4, high = 4;
    bool forward = false;
    EXPECT_EQ(exporter.GetSurfaceType(id, kind).Code(), zilk_result::kNotFound);
    EXPECT_EQ(exporter.GetSurfaceParameterization(id, m, forward).Code(), zilk_result::kNotFound);
    EXPECT_EQ(exporter.GetPlanarSurfaceData(id, o, x, n).Code(), zilk_result::kNotFound);
    // The same number is asked for as a curve too, cut to 32 bits by the cast, so the curve lookup
    // is tested with numbers that name no live curve.
    EXPECT_EQ(exporter.GetCurveType(Id(uint32_t(id.GetEntityValue()), kCurve), kind).Code(),
              zilk_result::kNotFound);
    EXPECT_EQ(exporter.GetCurveDomain(id, low, high).Code(), zilk_result::kNotFound);
    EXPECT_EQ(kind, -7);  // outputs left as preset
    EXPECT_EQ(m[0], 9.0);
    EXPECT_EQ(o[0], 5.0);
    EXPECT_EQ(low, 4.0);
    EXPECT_EQ(exporter.Remove(id).Code(), zilk_result::kNotFound);
  }
  // A surface identifier does not read as a curve, nor a curve as a surface.
  const ZILKCurve3DHandle line = ZILKCurve3D::Create(
      new ZILKLine3D(ZILKLineDef3D(ZILKPoint3D(), ZILKPoint3D(1, 0, 0)), Gk_Domain(0, 1)));
  int kind = 0;
  // Both calls use the same number and differ in the type alone. The second succeeds, which shows
  // that the curve is alive and that the first was refused because of its type.
  EXPECT_EQ(exporter.GetSurfaceType(Id(line->GetPersistentIdentifier(), kSurface), kind).Code(),
            zilk_result::kNotFound);
  EXPECT_TRUE(exporter.GetCurveType(Id(line->GetPersistentIdentifier(), kCurve), kind).IsSuccess());
}

}  // namespace
