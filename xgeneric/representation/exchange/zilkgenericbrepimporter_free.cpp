// The B-rep importer's free geometry: a point minimum body per free point, a wire body per free
// curve and a sheet body per free surface, each listed as created, given the source's attributes
// and layer, and reported to the entity observer and by translation events. An entity that makes
// no body leaves nothing in the session and is reported through the ErrorMsg observable.
#include <optional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/gk_importmachine.h"
#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_callback_shared.h"
#include "dravo/zilk_document_utils.h"
#include "dravo/zilk_end_translate_entity_event.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_span.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/entities/zilkgenericlayerimporter.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_translate_event.h"
#include "zilkmil/zilkmil.h"

namespace {

// What making one free entity left in the session: its body, the geometry made on the way that
// no body holds (deleted with the body when the entity comes to nothing), the face of a sheet,
// and why no body came of it.
struct FreeWork {
  ZILKGeometryExporter* geometry = nullptr;
  const Gk_ImportContext* context = nullptr;
  int body = 0;
  int face = 0;
  std::vector<int> loose;
  std::string why;
  // A failure of the source that the group answers (a coordinate query).
  std::optional<ZILPResult> sourceFailure;
};

// Deletes what an entity that came to nothing made: the body first, then the geometry it left.
void DiscardFreeWork(FreeWork& work) {
  Ps_DeleteIfAlive(work.body);
  work.body = 0;
  for (int entity : work.loose) Ps_DeleteIfAlive(entity);
  work.loose.clear();
}

void ReportFreeNotConverted(const char* noun, int index, const std::string& why) {
  const std::string text = std::string(noun) + " " + std::to_string(index + 1) +
                           " not converted (" + why + "). skipping...";
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

// True when the surface's parameters run without end in some direction (its box then holds
// stand-ins for infinity, which bound no sheet).
bool IsOpen(int surface) {
  ZILKMILParamDef u, v;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetParametrization, surface, &u, &v) != zilkmil::kResultOk) {
    return true;
  }
  for (const ZILKMILParamDef* d : {&u, &v}) {
    if (d->low_kind == zilkmil::kParamLimitNone || d->high_kind == zilkmil::kParamLimitNone) {
      return true;
    }
  }
  return false;
}

}  // namespace

// One kind of free entity: how the source names the index-th one and how its body is made.
class Ps_FreeEntityKind {
 public:
  Ps_FreeEntityKind(const char* stage, const char* observed, const char* noun, bool switchesChecks)
      : stage(stage), observed(observed), noun(noun), switchesChecks(switchesChecks) {}
  virtual ~Ps_FreeEntityKind() = default;
  Ps_FreeEntityKind(const Ps_FreeEntityKind&) = delete;
  Ps_FreeEntityKind& operator=(const Ps_FreeEntityKind&) = delete;

  [[nodiscard]] virtual ZILPResult At(ZILKBRepExporter& exporter, int index,
                                      ZILKIdentifier& entity) const = 0;
  // The entity's body in work.body, 0 with work.why when none was made.
  virtual void Make(const ZILKIdentifier& entity, FreeWork& work) const = 0;

  const char* const stage;     // the translation event's kind
  const char* const observed;  // the entity observer's kind
  const char* const noun;      // in messages
  // Curves and surfaces are made with the self-intersection check off and the continuity check
  // on.
  const bool switchesChecks;
};

