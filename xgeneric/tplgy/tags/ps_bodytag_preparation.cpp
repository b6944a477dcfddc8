// Body tag: the export preparations of a whole body, each carried out by the class that owns it.
#include <utility>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/tags/ps_bodybsplineprep.h"
#include "tplgy/tags/ps_bodyenvelope.h"
#include "tplgy/tags/ps_bodymerge.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_edgerepair.h"
#include "tplgy/tags/ps_periodicfacesplit.h"

// Hands each export preparation of a body to the class that carries it out: merging, periodic face
// splitting, ring edge and closed edge work, B-spline conversion and the envelope. Member
// functions pass the body's own kernel tag. The static face and body forms turn their tag pointer
// into an int first, while the merge and the single-edge calls pass pointers on as they are.
// Results come back unaltered, so a caller sees the code the working class gave, and no state is
// kept here between calls.
Ps_BodyTag* Ps_BodyTag::MergeBodies(ZILKDynamicArray<Ps_BodyTag*> bodies) {
  // The by-value list is this call's own and is not read again, so it can be moved on.
  return Ps_BodyMerge::MergeBodies(std::move(bodies));
}

ZILKMILResult Ps_BodyTag::SplitPeriodicFaces(bool force, int pieces) {
  return Ps_PeriodicFaceSplit::SplitPeriodicFaces(GetTag(), force, pieces);
}

namespace {
int FaceTagOf(const Ps_FaceTag* face) {
  return Ps_TagValue(face);
}
// The two enums are separate types, so values are matched by name and not cast; their numbers may
// then differ. Anything other than kSplitU becomes kV.
Ps_PeriodicFaceSplit::Direction SplitDirectionOf(Ps_BodyTag::SplitDirection direction) {
  return direction == Ps_BodyTag::kSplitU ? Ps_PeriodicFaceSplit::kU : Ps_PeriodicFaceSplit::kV;
}
}  // namespace

// Static, so the body comes as a pointer and goes through Ps_TagValue. The answer is a plain int,
// where the member SplitPeriodicFaces gives a ZILKMILResult.
int Ps_BodyTag::SplitPeriodicFacesOfBody(Ps_BodyTag* body, bool force, int pieces) {
  return Ps_PeriodicFaceSplit::SplitPeriodicFacesOfBody(Ps_TagValue(body), force, pieces);
}

bool Ps_BodyTag::IsSplitCandidate(Ps_FaceTag* face) {
  return Ps_PeriodicFaceSplit::IsSplitCandidate(FaceTagOf(face));
}

ZILKMILResult Ps_BodyTag::SplitPeriodicFace(Ps_FaceTag* face, bool force, int pieces, int* count,
                                            int** faces) {
  // The optional outputs go on as given, null included. A nonzero answer is not always a failure:
  // 157 means there was nothing to do.
  return Ps_PeriodicFaceSplit::SplitPeriodicFace(FaceTagOf(face), force, pieces, count, faces);
}

ZILKDynamicArray<int> Ps_BodyTag::SplitFaceInPieces(Ps_FaceTag* face, SplitDirection direction,
                                                    int pieces) {
  return Ps_PeriodicFaceSplit::SplitFaceInPieces(FaceTagOf(face), SplitDirectionOf(direction),
                                                 pieces);
}

ZILKDynamicArray<int> Ps_BodyTag::SplitFaceAtParameter(Ps_FaceTag* face, double parameter,
                                                       SplitDirection direction,
                                                       unsigned char* ok) {
  return Ps_PeriodicFaceSplit::SplitFaceAtParameter(FaceTagOf(face), parameter,
                                                    SplitDirectionOf(direction), ok);
}

ZILKDynamicArray<int> Ps_BodyTag::ImprintCurve(Ps_FaceTag* face, int curve, ZILKMILDomain interval,
                                               unsigned char* imprinted, bool check) {
  return Ps_PeriodicFaceSplit::ImprintCurve(FaceTagOf(face), curve, interval, imprinted, check);
}

ZILKMILDomain Ps_BodyTag::GetIsoCurveDomain(Ps_FaceTag* face, double parameter,
                                            SplitDirection direction, int curve) {
  return Ps_PeriodicFaceSplit::GetIsoCurveDomain(FaceTagOf(face), parameter,
                                                 SplitDirectionOf(direction), curve);
}

// Pure arithmetic on four numbers, with no tag involved. The range comes first and the bounds
// second; a swapped pair would still compile.
bool Ps_BodyTag::CrossesSeam(double rangeLow, double rangeHigh, double low, double high) {
  return Ps_PeriodicFaceSplit::CrossesSeam(rangeLow, rangeHigh, low, high);
}

int Ps_BodyTag::SplitRingEdges() {
  return Ps_EdgeRepair::SplitRingEdges(GetTag());
}

int Ps_BodyTag::SplitRingEdge(Ps_EdgeTag* edge, unsigned char* etched) {
  return Ps_EdgeRepair::SplitRingEdge(edge, etched);
}

ZILKMILResult Ps_BodyTag::RefitClosedBSplineEdge(Ps_EdgeTag* edge, unsigned char* refitted) {
  return Ps_EdgeRepair::RefitClosedBSplineEdge(edge, refitted);
}

ZILPResult Ps_BodyTag::ToBSpline(bool noSplit, bool conversion, bool classesOnly) {
  // Three bools in a row: keep their order, since the compiler would accept any other.
  return Ps_BodyBSplinePrep::ToBSpline(GetTag(), noSplit, conversion, classesOnly);
}

ZILPResult Ps_BodyTag::SubsetFaceSurfaces() {
  return Ps_BodyBSplinePrep::SubsetFaceSurfaces(GetTag());
}

Gk_EnvelopeHandle Ps_BodyTag::GetEnvelope() const {
  return Ps_BodyEnvelope::GetEnvelope(GetTag());
}
