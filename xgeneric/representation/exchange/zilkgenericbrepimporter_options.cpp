// The B-rep importer's options: the translation's user options mapped onto the connector's own.
#include <cmath>
#include <cwchar>
#include <iterator>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_export_representation.h"
#include "representation/exchange/ps_useroptionkind.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_unit.h"

// Named inside the unnamed namespace: the connector's sources compile in unity batches, where
// another file's file-local names are visible too.
namespace {
namespace user_options {

const char kSheetsAndWires[] =
    "TranslateSolidAsSheets and TranslateSolidAsWires are mutually exclusive! "
    "TranslateSolidAsSheets will be used.";

const char kFixFaFaDeprecated[] =
    "\n FixFaFaInconsistency is deprecated option. Kindly use the option DeepHealing.\nSetting "
    "DeepHealing to true";

const char kBadScaleFactor[] =
    "\nWrong value set as Scaling Factor!\nPlease refer to the Documentation for valid values of "
    "scale factor\nIgnoring the invalid value for scale factor and default scaling will be "
    "done\n";

// Route keys of the import machine, below the document's system.
const wchar_t kTplgy[] = L"Import/Mode/Solid/Tplgy";
const wchar_t kTplgyTrim[] = L"Import/Mode/Solid/Tplgy.false/Trim";
const wchar_t kTplgyTrimStitch[] = L"Import/Mode/Solid/Tplgy.false/Trim.true/Stitch";
const wchar_t kTplgyWire[] = L"Import/Mode/Solid/Tplgy.false/Wire";
const wchar_t kTrimStitch[] = L"Import/Mode/Solid/Trim.true/Stitch";

// One pass over the user options of a translation, for an importer that has its document.
class UserOptionMapping {
 public:
  // The kind of value the row of that user name takes; Ps_UserOptionKind::kUnknown without a row.
  static Ps_UserOptionKind KindOf(const wchar_t* name);

  UserOptionMapping(ZILKGenericBRepImporter& importer, Ps_DocumentTag& document)
      : importer_(importer), document_(document) {}

  void Run();

 private:
  using Apply = void (UserOptionMapping::*)(const ZILKValue& value, const wchar_t* internal);
  struct Row {
    const wchar_t* user;
    Apply apply;
    const wchar_t* internal;  // the option the row passes the value to, where it has one
  };
  static const Row kRows[];

  // The user's value; false when the translation has no such option or it holds no value.
  bool Read(const wchar_t* user, ZILKValue& value);
  void Set(const wchar_t* name, const ZILKValue& value) {
    // A value the option refuses (another type) leaves it as it was, as a missing row does.
    static_cast<void>(importer_.SetOption(ZILKString(name), value));
  }
  static void SetRegistered(Gk_Option* option, bool value) {
    // The handles are the registry's bool options: a bool is always taken.
    if (option != nullptr) static_cast<void>(option->SetValue(value));
  }

  void Pass(const ZILKValue& value, const wchar_t* internal) { Set(internal, value); }
  void Healing(const ZILKValue& value, const wchar_t* internal);
  void WorkPlanes(const ZILKValue& value, const wchar_t*);
  void SolidAsWires(const ZILKValue& value, const wchar_t*);
  void SolidAsSheets(const ZILKValue& value, const wchar_t*);
  void SewSheetBodies(const ZILKValue& value, const wchar_t*);
  void ClassVIAsTrimStitch(const ZILKValue& value, const wchar_t*);
  void ImportScaleFactor(const ZILKValue& value, const wchar_t*);
  void ExportScaleFactor(const ZILKValue& value, const wchar_t*);
  void FixFaceFace(const ZILKValue& value, const wchar_t*);
  void ReverseBody(const ZILKValue& value, const wchar_t*);
  void DeepHealing(const ZILKValue& value, const wchar_t*);
  void SetUnitValue(double unitValue);

