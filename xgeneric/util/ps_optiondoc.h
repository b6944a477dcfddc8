// Ps_OptionDoc: the connector's options and observables, registered with their defaults at every
// session start; the statics keep the handles the registries return.
#pragma once

#include "gk/gk_obswraper.h"
#include "gk/gk_option.h"
#include "gk/gk_string.h"
#include "zilkbase/zilk_dynamic_array.h"

// Gives the whole connector one shared set of option and observable handles, held in static
// members so that no object has to be passed around. RegisterOptions fills them from tables in the
// source file, and readers then use the members directly. The order matters: before the first
// registration an option handle is null and must not be dereferenced. The members are public and
// writable, so nothing but convention keeps other code from replacing a handle. A member declared
// here is filled only if a table row carries its address.
class Ps_OptionDoc {
 public:
  // Registers every option and observable; run by every session start.
  static void RegisterOptions();
  // The number of options RegisterOptions registers (kept or not).
  static int GetOptionCount();

  // Option handles: null until the first registration.
  static Gk_Option* MaxSewTol;
  static Gk_Option* MinSewTol;
  static Gk_Option* SewTolStep;
  static Gk_Option* TrimSurfBsurfMinTol;
  static Gk_Option* TrimSurfBsurfMaxTol;
  static Gk_Option* TrimSurfBsurfSpCurveMinTol;
  // This and SaveMode hold integer options, although the declared type is the same for every
  // handle. The value type is fixed by the table row, so a reader has to know it and ask the
  // option for the matching type.
  static Gk_Option* SaveVersion;
  static Gk_Option* SaveMode;
  static Gk_Option* GenericFileUnitValue;
  static Gk_Option* ApproxSurfTolMin;
  static Gk_Option* ApproxSurfTolMax;
  static Gk_Option* ApproxSurfTolIncr;
  // The handles from here to ImportModeSolidWire all belong to on/off options. The numeric ones
  // are the twelve above.
  static Gk_Option* SewBody;
  static Gk_Option* UseOldGeometry;
  static Gk_Option* SplitBody;
  static Gk_Option* MakeG1;
  static Gk_Option* ChkSeam;
  static Gk_Option* RollbackSewOnError;
  static Gk_Option* MapLumpToRegion;
  static Gk_Option* DoMenden;
  static Gk_Option* ImportModePoint;
  static Gk_Option* SplitinBothParams;
  static Gk_Option* ClubWireBodies;
  static Gk_Option* SplitAnalyticsOrvo;
  static Gk_Option* DoHealing;
  static Gk_Option* SplitRingEdge;
  static Gk_Option* ChkImprintCrvInterSection;
  static Gk_Option* TransferWorkPlanes;
  static Gk_Option* SplitPeriodic;
  static Gk_Option* UseGenericPCurves;
  static Gk_Option* SplitenOnWire;
  // The second try of the B-spline pole setting at the fixed tolerance. The pole setting itself
  // is no option: a build constant, on (Ps_SurfaceTranslator::kPoleSettingWhenBuilt).
  static Gk_Option* DoDoublePoleSetting;
  // On by default, like the switches from SewBody down to TranslateAssemblyFeatures; those from
  // TrimSurfBsurf to DeepHealing start off.
  static Gk_Option* UseAnalyticInPStoV5;
  static Gk_Option* TranslateAssemblyFeatures;
  static Gk_Option* TrimSurfBsurf;
  static Gk_Option* TrimSurfBsurfNonRational;
  static Gk_Option* UseNativeRegion;
  static Gk_Option* CheckContourGeom;
  static Gk_Option* SplitSheetForExclusiveLoops;
  static Gk_Option* CureSpikes;
  static Gk_Option* PCurvesForAnalyticSurf;
  static Gk_Option* HealByLoftingSurf;
  static Gk_Option* ResolveContainment;
  static Gk_Option* FixSurfDegenracy;
  static Gk_Option* FixCurveDegenracy;
  static Gk_Option* HealByMakeG1Surf;
  static Gk_Option* CheckForHoleLoops;
  static Gk_Option* ConvertToSpline;
  static Gk_Option* SplineAsRational;
  static Gk_Option* OffsetAsApproximate;
  static Gk_Option* PlaneAsApproximate;
  static Gk_Option* SpunAsApproximate;
  static Gk_Option* SweepAsApproximate;
  static Gk_Option* ApproximatedOnly;
  static Gk_Option* AddPropEdge;
  static Gk_Option* SewingTolerancesFromFaceAreas;
  static Gk_Option* RemoveSliverSheets;
  static Gk_Option* DoFullTolModAlways;
  static Gk_Option* TrimOnlyBlendsf;
  static Gk_Option* AppOrigToltoSpcurve;
  static Gk_Option* TranslateSuppressedEntities;
  static Gk_Option* FixFaceSelfIntnAtCorners;
  static Gk_Option* MkG1UsingDiffRoute;
  static Gk_Option* NoSpecialTorus;
  static Gk_Option* ExposeDegeneracies;
  // Registered as a bool with the default false, so it has to be read as a switch and not as a
  // number.
  static Gk_Option* CheckLevel;
  static Gk_Option* SplitSplineCnt;
  static Gk_Option* TryRedundTopolRemOnProbSheets;
  static Gk_Option* SubsetSpinCurve;
  static Gk_Option* EdgeResetPrecision;
  static Gk_Option* FixFaFaInconsistency;
  static Gk_Option* ChkForSurfDegenracy;
  static Gk_Option* CheckOffsetBeforeTrimming;
  static Gk_Option* SimplifyBodyBeforeHealing;
  static Gk_Option* FixCurveGeomErrors;
  static Gk_Option* TransferLayer;
  static Gk_Option* TransferAttribute;
  static Gk_Option* CreateIntersectionCurve;
  static Gk_Option* CreateBlendSurface;
  static Gk_Option* SubsetPeriodicCurves;
  static Gk_Option* ForFlatConeDoSpline;
  static Gk_Option* AttachFaceId;
  static Gk_Option* TranslateOldOrvoGenericAttributes;
  static Gk_Option* OutPutOnlyValidParts;
  static Gk_Option* StringentChecks;
  static Gk_Option* StitchSheetBodies;
  static Gk_Option* AbsolutelyNoHealing;
  static Gk_Option* PreprocessCatia;
  static Gk_Option* PreprocessCatiaV5;
  static Gk_Option* PreprocessStep;
  static Gk_Option* PreprocessVda;
  static Gk_Option* PreprocessIges;
  static Gk_Option* PreprocessIdeas;
  static Gk_Option* PreprocessOrvo;
  static Gk_Option* CheckBody;
  static Gk_Option* HealBodyPostProcessV4;
  static Gk_Option* HealBodyPostProcessIges;
  static Gk_Option* HealBodyPostProcessV5;
  static Gk_Option* HealBodyPostProcessStep;
  static Gk_Option* HealBodyPostProcessVda;
  static Gk_Option* HealBodyPostProcessUg;
  static Gk_Option* HealBodyPostProcessProe;
  static Gk_Option* HealBodyPostProcessOrvo;
  static Gk_Option* HealBodyPostProcessIdeas;
  static Gk_Option* OverrideFaceColorWithBodyColor;
  static Gk_Option* ImportPCurveFailedFaces;
  static Gk_Option* ImportFaceWithChkErrThanDistorted;
  static Gk_Option* DisableAttributeNamesFix;
  static Gk_Option* ImportSingleFace2DShellAsTopology;
  static Gk_Option* ImportWireUsingTopolRoute;
  static Gk_Option* ImportSolidAsSheetUsingTopolRoute;
  static Gk_Option* AddTopNodeForFreeParts;
  static Gk_Option* CheckAndFixReverseBody;
  static Gk_Option* EnableWideCharacter;
  static Gk_Option* DeepHealing;
  // Filled from the late table, after the observables, while the other registered handles come
  // from the first table. Its default is on.
  static Gk_Option* ImportModeSolidWire;
  // Never filled by the registration.
  static Gk_Option* DeleteRedundantTopol;

