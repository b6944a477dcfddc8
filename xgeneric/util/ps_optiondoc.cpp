// The connector's option table: every option with its type and default, and the observables that
// carry progress and messages.
#include "util/ps_optiondoc.h"

#include <iterator>

#include "gk/gk_observabledoc.h"
#include "gk/gk_optiondoc.h"
#include "zilkbase/zilk_option_name.h"

namespace {

// Tables of constant rows describe the connector's options and observables, and one registration
// pass feeds them to the toolkit's registries. Each option row pairs a key and a default with the
// address of the static that is to receive the returned handle, so the rest of the connector
// reaches an option through that static and not through its key. Until the pass has run, the
// option statics are null. A later pass assigns the same statics again. The option count comes
// from the table sizes alone, while the fetch function asks the registry itself, so it sees what
// has really been registered.
enum class Kind { kBool, kInt, kDouble };

// One row of an option table. Rows are plain aggregates filled by position, so a new field has to
// go at the end or every row must be changed with it.
struct OptionEntry {
  // Only the pointer is stored, so the text must live as long as the table does; string literals
  // meet this.
  const wchar_t* key;
  // Decides the type in which the default reaches the registry. The same 1.0 is passed on as true
  // under kBool, as 1 under kInt and as 1.0 under kDouble, so a wrong kind compiles without
  // complaint and registers an option of another type.
  Kind kind;
  double value;        // the default (0 or 1 for a switch)
  Gk_Option** handle;  // null: registered, the handle not kept
};

// One row of the observable table. Unlike an option row it has no form for "handle not kept": the
// wrapper is written without a null test, so each row must name a real one.
struct ObservableEntry {
  const wchar_t* key;
  // Passed through to the registry as it stands. The rows use two values, 2 for the error message
  // and 3 for all the phases.
  int type;
  // Points at a static wrapper object that is assigned by value, whereas an option row points at a
  // static pointer.
  Gk_ObsWraper* wrapper;
};

// Registered first.
const OptionEntry kOptions[] = {
    {ZILKOptionName::XGeneric_MaxSewTol, Kind::kDouble, 0.01, &Ps_OptionDoc::MaxSewTol},
    {ZILKOptionName::XGeneric_MinSewTol, Kind::kDouble, 1e-06, &Ps_OptionDoc::MinSewTol},
    {ZILKOptionName::XGeneric_SewTolStep, Kind::kDouble, 10.0, &Ps_OptionDoc::SewTolStep},
    {ZILKOptionName::XGeneric_TrimSurf_Bsurf_MinTol, Kind::kDouble, 1e-06,
     &Ps_OptionDoc::TrimSurfBsurfMinTol},
    {ZILKOptionName::XGeneric_TrimSurf_Bsurf_MaxTol, Kind::kDouble, 0.0001,
     &Ps_OptionDoc::TrimSurfBsurfMaxTol},
    {ZILKOptionName::XGeneric_TrimSurf_Bsurf_SpCurveMinTol, Kind::kDouble, 1e-06,
     &Ps_OptionDoc::TrimSurfBsurfSpCurveMinTol},
    {ZILKOptionName::XGeneric_SaveVersion, Kind::kInt, 0, &Ps_OptionDoc::SaveVersion},
    {ZILKOptionName::XGeneric_SaveMode, Kind::kInt, 0, &Ps_OptionDoc::SaveMode},
    {ZILKOptionName::XGeneric_GenericFileUnitValue, Kind::kDouble, 1000.0,
     &Ps_OptionDoc::GenericFileUnitValue},
    {ZILKOptionName::XGeneric_Export_ApxSurface_MinTol, Kind::kDouble, 1e-06,
     &Ps_OptionDoc::ApproxSurfTolMin},
    {ZILKOptionName::XGeneric_Export_ApxSurface_MaxTol, Kind::kDouble, 0.001,
     &Ps_OptionDoc::ApproxSurfTolMax},
    {ZILKOptionName::XGeneric_Export_ApxSurface_IncrTol, Kind::kDouble, 10.0,
     &Ps_OptionDoc::ApproxSurfTolIncr},
    {ZILKOptionName::XGeneric_SewBody, Kind::kBool, 1.0, &Ps_OptionDoc::SewBody},
    {ZILKOptionName::XGeneric_UseOldGeometry, Kind::kBool, 1.0, &Ps_OptionDoc::UseOldGeometry},
    {ZILKOptionName::XGeneric_SplitBody, Kind::kBool, 1.0, &Ps_OptionDoc::SplitBody},
    {ZILKOptionName::XGeneric_MakeG1, Kind::kBool, 1.0, &Ps_OptionDoc::MakeG1},
    {ZILKOptionName::XGeneric_ChkSeam, Kind::kBool, 1.0, &Ps_OptionDoc::ChkSeam},
    {ZILKOptionName::XGeneric_SewBody_true_RollbackSewOnError, Kind::kBool, 1.0,
     &Ps_OptionDoc::RollbackSewOnError},
    {ZILKOptionName::XGeneric_Import_MapLumpToRegion, Kind::kBool, 1.0,
     &Ps_OptionDoc::MapLumpToRegion},
    {ZILKOptionName::XGeneric_DoMenden, Kind::kBool, 1.0, &Ps_OptionDoc::DoMenden},
    {ZILKOptionName::XGeneric_Import_Mode_Point, Kind::kBool, 1.0, &Ps_OptionDoc::ImportModePoint},
    {ZILKOptionName::XGeneric_SplitinBothParams, Kind::kBool, 1.0,
     &Ps_OptionDoc::SplitinBothParams},
    {ZILKOptionName::XGeneric_ClubWireBodies, Kind::kBool, 1.0, &Ps_OptionDoc::ClubWireBodies},
    {ZILKOptionName::XGeneric_SplitAnalytics_XOrvo, Kind::kBool, 1.0,
     &Ps_OptionDoc::SplitAnalyticsOrvo},
    {ZILKOptionName::XGeneric_DoHealing, Kind::kBool, 1.0, &Ps_OptionDoc::DoHealing},
    {ZILKOptionName::XGeneric_SplitRingEdge, Kind::kBool, 1.0, &Ps_OptionDoc::SplitRingEdge},
    {ZILKOptionName::XGeneric_ChkImprintCrvInterSection, Kind::kBool, 1.0,
     &Ps_OptionDoc::ChkImprintCrvInterSection},
    {L"/XGeneric/TransferWorkPlanes", Kind::kBool, 1.0, &Ps_OptionDoc::TransferWorkPlanes},
    {L"/XGeneric/SplitPeriodic", Kind::kBool, 1.0, &Ps_OptionDoc::SplitPeriodic},
    {L"/XGeneric/UseGenericPCurves", Kind::kBool, 1.0, &Ps_OptionDoc::UseGenericPCurves},
    {L"/XGeneric/SplitenOnWire", Kind::kBool, 1.0, &Ps_OptionDoc::SplitenOnWire},
    {L"/XGeneric/DoDoublePoleSetting", Kind::kBool, 1.0, &Ps_OptionDoc::DoDoublePoleSetting},
    {L"/XGeneric/UseAnalyticInPStoV5", Kind::kBool, 1.0, &Ps_OptionDoc::UseAnalyticInPStoV5},
    {L"TranslateAssemblyFeatures", Kind::kBool, 1.0, &Ps_OptionDoc::TranslateAssemblyFeatures},
    {ZILKOptionName::XGeneric_TrimSurf_Bsurf, Kind::kBool, 0.0, &Ps_OptionDoc::TrimSurfBsurf},
    {ZILKOptionName::XGeneric_TrimSurf_Bsurf_NonRational, Kind::kBool, 0.0,
     &Ps_OptionDoc::TrimSurfBsurfNonRational},
    {ZILKOptionName::XGeneric_UseNativeRegion, Kind::kBool, 0.0, &Ps_OptionDoc::UseNativeRegion},
    {ZILKOptionName::XGeneric_CheckContourGeom, Kind::kBool, 0.0, &Ps_OptionDoc::CheckContourGeom},
    {ZILKOptionName::XGeneric_SplitSheetForExclusiveLoops, Kind::kBool, 0.0,
     &Ps_OptionDoc::SplitSheetForExclusiveLoops},
    {ZILKOptionName::XGeneric_CureSpikes, Kind::kBool, 0.0, &Ps_OptionDoc::CureSpikes},
    {ZILKOptionName::XGeneric_PCurvesForAnalyticSurf, Kind::kBool, 0.0,
     &Ps_OptionDoc::PCurvesForAnalyticSurf},
    {ZILKOptionName::XGeneric_HealByLoftingSurf, Kind::kBool, 0.0,
     &Ps_OptionDoc::HealByLoftingSurf},
    {ZILKOptionName::XGeneric_ResolveContainment, Kind::kBool, 0.0,
     &Ps_OptionDoc::ResolveContainment},
    {ZILKOptionName::XGeneric_FixSurfDegenracy, Kind::kBool, 0.0, &Ps_OptionDoc::FixSurfDegenracy},
    {ZILKOptionName::XGeneric_FixCurveDegenracy, Kind::kBool, 0.0,
     &Ps_OptionDoc::FixCurveDegenracy},
    {ZILKOptionName::XGeneric_HealByMakeG1Surf, Kind::kBool, 0.0, &Ps_OptionDoc::HealByMakeG1Surf},
    {ZILKOptionName::XGeneric_CheckForHoleLoops, Kind::kBool, 0.0,
     &Ps_OptionDoc::CheckForHoleLoops},
    {ZILKOptionName::XGeneric_ConvertToSpline, Kind::kBool, 0.0, &Ps_OptionDoc::ConvertToSpline},
    {ZILKOptionName::XGeneric_ConvertToSpline_true_SplineAsRational, Kind::kBool, 0.0,
     &Ps_OptionDoc::SplineAsRational},
    {ZILKOptionName::XGeneric_Export_Surface_OffsetAsApproximate, Kind::kBool, 0.0,
     &Ps_OptionDoc::OffsetAsApproximate},
    {ZILKOptionName::XGeneric_Export_Surface_PlaneAsApproximate, Kind::kBool, 0.0,
     &Ps_OptionDoc::PlaneAsApproximate},
    {ZILKOptionName::XGeneric_Export_Surface_SpunAsApproximate, Kind::kBool, 0.0,
     &Ps_OptionDoc::SpunAsApproximate},
    {ZILKOptionName::XGeneric_Export_Surface_SweepAsApproximate, Kind::kBool, 0.0,
     &Ps_OptionDoc::SweepAsApproximate},
    {ZILKOptionName::XGeneric_Export_ApxSurface_ApproximatedOnly, Kind::kBool, 0.0,
     &Ps_OptionDoc::ApproximatedOnly},
    {ZILKOptionName::XGeneric_Import_Preprocess_Split_PropEdge, Kind::kBool, 0.0,
     &Ps_OptionDoc::AddPropEdge},
    {ZILKOptionName::XGeneric_SewingTolerances_FromFaceAreas, Kind::kBool, 0.0,
     &Ps_OptionDoc::SewingTolerancesFromFaceAreas},
    {ZILKOptionName::XGeneric_RemoveSliverSheets, Kind::kBool, 0.0,
     &Ps_OptionDoc::RemoveSliverSheets},
    {ZILKOptionName::XGeneric_DoFullTolModAlways, Kind::kBool, 0.0,
     &Ps_OptionDoc::DoFullTolModAlways},
    {ZILKOptionName::XGeneric_TrimOnlyBlendsf, Kind::kBool, 0.0, &Ps_OptionDoc::TrimOnlyBlendsf},
    {ZILKOptionName::XGeneric_AppOrigToltoSpcurve, Kind::kBool, 0.0,
     &Ps_OptionDoc::AppOrigToltoSpcurve},
    {ZILKOptionName::XUg_TranslateSuppressedEntities, Kind::kBool, 0.0,
     &Ps_OptionDoc::TranslateSuppressedEntities},
    {ZILKOptionName::XGeneric_FixFaceSelfIntnAtCorners, Kind::kBool, 0.0,
     &Ps_OptionDoc::FixFaceSelfIntnAtCorners},
    {ZILKOptionName::XGeneric_MkG1UsingDiffRoute, Kind::kBool, 0.0,
     &Ps_OptionDoc::MkG1UsingDiffRoute},
    {ZILKOptionName::XGeneric_NoSpecialTorus, Kind::kBool, 0.0, &Ps_OptionDoc::NoSpecialTorus},
    {ZILKOptionName::XGeneric_ExposeDegeneracies, Kind::kBool, 0.0,
     &Ps_OptionDoc::ExposeDegeneracies},
    {ZILKOptionName::XGeneric_CheckLevel, Kind::kBool, 0.0, &Ps_OptionDoc::CheckLevel},
    {ZILKOptionName::XGeneric_Import_Preprocess_Split_SplineCnt, Kind::kBool, 0.0,
     &Ps_OptionDoc::SplitSplineCnt},
    {ZILKOptionName::XGeneric_TryRedundTopolRemOnProbSheets, Kind::kBool, 0.0,
     &Ps_OptionDoc::TryRedundTopolRemOnProbSheets},
    {ZILKOptionName::XGeneric_SubsetSpinCurve, Kind::kBool, 0.0, &Ps_OptionDoc::SubsetSpinCurve},
    {ZILKOptionName::XGeneric_EdgeResetPrecision, Kind::kBool, 0.0,
     &Ps_OptionDoc::EdgeResetPrecision},
    {ZILKOptionName::XGeneric_FixFaFaInconsistency, Kind::kBool, 0.0,
     &Ps_OptionDoc::FixFaFaInconsistency},
    {ZILKOptionName::XGeneric_ChkForSurfDegenracy, Kind::kBool, 0.0,
     &Ps_OptionDoc::ChkForSurfDegenracy},
    {ZILKOptionName::XGeneric_CheckOffsetBeforeTrimming, Kind::kBool, 0.0,
     &Ps_OptionDoc::CheckOffsetBeforeTrimming},
    {ZILKOptionName::XGeneric_SimplifyBodyBeforeHealing, Kind::kBool, 0.0,
     &Ps_OptionDoc::SimplifyBodyBeforeHealing},
    {ZILKOptionName::XGeneric_FixCurveGeomErrors, Kind::kBool, 0.0,
     &Ps_OptionDoc::FixCurveGeomErrors},
    {ZILKOptionName::XGeneric_TransferLayer, Kind::kBool, 0.0, &Ps_OptionDoc::TransferLayer},
    {ZILKOptionName::XGeneric_TransferAttribute, Kind::kBool, 0.0,
     &Ps_OptionDoc::TransferAttribute},
    {L"/XGeneric/CreateIntersectionCurve", Kind::kBool, 0.0,
     &Ps_OptionDoc::CreateIntersectionCurve},
    {L"/XGeneric/CreateBlendSurface", Kind::kBool, 0.0, &Ps_OptionDoc::CreateBlendSurface},
    {L"/XGeneric/SubsetPeriodicCurves", Kind::kBool, 0.0, &Ps_OptionDoc::SubsetPeriodicCurves},
    {L"/XGeneric/ForFlatConeDoSpline", Kind::kBool, 0.0, &Ps_OptionDoc::ForFlatConeDoSpline},
    {L"/XGeneric/AttachFaceId", Kind::kBool, 0.0, &Ps_OptionDoc::AttachFaceId},
    {L"/XGeneric/TranslateOldOrvoGenericAttributes", Kind::kBool, 0.0,
     &Ps_OptionDoc::TranslateOldOrvoGenericAttributes},
    {L"/XGeneric/OutPutOnlyValidParts", Kind::kBool, 0.0, &Ps_OptionDoc::OutPutOnlyValidParts},
    {L"/XGeneric/StringentChecks", Kind::kBool, 0.0, &Ps_OptionDoc::StringentChecks},
    {ZILKOptionName::XGeneric_StitchSheetBodies, Kind::kBool, 0.0,
     &Ps_OptionDoc::StitchSheetBodies},
    {L"/XGeneric/AbsolutelyNoHealing", Kind::kBool, 0.0, &Ps_OptionDoc::AbsolutelyNoHealing},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XCatia, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessCatia},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XCatiaV5, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessCatiaV5},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XStep, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessStep},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XVda, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessVda},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XIges, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessIges},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XIdeas, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessIdeas},
    {ZILKOptionName::XGeneric_PreprocessBodyPreProcess_XOrvo, Kind::kBool, 0.0,
     &Ps_OptionDoc::PreprocessOrvo},
    {ZILKOptionName::XGeneric_CheckBody, Kind::kBool, 0.0, &Ps_OptionDoc::CheckBody},
    {L"/XGeneric/HealBodyPostProcess|XCatiaV4", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessV4},
    {L"/XGeneric/HealBodyPostProcess|XIges", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessIges},
    {L"/XGeneric/HealBodyPostProcess|XCatiaV5", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessV5},
    {L"/XGeneric/HealBodyPostProcess|XStep", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessStep},
    {L"/XGeneric/HealBodyPostProcess|XVda", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessVda},
    {L"/XGeneric/HealBodyPostProcess|XUg", Kind::kBool, 0.0, &Ps_OptionDoc::HealBodyPostProcessUg},
    {L"/XGeneric/HealBodyPostProcess|XProe", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessProe},
    {L"/XGeneric/HealBodyPostProcess|XOrvo", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessOrvo},
    {L"/XGeneric/HealBodyPostProcess|XIdeas", Kind::kBool, 0.0,
     &Ps_OptionDoc::HealBodyPostProcessIdeas},
    {L"/XGeneric/OverrideFaceColorWithBodyColor", Kind::kBool, 0.0,
     &Ps_OptionDoc::OverrideFaceColorWithBodyColor},
    {L"/XGeneric/PCurveFailedFaces", Kind::kBool, 0.0, &Ps_OptionDoc::ImportPCurveFailedFaces},
    {L"/XGeneric/FaceWithChkErrThanDistorted", Kind::kBool, 0.0,
     &Ps_OptionDoc::ImportFaceWithChkErrThanDistorted},
    {L"/XGeneric/DisableAttributeNamesFix", Kind::kBool, 0.0,
     &Ps_OptionDoc::DisableAttributeNamesFix},
    {L"/XGeneric/ImportSingleFace2DShellAsTopology", Kind::kBool, 0.0,
     &Ps_OptionDoc::ImportSingleFace2DShellAsTopology},
    {L"/XGeneric/ImportWireUsingTopolRoute", Kind::kBool, 0.0,
     &Ps_OptionDoc::ImportWireUsingTopolRoute},
    {L"/XGeneric/ImportSolidAsSheetUsingTopolRoute", Kind::kBool, 0.0,
     &Ps_OptionDoc::ImportSolidAsSheetUsingTopolRoute},
    {L"/XGeneric/AddTopNodeForFreeParts", Kind::kBool, 0.0, &Ps_OptionDoc::AddTopNodeForFreeParts},
    {L"CheckAndFixReverseBody", Kind::kBool, 0.0, &Ps_OptionDoc::CheckAndFixReverseBody},
    {L"/XGeneric/EnableWideCharacter", Kind::kBool, 0.0, &Ps_OptionDoc::EnableWideCharacter},
    {L"DeepHealing", Kind::kBool, 0.0, &Ps_OptionDoc::DeepHealing},
};

