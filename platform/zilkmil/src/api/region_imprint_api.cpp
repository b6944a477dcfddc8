// ZILKMIL imprint of a curve on a region: on the faces that bound it (each face the curve lies on
// is split along it), or, for a region of wire edges, into the wire (the curve's edges joined to
// the wire where they meet it).
#include <cmath>
#include <vector>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "store/geometry_records.h"
#include "store/topology_records.h"
#include "topology/body_walk.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

// 157 when the curve lies on none of the region's faces (or, for a wire region, the fuse made no
// edge of it): nothing is written then.
ZILKMILResult ZILKMILRegionImprintCurveOn(int region, int curve, ZILKMILDomain interval) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  const store::Region* r = s->store.Get<store::Region>(region);
  if (!r) return s->store.IsLive(region) ? kResultWrongEntityType : kResultNotAnEntity;
  const store::Curve* c = s->store.Get<store::Curve>(curve);
  if (!c) return s->store.IsLive(curve) ? kResultWrongEntityType : kResultNotAnEntity;
  if (!std::isfinite(interval.low) || !std::isfinite(interval.high)) return kResultBadArgument;
  if (interval.low > interval.high) return kResultIntervalReversed;
  const int body = r->body;
  std::vector<int> faces;
  bool has_wire = false;
  for (int shell : r->shells) {
    for (int f : topology::ShellFaces(s->store, shell)) faces.push_back(f);
    if (const store::Shell* sh = s->store.Get<store::Shell>(shell))
      has_wire = has_wire || !sh->wire_edges.empty() || sh->acorn_vertex != 0;
  }
  if (faces.empty() && !has_wire) return kResultFailure;  // an empty region: nothing to imprint on
  const CurveRef geom = c->geom;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult res = bridge::ReadBody(s->store, body, data)) return res;
    occt::ImprintOutcome outcome;
    // The engine splits every face of the body the curve lies on; the region's faces are all the
    // body's faces but for bodies of several regions.
    const record::Status st =
        faces.empty() ? occt::ImprintCurveOnWire(data, geom, interval.low, interval.high, outcome)
                      : occt::ImprintCurveOnFace(data, api::FaceIndex(data, faces.front()), geom,
                                                 interval.low, interval.high, outcome);
    if (st != record::Status::kOk) return record::ToResult(st);
    if (outcome.new_edges.empty()) return kResultFailure;
    bridge::WrittenBody written;
    return bridge::WriteBody(s->store, outcome.result, {body}, &written);
  });
}
