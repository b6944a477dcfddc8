// Assembly tag: instances, copy, transform, the mirrored rebuild and the tree collectors.
#include "tplgy/tags/ps_assemblytag.h"

#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "util/ps_morph.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

std::vector<int> Instances(int assembly) {
  Ps_KernelArray<int> instances;
  PS_KERNEL_CALL_DROPPED(ZILKMILAssemblyGetInstances, assembly, instances.count(), instances.out());
  return std::vector<int>(instances.Data(), instances.Data() + instances.Count());
}

// The instances whose part is (sub) or is not (placements) an assembly.
Ps_AssemblyTag::InstanceList Filtered(int assembly, bool sub) {
  Ps_AssemblyTag::InstanceList list;
  for (int instance : Instances(assembly)) {
    if (Ps_InstanceTag::IsSubAssemblyTag(instance) == sub) {
      list.Add(Ps_TagPointer<Ps_InstanceTag>(instance));
    }
  }
  return list;
}

std::vector<int> SubAssembliesOf(int assembly) {
  std::vector<int> subs;
  for (int instance : Instances(assembly)) {
    if (Ps_InstanceTag::IsSubAssemblyTag(instance))
      subs.push_back(Ps_InstanceTag::GetPartOf(instance));
  }
  return subs;
}

std::vector<int> PartBodiesOf(int assembly) {
  std::vector<int> bodies;
  for (int instance : Instances(assembly)) {
    if (!Ps_InstanceTag::IsSubAssemblyTag(instance))
      bodies.push_back(Ps_InstanceTag::GetPartOf(instance));
  }
  return bodies;
}

template <class T>
bool Contains(const ZILKDynamicArray<T>& list, T value) {
  for (const T& entry : list) {
    if (entry == value) return true;
  }
  return false;
}

// Inserts every sub-assembly below `assembly`; a sub-assembly already in the set was walked.
void InsertSubAssemblies(int assembly, Ps_AssemblyTag::AssemblySet& set) {
  for (int sub : SubAssembliesOf(assembly)) {
    if (set.Insert(Ps_TagPointer<Ps_AssemblyTag>(sub))) InsertSubAssemblies(sub, set);
  }
}

template <class T>
ZILKDynamicArray<T> Keys(ZILKHashList<T>& set) {
  ZILKDynamicArray<T> keys;
  set.ResetCursor();
  T key{};
  while (set.GetNext(key)) keys.Add(key);
  return keys;
}

// The entities one mirrored rebuild made, deleted together when it cannot be finished.
class MadeEntities {
 public:
  void Add(int tag) { tags_.push_back(tag); }
  void DeleteAll() {
    if (tags_.empty()) return;
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, static_cast<int>(tags_.size()), tags_.data());
    tags_.clear();
  }

 private:
  std::vector<int> tags_;
};

// The morph that applies `first`, then `second`; false when they cannot be composed.
bool Compose(const ZILKMorph3D& first, const ZILKMorph3D& second, ZILKMorph3D& out) {
  out = first;
  return out.Multiply(second);
}