// Registered between the two option tables and not part of the option count. A new observable
// needs a row here as well as its static in the class; without the row its wrapper is never
// assigned by the registration, as is the case for ImportPCurvePhase.
const ObservableEntry kObservables[] = {
    {ZILKOptionName::XGeneric_WritePhase, 3, &Ps_OptionDoc::WritePhase},
    {ZILKOptionName::XGeneric_ReadPhase, 3, &Ps_OptionDoc::ReadPhase},
    {ZILKOptionName::XGeneric_SplitPeriodicPhase, 3, &Ps_OptionDoc::SplitPeriodicPhase},
    {ZILKOptionName::XGeneric_SplinePhase, 3, &Ps_OptionDoc::SplinePhase},
    {ZILKOptionName::XGeneric_Import, 3, &Ps_OptionDoc::ImportPhase},
    {ZILKOptionName::XGeneric_Import_Surface, 3, &Ps_OptionDoc::ImportSurfacePhase},
    {ZILKOptionName::XGeneric_Import_Curve, 3, &Ps_OptionDoc::ImportCurvePhase},
    {ZILKOptionName::XGeneric_Import_Vertex, 3, &Ps_OptionDoc::ImportVertexPhase},
    {ZILKOptionName::XGeneric_Import_Heal, 3, &Ps_OptionDoc::HealPhase},
    {ZILKOptionName::XGeneric_Import_Stitch, 3, &Ps_OptionDoc::StitchPhase},
    {ZILKOptionName::XGeneric_ErrorMsg, 2, &Ps_OptionDoc::ErrorMsg},
};

