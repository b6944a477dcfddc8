// ZILKMIL assemblies functions not built yet: each answers kResultNotImplemented (never success).
#include "core/api_entry.h"
#include "zilkmil/zilkmil_assemblies.h"

using namespace zilkmil;

ZILKMILResult ZILKMILCreateEmptyAssembly(int* /*assembly*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILInstanceCreate(const ZILKMILInstanceDef* /*def*/, int* /*instance*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILInstanceGetData(int /*instance*/, ZILKMILInstanceDef* /*def*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILInstanceReplacePart(int /*instance*/, int /*part*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAssemblyGetInstances(int /*assembly*/, int* /*n*/, int** /*instances*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILAssemblyGetParts(int /*assembly*/, int* /*n*/, int** /*parts*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILPartGetReferringInstances(int /*part*/, int* /*n*/, int** /*instances*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILTransformAssembly(int /*assembly*/, int /*transform*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}

ZILKMILResult ZILKMILFlattenAssembly(int /*assembly*/, int* /*flat*/) {
  ZILKMIL_ENTRY();
  return kResultNotImplemented;
}
