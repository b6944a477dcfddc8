// ZILKPSShellCache: the distinct faces and wire edges of one shell, each ascending by tag, so that
// the shell's counted and indexed queries answer without kernel calls and in a stable order; and
// the process-wide map from shell to cache.
#pragma once

#include <cstdint>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"

class Ps_ShellTag;
class ZILKPSShellCache;

using Ps_ShellCacheMap = ZILKHashMap<Ps_ShellTag*, ZILKPSShellCache*>;

class ZILKPSShellCache {
 public:
  using TagList = ZILKDynamicArray<std::int64_t>;

  ZILKPSShellCache() = default;
  ~ZILKPSShellCache() = default;
  ZILKPSShellCache(const ZILKPSShellCache&) = delete;
  ZILKPSShellCache& operator=(const ZILKPSShellCache&) = delete;

  // Fills both lists from the kernel; the null shell leaves them empty.
  void Fill(Ps_ShellTag* shell);

  int GetNumberOfFaces() const { return faces_.Count(); }
  int GetFaceAt(int index) const { return At(faces_, index); }
  int GetNumberOfWireEdges() const { return wireEdges_.Count(); }
  int GetWireEdgeAt(int index) const { return At(wireEdges_, index); }

  // Inserts the tag into the ascending list (unsigned comparison) unless it is there; true when
  // it was inserted.
  static bool InsertSorted(TagList& list, std::int64_t tag);
  // The distinct tags of a kernel list, ascending.
  static TagList Distinct(const int* tags, int count);

  static Ps_ShellCacheMap& Map();
  static ZILKPSShellCache* Find(int shell);
  // Deletes every cache held in the map and resets it to 17 empty buckets.
  static void ClearCaches(Ps_ShellCacheMap& map);

 private:
  static int At(const TagList& list, int index) {
    return index >= 0 && index < list.Count() ? static_cast<int>(list[index]) : 0;
  }

  TagList faces_;
  TagList wireEdges_;
};
