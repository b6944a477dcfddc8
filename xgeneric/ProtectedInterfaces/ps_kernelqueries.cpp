// The small kernel queries asked all over the connector.
#include "ProtectedInterfaces/ps_kernelqueries.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

std::vector<int> ListOf(const Ps_KernelArray<int>& tags) {
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

}  // namespace

bool Ps_IsAlive(int tag) {
  if (tag == 0) return false;
  ZILKMILLogical alive = 0;
  return PS_KERNEL_CALL_EXPECTING(ZILKMILIsEntity, tag, &alive) == zilkmil::kResultOk && alive != 0;
}

int Ps_ClassOf(int entity) {
  int entityClass = zilkmil::kClassNone;
  if (entity == 0 ||
      PS_KERNEL_CALL_EXPECTING(ZILKMILEntityGetClass, entity, &entityClass) != zilkmil::kResultOk)
    return zilkmil::kClassNone;
  return entityClass;
}

bool Ps_IsSurface(int entity) {
  ZILKMILLogical isSurface = 0;
  return entity != 0 &&
         PS_KERNEL_CALL_EXPECTING(ZILKMILEntityIsSurface, entity, &isSurface) ==
             zilkmil::kResultOk &&
         isSurface != 0;
}

bool Ps_IsCurve(int entity) {
  ZILKMILLogical isCurve = 0;
  return entity != 0 &&
         PS_KERNEL_CALL_EXPECTING(ZILKMILEntityIsCurve, entity, &isCurve) == zilkmil::kResultOk &&
         isCurve != 0;
}

bool Ps_IsAliveInCleanUp(int tag) {
  ZILKMILLogical alive = 0;
  return tag != 0 && ZILKMILIsEntity(tag, &alive) == zilkmil::kResultOk && alive != 0;
}

int Ps_ClassOfInCleanUp(int entity) {
  int entityClass = zilkmil::kClassNone;
  if (entity == 0 || ZILKMILEntityGetClass(entity, &entityClass) != zilkmil::kResultOk)
    return zilkmil::kClassNone;
  return entityClass;
}

void Ps_DeleteIfAlive(int entity) {
  if (Ps_IsAliveInCleanUp(entity)) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

std::vector<int> Ps_BodyFaces(int body) {
  Ps_KernelArray<int> faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
  return ListOf(faces);
}

std::vector<int> Ps_BodyEdges(int body) {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
  return ListOf(edges);
}

std::vector<int> Ps_BodyVertices(int body) {
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetVertices, body, vertices.count(), vertices.out());
  return ListOf(vertices);
}

std::vector<int> Ps_EdgeFaces(int edge) {
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return {};
  return ListOf(faces);
}

int Ps_EdgeCurve(int edge) {
  int curve = 0;
  if (PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve) != zilkmil::kResultOk) return 0;
  return curve;
}
