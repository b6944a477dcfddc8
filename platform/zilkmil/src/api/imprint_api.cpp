// ZILKMIL face imprints and splits: the adapter's imprint on the body's record, written back
// (the largest piece of a split face keeps its tag and attributes; the other pieces are new and
// receive copies of the attributes).
#include <algorithm>

#include "api/algorithm_support.h"
#include "core/session.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

namespace {

// Writes the imprint over the face's body and hands out its faces and new edges.
ZILKMILResult WriteImprint(store::Store& store, const occt::ImprintOutcome& outcome, int* n_faces,
                           int** faces, int* n_edges, int** edges) {
  bridge::WrittenBody written;
  if (ZILKMILResult r =
          bridge::WriteBody(store, outcome.result, {outcome.result.body.tag}, &written))
    return r;
  // Each entity once (the adapter names an edge from both of its faces).
  std::vector<int> face_tags, edge_tags;
  auto add = [](std::vector<int>& list, int tag) {
    if (std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(tag);
  };
  for (int i : outcome.faces) add(face_tags, written.faces[i]);
  for (int i : outcome.new_edges) add(edge_tags, written.edges[i]);
  core::OutputList(face_tags, n_faces, faces);
  core::OutputList(edge_tags, n_edges, edges);
  return kResultOk;
}

// An imprint or split cuts nothing away: a result whose pieces do not cover the face's area is
// refused like any result the write-back rule refuses: 148, the store untouched.
ZILKMILResult CheckAreaKept(const record::BodyData& body, int face_index,
                            const occt::ImprintOutcome& outcome) {
  bool kept = false;
  if (ZILKMILResult r = record::ToResult(occt::FaceAreaKept(body, face_index, outcome, kept)))
    return r;
  if (kept) return kResultOk;
  if (core::Session* s = core::CurrentSession()) s->refused_faults.clear();
  return kResultInvalidResult;
}

}  // namespace

ZILKMILResult ZILKMILFaceImprintCurve(int face, int curve, ZILKMILDomain interval, int* n_faces,
                                      int** faces, int* n_edges, int** edges) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n_faces || !faces || !n_edges || !edges) return kResultBadArgument;
  *n_faces = *n_edges = 0;
  *faces = *edges = nullptr;
  const store::Curve* c = s->store.Get<store::Curve>(curve);
  if (!c) return s->store.IsLive(curve) ? kResultWrongEntityType : kResultNotAnEntity;
  if (interval.low > interval.high) return kResultIntervalReversed;
  const CurveRef geom = c->geom;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData body;
    if (ZILKMILResult r = api::ReadOwner<store::Face>(s->store, face, body)) return r;
    occt::ImprintOutcome outcome;
    const record::Status st = occt::ImprintCurveOnFace(body, api::FaceIndex(body, face), geom,
                                                       interval.low, interval.high, outcome);
    if (st != record::Status::kOk) return record::ToResult(st);
    if (ZILKMILResult r = CheckAreaKept(body, api::FaceIndex(body, face), outcome)) return r;
    return WriteImprint(s->store, outcome, n_faces, faces, n_edges, edges);
  });
}

ZILKMILResult ZILKMILFaceSplitAtParam(int face, double parameter, int direction,
                                      const ZILKMILFaceSplitAtParamOpt* /*options*/, int* n_edges,
                                      int** edges, int* n_faces, int** faces) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n_faces || !faces || !n_edges || !edges || (direction != 0 && direction != 1))
    return kResultBadArgument;
  *n_faces = *n_edges = 0;
  *faces = *edges = nullptr;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData body;
    if (ZILKMILResult r = api::ReadOwner<store::Face>(s->store, face, body)) return r;
    occt::ImprintOutcome outcome;
    const record::Status st = occt::SplitFaceAtParam(body, api::FaceIndex(body, face),
                                                     direction == 0, parameter, outcome);
    if (st != record::Status::kOk) return record::ToResult(st);
    if (ZILKMILResult r = CheckAreaKept(body, api::FaceIndex(body, face), outcome)) return r;
    return WriteImprint(s->store, outcome, n_faces, faces, n_edges, edges);
  });
}
