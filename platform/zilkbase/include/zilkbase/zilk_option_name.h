// ZILKOptionName: the names of the options that the toolkit and its connectors share.
#pragma once

#include "zilkbase/zilkbase_export.h"

// Each constant is the option's key text. Keys of the GENERIC connector live under "/XGeneric/";
// a path segment "Name.true/Child" is an option that applies when "Name" is true, "Name|XFormat"
// one for data that came from that source format (as "Wire|XOrvo"), "!XGeneric" one for the
// GENERIC target. "SplitAnalytics/XOrvo" is an option of its own under "SplitAnalytics", not a
// per-source form.
// The key text is spelt once: from the constant's name where the two agree.
#define ZILK_OPTION_NAME(Name) static constexpr const wchar_t* Name = L"" #Name;
// Builds both the constant and its key from one word: CheckBody gives XGeneric_CheckBody with the
// text "/XGeneric/CheckBody". The narrow #Name joins the wide literal before it, so the whole text
// is wide. The prefix in the constant keeps it apart from a plain key of the same word, as with
// SaveMode and XGeneric_SaveMode. Renaming an argument changes the key text too.
#define ZILK_XGENERIC_OPTION_NAME(Name) \
  static constexpr const wchar_t* XGeneric_##Name = L"/XGeneric/" #Name;

// Serves as a scope for constants and holds no state, so no object is needed to use it.
// ZILKOptions looks names up exactly and case-sensitively, so the spelling of each word is part of
// the key, unusual ones included: a changed letter makes a different option, and looking it up
// answers kNotFound where the old key was stored. The constants are plain pointers, so compare
// their text, not their addresses.
class ZILKBASE_API ZILKOptionName {
 public:
  // Keys whose text is their name.
  ZILK_OPTION_NAME(AttachFaceId)
  ZILK_OPTION_NAME(CheckConeAxisDirection)
  ZILK_OPTION_NAME(ClassVIAsTrimStitch)
  ZILK_OPTION_NAME(CleanModel)
  ZILK_OPTION_NAME(CreateIntCurve)
  ZILK_OPTION_NAME(CurveFitTol)
  ZILK_OPTION_NAME(DefaultUnitFactor)
  ZILK_OPTION_NAME(DisallowOrientedFaces)
  ZILK_OPTION_NAME(ExplodeIfFailed)
  ZILK_OPTION_NAME(FixNegativeFaceAreaProblem)
  ZILK_OPTION_NAME(FixNullEdgeAtApex)
  ZILK_OPTION_NAME(MakeG13dCrvAlways)
  ZILK_OPTION_NAME(MapLumpToRegion)
  ZILK_OPTION_NAME(OutPutOnlyValidParts)
  ZILK_OPTION_NAME(OverrideFaceColorWithBodyColor)
  ZILK_OPTION_NAME(PreserveParameterRange)
  ZILK_OPTION_NAME(PreserveSurfaceParameterization)
  ZILK_OPTION_NAME(RollbackSewOnError)
  ZILK_OPTION_NAME(SaveMode)
  ZILK_OPTION_NAME(SaveVersion)
  ZILK_OPTION_NAME(SplitPeriodic)
  ZILK_OPTION_NAME(StringentChecks)
  ZILK_OPTION_NAME(SurfaceFitTol)
  ZILK_OPTION_NAME(TranslateFreePoints)
  ZILK_OPTION_NAME(UseNewApi)
  ZILK_OPTION_NAME(UseNewPCurve)
  ZILK_OPTION_NAME(UseOldGeometry)

