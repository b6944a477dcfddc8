/*
 * Each STEP entry point here leaves its document argument untouched, null included, and returns a
 * default-constructed ZILPResult.
 */
#include "xgeneric/zilkgenericpostprocessutils.h"
ZILPResult ZILKGenericPostprocessUtils::PostProcessStepBrep(Ps_DocumentTag*) {
  return ZILPResult();
}
ZILPResult ZILKGenericPostprocessUtils::PostProcessStepDocument(Ps_DocumentTag*) {
  return ZILPResult();
}
ZILPResult ZILKGenericPostprocessUtils::PostProcessStepAssembly(Ps_DocumentTag*) {
  return ZILPResult();
}
