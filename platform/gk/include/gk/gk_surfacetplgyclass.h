// Gk_SurfaceType3Callback: a surface callback that records the kind of the definition it is
// handed; Gk_SurfaceTplgyClass: one that also classifies the topology of the definition's
// natural parameter span (which directions close up and where it collapses into poles).
#pragma once

#include "gk/gk_export.h"
#include "gk/gk_surfacecallback3.h"
#include "gk/gk_surfacetype3.h"

class GK_API Gk_SurfaceType3Callback : public Gk_SurfaceCallback3 {
 public:
  void doCallback(const ZILKConstRadiusRBBlendDef& def, bool forward) override;
  void doCallback(const Gk_OffsetSurface3Def& def, bool forward) override;
  void doCallback(const Gk_SweptSurface3Def& def, bool forward) override;
  void doCallback(const Gk_SpunSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Torus3Def& def, bool forward) override;
  void doCallback(const Gk_Cone3Def& def, bool forward) override;
  void doCallback(const Gk_Ellipsoid3Def& def, bool forward) override;
  void doCallback(const Gk_BSSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Plane3Def& def, bool forward) override;
  // The kind of the last definition (None before any).
  Gk_SurfaceType3::Enum getType() const { return type_; }

 protected:
  Gk_SurfaceType3::Enum type_ = Gk_SurfaceType3::None;
};

class GK_API Gk_SurfaceTplgyClass : public Gk_SurfaceType3Callback {
 public:
  enum Class : int {
    kUnknown = 0,
    kOpen = 1,            // plane, swept, blend, open B-spline
    kClosedU = 2,         // cylinder, B-spline periodic in u
    kClosedV = 3,         // spun surface clear of its axis, B-spline periodic in v
    kClosedBoth = 4,      // torus, B-spline periodic in both
    kClosedPoleBoth = 5,  // closed one way with a pole at each end of the other: sphere,
                          // ellipsoid, spun profile meeting the axis at both ends
    kClosedPoleOne = 6,   // closed one way with a pole at one end of the other: cone, spun
                          // profile meeting the axis at one end, B-spline with one pole row
  };
  using Gk_SurfaceType3Callback::doCallback;
  void doCallback(const Gk_OffsetSurface3Def& def, bool forward) override;
  void doCallback(const Gk_SweptSurface3Def& def, bool forward) override;
  void doCallback(const Gk_SpunSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Torus3Def& def, bool forward) override;
  void doCallback(const Gk_Cone3Def& def, bool forward) override;
  void doCallback(const Gk_Ellipsoid3Def& def, bool forward) override;
  void doCallback(const Gk_BSSurface3Def& def, bool forward) override;
  void doCallback(const Gk_Plane3Def& def, bool forward) override;
  void doCallback(const ZILKConstRadiusRBBlendDef& def, bool forward) override;
  int getClass() const { return class_; }

 private:
  int class_ = kUnknown;
};
