// ZILKPSBodyCache: the topology lists of one body, fetched once from the kernel so that counted
// and indexed queries of the export walk answer without kernel calls; and the process-wide map
// from body to cache.
#pragma once

#include <cstdint>

#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"

class Ps_BodyTag;
class ZILKPSBodyCache;

using Ps_BodyCacheMap = ZILKHashMap<Ps_BodyTag*, ZILKPSBodyCache*>;

class ZILKPSBodyCache {
 public:
  // Tags widened with their sign to 8 bytes.
  using TagList = ZILKDynamicArray<std::int64_t>;

  ZILKPSBodyCache() = default;
  ~ZILKPSBodyCache();
  ZILKPSBodyCache(const ZILKPSBodyCache&) = delete;
  ZILKPSBodyCache& operator=(const ZILKPSBodyCache&) = delete;

  // Fills the lists from the kernel, distributed by body type; the null body leaves them empty.
  void Fill(Ps_BodyTag* body);

  int GetNumberOfFaces() const { return faces_.Count(); }
  int GetFaceAt(int index) const { return At(faces_, index); }
  int GetNumberOfEdges() const { return edges_.Count(); }
  int GetEdgeAt(int index) const { return At(edges_, index); }
  int GetNumberOfWireEdges() const { return wireEdges_.Count(); }
  int GetWireEdgeAt(int index) const { return At(wireEdges_, index); }
  // Vertices of solids and sheets (kept, but no query reads them).
  int GetNumberOfVertices() const { return vertices_.Count(); }
  int GetVertexAt(int index) const { return At(vertices_, index); }
  int GetNumberOfAcornVertices() const { return acornVertices_.Count(); }
  int GetAcornVertexAt(int index) const { return At(acornVertices_, index); }
  int GetNumberOfWireVertices() const { return wireVertices_.Count(); }
  int GetWireVertexAt(int index) const { return At(wireVertices_, index); }
  // Solid regions (a sheet: its first region).
  int GetNumberOfLumps() const { return lumps_.Count(); }
  int GetLumpAt(int index) const { return At(lumps_, index); }
  // Shells of a sheet whose sign is 0 or 2.
  int GetNumberOfShells() const { return shells_.Count(); }
  int GetShellAt(int index) const { return At(shells_, index); }
  // Wire shells (types 1 and 3) of wire and general bodies.
  int GetNumberOfWires() const { return wires_.Count(); }
  int GetWireAt(int index) const { return At(wires_, index); }

  // The map of every body cache of the process; it owns the caches it holds.
  static Ps_BodyCacheMap& Map();
  // The cache of a body, or null.
  static ZILKPSBodyCache* Find(int body);
  // Deletes every cache held in the map and resets it to 17 empty buckets.
  static void ClearCaches(Ps_BodyCacheMap& map);

 private:
  static int At(const TagList& list, int index) {
    return index >= 0 && index < list.Count() ? static_cast<int>(list[index]) : 0;
  }

  TagList faces_;
  TagList edges_;
  TagList wireEdges_;
  TagList vertices_;
  TagList acornVertices_;
  TagList wireVertices_;
  TagList lumps_;
  TagList shells_;
  TagList wires_;
};
