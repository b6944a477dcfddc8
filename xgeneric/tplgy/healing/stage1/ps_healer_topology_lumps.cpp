// The healer's answers to lumps that clash: a body whose lumps cross one another is disjoined
// into its pieces, which a new assembly may take over in every place the body was instanced; and
// a body replaced in its assemblies by an empty assembly.
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_lumptag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_shelltag.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The lump of a face: the solid region it bounds, else the region of its first shell; null when
// the face has no shell. A solid's face has the exterior behind one side, which every lump's
// faces share: only the solid side tells the lumps apart.
const Ps_LumpTag* LumpOf(int face) {
  if (face == 0) return nullptr;
  int shells[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetShells, face, shells);
  const Ps_LumpTag* first = nullptr;
  for (const int shell : shells) {
    if (shell == 0) continue;
    const Ps_LumpTag* lump = Ps_TagPointer<Ps_ShellTag>(shell)->GetLump();
    if (lump == nullptr) continue;
    if (lump->IsSolid()) return lump;
    if (first == nullptr) first = lump;
  }
  return first;
}

// True when the body check finds two faces of different lumps clashing.
bool LumpsClash(int body) {
  Ps_KernelFaults faults;
  const Ps_BodyCheckOptions options = Ps_HealerBodyCheck();
  if (PS_KERNEL_CALL(ZILKMILCheckBody, body, options.Data(), faults.count(), faults.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < faults.Count(); ++i) {
    if (faults[i].code != zilkmil::kFaultFacesInconsistent) continue;
    const Ps_LumpTag* first = LumpOf(faults[i].entity);
    const Ps_LumpTag* second = LumpOf(faults[i].entity_2);
    if (first != nullptr && second != nullptr && first != second) return true;
  }
  return false;
}

// Instances re-pointed from one part to another, undone in reverse when the work that re-points
// them fails where no milestone can take it back.
class Repointed {
 public:
  explicit Repointed(int formerPart) : formerPart_(formerPart) {}
  void Add(int instance) { instances_.Add(instance); }
  // True when every instance places the former part again (a refusal is reported and the others
  // are still put back).
  bool Undo() {
    bool undone = true;
    for (int i = instances_.Count() - 1; i >= 0; --i) {
      if (PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instances_[i], formerPart_) !=
          zilkmil::kResultOk)
        undone = false;
    }
    return undone;
  }

 private:
  int formerPart_;
  ZILKDynamicArray<int> instances_;
};

// Every instance of the list made to refer to a new assembly, all or none: the assembly is made
// (its own instances by `fill`), the instances re-pointed, then `finish` runs. When any of it
// fails, the step is rolled back and every instance refers to the part it referred to before.
template <class Fill, class Finish>
bool ReplaceByNewAssembly(int part, const Ps_KernelArray<int>& instances, Fill&& fill,
                          Finish&& finish) {
  Ps_RollbackBracket step;
  Repointed repointed(part);
  int assembly = 0;
  step.Run([&] {
    bool failed = PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &assembly) != zilkmil::kResultOk ||
                  assembly == 0 || !fill(assembly);
    for (int i = 0; i < instances.Count() && !failed; ++i) {
      failed =
          PS_KERNEL_CALL(ZILKMILInstanceReplacePart, instances[i], assembly) != zilkmil::kResultOk;
      if (!failed) repointed.Add(instances[i]);
    }
    if (!failed) failed = !finish();
    if (!failed) return;
    if (step.GetMileStone() == 0) {
      // No milestone to go back to: the instances are put back by hand, the assembly goes.
      // An instance that still places the new assembly keeps it.
      if (repointed.Undo() && assembly != 0)
        PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &assembly);
    }
    Ps_Rollback::GetErrorStatus() = true;
  });
  step.Close();
  return !step.Failed();
}

}  // namespace

ZILKDynamicArray<Ps_BodyTag*> Ps_Healer::DisjoinInconsistentLumps(int body, bool reinstance) {
  ZILKDynamicArray<Ps_BodyTag*> pieces;
  if (Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing)) return pieces;
  int lumps = 0, faces = 0;
  // Null arrays ask for the counts only. A one-piece solid has two lumps: its exterior and itself.
  if (PS_KERNEL_CALL(ZILKMILBodyGetLumps, body, &lumps, nullptr) != zilkmil::kResultOk ||
      lumps <= 2 ||
      PS_KERNEL_CALL(ZILKMILBodyGetFaces, body, &faces, nullptr) != zilkmil::kResultOk || faces < 2)
    return pieces;
  if (!LumpsClash(body)) return pieces;

  Ps_KernelArray<int> made;
  if (PS_KERNEL_CALL(ZILKMILBodyDisjoin, body, made.count(), made.out()) != zilkmil::kResultOk ||
      made.Count() < 2)
    return pieces;
  // The body keeps the kernel's first piece: the new pieces come first, the body last.
  for (int i = 1; i < made.Count(); ++i) pieces.Add(Ps_TagPointer<Ps_BodyTag>(made[i]));
  pieces.Add(Ps_TagPointer<Ps_BodyTag>(made[0]));
  if (!reinstance) return pieces;

  // Read before the new assembly places the body itself, so that its own instance stays.
  Ps_KernelArray<int> instances;
  if (PS_KERNEL_CALL(ZILKMILPartGetReferringInstances, body, instances.count(), instances.out()) !=
          zilkmil::kResultOk ||
      instances.Count() == 0)
    return pieces;
  // The pieces stand whether or not the assembly can be made; without it they have no instances
  // of their own and the body's instances refer to the body, as before.
  ReplaceByNewAssembly(
      body, instances,
      [&](int assembly) {
        for (int i = 0; i < pieces.Count(); ++i) {
          ZILKMILInstanceDef placed;
          placed.part = Ps_TagValue(pieces[i]);
          placed.transform = 0;
          placed.assembly = assembly;
          int instance = 0;
          if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &placed, &instance) != zilkmil::kResultOk ||
              instance == 0)
            return false;
        }
        return true;
      },
      [] { return true; });
  return pieces;
}

bool Ps_Healer::ReplacePartByAssembly() {
  Ps_KernelArray<int> instances;
  if (PS_KERNEL_CALL(ZILKMILPartGetReferringInstances, Body, instances.count(), instances.out()) !=
      zilkmil::kResultOk)
    return false;
  const auto deleteBody = [&] {
    return PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &Body) == zilkmil::kResultOk;
  };
  if (instances.Count() == 0) return deleteBody();
  return ReplaceByNewAssembly(
      Body, instances, [](int) { return true; }, deleteBody);
}
