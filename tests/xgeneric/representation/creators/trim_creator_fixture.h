// Fixtures of the trim route's tests: a started connector, a sample model read through the peer
// connector (whose B-rep exporter gives no attribute exporter) with one face it can be told to
// refuse, the engine's measures of the model, and what the route told the toolkit.
#pragma once

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "connector_fixture.h"
#include "dravo/gk_importmachine.h"
#include "representation/creators/wire_creator_fixture.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/sample_models.h"

namespace trim_route {

// The peer's exporter, refusing the surface of one face when told to: that face's sheet cannot
// be made.
class RefusingExporter : public ZILKPeerBRepExporter {
 public:
  using ZILKPeerBRepExporter::ZILKPeerBRepExporter;
  ZILPResult GetFaceSurface(const ZILKIdentifier& face, ZILKIdentifier& surface) override {
    if (refused.IsValid() && face == refused) return zilk_result::kNotFound;
    return ZILKPeerBRepExporter::GetFaceSurface(face, surface);
  }
  ZILKIdentifier refused;
};

// A sample model (or a file at an absolute path) through the peer connector.
class PeerModel {
 public:
  explicit PeerModel(const std::string& file) {
    const zilktest::EngineAllocations reading;
    path = file.rfind('/', 0) == 0 ? file : zilkmil::testing::SampleRoot() + "/" + file;
    const char* kind = zilkmil::testing::EndsWith(path, ".iges")   ? ZILKPeerDocument::kIges
                       : zilkmil::testing::EndsWith(path, ".step") ? ZILKPeerDocument::kStep
                                                                   : ZILKPeerDocument::kBRep;
    document = ZILKDocumentHandle(new ZILKPeerDocument(true, false, kind));
    EXPECT_TRUE(document->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                    .IsSuccess());
    EXPECT_TRUE(document->DoLoad().IsSuccess()) << path;
    exporter = std::make_unique<RefusingExporter>(static_cast<ZILKPeerDocument*>(document.Get()));
  }
  ZILKIdentifier Body(int index) const {
    ZILKIdentifier body;
    EXPECT_TRUE(exporter->GetBodyAt(index, body).IsSuccess());
    return body;
  }

  std::string path;
  ZILKDocumentHandle document;
  std::unique_ptr<RefusingExporter> exporter;
};

// What the engine finds in the source: faces, the area of all of them, the volume of the solids,
// the faces its analyzer passes (the sweeps compare per face: the whole model is not analysed).
struct EngineMeasures {
  int faces = 0;
  int solids = 0;
  double area = 0.0;
  double volume = 0.0;
  std::vector<bool> faceValid;  // per face, in the order of the model's face map
};

inline EngineMeasures Measure(const std::string& path) {
  const zilktest::EngineAllocations reading;
  EngineMeasures m;
  const TopoDS_Shape shape = zilkmil::testing::ReadModel(path);
  EXPECT_FALSE(shape.IsNull()) << path;
  if (shape.IsNull()) return m;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  m.faces = faces.Extent();
  for (int i = 1; i <= faces.Extent(); ++i) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(faces(i), props, 1e-9);
    m.area += props.Mass();
    m.faceValid.push_back(BRepCheck_Analyzer(faces(i)).IsValid());
  }
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
    ++m.solids;
    GProp_GProps props;
    BRepGProp::VolumeProperties(e.Current(), props, 1e-9);
    m.volume += props.Mass();
  }
  return m;
}

// The faces the route reported through the "TrimFace" entity callback while it lives: source
// face and the face made of it.
class FaceCallbacks {
 public:
  FaceCallbacks() {
    Gk_ImportMachine::setEntityObserver(
        "TrimFace", [this](const std::string&, const void* source, uintptr_t made) {
          pairs.push_back({reinterpret_cast<uintptr_t>(source), static_cast<int>(made)});
          if (watch) watch();
        });
  }
  ~FaceCallbacks() { Gk_ImportMachine::setEntityObserver("TrimFace", Gk_EntityObserver()); }
  FaceCallbacks(const FaceCallbacks&) = delete;
  FaceCallbacks& operator=(const FaceCallbacks&) = delete;

  std::set<uintptr_t> Sources() const {
    std::set<uintptr_t> out;
    for (const auto& p : pairs) out.insert(p.first);
    return out;
  }
  std::vector<std::pair<uintptr_t, int>> pairs;
  std::function<void()> watch;  // called at each pair
};

// The kernel's faces of the bodies.
inline std::set<int> FacesOf(const std::vector<int>& bodies) {
  std::set<int> out;
  for (int body : bodies)
    for (int face : zilkmil::testing::ListOf(ZILKMILBodyGetFaces, body)) out.insert(face);
  return out;
}

// The kernel check's fault codes of a body (faces against one another left out on bodies of many
// faces, as the sweeps do).
inline std::vector<int> FaultCodes(int body) {
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = 0;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), zilkmil::kResultOk);
  std::vector<int> codes;
  for (int i = 0; i < n; ++i) codes.push_back(faults[i].code);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
  }
  return codes;
}

}  // namespace trim_route
