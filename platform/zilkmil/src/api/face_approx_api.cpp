// ZILKMIL approximation setting of faces: a count per face, raised by a set and lowered by an
// unset, kept in the store (a milestone goto restores it). While it is above 0, the face's
// geometry queries (curve intersection, containment) work on a B-spline approximation of a
// procedural surface (offset, spun, swept) instead of the exact surface.
#include <vector>

#include "api/algorithm_support.h"
#include "api/face_approx.h"
#include "occt/geometry.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

namespace {

// Every tag must name a live face; nothing is changed otherwise.
ZILKMILResult CheckFaces(const store::Store& store, int n, const int* faces) {
  if (n < 0 || (n > 0 && !faces)) return kResultBadArgument;
  for (int i = 0; i < n; ++i)
    if (!store.Get<store::Face>(faces[i]))
      return store.IsLive(faces[i]) ? kResultWrongEntityType : kResultNotAnEntity;
  return kResultOk;
}

}  // namespace

namespace zilkmil::api {

ZILKMILResult UseFaceApprox(const store::Store& store, record::BodyData& body, int face) {
  const store::Face* f = store.Get<store::Face>(face);
  if (!f || f->approx <= 0) return kResultOk;
  // A surface the approximator cannot fit within its tolerance is asked exactly: the setting
  // chooses how the question is answered, not whether.
  const record::Status st = occt::ApproximateFaceSurface(body, FaceIndex(body, face));
  if (st == record::Status::kToleranceNotMet || st == record::Status::kAlgorithmFailed)
    return kResultOk;
  return record::ToResult(st);
}

}  // namespace zilkmil::api

ZILKMILResult ZILKMILFaceSetApprox(int n, const int* faces) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (ZILKMILResult r = CheckFaces(s->store, n, faces)) return r;
  for (int i = 0; i < n; ++i) ++s->store.Edit<store::Face>(faces[i])->approx;
  return kResultOk;
}

// An unset without a set outstanding (a copy of the healer's working object unsets the face
// its original set) leaves the face unset: the count never goes below 0.
ZILKMILResult ZILKMILFaceUnsetApprox(int n, const int* faces) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (ZILKMILResult r = CheckFaces(s->store, n, faces)) return r;
  for (int i = 0; i < n; ++i)
    if (s->store.Get<store::Face>(faces[i])->approx > 0)
      --s->store.Edit<store::Face>(faces[i])->approx;
  return kResultOk;
}