  ZILKGenericBRepImporter& importer_;
  Ps_DocumentTag& document_;
  bool wiresRequested_ = false;
};

// In the order they are read: later rows overwrite what earlier ones set (the solid-as-sheets row
// turns the topology route back on, or asked for sheets turns the sewing off, which the sewing row
// after it decides again; the class VI row decides the routes after the rows before it).
const UserOptionMapping::Row UserOptionMapping::kRows[] = {
    {L"SplitSheetForExclusiveLoops", &UserOptionMapping::Pass, L"SplitSheetForExclusiveLoops"},
    {ZILKOptionName::OverrideFaceColorWithBodyColor, &UserOptionMapping::Pass,
     ZILKOptionName::OverrideFaceColorWithBodyColor},
    {L"Healing", &UserOptionMapping::Healing, L"DoHealing"},
    {L"TranslateAttributes", &UserOptionMapping::Pass, L"TransferAttribute"},
    {L"TranslateOldOrvoGenericAttributes", &UserOptionMapping::Pass,
     L"TranslateOldOrvoGenericAttributes"},
    {L"TranslateWorkPlanes", &UserOptionMapping::WorkPlanes, nullptr},
    {L"EnableWideCharacter", &UserOptionMapping::Pass, L"EnableWideCharacter"},
    {ZILKOptionName::TranslateFreePoints, &UserOptionMapping::Pass, L"Import/Mode/Point"},
    {L"TranslateFreeCurves", &UserOptionMapping::Pass, L"Import/Mode/Solid/Wire"},
    {L"TranslateSolidBodies", &UserOptionMapping::Pass, kTplgy},
    {L"TranslateSolidAsWires", &UserOptionMapping::SolidAsWires, nullptr},
    {L"TranslateSolidAsSheets", &UserOptionMapping::SolidAsSheets, nullptr},
    {L"TranslateLayersAndFilters", &UserOptionMapping::Pass, L"TransferLayer"},
    {ZILKOptionName::SaveVersion, &UserOptionMapping::Pass, ZILKOptionName::SaveVersion},
    {ZILKOptionName::SaveMode, &UserOptionMapping::Pass, ZILKOptionName::SaveMode},
    {L"TranslateFreeAsAssembly", &UserOptionMapping::Pass, L"Import/Mode/Free.true/Assem"},
    {L"SewSheetBodies", &UserOptionMapping::SewSheetBodies, nullptr},
    {L"SewFaces", &UserOptionMapping::Pass, kTrimStitch},
    {ZILKOptionName::ClassVIAsTrimStitch, &UserOptionMapping::ClassVIAsTrimStitch, nullptr},
    {L"MaxSewingTol", &UserOptionMapping::Pass, L"MaxSewTol"},
    {L"MinSewingTol", &UserOptionMapping::Pass, L"MinSewTol"},
    {L"SewTolStep", &UserOptionMapping::Pass, L"SewTolStep"},
    {ZILKOptionName::RollbackSewOnError, &UserOptionMapping::Pass,
     L"SewBody.true/RollbackSewOnError"},
    {L"RemoveSliverSheets", &UserOptionMapping::Pass, L"RemoveSliverSheets"},
    {ZILKOptionName::ExplodeIfFailed, &UserOptionMapping::Pass, L"Import/ExplodeIfFailed"},
    {L"ImportScaleFactor", &UserOptionMapping::ImportScaleFactor, nullptr},
    {L"ExportScaleFactor", &UserOptionMapping::ExportScaleFactor, nullptr},
    {L"FixFaceFaceInconsistency", &UserOptionMapping::FixFaceFace, nullptr},
    {L"SimplifyBody", &UserOptionMapping::Pass, L"SimplifyBodyBeforeHealing"},
    {ZILKOptionName::MapLumpToRegion, &UserOptionMapping::Pass, L"Import/MapLumpToRegion"},
    {ZILKOptionName::StringentChecks, &UserOptionMapping::Pass, ZILKOptionName::StringentChecks},
    {ZILKOptionName::OutPutOnlyValidParts, &UserOptionMapping::Pass,
     ZILKOptionName::OutPutOnlyValidParts},
    {L"TranslateSheetBodies", &UserOptionMapping::Pass, L"Import/Mode/Solid/Trim"},
    {ZILKOptionName::CleanModel, &UserOptionMapping::Pass, L"Import/Postprocess/CleanModel"},
    {L"DoCheckGenericModel", &UserOptionMapping::Pass, L"CheckBody"},
    {L"ClubAllWires", &UserOptionMapping::Pass, L"ClubWireBodies"},
    {L"DisableAttributeNamesFix", &UserOptionMapping::Pass, L"DisableAttributeNamesFix"},
    {L"CheckAndFixReverseBody", &UserOptionMapping::ReverseBody, nullptr},
    {L"DeepHealing", &UserOptionMapping::DeepHealing, nullptr},
};
Ps_UserOptionKind UserOptionMapping::KindOf(const wchar_t* name) {
  // What each row of its own reads its value as.
  const struct {
    Apply apply;
    Ps_UserOptionKind kind;
  } kOwnKinds[] = {
      {&UserOptionMapping::WorkPlanes, Ps_UserOptionKind::kBool},
      {&UserOptionMapping::SolidAsWires, Ps_UserOptionKind::kBool},
      {&UserOptionMapping::SolidAsSheets, Ps_UserOptionKind::kBool},
      {&UserOptionMapping::SewSheetBodies, Ps_UserOptionKind::kBool},  // "SewBody", a switch
      {&UserOptionMapping::ClassVIAsTrimStitch, Ps_UserOptionKind::kBool},
      {&UserOptionMapping::ImportScaleFactor, Ps_UserOptionKind::kNumber},
      {&UserOptionMapping::ExportScaleFactor, Ps_UserOptionKind::kNumber},
      {&UserOptionMapping::FixFaceFace, Ps_UserOptionKind::kBool},
      {&UserOptionMapping::ReverseBody, Ps_UserOptionKind::kBool},
      {&UserOptionMapping::DeepHealing, Ps_UserOptionKind::kBool},
  };
  for (const Row& row : kRows) {
    if (std::wcscmp(row.user, name) != 0) continue;
    if (row.internal != nullptr) return Ps_RegisteredOptionKind(row.internal);
    for (const auto& own : kOwnKinds)
      if (own.apply == row.apply) return own.kind;
    return Ps_UserOptionKind::kAny;
  }
  return Ps_UserOptionKind::kUnknown;
}

void UserOptionMapping::Run() {
  static_assert(std::size(kRows) == 39, "one row per user option the importer maps");
  for (const Row& row : kRows) {
    ZILKValue value;
    if (Read(row.user, value)) (this->*row.apply)(value, row.internal);
  }
}

bool UserOptionMapping::Read(const wchar_t* user, ZILKValue& value) {
  ZILKOption* option = nullptr;
  if (importer_.GetUserOption(ZILKString(user), option).IsFailure() || option == nullptr) {
    return false;
  }
  return option->GetValue(value).IsSuccess();
}

// A row read as a bool or a double takes a value of that type only.
bool AsBool(const ZILKValue& value, bool& out) {
  out = false;
  return value.GetValue(out).IsSuccess();
}

bool AsDouble(const ZILKValue& value, double& out) {
  out = 0.0;
  return value.GetValue(out).IsSuccess();
}

// The rows that read "a bool, else a fixed answer".
bool BoolOr(const ZILKValue& value, bool otherwise) {
  bool on = otherwise;
  return value.GetValue(on).IsSuccess() ? on : otherwise;
}

void UserOptionMapping::Healing(const ZILKValue& value, const wchar_t* internal) {
  Set(internal, value);
  // Data of the IGES kind is healed by these repairs as well: no healing turns them off too.
  if (!Ps_OptionIsOn(Ps_OptionDoc::PreprocessIges)) return;
  Set(L"RemoveSliverSheets", value);
  Set(L"FixSurfDegenracy", value);
  Set(L"SplitSheetForExclusiveLoops", value);
  Set(L"HealByMakeG1Surf", value);
}

void UserOptionMapping::WorkPlanes(const ZILKValue& value, const wchar_t*) {
  SetRegistered(Ps_OptionDoc::TransferWorkPlanes, BoolOr(value, true));
}

void UserOptionMapping::SolidAsWires(const ZILKValue& value, const wchar_t*) {
  bool wires = false;
  if (!AsBool(value, wires)) return;
  if (!wires) {
    Set(kTplgyWire, false);
    return;
  }
  Set(kTplgy, false);
  Set(kTplgyWire, true);
  wiresRequested_ = true;
}

void UserOptionMapping::SolidAsSheets(const ZILKValue& value, const wchar_t*) {
  bool sheets = false;
  if (!AsBool(value, sheets)) return;
  if (!sheets) {
    Set(kTplgy, true);
    Set(kTplgyTrim, false);
    Set(kTplgyTrimStitch, true);
    return;
  }
  Set(kTplgy, false);
  Set(kTplgyTrim, true);
  Set(kTplgyTrimStitch, false);
  // The post-processing of a STEP or IGES source sews the bodies it is given into solids where it
  // can: the sheets asked for would go back into the solids they came from. A sewing row after
  // this one ("SewSheetBodies") decides again.
  Set(L"SewBody", false);
  if (!wiresRequested_) return;
  ZILKWarning::Printf("%s", kSheetsAndWires);
  Set(kTplgyWire, false);
}

void UserOptionMapping::SewSheetBodies(const ZILKValue& value, const wchar_t*) {
  Set(L"SewBody", value);
  Set(kTplgyTrimStitch, value);
  if (Ps_OptionIsOn(Ps_OptionDoc::HealBodyPostProcessVda)) Set(kTrimStitch, value);
}

void UserOptionMapping::ClassVIAsTrimStitch(const ZILKValue& value, const wchar_t*) {
  bool trim = false;
  if (!AsBool(value, trim)) return;
  Set(kTplgy, !trim);
  Set(kTplgyTrim, trim);
}

// The option holds the size of one document unit in millimetres.
void UserOptionMapping::ImportScaleFactor(const ZILKValue& value, const wchar_t*) {
  double factor = 0.0;
  if (AsDouble(value, factor)) SetUnitValue(1000.0 / (factor / 0.001));
}

void UserOptionMapping::ExportScaleFactor(const ZILKValue& value, const wchar_t*) {
  double factor = 0.0;
  if (AsDouble(value, factor)) SetUnitValue(factor);
}

// A value that names no unit (not a positive finite length, or one no unit has) is refused
// before anything takes it: the warning says it is ignored, and the option and the document's
// unit stay as they were.
void UserOptionMapping::SetUnitValue(double unitValue) {
  ZILKUnit unit = ZILKUnitUnset;
  const bool length = std::isfinite(unitValue) && unitValue > 0.0;
  if (!length || GetZILKUnit(unitValue / 1000.0, unit).IsFailure() || unit == ZILKUnitUnset) {
    ZILKWarningEvent::Fire(ZILKString(kBadScaleFactor));
    return;
  }
  Set(L"GenericFileUnitValue", unitValue);
  // The metre is the document's own unit: it leaves the document as it is.
  if (unit == ZILKUnitMeter) return;
  // A unit that GetZILKUnit answered is one SetUnit takes.
  static_cast<void>(document_.SetUnit(unit));
}

void UserOptionMapping::FixFaceFace(const ZILKValue& value, const wchar_t*) {
  bool fix = false;
  if (!AsBool(value, fix)) return;
  Set(L"FixFaFaInconsistency", fix);
  if (!fix) return;
  SetRegistered(Ps_OptionDoc::DeepHealing, true);
  ZILKWarningEvent::Fire(ZILKString(kFixFaFaDeprecated));
}

void UserOptionMapping::ReverseBody(const ZILKValue& value, const wchar_t*) {
  SetRegistered(Ps_OptionDoc::CheckAndFixReverseBody, BoolOr(value, false));
}

// The deprecated face-face option, once on, keeps deep healing on.
void UserOptionMapping::DeepHealing(const ZILKValue& value, const wchar_t*) {
  const Gk_Option* fixFaFa = Ps_OptionDoc::FixFaFaInconsistency;
  if (fixFaFa == nullptr || Ps_OptionIsOn(fixFaFa)) return;
  SetRegistered(Ps_OptionDoc::DeepHealing, BoolOr(value, false));
}

}  // namespace user_options
}  // namespace

