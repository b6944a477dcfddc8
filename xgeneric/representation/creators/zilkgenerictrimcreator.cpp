// The trim creator's route: the faces of the source body, one sheet each, the stages and progress
// around them, the sewing of what came, and the answer.
#include "representation/creators/zilkgenerictrimcreator.h"

#include <cstdio>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_document_utils.h"
#include "gk/gk_importcontext.h"
#include "representation/entities/ps_exportercount.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_optionoverride.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// The surface phase ends when the faces are done, whichever way the route leaves.
class TrimSurfacePhase {
 public:
  // Built and destroyed inside the trimming block of TrimFaces, so the phase is over before the
  // sewing phase begins, also when an abort thrown by TrimFace unwinds the block.
  explicit TrimSurfacePhase(int faces) { Ps_OptionDoc::ImportSurfacePhase.setMax(faces); }
  ~TrimSurfacePhase() { Ps_OptionDoc::ImportSurfacePhase.setOver(); }
  TrimSurfacePhase(const TrimSurfacePhase&) = delete;
  TrimSurfacePhase& operator=(const TrimSurfacePhase&) = delete;
};

}  // namespace

bool Ps_TrimRouteStitches() {
  if (Ps_OptionIsOn(ZILKOptionName::XGeneric_Import_ExplodeIfFailed)) return false;
  // Fetched as a pointer so that an option not registered (null, taken as on) can be told from one
  // that is registered and off.
  const Gk_Option* stitch = Gk_OptionDoc::fetchOption(
      ZILKOptionName::XGeneric_Import_Mode_Solid_Tplgy_false_Trim_true_Stitch);
  return stitch == nullptr || Ps_OptionIsOn(stitch);
}

Ps_TrimFaceCallback::~Ps_TrimFaceCallback() {
  context_ = nullptr;
}

void Ps_TrimFaceCallback::ProcessRegion(Gk_RegionHandle /*region*/) {
  // The region is released with the handle; the toolkit's callback records nothing of it.
  if (context_ == nullptr) return;
  const Gk_EntityCallback callback = Gk_ImportMachine::fetchCallbackForEntity(
      "TrimFace", ZILKDocumentUtils::GetXType(context_->getTarget()),
      ZILKDocumentUtils::GetXType(context_->getSource()), false);
}

ZILKGenericTrimCreator::ZILKGenericTrimCreator(Ps_CocoonTag* cocoon, ZILKBRepExporter* exporter,
                                               Gk_ImportContext* context,
                                               ZILKGenericLayerImporter* layers)
    : Ps_BaseStitchCntl(cocoon, context, exporter), faceCallback_(context), layers_(layers) {
  // A failed request resets the pointer to null, and without an exporter it keeps its null
  // initializer. FinishFace relies on this: null there means no unboundedness query and no release
  // of the surface.
  if (exporter != nullptr && exporter->GetAttributeExporter(attributes_).IsFailure())
    attributes_ = nullptr;
  (void)RegisterCallback(&faceCallback_);  // always true
}

ZILKGenericTrimCreator::~ZILKGenericTrimCreator() {
  attributes_ = nullptr;
  layers_ = nullptr;
}