  // Keys of one segment under "/XGeneric/": XGeneric_<Name> is "/XGeneric/<Name>".
  ZILK_XGENERIC_OPTION_NAME(AppOrigToltoSpcurve)
  ZILK_XGENERIC_OPTION_NAME(CheckBody)
  ZILK_XGENERIC_OPTION_NAME(CheckContourGeom)
  ZILK_XGENERIC_OPTION_NAME(CheckForHoleLoops)
  ZILK_XGENERIC_OPTION_NAME(CheckLevel)
  ZILK_XGENERIC_OPTION_NAME(CheckOffsetBeforeTrimming)
  ZILK_XGENERIC_OPTION_NAME(ChkForSurfDegenracy)
  ZILK_XGENERIC_OPTION_NAME(ChkImprintCrvInterSection)
  ZILK_XGENERIC_OPTION_NAME(ChkSeam)
  ZILK_XGENERIC_OPTION_NAME(ClubWireBodies)
  ZILK_XGENERIC_OPTION_NAME(ConvertToSpline)
  ZILK_XGENERIC_OPTION_NAME(CureSpikes)
  ZILK_XGENERIC_OPTION_NAME(DoFullTolModAlways)
  ZILK_XGENERIC_OPTION_NAME(DoHealing)
  ZILK_XGENERIC_OPTION_NAME(DoMenden)
  ZILK_XGENERIC_OPTION_NAME(EdgeResetPrecision)
  ZILK_XGENERIC_OPTION_NAME(ErrorMsg)
  ZILK_XGENERIC_OPTION_NAME(ExposeDegeneracies)
  ZILK_XGENERIC_OPTION_NAME(FixCurveDegenracy)
  ZILK_XGENERIC_OPTION_NAME(FixCurveGeomErrors)
  ZILK_XGENERIC_OPTION_NAME(FixFaFaInconsistency)
  ZILK_XGENERIC_OPTION_NAME(FixFaceSelfIntnAtCorners)
  ZILK_XGENERIC_OPTION_NAME(FixSurfDegenracy)
  ZILK_XGENERIC_OPTION_NAME(GenericFileUnitValue)
  ZILK_XGENERIC_OPTION_NAME(HealByLoftingSurf)
  ZILK_XGENERIC_OPTION_NAME(HealByMakeG1Surf)
  ZILK_XGENERIC_OPTION_NAME(Import)
  ZILK_XGENERIC_OPTION_NAME(MakeG1)
  ZILK_XGENERIC_OPTION_NAME(MaxSewTol)
  ZILK_XGENERIC_OPTION_NAME(MinSewTol)
  ZILK_XGENERIC_OPTION_NAME(MkG1UsingDiffRoute)
  ZILK_XGENERIC_OPTION_NAME(NoSpecialTorus)
  ZILK_XGENERIC_OPTION_NAME(PCurvesForAnalyticSurf)
  ZILK_XGENERIC_OPTION_NAME(ReadPhase)
  ZILK_XGENERIC_OPTION_NAME(RemoveSliverSheets)
  ZILK_XGENERIC_OPTION_NAME(ResolveContainment)
  ZILK_XGENERIC_OPTION_NAME(SaveMode)
  ZILK_XGENERIC_OPTION_NAME(SaveVersion)
  ZILK_XGENERIC_OPTION_NAME(SewBody)
  ZILK_XGENERIC_OPTION_NAME(SewTolStep)
  ZILK_XGENERIC_OPTION_NAME(SimplifyBodyBeforeHealing)
  ZILK_XGENERIC_OPTION_NAME(SplinePhase)
  ZILK_XGENERIC_OPTION_NAME(SplitBody)
  ZILK_XGENERIC_OPTION_NAME(SplitPeriodicPhase)
  ZILK_XGENERIC_OPTION_NAME(SplitRingEdge)
  ZILK_XGENERIC_OPTION_NAME(SplitSheetForExclusiveLoops)
  ZILK_XGENERIC_OPTION_NAME(SplitinBothParams)
  ZILK_XGENERIC_OPTION_NAME(StitchSheetBodies)
  ZILK_XGENERIC_OPTION_NAME(SubsetSpinCurve)
  ZILK_XGENERIC_OPTION_NAME(TransferAttribute)
  ZILK_XGENERIC_OPTION_NAME(TransferLayer)
  ZILK_XGENERIC_OPTION_NAME(TrimOnlyBlendsf)
  ZILK_XGENERIC_OPTION_NAME(TryRedundTopolRemOnProbSheets)
  ZILK_XGENERIC_OPTION_NAME(UseNativeRegion)
  ZILK_XGENERIC_OPTION_NAME(UseOldGeometry)
  ZILK_XGENERIC_OPTION_NAME(WritePhase)

