// ZILKMIL removal of redundant topology, written back through the bridge.
#include <vector>

#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

// The engine works on a record read from the store and puts its answer in a separate result. The
// store changes only in the final write, so a failed read or a refusal by the engine leaves the
// body as it was.
ZILKMILResult ZILKMILDeleteRedundantTplgy(int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    record::BodyResult result;
    if (record::Status st = occt::DeleteRedundantTopology(data, result); st != record::Status::kOk)
      return record::ToResult(st);
    return bridge::WriteBody(s->store, result, {body}, nullptr);
  });
}

// Same read, compute and write sequence as above, with the work limited to the given faces.
ZILKMILResult ZILKMILDeleteRedundantTplgyOfFaces(int body, int n, const int* faces) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  if (n < 0 || (n > 0 && faces == nullptr)) return kResultBadArgument;
  return api::Protected([&]() -> ZILKMILResult {
    record::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    record::BodyResult result;
    // With n of 0 this list is empty and faces may be null. The engine is still called and its
    // result written back.
    const std::vector<int> region(faces, faces + n);
    if (record::Status st = occt::DeleteRedundantTopologyOfFaces(data, region, result);
        st != record::Status::kOk)
      return record::ToResult(st);
    return bridge::WriteBody(s->store, result, {body}, nullptr);
  });
}
