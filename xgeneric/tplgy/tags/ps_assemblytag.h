// Ps_AssemblyTag: the view of a kernel assembly: its instances, copies, transforms, a mirrored
// rebuild of its tree, and collectors of the sub-assemblies and part bodies of the whole tree.
#pragma once

#include "gk/zilkmorph3d.h"
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkbase/zilp_result.h"

class Ps_BodyTag;
class Ps_InstanceTag;

class Ps_AssemblyTag : public ZILKGenericAssemblyComponentDefinition {
 public:
  using InstanceList = ZILKDynamicArray<Ps_InstanceTag*>;
  using AssemblyList = ZILKDynamicArray<Ps_AssemblyTag*>;
  using AssemblySet = ZILKHashList<Ps_AssemblyTag*>;
  using BodyList = ZILKDynamicArray<Ps_BodyTag*>;
  using BodySet = ZILKHashList<Ps_BodyTag*>;

  int GetTag() const;

  // Deletes the assembly with every body and sub-assembly of its tree, in one kernel deletion
  // inside a rollback bracket; true when the kernel deleted them.
  bool Remove();
  static bool DeleteTree(int assembly);
  // Places the whole assembly by the morph (applied after each instance's own transform).
  [[nodiscard]] ZILPResult Apply(const ZILKMorph3D* morph);

  int GetNumberOfComponents() const;
  // Null for an index outside the instance list.
  Ps_InstanceTag* GetComponentAt(int index) const;
  // A new assembly whose instances place the same parts with the same transforms; null when it
  // could not be made (nothing is left behind then).
  Ps_AssemblyTag* Copy() const;
  // Instances of sub-assemblies, and instances of bodies, in kernel order.
  InstanceList GetSubReferences() const;
  InstanceList GetPlacements() const;
  // A new tree equal to this one transformed by the morph, built from body copies carried into
  // the top assembly's coordinates and transformed there (so a mirroring morph can be baked in);
  // its instances have no transform. The source tree is left as it was. Null when a copy, a
  // transform or a placement failed; what was made is then deleted, so nothing is half built and
  // no source body is touched. *repair, when given, reports the healer's check of the
  // transformed copies ("not implemented" while no healer is installed).
  Ps_AssemblyTag* ApplyReflection(const ZILKMorph3D* morph, ZILPResult* repair = nullptr);

  // Tree collectors (see each form for repeats).
  void GetSubAssemblies(AssemblyList& list) const;  // depth first; a shared one each time
  void GetSubAssemblies(AssemblySet& set) const;    // each distinct sub-assembly
  static void CollectSubAssemblies(int assembly, AssemblyList& list);  // each once, first use
  static void CollectParts(int assembly, BodyList& list);              // each part body once
  static void CollectDefinitions(int assembly, ZILKHashList<int>& set);
  ZILKDynamicArray<int> GetDefinitions() const;  // every distinct body and sub-assembly
  void GetSolids(BodySet& set) const;
  BodyList& GetSolids(BodyList& list) const;  // every distinct part body of the tree
  AssemblyList& GetAssemblyTree(AssemblyList& list, Ps_AssemblyTag* top) const;

  Ps_AssemblyTag() = delete;
};