namespace {

class FreePointKind : public Ps_FreeEntityKind {
 public:
  FreePointKind() : Ps_FreeEntityKind("FreePoint", "Free Point", "Free point", false) {}
  ZILPResult At(ZILKBRepExporter& exporter, int index, ZILKIdentifier& entity) const override {
    return exporter.GetFreePointAt(index, entity);
  }
  void Make(const ZILKIdentifier& entity, FreeWork& work) const override {
    double x = 0.0, y = 0.0, z = 0.0;
    const ZILPResult read = work.geometry->GetCartesianPointData(entity, x, y, z);
    if (read.IsFailure()) {
      // Made at whatever the variables held, the point would lie about the source.
      work.sourceFailure = read;
      work.why = "its coordinates could not be read";
      return;
    }
    const ZILKPoint3D at = work.context->getMorph().applyToPoint(ZILKPoint3D(x, y, z));
    ZILKMILPointDef def;
    def.position = ZILKMILVector{at.x(), at.y(), at.z()};
    // Written straight into the work, so that an abort after the call still finds it.
    int& point = work.loose.emplace_back(0);
    if (PS_KERNEL_CALL(ZILKMILCreatePoint, &def, &point) != zilkmil::kResultOk || point == 0) {
      work.why = "the kernel made no point";
      return;
    }
    if (PS_KERNEL_CALL(ZILKMILCreatePointMinimumBody, point, &work.body) != zilkmil::kResultOk ||
        work.body == 0) {
      work.why = "the kernel made no point body";
      return;
    }
    // The point is the body's vertex now.
    work.loose.clear();
  }
};

// The kernel curve or surface an entity importer made, taken into the work also when an abort
// ends the import.
template <class Importer, class Import>
ZILPResult FreeImportInto(FreeWork& work, const Importer& importer, Import import) {
  ZILPResult result;
  try {
    result = import();
  } catch (const Gk_ErrMgr::AbortValue&) {
    work.loose.push_back(importer.GetTag());
    throw;
  }
  work.loose.push_back(importer.GetTag());
  return result;
}

class FreeCurveKind : public Ps_FreeEntityKind {
 public:
  FreeCurveKind() : Ps_FreeEntityKind("FreeCurve", "Free Curve", "Free curve", true) {}
  ZILPResult At(ZILKBRepExporter& exporter, int index, ZILKIdentifier& entity) const override {
    return exporter.GetFreeCurveAt(index, entity);
  }
  void Make(const ZILKIdentifier& entity, FreeWork& work) const override {
    double low = 0.0, high = 0.0;
    if (work.geometry->GetCurveDomain(entity, low, high).IsFailure()) {
      work.why = "its parameter interval could not be read";
      return;
    }
    ZILKGenericCurveImporter importer;
    importer.SetMorph(work.context->getMorph());
    importer.SetDomain(Gk_Domain(low, high, Gk_Def::FuzzKnot));
    const bool sense = true;
    const ZILPResult imported = FreeImportInto(
        work, importer, [&] { return importer.ImportCurve(entity, work.geometry, sense); });
    if (imported.IsFailure() || importer.GetTag() == 0) {
      work.why = "its curve could not be imported";
      return;
    }
    const Gk_Domain domain = importer.GetDomain();
    if (PS_KERNEL_CALL(ZILKMILCreateWireBodyFromCurve, importer.GetTag(),
                       ZILKMILDomain{domain.low(), domain.high()},
                       &work.body) != zilkmil::kResultOk ||
        work.body == 0) {
      work.why = "the kernel made no wire of it";
      return;
    }
    // The wire's edge carries the curve itself.
    work.loose.clear();
  }
};

class FreeSurfaceKind : public Ps_FreeEntityKind {
 public:
  FreeSurfaceKind() : Ps_FreeEntityKind("FreeSurface", "Free Surface", "Free surface", true) {}
  ZILPResult At(ZILKBRepExporter& exporter, int index, ZILKIdentifier& entity) const override {
    return exporter.GetFreeSurfaceAt(index, entity);
  }
  void Make(const ZILKIdentifier& entity, FreeWork& work) const override {
    ZILKGenericSurfaceImporter importer(work.geometry, true, Gk_Span());
    importer.SetMorph(work.context->getMorph());
    const ZILPResult imported =
        FreeImportInto(work, importer, [&] { return importer.ImportSurface(entity); });
    const int surface = importer.GetTag();
    if (imported.IsFailure() || surface == 0) {
      work.why = "its surface could not be imported";
      return;
    }
    ZILKMILSpan span;
    if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &span) != zilkmil::kResultOk) {
      work.why = "its parameter box could not be read";
      return;
    }
    // A free plane has no extent of its own: a square of the unit scale's side stands for it. A
    // sphere is taken whole.
    const int cls = Ps_ClassOf(surface);
    if (cls == zilkmil::kClassPlane) {
      const double side = work.context->getMorph().scaleFactor();
      span = ZILKMILSpan{0.0, 0.0, side, side};
    } else if (cls == zilkmil::kClassSphere) {
      span = ZILKMILSpan{0.0, -Gk_Def::ZILKPI / 2.0, 2.0 * Gk_Def::ZILKPI, Gk_Def::ZILKPI / 2.0};
    }
    if (cls != zilkmil::kClassPlane && cls != zilkmil::kClassSphere && IsOpen(surface)) {
      // A cylinder, a cone: nothing says where such a surface ends.
      work.why = "the kernel cannot bound it";
      return;
    }
    if (PS_KERNEL_CALL(ZILKMILSurfaceMakeSheetBody, surface, span, &work.body) !=
            zilkmil::kResultOk ||
        work.body == 0) {
      work.why = "the kernel made no sheet of it";
      return;
    }
    const std::vector<int> faces = Ps_BodyFaces(work.body);
    if (faces.empty()) {
      work.why = "the sheet made of it has no face";
      return;
    }
    work.face = faces[0];
    // The sheet's face may carry a surface of its own: the imported one is then left over.
    int held = 0;
    if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, work.face, &held) != zilkmil::kResultOk) {
      work.why = "the sheet made of it has no surface";
      return;
    }
    if (held == surface) work.loose.clear();
  }
};

}  // namespace

ZILPResult ZILKGenericBRepImporter::ImportFreePoints(ZILKBRepExporter* exporter,
                                                     Gk_ImportContext* context, int count) {
  FreePointKind kind;
  return ImportFree(kind, exporter, context, count);
}

ZILPResult ZILKGenericBRepImporter::ImportFreeCurves(ZILKBRepExporter* exporter,
                                                     Gk_ImportContext* context, int count) {
  FreeCurveKind kind;
  return ImportFree(kind, exporter, context, count);
}

