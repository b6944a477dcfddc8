// Ps_LoopTag: the view of one kernel loop: its face, coedges, isolated vertex, kind and box.
#pragma once

#include "gk/zilkbox3d.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_FaceTag;
class Ps_CoedgeTag;
class Ps_VertexTag;

class Ps_LoopTag {
 public:
  Ps_LoopTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;
  Ps_FaceTag* GetFace() const;
  // The coedges in loop order; empty for a loop without coedges.
  ZILKDynamicArray<Ps_CoedgeTag*> GetCoedges() const;
  Ps_CoedgeTag* GetCoedgeAt(int index) const;
  int GetNumberOfCoedges() const;
  bool IsIsolated() const;
  // Outer loops: the kernel's outer, winding, likely-outer and outer-through-a-singularity kinds.
  bool IsOuter() const;
  static bool IsOuterType(int loopType);
  // The vertex of an isolated loop; null for any other loop.
  Ps_VertexTag* GetVertex() const;
  // The kernel's box of the loop. A box the kernel cannot give is a failure and leaves the
  // caller's box as it was.
  [[nodiscard]] ZILPResult GetBoundingBox(ZILKBox3D& box) const;
};
