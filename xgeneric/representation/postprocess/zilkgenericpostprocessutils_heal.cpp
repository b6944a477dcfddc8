// The cocoon healing of a document: its free bodies in one cocoon, and every part of its
// assemblies once, in a cocoon of its own, the bodies it comes back as taking its places.
//
// A cocoon replaces or drops a body and deletes it: a part healed so while instances still place
// it would leave them on a deleted body. Its instances therefore wait on an empty assembly while
// it is healed and are then re-pointed to what came back: the part itself or its one
// replacement directly, several bodies through that assembly. A part the healing drops goes
// with its placements, as a dropped part does in the stage-2 healing of assemblies.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "representation/postprocess/ps_postprocessdocument.h"
#include "representation/postprocess/ps_postprocessparts.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/zilkgenericpostprocessutils.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

using PhBodyList = ZILKDynamicArray<Ps_BodyTag*>;
// What each part healed became (only parts that came back as other bodies, or as none).
using PhReplacements = std::unordered_map<int, ZILKDynamicArray<int>>;

bool PhHealingIsOn() {
  return Ps_OptionIsOn(Ps_OptionDoc::DoHealing) &&
         !Ps_OptionIsOn(Ps_OptionDoc::AbsolutelyNoHealing);
}

PhBodyList PhHealInCocoon(const PhBodyList& bodies) {
  const Ps_CocoonTagHandle cocoon(new Ps_CocoonTag());
  for (Ps_BodyTag* body : bodies) cocoon->AddBody(body);
  cocoon->HealBodies();
  return Ps_CopyArray(cocoon->FetchBodies());
}

ZILKDynamicArray<int> PhTags(const PhBodyList& bodies) {
  ZILKDynamicArray<int> tags;
  for (Ps_BodyTag* body : bodies) tags.Add(Ps_TagValue(body));
  return tags;
}

ZILKDynamicArray<int> PhOnlyThe(int part) {
  ZILKDynamicArray<int> one;
  one.Add(part);
  return one;
}

bool PhSame(const ZILKDynamicArray<int>& results, int part) {
  return results.Count() == 1 && results[0] == part;
}

// Places the bodies a part was healed into where the part was: its instances wait on the
// holder, an empty assembly. One body: the instances place it directly and the holder goes
// (should they refuse, the holder places it for them). Several: the holder places each and stays
// in the part's place. None (the part was dropped): the instances go with the holder.
void PhPlaceHealed(int holder, const ZILKDynamicArray<int>& instances,
                   const ZILKDynamicArray<int>& results) {
  if (results.IsEmpty()) {
    std::vector<int> gone(instances.begin(), instances.end());
    gone.push_back(holder);
    // Should the kernel refuse, the instances place an empty assembly, which the clean-up of
    // empty assemblies takes away.
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, static_cast<int>(gone.size()), gone.data());
    return;
  }
  if (results.Count() == 1 && Ps_PostprocessParts::Repoint(instances, holder, results[0])) {
    Ps_DeleteIfAlive(holder);
    return;
  }
  // A refusal is reported by the guard; the body stays in the partition, unplaced.
  for (const int result : results) static_cast<void>(Ps_PostprocessParts::Place(holder, result));
}

// Heals the part in a cocoon of its own and puts what it became in its places; the bodies it
// left (the part itself when it was not healed).
ZILKDynamicArray<int> PhHealPart(int part) {
  if (!PhHealingIsOn()) return PhOnlyThe(part);
  ZILKDynamicArray<int> instances;
  // Unknown instances could be left on a deleted body: such a part is not healed.
  if (!Ps_ReferringInstances(part, instances)) return PhOnlyThe(part);
  PhBodyList single;
  single.Add(Ps_TagPointer<Ps_BodyTag>(part));
  if (instances.IsEmpty()) return PhTags(PhHealInCocoon(single));

  int holder = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &holder) != zilkmil::kResultOk)
    return PhOnlyThe(part);
  if (!Ps_PostprocessParts::Repoint(instances, part, holder)) {
    // An instance that refused to go back keeps the holder.
    static_cast<void>(Ps_PostprocessParts::DeleteIfUnplaced(holder));
    return PhOnlyThe(part);
  }
  PhBodyList healed;
  try {
    healed = PhHealInCocoon(single);
  } catch (...) {
    // An abort: the instances place the part again while it lives; otherwise they stay on the
    // empty holder, never on a deleted body.
    // Asked without the guard, which would take the abort again.
    if (Ps_IsAliveInCleanUp(part)) {
      bool back = true;
      for (const int instance : instances)
        back = ZILKMILInstanceReplacePart(instance, part) == zilkmil::kResultOk && back;
      if (back) Ps_DeleteIfAlive(holder);
    }
    throw;
  }
  const ZILKDynamicArray<int> results = PhTags(healed);
  PhPlaceHealed(holder, instances, results);
  return results;
}

