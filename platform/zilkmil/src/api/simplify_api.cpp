// ZILKMIL simplification of a body's geometry: B-spline surfaces and curves that are planes,
// cylinders, cones, spheres, tori, lines or circles within a tight tolerance become those, and
// rational B-splines with equal weights non-rational; faces and edges keep their tags.
#include <vector>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

// *n_replaced counts the geometries replaced; `replaced` (may be null) lists the new surfaces,
// in face order, then the new curves, in edge order.
ZILKMILResult ZILKMILBodySimplifyGeometry(int body, ZILKMILLogical local, int* n_replaced,
                                          int** replaced) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!n_replaced) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    occt::SimplifyOutcome outcome;
    if (record::Status st = occt::SimplifyGeometry(data, local != 0, outcome);
        st != record::Status::kOk)
      return record::ToResult(st);
    std::vector<int> geometry;
    if (!outcome.faces.empty() || !outcome.edges.empty()) {
      bridge::WrittenBody written;
      if (ZILKMILResult r = bridge::WriteBody(s->store, outcome.result, {body}, &written)) return r;
      for (int i : outcome.faces)
        if (const store::Face* f = s->store.Get<store::Face>(written.faces[i]))
          geometry.push_back(f->surface);
      for (int i : outcome.edges)
        if (const store::Edge* e = s->store.Get<store::Edge>(written.edges[i]))
          geometry.push_back(e->curve);
    }
    core::OutputList(geometry, n_replaced, replaced);
    return kResultOk;
  });
}
