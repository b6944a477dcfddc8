// Face tag: topology queries, the recorded substitute surface, distance, check and repair.
#include "tplgy/tags/ps_facetag.h"

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_def.h"
#include "tplgy/tags/ps_coedgetag.h"
#include "tplgy/tags/ps_entitytag.h"
#include "tplgy/tags/ps_looptag.h"
#include "tplgy/tags/ps_taglist.h"
#include "util/attributes/ps_attent.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {
// The face's record: integers (sense, substitute surface) and doubles (substitute span).
struct FaceRecord {
  // Reads both lists afresh at construction, and nothing is cached between calls. The two reads
  // are independent, so one list may be filled while the other is empty, and each getter must test
  // for its own list before indexing it.
  explicit FaceRecord(int face) {
    // No record reads as an empty list.
    (void)Ps_AttEnt::GetIntegers(face, integers);
    // No record reads as an empty list.
    (void)Ps_AttEnt::GetDoubles(face, doubles);
  }
  // Two entries are needed because the sense sits at index 0 and the surface tag at index 1; a
  // list of one entry counts as no record.
  bool HasSurface() const { return integers.Count() > 1; }
  // Four entries are needed, in the order u low, v low, u high, v high. The test is separate from
  // HasSurface, so surface and span fall back to the kernel independently of each other.
  bool HasSpan() const { return doubles.Count() > 3; }
  ZILKDynamicArray<int> integers;
  ZILKDynamicArray<double> doubles;
};
}  // namespace

int Ps_FaceTag::GetTag() const {
  // The address of the object is the tag itself, so no memory is read through it. A data member or
  // a virtual method in this class would make calls read from that address.
  return Ps_TagValue(this);
}

// The arguments come as low corner then high corner, while each domain wants the low and high of
// one direction. For example (0, 1, 2, 5) gives u from 0 to 2 and v from 1 to 5.
Gk_Span Ps_FaceTag::ToSpan(double uLow, double vLow, double uHigh, double vHigh) {
  return Gk_Span(Gk_Domain(uLow, uHigh, Gk_Def::FuzzKnot),
                 Gk_Domain(vLow, vHigh, Gk_Def::FuzzKnot));
}

int Ps_FaceTag::GetKernelSurfaceTag() const {
  // Starts at 0 so that a query that fills in nothing answers the null tag, which callers test
  // for.
  int surface = 0;
  ZILKMILLogical sense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, GetTag(), &surface, &sense);
  return surface;
}

bool Ps_FaceTag::IsKernelForward() const {
  int surface = 0;
  ZILKMILLogical sense = 1;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetOrientedSurface, GetTag(), &surface, &sense);
  // Only the value 1 counts as forward. The sense also starts at 1, so a query that leaves it
  // untouched reads as forward.
  return sense == 1;
}

Gk_Span Ps_FaceTag::GetKernelSpan() const {
  ZILKMILSpan span;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSpan, GetTag(), &span);
  return ToSpan(span.u_low, span.v_low, span.u_high, span.v_high);
}

int Ps_FaceTag::GetAttribSurfaceTag(bool& found) const {
  const FaceRecord record(GetTag());
  found = record.HasSurface();
  // A 0 goes with found being false; index 1 is read only after HasSurface has vouched for it.
  return found ? record.integers[1] : 0;
}

bool Ps_FaceTag::GetAttribSense(bool& found) const {
  const FaceRecord record(GetTag());
  found = record.HasSurface();
  // False means either a reversed sense or no record at all, so the caller has to look at found
  // before using the answer. Any nonzero integer is forward.
  return found && record.integers[0] != 0;
}

Gk_Span Ps_FaceTag::GetAttribSpan(bool& found) const {
  const FaceRecord record(GetTag());
  found = record.HasSpan();
  // The default span returned here is only a placeholder; GetSpan drops it and asks the kernel
  // instead.
  if (!found) return Gk_Span();
  const ZILKDynamicArray<double>& d = record.doubles;
  return ToSpan(d[0], d[1], d[2], d[3]);
}

int Ps_FaceTag::GetSurfaceTag() const {
  bool found = false;
  const int surface = GetAttribSurfaceTag(found);
  // The choice rests on found and not on the tag's value, so a recorded tag is returned as it
  // stands, without a kernel query.
  return found ? surface : GetKernelSurfaceTag();
}

bool Ps_FaceTag::IsForward() const {
  bool found = false;
  const bool sense = GetAttribSense(found);
  return found ? sense : IsKernelForward();
}

Gk_Span Ps_FaceTag::GetSpan() const {
  bool found = false;
  const Gk_Span span = GetAttribSpan(found);
  return found ? span : GetKernelSpan();
}

Ps_ShellTag* Ps_FaceTag::GetShell() const {
  // The query fills a pair of shells, so the array must keep two slots even though only the first
  // is handed out.
  int shells[2] = {0, 0};
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetShells, GetTag(), shells);
  return Ps_TagPointer<Ps_ShellTag>(shells[0]);
}

ZILKDynamicArray<Ps_LoopTag*> Ps_FaceTag::GetLoops() const {
  Ps_KernelArray<int> loops;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, GetTag(), loops.count(), loops.out());
  return Ps_TagList<Ps_LoopTag>(loops);
}

ZILKDynamicArray<Ps_EdgeTag*> Ps_FaceTag::GetEdges() const {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, GetTag(), edges.count(), edges.out());
  return Ps_TagList<Ps_EdgeTag>(edges);
}

ZILKDynamicArray<Ps_VertexTag*> Ps_FaceTag::GetVertices() const {
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetVertices, GetTag(), vertices.count(), vertices.out());
  return Ps_TagList<Ps_VertexTag>(vertices);
}

