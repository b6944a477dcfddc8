// Filling of the shell cache, the sorted insertion and the process-wide map of shell caches.
#include "tplgy/tags/ps_shellcache.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

struct ShellCacheMapHolder {
  Ps_ShellCacheMap map;
  ~ShellCacheMapHolder() { ZILKPSShellCache::ClearCaches(map); }
};

ShellCacheMapHolder s_shellCaches;

}  // namespace

Ps_ShellCacheMap& ZILKPSShellCache::Map() {
  return s_shellCaches.map;
}

ZILKPSShellCache* ZILKPSShellCache::Find(int shell) {
  if (Map().Count() == 0) return nullptr;
  return Map().GetValue(Ps_TagPointer<Ps_ShellTag>(shell));
}

void ZILKPSShellCache::ClearCaches(Ps_ShellCacheMap& map) {
  map.ResetCursor();
  Ps_ShellTag* shell = nullptr;
  ZILKPSShellCache* cache = nullptr;
  while (map.GetNext(shell, cache)) delete cache;
  map.Clear();
  map.ResetCursor();
}

bool ZILKPSShellCache::InsertSorted(TagList& list, std::int64_t tag) {
  const auto key = static_cast<std::uint64_t>(tag);
  int low = 0;
  int high = list.Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    const auto value = static_cast<std::uint64_t>(list[middle]);
    if (value == key) return false;
    if (value < key) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return list.InsertAt(low, tag);
}

ZILKPSShellCache::TagList ZILKPSShellCache::Distinct(const int* tags, int count) {
  // The kernel may name a face twice (both its sides in one shell): a set drops the repeats,
  // the sorted insertion gives an order that does not depend on the set's buckets.
  ZILKHashList<std::int64_t> seen;
  // A tag listed twice is in the set already.
  for (int i = 0; i < count; ++i) (void)seen.Insert(static_cast<std::int64_t>(tags[i]));
  TagList sorted;
  seen.ResetCursor();
  std::int64_t tag = 0;
  // Every tag of the set is new to the sorted list.
  while (seen.GetNext(tag)) (void)InsertSorted(sorted, tag);
  return sorted;
}

void ZILKPSShellCache::Fill(Ps_ShellTag* shellTag) {
  const int shell = Ps_TagValue(shellTag);
  if (shell == 0) return;

  int faceCount = 0;
  int* faces = nullptr;
  ZILKMILLogical* sides = nullptr;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetFacesFromShell, shell, &faceCount, &faces, &sides);
  faces_ = Distinct(faces, faces != nullptr ? faceCount : 0);
  if (sides != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILDelete, sides);
  if (faces != nullptr) PS_KERNEL_CALL_DROPPED(ZILKMILMemoryRelease, faces);

  Ps_KernelArray<int> wireEdges;
  PS_KERNEL_CALL_DROPPED(ZILKMILShellGetWireEdges, shell, wireEdges.count(), wireEdges.out());
  wireEdges_ = Distinct(wireEdges.Data(), wireEdges.Count());
}
