// The document's construction, lists and partition hand-back.
#include "tplgy/document/ps_documenttag.h"

#include <cstdint>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "dravo/zilk_converter.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_lumptag.h"
#include "tplgy/tags/ps_shellcache.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// A kernel tag is an int carried in a pointer type: tag 57 becomes a pointer whose value is 57,
// not the address of an object. The step through intptr_t widens the number to pointer size before
// the cast.
template <class Tag>
Tag* ToTag(int tag) {
  return reinterpret_cast<Tag*>(static_cast<std::intptr_t>(tag));
}

// The way back from ToTag; a null pointer gives tag 0.
template <class Tag>
int ToInt(const Tag* tag) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(tag));
}

}  // namespace

// A document starts and ends with no cache of the process left: caches are made for the bodies
// of one export walk and must not outlive it.
Ps_DocumentTag::Ps_DocumentTag() {
  ClearCaches();
}

Ps_DocumentTag::Ps_DocumentTag(bool source, bool target) : ZILKDocument(source, target) {
  ClearCaches();
}

Ps_DocumentTag::Ps_DocumentTag(const Ps_DocumentTag& other)
    : ZILKDocument(other),
      ZILKGenericPartitionContents(other),
      preProcessed_(other.preProcessed_),
      dummyPointBody_(other.dummyPointBody_),
      saveType_(other.saveType_),
      version_(other.version_) {
  // The elements are added to this document's own lists instead of copying the lists, because a
  // list copy shares its storage with the original.
  bodies_.Add(other.bodies_);
  assemblies_.Add(other.assemblies_);
  // Two captive documents over the same entities would both delete them: the second deletion
  // would hand the kernel dead tags, and an all-or-nothing deletion refused that way deletes
  // nothing of the rest. The original keeps the ownership.
  SetNativeDocumentCaptive(false);
}

// The caches go first because they describe bodies that FreeEntities may delete. They belong to
// the process, so the end of any document, a copy included, also drops caches filled for another
// one.
Ps_DocumentTag::~Ps_DocumentTag() {
  ClearCaches();
  preProcessed_ = false;
  FreeEntities();
  dummyPointBody_ = 0;
}

ZILPResult Ps_DocumentTag::GetType(ZILKString& type) {
  type = ZILKString("GENERIC");
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::Finalize() {
  ZILPResult result = ZILKDocument::Finalize();
  ZILKConverter* context = GetTranslationContext();
  // A translation inside an assembly context skips the hand-back here.
  if (IsSourceDocument() && context != nullptr && context->GetAssemblyContext() == nullptr) {
    // An entity that could not be copied back makes the translation's end a failure.
    bool complete = true;
    (void)TransferEntities(&complete);  // what counts is read from complete
    if (!complete) result &= ZILPResult(zilk_result::kFailure);
  }
  return result;
}

// With a run count of 2 or more the copy step is skipped, complete stays untouched and the answer
// is false; ResetPartition is called in every case.
bool Ps_DocumentTag::TransferEntities(bool* complete) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  bool copied = false;
  if (manager.GetRunCount() <= 1) {
    const bool all = ZILKGenericPartitionMgr::CopyEntitiesToPartition(manager, this);
    // A failed copy counts only when a run is registered and an old partition exists. With a count
    // of 0, or old partition 0, complete keeps the caller's value, so initialise it to true.
    if (complete != nullptr && !all && manager.GetRunCount() > 0 && manager.GetOldPartition() != 0)
      *complete = false;
    copied = true;
  }
  // A run still going, or none, has no partition to restore: nothing else to do.
  (void)manager.ResetPartition();
  return copied;
}

// The tags are handed over before the lists are emptied. Afterwards the document lists nothing
// until copies come back through AddCopy.
void Ps_DocumentTag::TakeEntities(ZILKDynamicArray<int>& bodies,
                                  ZILKDynamicArray<int>& assemblies) {
  for (Ps_BodyTag* body : bodies_) bodies.Add(ToInt(body));
  for (Ps_AssemblyTag* assembly : assemblies_) assemblies.Add(ToInt(assembly));
  EmptyBodyVector();
  EmptyAssemblyVector();
}

// The tree is copied unflattened. The copied part tags are collected only because CopyEntity asks
// for them, and are dropped here: the caller gets the assembly's tag alone.
ZILPResult Ps_DocumentTag::CopyAssembly(int assembly, int& copy) {
  ZILKDynamicArray<int> parts;
  return CopyEntity(assembly, copy, parts, false);
}

ZILPResult Ps_DocumentTag::GetNativeDocument(void*& data, const ZILKString& type) {
  if (!(type == ZILKString("ZILKEntities")) || data == nullptr) {
    return ZILPResult(zilk_result::kFailure);
  }
  // The type string is the only check on what data points to, so a caller naming this type must
  // pass an int array. Tags are appended, and what the array already held stays in front.
  auto* tags = static_cast<ZILKDynamicArray<int>*>(data);
  for (Ps_BodyTag* body : bodies_) tags->Add(ToInt(body));
  for (Ps_AssemblyTag* assembly : assemblies_) tags->Add(ToInt(assembly));
  return ZILPResult();
}

bool Ps_DocumentTag::AddBody(Ps_BodyTag* body) {
  if (body == nullptr) return false;
  bodies_.Add(body);
  return true;
}

// Unlike AddBody, this does not refuse null. A null entry is skipped by FillCache and handed on as
// tag 0 by TakeEntities.
bool Ps_DocumentTag::AddAssembly(Ps_AssemblyTag* assembly) {
  assemblies_.Add(assembly);
  return true;
}

