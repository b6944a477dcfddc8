// The post-process of a target document: body check with its conversion summary, hand-back to
// the saved partition, layers from the layer attributes, and the size check.
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "gk/gk_unit.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_bodyvalidity.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_boxsizecheck.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkbase/zilk_unit.h"

namespace {

// The tags of a list of tag objects, in list order.
template <class Tag>
ZILKDynamicArray<int> TagValues(const ZILKDynamicArray<Tag*>& list) {
  ZILKDynamicArray<int> tags;
  for (Tag* tag : list) tags.Add(Ps_TagValue(tag));
  return tags;
}

}  // namespace

ZILPResult Ps_DocumentTag::ValidateBodies(int /*unused*/) {
  const ZILKDynamicArray<Ps_BodyTag*> bodies = bodies_;
  const int total = bodies.Count();
  int failed = 0;
  for (Ps_BodyTag* body : bodies) {
    // A check that could not run (or a null tag) gives no proof of validity.
    if (Ps_BodyValidity::FaultCount(Ps_TagValue(body)) != 0) ++failed;
  }
  ZILKConversionSummaryEvent::Fire(total, total - failed, ZILKString("XGeneric"));
  return ZILPResult();
}

double Ps_DocumentTag::GetSizeCheckFactor() const {
  ZILKUnit unit = ZILKUnitUnset;
  // An unset unit is answered as a failure; it reads as ZILKUnitUnset either way.
  if (GetUnit(unit).IsFailure()) unit = ZILKUnitUnset;
  const Gk_Unit kernelUnit = Gk_Unit::fromName(Gk_String(GetZILKUnitName(unit)));
  return kernelUnit.IsSet() ? kernelUnit.mapTo(Gk_Unit::meter) : 1.0;
}

ZILPResult Ps_DocumentTag::DoPostProcess() {
  ZILPResult result;
  if (!IsTargetDocument()) return result;

  if (Ps_OptionIsOn(ZILKOptionName::XGeneric_CheckBody)) {
    static_cast<void>(ValidateBodies(0));  // always 0: its outcome is the summary event
  }

  ZILKConverter* context = GetTranslationContext();
  // What the repairs left is judged once, on top, before the bodies go back to the saved
  // partition.
  ZILPResult judged;
  if (context == nullptr || context->GetAssemblyContext() == nullptr)
    judged = JudgeImportedBodies();
  if (context != nullptr && context->GetAssemblyContext() == nullptr) {
    // The copy back reports nothing here: the save that follows works on what arrived.
    static_cast<void>(TransferEntities());
  }

  if (Ps_OptionIsOn(ZILKOptionName::XGeneric_TransferLayer)) {
    const bool keep = Ps_OptionIsOn(ZILKOptionName::XGeneric_TransferAttribute);
    // Layers that cannot be made leave the entities as they are; the save goes on.
    static_cast<void>(CreateLayers(&keep));
  }

  result &=
      IsBoxSizeValidForLists(TagValues(bodies_), TagValues(assemblies_), GetSizeCheckFactor());
  result &= judged;
  return result;
}
