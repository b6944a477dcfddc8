// The healer's sliver face removal: faces of a solid whose two boundary curves lie on top of each
// other are taken out and the solid is sewn up again, all in one step that stands or goes whole.
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// A face a fault record names, with its edges in the kernel's order.
struct SlCandidate {
  int face = 0;
  std::vector<int> edges;
};

enum class SlVerdict { kSliver, kNotSliver, kGiveUp };

// The curves of a face of more than two edges: the first edge's curve and one other, every edge
// on one of them. False when an edge has no curve or a third curve turns up; `second` stays 0
// when every edge lies on the first curve.
bool TwoCurves(const std::vector<int>& edges, int& first, int& second) {
  first = Ps_EdgeCurve(edges[0]);
  second = 0;
  if (first == 0) return false;
  for (size_t i = 1; i < edges.size(); ++i) {
    const int curve = Ps_EdgeCurve(edges[i]);
    if (curve == 0) return false;
    if (curve == first || curve == second) continue;
    if (second != 0) return false;
    second = curve;
  }
  return true;
}

// Every record a fault 22 on a face of the body bounded by two edges, or by more edges on at
// most two curves; each face listed once. False, with nothing changed, when a record is anything
// else: a face of another body is never opened up with this one.
bool Select(int body, const Ps_FaultList& faults, std::vector<SlCandidate>& candidates) {
  for (int i = 0; i < faults.Count(); ++i) {
    const ZILKMILCheckError& fault = faults[i];
    if (fault.code != zilkmil::kFaultFaceSelfIntersects) return false;
    int entityClass = zilkmil::kClassNone;
    if (PS_KERNEL_CALL(ZILKMILEntityGetClass, fault.entity, &entityClass) != zilkmil::kResultOk ||
        entityClass != zilkmil::kClassFace)
      return false;
    int owner = 0;
    if (PS_KERNEL_CALL(ZILKMILFaceGetBody, fault.entity, &owner) != zilkmil::kResultOk ||
        owner != body)
      return false;
    bool known = false;
    for (const SlCandidate& c : candidates) known = known || c.face == fault.entity;
    if (known) continue;
    Ps_KernelArray<int> edges;
    if (PS_KERNEL_CALL(ZILKMILFaceGetEdges, fault.entity, edges.count(), edges.out()) !=
            zilkmil::kResultOk ||
        edges.Count() < 2)
      return false;
    SlCandidate candidate;
    candidate.face = fault.entity;
    candidate.edges.assign(edges.Data(), edges.Data() + edges.Count());
    int first = 0, second = 0;
    if (candidate.edges.size() > 2 && !TwoCurves(candidate.edges, first, second)) return false;
    candidates.push_back(candidate);
  }
  return !candidates.empty();
}

// The two edges lie on top of each other: the largest deviation the kernel finds between them is
// within the position fuzz. A query that fails finds no sliver.
bool EdgesCoincide(int edge1, int edge2) {
  int count = 0;
  double* deviations = nullptr;
  ZILKMILVector* points1 = nullptr;
  ZILKMILVector* points2 = nullptr;
  // Judged by its answer: edges that cannot be compared are not a sliver, and no fault.
  const ZILKMILResult result =
      ZILKMILEdgeGetDeviation(edge1, edge2, 1, &count, &deviations, &points1, &points2);
  const bool coincide = result == zilkmil::kResultOk && count > 0 && deviations != nullptr &&
                        Gk_Func::lesseq(deviations[0], Gk_Def::FuzzPos, Gk_Def::FuzzReal);
  if (deviations != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, deviations);
  if (points1 != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points1);
  if (points2 != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points2);
  return coincide;
}

// The parameter interval the face's edges on the curve span, from the edges' own bounds (so that
// it holds no parameter no edge reaches); false when an edge's geometry cannot be read.
bool CurveInterval(const std::vector<int>& edges, int curve, Gk_Domain& interval) {
  bool any = false;
  for (const int edge : edges) {
    int edgeCurve = 0;
    int curveClass = 0;
    ZILKMILVector start{}, end{};
    ZILKMILDomain bounds{};
    ZILKMILLogical sense = 1;
    // The interval comes with the ends.
    if (PS_KERNEL_CALL(ZILKMILEdgeGetGeometry, edge, ZILKMILLogical(1), &edgeCurve, &curveClass,
                       &start, &end, &bounds, &sense) != zilkmil::kResultOk)
      return false;
    if (edgeCurve != curve) continue;
    if (!any) interval = Gk_Domain(bounds.low, bounds.high, Gk_Def::FuzzKnot);
    interval.extend(bounds.low).extend(bounds.high);
    any = true;
  }
  return any;
}

// Wire bodies of copies of curves, deleted with their copies when it goes (a copy the deletion of
// its wire took with it is refused quietly: tags are never reused).
class SlWires {
 public:
  SlWires() = default;
  SlWires(const SlWires&) = delete;
  SlWires& operator=(const SlWires&) = delete;
  ~SlWires() {
    for (const int tag : wires_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
    for (const int tag : copies_) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &tag);
  }

