// The document's options and unit: the converter defaults and required options of a GENERIC
// document, the unit set-up when a translation takes it up, the unit published to the
// connector's options, and the conversion of a whole document to another unit.
#include <algorithm>
#include <vector>

#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "gk/gk_optiondoc.h"
#include "gk/gk_unitconversion.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_placementscale.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkbase/zilk_value.h"

namespace {

struct UnitsOption {
  const wchar_t* name;
  ZILKValue value;
};

const UnitsOption kConverterDefaults[] = {
    {L"LoopCorrection", false},
    {L"ReadProcessor", "GENERIC"},
    {L"FixCurveDegeneracy", true},
    {L"SewBodies", true},
    {L"Export/FixSameSensePartnerCoedgesEvenIfNonmanifold", false},
    {L"Export/Mode/SolidViaTrimStitch", true},
    {L"PreprocessBodyPreProcess/XGeneric", true},
    {ZILKOptionName::UseNewPCurve, true},
    {L"TranslateOldOrvoGenericAttributes", true},
    {L"ExportSweepsWithLinearPath", true},
    {L"Import/Explode/Class2Wires", true},
    {L"Import/Explode/Class3Wires", true},
    {L"Read/DoSubset", false},
    {L"Read/MergeFaceLoops", true},
    {L"Read/PropagateColDownwards", true},
    {L"OptionProductID", true},
    {ZILKOptionName::UseOldGeometry, true},
    {ZILKOptionName::PreserveParameterRange, true},
    {ZILKOptionName::DisallowOrientedFaces, true},
    {ZILKOptionName::SurfaceFitTol, 0.0001},
    {ZILKOptionName::CurveFitTol, 1e-06},
    {ZILKOptionName::PreserveSurfaceParameterization, false},
    {L"RemoveSmallEdges", true},
    {L"UsePCurvesOnSurfaceType", 2},
    {L"SupportsFaceShellSense", 0},
};

// `analytic`: imposed only while the analytic export to the receiving system is on.
struct UnitsRequiredOption {
  const wchar_t* name;
  ZILKValue value;
  bool analytic;
};

const UnitsRequiredOption kRequiredOptions[] = {
    {L"WriteProcessor", "GENERIC/IGES 3.0", false},
    {L"WriteTolInMm", 1e-05, false},
    {L"DefaultWriteScaleFactor", 1000.0, false},
    {L"WriteTrimCurvePreference", 2, false},
    {L"WriteTrim2DCurvePreference", 1, false},
    {L"CloseParametricLoop", true, false},
    {L"Import/Mode/Solid/Tplgy!XGeneric", false, false},
    {L"Import/Mode/Solid/Tplgy.false/Trim!XGeneric", true, false},
    {L"Import/Mode/Solid/Tplgy.false/Wire!XGeneric", false, false},
    {ZILKOptionName::HealBodyPostProcess_XGeneric, true, false},
    {ZILKOptionName::XOrvo_HealBodyPostProcess_XGeneric, true, false},
    {L"Import/Repair", false, false},
    {ZILKOptionName::CreateIntCurve, true, false},
    {L"CreateExactCurve", true, false},
    {ZILKOptionName::FixNullEdgeAtApex, false, false},
    {ZILKOptionName::UseNewPCurve, true, false},
    {ZILKOptionName::FixNegativeFaceAreaProblem, true, false},
    {ZILKOptionName::UseNewApi, true, false},
    {ZILKOptionName::CheckConeAxisDirection, true, false},
    {L"OverridePCurvesOnScarEdges", true, false},
    {ZILKOptionName::MakeG13dCrvAlways, false, false},
    {L"ImportSingleFace2DShellAsTopology", true, false},
    {ZILKOptionName::DefaultUnitFactor, 1000.0, false},
    {L"RemoveSmallEdges", true, false},
    {ZILKOptionName::SplitPeriodic, true, true},
    {L"ManageExoticTopology", true, true},
    {L"UseAnalyticPSV5", true, true},
    {L"Import/Mode/Solid/Point", true, false},
};

// Read directly: before the first session start the option is not registered yet and reads as
// its registered default (on).
bool UnitsAnalyticExportOn() {
  const Gk_Option* option = Gk_OptionDoc::fetchOption(L"/XGeneric/UseAnalyticInPStoV5");
  bool on = true;
  if (option != nullptr && option->GetValue(on).IsFailure()) on = true;
  return on;
}

}  // namespace