// A null body is skipped but still answers true, where AddBody answers false.
bool Ps_DocumentTag::AppendBody(Ps_BodyTag* body) {
  if (body != nullptr) bodies_.Add(body);
  return true;
}

bool Ps_DocumentTag::AppendAssembly(Ps_AssemblyTag* assembly) {
  assemblies_.Add(assembly);
  return true;
}

bool Ps_DocumentTag::AppendAssemblyParts(Ps_AssemblyTag* assembly) {
  if (assembly == nullptr) return false;
  Ps_KernelArray<int> parts;
  if (PS_KERNEL_CALL(ZILKMILAssemblyGetParts, ToInt(assembly), parts.count(), parts.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < parts.Count(); ++i) bodies_.Add(ToTag<Ps_BodyTag>(parts[i]));
  return true;
}

bool Ps_DocumentTag::AddEntity(int entity) {
  int entityClass = zilkmil::kClassNone;
  if (PS_KERNEL_CALL(ZILKMILEntityGetClass, entity, &entityClass) != zilkmil::kResultOk)
    return false;
  if (entityClass == zilkmil::kClassBody) {
    bodies_.Add(ToTag<Ps_BodyTag>(entity));
    return true;
  }
  if (entityClass == zilkmil::kClassAssembly) {
    assemblies_.Add(ToTag<Ps_AssemblyTag>(entity));
    return true;
  }
  return false;
}

// Assemblies already listed stay: with two of them, passing one body and one assembly leaves one
// body and three assemblies. A tag that AddEntity refuses is dropped without a report, since its
// answer is not read.
void Ps_DocumentTag::ResetEntities(ZILKDynamicArray<int> entities) {
  EmptyBodyVector();
  for (int entity : entities) AddEntity(entity);
}

bool Ps_DocumentTag::ClearAssembliesAndBodies() {
  EmptyBodyVector();
  EmptyAssemblyVector();
  return true;
}

// A new list is assigned rather than the old one cleared in place, so lists given out earlier by
// GetSolids, which share the old storage, keep their entries.
void Ps_DocumentTag::EmptyBodyVector() {
  bodies_ = ZILKDynamicArray<Ps_BodyTag*>();
}

void Ps_DocumentTag::EmptyAssemblyVector() {
  assemblies_ = ZILKDynamicArray<Ps_AssemblyTag*>();
}

// Valid indexes run from 0 to the count less one; for three bodies, -1 and 3 both give null.
Ps_BodyTag* Ps_DocumentTag::GetSolidAt(int index) const {
  return index >= 0 && index < bodies_.Count() ? bodies_[index] : nullptr;
}

Ps_AssemblyTag* Ps_DocumentTag::GetAssemblyAt(int index) const {
  return index >= 0 && index < assemblies_.Count() ? assemblies_[index] : nullptr;
}

void Ps_DocumentTag::ClearCaches() {
  ZILKPSBodyCache::ClearCaches(ZILKPSBodyCache::Map());
  ZILKPSShellCache::ClearCaches(ZILKPSShellCache::Map());
}

void Ps_DocumentTag::FillCache() {
  // The bodies are gathered in a separate list so that assembly parts do not end up in the
  // document's own body list. A part gathered twice is harmless, as FillBodyCache skips a body
  // that already has a cache.
  ZILKDynamicArray<Ps_BodyTag*> gathered;
  gathered.Add(bodies_);
  for (Ps_AssemblyTag* assembly : assemblies_) {
    if (assembly == nullptr) continue;
    ZILKDynamicArray<Ps_BodyTag*> parts;
    gathered.Add(assembly->GetSolids(parts));
  }
  for (Ps_BodyTag* body : gathered) FillBodyCache(body, true);
}

void Ps_DocumentTag::FillCache(const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  for (Ps_BodyTag* body : bodies) FillBodyCache(body, false);
}

void Ps_DocumentTag::FillBodyCache(Ps_BodyTag* body, bool withWires) {
  // An existing body cache ends the call before the shells are reached. A body first cached
  // without wires therefore gets no wire caches from a later call with withWires until ClearCaches
  // has run.
  if (body == nullptr || ZILKPSBodyCache::Find(ToInt(body)) != nullptr) return;
  auto* cache = new ZILKPSBodyCache;
  cache->Fill(body);
  // The map takes over the new cache, which then lives until ClearCaches deletes it.
  ZILKPSBodyCache::Map().Add(body, cache);

  const auto fillShell = [](Ps_ShellTag* shell) {
    if (shell == nullptr || ZILKPSShellCache::Find(ToInt(shell)) != nullptr) return;
    auto* shellCache = new ZILKPSShellCache;
    shellCache->Fill(shell);
    ZILKPSShellCache::Map().Add(shell, shellCache);
  };
  const int lumps = body->GetNumberOfLumps();
  for (int i = 0; i < lumps; ++i) {
    Ps_LumpTag* lump = body->GetLumpAt(i);
    if (lump == nullptr) continue;
    for (Ps_ShellTag* shell : lump->GetShells()) fillShell(shell);
  }
  // Wires matter only for a body without lumps: one with 0 lumps and 3 wires gets up to three
  // shell caches from FillCache(), and none from the overload that takes a list.
  if (lumps == 0 && withWires) {
    const int wires = body->GetNumberOfWires();
    for (int i = 0; i < wires; ++i) fillShell(body->GetWireAt(i));
  }
}
