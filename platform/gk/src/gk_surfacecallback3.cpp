// Gk_SurfaceCallback3: every definition a derived callback does not handle reaches the default.
#include "gk/gk_surfacecallback3.h"

// Gives a surface visitor its fallback: each overload accepts one kind of definition, ignores its
// contents and passes control to doDefaultCallback. A derived visitor overrides the overloads for
// the kinds it handles.
void Gk_SurfaceCallback3::doCallback(const ZILKConstRadiusRBBlendDef&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_OffsetSurface3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_SweptSurface3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_SpunSurface3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_Torus3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_Cone3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_Ellipsoid3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_BSSurface3Def&, bool) {
  doDefaultCallback();
}
void Gk_SurfaceCallback3::doCallback(const Gk_Plane3Def&, bool) {
  doDefaultCallback();
}
// The count rises only through this method, so an unchanged defaults_ after a traverse shows that
// an override dealt with the definition.
void Gk_SurfaceCallback3::doDefaultCallback() {
  ++defaults_;
}
