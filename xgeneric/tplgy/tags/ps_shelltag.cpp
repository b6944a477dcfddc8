// Shell tag: distinct sorted faces, cached wire edges and the unhooking of a shell's faces.
#include "tplgy/tags/ps_shelltag.h"

#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_shellcache.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Reads the face list straight from the kernel and returns it ascending and without repeats: a
// kernel list of 7, 3, 7 becomes 3, 7. The tags are copied into the result before the kernel
// arrays are released, so the result outlives them.
ZILKPSShellCache::TagList DistinctFaces(int shell) {
  int count = 0;
  int* faces = nullptr;
  ZILKMILLogical* sides = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetFacesFromShell, shell, &count, &faces, &sides);
  // A null array counts as empty whatever the count says.
  ZILKPSShellCache::TagList distinct =
      ZILKPSShellCache::Distinct(faces, faces != nullptr ? count : 0);
  // The two arrays go back by different calls, so keep each one paired with its own.
  if (sides != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILDelete, sides);
  if (faces != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, faces);
  return distinct;
}

// The shell's wire edges as the kernel lists them, each once.
ZILKPSShellCache::TagList DistinctWireEdges(int shell) {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILShellGetWireEdges, shell, edges.count(), edges.out());
  return ZILKPSShellCache::Distinct(edges.Data(), edges.Count());
}

// Checks a lifted body and turns it the right way out when the check says it is inside out.
void CheckAndOrient(int body) {
  // Starts as solid, so a type query that writes nothing still lets the check go ahead.
  int type = zilkmil::kBodyTypeSolid;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, body, &type);
  if (type == zilkmil::kBodyTypeGeneral) return;
  ZILKMILBodyCheckOpt options;
  options.max_faults = 100;
  int count = 0;
  ZILKMILCheckError* faults = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILCheckBody, body, &options, &count, &faults);
  bool reverse = false;
  // The loop only sets a flag. Reversing inside it would turn a body with two such entries twice
  // and leave it as it was.
  for (int i = 0; faults != nullptr && i < count; ++i) {
    if (faults[i].state == 3) reverse = true;  // the body lies inside out
  }
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  if (reverse) PS_KERNEL_CALL_DROPPED(ZILKMILReverseBodyOrientation, body);
}

}  // namespace

int Ps_ShellTag::GetTag() const {
  return Ps_TagValue(this);
}

Ps_LumpTag* Ps_ShellTag::GetLump() const {
  int region = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILShellGetRegion, GetTag(), &region);
  return Ps_TagPointer<Ps_LumpTag>(region);
}

// Asks the kernel even when the shell has a cache. The order is the one GetFaceAt indexes, since
// both lists are built by Distinct.
ZILKDynamicArray<Ps_FaceTag*> Ps_ShellTag::GetFaces() const {
  const ZILKPSShellCache::TagList distinct = DistinctFaces(GetTag());
  ZILKDynamicArray<Ps_FaceTag*> faces;
  for (std::int64_t face : distinct) faces.Add(Ps_TagPointer<Ps_FaceTag>(static_cast<int>(face)));
  return faces;
}

// A cached shell answers with the count from when its cache was filled; a miss reads the kernel
// and does not create a cache.
int Ps_ShellTag::GetNumberOfFaces() const {
  const int shell = GetTag();
  if (const ZILKPSShellCache* cache = ZILKPSShellCache::Find(shell)) {
    return cache->GetNumberOfFaces();
  }
  return DistinctFaces(shell).Count();
}

// Valid indices run from 0 to GetNumberOfFaces() - 1. Without a cache each call reads and sorts
// the whole list again, so a walk over all faces is cheaper through GetFaces.
Ps_FaceTag* Ps_ShellTag::GetFaceAt(int index) const {
  const int shell = GetTag();
  if (const ZILKPSShellCache* cache = ZILKPSShellCache::Find(shell)) {
    return Ps_TagPointer<Ps_FaceTag>(cache->GetFaceAt(index));
  }
  const ZILKPSShellCache::TagList distinct = DistinctFaces(shell);
  if (index < 0 || index >= distinct.Count()) return nullptr;
  return Ps_TagPointer<Ps_FaceTag>(static_cast<int>(distinct[index]));
}

