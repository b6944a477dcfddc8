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

namespace surface_test {

inline ZILKMILVector V(double x, double y, double z) {
  ZILKMILVector v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

inline double Dist(const ZILKPoint3D& a, const ZILKPoint3D& b) {
  const ZILKPoint3D d = a - b;
  return std::sqrt(d * d);
}

inline ZILKMILDualAxisDef Frame(ZILKMILVector location, ZILKMILVector axis, ZILKMILVector ref) {
  ZILKMILDualAxisDef f;
  f.location = location;
  f.axis = axis;
  f.ref_direction = ref;
  return f;
}

// The overload a traversal reached.
enum class Overload {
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
  int calls = 0;
  bool forward = false;
  Eval eval;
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
  ZILKMILVector d[4];
  ZILKMILUVPoint uv;
  uv.u = u;
  uv.v = v;
  if (ZILKMILEvaluateSurface(surface, uv, 1, 1, 0, d) != zilkmil::kResultOk) return false;
  point = ZILKPoint3D(d[0].x, d[0].y, d[0].z);
  const ZILKPoint3D su(d[1].x, d[1].y, d[1].z), sv(d[2].x, d[2].y, d[2].z);
  normal = su.VectorProduct(sv);
  return normal.Normalize() > 1e-9;
}

// Samples a grid of the window (in the kernel's parameters, or those of the surface traversed
// when `surfaceEval` is given) and checks that the recorded definition, seen through the
// recorded map, is the surface there: the same points within tol and, with the sense the
// traversal implies (the forward flag against the map's orientation), the same normals.
inline void ExpectDefinitionIsSurface(
    const RecordingCallback& rec, int surface, const Gk_Span& window, double tol,
    const std::function<bool(double, double, ZILKPoint3D&, ZILKPoint3D&)>& surfaceEval = {}) {
  ASSERT_TRUE(static_cast<bool>(rec.eval)) << "no definition was handed over";
  const Gk_BiLinMap& map = rec.getMap();
  ASSERT_TRUE(map.isInvertible());
  const double sense = (rec.forward == map.isForward()) ? 1.0 : -1.0;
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
      const ZILKPoint2D st = map.invert(ZILKPoint2D(u, v));
      ZILKMatrixOfZILKPoint3D ders(2, 2);
      const ZILKPoint3D defPoint = rec.eval(st, &ders);
      EXPECT_LT(Dist(defPoint, point), tol) << "at (" << u << ", " << v << ")";
      ZILKPoint3D defNormal = ders(1, 0).VectorProduct(ders(0, 1));
      if (!haveNormal || defNormal.Normalize() < 1e-9) continue;
      EXPECT_GT((defNormal * sense) * normal, 1.0 - 1e-6)
          << "normal at (" << u << ", " << v << "): " << defNormal.x() * sense << " "
          << defNormal.y() * sense << " " << defNormal.z() * sense << " against " << normal.x()
          << " " << normal.y() << " " << normal.z();
      ++normalsCompared;
    }
  }
  EXPECT_GT(normalsCompared, 0);
}

}  // namespace surface_test
