// ZILKOptionName: the names of the options that the toolkit and its connectors share.
#pragma once

// Each constant is the option's key text. Keys of the GENERIC connector live under "/XGeneric/";
// a path segment "Name.true/Child" is an option that applies when "Name" is true, "Name|XFormat"
// one for data that came from that source format (as "Wire|XOrvo"), "!XGeneric" one for the
// GENERIC target. "SplitAnalytics/XOrvo" is an option of its own under "SplitAnalytics", not a
// per-source form.
class ZILKOptionName {
 public:
  static constexpr const wchar_t* AttachFaceId = L"AttachFaceId";
  static constexpr const wchar_t* CheckConeAxisDirection = L"CheckConeAxisDirection";
  static constexpr const wchar_t* ClassVIAsTrimStitch = L"ClassVIAsTrimStitch";
  static constexpr const wchar_t* CleanModel = L"CleanModel";
  static constexpr const wchar_t* CreateIntCurve = L"CreateIntCurve";
  static constexpr const wchar_t* CurveFitTol = L"CurveFitTol";
  static constexpr const wchar_t* DefaultUnitFactor = L"DefaultUnitFactor";
  static constexpr const wchar_t* DisallowOrientedFaces = L"DisallowOrientedFaces";
  static constexpr const wchar_t* ExplodeIfFailed = L"ExplodeIfFailed";
  static constexpr const wchar_t* FixNegativeFaceAreaProblem = L"FixNegativeFaceAreaProblem";
  static constexpr const wchar_t* FixNullEdgeAtApex = L"FixNullEdgeAtApex";
  static constexpr const wchar_t* HealBodyPostProcess_XGeneric = L"HealBodyPostProcess!XGeneric";
  static constexpr const wchar_t* MakeG13dCrvAlways = L"MakeG13dCrvAlways";
  static constexpr const wchar_t* MapLumpToRegion = L"MapLumpToRegion";
  static constexpr const wchar_t* OutPutOnlyValidParts = L"OutPutOnlyValidParts";
  static constexpr const wchar_t* OverrideFaceColorWithBodyColor =
      L"OverrideFaceColorWithBodyColor";
  static constexpr const wchar_t* PreserveParameterRange = L"PreserveParameterRange";
  static constexpr const wchar_t* PreserveSurfaceParameterization =
      L"PreserveSurfaceParameterization";
  static constexpr const wchar_t* RollbackSewOnError = L"RollbackSewOnError";
  static constexpr const wchar_t* SaveMode = L"SaveMode";
  static constexpr const wchar_t* SaveVersion = L"SaveVersion";
  static constexpr const wchar_t* SplitPeriodic = L"SplitPeriodic";
  static constexpr const wchar_t* StringentChecks = L"StringentChecks";
  static constexpr const wchar_t* SurfaceFitTol = L"SurfaceFitTol";
  static constexpr const wchar_t* TranslateFreePoints = L"TranslateFreePoints";
  static constexpr const wchar_t* UseNewApi = L"UseNewApi";
  static constexpr const wchar_t* UseNewPCurve = L"UseNewPCurve";
  static constexpr const wchar_t* UseOldGeometry = L"UseOldGeometry";
  static constexpr const wchar_t* XGeneric_AppOrigToltoSpcurve = L"/XGeneric/AppOrigToltoSpcurve";
  static constexpr const wchar_t* XGeneric_CheckBody = L"/XGeneric/CheckBody";
  static constexpr const wchar_t* XGeneric_CheckContourGeom = L"/XGeneric/CheckContourGeom";
  static constexpr const wchar_t* XGeneric_CheckForHoleLoops = L"/XGeneric/CheckForHoleLoops";
  static constexpr const wchar_t* XGeneric_CheckLevel = L"/XGeneric/CheckLevel";
  static constexpr const wchar_t* XGeneric_CheckOffsetBeforeTrimming =
      L"/XGeneric/CheckOffsetBeforeTrimming";
  static constexpr const wchar_t* XGeneric_ChkForSurfDegenracy = L"/XGeneric/ChkForSurfDegenracy";
  static constexpr const wchar_t* XGeneric_ChkImprintCrvInterSection =
      L"/XGeneric/ChkImprintCrvInterSection";
  static constexpr const wchar_t* XGeneric_ChkSeam = L"/XGeneric/ChkSeam";
  static constexpr const wchar_t* XGeneric_ClubWireBodies = L"/XGeneric/ClubWireBodies";
  static constexpr const wchar_t* XGeneric_ConvertToSpline = L"/XGeneric/ConvertToSpline";
  static constexpr const wchar_t* XGeneric_ConvertToSpline_true_SplineAsRational =
      L"/XGeneric/ConvertToSpline.true/SplineAsRational";
  static constexpr const wchar_t* XGeneric_CureSpikes = L"/XGeneric/CureSpikes";
  static constexpr const wchar_t* XGeneric_DoFullTolModAlways = L"/XGeneric/DoFullTolModAlways";
  static constexpr const wchar_t* XGeneric_DoHealing = L"/XGeneric/DoHealing";
  static constexpr const wchar_t* XGeneric_DoMenden = L"/XGeneric/DoMenden";
  static constexpr const wchar_t* XGeneric_EdgeResetPrecision = L"/XGeneric/EdgeResetPrecision";
  static constexpr const wchar_t* XGeneric_ErrorMsg = L"/XGeneric/ErrorMsg";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_ApproximatedOnly =
      L"/XGeneric/Export/ApxSurface/ApproximatedOnly";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_IncrTol =
      L"/XGeneric/Export/ApxSurface/IncrTol";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_MaxTol =
      L"/XGeneric/Export/ApxSurface/MaxTol";
  static constexpr const wchar_t* XGeneric_Export_ApxSurface_MinTol =
      L"/XGeneric/Export/ApxSurface/MinTol";
  static constexpr const wchar_t* XGeneric_Export_Mode_Assem_true_Flatten =
      L"/XGeneric/Export/Mode/Assem.true/Flatten";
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
  static constexpr const wchar_t* XGeneric_ExposeDegeneracies = L"/XGeneric/ExposeDegeneracies";
  static constexpr const wchar_t* XGeneric_FixCurveDegenracy = L"/XGeneric/FixCurveDegenracy";
  static constexpr const wchar_t* XGeneric_FixCurveGeomErrors = L"/XGeneric/FixCurveGeomErrors";
  static constexpr const wchar_t* XGeneric_FixFaFaInconsistency = L"/XGeneric/FixFaFaInconsistency";
  static constexpr const wchar_t* XGeneric_FixFaceSelfIntnAtCorners =
      L"/XGeneric/FixFaceSelfIntnAtCorners";
  static constexpr const wchar_t* XGeneric_FixSurfDegenracy = L"/XGeneric/FixSurfDegenracy";
  static constexpr const wchar_t* XGeneric_GenericFileUnitValue = L"/XGeneric/GenericFileUnitValue";
  static constexpr const wchar_t* XGeneric_HealByLoftingSurf = L"/XGeneric/HealByLoftingSurf";
  static constexpr const wchar_t* XGeneric_HealByMakeG1Surf = L"/XGeneric/HealByMakeG1Surf";
  static constexpr const wchar_t* XGeneric_Import = L"/XGeneric/Import";
  static constexpr const wchar_t* XGeneric_Import_ApplyScale = L"/XGeneric/Import/ApplyScale";
  static constexpr const wchar_t* XGeneric_Import_ApplyScale_true_Value =
      L"/XGeneric/Import/ApplyScale.true/Value";
  static constexpr const wchar_t* XGeneric_Import_Curve = L"/XGeneric/Import/Curve";
  static constexpr const wchar_t* XGeneric_Import_ExplodeIfFailed =
      L"/XGeneric/Import/ExplodeIfFailed";
  static constexpr const wchar_t* XGeneric_Import_Heal = L"/XGeneric/Import/Heal";
  static constexpr const wchar_t* XGeneric_Import_MapLumpToRegion =
      L"/XGeneric/Import/MapLumpToRegion";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem = L"/XGeneric/Import/Mode/Assem";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_XCatia =
      L"/XGeneric/Import/Mode/Assem/XCatia";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_XVda =
      L"/XGeneric/Import/Mode/Assem/XVda";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_true_Flatten =
      L"/XGeneric/Import/Mode/Assem.true/Flatten";
  static constexpr const wchar_t* XGeneric_Import_Mode_Assem_true_Free =
      L"/XGeneric/Import/Mode/Assem.true/Free";
  static constexpr const wchar_t* XGeneric_Import_Mode_Free = L"/XGeneric/Import/Mode/Free";
  static constexpr const wchar_t* XGeneric_Import_Mode_Free_true_Assem =
      L"/XGeneric/Import/Mode/Free.true/Assem";
  static constexpr const wchar_t* XGeneric_Import_Mode_Point = L"/XGeneric/Import/Mode/Point";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Tplgy =
      L"/XGeneric/Import/Mode/Solid/Tplgy";
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Tplgy_false_Trim =
      L"/XGeneric/Import/Mode/Solid/Tplgy.false/Trim";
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
  static constexpr const wchar_t* XGeneric_Import_Mode_Solid_Wire_XOrvo =
      L"/XGeneric/Import/Mode/Solid/Wire|XOrvo";
  static constexpr const wchar_t* XGeneric_Import_Postprocess_CleanModel =
      L"/XGeneric/Import/Postprocess/CleanModel";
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
  static constexpr const wchar_t* XGeneric_MakeG1 = L"/XGeneric/MakeG1";
  static constexpr const wchar_t* XGeneric_MaxSewTol = L"/XGeneric/MaxSewTol";
  static constexpr const wchar_t* XGeneric_MinSewTol = L"/XGeneric/MinSewTol";
  static constexpr const wchar_t* XGeneric_MkG1UsingDiffRoute = L"/XGeneric/MkG1UsingDiffRoute";
  static constexpr const wchar_t* XGeneric_NoSpecialTorus = L"/XGeneric/NoSpecialTorus";
  static constexpr const wchar_t* XGeneric_PCurvesForAnalyticSurf =
      L"/XGeneric/PCurvesForAnalyticSurf";
  static constexpr const wchar_t* XGeneric_PreprocessBodyPreProcess_XCatia =
      L"/XGeneric/PreprocessBodyPreProcess|XCatia";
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
  static constexpr const wchar_t* XGeneric_ReadPhase = L"/XGeneric/ReadPhase";
  static constexpr const wchar_t* XGeneric_RemoveSliverSheets = L"/XGeneric/RemoveSliverSheets";
  static constexpr const wchar_t* XGeneric_ResolveContainment = L"/XGeneric/ResolveContainment";
  static constexpr const wchar_t* XGeneric_SaveMode = L"/XGeneric/SaveMode";
  static constexpr const wchar_t* XGeneric_SaveVersion = L"/XGeneric/SaveVersion";
  static constexpr const wchar_t* XGeneric_SewBody = L"/XGeneric/SewBody";
  static constexpr const wchar_t* XGeneric_SewBody_true_RollbackSewOnError =
      L"/XGeneric/SewBody.true/RollbackSewOnError";
  static constexpr const wchar_t* XGeneric_SewTolStep = L"/XGeneric/SewTolStep";
  static constexpr const wchar_t* XGeneric_SewingTolerances_FromFaceAreas =
      L"/XGeneric/SewingTolerances/FromFaceAreas";
  static constexpr const wchar_t* XGeneric_SimplifyBodyBeforeHealing =
      L"/XGeneric/SimplifyBodyBeforeHealing";
  static constexpr const wchar_t* XGeneric_SplinePhase = L"/XGeneric/SplinePhase";
  static constexpr const wchar_t* XGeneric_SplitAnalytics_XOrvo = L"/XGeneric/SplitAnalytics/XOrvo";
  static constexpr const wchar_t* XGeneric_SplitBody = L"/XGeneric/SplitBody";
  static constexpr const wchar_t* XGeneric_SplitPeriodicPhase = L"/XGeneric/SplitPeriodicPhase";
  static constexpr const wchar_t* XGeneric_SplitRingEdge = L"/XGeneric/SplitRingEdge";
  static constexpr const wchar_t* XGeneric_SplitSheetForExclusiveLoops =
      L"/XGeneric/SplitSheetForExclusiveLoops";
  static constexpr const wchar_t* XGeneric_SplitinBothParams = L"/XGeneric/SplitinBothParams";
  static constexpr const wchar_t* XGeneric_StitchSheetBodies = L"/XGeneric/StitchSheetBodies";
  static constexpr const wchar_t* XGeneric_SubsetSpinCurve = L"/XGeneric/SubsetSpinCurve";
  static constexpr const wchar_t* XGeneric_TransferAttribute = L"/XGeneric/TransferAttribute";
  static constexpr const wchar_t* XGeneric_TransferLayer = L"/XGeneric/TransferLayer";
  static constexpr const wchar_t* XGeneric_TrimOnlyBlendsf = L"/XGeneric/TrimOnlyBlendsf";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf = L"/XGeneric/TrimSurf/Bsurf";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_MaxTol =
      L"/XGeneric/TrimSurf/Bsurf/MaxTol";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_MinTol =
      L"/XGeneric/TrimSurf/Bsurf/MinTol";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_NonRational =
      L"/XGeneric/TrimSurf/Bsurf/NonRational";
  static constexpr const wchar_t* XGeneric_TrimSurf_Bsurf_SpCurveMinTol =
      L"/XGeneric/TrimSurf/Bsurf/SpCurveMinTol";
  static constexpr const wchar_t* XGeneric_TryRedundTopolRemOnProbSheets =
      L"/XGeneric/TryRedundTopolRemOnProbSheets";
  static constexpr const wchar_t* XGeneric_UseNativeRegion = L"/XGeneric/UseNativeRegion";
  static constexpr const wchar_t* XGeneric_UseOldGeometry = L"/XGeneric/UseOldGeometry";
  static constexpr const wchar_t* XGeneric_WritePhase = L"/XGeneric/WritePhase";
  static constexpr const wchar_t* XOrvo_HealBodyPostProcess_XGeneric =
      L"XOrvo/HealBodyPostProcess!XGeneric";
  static constexpr const wchar_t* XUg_TranslateSuppressedEntities =
      L"XUg/TranslateSuppressedEntities";
};
