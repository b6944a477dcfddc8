// ZILKMIL topology functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_topology.h"

using namespace zilkmil;

ZILKMILResult ZILKMILCoedgeGetGeom(int /*coedge*/, ZILKMILLogical /*want_ends*/, int* /*curve*/,
                                   int* /*curve_class*/, ZILKMILVector* /*start*/,
                                   ZILKMILVector* /*end*/, ZILKMILDomain* /*interval*/,
                                   ZILKMILLogical* /*sense*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetGeometry(int /*edge*/, ZILKMILLogical /*want_ends*/, int* /*curve*/,
                                     int* /*curve_class*/, ZILKMILVector* /*start*/,
                                     ZILKMILVector* /*end*/, ZILKMILDomain* /*interval*/,
                                     ZILKMILLogical* /*sense*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeGetDomain(int /*edge*/, ZILKMILDomain* /*interval*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEdgeContainsVector(int /*edge*/, ZILKMILVector /*position*/, int* /*entity*/) {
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
