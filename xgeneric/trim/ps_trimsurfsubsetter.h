// Ps_TrimSurfSubsetter: the face surface subsetting of the trimming utilities offered to the body
// preparation through its subsetter seam, each face's work done by a Ps_TrimSurf.
#pragma once

#include "tplgy/tags/ps_facesurfacesubsetter.h"

class Ps_TrimSurfSubsetter : public Ps_FaceSurfaceSubsetter {
 public:
  Work* Begin() override;

  // The one subsetter of the connector, installed at connector start.
  static Ps_TrimSurfSubsetter& Instance();
};