// The document's body list with each listed part that was healed in place of what it became.
void PhReplaceListedParts(Ps_DocumentTag* document, const PhReplacements& replaced) {
  if (replaced.empty()) return;
  const PhBodyList bodies = Ps_CopyArray(document->GetSolids());
  document->EmptyBodyVector();
  for (Ps_BodyTag* body : bodies) {
    const auto found = replaced.find(Ps_TagValue(body));
    if (found == replaced.end()) {
      document->AppendBody(body);
      continue;
    }
    for (const int result : found->second) document->AppendBody(Ps_TagPointer<Ps_BodyTag>(result));
  }
}

void PhHeal(int part, std::unordered_set<int>& healed, PhReplacements& replaced) {
  if (!healed.insert(part).second) return;
  ZILKDynamicArray<int> results = PhHealPart(part);
  if (!PhSame(results, part)) replaced[part] = results;
}

// The body list healed: the bodies no instance places in one cocoon, whose list comes first;
// a placed body as the part it is, its results after (each recorded as healed).
void PhHealBodyList(Ps_DocumentTag* document, std::unordered_set<int>& healed) {
  // Healing off: the cocoon would give the list back as it was.
  if (!PhHealingIsOn()) return;
  const PhBodyList bodies = Ps_CopyArray(document->GetSolids());
  PhBodyList free;
  PhBodyList other;  // entries of the list that are not bodies (an assembly): kept, not healed
  ZILKDynamicArray<int> placed;
  for (Ps_BodyTag* body : bodies) {
    if (Ps_ClassOf(Ps_TagValue(body)) != zilkmil::kClassBody) {
      other.Add(body);
      continue;
    }
    ZILKDynamicArray<int> instances;
    if (Ps_TagValue(body) != 0 && Ps_ReferringInstances(Ps_TagValue(body), instances) &&
        !instances.IsEmpty()) {
      placed.Add(Ps_TagValue(body));
    } else {
      free.Add(body);
    }
  }
  const PhBodyList cocoonList = PhHealInCocoon(free);
  PhReplacements replaced;
  for (const int part : placed) PhHeal(part, healed, replaced);

  document->EmptyBodyVector();
  for (Ps_BodyTag* body : cocoonList) document->AppendBody(body);
  for (Ps_BodyTag* entry : other) document->AppendBody(entry);
  for (const int part : placed) {
    const auto found = replaced.find(part);
    if (found == replaced.end()) {
      document->AppendBody(Ps_TagPointer<Ps_BodyTag>(part));
      continue;
    }
    for (const int result : found->second) document->AppendBody(Ps_TagPointer<Ps_BodyTag>(result));
  }
  if (!replaced.empty()) document->RemoveEmptyAssemblies();
}

// Every part of the assemblies not healed yet, each once.
void PhHealParts(Ps_DocumentTag* document, std::unordered_set<int>& healed) {
  Ps_AssemblyTag::BodyList parts;
  for (Ps_AssemblyTag* assembly : Ps_CopyArray(document->GetAssemblies()))
    if (Ps_TagValue(assembly) != 0) Ps_AssemblyTag::CollectParts(Ps_TagValue(assembly), parts);
  PhReplacements replaced;
  for (Ps_BodyTag* part : parts) PhHeal(Ps_TagValue(part), healed, replaced);
  PhReplaceListedParts(document, replaced);
  document->RemoveEmptyAssemblies();
}

}  // namespace

ZILPResult ZILKGenericPostprocessUtils::HealDocumentBodies(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return ZILPResult(0);
  std::unordered_set<int> healed;
  PhHealBodyList(document, healed);
  return ZILPResult(0);
}

ZILPResult ZILKGenericPostprocessUtils::HealAssemblyParts(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return ZILPResult(0);
  std::unordered_set<int> healed;
  PhHealParts(document, healed);
  return ZILPResult(0);
}

ZILPResult ZILKGenericPostprocessUtils::HealDocument(ZILKDocument* given) {
  Ps_DocumentTag* const document = Ps_GenericDocumentOf(given);
  if (given != nullptr && document == nullptr) return zilk_result::kInvalidInput;
  if (document == nullptr) return ZILPResult(0);
  std::unordered_set<int> healed;
  PhHealBodyList(document, healed);
  PhHealParts(document, healed);
  return ZILPResult(0);
}
