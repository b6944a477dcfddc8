// Support of the surface tests: kernel surfaces made in code, a callback that records what a
// traversal hands over, and the check that a recorded definition is the kernel surface.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gk/gk_cone3def.h"
#include "gk/gk_ellipsoid3def.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_plane3def.h"
#include "gk/gk_spunsurface3def.h"
#include "gk/gk_surfacecallback3.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/gk_torus3def.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkconstradiusrbblenddef.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/kernel_queries.h"

namespace surface_test {

using zilkmil::testing::V;

// The product of two points is their scalar product, so this is the Euclidean distance.
inline double Dist(const ZILKPoint3D& a, const ZILKPoint3D& b) {
  const ZILKPoint3D d = a - b;
  return std::sqrt(d * d);
}

// The vectors are passed on as given, neither scaled nor made square to each other here. Each
// caller in this header picks a reference direction square to its axis: for the plane, (1, 1, 1)
// times (1, -1, 0) is 1 - 1 + 0 = 0.
inline ZILKMILDualAxisDef Frame(ZILKMILVector location, ZILKMILVector axis, ZILKMILVector ref) {
  ZILKMILDualAxisDef f;
  f.location = location;
  f.axis = axis;
  f.ref_direction = ref;
  return f;
}

// The overload a traversal reached.
enum class Overload {
  // The value before the first callback.
  kNone,
  kBlend,
  kOffset,
  kSwept,
  kSpun,
  kTorus,
  kCone,
  kEllipsoid,
  kBSpline,
  kPlane
};

// Records the last definition handed over, the map and the forward flag it came with.
class RecordingCallback : public Gk_SurfaceCallback3 {
 public:
  using Eval = std::function<ZILKPoint3D(const ZILKPoint2D&, ZILKMatrixOfZILKPoint3D*)>;

