// Face tag: the face's surface handed to the toolkit, its conversion to a B-spline and its debug
// dump. The surface object over a kernel surface, the surface kinds and the body dump are not in
// this library yet: until they are, no surface is handed out, nothing is converted and nothing is
// written.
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

bool Ps_FaceTag::Dump(const char* /*path*/) const {
  return false;
}
