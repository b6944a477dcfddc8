// Ps_AttWcs: the working coordinate system of an assembly or a body, as four vectors: the origin
// and the three axes.
#pragma once

#include "gk/zilkmorph3d.h"
#include "util/attributes/ps_attribsingleton.h"

class Ps_AttWcs : public Ps_AttribSingleton<Ps_AttWcs> {
 public:
  // A new attribute holding the origin (the translation times the scale factor) and the columns
  // of the linear part as they are (neither normalised nor divided by the scale). False when the
  // entity cannot own one, already has one, or the write fails.
  bool Set(int entity, const ZILKMorph3D& transform) const;

 private:
  friend class Ps_AttribSingleton<Ps_AttWcs>;
  Ps_AttWcs();
};
