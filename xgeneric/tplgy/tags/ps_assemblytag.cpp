// Assembly tag: instances, copy, transform, the mirrored rebuild and the tree collectors.
#include "tplgy/tags/ps_assemblytag.h"

#include <unordered_set>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "tplgy/tags/ps_treewalk.h"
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

// Walks the sub-assemblies below `assembly` depth first: `enter(sub)` is asked of each one met and
// answers whether the walk goes down into it.
template <class Enter>
void WalkSubAssemblies(int assembly, Enter enter) {
  Ps_WalkDepthFirst(assembly, SubAssembliesOf, [&](int sub) { return enter(sub) ? sub : 0; });
}

// Inserts every sub-assembly below `assembly`; a sub-assembly already in the set was walked.
void InsertSubAssemblies(int assembly, Ps_AssemblyTag::AssemblySet& set) {
  WalkSubAssemblies(assembly,
                    [&](int sub) { return set.Insert(Ps_TagPointer<Ps_AssemblyTag>(sub)); });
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

// One assembly of a mirrored rebuild: `result` is filled from `assembly`, whose placements are
// carried further by `carry` (the placements of the enclosing sub-assemblies).
struct ReflectTask {
  int assembly;
  ZILKMorph3D carry;
  int result;
};

// Fills the task's result with every body copied and transformed by its placement, then the
// carry, then `morph`; each sub-assembly gets a new empty assembly, placed now and filled by a
// task of its own. False when any step failed.
bool ReflectOne(const ReflectTask& task, const ZILKMorph3D& morph, MadeEntities& made,
                ZILPResult& repair, std::vector<ReflectTask>& tasks) {
  ZILKMILInstanceDef definition;
  definition.assembly = task.result;
  definition.transform = 0;
  for (int instance : Instances(task.assembly)) {
    const int part = Ps_InstanceTag::GetPartOf(instance);
    ZILKMorph3D placed;
    if (!Compose(Ps_InstanceTag::GetMorphOf(instance), task.carry, placed)) return false;
    if (Ps_InstanceTag::IsSubAssemblyTag(instance)) continue;  // sub-assemblies come after
    if (part == 0) return false;  // an instance that cannot be read places nothing we can copy
    Ps_BodyTag* copy = Ps_TagPointer<Ps_BodyTag>(part)->Copy();
    if (copy == nullptr) return false;
    made.Add(copy->GetTag());
    ZILKMorph3D full;
    if (!Compose(placed, morph, full)) return false;
    ZILPResult checked;
    if (copy->Apply(full, &checked).IsFailure()) return false;
    repair &= checked;
    definition.part = copy->GetTag();
    int created = 0;
    if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &definition, &created) != zilkmil::kResultOk)
      return false;
  }
  for (int instance : Instances(task.assembly)) {
    if (!Ps_InstanceTag::IsSubAssemblyTag(instance)) continue;
    ZILKMorph3D placed;
    if (!Compose(Ps_InstanceTag::GetMorphOf(instance), task.carry, placed)) return false;
    int sub = 0;
    if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &sub) != zilkmil::kResultOk) return false;
    made.Add(sub);
    definition.part = sub;
    int created = 0;
    if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &definition, &created) != zilkmil::kResultOk)
      return false;
    tasks.push_back(ReflectTask{Ps_InstanceTag::GetPartOf(instance), placed, sub});
  }
  return true;
}

// Rebuilds `assembly` with every body copied and transformed by its placements, then `morph`,
// from the top down and from a list of its own (trees may nest deeply). 0 when any step failed.
int Reflect(int assembly, const ZILKMorph3D& morph, MadeEntities& made, ZILPResult& repair) {
  int result = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &result) != zilkmil::kResultOk) return 0;
  made.Add(result);
  std::vector<ReflectTask> tasks{ReflectTask{assembly, ZILKMorph3D(), result}};
  while (!tasks.empty()) {
    const ReflectTask task = tasks.back();
    tasks.pop_back();
    if (!ReflectOne(task, morph, made, repair, tasks)) return 0;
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
  const int result = Reflect(GetTag(), *morph, made, checked);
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
  WalkSubAssemblies(GetTag(), [&](int sub) {
    list.Add(Ps_TagPointer<Ps_AssemblyTag>(sub));
    return sub != 0;
  });
}

void Ps_AssemblyTag::GetSubAssemblies(AssemblySet& set) const {
  InsertSubAssemblies(GetTag(), set);
}

void Ps_AssemblyTag::CollectSubAssemblies(int assembly, AssemblyList& list) {
  if (assembly == 0) return;
  std::unordered_set<int> listed;
  for (Ps_AssemblyTag* held : list) listed.insert(Ps_TagValue(held));
  WalkSubAssemblies(assembly, [&](int sub) {
    if (!listed.insert(sub).second) return false;
    list.Add(Ps_TagPointer<Ps_AssemblyTag>(sub));
    return true;
  });
}

void Ps_AssemblyTag::CollectParts(int assembly, BodyList& list) {
  if (assembly == 0) return;
  std::unordered_set<int> listed;
  for (Ps_BodyTag* held : list) listed.insert(Ps_TagValue(held));
  const auto add = [&](int owner) {
    for (int body : PartBodiesOf(owner)) {
      if (listed.insert(body).second) list.Add(Ps_TagPointer<Ps_BodyTag>(body));
    }
  };
  add(assembly);
  WalkSubAssemblies(assembly, [&](int sub) {
    if (sub == 0) return false;
    add(sub);
    return true;
  });
}

void Ps_AssemblyTag::CollectDefinitions(int assembly, ZILKHashList<int>& set) {
  // A sub-assembly is gone into when it first joins the set.
  Ps_WalkDepthFirst(assembly, Instances, [&](int instance) {
    ZILKMILInstanceDef data;
    if (PS_KERNEL_CALL(ZILKMILInstanceGetData, instance, &data) != zilkmil::kResultOk) return 0;
    return set.Insert(data.part) && Ps_InstanceTag::IsSubAssemblyTag(instance) ? data.part : 0;
  });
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
