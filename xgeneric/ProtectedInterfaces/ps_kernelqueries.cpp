// The small kernel queries asked all over the connector.
#include "ProtectedInterfaces/ps_kernelqueries.h"

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"

// Wraps single kernel queries so that callers get plain values and lists instead of result codes
// and out arguments. Queries on tags that may be gone use the expecting call, which reports no
// failure; those on entities that should exist use the reporting ones. Both forms may throw on an
// abort, so the clean-up variants ask the kernel directly. Arrays the kernel hands out are copied
// before their owner releases them.
bool Ps_IsAlive(int tag) {
  if (tag == 0) return false;
  ZILKMILLogical alive = 0;
  // The flag is read only after the call has succeeded, since && stops at a failing result.
  return PS_KERNEL_CALL_EXPECTING(ZILKMILIsEntity, tag, &alive) == zilkmil::kResultOk && alive != 0;
}

int Ps_ClassOf(int entity) {
  int entityClass = zilkmil::kClassNone;
  // The test for 0 comes first, so the kernel is never asked about tag 0.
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
  // Called without the guard, because checkAbort may throw, and a throw out of a destructor during
  // unwinding ends the program. The active call record is left untouched as well.
  return tag != 0 && ZILKMILIsEntity(tag, &alive) == zilkmil::kResultOk && alive != 0;
}

int Ps_ClassOfInCleanUp(int entity) {
  int entityClass = zilkmil::kClassNone;
  if (entity == 0 || ZILKMILEntityGetClass(entity, &entityClass) != zilkmil::kResultOk)
    return zilkmil::kClassNone;
  return entityClass;
}

void Ps_DeleteIfAlive(int entity) {
  // The quiet call puts the earlier call record back, so a failure about to be reported keeps its
  // name. The count of 1 makes the address of the parameter serve as a list of one tag.
  if (Ps_IsAliveInCleanUp(entity)) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &entity);
}

std::vector<int> Ps_BodyFaces(int body) {
  return PS_KERNEL_LIST(ZILKMILBodyGetFaces, body);
}

std::vector<int> Ps_BodyEdges(int body) {
  return PS_KERNEL_LIST(ZILKMILBodyGetEdges, body);
}

std::vector<int> Ps_BodyVertices(int body) {
  return PS_KERNEL_LIST(ZILKMILBodyGetVertices, body);
}

std::vector<int> Ps_EdgeFaces(int edge) {
  // The owner exists before the call, so the array is released even when an abort throws after the
  // kernel has filled it.
  Ps_KernelArray<int> faces;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out()) !=
      zilkmil::kResultOk)
    return {};
  return std::vector<int>(faces.Data(), faces.Data() + faces.Count());
}

ZILKMILResult Ps_EdgeCurveAndInterval(int edge, int& curve, ZILKMILDomain& interval) {
  int curveClass = zilkmil::kClassNone;
  ZILKMILVector start, end;
  ZILKMILLogical sense = 1;
  // Cleared first so that a value left in the caller's variable is not taken for this edge's
  // curve; interval has no such preset.
  curve = 0;
  return PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, 1, &curve, &curveClass, &start, &end,
                        &interval, &sense);
}

bool Ps_ReferringInstances(int part, ZILKDynamicArray<int>& instances) {
  Ps_KernelArray<int> found;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILPartGetReferringInstances, part, found.count(),
                               found.out()) != zilkmil::kResultOk)
    return false;
  // Entries are appended, so instances gathered from earlier parts stay in the list.
  for (int i = 0; i < found.Count(); ++i) instances.Add(found[i]);
  return true;
}

double Ps_VertexTolerance(int vertex) {
  double tolerance = 0.0;
  // The result can be dropped because the preset 0.0 is the answer when the query fails without
  // writing.
  if (vertex != 0) PS_KERNEL_CALL_DROPPED(ZILKMILVertexGetTolerance, vertex, &tolerance);
  return tolerance;
}

int Ps_VertexEdgeCount(int vertex) {
  int count = 0;
  // No arrays asked for: the count only.
  if (PS_KERNEL_CALL(ZILKMILVertexGetOrientedEdges, vertex, &count, nullptr, nullptr) !=
      zilkmil::kResultOk)
    return 0;
  return count;
}

int Ps_KernelMajorVersion() {
  ZILKMILNativeSystemVersion version;
  PS_KERNEL_CALL_DROPPED(ZILKMILSessionGetNativeVersion, &version);
  return version.value[0];
}

int Ps_EdgeCurve(int edge) {
  int curve = 0;
  // Returns a literal 0 on failure, so nothing the call may have left in curve reaches the caller.
  if (PS_KERNEL_CALL(ZILKMILEdgeGetCurve, edge, &curve) != zilkmil::kResultOk) return 0;
  return curve;
}
