// The B-rep importer's copy route: a body of a source whose bodies are kernel bodies of this
// session is copied, brought into the target's unit and added to the document at once.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_document.h"
#include "gk/gk_importcontext.h"
#include "gk/zilkmorph3d.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkbase/zilk_unit.h"
#include "zilkmil/zilkmil.h"

namespace {

// Brings the copy, made in the kernel's own unit, into the target's unit: a uniform scale by
// 1 / (metres per unit). Unitless and metre targets take it as it is, and so does a target whose
// unit has no factor. False when the kernel could not transform the body. The check and repair
// that follow the transform are not asked to find the copy clean: a uniform scale makes it no
// worse than the source body it copies, whatever that body's own faults.
bool ToTargetUnit(ZILKDocument* target, int copy) {
  ZILKUnit unit = ZILKUnitUnset;
  if (target == nullptr) return true;
  // An unset unit stays ZILKUnitUnset, which has no factor: the copy is taken as it is.
  (void)target->GetUnit(unit);
  if (unit == ZILKUnitUnitless || unit == ZILKUnitMeter) return true;
  double factor = 1.0;
  if (GetUnitScaleFactor(unit, factor).IsFailure() || !(factor > 0.0)) return true;
  ZILPResult repair;
  return Ps_TagPointer<Ps_BodyTag>(copy)->Apply(ZILKMorph3D(1.0 / factor), &repair).IsSuccess();
}

void Discard(int copy) {
  if (copy != 0) PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &copy);
}

}  // namespace

ZILKGenericBRepImporter::Outcome ZILKGenericBRepImporter::CopyBody(ZILKBRepExporter* exporter,
                                                                   Gk_ImportContext* context,
                                                                   const ZILKIdentifier& body) {
  ZILKStartConversionStageEvent stage("CopyData", 2, 1.0, true);
  stage.Fire();
  Outcome outcome = Outcome::kLost;
  int copy = 0;
  try {
    ZILKIdentifier made;
    if (exporter->Copy(body, made).IsSuccess() && made.IsValid()) {
      copy = Ps_TagValue(made.GetEntity());
      if (ToTargetUnit(context->getTarget(), copy) && AddBody(made.GetEntity())) {
        outcome = Outcome::kMade;
      } else {
        Discard(copy);
      }
    }
  } catch (const Gk_ErrMgr::AbortValue&) {
    tally.aborted = true;
    Discard(copy);
  }
  ZILKStartTranslateEntityEvent::Fire("CopyData", "BRep", 1);
  ZILKStartTranslateEntityEvent::Fire("CopyData", "BRep", 2);
  stage.SetFinished();
  stage.Fire();
  return outcome;
}
