// The B-rep importer's import loop: the groups of the source under their conversion stages, the
// created bodies handed to the document, and what the import reports of the source it got.
#include <memory>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "dravo/zilk_rep_type.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_importcontext.h"
#include "representation/entities/ps_exportercount.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "zilkbase/zilk_translate_event.h"

namespace {

// The share of the conversion's progress that the import's groups take.
constexpr double kGroupsWeight = 0.6;

struct Group {
  const char* stage;
  int count;
};

// What the import answers for the source entities it was given. A body that came as sheets its
// sewing could not join is not a plain success. A body made with faults is judged once the
// repairs are done, with every other body of the file, by the target document's post-process:
// the repairs may mend it, and what they leave makes the translation partial there.
ZILPResult ResultOf(int made, int lost, int unsewn, bool aborted) {
  if (aborted) return zilk_result::kAborted;
  if (lost > 0 || unsewn > 0)
    return made > 0 ? zilk_result::kPartialSuccess : zilk_result::kFailure;
  return made > 0 ? zilk_result::kSuccess : zilk_result::kNothingToImport;
}

}  // namespace

ZILPResult ZILKGenericBRepImporter::DoImport(ZILKBRepExporter* exporter) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  if (targetDocument != nullptr) targetDocument->UpdateUnitOption();
  // The creators declare what they made of each source entity on this importer.
  const ZILKEndTranslateEntityEvent::Receiver receiver(this);
  try {
    return ImportBodies(exporter, nullptr);
  } catch (const Gk_ErrMgr::AbortValue&) {
    // Taken by a source query outside the bodies' steps: what was made so far stays listed.
    return zilk_result::kAborted;
  }
}

ZILPResult ZILKGenericBRepImporter::ImportBodies(ZILKBRepExporter* exporter,
                                                 Gk_ImportContext* context) {
  if (exporter == nullptr) return zilk_result::kFailure;
  std::unique_ptr<Gk_ImportContext> made;
  if (context == nullptr) {
    ZILKDocument* source = exporter->GetDocument();
    ZILKDocument* target = GetDocument();
    if (source == nullptr || target == nullptr) return zilk_result::kFailure;
    made = std::make_unique<Gk_ImportContext>(target, source);
    context = made.get();
  }
  if (exporter->GetType() != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kFailure;

  if (targetDocument != nullptr) {
    // Both answer true: the importer made its layer list with itself.
    (void)SetLayers(Ps_DocumentTag::GetLayers());
    (void)SetLayerAttMap(Ps_DocumentTag::GetLayerAttMap());  // as above
  }

  const Group groups[] = {
      {"Body", Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfBodies(n); })},
      {"FreeSurface",
       Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfFreeSurfaces(n); })},
      {"FreeCurve", Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfFreeCurves(n); })},
      {"FreePoint", Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfFreePoints(n); })},
  };
  double total = 0.0;
  for (const Group& group : groups) total += group.count;

  tally = Tally();
  for (const Group& group : groups) {
    if (group.count == 0) continue;
    ZILKStartConversionStageEvent stage(group.stage, group.count,
                                        kGroupsWeight * group.count / total, false);
    stage.Fire();
    if (&group == &groups[0]) {
      // The pass answers for its last body; what the import reports comes from the tally.
      (void)ImportBody(exporter, context, group.count);
    } else if (!tally.aborted) {
      // Each free entity counts as made or lost in the tally, which is what the caller is told.
      if (&group == &groups[1]) (void)ImportFreeSurfaces(exporter, context, group.count);
      if (&group == &groups[2]) (void)ImportFreeCurves(exporter, context, group.count);  // as above
      if (&group == &groups[3]) (void)ImportFreePoints(exporter, context, group.count);  // as above
    }
    stage.SetFinished();
    stage.Fire();
  }

  if (context->getTarget() == nullptr) return zilk_result::kFailure;
  // Only this import's bodies: those of an earlier import of this importer are listed already.
  const ZILKDynamicArray<Ps_BodyTag*> bodies = createdBodies->FetchBodies();
  // The document refuses a null body only, and the list holds none.
  for (int i = handedOver; i < bodies.Count(); ++i) (void)AddBody(bodies[i]);
  handedOver = bodies.Count();
  return ResultOf(tally.made, tally.lost, tally.unsewn, tally.aborted);
}
