// ZILKGkSurfaceData: each kind of surface definition in the exporter's data forms.
#include "zilk_gk_surface_data.h"

#include <cmath>

#include "gk/gk_cone3def.h"
#include "gk/gk_ellipsoid3def.h"
#include "gk/gk_offsetsurface3def.h"
#include "gk/gk_plane3def.h"
#include "gk/gk_spunsurface3def.h"
#include "gk/gk_surfacecallback3.h"
#include "gk/gk_sweptsurface3def.h"
#include "gk/gk_torus3def.h"
#include "gk/zilkbsplinenetdef3d.h"
#include "gk/zilkellipsedef.h"
#include "gk/zilklinedef.h"

namespace {

constexpr double kShapeTolerance = 1e-10;

ZILKPoint3D Unit(ZILKPoint3D p) {
  p.Normalize();
  return p;
}

Gk_BiLinMap Diagonal(double su, double sv) {
  return Gk_BiLinMap(Gk_LinMapExt(su, 0.0, 0.0), Gk_LinMapExt(0.0, sv, 0.0));
}

class DataReader : public Gk_SurfaceCallback3 {
 public:
  explicit DataReader(ZILKGkSurfaceData& data) : data_(data) {}

  void doCallback(const Gk_Plane3Def& def, bool forward) override {
    data_.definitionForward = forward;
    // Data form: S(a, b) = origin + a X + b (N x X), X the unit first direction. The definition's
    // axes need not be unit or orthogonal: a = |U| s + (V.X) t, b = (V.Y) t.
    const ZILKPoint3D x = Unit(def.uAxis());
    const ZILKPoint3D n = def.normal();
    const ZILKPoint3D y = n.VectorProduct(x);
    data_.kind = ZILKGeometryExporter::ZILKSurfacePlane;
    data_.origin = def.origin();
    data_.reference = x;
    data_.direction = n;
    const double lu = std::sqrt(def.uAxis() * def.uAxis());
    data_.toData = Gk_BiLinMap(Gk_LinMapExt(lu, def.vAxis() * x, 0.0),
                               Gk_LinMapExt(0.0, def.vAxis() * y, 0.0));
    Take();
  }

  void doCallback(const Gk_Cone3Def& def, bool forward) override {
    data_.definitionForward = forward;
    const ZILKEllipseDef3D& circle = def.base();
    if (!circle.isCircle(kShapeTolerance)) return doDefaultCallback();
    // Data form: S(a, b) = origin + (r + b tan(semi-angle)) (cos a X + sin a Y) - b V, with
    // Y = X x V; V is the base circle's normal, the reverse of the definition's axis, so b runs
    // along the axis at c k per unit of t and a turns against s when Y is against the minor axis.
    const ZILKPoint3D x = Unit(circle.majorAxis());
    const ZILKPoint3D v = circle.normal();
    const ZILKPoint3D y = x.VectorProduct(v);
    const double turn = circle.minorAxis() * y >= 0.0 ? 1.0 : -1.0;
    const bool cylinder = def.isCylinder(kShapeTolerance);
    data_.kind = cylinder ? ZILKGeometryExporter::ZILKSurfaceCylinder
                          : ZILKGeometryExporter::ZILKSurfaceCone;
    data_.origin = circle.center();
    data_.reference = x;
    data_.direction = v;
    data_.radius = std::sqrt(circle.majorAxis() * circle.majorAxis());
    data_.radius2 = cylinder ? 0.0 : def.halfAngle();
    data_.toData = Diagonal(turn, def.cosine() * def.slantScale());
    Take();
  }

  void doCallback(const Gk_Ellipsoid3Def& def, bool forward) override {
    data_.definitionForward = forward;
    if (!def.isSphere(kShapeTolerance)) return doDefaultCallback();
    // Data form: S(a, b) = centre + r cos b (cos a X + sin a Y) + r sin b Z, with X the first
    // direction, Z the second (towards the pole of b = pi/2) and Y = Z x X.
    const ZILKPoint3D x = Unit(def.a1());
    const ZILKPoint3D z = Unit(def.a3());
    const ZILKPoint3D y = z.VectorProduct(x);
    data_.kind = ZILKGeometryExporter::ZILKSurfaceSphere;
    data_.origin = def.centre();
    data_.reference = x;
    data_.direction = z;
    data_.radius = std::sqrt(def.a1() * def.a1());
    data_.toData = Diagonal(def.a2() * y >= 0.0 ? 1.0 : -1.0, 1.0);
    Take();
  }

