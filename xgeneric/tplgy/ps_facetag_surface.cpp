// Face tag: the face's surface handed to the toolkit and its conversion to a B-spline. The
// surface object over a kernel surface and the surface kinds are not in this library yet: until
// they are, no surface is handed out and nothing is converted.
#include "ps_facetag.h"

Gk_Surface3Handle Ps_FaceTag::GetSurface() const {
  return Gk_Surface3Handle();
}

Gk_Surface3Handle Ps_FaceTag::GetOrientedSurface() const {
  return Gk_Surface3Handle();
}

Gk_Surface3Handle Ps_FaceTag::GetSurfaceAnalytic() const {
  return Gk_Surface3Handle();
}

Gk_Surface3Handle Ps_FaceTag::GetKernelOrientedSurface() const {
  return Gk_Surface3Handle();
}

void Ps_FaceTag::ConvertToBSpline(bool /*rationalAllowed*/, bool& /*changed*/) {}
