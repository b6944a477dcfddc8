// Ps_InstanceTag: the view of a kernel instance, the placement of a body or a sub-assembly in an
// assembly: the part placed, its kind, its transform and its name.
#pragma once

#include "gk/zilkmorph3d.h"
#include "zilkbase/zilk_string.h"

class Ps_AssemblyTag;
class Ps_BodyTag;

class Ps_InstanceTag {
 public:
  Ps_InstanceTag() = delete;

  int GetTag() const;
  // The placed part's tag (0 when the instance cannot be read).
  int GetPart() const;
  static int GetPartOf(int instance);
  // The placed part seen as an assembly or as a body (no class test).
  Ps_AssemblyTag* GetSubAssembly() const;
  Ps_BodyTag* GetSolid() const;
  // True when the placed part is an assembly; anything but an assembly or a body is reported.
  bool IsSubAssembly() const;
  static bool IsSubAssemblyTag(int instance);
  // The placement: identity without a transform.
  ZILKMorph3D GetMorph() const;
  static ZILKMorph3D GetMorphOf(int instance);
  // The instance's name; the argument is left unchanged when none is found.
  void GetName(ZILKString& name) const;
  // Instances carry no identifier: the argument is left unchanged.
  void GetId(ZILKString& id) const { (void)id; }
};
