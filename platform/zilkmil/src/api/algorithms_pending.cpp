// ZILKMIL algorithms functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_algorithms.h"

using namespace zilkmil;

ZILKMILResult ZILKMILMenden(int /*n*/, const int* /*edges*/, int* /*n_edges*/, int** /*edges_out*/,
                            int* /*n_vertices*/, int** /*vertices_out*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodySimplifyGeometry(int /*body*/, ZILKMILLogical /*local*/,
                                          int* /*n_replaced*/, int** /*replaced*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceSetApprox(int /*n*/, const int* /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceUnsetApprox(int /*n*/, const int* /*faces*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILRegionImprintCurveOn(int /*region*/, int /*curve*/,
                                          ZILKMILDomain /*interval*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
