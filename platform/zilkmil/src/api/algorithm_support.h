// Shared steps of the modelling-algorithm functions: finding a topology entity's body in its
// record, and the exception boundary of calls that write through the bridge.
#pragma once

#include <vector>

#include "api/api_support.h"
#include "bridge/body_bridge.h"
#include "record/body_result.h"
#include "zilkmil/zilkmil_options.h"

namespace zilkmil::api {

// Index of the entity with `tag` in the record's faces / edges, -1 when absent.
int FaceIndex(const record::BodyData& body, int tag);
int EdgeIndex(const record::BodyData& body, int tag);

// Reads the body owning a face or edge (its `body` field); 63 for a dead tag, 41 for another kind.
template <class T>
[[nodiscard]] ZILKMILResult ReadOwner(const store::Store& store, int tag, record::BodyData& body);

// A sheet record of one face of the body: the face with only the edges and vertices it uses, so
// that the engine builds that face alone rather than the whole body (a question asked face by
// face over a large body would otherwise build the body once per face).
record::BodyData OneFaceRecord(const record::BodyData& body, int face_index);

// A track of what became of input tags: splits, merges and deletions of the result's events.
void FillTrack(const record::BodyResult& result, const bridge::WrittenBody& written,
               ZILKMILTplgyTrack* track);

// Runs fn, turning an escaping exception into 190 (and the rollback signal for the caller).
template <class Fn>
ZILKMILResult Protected(Fn&& fn) {
  try {
    return fn();
  } catch (...) {
    core::NoteFailure();
    return kResultInternalError;
  }
}

}  // namespace zilkmil::api
