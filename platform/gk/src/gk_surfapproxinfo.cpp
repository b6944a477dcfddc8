// Gk_SurfProjApproxInfo: parameter points carried onto the approximation by projection.
#include "gk/gk_surfapproxinfo.h"

void Gk_SurfProjApproxInfo::adjustPoint(ZILKPoint2D& uv) const {
  const ZILKPoint2D mapped = getMap().apply(uv);
  if (!original_.IsValid() || !approx_.IsValid()) {
    uv = mapped;
    return;
  }
  const ZILKPoint3D p = original_->eval(uv);
  // Newton on the approximation's base, from the mapped point taken back to its parameters.
  const Gk_BiLinMap& m = approx_->getMap();
  const ZILKPoint2D st = approx_->getBase()->invertNewton(p, m.invert(mapped));
  uv = m.apply(st);
}
