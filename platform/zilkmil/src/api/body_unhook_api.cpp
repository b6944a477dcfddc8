// ZILKMIL face unhooking and manifold extraction: faces lifted out of their body into bodies of
// their own, tags kept.
#include <algorithm>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/body_record_edit.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "topology/disjoin.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

namespace {

// 1 when the body's own topology check finds a fault other than an inside-out solid (which the
// caller can mend by reversing the body), else 0.
int LocalCheckState(const store::Store& store, int body) {
  record::BodyData data;
  // A body that can't be read, or whose check fails to run, counts as faulty.
  if (bridge::ReadBody(store, body, data) != kResultOk) return 1;
  occt::CheckOptions options;
  options.max_faults = 100;
  std::vector<record::Fault> faults;
  if (occt::CheckBody(data, options, faults) != record::Status::kOk) return 1;
  // Bad-orientation faults are passed over in the same way as inside-out ones.
  for (const record::Fault& f : faults)
    if (f.kind != record::FaultKind::kInsideOut && f.kind != record::FaultKind::kBadOrientation)
      return 1;
  return 0;
}

}  // namespace

// The list "a" receives what remains of the body, and "b" the pieces lifted out of it. The unnamed
// repair and heal arguments have no effect.
ZILKMILResult ZILKMILBodyUnhookFaces(int n, const int* faces, int /*repair_1*/, int /*repair_2*/,
                                     ZILKMILLogical /*heal*/, int* n_a, int** bodies_a,
                                     int** states_a, int* n_b, int** bodies_b, int** states_b) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 1 || !faces || !n_a || !bodies_a || !states_a || !n_b || !bodies_b || !states_b)
    return kResultBadArgument;
  std::vector<int> lifted;
  int body = 0;
  // Every face is checked before anything is changed, so one bad tag refuses the whole call and
  // leaves the body as it was.
  for (int i = 0; i < n; ++i) {
    const store::Face* f = s->store.Get<store::Face>(faces[i]);
    if (!f) return s->store.IsLive(faces[i]) ? kResultWrongEntityType : kResultNotAnEntity;
    if (body && f->body != body) return kResultBadArgument;  // faces of one body only
    body = f->body;
    // Repeated faces are kept once: {5, 5, 7} lifts 5 and 7.
    if (std::find(lifted.begin(), lifted.end(), faces[i]) == lifted.end())
      lifted.push_back(faces[i]);
  }
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyResult result;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, result.body)) return r;
    std::vector<int> indices;
    // Tags are turned into indices while the record is still as it was read, before LiftFaces
    // alters it.
    for (int tag : lifted) indices.push_back(api::FaceIndex(result.body, tag));
    record::LiftFaces(result.body, indices);
    // The lifted record must be back in the store first, because DisjoinLifted works on the stored
    // body.
    if (ZILKMILResult r = bridge::WriteBody(s->store, result, {body}, nullptr)) return r;
    int rest = 0;
    const std::vector<int> pieces = topology::DisjoinLifted(s->store, body, lifted, &rest);
    std::vector<int> a, b, sa, sb;
    for (int piece : pieces) {
      // Each piece and its state go to matching lists, so states_a[i] belongs to bodies_a[i], and
      // likewise for "b".
      const bool is_rest = piece == rest;
      (is_rest ? a : b).push_back(piece);
      (is_rest ? sa : sb).push_back(LocalCheckState(s->store, piece));
    }
    core::OutputList(a, n_a, bodies_a);
    // Sets n_a a second time, to the same number, since both lists grew together.
    core::OutputList(sa, n_a, states_a);
    core::OutputList(b, n_b, bodies_b);
    core::OutputList(sb, n_b, states_b);
    return kResultOk;
  });
}

ZILKMILResult ZILKMILBodyExtractManifoldBodies(int body, int* n, int** bodies) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n || !bodies) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyResult result;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, result.body)) return r;
    const std::vector<std::vector<int>> groups = record::ManifoldFaceGroups(result.body);
    // Group 0 stays where it is and the others are lifted, one call each: three groups mean two
    // lifts.
    for (size_t g = 1; g < groups.size(); ++g) record::LiftFaces(result.body, groups[g]);
    record::SeparateWires(result.body);
    record::SettleRegions(result.body);
    if (ZILKMILResult r = bridge::WriteBody(s->store, result, {body}, nullptr)) return r;
    // The split into separate bodies happens in the store, so it has to follow WriteBody.
    core::OutputList(topology::Disjoin(s->store, body), n, bodies);
    return kResultOk;
  });
}
