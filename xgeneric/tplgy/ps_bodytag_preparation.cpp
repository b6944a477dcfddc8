// Body tag: the export preparations of a whole body, each carried out by the class that owns it.
#include <utility>

#include "tplgy/ps_bodybsplineprep.h"
#include "tplgy/ps_bodyenvelope.h"
#include "tplgy/ps_bodymerge.h"
#include "tplgy/ps_bodytag.h"
#include "tplgy/ps_edgerepair.h"
#include "tplgy/ps_periodicfacesplit.h"

// The list arrives by value and is moved on, so the merge gets this method's own list without a
// further copy.
Ps_BodyTag* Ps_BodyTag::MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies) {
  return Ps_BodyMerge::MergeBodies(std::move(bodies));
}

// Neither argument is checked or adjusted here, and the splitter's result code goes back
// unchanged.
ZILKMILResult Ps_BodyTag::SplitPeriodicFaces(bool force, int pieces) {
  return Ps_PeriodicFaceSplit::SplitPeriodicFaces(GetTag(), force, pieces);
}

int Ps_BodyTag::SplitRingEdges() {
  return Ps_EdgeRepair::SplitRingEdges(GetTag());
}

// Only the edge is handed on, not this body's tag, so nothing here ties the edge to this body.
int Ps_BodyTag::SplitRingEdge(Ps_EdgeTag* edge, unsigned char* etched) {
  return Ps_EdgeRepair::SplitRingEdge(edge, etched);
}

ZILKMILResult Ps_BodyTag::RefitClosedBSplineEdge(Ps_EdgeTag* edge, unsigned char* refitted) {
  return Ps_EdgeRepair::RefitClosedBSplineEdge(edge, refitted);
}

// Three bools in a row: swapping two still compiles, so keep their order the same in both
// signatures.
ZILPResult Ps_BodyTag::ToBSpline(bool noSplit, bool conversion, bool classesOnly) {
  return Ps_BodyBSplinePrep::ToBSpline(GetTag(), noSplit, conversion, classesOnly);
}

ZILPResult Ps_BodyTag::SubsetFaceSurfaces() {
  return Ps_BodyBSplinePrep::SubsetFaceSurfaces(GetTag());
}

// Nothing is cached in this method: each call asks for the envelope again.
Gk_EnvelopeHandle Ps_BodyTag::GetEnvelope() const {
  return Ps_BodyEnvelope::GetEnvelope(GetTag());
}
