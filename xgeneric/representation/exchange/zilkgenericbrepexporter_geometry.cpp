// ZILKGenericBRepExporter: the geometry of faces, edges, coedges and vertices, made once per
// entity, kept in the exporter's caches and let go on request.
#include <cstdint>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_gk_geometry_exporter.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_edgetag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_vertextag.h"

namespace {

using zilk_result::kFailure;
using zilk_result::kSuccess;

bool NamesEntity(const ZILKIdentifier& id) {
  return id.IsValid() && Ps_TagValue(id.GetEntity()) != 0;
}

template <class Tag>
Tag* TagOfEntity(const ZILKIdentifier& id) {
  return Ps_TagPointer<Tag>(Ps_TagValue(id.GetEntity()));
}

// The identifier entity of a curve, pcurve or surface: its persistent identifier.
template <class Handle>
const void* PersistentEntity(const Handle& geometry) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(geometry->GetPersistentIdentifier()));
}

// The cached geometry of the entity, or one made by the creator and cached. Only geometry that
// exists is cached: an answer kept by nobody would name an object that is gone when the toolkit
// reads it. Empty when the creator made none.
template <class Handle, class Creator>
Handle CachedOrMade(ZILKHashMap<ZILKIdentifier, Handle>& cache, const ZILKIdentifier& entity,
                    Creator create) {
  Handle geometry;
  if (cache.Get(entity, geometry) && geometry) return geometry;
  geometry = create();
  if (geometry) cache.Add(entity, geometry);
  return geometry;
}

}  // namespace

ZILPResult ZILKGenericBRepExporter::GetFaceSurface(const ZILKIdentifier& face,
                                                   ZILKIdentifier& surface) {
  if (!NamesEntity(face)) return kFailure;
  const Gk_Surface3Handle made = CachedOrMade(
      surfaceCache_, face, [&] { return TagOfEntity<Ps_FaceTag>(face)->GetSurface(); });
  if (!made) return kFailure;
  surface = ZILKIdentifier(PersistentEntity(made), ZILKGeometryExporter::ZILKGeometryTypeSurface,
                           this, "Gk_Surface3");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetFaceSurfaceAnalytic(const ZILKIdentifier& face,
                                                           ZILKIdentifier& surface) {
  if (!NamesEntity(face)) return kFailure;
  const Gk_Surface3Handle made = CachedOrMade(analyticSurfaceCache_, face, [&] {
    return TagOfEntity<Ps_FaceTag>(face)->GetSurfaceAnalytic();
  });
  if (!made) return kFailure;
  surface = ZILKIdentifier(PersistentEntity(made), ZILKGeometryExporter::ZILKGeometryTypeSurface,
                           this, "Gk_Surface3");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetEdgeCurve(const ZILKIdentifier& edge,
                                                 ZILKIdentifier& curve) {
  if (!NamesEntity(edge)) return kFailure;
  const ZILKCurve3DHandle made =
      CachedOrMade(curveCache_, edge, [&] { return TagOfEntity<Ps_EdgeTag>(edge)->GetCurve(); });
  if (!made) return kFailure;
  curve = ZILKIdentifier(PersistentEntity(made), ZILKGeometryExporter::ZILKGeometryTypeCurve, this,
                         "ZILKCurve3D");
  return kSuccess;
}

ZILPResult ZILKGenericBRepExporter::GetCoedgePCurve(const ZILKIdentifier& coedge,
                                                    ZILKIdentifier& pcurve) {
  if (!NamesEntity(coedge)) return kFailure;
  const ZILKCurve2DHandle made = CachedOrMade(
      pcurveCache_, coedge, [&] { return TagOfEntity<Ps_CoedgeTag>(coedge)->GetPCurve(); });
  if (!made) return kFailure;
  pcurve = ZILKIdentifier(PersistentEntity(made), ZILKGeometryExporter::ZILKGeometryTypePCurve,
                          this, "ZILKCurve2D");
  return pcurve.IsValid() ? kSuccess : kFailure;
}

ZILPResult ZILKGenericBRepExporter::GetVertexPoint(const ZILKIdentifier& vertex,
                                                   ZILKIdentifier& point) {
  if (!NamesEntity(vertex)) return kFailure;
  ZILKPoint3D position;
  if (!TagOfEntity<Ps_VertexTag>(vertex)->ReadPoint(position)) return kFailure;
  ZILKPoint3DHandle cached;
  if (!pointCache_.Get(vertex, cached) || !cached) {
    // The geometry exporter reads a point only while it is registered there: registered as it
    // is cached, unregistered before the cache lets it go.
    ZILKGkGeometryExporter* reader = EnsureGeometryExporter();
    if (reader == nullptr) return kFailure;
    cached = ZILKPoint3DHandle(new ZILKPoint3D(position));
    if (reader->AddPoint(cached.get()).IsFailure()) return kFailure;
    pointCache_.Add(vertex, cached);
  }
  point = ZILKIdentifier(cached.get(), ZILKGeometryExporter::ZILKGeometryTypePoint, this,
                         "ZILKPoint3D");
  return kSuccess;
}

void ZILKGenericBRepExporter::UnregisterPoint(const ZILKPoint3DHandle& point) {
  if (!point || geometryExporter_ == nullptr) return;
  const ZILKIdentifier id(point.get(), ZILKGeometryExporter::ZILKGeometryTypePoint, this,
                          "ZILKPoint3D");
  // Not registered is as good: the point is unknown to the reader either way.
  const ZILPResult removed = geometryExporter_->Remove(id);
  static_cast<void>(removed);  // see above
}

ZILPResult ZILKGenericBRepExporter::ReleaseGeometry(const ZILKIdentifier& entity, int kind) {
  switch (kind) {
    case ZILKGeometryKindPoint: {
      ZILKPoint3DHandle point;
      if (pointCache_.Get(entity, point)) UnregisterPoint(point);
      pointCache_.Remove(entity);
      break;
    }
    case ZILKGeometryKindCurve:
      curveCache_.Remove(entity);
      break;
    case ZILKGeometryKindPCurve:
      pcurveCache_.Remove(entity);
      break;
    case ZILKGeometryKindSurface:
      surfaceCache_.Remove(entity);
      break;
    default:
      break;
  }
  return kSuccess;
}
