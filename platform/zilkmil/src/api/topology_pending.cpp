// ZILKMIL topology functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

ZILKMILResult ZILKMILLoopRemoveFromSheet(int /*n*/, const int* /*loops*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyExtractManifoldBodies(int /*body*/, int* /*n*/, int** /*bodies*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyUnhookFaces(int /*n*/, const int* /*faces*/, int /*repair_1*/,
                                     int /*repair_2*/, ZILKMILLogical /*heal*/, int* /*n_a*/,
                                     int** /*bodies_a*/, int** /*states_a*/, int* /*n_b*/,
                                     int** /*bodies_b*/, int** /*states_b*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFaceUnslit(int /*face*/, int /*edge*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILBodyDeleteRubberFaces(int /*body*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
