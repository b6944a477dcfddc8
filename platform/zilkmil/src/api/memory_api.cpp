// ZILKMIL memory functions: allocation and the release calls of every kind of returned array.
#include "core/allocation.h"
#include "core/api_entry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_options.h"

using namespace zilkmil;

ZILKMILResult ZILKMILMemoryAllocate(size_t n_bytes, void** out) {
  ZILKMIL_ENTRY();
  if (!out) return kResultBadArgument;
  *out = core::Allocate(n_bytes);
  return kResultOk;
}

// Hands back the code of core::Release itself, so the caller learns when the release is refused.
ZILKMILResult ZILKMILMemoryRelease(void* memory) {
  ZILKMIL_ENTRY();
  return core::Release(memory);
}

// Same release as ZILKMILMemoryRelease under another name, as is ZILKMILDelete below.
ZILKMILResult ZILKMILArrayDelete(void* memory) {
  ZILKMIL_ENTRY();
  return core::Release(memory);
}

ZILKMILResult ZILKMILDelete(void* memory) {
  ZILKMIL_ENTRY();
  return core::Release(memory);
}

namespace {
// Releases an array a record holds, when there is one.
void ReleaseIfSet(void* memory) {
  // The result is dropped, so a failed release does not stop the caller's remaining arrays from
  // being released.
  if (memory) static_cast<void>(core::Release(memory));
}
}  // namespace

// The definition arrives by value: the caller's copy keeps its old pointers after the call, and
// they must not be used or released again.
ZILKMILResult ZILKMILBSplCrvMemoryFree(ZILKMILBSplCrvDef def) {
  ZILKMIL_ENTRY();
  ReleaseIfSet(def.vertex);
  ReleaseIfSet(def.knot_mult);
  ReleaseIfSet(def.knot);
  return kResultOk;
}

ZILKMILResult ZILKMILBSplSrfMemoryFree(ZILKMILBSplSrfDef def) {
  ZILKMIL_ENTRY();
  ReleaseIfSet(def.vertex);
  ReleaseIfSet(def.u_knot);
  ReleaseIfSet(def.v_knot);
  ReleaseIfSet(def.u_knot_mult);
  ReleaseIfSet(def.v_knot_mult);
  return kResultOk;
}

// Takes the record by pointer so that it can be reset: a second call finds a null array and
// releases nothing.
ZILKMILResult ZILKMILBooleanMemoryFree(ZILKMILBooleanResult* result) {
  ZILKMIL_ENTRY();
  if (!result) return kResultBadArgument;
  ReleaseIfSet(result->bodies);
  result->bodies = nullptr;
  result->n_bodies = 0;
  return kResultOk;
}

ZILKMILResult ZILKMILTrackMemoryFree(ZILKMILTplgyTrack* track) {
  ZILKMIL_ENTRY();
  if (!track) return kResultBadArgument;
  // The arrays inside each record go first, since their pointers live in the records array
  // released after the loop. A null records array ends the loop at once, whatever n_records says.
  for (int i = 0; track->records && i < track->n_records; ++i) {
    ReleaseIfSet(track->records[i].original);
    ReleaseIfSet(track->records[i].product);
  }
  ReleaseIfSet(track->records);
  track->records = nullptr;
  track->n_records = 0;
  return kResultOk;
}

size_t zilkmil::LiveAllocationCount() {
  return core::LiveAllocations();
}