// Registered after the observables.
const OptionEntry kLateOptions[] = {
    {ZILKOptionName::XGeneric_Import_ApplyScale_true_Value, Kind::kDouble, 0.001, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Free, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch, Kind::kBool, 1.0,
     nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Trim, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Trim_true_Stitch, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Wire, Kind::kBool, 1.0,
     &Ps_OptionDoc::ImportModeSolidWire},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Wire_XOrvo, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Assem, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Repair, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Preprocess_Split_XVda, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Repair_FixSelfIntersectingFaces, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Postprocess_CleanModel, Kind::kBool, 1.0, nullptr},
    {ZILKOptionName::XGeneric_Import_ApplyScale, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Wire, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Free_true_Assem, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Assem_XCatia, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Assem_XVda, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Assem_true_Free, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Mode_Assem_true_Flatten, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_Preprocess_Split, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Export_Preprocess_CleanModel, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Export_Mode_Assem_true_Flatten, Kind::kBool, 0.0, nullptr},
    {ZILKOptionName::XGeneric_Import_ExplodeIfFailed, Kind::kBool, 0.0, nullptr},
};

// Turns one row into one registry entry: the kind picks the type of the default, the registry
// returns the handle, and the handle goes to the static the row names. For the MaxSewTol row this
// passes the double 0.01 and then sets Ps_OptionDoc::MaxSewTol. Both option tables go through
// here, so a new kind needs a case in this one switch only.
void Register(const OptionEntry& entry) {
  // Stays null if the kind matches no case, and a row with a handle would then set its static to
  // null instead of leaving an indeterminate pointer there.
  Gk_Option* option = nullptr;
  switch (entry.kind) {
    case Kind::kBool:
      // The comparison makes the argument a bool. Passing entry.value itself would hand over a
      // double, and the switch would no longer be registered as one.
      option = Gk_OptionDoc::addOption(entry.key, entry.value != 0.0, nullptr);
      break;
    case Kind::kInt:
      // The cast drops any fraction, so the default of a kInt row has to be written as a whole
      // number. A double holds every 32-bit integer exactly, so nothing is lost by keeping it in
      // the shared field.
      option = Gk_OptionDoc::addOption(entry.key, static_cast<int>(entry.value), nullptr);
      break;
    case Kind::kDouble:
      // The only kind whose default is passed on unconverted.
      option = Gk_OptionDoc::addOption(entry.key, entry.value, nullptr);
      break;
  }
  // Rows with a null handle are registered all the same; their options can then be reached only
  // through the registry, by key. For the others the static is overwritten on each pass, so code
  // should read the static afresh and not hold on to a copy of the pointer across registrations.
  if (entry.handle != nullptr) *entry.handle = option;
}

}  // namespace