  // A wire body of a copy of the curve over the interval; 0 when it cannot be made.
  int Make(int curve, const Gk_Domain& interval) {
    int copy = 0;
    if (curve == 0 || PS_KERNEL_CALL(ZILKMILCopyEntity, curve, &copy) != zilkmil::kResultOk ||
        copy == 0)
      return 0;
    copies_.push_back(copy);
    int wire = 0;
    const ZILKMILDomain bounds{interval.low(), interval.high()};
    if (PS_KERNEL_CALL(ZILKMILCreateWireBodyFromCurve, copy, bounds, &wire) != zilkmil::kResultOk ||
        wire == 0)
      return 0;
    wires_.push_back(wire);
    return wire;
  }

 private:
  std::vector<int> wires_;
  std::vector<int> copies_;
};

// The one edge of a wire body; 0 when it has another number of edges.
int OnlyEdge(int wire) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, wire, edges.count(), edges.out()) != zilkmil::kResultOk ||
      edges.Count() != 1)
    return 0;
  return edges[0];
}

// A face of more edges on two curves: the two curves, each over the interval its edges span, are
// compared as wires. Wires that cannot be made give up the repair.
SlVerdict TestOnTwoCurves(const SlCandidate& candidate) {
  int first = 0, second = 0;
  if (!TwoCurves(candidate.edges, first, second)) return SlVerdict::kGiveUp;
  Gk_Domain firstInterval, secondInterval;
  if (!CurveInterval(candidate.edges, first, firstInterval) ||
      (second != 0 && !CurveInterval(candidate.edges, second, secondInterval)))
    return SlVerdict::kGiveUp;
  SlWires wires;
  const int firstWire = wires.Make(first, firstInterval);
  const int secondWire = second != 0 ? wires.Make(second, secondInterval) : 0;
  if (firstWire == 0 || secondWire == 0) return SlVerdict::kGiveUp;
  const int firstEdge = OnlyEdge(firstWire);
  const int secondEdge = OnlyEdge(secondWire);
  return firstEdge != 0 && secondEdge != 0 && EdgesCoincide(firstEdge, secondEdge)
             ? SlVerdict::kSliver
             : SlVerdict::kNotSliver;
}

SlVerdict JudgeSliverCandidate(const SlCandidate& candidate) {
  if (candidate.edges.size() == 2)
    return EdgesCoincide(candidate.edges[0], candidate.edges[1]) ? SlVerdict::kSliver
                                                                 : SlVerdict::kNotSliver;
  return TestOnTwoCurves(candidate);
}

// Sews the opened body with the shared tolerance series; true when the sewing gave back one
// closed solid under the body's own tag: a solid with one solid region beside its exterior.
bool SewToOneSolid(int body) {
  const ps_stitcher::SewOutcome sewn = ps_stitcher::Sew({body}, false);
  if (sewn.raised || sewn.result != zilkmil::kResultOk || sewn.sewn.size() != 1 ||
      sewn.sewn[0] != body || !sewn.unsewn.empty())
    return false;
  if (ps_stitcher::BodyType(body) != zilkmil::kBodyTypeSolid) return false;
  Ps_KernelArray<int> lumps;
  return PS_KERNEL_CALL(ZILKMILBodyGetLumps, body, lumps.count(), lumps.out()) ==
             zilkmil::kResultOk &&
         lumps.Count() == 2;
}

}  // namespace

bool Ps_Healer::DeleteSliverFaces(Ps_FaultList faults) {
  if (BodyType != zilkmil::kBodyTypeSolid) return false;
  // The exterior comes first: a one-piece solid has two.
  Ps_KernelArray<int> lumps;
  if (PS_KERNEL_CALL(ZILKMILBodyGetLumps, Body, lumps.count(), lumps.out()) != zilkmil::kResultOk ||
      lumps.Count() != 2)
    return false;
  const int lump = lumps[1];
  std::vector<SlCandidate> candidates;
  if (!Select(Body, faults, candidates)) return false;

  // Opening the solid, taking the slivers out and sewing it up are one step: a solid left open,
  // or sewn into anything but one closed solid, goes back to what it was.
  bool kept = false;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    int deleted = 0;
    bool whole = true;
    for (const SlCandidate& candidate : candidates) {
      const SlVerdict verdict = JudgeSliverCandidate(candidate);
      if (verdict == SlVerdict::kGiveUp) {
        whole = false;
        break;
      }
      if (verdict == SlVerdict::kNotSliver) continue;
      if (deleted == 0 && PS_KERNEL_CALL(ZILKMILRegionMakeVoid, lump) != zilkmil::kResultOk) {
        whole = false;
        break;
      }
      if (PS_KERNEL_CALL(ZILKMILFaceDeleteFromSheetBody, candidate.face) != zilkmil::kResultOk) {
        whole = false;
        break;
      }
      ++deleted;
    }
    kept = whole && deleted > 0 && SewToOneSolid(Body);
    if (!kept) Ps_Rollback::GetErrorStatus() = true;
  });
  bracket.Close();
  return kept && !bracket.Failed();
}
