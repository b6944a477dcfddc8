// The steps of the modules above the session object: attribute callbacks and definitions, the
// registered options and the layer statics shared by all documents.
#include "admin/ps_sessionsteps.h"

#include "tplgy/ps_documenttag.h"
#include "util/ps_attent.h"
#include "util/ps_attmark.h"
#include "util/ps_attpstag.h"
#include "util/ps_optiondoc.h"
#include "util/zilkgenericattribcallbacksupport.h"

namespace {

void ResetLayerStatics(bool resetMapAlways) {
  Ps_DocumentTag::GetLayers().Clear();
  Ps_DocumentTag::GetLayerFilters().Clear();
  ZILKHashMap<ZILKGenericLayer*, bool>* map = Ps_DocumentTag::GetLayerAttMap();
  if (resetMapAlways || map->Count() > 0) map->Clear();
}

void Opened() {
  ZILKGenericAttribCallbackSupport::Init();
  Ps_Attmark::Init();
  ResetLayerStatics(true);
}

void Started() {
  Ps_OptionDoc::RegisterOptions();
}

// Every attribute-definition singleton is released, so that the next session finds or registers
// its definition again. The definitions of the attribute classes still to come join this list in
// their fixed place.
void Closing() {
  Ps_AttEnt::Clear();
  Ps_Attmark::DestroyOwnedObjects();
  Ps_Attmark::Clear();
  Ps_AttPsTag::Clear();
}

void MileStonesDeleted() {
  ResetLayerStatics(false);
}

}  // namespace

const Ps_SessionSteps& ConnectorSessionSteps() {
  static const Ps_SessionSteps steps{&Opened, &Started, &Closing, &MileStonesDeleted};
  return steps;
}
