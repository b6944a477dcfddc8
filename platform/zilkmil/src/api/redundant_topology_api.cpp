// ZILKMIL removal of redundant topology, written back through the bridge.
#include "api/algorithm_support.h"
#include "occt/body_algorithms.h"
#include "record/result_codes.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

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
