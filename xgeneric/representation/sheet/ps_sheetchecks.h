// The tests by which the sheet builders judge a sheet they made or a source loop they are about to
// take: faulty coedge or edge curves, a loop without the edge geometry asked for, loops all of one
// kind, a vertex or wire-frame loop among a sheet's loops, and an edge closing on one vertex.
// Kernel failures in these tests are not reported as errors: a list the kernel cannot give counts
// as empty, and the answer follows from that (FindLoopTypes hands the kernel's result back).
#pragma once

#include "dravo/zilk_identifier.h"
#include "zilkmil/zilkmil_records.h"
#include "zilkmil/zilkmil_topology.h"

class Ps_BodyTag;
class ZILKBRepExporter;

namespace ps_sheetchecks {

// How a loop's kind is asked; the kernel's own query unless a caller names another.
using LoopTypeQuery = ZILKMILResult (*)(int loop, ZILKMILLoopTypeEnm* loopType);

// True when the kernel's geometry check finds a fault on the curve of some coedge of the body
// (coedges without a curve of their own are passed over) or else on the curve of some edge.
[[nodiscard]] bool HasFaultyCurves(const Ps_BodyTag* body);

// True when no coedge of the source loop carries the geometry looked for: its own 2D curve when
// pcurves is true, its edge's 3D curve otherwise. A null exporter and a loop without coedges
// answer true.
[[nodiscard]] bool LoopLacksGeometry(ZILKIdentifier loop, ZILKBRepExporter* exporter, bool pcurves);

// True when the body has more than one loop and every loop is outer, or every loop inner, or
// every loop an outer loop through a singularity of the surface.
[[nodiscard]] bool HasUniformLoops(const Ps_BodyTag* body,
                                   LoopTypeQuery query = ZILKMILLoopGetType);

// Scans the body's loops in order until the first isolated-vertex loop (vertexLoop) or
// wire-frame loop (wireLoop), which ends the scan; loopCount is the number of loops. Both flags
// start false. The result is the last kernel result: a failed query ends the scan with it.
[[nodiscard]] ZILKMILResult FindLoopTypes(int body, bool& vertexLoop, bool& wireLoop,
                                          int& loopCount, LoopTypeQuery query = ZILKMILLoopGetType);

// True when some edge of the body starts and ends at one vertex, or is a ring without vertices.
[[nodiscard]] bool HasClosedEdge(int body);

}  // namespace ps_sheetchecks
