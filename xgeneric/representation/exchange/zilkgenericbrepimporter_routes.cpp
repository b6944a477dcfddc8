// The B-rep importer's pass over the source bodies: the copy test, the routes the import machine
// opens for each body, each body's routes as one step undone whole on failure, and the route
// operations.
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "ProtectedInterfaces/ps_arraycopy.h"
#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_callback_shared.h"
#include "dravo/zilk_document_utils.h"
#include "gk/gk_importcontext.h"
#include "representation/creators/zilkgenericbrepcreator2.h"
#include "representation/creators/zilkgenerictrimcreator.h"
#include "representation/creators/zilkgenericwirecreator.h"
#include "representation/entities/ps_exportercount.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// The entities of one kind in the current partition; empty when they cannot be listed. A plain
// kernel read: it also runs while an abort passes through.
std::unordered_set<int> EntitiesNow(ZILKMILResult (*ask)(int, int*, int**)) {
  int partition = 0;
  if (ZILKMILSessionGetCurrentPartition(&partition) != zilkmil::kResultOk) return {};
  Ps_KernelArray<int> entities;
  if (ask(partition, entities.count(), entities.out()) != zilkmil::kResultOk) return {};
  return std::unordered_set<int>(entities.Data(), entities.Data() + entities.Count());
}

// Going back without a milestone (the session's rollback is off): the bodies and the geometry
// the step made are deleted, bodies first (their geometry goes with them), then the geometry it
// left free.
class StepWithoutMilestone {
 public:
  StepWithoutMilestone()
      : bodies_(EntitiesNow(&ZILKMILPartitionAskBodies)),
        geometry_(EntitiesNow(&ZILKMILPartitionAskGeoms)) {}

  void Undo() const {
    DeleteNew(&ZILKMILPartitionAskBodies, bodies_);
    DeleteNew(&ZILKMILPartitionAskGeoms, geometry_);
  }

 private:
  static void DeleteNew(ZILKMILResult (*ask)(int, int*, int**),
                        const std::unordered_set<int>& old) {
    std::vector<int> made;
    for (int entity : EntitiesNow(ask)) {
      if (old.count(entity) == 0) made.push_back(entity);
    }
    if (!made.empty())
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, static_cast<int>(made.size()), made.data());
  }

  std::unordered_set<int> bodies_;
  std::unordered_set<int> geometry_;
};

bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

void WarnNotImported(int index, const char* why) {
  ZILKWarningEvent::Fire("Body %d of the source was not imported: %s.", index + 1, why);
}

// Whether the source says the body has lumps or shells but holds nothing any route makes a body
// of: no face in a shell of its lumps or of its own, no face, wire or point of its own (a solid
// without a shell). Such a body is refused before a route tries it: the kernel refuses to make a
// body of nothing, which a creator reports as a fault. A count the source cannot give counts as
// something, and the routes decide.
bool HoldsNothing(ZILKBRepExporter& exporter, const ZILKIdentifier& body) {
  bool known = true;
  // The count the query gives; 1 (something) when it cannot be had.
  const auto count = [&known](auto query) {
    int n = 0;
    if (query(n).IsSuccess() && n >= 0) return n;
    known = false;
    return 1;
  };
  const auto shellFaces = [&](const ZILKIdentifier& shell) {
    return count([&](int& n) { return exporter.GetNumberOfFacesFromShell(shell, n); });
  };
  if (count([&](int& n) { return exporter.GetNumberOfFacesFromBody(body, n); }) > 0 ||
      count([&](int& n) { return exporter.GetNumberOfWiresFromBody(body, n); }) > 0 ||
      count([&](int& n) { return exporter.GetNumberOfAcornsFromBody(body, n); }) > 0)
    return false;
  const int shells = count([&](int& n) { return exporter.GetNumberOfShellsFromBody(body, n); });
  for (int s = 0; s < shells && known; ++s) {
    ZILKIdentifier shell;
    if (exporter.GetShellFromBodyAt(body, s, shell).IsFailure() || shellFaces(shell) > 0)
      return false;
  }
  const int lumps = count([&](int& n) { return exporter.GetNumberOfLumpsFromBody(body, n); });
  // A body of no lump and no shell offers no route anything: the routes leave it out.
  if (lumps == 0 && shells == 0) return false;
  for (int l = 0; l < lumps && known; ++l) {
    ZILKIdentifier lump;
    if (exporter.GetLumpFromBodyAt(body, l, lump).IsFailure()) return false;
    const int volumes = count([&](int& n) { return exporter.GetNumberOfVolumesFromLump(lump, n); });
    for (int v = 0; v < volumes && known; ++v) {
      ZILKIdentifier volume;
      if (exporter.GetVolumeFromLumpAt(lump, v, volume).IsFailure()) return false;
      const int held =
          count([&](int& n) { return exporter.GetNumberOfShellsFromVolume(volume, n); });
      for (int s = 0; s < held && known; ++s) {
        ZILKIdentifier shell;
        if (exporter.GetShellFromVolumeAt(volume, s, shell).IsFailure() || shellFaces(shell) > 0)
          return false;
      }
    }
  }
  return known;
}

