// ZILKGenericBRepCreator: the older creator of the topology route, kept as the importers' second
// Ps_CreateBody: it holds the importer, context, source and layer list, a cocoon, a pending list
// and the source-key maps, and offers the relation appenders, the guarded creation, the layer hook
// and the trim fallback. It writes no topology and attaches no geometry of its own; the
// B-rep importer builds bodies with ZILKGenericBRepCreator2.
#pragma once

#include <array>
#include <cstdint>

#include "ProtectedInterfaces/ps_cocoontaghandle.h"
#include "tplgy/tags/ps_createbody.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"

class Gk_ImportContext;
class Ps_CocoonTag;
class ZILKAttributeExporter;
class ZILKBRepExporter;
class ZILKDefaultBRepImporter;
class ZILKGenericLayerImporter;

class ZILKGenericBRepCreator final : public Ps_CreateBody {
 public:
  using KeyMap = ZILKHashMap<uint64_t, int>;
  static constexpr int kMaps = 9;

  ZILKGenericBRepCreator(ZILKDefaultBRepImporter* importer, Gk_ImportContext* context,
                         ZILKBRepExporter* exporter, ZILKGenericLayerImporter* layers);
  // The same, with the non-null bodies of the seed in the new cocoon.
  ZILKGenericBRepCreator(Ps_CocoonTag* seed, ZILKDefaultBRepImporter* importer,
                         Gk_ImportContext* context, ZILKBRepExporter* exporter,
                         ZILKGenericLayerImporter* layers);
  ~ZILKGenericBRepCreator() = default;
  ZILKGenericBRepCreator(const ZILKGenericBRepCreator&) = delete;
  ZILKGenericBRepCreator& operator=(const ZILKGenericBRepCreator&) = delete;

  // One relation without sense.
  void AddRelation(int parent, int child);
  // One loop-to-edge relation: along the edge when forward, against it otherwise.
  void AddRelation(int parent, int child, bool forward);
  // Ps_CreateBody::Create when an importer is set; false otherwise.
  bool CreateBody();
  // The entity onto its source's layer, when XGeneric_TransferLayer is on and a list is set.
  void AddToLayer(void* source, int tag, ZILKAttributeExporter* attributes);
  // The trim route's start: a trim creator on this creator's cocoon, whose cocoon (holding this
  // creator's bodies) it hands back; no face is trimmed here.
  Ps_CocoonTagHandle TrimFallback();

  KeyMap& GetMap(int i) { return maps_[i]; }
  ZILKDynamicArray<uint64_t>& GetPending() { return pending_; }

  // Ps_CreateBody's questions, open to tests.
  bool HasPendingEntities() override { return !pending_.IsEmpty(); }
  ZILKDynamicArray<int> BuildLoopTopology() override { return ZILKDynamicArray<int>(); }

 private:
  ZILKDefaultBRepImporter* importer_ = nullptr;
  Gk_ImportContext* context_ = nullptr;
  ZILKBRepExporter* exporter_ = nullptr;
  ZILKGenericLayerImporter* layers_ = nullptr;
  ZILKDynamicArray<uint64_t> pending_;
  std::array<KeyMap, kMaps> maps_;
};
