// ZILKSnapper2D and ZILKSnapper3D: the tolerances under which fitting and snapping take two
// points as one. Owners derive to supply tolerances of their own.
#pragma once

#include "gk/gk_def.h"
#include "gk/gk_export.h"

class GK_API ZILKSnapper2D {
 public:
  virtual ~ZILKSnapper2D() = default;
  // Points closer than this are the same point.
  virtual double pointTolerance() const { return Gk_Def::FuzzSnap; }
};

class GK_API ZILKSnapper3D {
 public:
  virtual ~ZILKSnapper3D() = default;
  virtual double pointTolerance() const { return Gk_Def::FuzzPos; }
};
