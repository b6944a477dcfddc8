// The native trimming regions and their contours.
#include "trim/ps_natvregion.h"

#include <utility>

// Holds what the region builder worked out for one face and hands it to the toolkit. Every
// getContours call makes new contours, each with its own copy of a loop's jordon list, and
// position 0 alone decides which one is outer, so loops must arrive outer first.
Ps_NatvRegion::Ps_NatvRegion(Ps_FaceTag* face, Gk_Surface3Handle surface, Ps_JordonLoops loops,
                             const Gk_Domain& uRange, const Gk_Domain& vRange)
    : face_(face),
      surface_(std::move(surface)),
      loops_(std::move(loops)),
      uRange_(uRange),
      vRange_(vRange) {}

Gk_ContourList Ps_NatvRegion::getContours() const {
  Gk_ContourList contours;
  for (size_t i = 0; i < loops_.size(); ++i)
    contours.push_back(Gk_ContourHandle(new Ps_NatvContour(loops_[i], i == 0)));
  return contours;
}

Gk_Span Ps_NatvRegion::getDomain() const {
  return Gk_Span(uRange_, vRange_);
}

Gk_Surface3Handle Ps_NatvRegion::getSurface() const {
  return surface_.IsValid() ? surface_ : Gk_Surface3Handle();
}

Ps_NatvContour::Ps_NatvContour(Gk_JordonList jordons, bool outer)
    : jordons_(std::move(jordons)), outer_(outer) {}