// Rebuilds `assembly` with every body copied and transformed by its placement, then `carry` (the
// placements of the enclosing sub-assemblies), then `morph`. 0 when any step failed.
int Reflect(int assembly, const ZILKMorph3D& carry, const ZILKMorph3D& morph, MadeEntities& made,
            ZILPResult& repair) {
  int result = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &result) != zilkmil::kResultOk) return 0;
  made.Add(result);
  ZILKMILInstanceDef definition;
  definition.assembly = result;
  definition.transform = 0;

  for (int instance : Instances(assembly)) {
    const int part = Ps_InstanceTag::GetPartOf(instance);
    ZILKMorph3D placed;
    if (!Compose(Ps_InstanceTag::GetMorphOf(instance), carry, placed)) return 0;
    if (Ps_InstanceTag::IsSubAssemblyTag(instance)) continue;  // sub-assemblies come after
    if (part == 0) return 0;  // an instance that cannot be read places nothing we can copy
    Ps_BodyTag* copy = Ps_TagPointer<Ps_BodyTag>(part)->Copy();
    if (copy == nullptr) return 0;
    made.Add(copy->GetTag());
    ZILKMorph3D full;
    if (!Compose(placed, morph, full)) return 0;
    ZILPResult checked;
    if (copy->Apply(full, &checked).IsFailure()) return 0;
    repair &= checked;
    definition.part = copy->GetTag();
    int created = 0;
    if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &definition, &created) != zilkmil::kResultOk)
      return 0;
  }
  for (int instance : Instances(assembly)) {
    if (!Ps_InstanceTag::IsSubAssemblyTag(instance)) continue;
    ZILKMorph3D placed;
    if (!Compose(Ps_InstanceTag::GetMorphOf(instance), carry, placed)) return 0;
    const int sub = Reflect(Ps_InstanceTag::GetPartOf(instance), placed, morph, made, repair);
    if (sub == 0) return 0;
    definition.part = sub;
    int created = 0;
    if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &definition, &created) != zilkmil::kResultOk)
      return 0;
  }
  return result;
}

}  // namespace

int Ps_AssemblyTag::GetTag() const {
  return Ps_TagValue(this);
}

bool Ps_AssemblyTag::Remove() {
  return DeleteTree(GetTag());
}

bool Ps_AssemblyTag::DeleteTree(int assembly) {
  ZILKHashList<int> definitions;
  CollectDefinitions(assembly, definitions);
  std::vector<int> doomed;
  definitions.ResetCursor();
  int tag = 0;
  while (definitions.GetNext(tag)) doomed.push_back(tag);
  doomed.push_back(assembly);
  ZILKMILResult deleted = zilkmil::kResultOk;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    deleted = PS_KERNEL_CALL(ZILKMILDeleteEntity, static_cast<int>(doomed.size()), doomed.data());
  });
  bracket.Close();
  return deleted == zilkmil::kResultOk && !bracket.Failed();
}

ZILPResult Ps_AssemblyTag::Apply(const ZILKMorph3D* morph) {
  if (morph == nullptr) return ZILPResult(zilk_result::kNullArgument);
  const ZILKMILMorphDef definition = Ps_Morph(*morph);
  int transform = 0;
  if (ZILKMILCreateTransform(&definition, &transform) != zilkmil::kResultOk) {
    return ZILPResult(zilk_result::kFailure);
  }
  const ZILKMILResult moved = PS_KERNEL_CALL(ZILKMILTransformAssembly, GetTag(), transform);
  // Every instance gets a transform of its own: the one made here is no longer needed.
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &transform);
  return moved == zilkmil::kResultOk ? ZILPResult() : ZILPResult(zilk_result::kFailure);
}

int Ps_AssemblyTag::GetNumberOfComponents() const {
  int count = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILAssemblyGetInstances, GetTag(), &count, nullptr);
  return count;
}

Ps_InstanceTag* Ps_AssemblyTag::GetComponentAt(int index) const {
  const std::vector<int> instances = Instances(GetTag());
  if (index < 0 || index >= static_cast<int>(instances.size())) return nullptr;
  return Ps_TagPointer<Ps_InstanceTag>(instances[index]);
}

// The kernel copies the assembly with its instances and their transforms; the parts are shared.
Ps_AssemblyTag* Ps_AssemblyTag::Copy() const {
  int copy = 0;
  if (PS_KERNEL_CALL(ZILKMILCopyEntity, GetTag(), &copy) != zilkmil::kResultOk) return nullptr;
  return Ps_TagPointer<Ps_AssemblyTag>(copy);
}

Ps_AssemblyTag::InstanceList Ps_AssemblyTag::GetSubReferences() const {
  return Filtered(GetTag(), true);
}

Ps_AssemblyTag::InstanceList Ps_AssemblyTag::GetPlacements() const {
  return Filtered(GetTag(), false);
}