ZILPResult ZILKGenericBRepImporter::ImportFreeSurfaces(ZILKBRepExporter* exporter,
                                                       Gk_ImportContext* context, int count) {
  FreeSurfaceKind kind;
  return ImportFree(kind, exporter, context, count);
}

ZILPResult ZILKGenericBRepImporter::ImportFree(const Ps_FreeEntityKind& kind,
                                               ZILKBRepExporter* exporter,
                                               Gk_ImportContext* context, int count) {
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter == nullptr || context == nullptr ||
      exporter->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) {
    if (count > 0) {
      tally.lost += count;
      Ps_OptionDoc::ErrorMsg.setString(Gk_String(std::string(kind.noun) +
                                                 "s not converted (the source gives no geometry)."
                                                 " skipping..."));
    }
    return zilk_result::kFailure;
  }
  const bool transferLayer = Ps_OptionIsOn(Ps_OptionDoc::TransferLayer);
  const bool transferAttribute = Ps_OptionIsOn(Ps_OptionDoc::TransferAttribute);
  ZILKAttributeExporter* attributes = nullptr;
  if (exporter->GetAttributeExporter(attributes).IsFailure()) attributes = nullptr;
  const Gk_EntityCallback observer = Gk_ImportMachine::fetchCallbackForEntity(
      kind.observed, ZILKDocumentUtils::GetXType(context->getTarget()),
      ZILKDocumentUtils::GetXType(context->getSource()), false);

  // Put back as they were on every way out, an abort included.
  std::optional<Ps_SelfIntersectionCheckGuard> selfIntersection;
  std::optional<Ps_ContinuityCheckGuard> continuity;
  if (kind.switchesChecks) {
    selfIntersection.emplace(false);
    continuity.emplace(true);
  }

  ZILPResult result;
  for (int i = 0; i < count && !tally.aborted; ++i) {
    const int listed = GetNumberOfCreatedBodies();
    const int links = GetLinkMark();
    FreeWork work;
    work.geometry = geometry;
    work.context = context;
    bool made = false;
    // With the session's rollback on, an entity cut short inside an entity importer (an abort, an
    // error the geometry kernel raised) goes back whole to the bracket's milestone.
    std::optional<Ps_RollbackBracket> bracket;
    try {
      bracket.emplace();
      bracket->Run([&] {
        ZILKIdentifier entity;
        if (kind.At(*exporter, i, entity).IsFailure() || !entity.IsValid()) {
          work.why = "the source does not name it";
          return;
        }
        kind.Make(entity, work);
        if (!work.why.empty() || work.body == 0) return;
        // What the body does not hold goes now: the entity leaves its body only.
        for (int left : work.loose) Ps_DeleteIfAlive(left);
        work.loose.clear();
        if (work.face != 0) {
          // Declared before the body is listed, as the face is what the surface became.
          (void)ZILKEndTranslateEntityEvent::Fire(
              zilk_result::kSuccess, entity,
              ZILKIdentifier(Ps_TagPointer<void>(work.face), ZILKBRepExporter::ZILKBRepTypeFace,
                             nullptr, "FACE"));
        }
        createdBodies->AddBody(Ps_TagPointer<Ps_BodyTag>(work.body));
        if (transferAttribute) {
          // Each attribute the source gives is written on its own; one the body cannot take
          // leaves the body as it is.
          (void)Ps_AttribTransfer::TransferAttributes(entity, work.body, attributes, transferLayer);
          if (work.face != 0) {
            // The same for the face the surface became.
            (void)Ps_AttribTransfer::TransferAttributes(entity, work.face, attributes,
                                                        transferLayer);
          }
        }
        observer.setEntityCallback(entity.GetEntity(), work.body);
        if (transferLayer && layerList != nullptr) {
          // A source entity on no layer, or a layer without a name, leaves the body as it is.
          (void)layerList->AddEntityToLayer(entity.GetEntity(), work.body, attributes);
        }
        made = true;
      });
    } catch (const Gk_ErrMgr::AbortValue&) {
      // The bracket that was running went back to its milestone already.
      tally.aborted = true;
      made = false;
      work.why = "the translation was aborted";
    }
    if (bracket) {
      // The entity is judged here: a refusal an importer met and got round leaves the kernel's
      // error status behind it, and that must not take the body made.
      Ps_Rollback::GetErrorStatus() = !made;
      bracket->Close();
    }
    if (!made) {
      if (work.why.empty()) work.why = "its import failed";
      DiscardFreeWork(work);
      DropCreatedBodiesFrom(listed);
      ForgetLinksSince(links);
      ReportFreeNotConverted(kind.noun, i, work.why);
      if (work.sourceFailure) result = *work.sourceFailure;
      ++tally.lost;
      continue;
    }
    ++tally.made;
    ZILKStartTranslateEntityEvent::Fire(kind.stage, "BRep", i + 1);
    // A pending abort ends the next entity at its first kernel call.
    (void)ZILKCallbackShared::IsAborted();
  }
  return result;
}