// The handles are set to null by constant initialization, before any dynamic initializer runs, so
// a test against null is valid at any time. The definitions down to DeepHealing follow the rows of
// kOptions one for one. A new kept option needs three matching edits: the declaration in the
// class, the definition here and the row that carries its address. If the row is forgotten the
// program still builds, but the handle stays null.
Gk_Option* Ps_OptionDoc::MaxSewTol = nullptr;
Gk_Option* Ps_OptionDoc::MinSewTol = nullptr;
Gk_Option* Ps_OptionDoc::SewTolStep = nullptr;
Gk_Option* Ps_OptionDoc::TrimSurfBsurfMinTol = nullptr;
Gk_Option* Ps_OptionDoc::TrimSurfBsurfMaxTol = nullptr;
Gk_Option* Ps_OptionDoc::TrimSurfBsurfSpCurveMinTol = nullptr;
// SaveVersion and SaveMode are the only two rows of kind kInt. Both default to 0, which is
// registered as an int and not as a switch that is off.
Gk_Option* Ps_OptionDoc::SaveVersion = nullptr;
Gk_Option* Ps_OptionDoc::SaveMode = nullptr;
Gk_Option* Ps_OptionDoc::GenericFileUnitValue = nullptr;
// The three ApproxSurfTol handles belong to the XGeneric_Export_ApxSurface keys, where the word
// order differs (MinTol against TolMin), so a search for the handle's name does not find the key.
// Their defaults are 1e-06, 0.001 and 10.0.
Gk_Option* Ps_OptionDoc::ApproxSurfTolMin = nullptr;
Gk_Option* Ps_OptionDoc::ApproxSurfTolMax = nullptr;
Gk_Option* Ps_OptionDoc::ApproxSurfTolIncr = nullptr;
// From here to TranslateAssemblyFeatures the handles belong to switches that are on by default: 22
// rows with the value 1.0.
Gk_Option* Ps_OptionDoc::SewBody = nullptr;
Gk_Option* Ps_OptionDoc::UseOldGeometry = nullptr;
Gk_Option* Ps_OptionDoc::SplitBody = nullptr;
Gk_Option* Ps_OptionDoc::MakeG1 = nullptr;
Gk_Option* Ps_OptionDoc::ChkSeam = nullptr;
// Registered under a longer key than its handle suggests,
// XGeneric_SewBody_true_RollbackSewOnError. It is an option of its own with its own default, and
// the registration does not tie it to the value of SewBody.
Gk_Option* Ps_OptionDoc::RollbackSewOnError = nullptr;
Gk_Option* Ps_OptionDoc::MapLumpToRegion = nullptr;
Gk_Option* Ps_OptionDoc::DoMenden = nullptr;
Gk_Option* Ps_OptionDoc::ImportModePoint = nullptr;
Gk_Option* Ps_OptionDoc::SplitinBothParams = nullptr;
Gk_Option* Ps_OptionDoc::ClubWireBodies = nullptr;
Gk_Option* Ps_OptionDoc::SplitAnalyticsOrvo = nullptr;
Gk_Option* Ps_OptionDoc::DoHealing = nullptr;
Gk_Option* Ps_OptionDoc::SplitRingEdge = nullptr;
Gk_Option* Ps_OptionDoc::ChkImprintCrvInterSection = nullptr;
Gk_Option* Ps_OptionDoc::TransferWorkPlanes = nullptr;
Gk_Option* Ps_OptionDoc::SplitPeriodic = nullptr;
Gk_Option* Ps_OptionDoc::UseGenericPCurves = nullptr;
Gk_Option* Ps_OptionDoc::SplitenOnWire = nullptr;
Gk_Option* Ps_OptionDoc::DoDoublePoleSetting = nullptr;
Gk_Option* Ps_OptionDoc::UseAnalyticInPStoV5 = nullptr;
// The key is the bare text "TranslateAssemblyFeatures", without the "/XGeneric/" prefix that the
// neighbouring literal keys have. CheckAndFixReverseBody and DeepHealing are keyed in the same
// way. A lookup by key must use exactly that text.
Gk_Option* Ps_OptionDoc::TranslateAssemblyFeatures = nullptr;
// From here to DeepHealing the handles belong to switches that are off by default: 81 rows with
// the value 0.0. Together with the 12 numeric options and the 22 switches that are on, they make
// up the 115 rows of kOptions.
Gk_Option* Ps_OptionDoc::TrimSurfBsurf = nullptr;
Gk_Option* Ps_OptionDoc::TrimSurfBsurfNonRational = nullptr;
Gk_Option* Ps_OptionDoc::UseNativeRegion = nullptr;
Gk_Option* Ps_OptionDoc::CheckContourGeom = nullptr;
Gk_Option* Ps_OptionDoc::SplitSheetForExclusiveLoops = nullptr;
Gk_Option* Ps_OptionDoc::CureSpikes = nullptr;
Gk_Option* Ps_OptionDoc::PCurvesForAnalyticSurf = nullptr;
Gk_Option* Ps_OptionDoc::HealByLoftingSurf = nullptr;
Gk_Option* Ps_OptionDoc::ResolveContainment = nullptr;
Gk_Option* Ps_OptionDoc::FixSurfDegenracy = nullptr;
Gk_Option* Ps_OptionDoc::FixCurveDegenracy = nullptr;
Gk_Option* Ps_OptionDoc::HealByMakeG1Surf = nullptr;
Gk_Option* Ps_OptionDoc::CheckForHoleLoops = nullptr;
Gk_Option* Ps_OptionDoc::ConvertToSpline = nullptr;
Gk_Option* Ps_OptionDoc::SplineAsRational = nullptr;
Gk_Option* Ps_OptionDoc::OffsetAsApproximate = nullptr;
Gk_Option* Ps_OptionDoc::PlaneAsApproximate = nullptr;
Gk_Option* Ps_OptionDoc::SpunAsApproximate = nullptr;
Gk_Option* Ps_OptionDoc::SweepAsApproximate = nullptr;
Gk_Option* Ps_OptionDoc::ApproximatedOnly = nullptr;
// The key constant is XGeneric_Import_Preprocess_Split_PropEdge. The broader
// XGeneric_Import_Preprocess_Split is a separate option in kLateOptions whose handle is not kept.
Gk_Option* Ps_OptionDoc::AddPropEdge = nullptr;
Gk_Option* Ps_OptionDoc::SewingTolerancesFromFaceAreas = nullptr;
Gk_Option* Ps_OptionDoc::RemoveSliverSheets = nullptr;
Gk_Option* Ps_OptionDoc::DoFullTolModAlways = nullptr;
Gk_Option* Ps_OptionDoc::TrimOnlyBlendsf = nullptr;
Gk_Option* Ps_OptionDoc::AppOrigToltoSpcurve = nullptr;
// The one row whose key constant starts with XUg_ and not with XGeneric_.
Gk_Option* Ps_OptionDoc::TranslateSuppressedEntities = nullptr;
Gk_Option* Ps_OptionDoc::FixFaceSelfIntnAtCorners = nullptr;
Gk_Option* Ps_OptionDoc::MkG1UsingDiffRoute = nullptr;
Gk_Option* Ps_OptionDoc::NoSpecialTorus = nullptr;
Gk_Option* Ps_OptionDoc::ExposeDegeneracies = nullptr;
// A switch in spite of its name: the row is of kind kBool and 0.0 becomes false, so the option
// carries no graded level. SplitSplineCnt below is likewise a bool and not a count.
Gk_Option* Ps_OptionDoc::CheckLevel = nullptr;
Gk_Option* Ps_OptionDoc::SplitSplineCnt = nullptr;
Gk_Option* Ps_OptionDoc::TryRedundTopolRemOnProbSheets = nullptr;
Gk_Option* Ps_OptionDoc::SubsetSpinCurve = nullptr;
Gk_Option* Ps_OptionDoc::EdgeResetPrecision = nullptr;
Gk_Option* Ps_OptionDoc::FixFaFaInconsistency = nullptr;
Gk_Option* Ps_OptionDoc::ChkForSurfDegenracy = nullptr;
Gk_Option* Ps_OptionDoc::CheckOffsetBeforeTrimming = nullptr;
Gk_Option* Ps_OptionDoc::SimplifyBodyBeforeHealing = nullptr;
Gk_Option* Ps_OptionDoc::FixCurveGeomErrors = nullptr;
Gk_Option* Ps_OptionDoc::TransferLayer = nullptr;
Gk_Option* Ps_OptionDoc::TransferAttribute = nullptr;
Gk_Option* Ps_OptionDoc::CreateIntersectionCurve = nullptr;
Gk_Option* Ps_OptionDoc::CreateBlendSurface = nullptr;
Gk_Option* Ps_OptionDoc::SubsetPeriodicCurves = nullptr;
Gk_Option* Ps_OptionDoc::ForFlatConeDoSpline = nullptr;
Gk_Option* Ps_OptionDoc::AttachFaceId = nullptr;
Gk_Option* Ps_OptionDoc::TranslateOldOrvoGenericAttributes = nullptr;
Gk_Option* Ps_OptionDoc::OutPutOnlyValidParts = nullptr;
Gk_Option* Ps_OptionDoc::StringentChecks = nullptr;
Gk_Option* Ps_OptionDoc::StitchSheetBodies = nullptr;
// Off by default while DoHealing is on. The two are registered independently, and changing one
// does not change the other here.
Gk_Option* Ps_OptionDoc::AbsolutelyNoHealing = nullptr;
// The seven Preprocess handles share the key stem XGeneric_PreprocessBodyPreProcess and differ in
// the format suffix. Each format has its own switch, so turning one on leaves the other six as
// they were.
Gk_Option* Ps_OptionDoc::PreprocessCatia = nullptr;
Gk_Option* Ps_OptionDoc::PreprocessCatiaV5 = nullptr;
Gk_Option* Ps_OptionDoc::PreprocessStep = nullptr;
Gk_Option* Ps_OptionDoc::PreprocessVda = nullptr;
Gk_Option* Ps_OptionDoc::PreprocessIges = nullptr;
Gk_Option* Ps_OptionDoc::PreprocessIdeas = nullptr;
Gk_Option* Ps_OptionDoc::PreprocessOrvo = nullptr;
Gk_Option* Ps_OptionDoc::CheckBody = nullptr;
// The nine HealBodyPostProcess handles use literal keys in which a bar, not a slash, precedes the
// format, as in "/XGeneric/HealBodyPostProcess|XIges". The bar is part of the key and must be kept
// in any lookup. V4 and V5 in the handle names stand for XCatiaV4 and XCatiaV5 in the keys.
Gk_Option* Ps_OptionDoc::HealBodyPostProcessV4 = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessIges = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessV5 = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessStep = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessVda = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessUg = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessProe = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessOrvo = nullptr;
Gk_Option* Ps_OptionDoc::HealBodyPostProcessIdeas = nullptr;
Gk_Option* Ps_OptionDoc::OverrideFaceColorWithBodyColor = nullptr;
// This handle and the next have Import in their names but not in their keys, which are
// "/XGeneric/PCurveFailedFaces" and "/XGeneric/FaceWithChkErrThanDistorted".
Gk_Option* Ps_OptionDoc::ImportPCurveFailedFaces = nullptr;
Gk_Option* Ps_OptionDoc::ImportFaceWithChkErrThanDistorted = nullptr;
Gk_Option* Ps_OptionDoc::DisableAttributeNamesFix = nullptr;
Gk_Option* Ps_OptionDoc::ImportSingleFace2DShellAsTopology = nullptr;
Gk_Option* Ps_OptionDoc::ImportWireUsingTopolRoute = nullptr;
Gk_Option* Ps_OptionDoc::ImportSolidAsSheetUsingTopolRoute = nullptr;
Gk_Option* Ps_OptionDoc::AddTopNodeForFreeParts = nullptr;
Gk_Option* Ps_OptionDoc::CheckAndFixReverseBody = nullptr;
Gk_Option* Ps_OptionDoc::EnableWideCharacter = nullptr;
Gk_Option* Ps_OptionDoc::DeepHealing = nullptr;
// The only handle filled from kLateOptions; the other 24 rows there pass null. It is therefore
// still null, or still holds the value of the previous pass, while the first table and the
// observables are being registered.
Gk_Option* Ps_OptionDoc::ImportModeSolidWire = nullptr;
// No row holds its address, so it keeps this null even after the registration, and code that reads
// it has to allow for that.
Gk_Option* Ps_OptionDoc::DeleteRedundantTopol = nullptr;