Ps_UserOptionKind ZILKGenericBRepImporter::UserOptionKind(const wchar_t* name) {
  return name != nullptr ? user_options::UserOptionMapping::KindOf(name)
                         : Ps_UserOptionKind::kUnknown;
}

ZILPResult ZILKGenericBRepImporter::ProcessUserOptions() {
  Ps_DocumentTag* document = GetTargetDocument();
  if (document == nullptr) return zilk_result::kNotFound;
  user_options::UserOptionMapping(*this, *document).Run();
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericBRepImporter::SetRequiredOptions(ZILKOptions& options) {
  ZILPResult result = ZILKDefaultBRepImporter::SetRequiredOptions(options);
  Ps_DocumentTag* document = GetTargetDocument();
  if (result.IsFailure() || document == nullptr) return result;
  result &= document->SetRequiredOptions(options);
  return result;
}

// The converter defaults go to the translation context the source exporter reads its options
// from; an exporter without one (or none at all) leaves the document nothing to set.
ZILPResult ZILKGenericBRepImporter::SetExporterOptions(ZILKExportRepresentation* exporter) {
  Ps_DocumentTag* document = GetTargetDocument();
  if (document == nullptr) return zilk_result::kFailure;
  ZILKConverter* context = exporter != nullptr ? exporter->GetTranslationContext() : nullptr;
  return document->SetConverterDefaults(context);
}
