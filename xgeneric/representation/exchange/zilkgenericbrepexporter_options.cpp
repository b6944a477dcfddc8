// ZILKGenericBRepExporter: the toolkit's user options mapped onto the connector's options.
#include <cstdio>
#include <string>

#include "representation/exchange/ps_useroptionkind.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_unit.h"

namespace {

// User options passed on as they come: the user's name, the connector's name below "/XGeneric/".
struct OptionRow {
  const wchar_t* user;
  const wchar_t* internal;
};

// In the order the rows are read; a later row writing the same option wins.
constexpr OptionRow kLeadingRows[] = {
    {L"ConvertAnalyticalSurfacesAndCurvesToSpline", L"TrimSurf/Bsurf"},
    {L"ConvertAnalyticalSurfacesToSpline", L"TrimSurf/Bsurf"},
    {L"SplitPeriodicinBothParams", L"SplitinBothParams"},
    {L"SplitAnalytics", L"SplitAnalytics/XOrvo"},
};

constexpr OptionRow kMiddleRows[] = {
    {L"ExposeDegeneracies", L"ExposeDegeneracies"},
    {L"ConvertOffsetSurfacesToSpline", L"Export/Surface/OffsetAsApproximate"},
    {L"ConvertPlaneSurfacesToSpline", L"Export/Surface/PlaneAsApproximate"},
    {L"ConvertSpunSurfacesToSpline", L"Export/Surface/SpunAsApproximate"},
    {L"ConvertSweepSurfacesToSpline", L"Export/Surface/SweepAsApproximate"},
    {ZILKOptionName::AttachFaceId, ZILKOptionName::AttachFaceId},
    {ZILKOptionName::CleanModel, L"Export/Preprocess/CleanModel"},
};

constexpr OptionRow kTrailingRows[] = {
    {L"TranslateOldOrvoGenericAttributes", L"TranslateOldOrvoGenericAttributes"},
    {L"FlattenAssembly", L"Export/Mode/Assem.true/Flatten"},
    {L"DoCheckGenericModel", L"CheckBody"},
};

const char kBadScaleFactor[] =
    "\nWrong value set as Scaling Factor!\nPlease refer to the Documentation for valid values of "
    "scale factor.\nIgnoring the invalid value for scale factor and default scaling will be "
    "done.\n";

}  // namespace

Ps_UserOptionKind ZILKGenericBRepExporter::UserOptionKind(const wchar_t* name) {
  if (name == nullptr) return Ps_UserOptionKind::kUnknown;
  const std::wstring user = name;
  for (const OptionRow& row : kLeadingRows)
    if (user == row.user) return Ps_RegisteredOptionKind(row.internal);
  for (const OptionRow& row : kMiddleRows)
    if (user == row.user) return Ps_RegisteredOptionKind(row.internal);
  for (const OptionRow& row : kTrailingRows)
    if (user == row.user) return Ps_RegisteredOptionKind(row.internal);
  // The two read here as they come.
  if (user == L"Flavor") return Ps_UserOptionKind::kInteger;
  if (user == L"ExportScaleFactor") return Ps_UserOptionKind::kNumber;
  return Ps_UserOptionKind::kUnknown;
}

ZILPResult ZILKGenericBRepExporter::ProcessUserOptions() {
  if (document_ == nullptr) return zilk_result::kNotFound;

  // A user option counts when it is there and its value can be read; the internal option is set
  // only then. A refused write (a registered option of another type) is skipped as well.
  auto userOption = [this](const wchar_t* name) -> const ZILKOption* {
    ZILKOption* option = nullptr;
    if (GetUserOption(ZILKString(name), option).IsFailure()) return nullptr;
    return option;
  };
  auto passOn = [&](const OptionRow& row) {
    const ZILKOption* option = userOption(row.user);
    ZILKValue value;
    if (option == nullptr || option->GetValue(value).IsFailure()) return;
    // Refused only for an empty value, which GetValue never answers with success.
    static_cast<void>(SetOption(ZILKString(row.internal), value));
  };

  for (const OptionRow& row : kLeadingRows) passOn(row);
  if (const ZILKOption* flavor = userOption(L"Flavor")) {
    int value = 0;
    if (flavor->GetValue(value).IsSuccess() && value == 3) {
      const ZILPResult set = SetOption(ZILKString("ConvertToSpline"), ZILKValue(true));
      static_cast<void>(set);  // a named option with a value is always taken
    }
  }
  for (const OptionRow& row : kMiddleRows) passOn(row);
  if (const ZILKOption* scale = userOption(L"ExportScaleFactor")) {
    double factor = 0.0;
    if (scale->GetValue(factor).IsSuccess()) {
      const ZILPResult set = SetOption(ZILKString("GenericFileUnitValue"), ZILKValue(factor));
      static_cast<void>(set);  // a named option with a value is always taken
      ApplyScaleFactorUnit(factor);
    }
  }
  for (const OptionRow& row : kTrailingRows) passOn(row);
  return zilk_result::kSuccess;
}

void ZILKGenericBRepExporter::ApplyScaleFactorUnit(double factor) {
  ZILKUnit unit = ZILKUnitUnset;
  if (GetZILKUnit(factor / 1000.0, unit).IsFailure()) return;
  if (unit == ZILKUnitMeter) return;
  if (unit == ZILKUnitUnset) {
    ZILKWarningEvent::Fire(ZILKString(kBadScaleFactor));
    return;
  }
  ZILKDocument* document = GetDocument();
  if (document == nullptr) return;
  const ZILPResult set = document->SetUnit(unit);
  static_cast<void>(set);  // a unit GetZILKUnit answered is one SetUnit takes
}