ZILPResult Ps_DocumentTag::SetConverterDefaults(ZILKConverter* converter) {
  if (converter == nullptr) return zilk_result::kFailure;
  for (const UnitsOption& entry : kConverterDefaults)
    // Named options with values: the converter takes each.
    (void)converter->SetOption(ZILKString(entry.name), entry.value);
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::GetRequiredOptions(ZILKOptions& options) {
  const bool analytic = UnitsAnalyticExportOn();
  for (const UnitsRequiredOption& entry : kRequiredOptions)
    // Named options with values: the list takes each.
    if (!entry.analytic || analytic) (void)options.AddOption(ZILKString(entry.name), entry.value);
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::SetRequiredOptions(const ZILKOptions&) {
  return ZILPResult();
}

ZILPResult Ps_DocumentTag::GetDefaultUnit(ZILKUnit& unit) {
  unit = ZILKUnitMeter;
  return ZILPResult();
}

// The set-up runs for a document bound to a file, as loaded documents and documents about to be
// saved are; a document made in memory for a caller keeps whatever unit it was given.
ZILPResult Ps_DocumentTag::SetTranslationContext(ZILKConverter* converter) {
  const bool boundToFile = GetFileHandle().IsValid();
  ZILPResult result = ZILKDocument::SetTranslationContext(converter);
  if (!boundToFile) return result;

  if (IsSourceDocument()) {
    ZILKUnit unit = ZILKUnitUnset;
    const bool unitSet = GetUnit(unit).IsSuccess() && unit != ZILKUnitUnset;
    if (Ps_System::Instance.IsExternalSession()) {
      const ZILKUnit application = ZILKUnitValue::GetApplicationUnit();
      ZILKUnit fallback = ZILKUnitUnset;
      // Both are units SetUnit takes: the application's is a set unit, the default the metre.
      if (application != ZILKUnitUnset && application != ZILKUnitUnitless)
        (void)SetUnit(application);  // see above
      else if (!unitSet && GetDefaultUnit(fallback).IsSuccess())
        (void)SetUnit(fallback);  // see above
    } else if (!unitSet) {
      result = zilk_result::kFailure;
    }
  } else if (IsTargetDocument()) {
    set_receiving_system_unit(Ps_System::Instance.IsExternalSession() ? UserApplicationUnit
                                                                      : UserWriteUnit);
  }
  return result;
}

// The option holds the size of one document unit in millimetres (1000 for the metre).
void Ps_DocumentTag::UpdateUnitOption() {
  ZILKUnit code = ZILKUnitUnset;
  if (GetUnit(code).IsFailure() || code == ZILKUnitUnset) return;
  Gk_Unit unit;
  if (GetGkUnitFromZILKUnit(code, unit).IsFailure()) return;
  Gk_Option* option = Gk_OptionDoc::fetchOption(ZILKOptionName::XGeneric_GenericFileUnitValue);
  // The option holds a real: a real is always taken.
  if (option != nullptr) (void)option->SetValue(unit.inMeters() * 1000.0);
  Ps_OptionDoc::UnitName = unit.getName();
}

ZILPResult Ps_DocumentTag::Apply(const Gk_Unit& unit) {
  ZILKUnit target = ZILKUnitUnset;
  ZILKUnit current = ZILKUnitUnset;
  const bool targetKnown = GetZILKUnitFromGkUnit(unit, target).IsSuccess();
  (void)GetUnit(current);  // no unit reads as unset, which the conversion below turns away
  if (targetKnown && target == current) return ZILPResult();
  Gk_Unit currentUnit;
  if (!targetKnown || GetGkUnitFromZILKUnit(current, currentUnit).IsFailure()) return ZILPResult();

  // Every body once, the free ones and those the assemblies place, and every placement of the
  // trees: the parts' geometry takes the scale, the placements' translations take it too.
  const double factor = currentUnit.mapTo(unit);
  std::vector<int> tops, assemblies, bodies;
  for (int i = 0; i < GetNumberOfAssemblies(); ++i) tops.push_back(Ps_TagValue(GetAssemblyAt(i)));
  Ps_CollectAssemblyTrees(tops, assemblies, bodies);
  for (int i = 0; i < GetNumberOfSolids(); ++i) {
    const int body = Ps_TagValue(GetSolidAt(i));
    if (body != 0 && std::find(bodies.begin(), bodies.end(), body) == bodies.end())
      bodies.push_back(body);
  }
  const ZILKMorph3D morph(factor);
  bool done = true;
  Ps_RollbackBracket bracket;
  bracket.RunLocked([&] {
    for (const int body : bodies) {
      ZILPResult repair;
      if (Ps_BodyTag::ApplyTo(body, morph, &repair).IsFailure()) {
        done = false;
        return;
      }
    }
    for (const int assembly : assemblies) {
      if (!Ps_ScalePlacements(assembly, factor)) {
        done = false;
        return;
      }
    }
  });
  // A step refused: the document goes back as it was, its unit too.
  if (!done) Ps_Rollback::GetErrorStatus() = true;
  bracket.Close();
  if (!done || bracket.Failed()) return ZILPResult(zilk_result::kFailure);
  return SetUnit(target);
}
