// Filling of the body cache and the process-wide map of body caches.
#include "tplgy/tags/ps_bodycache.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// The map lives from load to unload; its caches go with it.
struct BodyCacheMapHolder {
  Ps_BodyCacheMap map;
  // The body of the destructor runs before the member map is destroyed, so the walk in ClearCaches
  // still finds its entries.
  ~BodyCacheMapHolder() { ZILKPSBodyCache::ClearCaches(map); }
};

BodyCacheMapHolder s_bodyCaches;

}  // namespace

ZILKPSBodyCache::~ZILKPSBodyCache() = default;

Ps_BodyCacheMap& ZILKPSBodyCache::Map() {
  return s_bodyCaches.map;
}

ZILKPSBodyCache* ZILKPSBodyCache::Find(int body) {
  // While no body is cached, the answer comes before the tag is turned into a pointer or looked
  // up.
  if (Map().Count() == 0) return nullptr;
  return Map().GetValue(Ps_TagPointer<Ps_BodyTag>(body));
}

// The cursor is reset first so that the walk meets every entry, wherever an earlier walk stopped.
// Only the caches are deleted, not the bodies used as keys; Clear then drops the pointers, which
// dangle by that point.
void ZILKPSBodyCache::ClearCaches(Ps_BodyCacheMap& map) {
  map.ResetCursor();
  Ps_BodyTag* body = nullptr;
  ZILKPSBodyCache* cache = nullptr;
  while (map.GetNext(body, cache)) delete cache;
  map.Clear();
  map.ResetCursor();
}

// Appends to the lists without emptying them, so it must be called once on a fresh cache; a second
// call would list each entity twice.
void ZILKPSBodyCache::Fill(Ps_BodyTag* bodyTag) {
  const int body = Ps_TagValue(bodyTag);
  if (body == 0) return;
  const int type = Ps_BodyTag::GetBodyTypeOf(body);

  Ps_KernelArray<int> lumps, shells, faces, edges, vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetLumps, body, lumps.count(), lumps.out());
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetShells, body, shells.count(), shells.out());
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetVertices, body, vertices.count(), vertices.out());

  // Regions that are not solid are left out: a solid made of an exterior region and one solid
  // region counts one lump.
  if (type == zilkmil::kBodyTypeSolid || type == zilkmil::kBodyTypeGeneral) {
    for (int i = 0; i < lumps.Count(); ++i) {
      if (Ps_BodyTag::IsSolidRegion(lumps[i])) lumps_.Add(lumps[i]);
    }
  } else if (type == zilkmil::kBodyTypeSheet && lumps.Count() > 0) {
    lumps_.Add(lumps[0]);
  }

  if (type == zilkmil::kBodyTypeSheet && lumps.Count() > 0) {
    for (int i = 0; i < shells.Count(); ++i) {
      int sign = zilkmil::kShellSignBothSides;
      // A shell whose sign cannot be read is left out of the list.
      if (ZILKMILShellGetSign(shells[i], &sign) != zilkmil::kResultOk) continue;
      if (sign == zilkmil::kShellSignBothSides || sign == zilkmil::kShellSignNegative) {
        shells_.Add(shells[i]);
      }
    }
  } else if (type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral) {
    for (int i = 0; i < shells.Count(); ++i) {
      // A shell whose type cannot be read is taken for a face shell and skipped.
      int shellType = zilkmil::kShellTypeFaces;
      PS_KERNEL_CALL_DROPPED(ZILKMILShellGetType, shells[i], &shellType);
      if (shellType == zilkmil::kShellTypeWire || shellType == zilkmil::kShellTypeMixed) {
        wires_.Add(shells[i]);
      }
    }
  }

  for (int i = 0; i < faces.Count(); ++i) faces_.Add(faces[i]);
  for (int i = 0; i < edges.Count(); ++i) {
    (Ps_BodyTag::IsWireEdgeTag(edges[i]) ? wireEdges_ : edges_).Add(edges[i]);
  }

  // The body type picks one list for all the vertices; only a general body spreads its vertices
  // over two, wire and acorn.
  TagList& vertexSlot =
      (type == zilkmil::kBodyTypeAcorn || type == zilkmil::kBodyTypeMinimum)  ? acornVertices_
      : (type == zilkmil::kBodyTypeWire || type == zilkmil::kBodyTypeGeneral) ? wireVertices_
                                                                              : vertices_;
  // A general body's lone vertices are points of its own, handed out as its acorn vertices.
  for (int i = 0; i < vertices.Count(); ++i) {
    // The type is tested first, so the edge query behind IsLoneVertexTag is made for general
    // bodies only.
    const bool lone = type == zilkmil::kBodyTypeGeneral && Ps_BodyTag::IsLoneVertexTag(vertices[i]);
    (lone ? acornVertices_ : vertexSlot).Add(vertices[i]);
  }
}
