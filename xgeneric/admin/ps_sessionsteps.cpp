// The steps of the modules above the session object: attribute callbacks and definitions, the
// registered options and the layer statics shared by all documents.
#include "admin/ps_sessionsteps.h"

#include "tplgy/document/ps_documenttag.h"
#include "tplgy/healing/ps_healingseam.h"
#include "trim/ps_trimseams.h"
#include "util/attributes/ps_attalias.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attconvunit.h"
#include "util/attributes/ps_attent.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attgrouptype.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attid.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attmark.h"
#include "util/attributes/ps_attmockupsolid.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attpmitextheight.h"
#include "util/attributes/ps_attpointer.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attstoragepath.h"
#include "util/attributes/ps_attstring.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_attwcs.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "util/attributes/zilkgenericattmaterial.h"
#include "util/attributes/zilkgenericattpartdefinition.h"
#include "util/attributes/zilkgenericattribcallbacksupport.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "util/ps_optiondoc.h"
#include "xgeneric/ps_attmfg.h"
#include "xgeneric/ps_attpmi.h"

namespace {

void Opened() {
  ZILKGenericAttribCallbackSupport::Init();
  Ps_Attmark::Init();
  Ps_DocumentTag::ClearLayerStore(true);
  Ps_HealingSeam::InstallBodyHealer();
}

void Started() {
  Ps_OptionDoc::RegisterOptions();
  Ps_InstallTrimSeams();
}

// Every attribute-definition singleton is released, in a fixed order, so that the next session
// finds or registers its definition again. Classes the fixed order leaves out are released too,
// each beside its kin (without it a value written after a new start would go to a definition of
// the ended session): the hole depth among the hole values, the PMI text's height after the text,
// and the material last. The two manufacturing flags live for the process and follow the session
// by themselves.
void Closing() {
  // The translation partition and the partition before it are this session's.
  ZILKGenericPartitionMgr::GetInstance().EndSession();
  Ps_HealingSeam::UninstallBodyHealer();
  Ps_RemoveTrimSeams();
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
  Ps_AttMfgType::Clear();
  Ps_AttGroupType::Clear();
  Ps_AttPsTag::Clear();
  Ps_AttHoleTopFace::Clear();
  Ps_AttManfEntity::Clear();
  Ps_AttHoleDiameter::Clear();
  Ps_AttHoleDepth::Clear();
  Ps_AttHoleTipAngle::Clear();
  Ps_AttHoleDiaMaxTol::Clear();
  Ps_AttHoleDiaMinTol::Clear();
  Ps_AttHolePosition::Clear();
  Ps_AttHoleDirection::Clear();
  Ps_AttHoleTaperAngle::Clear();
  Ps_AttHoleCBDiameter::Clear();
  Ps_AttHoleCBDepth::Clear();
  Ps_AttHoleCBDiaMaxTol::Clear();
  Ps_AttHoleCBDiaMinTol::Clear();
  Ps_AttHoleCSDiameter::Clear();
  Ps_AttHoleCSTaperAngle::Clear();
  Ps_AttHoleCSDiaMaxTol::Clear();
  Ps_AttHoleCSDiaMinTol::Clear();
  Ps_AttHoleCDDiameter1::Clear();
  Ps_AttHoleCDDiameter2::Clear();
  Ps_AttHoleCDDepth::Clear();
  Ps_AttHoleCDTaperAngle::Clear();
  Ps_AttHoleCDDiaMaxTol::Clear();
  Ps_AttHoleCDDiaMinTol::Clear();
  Ps_AttHoleThreadType::Clear();
  Ps_AttHoleThreadDiameter::Clear();
  Ps_AttHoleThreadPitch::Clear();
  Ps_AttHoleThreadDepth::Clear();
  Ps_AttHoleThreadMaxTol::Clear();
  Ps_AttHoleThreadMinTol::Clear();
  Ps_AttHoleThreadDirection::Clear();
  Ps_AttPatternAnchorPoint::Clear();
  Ps_AttRectangularPatternFirstDir::Clear();
  Ps_AttRectangularPatternSecondDir::Clear();
  Ps_AttPatternOriginalPosInFirstDir::Clear();
  Ps_AttPatternOriginalPosInSecondDir::Clear();
  Ps_AttPatternNumberOfDuplicationsInFirstDir::Clear();
  Ps_AttPatternNumberOfDuplicationsInSecondDir::Clear();
  Ps_AttPatternStepInFirstDir::Clear();
  Ps_AttPatternStepInSecondDir::Clear();
  Ps_AttCircularPatternCenterOfRotation::Clear();
  Ps_AttCircularPatternAxisOfRotation::Clear();
  Ps_AttCircularPatternInstRot::Clear();
  Ps_AttPatternFeatureOriginalHole::Clear();
  Ps_AttDatumTarget::Clear();
  Ps_AttDatum::Clear();
  Ps_AttPMIText::Clear();
  Ps_AttPMITextHeight::Clear();
  Ps_AttRoughness::Clear();
  Ps_AttDatumReference::Clear();
  Ps_AttDatumReferenceFrame::Clear();
  Ps_AttGeomTol::Clear();
  Ps_AttPMIDimension::Clear();
  Ps_AttPMILeaderPoints::Clear();
  Ps_AttPMIDisplay::Clear();
  Ps_AttWcs::Clear();
  ZILKGenericAssemblyCutToolAttrib::Clear();
  ZILKGenericAssemblyCutFeatureAttrib::Clear();
  Ps_AttNote::Clear();
  ZILKGenericFlagNotePMIAttrib::Clear();
  Ps_AttStoragePath::Clear();
  Ps_AttUnicodeAlias::Clear();
  Ps_AttUnicodeString::Clear();
  Ps_AttUniCodeId::Clear();
  ZILKGenericAttribDimensionExtremities::Clear();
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