Ps_AssemblyTag* Ps_AssemblyTag::ApplyReflection(const ZILKMorph3D* morph, ZILPResult* repair) {
  if (repair != nullptr) *repair = ZILPResult();
  if (morph == nullptr) return nullptr;
  MadeEntities made;
  ZILPResult checked;
  const int result = Reflect(GetTag(), ZILKMorph3D(), *morph, made, checked);
  if (result == 0) {
    ZILKError::Printf("The assembly %d could not be rebuilt transformed; nothing was kept.",
                      GetTag());
    made.DeleteAll();
    return nullptr;
  }
  if (repair != nullptr) *repair = checked;
  return Ps_TagPointer<Ps_AssemblyTag>(result);
}

// ---- Collectors --------------------------------------------------------------------------------

void Ps_AssemblyTag::GetSubAssemblies(AssemblyList& list) const {
  for (int sub : SubAssembliesOf(GetTag())) {
    Ps_AssemblyTag* subAssembly = Ps_TagPointer<Ps_AssemblyTag>(sub);
    list.Add(subAssembly);
    if (subAssembly != nullptr) subAssembly->GetSubAssemblies(list);
  }
}

void Ps_AssemblyTag::GetSubAssemblies(AssemblySet& set) const {
  InsertSubAssemblies(GetTag(), set);
}

void Ps_AssemblyTag::CollectSubAssemblies(int assembly, AssemblyList& list) {
  if (assembly == 0) return;
  for (int sub : SubAssembliesOf(assembly)) {
    Ps_AssemblyTag* subAssembly = Ps_TagPointer<Ps_AssemblyTag>(sub);
    if (Contains(list, subAssembly)) continue;
    list.Add(subAssembly);
    CollectSubAssemblies(sub, list);
  }
}

void Ps_AssemblyTag::CollectParts(int assembly, BodyList& list) {
  if (assembly == 0) return;
  for (int body : PartBodiesOf(assembly)) {
    Ps_BodyTag* part = Ps_TagPointer<Ps_BodyTag>(body);
    if (!Contains(list, part)) list.Add(part);
  }
  for (int sub : SubAssembliesOf(assembly)) CollectParts(sub, list);
}

void Ps_AssemblyTag::CollectDefinitions(int assembly, ZILKHashList<int>& set) {
  for (int instance : Instances(assembly)) {
    ZILKMILInstanceDef data;
    if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instance, &data) != zilkmil::kResultOk) continue;
    if (set.Insert(data.part) && Ps_InstanceTag::IsSubAssemblyTag(instance)) {
      CollectDefinitions(data.part, set);
    }
  }
}

ZILKDynamicArray<int> Ps_AssemblyTag::GetDefinitions() const {
  ZILKHashList<int> set;
  CollectDefinitions(GetTag(), set);
  return Keys(set);
}

void Ps_AssemblyTag::GetSolids(BodySet& set) const {
  // The part bodies of this assembly and of each distinct sub-assembly of its tree: a shared
  // sub-assembly is walked once.
  for (int body : PartBodiesOf(GetTag())) (void)set.Insert(Ps_TagPointer<Ps_BodyTag>(body));
  AssemblySet subs;
  InsertSubAssemblies(GetTag(), subs);
  subs.ResetCursor();
  Ps_AssemblyTag* sub = nullptr;
  while (subs.GetNext(sub)) {
    for (int body : PartBodiesOf(Ps_TagValue(sub)))
      // A body met before is in the set already.
      (void)set.Insert(Ps_TagPointer<Ps_BodyTag>(body));
  }
}

Ps_AssemblyTag::BodyList& Ps_AssemblyTag::GetSolids(BodyList& list) const {
  BodySet set;
  GetSolids(set);
  list = Keys(set);
  return list;
}

Ps_AssemblyTag::AssemblyList& Ps_AssemblyTag::GetAssemblyTree(AssemblyList& list,
                                                              Ps_AssemblyTag* top) const {
  AssemblySet set;
  // The set is empty: the top goes in.
  (void)set.Insert(top);
  InsertSubAssemblies(GetTag(), set);
  list = Keys(set);
  return list;
}