// Whether any of the bodies made from `from` on has a fault the kernel check finds (a check that
// cannot run counts as one). Such a body is kept, for the healing after the import, but the
// import does not answer plain success for it.
bool AnyFaulty(const ZILKDynamicArray<Ps_BodyTag*>& bodies, int from) {
  const Ps_BodyCheckOptions options;
  for (int i = from; i < bodies.Count(); ++i) {
    if (bodies[i] == nullptr) continue;
    Ps_KernelFaults faults;
    if (PS_KERNEL_CALL_EXPECTING(ZILKMILCheckBody, Ps_TagValue(bodies[i]), options.Data(),
                                 faults.count(), faults.out()) != zilkmil::kResultOk ||
        !faults.IsEmpty())
      return true;
  }
  return false;
}

}  // namespace

bool ZILKGenericBRepImporter::CanCopyBody(ZILKBRepExporter* exporter, const ZILKIdentifier& body,
                                          const char* targetType, const char* sourceType) {
  if (exporter == nullptr || targetType == nullptr || sourceType == nullptr) return false;
  if (SameText(targetType, sourceType)) return true;
  // Bodies of these systems are kernel bodies already; their wire and point bodies are not.
  if (!SameText(targetType, "XGeneric")) return false;
  if (!SameText(sourceType, "XUg") && !SameText(sourceType, "XSolidworks")) return false;
  return Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfLumpsFromBody(body, n); }) >
             0 ||
         Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfShellsFromBody(body, n); }) > 0;
}

ZILPResult ZILKGenericBRepImporter::ImportBody(ZILKBRepExporter* exporter,
                                               Gk_ImportContext* context, int count) {
  if (exporter == nullptr || context == nullptr) return zilk_result::kFailure;
  const char* targetType = ZILKDocumentUtils::GetXType(context->getTarget());
  const char* sourceType = ZILKDocumentUtils::GetXType(context->getSource());
  bool routed = false;
  ZILPResult result;
  for (int i = 0; i < count && !tally.aborted; ++i) {
    Outcome outcome = Outcome::kLost;
    try {
      ZILKIdentifier body;
      if (exporter->GetBodyAt(i, body).IsFailure() || !body.IsValid()) {
        WarnNotImported(i, "the source does not name it");
      } else if (HoldsNothing(*exporter, body)) {
        WarnNotImported(i, "it holds no face, curve or point");
      } else if (CanCopyBody(exporter, body, targetType, sourceType)) {
        outcome = CopyBody(exporter, context, body);
        routed = routed || outcome == Outcome::kMade;
        if (outcome == Outcome::kLost) {
          WarnNotImported(i,
                          tally.aborted ? "the translation was aborted" : "it could not be copied");
        }
      } else {
        ZILPResult last;
        outcome = RouteBody(exporter, context, body, i, last);
        if (outcome != Outcome::kLeftOut) {
          routed = true;
          result = last;
        }
      }
    } catch (const Gk_ErrMgr::AbortValue&) {
      // Taken by a source query between the steps: nothing of this body was made yet.
      tally.aborted = true;
      WarnNotImported(i, "the translation was aborted");
    }
    Count(outcome);
    if (tally.aborted) break;
    ZILKStartTranslateEntityEvent::Fire("Body", "BRep", i + 1);
    ZILKProgressStatusEvent::Fire(2, true);
    // A pending abort ends the next body at its first kernel call: the body's step is undone
    // there and the pass stops.
    (void)ZILKCallbackShared::IsAborted();
  }
  return routed ? result : ZILPResult(zilk_result::kNothingToImport);
}

