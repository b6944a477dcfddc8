// The repairs of the face half of the stage-1 dispatch that take more than a call or two: an edge
// off its face, a point a face's boundary must pass through, a small or slit face, and the
// pcurves of a face on a periodic surface made again. Each
// answers as the dispatch does: true goes on with the next record, false ends the pass.
#pragma once

#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "tplgy/healing/stage1/ps_healer.h"

namespace ps_healerdispatch {

// Code 18: the faulty faces of the edge get their loops repaired, then the edge its tolerance;
// a one-face sheet whose edge leaves the surface at its pole is rebuilt without that edge, the
// new sheet becoming ReplacementBody, and the loop ends.
bool EdgeOffFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const ZILKMILCheckError& fault);
// Code 20: a face on a torus given with a negative major radius gets its surface attached again;
// when that does not leave it clean, the fault's position is imprinted on the face's boundary.
bool ImprintPoint(Ps_Healer& healer, const ZILKMILCheckError& fault);
// Code 22: slivers of the whole list first, then the face's short edges, vertex tolerances, a
// tiny two-edge slit, and a split where its boundary touches itself.
bool SmallOrSlitFace(Ps_Healer& healer, Ps_Healer::HealingLoop& loop, const Ps_FaultList& faults,
                     int index);

// A face on a periodic surface whose edges its pcurves miss (18; pcurves shifted by part of a
// period) takes a copy of its surface, which has the kernel make again the pcurves that stray
// from their edges; undone unless the face then checks with fewer faults and no edge off its
// surface, and not tried without rollback. True when it stood (the old surface then goes when
// no face uses it).
bool RemakeFacePCurves(int face);
// RemakeFacePCurves on every face the faults find with an edge off its surface; the number of
// faces where it stood.
int RemakeShiftedPCurves(const Ps_KernelFaults& faults);

// The surface is deleted once no face uses it any more (a face gave it up for a copy).
void DeleteSurfaceIfUnused(int surface);

// A face on a B-spline surface whose control net doubles back on itself (a pole pulled past its
// neighbour folds the surface over the face's edges) takes a copy of its surface with such a
// pole put midway between its neighbours, which has the kernel make again the pcurves that
// stray from their edges; each pole the net doubles back at is tried in turn, each undone unless
// the face then checks with fewer faults, and nothing is tried without rollback. True when one
// stood (the old surface then goes when no face uses it).
bool UnfoldFacePatch(int face);
// UnfoldFacePatch on every face the faults find with bad loops (21) and every face of an edge
// off its pcurves (8), each once; the number of faces where it stood.
int UnfoldFoldedPatches(const Ps_KernelFaults& faults);

}  // namespace ps_healerdispatch