  // Observables: empty until the first registration.
  static Gk_ObsWraper WritePhase;
  // Observables are held by value, not as pointers like the options, so there is no null pointer
  // to test; whether one has been filled is a matter of the wrapper's own state.
  static Gk_ObsWraper ReadPhase;
  static Gk_ObsWraper SplitPeriodicPhase;
  static Gk_ObsWraper SplinePhase;
  static Gk_ObsWraper ImportPhase;
  static Gk_ObsWraper ImportSurfacePhase;
  static Gk_ObsWraper ImportCurvePhase;
  static Gk_ObsWraper ImportVertexPhase;
  static Gk_ObsWraper HealPhase;
  static Gk_ObsWraper StitchPhase;
  // Registered with type 2, where the phases above have type 3.
  static Gk_ObsWraper ErrorMsg;
  static Gk_ObsWraper ImportPCurvePhase;  // never filled by the registration

  // The document's unit name ("meter" until a document sets its own).
  static Gk_String UnitName;

 private:
  // Being private, it keeps outside code from creating an object by default construction. None is
  // needed, since all the public members are static.
  Ps_OptionDoc() = default;
  unsigned char unused_ = 0;
};

// The registry's options under "/XGeneric".
ZILKDynamicArray<Gk_Option*> FetchConnectorOptions();
