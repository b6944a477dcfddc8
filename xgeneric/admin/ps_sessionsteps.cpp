// The steps of the modules above the session object: attribute callbacks and definitions, the
// registered options and the layer statics shared by all documents.
#include "admin/ps_sessionsteps.h"

#include "tplgy/ps_documenttag.h"
#include "util/ps_attalias.h"
#include "util/ps_attcolor.h"
#include "util/ps_attconvunit.h"
#include "util/ps_attent.h"
#include "util/ps_attfaceid.h"
#include "util/ps_attgrouptype.h"
#include "util/ps_attgs.h"
#include "util/ps_attid.h"
#include "util/ps_attlayer.h"
#include "util/ps_attlinetype.h"
#include "util/ps_attmark.h"
#include "util/ps_attmockupsolid.h"
#include "util/ps_attname.h"
#include "util/ps_attpick.h"
#include "util/ps_attpointer.h"
#include "util/ps_attpstag.h"
#include "util/ps_attshow.h"
#include "util/ps_attstoragepath.h"
#include "util/ps_attstring.h"
#include "util/ps_attsuppressed.h"
#include "util/ps_attthickness.h"
#include "util/ps_attwcs.h"
#include "util/ps_optiondoc.h"
#include "util/zilkgenericassemblycutattrib.h"
#include "util/zilkgenericattmaterial.h"
#include "util/zilkgenericattpartdefinition.h"
#include "util/zilkgenericattribcallbacksupport.h"

namespace {

void Opened() {
  ZILKGenericAttribCallbackSupport::Init();
  Ps_Attmark::Init();
  Ps_DocumentTag::ClearLayerStore(true);
}

void Started() {
  Ps_OptionDoc::RegisterOptions();
}

// Every attribute-definition singleton is released, in a fixed order, so that the next session
// finds or registers its definition again. The manufacturing and PMI classes join this list in
// their fixed places; the material, which the fixed order leaves out, comes last (without it a
// material written after a new start would go to a definition of the ended session).
void Closing() {
  Ps_AttEnt::Clear();
  Ps_AttColor::Clear();
  Ps_AttConvUnit::Clear();
  Ps_AttFaceID::Clear();
  Ps_AttId::Clear();
  Ps_AttLayer::Clear();
  Ps_AttLineType::Clear();
  Ps_Attmark::DestroyOwnedObjects();
  Ps_Attmark::Clear();
  Ps_AttName::Clear();
  Ps_AttPick::Clear();
  Ps_AttPointer::Clear();
  Ps_AttShow::Clear();
  Ps_AttSuppressed::Clear();
  Ps_AttThickness::Clear();
  Ps_AttGSLayer::Clear();
  Ps_AttGSLineType::Clear();
  Ps_AttGSPick::Clear();
  Ps_AttGSShow::Clear();
  Ps_AttGSThickness::Clear();
  Ps_AttMockupSolid::Clear();
  Ps_AttAlias::Clear();
  ZILKGenericAttPartDefinition::Clear();
  Ps_AttString::Clear();
  ZILKGenericAttUnicodeName::Clear();
  Ps_AttGroupType::Clear();
  Ps_AttPsTag::Clear();
  Ps_AttWcs::Clear();
  ZILKGenericAssemblyCutToolAttrib::Clear();
  ZILKGenericAssemblyCutFeatureAttrib::Clear();
  Ps_AttStoragePath::Clear();
  Ps_AttUnicodeAlias::Clear();
  Ps_AttUnicodeString::Clear();
  Ps_AttUniCodeId::Clear();
  ZILKGenericAttMaterial::Clear();
}

void MileStonesDeleted() {
  Ps_DocumentTag::ClearLayerStore(false);
}

}  // namespace

const Ps_SessionSteps& ConnectorSessionSteps() {
  static const Ps_SessionSteps steps{&Opened, &Started, &Closing, &MileStonesDeleted};
  return steps;
}