ZILPResult ZILKGenericTrimCreator::TrimFaces(const ZILKIdentifier& body, bool sew, bool walkLumps) {
  ZILKBRepExporter* const exporter = GetExporter();
  // The methods called below use the exporter without testing it again, so this check has to come
  // first.
  if (exporter == nullptr) return zilk_result::kSuccess;
  Gk_ImportContext* const context = GetImportContext();
  const char* target = context ? ZILKDocumentUtils::GetXType(context->getTarget()) : nullptr;
  const char* source = context ? ZILKDocumentUtils::GetXType(context->getSource()) : nullptr;

  // Both values outlive the block below: the sewing stage takes what is left of the weight, and
  // the result depends on the failures. The block's end restores MakeG1, so the sewing runs under
  // the caller's setting.
  double weight = 1.0;
  int failed = 0;
  {
    // Faces are trimmed as the source gives them: their surfaces are not smoothed here.
    const Ps_OptionOverride noG1(Ps_OptionDoc::MakeG1, false);
    const ZILKDynamicArray<ZILKIdentifier> faces = CollectFaces(body, walkLumps);
    const int n = faces.Count();
    const TrimSurfacePhase phase(n);
    // Looked up once and passed to every TrimFace call, since target and source don't change
    // between faces.
    const Gk_EntityCallback callback =
        Gk_ImportMachine::fetchCallbackForEntity("TrimFace", target, source, false);
    // The share of progress given to trimming. With sewing and 5 faces it is 0.6, which leaves 0.4
    // for the sewing stage; with a single face it is 1.0, and the sewing stage still runs with
    // weight 0.
    weight = sew && n > 1 ? 0.6 : 1.0;
    ZILKStartConversionStageEvent stage("TrimFace", n, weight, true);
    stage.Fire();
    for (int i = 0; i < n; ++i) {
      if (!TrimFace(faces[i], callback)) {
        ++failed;
        ReportFaceNotMade(body, i + 1, n);
      }
      // Counted for failed faces too, so the progress reaches n whatever came of them.
      Ps_OptionDoc::ImportSurfacePhase.setDone(i + 1);
      ZILKStartTranslateEntityEvent::Fire("TrimFace", "BRep", i + 1);
    }
    // A second pass, because CollectFaces may list a face twice: releasing its 2D curves right
    // after the first trimming would take them from the second.
    for (const ZILKIdentifier& face : faces) {
      // The source's housekeeping: one that keeps its 2D curves loses nothing here.
      (void)ZILKBRepExporterUtils::ReleaseGeometryOfFace(exporter, face,
                                                         ZILKBRepExporter::ZILKGeometryKindPCurve);
    }
    stage.SetFinished();
    stage.Fire();
  }

  // The count includes bodies the cocoon held before this call, so failure is answered only when
  // it holds none at all.
  if (GetCocoon()->GetNumberOfBodies() == 0) {
    // Nothing came of the body: a failure, whatever the error event's listeners answer.
    (void)ZILKErrorEvent::Fire(ZILKError(zilk_result::kFailure, __FILE__, __LINE__,
                                         ZILKString("no face of a body could be trimmed")));
    return zilk_result::kFailure;
  }
  ZILPResult result =
      failed > 0 ? ZILPResult(zilk_result::kPartialSuccess) : ZILPResult(zilk_result::kSuccess);
  if (!sew) return result;

  ZILKStartConversionStageEvent stage("Sewing", 1, 1.0 - weight, false);
  stage.Fire();
  Ps_OptionDoc::StitchPhase.setMax(-1);
  // The result is kept rather than returned at once, so that the phase and the stage are closed on
  // a failed sewing as well.
  const ZILPResult sewn = Stitch();
  Ps_OptionDoc::StitchPhase.setOver();
  ZILKStartTranslateRepairEvent::Fire("Sewing", "BRep", 1);
  stage.SetFinished();
  stage.Fire();
  // A sewing failure outranks the partial success of missing faces.
  if (sewn.IsFailure()) return sewn;
  // The sheets of every face of a solid that the sewing left open (it joined them, or some of
  // them, into sheets) did not become the solid either. With a face missing, the solid cannot
  // close, and the partial success says so already.
  const bool ofLumps = walkLumps && Ps_ExporterCount([&](int& n) {
                                      return exporter->GetNumberOfLumpsFromBody(body, n);
                                    }) > 0;
  // For example, 6 lump faces all trimmed but sewn into an open sheet give kSewingFailed; with 5
  // of the 6 made, the partial success stands. AllSolids looks at the whole cocoon, not just at
  // the bodies of this call.
  if (ofLumps && failed == 0 && !AllSolids()) return ZILPResult(Ps_Stitcher::kSewingFailed);
  return result;
}

// Null entries are skipped, so a cocoon without a readable entry would count as all solids;
// TrimFaces has already returned when the cocoon is empty.
bool ZILKGenericTrimCreator::AllSolids() const {
  for (Ps_BodyTag* body : GetCocoon()->FetchBodies()) {
    int type = -1;
    if (body != nullptr && (ZILKMILBodyGetType(Ps_TagValue(body), &type) != zilkmil::kResultOk ||
                            type != zilkmil::kBodyTypeSolid))
      return false;
  }
  return true;
}

