// ZILKMIL attributes functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_attributes.h"

using namespace zilkmil;

ZILKMILResult ZILKMILCreateAttribDef(const ZILKMILAttribDefnDef* /*description*/, int* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateAttribDef_2(const ZILKMILAttribDef2ndDef* /*description*/,
                                       int* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetAttribDefByName(const char* /*name*/, int* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILGetAttribDef(int /*def*/, ZILKMILAttribDefnDef* /*description*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPartGetAllAttribDefs(int /*entity*/, int* /*n*/, int** /*defs*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEntityCanOwnAttribDefn(int /*entity*/, int /*def*/,
                                            ZILKMILLogical* /*can_own*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribDefRegisterCallbacks(
    int /*def*/, const ZILKMILAttribDefCallbackFunctions* /*functions*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribDefRegisterCB(int /*def*/,
                                         const ZILKMILAttribDefCallbackFunctions* /*functions*/,
                                         const ZILKMILAttDefRegisterCB* /*options*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribDefSetCallbacksFlags(int /*def*/,
                                                const ZILKMILAttribDefCallbackFlags* /*flags*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILCreateEmptyAttrib(int /*owner*/, int /*def*/, int* /*attrib*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEntityGetFirstAttrib(int /*owner*/, int /*def*/, int* /*attrib*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEntityGetAttribs(int /*owner*/, int /*def*/, int* /*n*/, int** /*attribs*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILEntityDeleteAttribs(int /*owner*/, int /*def*/, int* /*n_deleted*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetAttribDef(int /*attrib*/, int* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetIntegers(int /*attrib*/, int /*field*/, int /*n*/,
                                       const int* /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetDoubles(int /*attrib*/, int /*field*/, int /*n*/,
                                      const double* /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetString(int /*attrib*/, int /*field*/, const char* /*text*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetUniCodeString(int /*attrib*/, int /*field*/,
                                            const char16_t* /*text*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetVector(int /*attrib*/, int /*field*/, int /*n*/,
                                     const ZILKMILVector* /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetAxes(int /*attrib*/, int /*field*/, int /*n*/,
                                   const ZILKMILSingleAxisDef* /*axes*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribSetPointers(int /*attrib*/, int /*field*/, int /*n*/,
                                       void* const* /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetIntegers(int /*attrib*/, int /*field*/, int* /*n*/,
                                       int** /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetIthInteger(int /*attrib*/, int /*field*/, int /*index*/,
                                         int* /*value*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetDoubles(int /*attrib*/, int /*field*/, int* /*n*/,
                                      double** /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetIthDouble(int /*attrib*/, int /*field*/, int /*index*/,
                                        double* /*value*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetString(int /*attrib*/, int /*field*/, char** /*text*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetUniCodeString(int /*attrib*/, int /*field*/, char16_t** /*text*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetVectors(int /*attrib*/, int /*field*/, int* /*n*/,
                                      ZILKMILVector** /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetIthVector(int /*attrib*/, int /*field*/, int /*index*/,
                                        ZILKMILVector* /*value*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetAxes(int /*attrib*/, int /*field*/, int* /*n*/,
                                   ZILKMILSingleAxisDef** /*axes*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAttribGetPointers(int /*attrib*/, int /*field*/, int* /*n*/,
                                       void*** /*values*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
