// The shared steps of the STEP post-processing: one body healed, the body loop, the de-sharing of
// the roots and the part loop.
#include "representation/postprocess/ps_postprocessstep.h"

#include <cstdint>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocesssewing.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/zilkassemduplrem.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "util/ps_trimmingutil.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// What the healing of one body left: the body gone, or the bodies that take its place (none when
// it was healed in place or stays as it was).
struct StepHealing {
  bool dropped = false;
  ZILKDynamicArray<int> results;
};

// Deletes the body when nothing places it; false when it stays (placed, or refused by the kernel,
// which is reported).
bool DeleteIfUnplaced(int body) {
  ZILKDynamicArray<int> instances;
  if (!Ps_ReferringInstances(body, instances) || !instances.IsEmpty()) return false;
  return PS_KERNEL_CALL(ZILKMILDeleteEntity, 1, &body) == zilkmil::kResultOk;
}

// The body's face surfaces trimmed, then the stage-2 healing. A body to be dropped goes with its
// placements given empty assemblies; when that cannot be done it stays as the healing left it.
// Bodies that replace it are placed wherever it was, and it goes unless it is among them or an
// instance still places it.
StepHealing HealOne(int body) {
  StepHealing out;
  Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
  Ps_Healer2 healer(body);
  // Judged by the healer: a run that left the body worse was taken back. What it did is read
  // from its fields.
  static_cast<void>(healer.RunHealing());
  if (healer.DropBody) {
    // ReplacePartByAssembly leaves the body and its placements as they were when it fails.
    out.dropped = healer.ReplacePartByAssembly() || DeleteIfUnplaced(body);
    return out;
  }
  healer.SplitInconsistentBodies();
  out.results = healer.GetResultBodies();
  if (!out.results.IsEmpty()) {
    // A body that stays (among its results, or still placed) is kept: the lists follow the results.
    static_cast<void>(Ps_PostprocessStep::RetireReplaced(body, out.results));
  }
  return out;
}

// The document's body list with the results in the body's place (none for a dropped body),
// when it lists the body.
void ReplaceListed(Ps_DocumentTag& document, int body, const ZILKDynamicArray<int>& results) {
  const ZILKDynamicArray<Ps_BodyTag*> listed = Ps_CopyArray(document.GetSolids());
  Ps_BodyTag* const old = Ps_TagPointer<Ps_BodyTag>(body);
  if (!listed.Contains(old)) return;
  ZILKDynamicArray<Ps_BodyTag*> rebuilt;
  for (Ps_BodyTag* entry : listed) {
    if (entry != old) {
      rebuilt.Add(entry);
      continue;
    }
    for (int result : results) {
      Ps_BodyTag* const made = Ps_TagPointer<Ps_BodyTag>(result);
      if (!rebuilt.Contains(made) && !listed.Contains(made)) rebuilt.Add(made);
    }
  }
  document.EmptyBodyVector();
  for (Ps_BodyTag* entry : rebuilt) document.AppendBody(entry);
}

// The replacements followed to their ends: a root flattened and then copied maps to the copy.
// Replacements that name no live assembly are left out.
ZILKHashMap<Ps_AssemblyTag*, Ps_AssemblyTag*> FinalReplacements(
    ZILKAssemDuplRem::ReplacementMap map) {
  ZILKHashMap<Ps_AssemblyTag*, Ps_AssemblyTag*> out;
  map.ResetCursor();
  int64_t old = 0;
  int64_t replacement = 0;
  while (map.GetNext(old, replacement)) {
    int64_t last = replacement;
    int64_t next = 0;
    // Bounded: a chain can be no longer than the map.
    for (int steps = 0; steps < map.Count() && map.Get(last, next); ++steps) last = next;
    const int tag = static_cast<int>(last);
    if (Ps_ClassOf(tag) != zilkmil::kClassAssembly) continue;
    // The map's keys are distinct: every insertion is a new one.
    static_cast<void>(out.Insert(Ps_TagPointer<Ps_AssemblyTag>(static_cast<int>(old)),
                                 Ps_TagPointer<Ps_AssemblyTag>(tag)));
  }
  return out;
}

}  // namespace

bool Ps_PostprocessStep::RetireReplaced(int body, const ZILKDynamicArray<int>& results) {
  return !results.Contains(body) && DeleteIfUnplaced(body);
}

void Ps_PostprocessStep::HealBodies(ZILKDynamicArray<Ps_BodyTag*>& bodies,
                                    ZILKDynamicArray<int>* healed) {
  // Bodies appended past n replace a body healed before them: they are not healed again.
  int i = 0;
  int n = bodies.Count();
  while (i < n) {
    const int body = Ps_TagValue(bodies[i]);
    if (healed != nullptr) healed->Add(body);
    // An entry that names no live body is left as it is.
    if (Ps_ClassOf(body) != zilkmil::kClassBody) {
      ++i;
      Ps_PostprocessSewing::FireRepairEvent(i);
      continue;
    }
    const StepHealing healing = HealOne(body);
    if (healing.dropped) {
      bodies.RemoveAt(i);
      --n;
      continue;
    }
    if (healing.results.IsEmpty()) {
      ++i;
    } else {
      bodies.RemoveAt(i);
      for (int result : healing.results) {
        bodies.Add(Ps_TagPointer<Ps_BodyTag>(result));
        if (healed != nullptr) healed->Add(result);
      }
      --n;
    }
    Ps_PostprocessSewing::FireRepairEvent(i);
  }
}

ZILKDynamicArray<Ps_AssemblyTag*> Ps_PostprocessStep::RemoveSharing(
    Ps_DocumentTag& document, const ZILKDynamicArray<Ps_AssemblyTag*>& roots) {
  // The pass replaces roots in its own list: it gets one that shares nothing with the caller's.
  ZILKAssemDuplRem pass(Ps_CopyArray(roots));
  pass.RemoveDuplicates();
  ZILKAssemDuplRem::ReplacementMap map;
  pass.GetReplacementMap(map);
  if (map.Count() > 0) document.ReplaceAssemblies(FinalReplacements(map));
  return Ps_CopyArray(pass.GetRoots());
}

void Ps_PostprocessStep::HealParts(Ps_DocumentTag& document,
                                   const ZILKDynamicArray<Ps_AssemblyTag*>& roots,
                                   const ZILKDynamicArray<int>& skip) {
  // One list over all the trees: a body placed under several roots is healed once.
  Ps_AssemblyTag::BodyList parts;
  for (Ps_AssemblyTag* root : roots) {
    const int tag = Ps_TagValue(root);
    if (Ps_ClassOf(tag) == zilkmil::kClassAssembly) Ps_AssemblyTag::CollectParts(tag, parts);
  }
  for (Ps_BodyTag* part : parts) {
    const int body = Ps_TagValue(part);
    // A part an earlier part's healing took away is not there to heal.
    if (skip.Contains(body) || Ps_ClassOf(body) != zilkmil::kClassBody) continue;
    const StepHealing healing = HealOne(body);
    if (healing.dropped) {
      ReplaceListed(document, body, ZILKDynamicArray<int>());
      // The number of assemblies left is not needed.
      static_cast<void>(document.RemoveEmptyAssemblies());
      continue;
    }
    if (!healing.results.IsEmpty()) ReplaceListed(document, body, healing.results);
  }
}
