// ZILKMIL removal of redundant topology, written back through the bridge.
#include "api/algorithm_support.h"
#include "occt/redundant_topology.h"
#include "occt/result_codes.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

ZILKMILResult ZILKMILDeleteRedundantTplgy(int body) {
  ZILKMIL_ENTRY();
  ZILKMIL_SESSION(s);
  return api::Protected([&]() -> ZILKMILResult {
    occt::BodyData data;
    if (ZILKMILResult r = bridge::ReadBody(s->store, body, data)) return r;
    occt::BodyResult result;
    if (occt::Status st = occt::DeleteRedundantTopology(data, result); st != occt::Status::kOk)
      return occt::ToResult(st);
    return bridge::WriteBody(s->store, result, {body}, nullptr);
  });
}