void ZILKGenericBRepImporter::Count(Outcome outcome) {
  if (outcome == Outcome::kMade) ++tally.made;
  if (outcome == Outcome::kLost) ++tally.lost;
}

ZILKGenericBRepImporter::Outcome ZILKGenericBRepImporter::RouteBody(ZILKBRepExporter* exporter,
                                                                    Gk_ImportContext* context,
                                                                    const ZILKIdentifier& body,
                                                                    int index, ZILPResult& last) {
  const char* targetType = ZILKDocumentUtils::GetXType(context->getTarget());
  const char* sourceType = ZILKDocumentUtils::GetXType(context->getSource());
  const int before = GetNumberOfCreatedBodies();
  const int links = GetLinkMark();
  std::unique_ptr<StepWithoutMilestone> step;
  std::optional<Ps_RollbackBracket> bracket;
  bool taken = false, finished = false;
  try {
    if (!Ps_Rollback::IsEnabled()) step = std::make_unique<StepWithoutMilestone>();
    bracket.emplace();
    bracket->Run([&] {
      taken = TakeRoutes(exporter, context, body, targetType, sourceType, last);
      finished = true;
    });
  } catch (const Gk_ErrMgr::AbortValue&) {
    // A bracket that was running went back to its milestone already.
    tally.aborted = true;
  }
  if (finished && !taken) {
    Ps_Rollback::GetErrorStatus() = false;  // no route ran: nothing to go back on
    bracket->Close();
    return Outcome::kLeftOut;
  }
  const bool failed = !finished || GetNumberOfCreatedBodies() == before;
  if (bracket) {
    // The step is judged here: a creator that recovered from a failure of its own (a fallback to
    // another route) leaves the kernel's error status behind it, and that must not take the
    // bodies it made.
    Ps_Rollback::GetErrorStatus() = failed;
    bracket->Close();
  }
  if (!failed) {
    if (last.Code() == Ps_Stitcher::kSewingFailed) {
      // The trim route made the body's sheets but could not sew them: they are kept, as sheets.
      ++tally.unsewn;
      ZILKWarningEvent::Fire(
          "Body %d of the source came as trimmed sheets: they could not be sewn into its body.",
          index + 1);
    }
    if (AnyFaulty(createdBodies->FetchBodies(), before)) {
      ZILKWarningEvent::Fire(
          "Body %d of the source was imported with faults the kernel check finds; it is kept for "
          "healing.",
          index + 1);
    }
    return Outcome::kMade;
  }

  if (step && !(bracket && bracket->RolledBack())) step->Undo();
  DropCreatedBodiesFrom(before);
  ForgetLinksSince(links);
  WarnNotImported(index, tally.aborted ? "the translation was aborted"
                         : !finished   ? "its import failed and was undone"
                                       : "no body was made of it");
  return Outcome::kLost;
}

