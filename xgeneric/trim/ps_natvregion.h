// Ps_NatvRegion and Ps_NatvContour: the trimming regions of a kernel face offered to the
// toolkit's trimming code: the face's subset surface, its parameter ranges and its boundary loops
// of jordons (the first loop the outer one).
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_region.h"
#include "gk/gk_span.h"
#include "gk/gk_surface3.h"

class Ps_FaceTag;

// The boundary loops of a region, each a list of jordons in boundary order.
using Ps_JordonLoops = std::vector<Gk_JordonList>;

class Ps_NatvRegion : public Gk_Region {
 public:
  Ps_NatvRegion(Ps_FaceTag* face, Gk_Surface3Handle surface, Ps_JordonLoops loops,
                const Gk_Domain& uRange, const Gk_Domain& vRange);
  const char* GetName() const override { return "Ps_NatvRegion"; }

  // One new contour per loop, in loop order, the first one outer.
  Gk_ContourList getContours() const override;
  Gk_Span getDomain() const override;
  // The surface, or a null handle when it is not valid.
  Gk_Surface3Handle getSurface() const override;

  Ps_FaceTag* GetFace() const { return face_; }
  const Ps_JordonLoops& GetLoops() const { return loops_; }

 private:
  Ps_FaceTag* face_;
  Gk_Surface3Handle surface_;
  Ps_JordonLoops loops_;
  Gk_Domain uRange_;
  Gk_Domain vRange_;
};

class Ps_NatvContour : public Gk_Contour {
 public:
  Ps_NatvContour(Gk_JordonList jordons, bool outer);
  const char* GetName() const override { return "Ps_NatvContour"; }
  Gk_JordonList getJordons() const override { return jordons_; }
  bool isOuter() const override { return outer_; }

 private:
  Gk_JordonList jordons_;
  bool outer_;
};