// Walks the three tables in a fixed order: options, observables, late options. It keeps no
// "already done" flag, so each call registers everything again and reassigns the kept handles and
// wrappers. It must run before any code dereferences a handle.
void Ps_OptionDoc::RegisterOptions() {
  for (const OptionEntry& entry : kOptions) Register(entry);
  // These rows bypass Register because they go to a different registry and carry a type in place
  // of a default.
  for (const ObservableEntry& entry : kObservables) {
    *entry.wrapper = Gk_ObservableDoc::addObservable(entry.key, entry.type);
  }
  for (const OptionEntry& entry : kLateOptions) Register(entry);
}

// Computed from the array sizes, so it gives the same answer before and after the registration and
// follows the tables when rows are added: 115 + 25 = 140. The 11 observables are left out.
int Ps_OptionDoc::GetOptionCount() {
  // std::size yields an unsigned size, and the cast brings the sum back to the int of the
  // signature; the tables are far too small for it to overflow.
  return static_cast<int>(std::size(kOptions) + std::size(kLateOptions));
}

// Reads the registry and not the tables, so the result depends on what has been registered by the
// time of the call, and its length need not equal GetOptionCount().
ZILKDynamicArray<Gk_Option*> FetchConnectorOptions() {
  ZILKDynamicArray<Gk_Option*> options;
  // The path narrows the registry's answer to the connector's branch. If nothing is returned the
  // loop does not run, and the caller gets an empty array.
  for (Gk_Option* option : Gk_OptionDoc::fetchOptions(Gk_ROString("/XGeneric")))
    options.Add(option);
  // The array belongs to the caller, but its elements are the registry's own pointers: a change
  // made through one of them changes the registered option and not a copy.
  return options;
}
