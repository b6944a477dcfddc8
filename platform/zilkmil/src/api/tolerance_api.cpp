// ZILKMIL tolerance reset of one edge: the adapter measures the gap between the edge's curve and
// its pcurves; within the session precision the edge becomes accurate again (tolerance 0).
#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "occt/conversion.h"
#include "record/result_codes.h"
#include "store/topology_records.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

namespace {

// Reset outcomes (*status): 0 made accurate, 1 its geometry needs a tolerance (left as it was).
constexpr int kResetDone = 0;
constexpr int kResetGeometryApart = 1;

// The length of one edge of a record (a wire of that edge alone).
bool EdgeLength(const record::BodyData& body, int edge_index, double& length) {
  record::BodyData wire;
  wire.type = record::BodyType::kWire;
  wire.vertices = body.vertices;
  wire.edges.push_back(body.edges[edge_index]);
  wire.regions.resize(1);
  wire.regions[0].shells.resize(1);
  wire.regions[0].shells[0].wire_edges.push_back(0);
  occt::MassProps props;
  if (occt::ComputeMassProps(wire, 0.0, props) != record::Status::kOk) return false;
  length = props.length;
  return true;
}

}  // namespace

ZILKMILResult ZILKMILEdgeResetTolerance(int edge, int* status) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (!status) return kResultBadArgument;
  *status = kResetGeometryApart;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData body;
    if (ZILKMILResult r = api::ReadOwner<store::Edge>(s->store, edge, body)) return r;
    const int index = api::EdgeIndex(body, edge);
    if (s->store.Get<store::Edge>(edge)->tolerance == 0.0) {
      *status = kResetDone;  // accurate already
      return kResultOk;
    }
    record::BodyResult measured;
    if (record::Status st = occt::ResetTolerances(body, measured); st != record::Status::kOk)
      return record::ToResult(st);
    const double needed = measured.body.edges[static_cast<size_t>(index)].tolerance;
    if (needed > occt::kDefaultTolerance * (1.0 + 1e-9)) {
      // A tolerance that would swallow the edge (half its length or more) is refused outright.
      double length = 0.0;
      if (EdgeLength(body, index, length) && needed >= 0.5 * length)
        return kResultToleranceTooLarge;
      return kResultOk;  // the geometry really is apart: the tolerance stays
    }
    s->store.Edit<store::Edge>(edge)->tolerance = 0.0;
    *status = kResetDone;
    return kResultOk;
  });
}