// Fetches the whole loop list on each call to pick one entry. To walk all loops, GetLoops needs a
// single query where this needs one per index; the same goes for GetEdgeAt and GetVertexAt.
Ps_LoopTag* Ps_FaceTag::GetLoopAt(int index) const {
  Ps_KernelArray<int> loops;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, GetTag(), loops.count(), loops.out());
  return Ps_TagPointer<Ps_LoopTag>(Ps_TagAt(loops, index));
}

Ps_EdgeTag* Ps_FaceTag::GetEdgeAt(int index) const {
  Ps_KernelArray<int> edges;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, GetTag(), edges.count(), edges.out());
  return Ps_TagPointer<Ps_EdgeTag>(Ps_TagAt(edges, index));
}

Ps_VertexTag* Ps_FaceTag::GetVertexAt(int index) const {
  Ps_KernelArray<int> vertices;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetVertices, GetTag(), vertices.count(), vertices.out());
  return Ps_TagPointer<Ps_VertexTag>(Ps_TagAt(vertices, index));
}

int Ps_FaceTag::GetNumberOfLoops() const {
  int n = 0;
  // The null array argument asks for the count alone, so no list has to be taken over. The edge
  // and vertex counts work the same way.
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, GetTag(), &n, nullptr);
  return n;
}

int Ps_FaceTag::GetNumberOfEdges() const {
  int n = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetEdges, GetTag(), &n, nullptr);
  return n;
}

int Ps_FaceTag::GetNumberOfVertices() const {
  int n = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetVertices, GetTag(), &n, nullptr);
  return n;
}

ZILPResult Ps_FaceTag::GetBoundingBox(ZILKBox3D& box) const {
  // Views the same tag as a plain entity; no object is created, since both classes are just typed
  // addresses.
  return Ps_TagPointer<Ps_EntityTag>(GetTag())->GetBoundingBox(box);
}

// Passes only the surface and the point to the kernel, so the face's loops do not limit the
// result: a point over a hole or beyond the trimmed edge can still be at distance 0. A recorded
// substitute surface is not consulted.
double Ps_FaceTag::GetDistanceToSurface(ZILKPoint3D point) const {
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, GetTag(), &surface);
  if (surface == 0) return 0.0;
  ZILKMILGeomRangeVectorOpt options;
  // No starting guess is supplied, so the search depends on the point and the surface alone.
  options.have_guess = 0;
  options.tolerance = Gk_Def::FuzzPos;
  int rangeResult = 0;
  ZILKMILRangeSingleReport report;
  PS_KERNEL_CALL_DROPPED(ZILKMILGeomGetMinDistanceFromVector, surface,
                         ZILKMILVector{point[0], point[1], point[2]}, &options, &rangeResult,
                         &report);
  if (rangeResult != 0) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  return report.distance;
}

bool Ps_FaceTag::CheckAndRepair() {
  const int face = GetTag();
  ZILKMILFaceCheckOpt check;
  // Limits the fault list; the code only needs to know whether there is any fault, not how many.
  check.max_faults = 5;
  check.geometry_level = 2;
  check.check_boxes = 0;
  check.check_loops = 1;
  check.check_face_geometry = 1;
  check.check_self_intersection = 0;
  check.check_edges = 1;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  const ZILKMILResult checked = PS_KERNEL_CALL(ZILKMILFaceCheck, face, &check, &n, &faults);
  // Released before the result is tested, so the early return below cannot leak the array. Only
  // the count n is used from here on.
  if (faults != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, faults);
  // A check that did not run says nothing about the face: it is no clean bill.
  if (checked != zilkmil::kResultOk) return false;
  if (n == 0) return true;

  ZILKMILFaceRepairOpt repair;
  repair.repair_surface = 1;
  repair.repair_loops = 1;
  ZILKMILTplgyTrack track;
  const ZILKMILResult repaired = PS_KERNEL_CALL(ZILKMILFaceRepair, face, &repair, &track);
  // The track is released whether or not the repair went through, and its content is not used.
  PS_KERNEL_CALL_QUIET(ZILKMILTrackMemoryFree, &track);
  // The repair may leave faults behind, but a repair the kernel refused is a failure.
  return repaired == zilkmil::kResultOk;
}

void Ps_FaceTag::RemoveEntityAttribs() {
  const int face = GetTag();
  // Read before anything is removed. It decides only about the face's own record; the coedges are
  // worked through in either case.
  const bool recorded = FaceRecord(face).HasSurface();
  for (Ps_LoopTag* loop : GetLoops()) {
    if (loop == nullptr) continue;
    ZILKDynamicArray<int> pcurves;
    for (Ps_CoedgeTag* coedge : loop->GetCoedges()) {
      if (coedge == nullptr) continue;
      // Tags arrive as 64-bit integers and are narrowed to int, the type the kernel's delete call
      // takes.
      for (int64_t pcurve : coedge->TakeAttribPCurves()) pcurves.Add(static_cast<int>(pcurve));
    }
    // Deletes in one call per loop, after all its coedges have been read, so no coedge of this
    // loop is still waiting to give up its pcurves.
    PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, pcurves.Count(), pcurves.begin());
  }
  // Must stay after the loop walk: a face without a recorded surface may still have coedges with
  // recorded pcurves.
  if (!recorded) return;
  int def = 0;
  // A session that never recorded an entity has no such definition: no surprise.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILGetAttribDefByName, "ATTRIB_XGENERIC_ENTITY", &def) !=
          zilkmil::kResultOk ||
      def == 0)
    return;
  int deleted = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityDeleteAttribs, face, def, &deleted);
}
