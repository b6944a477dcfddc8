// Fixtures of the B-rep importer tests: a source whose bodies have the lumps, shells, faces, wires
// and acorns a case asks for, an importer that records the routes it is sent down (and makes what
// the case asks), and a listener of the stage, entity and warning events of an import.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_cocoontag.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "brep_exporter_fixture.h"
#include "brep_exporter_shapes.h"
#include "dravo/zilk_default_brep_exporter.h"
#include "dravo/zilk_document.h"
#include "dravo/zilk_document_utils.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace brep_import {

// What one source body holds, as the exporter's counts say.
struct BodyShape {
  int lumps = 0;
  int shells = 0;
  int faces = 0;
  int wires = 0;
  int acorns = 0;
};
constexpr BodyShape kSolid{1, 0, 0, 0, 0};

// The system whose per-source route options only these tests set.
constexpr const char* kSourceKind = "IMPORTERTEST";
constexpr const char* kSourceSystem = "XImporterTest";

// A source of counts only: body i is the entity i + 1; its topology is never walked.
class ShapeExporter : public ZILKDefaultBRepExporter {
 public:
  ShapeExporter(ZILKDocument* document, std::vector<BodyShape> bodies, int freeSurfaces = 0,
                int freeCurves = 0, int freePoints = 0, const char* type = "BRep")
      : ZILKDefaultBRepExporter(document),
        bodies_(std::move(bodies)),
        free_{freeSurfaces, freeCurves, freePoints},
        type_(type) {}

  const ZILKRepType& GetType() const override { return type_; }

  ZILPResult GetNumberOfBodies(int& n) override { return Give(n, Count()); }
  ZILPResult GetBodyAt(int i, ZILKIdentifier& body) override {
    if (i < 0 || i >= Count()) return zilk_result::kNotFound;
    body = ZILKIdentifier(reinterpret_cast<void*>(uintptr_t(i + 1)), ZILKBRepTypeBody, this,
                          "ShapeBody");
    return zilk_result::kSuccess;
  }
  ZILPResult GetNumberOfFreeSurfaces(int& n) override { return Give(n, free_[0]); }
  ZILPResult GetNumberOfFreeCurves(int& n) override { return Give(n, free_[1]); }
  ZILPResult GetNumberOfFreePoints(int& n) override { return Give(n, free_[2]); }
  ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier& b, int& n) override {
    return Give(n, Of(b).lumps);
  }
  ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier& b, int& n) override {
    return Give(n, Of(b).shells);
  }
  ZILPResult GetNumberOfFacesFromBody(const ZILKIdentifier& b, int& n) override {
    return Give(n, Of(b).faces);
  }
  ZILPResult GetNumberOfWiresFromBody(const ZILKIdentifier& b, int& n) override {
    return Give(n, Of(b).wires);
  }
  ZILPResult GetNumberOfAcornsFromBody(const ZILKIdentifier& b, int& n) override {
    return Give(n, Of(b).acorns);
  }

  // Nothing below the body is ever asked for.