  // Keys with more segments, conditions, source formats or targets, written out.
  static constexpr const wchar_t* HealBodyPostProcess_XGeneric = L"HealBodyPostProcess!XGeneric";
  // An identifier cannot contain '/', '.', '|' or '!', so an underscore stands for each of them in
  // the constants below. The separator has to be read from the text, since the name alone does not
  // tell which one is meant. Here the first underscore is a slash, the one before "true" a dot and
  // the one after it a slash again.
  static constexpr const wchar_t* XGeneric_ConvertToSpline_true_SplineAsRational =
      L"/XGeneric/ConvertToSpline.true/SplineAsRational";
  // The slashes group keys for the reader, but ZILKOptions keeps a flat list and compares whole
  // names. Adding this key does not add "/XGeneric/Export/ApxSurface", and its sibling keys below
  // are each set and looked up on their own.
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_ApproximatedOnly =
      L"/XGeneric/Export/ApxSurface/ApproximatedOnly";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_IncrTol =
      L"/XGeneric/Export/ApxSurface/IncrTol";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_MaxTol =
      L"/XGeneric/Export/ApxSurface/MaxTol";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_MinTol =
      L"/XGeneric/Export/ApxSurface/MinTol";
  // Export and Import have separate keys for the same setting: this one and
  // "/XGeneric/Import/Mode/Assem.true/Flatten" differ in one segment, and setting one leaves the
  // other as it was.
  static constexpr const wchar_t* XGeneric_Export_Mode_Assem_true_Flatten =
      L"/XGeneric/Export/Mode/Assem.true/Flatten";
  // CleanModel ends three different keys: the plain "CleanModel", this one for export
  // preprocessing, and "/XGeneric/Import/Postprocess/CleanModel". A value stored under one is not
  // found under another.
  static constexpr const wchar_t* XGeneric_Export_Preprocess_CleanModel =
      L"/XGeneric/Export/Preprocess/CleanModel";
  static constexpr const wchar_t* XGeneric_Export_Surface_OffsetAsApproximate =
      L"/XGeneric/Export/Surface/OffsetAsApproximate";
  static constexpr const wchar_t* XGeneric_Export_Surface_PlaneAsApproximate =
      L"/XGeneric/Export/Surface/PlaneAsApproximate";
  static constexpr const wchar_t* XGeneric_Export_Surface_SpunAsApproximate =
      L"/XGeneric/Export/Surface/SpunAsApproximate";
  static constexpr const wchar_t* XGeneric_Export_Surface_SweepAsApproximate =
      L"/XGeneric/Export/Surface/SweepAsApproximate";
  static constexpr const wchar_t* XGeneric_Import_ApplyScale = L"/XGeneric/Import/ApplyScale";
  // Applies when "/XGeneric/Import/ApplyScale" is true. The ".true" is part of the stored text,
  // and an exact lookup does not test the condition: code that reads this key has to read
  // ApplyScale as well.
  static constexpr const wchar_t* XGeneric_Import_ApplyScale_true_Value =
      L"/XGeneric/Import/ApplyScale.true/Value";
  static constexpr const wchar_t* XGeneric_Import_Curve = L"/XGeneric/Import/Curve";
  // Distinct from the plain "ExplodeIfFailed" key, just as the Import form of MapLumpToRegion
  // below is distinct from the plain one.
  static constexpr const wchar_t* XGeneric_Import_ExplodeIfFailed =
      L"/XGeneric/Import/ExplodeIfFailed";
  static constexpr const wchar_t* XGeneric_Import_Heal = L"/XGeneric/Import/Heal";
  static constexpr const wchar_t* XGeneric_Import_MapLumpToRegion =
      L"/XGeneric/Import/MapLumpToRegion";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem = L"/XGeneric/Import/Mode/Assem";
  // Here the format name follows a slash and is a path segment of its own, unlike the "|XOrvo"
  // form used for Wire further down. The constants look alike in both cases, so copy the separator
  // from the text.
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_XCatia =
      L"/XGeneric/Import/Mode/Assem/XCatia";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_XVda =
      L"/XGeneric/Import/Mode/Assem/XVda";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_true_Flatten =
      L"/XGeneric/Import/Mode/Assem.true/Flatten";
  // Not the same key as "/XGeneric/Import/Mode/Free.true/Assem" below: this is Free under the
  // condition that Assem is true, that one is Assem under the condition that Free is true.
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_true_Free =
      L"/XGeneric/Import/Mode/Assem.true/Free";
  static constexpr const wchar_t* XGeneric_Import_Mode_Free = L"/XGeneric/Import/Mode/Free";
  static constexpr const wchar_t* XGeneric_Import_Mode_Free_true_Assem =
      L"/XGeneric/Import/Mode/Free.true/Assem";
  static constexpr const wchar_t* XGeneric_Import_Mode_Point = L"/XGeneric/Import/Mode/Point";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Tplgy =
      L"/XGeneric/Import/Mode/Solid/Tplgy";
  // The condition may also be ".false": this Trim applies when Tplgy is false, while
  // "/XGeneric/Import/Mode/Solid/Trim" below carries no condition and is a separate option.
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Tplgy_false_Trim =
      L"/XGeneric/Import/Mode/Solid/Tplgy.false/Trim";
  // Conditions can be chained. This Stitch applies when Tplgy is false and, under it, Trim is
  // true. The shorter "Solid/Trim.true/Stitch" below depends on the unconditional Trim instead.
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch =
      L"/XGeneric/Import/Mode/Solid/Tplgy.false/Trim.true/Stitch";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Tplgy_false_Wire =
      L"/XGeneric/Import/Mode/Solid/Tplgy.false/Wire";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Trim =
      L"/XGeneric/Import/Mode/Solid/Trim";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Trim_true_Stitch =
      L"/XGeneric/Import/Mode/Solid/Trim.true/Stitch";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Wire =
      L"/XGeneric/Import/Mode/Solid/Wire";
  // The per-source form of "/XGeneric/Import/Mode/Solid/Wire", for data that came from XOrvo. It
  // is a full key of its own, so setting the general Wire key does not set this one.
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Wire_XOrvo =
      L"/XGeneric/Import/Mode/Solid/Wire|XOrvo";
  static constexpr const wchar_t* XGeneric_Import_Postprocess_CleanModel =
      L"/XGeneric/Import/Postprocess/CleanModel";
  // An option in its own right as well as the prefix of the three keys after it. Setting it
  // creates none of them.
  static constexpr const wchar_t* XGeneric_Import_Preprocess_Split =
      L"/XGeneric/Import/Preprocess/Split";
  static constexpr const wchar_t* XGeneric_Import_Preprocess_Split_PropEdge =
      L"/XGeneric/Import/Preprocess/Split/PropEdge";
  static constexpr const wchar_t* XGeneric_Import_Preprocess_Split_SplineCnt =
      L"/XGeneric/Import/Preprocess/Split/SplineCnt";
  static constexpr const wchar_t* XGeneric_Import_Preprocess_Split_XVda =
      L"/XGeneric/Import/Preprocess/Split/XVda";
  static constexpr const wchar_t* XGeneric_Import_Repair = L"/XGeneric/Import/Repair";
  static constexpr const wchar_t* XGeneric_Import_Repair_FixSelfIntersectingFaces =
      L"/XGeneric/Import/Repair/FixSelfIntersectingFaces";
  static constexpr const wchar_t* XGeneric_Import_Stitch = L"/XGeneric/Import/Stitch";
  static constexpr const wchar_t* XGeneric_Import_Surface = L"/XGeneric/Import/Surface";
  static constexpr const wchar_t* XGeneric_Import_Vertex = L"/XGeneric/Import/Vertex";
  // This group has one key for each source format, with the format after a bar. No constant here
  // names the form without a format, so a setting meant for several formats has to be stored once
  // for each.
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XCatia =
      L"/XGeneric/PreprocessBodyPreProcess|XCatia";
  // "XCatiaV5" is not covered by the "XCatia" key above: names are compared whole, not by prefix.
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XCatiaV5 =
      L"/XGeneric/PreprocessBodyPreProcess|XCatiaV5";
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XIdeas =
      L"/XGeneric/PreprocessBodyPreProcess|XIdeas";
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XIges =
      L"/XGeneric/PreprocessBodyPreProcess|XIges";
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XOrvo =
      L"/XGeneric/PreprocessBodyPreProcess|XOrvo";
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XStep =
      L"/XGeneric/PreprocessBodyPreProcess|XStep";
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XVda =
      L"/XGeneric/PreprocessBodyPreProcess|XVda";
  // Applies when "/XGeneric/SewBody" is true, the key that the macro list above defines as
  // XGeneric_SewBody. The plain "RollbackSewOnError" is another option.
  static constexpr const wchar_t* XGeneric_SewBody_true_RollbackSewOnError =
      L"/XGeneric/SewBody.true/RollbackSewOnError";
  static constexpr const wchar_t* XGeneric_SewingTolerances_FromFaceAreas =
      L"/XGeneric/SewingTolerances/FromFaceAreas";
  // The slash before "XOrvo" is intended: with a bar in its place the text would be a per-source
  // form, and a lookup of this key would no longer match it.
  static constexpr const wchar_t* XGeneric_SplitAnalytics_XOrvo = L"/XGeneric/SplitAnalytics/XOrvo";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf = L"/XGeneric/TrimSurf/Bsurf";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_MaxTol =
      L"/XGeneric/TrimSurf/Bsurf/MaxTol";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_MinTol =
      L"/XGeneric/TrimSurf/Bsurf/MinTol";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_NonRational =
      L"/XGeneric/TrimSurf/Bsurf/NonRational";
  // Separate from "/XGeneric/TrimSurf/Bsurf/MinTol" above; a change to one tolerance does not
  // carry over to the other.
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_SpCurveMinTol =
      L"/XGeneric/TrimSurf/Bsurf/SpCurveMinTol";
  // Begins with the connector's name and has no leading slash, unlike the "/XGeneric/" keys.
  // Adding a slash would make another key. The "!XGeneric" at the end names the target, and
  // without the "XOrvo/" part the text equals that of HealBodyPostProcess_XGeneric.
  static constexpr const wchar_t* XOrvo_HealBodyPostProcess_XGeneric =
      L"XOrvo/HealBodyPostProcess!XGeneric";
  static constexpr const wchar_t* XUg_TranslateSuppressedEntities =
      L"XUg/TranslateSuppressedEntities";
};

#undef ZILK_OPTION_NAME
#undef ZILK_XGENERIC_OPTION_NAME
