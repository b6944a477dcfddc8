// The sheet builders' tests of a sheet and of a source loop.
#include "representation/sheet/ps_sheetchecks.h"

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"

namespace ps_sheetchecks {

namespace {

// True when the kernel's geometry check reports a fault on the curve. A check that cannot run
// finds nothing to hold against the curve.
bool CurveFails(int curve) {
  // A coedge or edge can answer its curve query with tag 0; that is no curve to judge, so it stops
  // here and never reaches the geometry check.
  if (curve == 0) return false;
  // One fault is enough to judge the curve.
  const Ps_GeomCheckOptions options = Ps_GeomCheckOptions().Limit(1);
  Ps_KernelFaults faults;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILGeometryCheck, curve, options.Data(), faults.count(),
                               faults.out()) != zilkmil::kResultOk)
    return false;
  return !faults.IsEmpty();
}

// The types of the body's loops in loop order; none when the kernel cannot list them.
bool CountLoopTypes(int body, LoopTypeQuery query, int& loops, int& outer, int& inner,
                    int& singular) {
  Ps_KernelArray<int> list;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILBodyGetLoops, body, list.count(), list.out()) !=
      zilkmil::kResultOk)
    return false;
  // The count covers every listed loop, also one whose type query fails below. Such a loop raises
  // none of the three counters, so with three loops, two outer and one untyped, outer stays 2
  // against 3 and HasUniformLoops answers false.
  loops = list.Count();
  for (int i = 0; i < list.Count(); ++i) {
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeUnclear;
    if (Ps_ExpectingKernelCall("ZILKMILLoopGetType", __FILE__, __LINE__, query, list[i], &type) !=
        zilkmil::kResultOk)
      continue;
    // These add to what the caller passed in, so the counters must start at zero. A loop of
    // another type, such as a vertex or wire loop, raises none of them.
    outer += type == zilkmil::kLoopTypeOuter ? 1 : 0;
    inner += type == zilkmil::kLoopTypeInner ? 1 : 0;
    singular += type == zilkmil::kLoopTypeOuterSingular ? 1 : 0;
  }
  return true;
}

}  // namespace

// Coedges are tried before edges and the first faulty curve ends the search. A coedge list that
// cannot be had does not settle the answer: the edges are still tested.
bool HasFaultyCurves(const Ps_BodyTag* body) {
  const int tag = Ps_TagValue(body);
  {
    Ps_KernelArray<int> coedges;
    if (PS_KERNEL_CALL(ZILKMILBodyGetCoedges, tag, coedges.count(), coedges.out()) ==
        zilkmil::kResultOk) {
      for (int i = 0; i < coedges.Count(); ++i) {
        // Set anew for each coedge, so that the previous coedge's curve cannot be judged again.
        int curve = 0;
        if (PS_KERNEL_CALL_EXPECTING(ZILKMILCoedgeGetCurve, coedges[i], &curve) !=
            zilkmil::kResultOk)
          continue;
        if (CurveFails(curve)) return true;
      }
    }
  }
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL(ZILKMILBodyGetEdges, tag, edges.count(), edges.out()) != zilkmil::kResultOk)
    return false;
  for (int i = 0; i < edges.Count(); ++i) {
    int curve = 0;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetCurve, edges[i], &curve) != zilkmil::kResultOk)
      continue;
    if (CurveFails(curve)) return true;
  }
  return false;
}

// One coedge with valid geometry settles the answer. A coedge that cannot be followed is passed
// over, so a loop where every query fails counts as lacking geometry.
bool LoopLacksGeometry(ZILKIdentifier loop, ZILKBRepExporter* exporter, bool pcurves) {
  if (exporter == nullptr) return true;
  int count = 0;
  if (exporter->GetNumberOfCoedgesFromLoop(loop, count).IsFailure()) return true;
  for (int i = 0; i < count; ++i) {
    int index = i;
    ZILKIdentifier coedge;
    if (exporter->GetCoedgeFromLoopAt(loop, index, coedge).IsFailure()) continue;
    ZILKIdentifier edge;
    // The edge is fetched in both modes, so a coedge whose edge cannot be had is passed over even
    // when its own 2D curve is wanted.
    if (exporter->GetEdgeFromCoedge(coedge, edge).IsFailure()) continue;
    ZILKIdentifier geometry;
    const ZILPResult asked = pcurves ? exporter->GetCoedgePCurve(coedge, geometry)
                                     : exporter->GetEdgeCurve(edge, geometry);
    // Success alone is not enough: the exporter may succeed and still leave the identifier
    // invalid.
    if (asked.IsSuccess() && geometry.IsValid()) return false;
  }
  return true;
}

bool HasUniformLoops(const Ps_BodyTag* body, LoopTypeQuery query) {
  int loops = 0, outer = 0, inner = 0, singular = 0;
  if (!CountLoopTypes(Ps_TagValue(body), query, loops, outer, inner, singular)) return false;
  // Two outer loops out of two pass; one out of one fails on the first condition, two out of three
  // on the second.
  auto all = [loops](int count) { return count > 1 && count == loops; };
  return all(outer) || all(inner) || all(singular);
}

// When the loop list itself fails, both flags are already false but loopCount keeps the caller's
// value, so check the result before reading it.
ZILKMILResult FindLoopTypes(int body, bool& vertexLoop, bool& wireLoop, int& loopCount,
                            LoopTypeQuery query) {
  vertexLoop = false;
  wireLoop = false;
  Ps_KernelArray<int> loops;
  ZILKMILResult result = PS_KERNEL_CALL(ZILKMILBodyGetLoops, body, loops.count(), loops.out());
  if (result != zilkmil::kResultOk) return result;
  // Set before the scan, so it stays the full count when the scan ends early: four loops with a
  // wire loop second still give 4.
  loopCount = loops.Count();
  for (int i = 0; i < loops.Count(); ++i) {
    // A loop the kernel cannot type counts as an outer loop.
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeOuter;
    result =
        Ps_ExpectingKernelCall("ZILKMILLoopGetType", __FILE__, __LINE__, query, loops[i], &type);
    if (result != zilkmil::kResultOk) break;
    if (type == zilkmil::kLoopTypeVertex) {
      vertexLoop = true;
      break;
    }
    if (type == zilkmil::kLoopTypeWire) {
      wireLoop = true;
      break;
    }
  }
  return result;
}

bool HasClosedEdge(int body) {
  Ps_KernelArray<int> edges;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILBodyGetEdges, body, edges.count(), edges.out()) !=
      zilkmil::kResultOk)
    return false;
  for (int i = 0; i < edges.Count(); ++i) {
    // Equal tags mean a closed edge, and both start at 0, so an edge whose query fails must be
    // skipped before the comparison or it would pass for a ring.
    int vertices[2] = {0, 0};
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILEdgeGetVertices, edges[i], vertices) != zilkmil::kResultOk)
      continue;
    // A ring edge (no vertex at either end) closes on itself as well.
    if (vertices[0] == vertices[1]) return true;
  }
  return false;
}

}  // namespace ps_sheetchecks
