// Ps_LumpTag: the view of a kernel region (a lump in the toolkit's terms): its shells and whether
// it is solid.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

class Ps_ShellTag;

class Ps_LumpTag {
 public:
  Ps_LumpTag() = delete;

  int GetTag() const;
  int GetNumberOfShells() const;
  // The region's shells in kernel order; the caller owns the list.
  ZILKDynamicArray<Ps_ShellTag*> GetShells() const;
  // Null for an index outside the shell list.
  Ps_ShellTag* GetShellAt(int index) const;
  bool IsSolid() const;
  void Dump() const {}
};