  // Like each overload here, it keeps the definition twice: in the field of its type, for tests
  // that read its members, and inside the lambda. The lambda captures by value, so eval still
  // works when the definition the traversal passed is gone.
  void doCallback(const ZILKConstRadiusRBBlendDef& d, bool f) override {
    blend = d;
    Record(Overload::kBlend, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_OffsetSurface3Def& d, bool f) override {
    offset = d;
    Record(Overload::kOffset, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_SweptSurface3Def& d, bool f) override {
    swept = d;
    Record(Overload::kSwept, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_SpunSurface3Def& d, bool f) override {
    spun = d;
    Record(Overload::kSpun, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_Torus3Def& d, bool f) override {
    torus = d;
    Record(Overload::kTorus, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_Cone3Def& d, bool f) override {
    cone = d;
    Record(Overload::kCone, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_Ellipsoid3Def& d, bool f) override {
    ellipsoid = d;
    Record(Overload::kEllipsoid, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_BSSurface3Def& d, bool f) override {
    net = d;
    Record(Overload::kBSpline, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }
  void doCallback(const Gk_Plane3Def& d, bool f) override {
    plane = d;
    Record(Overload::kPlane, f, [d](auto& uv, auto* m) { return d.eval(uv, m); });
  }

  Overload overload = Overload::kNone;
  // Counts every callback, while the other fields show only the latest, so a test can tell a
  // single hand-over from several.
  int calls = 0;
  bool forward = false;
  // Empty until the first callback; ExpectDefinitionIsSurface asserts that it is set before
  // calling it.
  Eval eval;
  // Of the definitions from here on, only the one that overload names belongs to the last
  // callback. The others hold their default or what an earlier callback left.
  ZILKConstRadiusRBBlendDef blend;
  Gk_OffsetSurface3Def offset;
  Gk_SweptSurface3Def swept;
  Gk_SpunSurface3Def spun;
  Gk_Torus3Def torus;
  Gk_Cone3Def cone;
  Gk_Ellipsoid3Def ellipsoid;
  Gk_BSSurface3Def net;
  Gk_Plane3Def plane;

 private:
  // The map is not stored here: readers take it from the base class through getMap().
  void Record(Overload o, bool f, Eval e) {
    overload = o;
    forward = f;
    eval = std::move(e);
    ++calls;
  }
};

// The kernel's point and unit normal (d/du x d/dv) at uv; false where the normal is not defined.
inline bool KernelPointAndNormal(int surface, double u, double v, ZILKPoint3D& point,
                                 ZILKPoint3D& normal) {
  // Room for the four combinations of order 0 and 1 in u and v. Only the first three are read: the
  // point, d/du and d/dv.
  ZILKMILVector d[4];
  ZILKMILUVPoint uv;
  uv.u = u;
  uv.v = v;
  // A refused evaluation leaves point and normal untouched, whereas a vanishing normal, further
  // down, also gives false but with point filled in.
  if (ZILKMILEvaluateSurface(surface, uv, 1, 1, 0, d) != zilkmil::kResultOk) return false;
  point = ZILKPoint3D(d[0].x, d[0].y, d[0].z);
  const ZILKPoint3D su(d[1].x, d[1].y, d[1].z), sv(d[2].x, d[2].y, d[2].z);
  normal = su.VectorProduct(sv);
  // Normalize returns the length the vector had, so this is false where the two derivatives are
  // parallel or one vanishes, as at the pole of a sphere.
  return normal.Normalize() > 1e-9;
}

// Samples a grid of the window (in the kernel's parameters, or those of the surface traversed
// when `surfaceEval` is given) and checks that the recorded definition, seen through the
// recorded map, is the surface there: the same points within tol and, with the sense the
// traversal implies (the forward flag against the map's orientation), the same normals.
inline void ExpectDefinitionIsSurface(
    const RecordingCallback& rec, int surface, const Gk_Span& window, double tol,
    const std::function<bool(double, double, ZILKPoint3D&, ZILKPoint3D&)>& surfaceEval = {}) {
  // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
  // failure itself.
  ASSERT_TRUE(static_cast<bool>(rec.eval)) << "no definition was handed over";
  const Gk_BiLinMap& map = rec.getMap();
  ASSERT_TRUE(map.isInvertible());
  // A map that reverses orientation turns the cross product of the derivatives round, and so does
  // a false forward flag. Both together cancel: false and false gives 1, true with a reversing map
  // gives -1.
  const double sense = (rec.forward == map.isForward()) ? 1.0 : -1.0;
  // Seven samples each way, 49 in all, both ends of the window included, so seams and poles on its
  // border are met.
  const int n = 6;
  int normalsCompared = 0;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      const double u =
          window.uDomain().low() + (window.uDomain().high() - window.uDomain().low()) * i / n;
      const double v =
          window.vDomain().low() + (window.vDomain().high() - window.vDomain().low()) * j / n;
      ZILKPoint3D point, normal;
      const bool haveNormal = surfaceEval ? surfaceEval(u, v, point, normal)
                                          : KernelPointAndNormal(surface, u, v, point, normal);
      // The map leads from the definition's parameters to those of the window, so a window point
      // has to go back through it. With u = 2s + 1, the sample u = 3 is evaluated at s = 1.
      const ZILKPoint2D st = map.invert(ZILKPoint2D(u, v));
      // Indexed by derivative order: (1, 0) is the first derivative in the first parameter, (0, 1)
      // in the second.
      ZILKMatrixOfZILKPoint3D ders(2, 2);
      const ZILKPoint3D defPoint = rec.eval(st, &ders);
      EXPECT_LT(Dist(defPoint, point), tol) << "at (" << u << ", " << v << ")";
      ZILKPoint3D defNormal = ders(1, 0).VectorProduct(ders(0, 1));
      // The point has been compared by now; only the normal is skipped where either side has none.
      if (!haveNormal || defNormal.Normalize() < 1e-9) continue;
      // Both normals have unit length, so the product is the cosine of the angle between them; the
      // bound allows about 1.4e-3 rad.
      EXPECT_GT((defNormal * sense) * normal, 1.0 - 1e-6)
          << "normal at (" << u << ", " << v << "): " << defNormal.x() * sense << " "
          << defNormal.y() * sense << " " << defNormal.z() * sense << " against " << normal.x()
          << " " << normal.y() << " " << normal.z();
      ++normalsCompared;
    }
  }
  // Without this, a surface whose normals were all skipped would pass with its orientation
  // unchecked.
  EXPECT_GT(normalsCompared, 0);
}

// ---- Kernel surfaces made in code

inline int MakePlane() {
  ZILKMILPlaneDef d;
  d.basis = Frame(V(1, 2, 3), V(1, 1, 1), V(1, -1, 0));
  int s = 0;
  // As in the other makers, the tag 0 stands for a surface the kernel refused.
  return ZILKMILCreatePlane(&d, &s) == zilkmil::kResultOk ? s : 0;
}
inline int MakeCylinder() {
  ZILKMILCylinderDef d;
  d.basis = Frame(V(1, 0, 2), V(0, 1, 0), V(1, 0, 0));
  d.radius = 2.5;
  int s = 0;
  return ZILKMILCreateCylinder(&d, &s) == zilkmil::kResultOk ? s : 0;
}
inline int MakeCone() {
  ZILKMILConeDef d;
  d.basis = Frame(V(0, 1, 0), V(0, 0, 1), V(0, 1, 0));
  d.radius = 2.0;
  d.half_angle = 0.3;
  int s = 0;
  return ZILKMILCreateCone(&d, &s) == zilkmil::kResultOk ? s : 0;
}
inline int MakeSphere() {
  ZILKMILSphereDef d;
  d.basis = Frame(V(-1, 0, 4), V(1, 0, 1), V(0, 1, 0));
  d.radius = 3.0;
  int s = 0;
  return ZILKMILCreateSphere(&d, &s) == zilkmil::kResultOk ? s : 0;
}
inline int MakeTorus() {
  ZILKMILTorusDef d;
  d.basis = Frame(V(0, 0, 0), V(0, 1, 1), V(1, 0, 0));
  // The major radius exceeds the minor one, so the tube does not meet itself: the hole has radius
  // 5 - 1.5 = 3.5.
  d.major_radius = 5.0;
  d.minor_radius = 1.5;
  int s = 0;
  return ZILKMILCreateTorus(&d, &s) == zilkmil::kResultOk ? s : 0;
}

// A B-spline net of nu x nv vertices over a wavy sheet (weights when rational), clamped knots,
// or in the kernel's periodic form in u (a closed tube).
inline int MakeBSpline(bool rational, bool periodicU) {
  const int nu = periodicU ? 6 : 5, nv = 4, du = 3, dv = 2;
  const int dim = rational ? 4 : 3;
  std::vector<double> vertices;
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      double x = i, y = j, z = 0.3 * std::sin(i + 2.0 * j);
      if (periodicU) {
        // Dividing by nu, not nu - 1, puts the last of the six vertices at 300 degrees; the
        // periodic form closes the tube, so the first vertex is not repeated.
        const double a = 2 * 3.14159265358979323846 * i / nu;
        x = (3 + 0.4 * std::cos(3.0 * a)) * std::cos(a);
        y = (3 + 0.2 * j) * std::sin(a);
        z = j + 0.1 * i;
      }
      // The weights cycle through 1, 1.25 and 1.5, so they stay positive and really differ.
      const double w = rational ? 1.0 + 0.25 * ((i + j) % 3) : 1.0;
      // Rational vertices are stored multiplied by their weight, with the weight after them: for i
      // = j = 1 the weight is 1.5 and x = 1 is stored as 1.5. The index in v runs fastest.
      vertices.insert(vertices.end(),
                      {x * (rational ? w : 1), y * (rational ? w : 1), z * (rational ? w : 1)});
      if (rational) vertices.push_back(w);
    }
  }
  std::vector<double> uKnots, vKnots = {0.0, 1.0, 2.5};
  // Multiplicities must add up to vertices + degree + 1: in v, 3 + 1 + 3 = 4 + 2 + 1.
  std::vector<int> uMults, vMults = {3, 1, 3};
  if (periodicU) {
    // Seven simple knots bound six intervals, one for each vertex of the period.
    uKnots = {0, 1, 2, 3.5, 4, 5, 6};  // one period, end multiplicities equal
    uMults = {1, 1, 1, 1, 1, 1, 1};
  } else {
    uKnots = {0.0, 0.5, 2.0};
    // Clamped cubic: 4 + 1 + 4 = 5 + 3 + 1.
    uMults = {4, 1, 4};
  }
  ZILKMILBSplSrfDef d;
  d.u_degree = du;
  d.v_degree = dv;
  d.n_u_vertices = nu;
  d.n_v_vertices = nv;
  d.vertex_dim = dim;
  d.is_rational = rational ? 1 : 0;
  // The definition only points into the local vectors, so they must not grow between here and the
  // create call.
  d.vertex = vertices.data();
  d.n_u_knots = static_cast<int>(uKnots.size());
  d.n_v_knots = static_cast<int>(vKnots.size());
  d.u_knot = uKnots.data();
  d.v_knot = vKnots.data();
  d.u_knot_mult = uMults.data();
  d.v_knot_mult = vMults.data();
  d.is_u_periodic = periodicU ? 1 : 0;
  int s = 0;
  return ZILKMILCreateBSplSurface(&d, &s) == zilkmil::kResultOk ? s : 0;
}

inline int MakeOffsetOf(int base, double distance) {
  // Passes a failed base on as 0, so makers can be nested without a check between them.
  if (base == 0) return 0;
  ZILKMILOffsetSurfaceDef d;
  d.base_surface = base;
  d.distance = distance;
  int s = 0;
  return ZILKMILCreateOffsetSurface(&d, &s) == zilkmil::kResultOk ? s : 0;
}

// A planar B-spline profile curve (x, 0, z) for the swept and spun surfaces.
inline int MakeProfileCurve() {
  // Four vertices of degree 3 with both end knots fourfold make a single cubic span. x stays
  // between 1.8 and 2.5, so the curve never touches the z axis that MakeSpun turns it about.
  const double vertices[] = {2, 0, 0, 2.5, 0, 1, 1.8, 0, 2, 2.2, 0, 3};
  const double knots[] = {0, 1};
  const int mults[] = {4, 4};
  ZILKMILBSplCrvDef d;
  d.degree = 3;
  d.n_vertices = 4;
  d.vertex_dim = 3;
  // The casts only fit the definition's pointer types; the arrays are constant and must not be
  // written through them.
  d.vertex = const_cast<double*>(vertices);
  d.n_knots = 2;
  d.knot = const_cast<double*>(knots);
  d.knot_mult = const_cast<int*>(mults);
  int c = 0;
  return ZILKMILCreateBSplineCurve(&d, &c) == zilkmil::kResultOk ? c : 0;
}
inline int MakeSwept() {
  ZILKMILSweptSurfaceDef d;
  d.profile = MakeProfileCurve();
  // The y component leads out of the profile's plane y = 0, so the direction is nowhere parallel
  // to the curve and the normal does not vanish.
  d.direction = V(0.3, 1, 0.2);
  int s = 0;
  // The profile is tested first, so the kernel is not asked to sweep a curve that was not made.
  return d.profile != 0 && ZILKMILCreateSweptSurface(&d, &s) == zilkmil::kResultOk ? s : 0;
}
inline int MakeSpun() {
  ZILKMILSpunSurfaceDef d;
  d.profile = MakeProfileCurve();
  d.axis_point = V(0, 0, 0);
  d.axis_direction = V(0, 0, 1);
  int s = 0;
  return d.profile != 0 && ZILKMILCreateSpunSurface(&d, &s) == zilkmil::kResultOk ? s : 0;
}

}  // namespace surface_test