#define BRI_NONE(...)              \
  override {                       \
    return zilk_result::kNotFound; \
  }
  ZILPResult GetLumpFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetShellFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetNumberOfShellsFromVolume(const ZILKIdentifier&, int&) BRI_NONE() ZILPResult
      GetShellFromVolumeAt(const ZILKIdentifier&, int, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetNumberOfFacesFromShell(const ZILKIdentifier&, int&) BRI_NONE() ZILPResult
      GetFaceFromShellAt(const ZILKIdentifier&, int, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetFaceSurfaceOrientation(const ZILKIdentifier&, bool&) BRI_NONE() ZILPResult
      GetFaceSurface(const ZILKIdentifier&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetNumberOfLoopsFromFace(const ZILKIdentifier&, int&) BRI_NONE() ZILPResult
      GetLoopFromFaceAt(const ZILKIdentifier&, int&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetNumberOfCoedgesFromLoop(const ZILKIdentifier&, int&) BRI_NONE() ZILPResult
      GetCoedgeFromLoopAt(const ZILKIdentifier&, int&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetCoedgeEdgeOrientation(const ZILKIdentifier&, bool&) BRI_NONE() ZILPResult
      GetEdgeFromCoedge(const ZILKIdentifier&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetNumberOfCoedgesFromEdge(const ZILKIdentifier&, int&) BRI_NONE() ZILPResult
      GetCoedgeFromEdgeAt(const ZILKIdentifier&, int&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetEdgeStartVertex(const ZILKIdentifier&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetEdgeEndVertex(const ZILKIdentifier&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetEdgeCurve(const ZILKIdentifier&, ZILKIdentifier&) BRI_NONE() ZILPResult
      GetEdgeCurveOrientation(const ZILKIdentifier&, bool&) BRI_NONE() ZILPResult
      GetVertexPoint(const ZILKIdentifier&, ZILKIdentifier&) BRI_NONE()
#undef BRI_NONE

          private : int Count() const {
    return static_cast<int>(bodies_.size());
  }
  BodyShape Of(const ZILKIdentifier& body) const {
    const uintptr_t i = body.GetEntityValue();
    return i >= 1 && i <= bodies_.size() ? bodies_[i - 1] : BodyShape{};
  }
  static ZILPResult Give(int& out, int value) {
    out = value;
    return zilk_result::kSuccess;
  }

  std::vector<BodyShape> bodies_;
  int free_[3];
  ZILKRepType type_;
};

// The document of the counts source, of its own kind so that its per-source options are its own.
class ShapeDocument : public ZILKDocument {
 public:
  explicit ShapeDocument(const char* kind = kSourceKind) : ZILKDocument(true, false), kind_(kind) {
    // Registered once for the process; the same name again is accepted.
    EXPECT_TRUE(ZILKDocumentUtils::RegisterXType(kSourceKind, kSourceSystem).IsSuccess());
  }
  ZILPResult GetType(ZILKString& type) override {
    type = kind_;
    return zilk_result::kSuccess;
  }

 private:
  const char* kind_;
};

// One route call as the importer received it.
struct RouteCall {
  std::string route;  // "Topology", "Trim" or "Wire"
  uintptr_t entity = 0;
  bool sew = false;        // Trim
  bool walkLumps = false;  // Trim
  bool asWires = false;    // Wire
  bool operator==(const RouteCall& o) const {
    return route == o.route && entity == o.entity && sew == o.sew && walkLumps == o.walkLumps &&
           asWires == o.asWires;
  }
};

inline std::ostream& operator<<(std::ostream& out, const RouteCall& c) {
  return out << c.route << "(" << c.entity << (c.sew ? " sew" : "") << (c.walkLumps ? " lumps" : "")
             << (c.asWires ? " wires" : "") << ")";
}

// The importer with its three route operations recorded. What a route does is the case's: by
// default it makes a box and lists it as created, as a creator would.
class RecordingImporter : public ZILKGenericBRepImporter {
 public:
  using Work = std::function<ZILPResult(RecordingImporter&, const RouteCall&)>;
  using ZILKGenericBRepImporter::ZILKGenericBRepImporter;

  ZILPResult CreateTopologyBody(ZILKBRepExporter*, const ZILKIdentifier& body,
                                Gk_ImportContext*) override {
    return Record({"Topology", body.GetEntityValue()});
  }
  ZILPResult CreateTopologyBodyFromShells(ZILKBRepExporter*, const ZILKIdentifier& body,
                                          Gk_ImportContext*) override {
    return Record({"ShellTopology", body.GetEntityValue()});
  }
  ZILPResult CreateTrimmedBody(ZILKBRepExporter*, void* entity, Gk_ImportContext*, bool sew,
                               bool walkLumps) override {
    return Record({"Trim", reinterpret_cast<uintptr_t>(entity), sew, walkLumps});
  }
  ZILPResult CreateWireBody(ZILKBRepExporter*, void* entity, Gk_ImportContext*,
                            bool asWires) override {
    return Record({"Wire", reinterpret_cast<uintptr_t>(entity), false, false, asWires});
  }

  // Lists a kernel body as made by a route.
  void AddCreated(int body) { GetCreatedBodies()->AddBody(Ps_TagPointer<Ps_BodyTag>(body)); }

  static ZILPResult MakeBox(RecordingImporter& importer, const RouteCall&) {
    const int box = brep_shapes::Box(1.0, 2.0, 3.0);
    if (box == 0) return zilk_result::kFailure;
    importer.AddCreated(box);
    return zilk_result::kSuccess;
  }

  std::vector<RouteCall> calls;
  Work work = &RecordingImporter::MakeBox;

 private:
  ZILPResult Record(const RouteCall& call) {
    calls.push_back(call);
    return work ? work(*this, call) : ZILPResult(zilk_result::kSuccess);
  }
};

// The events of an import as the bus carried them.
struct Stage {
  std::string name;
  int count = 0;
  double weight = 0.0;
  bool finished = false;
};

class ImportEvents {
 public:
  ImportEvents()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (auto* s = dynamic_cast<const ZILKStartConversionStageEvent*>(&event)) {
            stages.push_back(
                {s->GetStageName().ToUTF8(), s->GetCount(), s->GetWeight(), s->IsFinished()});
          } else if (auto* e = dynamic_cast<const ZILKStartTranslateEntityEvent*>(&event)) {
            entities.push_back(e->GetKind().ToUTF8() + " " + std::to_string(e->GetIndex()));
          } else if (auto* w = dynamic_cast<const ZILKWarningEvent*>(&event)) {
            warnings.push_back(w->GetText().ToUTF8());
          }
        }) {}

  // The stages fired before their work, in order.
  std::vector<Stage> Started() const {
    std::vector<Stage> out;
    for (const Stage& s : stages)
      if (!s.finished) out.push_back(s);
    return out;
  }
  int Finished(const std::string& name) const {
    int n = 0;
    for (const Stage& s : stages) n += s.finished && s.name == name;
    return n;
  }

  std::vector<Stage> stages;
  std::vector<std::string> entities;
  std::vector<std::string> warnings;

 private:
  ZILKEventSubscription subscription_;
};

}  // namespace brep_import