// A shell the document did not cache (the free edges of a body that also has solids) is read from
// the kernel, as its faces are: its edges are the body's as much as its faces'.
int Ps_ShellTag::GetNumberOfWireEdges() const {
  const int shell = GetTag();
  if (const ZILKPSShellCache* cache = ZILKPSShellCache::Find(shell)) {
    return cache->GetNumberOfWireEdges();
  }
  return DistinctWireEdges(shell).Count();
}

// Takes the same two routes as GetFaceAt. The cache checks the index itself and answers tag 0
// outside its list; the kernel route has to check before it indexes.
Ps_EdgeTag* Ps_ShellTag::GetWireEdgeAt(int index) const {
  const int shell = GetTag();
  if (const ZILKPSShellCache* cache = ZILKPSShellCache::Find(shell)) {
    return Ps_TagPointer<Ps_EdgeTag>(cache->GetWireEdgeAt(index));
  }
  const ZILKPSShellCache::TagList distinct = DistinctWireEdges(shell);
  if (index < 0 || index >= distinct.Count()) return nullptr;
  return Ps_TagPointer<Ps_EdgeTag>(static_cast<int>(distinct[index]));
}

// States 0, 2 pass and 0, 1 fail. A null array or a zero count passes too, so a pass alone does
// not show that a body was made.
bool Ps_ShellTag::AllLocalChecksPass(const int* states, int count) {
  for (int i = 0; states != nullptr && i < count; ++i) {
    if (states[i] == 1) return false;
  }
  return true;
}

// Works on the kernel's current faces, not on cached ones, and passes each face once even if the
// shell lists both its sides.
int Ps_ShellTag::UnhookFacesToBody() {
  const ZILKPSShellCache::TagList distinct = DistinctFaces(GetTag());
  if (distinct.Count() == 0) return 0;
  std::vector<int> faces;
  for (std::int64_t face : distinct) faces.push_back(static_cast<int>(face));

  int countA = 0, countB = 0;
  int *bodiesA = nullptr, *statesA = nullptr, *bodiesB = nullptr, *statesB = nullptr;
  // Starts as OK because the assignment is skipped if the call raises; the bracket's own failure
  // state covers that case below.
  ZILKMILResult unhooked = zilkmil::kResultOk;
  Ps_RollbackBracket bracket;
  bracket.Run([&] {
    unhooked = PS_KERNEL_CALL(ZILKMILBodyUnhookFaces, static_cast<int>(faces.size()), faces.data(),
                              4, 4, 1, &countA, &bodiesA, &statesA, &countB, &bodiesB, &statesB);
  });
  bracket.Close();

  // Shared by the failure exit and the normal one. The pointers start null, so arrays the kernel
  // did not hand out are skipped.
  const auto release = [&] {
    if (bodiesA != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, bodiesA);
    if (bodiesB != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, bodiesB);
    if (statesA != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, statesA);
    if (statesB != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, statesB);
  };
  if (unhooked != zilkmil::kResultOk || bracket.Failed()) {
    release();
    return 0;
  }
  // Both groups are oriented before the local states are looked at, so bodies may be turned even
  // when the answer is then 0.
  for (int i = 0; bodiesA != nullptr && i < countA; ++i) CheckAndOrient(bodiesA[i]);
  for (int i = 0; bodiesB != nullptr && i < countB; ++i) CheckAndOrient(bodiesB[i]);

  // The tag is copied out of bodiesB before release gives that array back.
  int result = 0;
  if (AllLocalChecksPass(statesA, countA) && AllLocalChecksPass(statesB, countB) &&
      bodiesB != nullptr && countB > 0) {
    result = bodiesB[0];
  }
  release();
  return result;
}