bool ZILKGenericBRepImporter::TakeRoutes(ZILKBRepExporter* exporter, Gk_ImportContext* context,
                                         const ZILKIdentifier& body, const char* target,
                                         const char* source, ZILPResult& last) {
  bool taken = false;
  auto take = [&](ZILPResult result) {
    taken = true;
    last = result;
  };
  // The source prepares the body as it can; its topology is read all the same.
  (void)exporter->PreProcessBody(body);

  const int lumps =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfLumpsFromBody(body, n); });
  if (lumps != 0) {
    if (Gk_ImportMachine::filterForTplgy(target, source)) {
      take(CreateTopologyBody(exporter, body, context));
    } else if (Gk_ImportMachine::adapterForTplgyToTrim(target, source)) {
      const bool sew = Gk_ImportMachine::flagForTplgyToTrimStitch(target, source);
      if (Ps_OptionIsOn(L"/XGeneric/ImportSolidAsSheetUsingTopolRoute")) {
        take(CreateTopologyBody(exporter, body, context));
      } else {
        take(CreateTrimmedBodyFromId(exporter, body, context, sew, true));
      }
    } else if (Gk_ImportMachine::adapterForTplgyToWire(target, source)) {
      take(CreateWireBodyFromId(exporter, body, context, true));
    }
  }

  const int shells =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfShellsFromBody(body, n); });
  if (shells != 0 && Gk_ImportMachine::filterForTrim(target, source)) {
    if (Ps_OptionIsOn(L"/XGeneric/ImportSingleFace2DShellAsTopology")) {
      take(CreateTopologyBodyFromShells(exporter, body, context));
    } else {
      take(CreateTrimmedBodyFromId(exporter, body, context,
                                   Gk_ImportMachine::flagForTrimStitch(target, source), false));
    }
  }

  if (shells == 0 && lumps == 0 &&
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfFacesFromBody(body, n); }) > 0) {
    take(CreateTopologyBody(exporter, body, context));
  }

  const int wires =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfWiresFromBody(body, n); });
  const int acorns =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfAcornsFromBody(body, n); });
  if ((wires != 0 && Gk_ImportMachine::filterForWire(target, source)) ||
      (acorns != 0 && Gk_ImportMachine::filterForPoint(target, source))) {
    take(CreateWireBodyFromId(exporter, body, context, false));
  }
  return taken;
}

// ---- The route operations ---------------------------------------------------------------------
// The forms on identifiers and the two older entry points forward as the importer's interface
// promises.

// The topology route: lump by lump for a body with lumps (or with faces only), shell by shell
// for a body of shells. Success whatever came of it: the bodies made are in the created-body list,
// and a body that made none is judged (and undone) by the step around the routes.
ZILPResult ZILKGenericBRepImporter::CreateTopologyBody(ZILKBRepExporter* exporter,
                                                       const ZILKIdentifier& body,
                                                       Gk_ImportContext* context) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  const bool lumps =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfLumpsFromBody(body, n); }) > 0;
  const bool shells =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfShellsFromBody(body, n); }) > 0;
  return RunTopologyCreator(exporter, body, context, !lumps && shells);
}

// The shells only: a body with lumps as well has had them taken by the solid route already.
ZILPResult ZILKGenericBRepImporter::CreateTopologyBodyFromShells(ZILKBRepExporter* exporter,
                                                                 const ZILKIdentifier& body,
                                                                 Gk_ImportContext* context) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  return RunTopologyCreator(exporter, body, context, true);
}

