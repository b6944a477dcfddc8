// The small kernel queries asked all over the connector: whether a tag is alive, its class,
// whether it is a surface or a curve, any kernel list and the faces, edges and vertices of a body
// and the faces of an edge as lists, an edge's curve, the instances of a part, a vertex's tolerance
// and edge count, the kernel's version; and the delete-if-alive clean-up.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

// True when the tag names a live entity. Tag 0 names nothing and is answered without asking the
// kernel; a tag that is gone (deleted, or given up by a repair that renamed its entity) is an
// answer, not a fault, and is not reported. The call is recorded and honours an abort.
[[nodiscard]] bool Ps_IsAlive(int tag);

// The entity's class; zilkmil::kClassNone for 0 and for a tag that is gone, neither reported.
[[nodiscard]] int Ps_ClassOf(int entity);

// Whether the entity is a surface (a curve); false for 0 and for a tag that is gone, neither
// reported.
[[nodiscard]] bool Ps_IsSurface(int entity);
[[nodiscard]] bool Ps_IsCurve(int entity);

// For destructors and clean-up paths, where no abort may be taken: the same answers as
// Ps_IsAlive and Ps_ClassOf, asked of the kernel without the guard.
[[nodiscard]] bool Ps_IsAliveInCleanUp(int tag);
[[nodiscard]] int Ps_ClassOfInCleanUp(int entity);
// Deletes an entity made on the way and not handed out, when it is still there: a clean-up whose
// failure changes nothing the user sees (a dead tag would keep the kernel from deleting anything
// listed with it).
void Ps_DeleteIfAlive(int entity);

// The answer of a kernel list query for one entity (PS_KERNEL_LIST(ZILKMILBodyGetLumps, body)),
// in the kernel's order; none when the query fails (reported, as by PS_KERNEL_CALL).
template <class Query>
[[nodiscard]] std::vector<int> Ps_KernelList(const char* name, const char* file, int line,
                                             Query query, int entity) {
  Ps_KernelArray<int> tags;
  if (Ps_GuardedKernelCall(name, file, line, query, entity, tags.count(), tags.out()) !=
      zilkmil::kResultOk)
    return {};
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}
#define PS_KERNEL_LIST(function, entity) \
  Ps_KernelList(#function, __FILE__, __LINE__, function, entity)

// The faces, edges or vertices of a body, in the kernel's order; none when the kernel cannot list
// them (that failure is reported: a body the caller names is expected to be there).
[[nodiscard]] std::vector<int> Ps_BodyFaces(int body);
[[nodiscard]] std::vector<int> Ps_BodyEdges(int body);
[[nodiscard]] std::vector<int> Ps_BodyVertices(int body);

// The faces an edge bounds, in the kernel's order (a face the edge bounds twice is listed twice);
// none when the edge is gone (a repair before may have taken it away: not reported).
[[nodiscard]] std::vector<int> Ps_EdgeFaces(int edge);

// The edge's curve; 0 when it has none or the kernel cannot read it (that failure is reported).
[[nodiscard]] int Ps_EdgeCurve(int edge);

// The edge's curve (0 when it has none) and its interval on the curve; the kernel's result (a
// failure reported).
[[nodiscard]] ZILKMILResult Ps_EdgeCurveAndInterval(int edge, int& curve, ZILKMILDomain& interval);

// Adds the instances that place the part; false when the kernel could not tell (a part that is
// gone: not reported), and nothing is added then.
[[nodiscard]] bool Ps_ReferringInstances(int part, ZILKDynamicArray<int>& instances);

// The vertex's tolerance; 0 for tag 0 (not asked) and when the kernel cannot read it (reported).
[[nodiscard]] double Ps_VertexTolerance(int vertex);

// How many edges meet at the vertex (an edge that passes it twice counts twice); 0 when the
// kernel cannot say (reported).
[[nodiscard]] int Ps_VertexEdgeCount(int vertex);

// The major version of the kernel's native system, which some repairs depend on.
[[nodiscard]] int Ps_KernelMajorVersion();