  void doCallback(const Gk_Torus3Def& def, bool forward) override {
    data_.definitionForward = forward;
    // Data form: S(a, b) = centre + (R + r cos b)(cos a X + sin a Y) + r sin b N, Y = N x X;
    // a lemon (type 3) is the same with R and X both turned around first, which is the
    // definition's torus of negative major radius.
    const ZILKEllipseDef3D& spine = def.base();
    const ZILKPoint3D n = def.axis();
    const ZILKPoint3D x = Unit(spine.majorAxis());
    const double major = std::sqrt(spine.majorAxis() * spine.majorAxis());
    data_.kind = ZILKGeometryExporter::ZILKSurfaceTorus;
    data_.origin = spine.center();
    data_.reference = x;
    data_.direction = n;
    data_.radius = major;
    data_.radius2 = def.minorRadius();
    data_.toroidalType = def.type() == 1             ? ZILKGeometryExporter::ZILKTorusLemon
                         : major > def.minorRadius() ? ZILKGeometryExporter::ZILKTorusDoughnut
                                                     : ZILKGeometryExporter::ZILKTorusApple;
    const double turn = spine.minorAxis() * n.VectorProduct(x) >= 0.0 ? 1.0 : -1.0;
    data_.toData = Diagonal(turn, 1.0);
    Take();
  }

  void doCallback(const Gk_SweptSurface3Def& def, bool forward) override {
    data_.definitionForward = forward;
    // Data form: S(a, b) = C(a) + b D, C the profile in its own parameter.
    if (!def.SweptCurve()) return doDefaultCallback();
    data_.kind = ZILKGeometryExporter::ZILKSurfaceExtruded;
    data_.direction = def.direction();
    data_.profile = def.SweptCurve();
    Take();
  }

  void doCallback(const Gk_SpunSurface3Def& def, bool forward) override {
    data_.definitionForward = forward;
    // Data form: S(a, b) = C(a) turned by the angle b right-handed about the axis.
    if (!def.spinCurve()) return doDefaultCallback();
    const ZILKLineDef3D axis = def.axis();
    data_.kind = ZILKGeometryExporter::ZILKSurfaceRevolved;
    data_.origin = axis.rootPoint();
    data_.direction = axis.direction();
    data_.profile = def.spinCurve();
    Take();
  }

  void doCallback(const Gk_OffsetSurface3Def& def, bool forward) override {
    data_.definitionForward = forward;
    // Data form: S(a, b) = B(a, b) + d N_B(a, b), B the base surface in its own parameters.
    if (!def.ReferenceSurface()) return doDefaultCallback();
    data_.kind = ZILKGeometryExporter::ZILKSurfaceOffset;
    data_.radius = def.distance();
    data_.base = def.ReferenceSurface();
    Take();
  }

  // Definitions without a data form of their own go to the B-spline net; their forward flag is
  // kept on the way.
  void doCallback(const ZILKConstRadiusRBBlendDef&, bool forward) override {
    data_.definitionForward = forward;
    doDefaultCallback();
  }
  void doCallback(const Gk_BSSurface3Def&, bool forward) override {
    data_.definitionForward = forward;
    doDefaultCallback();
  }

  void doDefaultCallback() override {
    // The B-spline net is handed out in the surface's own parameters.
    Gk_SurfaceCallback3::doDefaultCallback();
    data_.kind = ZILKGeometryExporter::ZILKSurfaceBSpline;
    data_.toData = getMap();
    Take();
  }

 private:
  void Take() {
    data_.surfaceMap = getMap();
    data_.sense = getSense();
  }

  ZILKGkSurfaceData& data_;
};

}  // namespace

ZILKGkSurfaceData ReadGkSurfaceData(const Gk_Surface3& surface) {
  ZILKGkSurfaceData data;
  DataReader reader(data);
  surface.traverse(&reader);
  return data;
}