ZILPResult ZILKGenericBRepImporter::RunTopologyCreator(ZILKBRepExporter* exporter,
                                                       const ZILKIdentifier& body,
                                                       Gk_ImportContext* context, bool shells) {
  ZILKGenericBRepCreator2 creator(body, exporter, this, context, layerList);
  const Ps_CocoonTagHandle made =
      shells ? creator.CreateFromShells(body) : creator.CreateSolid(body);
  if (made.IsValid()) {
    for (Ps_BodyTag* created : made->FetchBodies()) {
      if (created != nullptr) createdBodies->AddBody(created);
    }
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericBRepImporter::CreateTrimmedBody(ZILKBRepExporter* exporter, void* entity,
                                                      Gk_ImportContext* context, bool sew,
                                                      bool walkLumps) {
  if (context == nullptr) return zilk_result::kFailure;
  Ps_CocoonTag empty;
  ZILKGenericTrimCreator creator(&empty, exporter, context, layerList);
  const ZILKIdentifier source(entity, ZILKBRepExporter::ZILKBRepTypeBody, exporter, "Body");
  // The creator reports the faces it could not make; what it made is in its cocoon.
  const ZILPResult result = creator.TrimFaces(source, sew, walkLumps);
  const ZILKDynamicArray<Ps_BodyTag*> made = Ps_CopyArray(creator.GetCocoon()->FetchBodies());
  for (Ps_BodyTag* body : made) {
    if (body != nullptr) createdBodies->AddBody(body);
  }
  FinishTrimmedBodies(exporter, source, context, made);
  return result;
}

void ZILKGenericBRepImporter::FinishTrimmedBodies(ZILKBRepExporter* exporter,
                                                  const ZILKIdentifier& source,
                                                  Gk_ImportContext* context,
                                                  const ZILKDynamicArray<Ps_BodyTag*>& bodies) {
  const Gk_EntityCallback observer = Gk_ImportMachine::fetchCallbackForEntity(
      "TrimBody", ZILKDocumentUtils::GetXType(context->getTarget()),
      ZILKDocumentUtils::GetXType(context->getSource()), false);
  const bool transferLayer = Ps_OptionIsOn(Ps_OptionDoc::TransferLayer);
  const bool transferAttributes = Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute);
  ZILKAttributeExporter* attributes = nullptr;
  if (exporter == nullptr || exporter->GetAttributeExporter(attributes).IsFailure())
    attributes = nullptr;
  for (Ps_BodyTag* body : bodies) {
    if (body == nullptr) continue;
    const int tag = Ps_TagValue(body);
    if (transferAttributes)
      // An attribute the body cannot take is that attribute's loss alone.
      (void)Ps_AttribTransfer::TransferAttributes(source, tag, attributes, transferLayer);
    observer.setEntityCallback(source.GetEntity(), tag);
    if (transferLayer && layerList != nullptr)
      // A source entity on no layer leaves the body as it is.
      (void)layerList->AddEntityToLayer(source.GetEntity(), tag, attributes);
  }
  if (!transferAttributes || attributes == nullptr || exporter == nullptr) return;
  // The name of the source's one shell goes to the shells made of it.
  ZILKIdentifier shell;
  ZILKString name;
  if (Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfShellsFromBody(source, n); }) !=
          1 ||
      exporter->GetShellFromBodyAt(source, 0, shell).IsFailure() ||
      attributes->GetName(shell, name).IsFailure() || name.IsEmpty())
    return;
  for (Ps_BodyTag* body : bodies) {
    if (body == nullptr) continue;
    for (int s = 0; s < body->GetNumberOfShells(); ++s) {
      // A shell that cannot take the name keeps its body as it is.
      (void)Ps_AttribTransfer::SetAttName(Ps_TagValue(body->GetShellAt(s)), name);
    }
  }
}

ZILPResult ZILKGenericBRepImporter::CreateWireBody(ZILKBRepExporter* exporter, void* entity,
                                                   Gk_ImportContext* context, bool asWires) {
  // The wire creator reports its own failures; what it made is in its cocoon.
  ZILKGenericWireCreator creator(new Ps_CocoonTag(), exporter, context, layerList);
  creator.CreateWires(ZILKIdentifier(entity, ZILKBRepExporter::ZILKBRepTypeBody, exporter, "Body"),
                      asWires);
  GetCreatedBodies()->AppendBodies(creator.GetCocoonHandle()->FetchBodies());
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericBRepImporter::CreateTrimmedBodyFromId(ZILKBRepExporter* exporter,
                                                            const ZILKIdentifier& entity,
                                                            Gk_ImportContext* context, bool sew,
                                                            bool walkLumps) {
  return CreateTrimmedBody(exporter, entity.GetEntity(), context, sew, walkLumps);
}

ZILPResult ZILKGenericBRepImporter::CreateWireBodyFromId(ZILKBRepExporter* exporter,
                                                         const ZILKIdentifier& entity,
                                                         Gk_ImportContext* context, bool asWires) {
  return CreateWireBody(exporter, entity.GetEntity(), context, asWires);
}

ZILPResult ZILKGenericBRepImporter::ImportAsTrim(ZILKBRepExporter* exporter, void* entity,
                                                 Gk_ImportContext* context, bool sew) {
  return CreateTrimmedBody(exporter, entity, context, sew, false);
}

ZILPResult ZILKGenericBRepImporter::ImportAsWire(ZILKBRepExporter* exporter, void* entity,
                                                 Gk_ImportContext* context) {
  return CreateWireBody(exporter, entity, context, false);
}
