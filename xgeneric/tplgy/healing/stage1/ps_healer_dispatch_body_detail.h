// The repairs the body half of the stage-1 dispatch runs for its longer fault codes, one file
// each: lumps and shells, a vertex off its edge or face, degenerate geometry and a missing edge
// curve.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "zilkmil/zilkmil_records.h"

namespace ps_healerdispatch {

// Shells beyond a body's first taken out as bodies of their own and merged back in containment
// order into ReplacementBody. A solid of one lump and one shell with a region fault (4) goes to
// pieces instead: one sheet per face in ResultBodies and Body deleted, loop.bodyDeleted set and
// false answered (the pass and the loop end); when a face gives no sheet, the sheets made go and
// Body stays. True otherwise.
bool RepairLumps(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, int code);

// A vertex off its edge (6): the vertex's tolerance fixed; else, where both vertices lie on the
// edge's curve, the edge's range found again from them (a copy of the curve put on, undone unless
// the edge then shows no vertex off it); else the tolerance grown step by step while the edge
// check still finds it off the edge and it lies farther from the edge's other vertex than both
// tolerances reach. False when the edge found its range again: the faults listed after this one
// are stale, and the pass ends there (not counted).
bool VertexOffEdge(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const ZILKMILCheckError& fault);

// Every edge the faults find with a vertex off it (6) whose vertices both lie on its curve (each
// within its tolerance, at least `minTolerance`) finds its range again from them, as
// VertexOffEdge does; the number of edges that did.
int RerangeEdgesOffVertices(double minTolerance, const Ps_KernelFaults& faults);

// The vertices of the short edges (9) the faults find whose tolerances are larger than the
// healer's largest: their edges' tolerances above the healer's largest go back to what the
// geometry needs, and their own come down to the least that leaves no edge with a vertex off its
// curve (each vertex one rollback step). The number of vertices whose tolerance came down.
int LowerSwollenTolerances(const Ps_Healer& healer, const Ps_KernelFaults& faults);

// A vertex off its face (17): the vertex's tolerance fixed; a face that still shows the fault and
// lies inside its surface's box is taken out, a sheet of its whole surface taking its place.
void VertexOffFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const ZILKMILCheckError& fault);

// Degenerate geometry (16) of a surface, a trimmed curve or an SP-curve.
void DegenerateGeometry(Ps_Healer& healer, const ZILKMILCheckError& fault);

// Every edge of the list reversed together with its curve (a reversed copy takes the curve's
// place), in one rollback step: true when it stood; the first edge that cannot be reversed, or
// whose new curve is refused, sends the body back to where the step began. An edge whose curve
// cannot be read or reversed keeps its curve. Used for the edges on the basis of a trimmed curve
// whose interval runs backwards.
bool ReverseEdgesWithCurves(const std::vector<int>& edges);

// An edge without the curve it needs (34): its curve attached, else, at a pole of its one face's
// surface, its coincident vertices merged.
void MissingEdgeCurve(Ps_Healer& healer, const ZILKMILCheckError& fault);

}  // namespace ps_healerdispatch