// Tries lumps, then the body's shells, then its own faces, and stops at the first level whose
// count is above zero. An entity that cannot be fetched is skipped, and its faces are then neither
// trimmed nor counted as failed.
ZILKDynamicArray<ZILKIdentifier> ZILKGenericTrimCreator::CollectFaces(const ZILKIdentifier& body,
                                                                      bool walkLumps) const {
  ZILKDynamicArray<ZILKIdentifier> list;
  ZILKBRepExporter* const exporter = GetExporter();
  if (exporter == nullptr) return list;
  const int lumps =
      walkLumps
          ? Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfLumpsFromBody(body, n); })
          : 0;
  for (int l = 0; l < lumps; ++l) {
    ZILKIdentifier lump;
    if (exporter->GetLumpFromBodyAt(body, l, lump).IsFailure()) continue;
    const int volumes =
        Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfVolumesFromLump(lump, n); });
    for (int v = 0; v < volumes; ++v) {
      ZILKIdentifier volume;
      if (exporter->GetVolumeFromLumpAt(lump, v, volume).IsFailure()) continue;
      const int shells = Ps_ExporterCount(
          [&](int& n) { return exporter->GetNumberOfShellsFromVolume(volume, n); });
      for (int s = 0; s < shells; ++s) {
        ZILKIdentifier shell;
        if (exporter->GetShellFromVolumeAt(volume, s, shell).IsSuccess())
          CollectShellFaces(shell, list);
      }
    }
  }
  // Decided by the number of lumps, not by the faces found: a body with 2 lumps that yield no face
  // gives an empty list and does not fall back to its shells.
  if (lumps > 0) return list;

  const int shells =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfShellsFromBody(body, n); });
  for (int s = 0; s < shells; ++s) {
    ZILKIdentifier shell;
    if (exporter->GetShellFromBodyAt(body, s, shell).IsSuccess()) CollectShellFaces(shell, list);
  }
  if (shells > 0) return list;

  const int faces =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfFacesFromBody(body, n); });
  for (int f = 0; f < faces; ++f) {
    ZILKIdentifier face;
    if (exporter->GetFaceFromBodyAt(body, f, face).IsSuccess()) list.Add(face);
  }
  return list;
}

// Appends without looking for duplicates, so a face shared by two shells is trimmed once for each.
void ZILKGenericTrimCreator::CollectShellFaces(const ZILKIdentifier& shell,
                                               ZILKDynamicArray<ZILKIdentifier>& list) const {
  ZILKBRepExporter* const exporter = GetExporter();
  const int faces =
      Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfFacesFromShell(shell, n); });
  for (int f = 0; f < faces; ++f) {
    ZILKIdentifier face;
    if (exporter->GetFaceFromShellAt(shell, f, face).IsSuccess()) list.Add(face);
  }
}

void ZILKGenericTrimCreator::ReportFaceNotMade(const ZILKIdentifier& body, int face,
                                               int faces) const {
  // The body by its place among the source's bodies, when it is one of them.
  ZILKBRepExporter* const exporter = GetExporter();
  // Zero means not found and also keeps the search going; a match at index 2 gives body 3 and ends
  // the loop.
  int number = 0;
  const int bodies = Ps_ExporterCount([&](int& n) { return exporter->GetNumberOfBodies(n); });
  for (int i = 0; i < bodies && number == 0; ++i) {
    ZILKIdentifier candidate;
    if (exporter->GetBodyAt(i, candidate).IsSuccess() && candidate == body) number = i + 1;
  }
  // Large enough for the longer message: 59 fixed characters and three 32-bit numbers of at most
  // 11 characters each make 92, plus the terminator.
  char text[160];
  if (number > 0) {
    std::snprintf(text, sizeof text,
                  "Face %d of %d of body %d of the source was not made into a sheet.", face, faces,
                  number);
  } else {
    std::snprintf(text, sizeof text, "Face %d of %d of a source body was not made into a sheet.",
                  face, faces);
  }
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}
