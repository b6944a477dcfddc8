// What the sheet body's whole-model sweeps share: a sample model read through the peer connector,
// a face's surface imported as a face's build imports it, and the source edge's shape (its curve,
// or the vertex of a degenerate edge) with its tolerance, to measure how far a pcurve lies off it;
// the engine's faces in the peer's order, a sheet's area and the deletion of a sheet with its
// geometry.
#pragma once

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_trimimportcontext.h"
#include "gk/gk_span.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "tplgy/testshapes.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/brep_walk.h"
#include "zilktest/engine_allocations.h"

namespace sheet_models {

struct Model {
  const char* file;  // under the engine's data folder
  // Every stride-th face is taken.
  int stride;
  const char* kind = ZILKPeerDocument::kBRep;  // the peer's reader for the file
};

inline std::string ModelPath(const char* file) {
  const std::string occ = ZILK_OCCT_DATA_DIR;  // the "occ" folder of the data folder
  return occ.substr(0, occ.find_last_of('/') + 1) + file;
}

inline double Gap(const ZILKMILVector& a, const ZILKPoint3D& b) {
  return std::sqrt((a.x - b.x()) * (a.x - b.x()) + (a.y - b.y()) * (a.y - b.y()) +
                   (a.z - b.z()) * (a.z - b.z()));
}

// The distance from p to the curve over [low, high]: the nearest of dense samples, refined by
// golden-section search on the spans beside it.
inline double DistanceToCurve(const brep_walk::CurveForm& curve, double low, double high,
                              const ZILKMILVector& p) {
  constexpr int kSamples = 400;
  int best = 0;
  double nearest = std::numeric_limits<double>::max();
  for (int i = 0; i <= kSamples; ++i) {
    const double d = Gap(p, curve(low + (high - low) * i / kSamples));
    if (d < nearest) nearest = d, best = i;
  }
  double a = low + (high - low) * std::max(best - 1, 0) / kSamples;
  double b = low + (high - low) * std::min(best + 1, kSamples) / kSamples;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int k = 0; k < 80; ++k) {
    const double x1 = b - g * (b - a), x2 = a + g * (b - a);
    if (Gap(p, curve(x1)) < Gap(p, curve(x2)))
      b = x2;
    else
      a = x1;
  }
  return std::min(nearest, Gap(p, curve(0.5 * (a + b))));
}

// A source edge as the sweeps measure against it: its curve over its range, or, for a degenerate
// edge (a pole, an apex) that has no curve, its vertex; the edge's tolerance (the vertex's too
// when degenerate).
struct EdgeShape {
  bool degenerate = false;
  brep_walk::CurveForm curve;
  double range[2] = {0, 0};
  ZILKPoint3D apex;
  double tolerance = 0.0;

  double DistanceTo(const ZILKMILVector& p) const {
    return degenerate ? Gap(p, apex) : DistanceToCurve(curve, range[0], range[1], p);
  }
};

// The faces of the shape in the order the peer connector lists them: members of compounds in
// turn, a solid's shells, a shell's faces, each face once.
inline void PeerOrderFaces(const TopoDS_Shape& shape, TopTools_IndexedMapOfShape& faces) {
  if (shape.IsNull()) return;
  switch (shape.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
    case TopAbs_SOLID:
    case TopAbs_SHELL:
      for (TopoDS_Iterator it(shape); it.More(); it.Next()) PeerOrderFaces(it.Value(), faces);
      return;
    case TopAbs_FACE:
      faces.Add(shape);
      return;
    default:
      return;
  }
}

inline double SheetArea(int body) {
  ZILKMILTplgyMassPropsOpt options;
  options.periphery = 0;
  double amount = -1.0, mass = 0.0, periphery = 0.0;
  ZILKMILVector centre{};
  if (ZILKMILGetMassProps(1, &body, 1.0, &options, &amount, &mass, &centre, nullptr, &periphery,
                          0) != zilkmil::kResultOk)
    return -1.0;
  return amount;
}

// The area of the band along the face's boundary that its edges' tolerances allow: each edge's
// tolerance times its length.
inline double ToleranceBand(const TopoDS_Face& face) {
  double band = 0.0;
  for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
    GProp_GProps length;
    BRepGProp::LinearProperties(it.Current(), length);
    band += BRep_Tool::Tolerance(TopoDS::Edge(it.Current())) * length.Mass();
  }
  return band;
}

// Deletes the sheet and the geometry its face and coedges were built on that nothing else uses
// (the kernel leaves a deleted pcurve's surface and 2D curve behind).
inline void DeleteSheetWithGeometry(int sheet) {
  std::vector<int> bases;
  for (const int coedge : testbody::List(ZILKMILBodyGetCoedges, sheet)) {
    int curve = 0;
    if (ZILKMILCoedgeGetCurve(coedge, &curve) != zilkmil::kResultOk || curve == 0) continue;
    ZILKMILPCurveDef def;
    if (sheetbody_test::ClassOf(curve) != zilkmil::kClassPCurve ||
        ZILKMILPCurveGetData(curve, &def) != zilkmil::kResultOk)
      continue;
    bases.push_back(def.curve_2d);
    bases.push_back(def.surface);
  }
  for (const int face : testbody::List(ZILKMILBodyGetFaces, sheet)) {
    int surface = 0;
    if (ZILKMILFaceGetSurface(face, &surface) == zilkmil::kResultOk) bases.push_back(surface);
  }
  EXPECT_EQ(ZILKMILDeleteEntity(1, &sheet), zilkmil::kResultOk);
  for (int base : bases)
    if (sheetbody_test::Alive(base)) static_cast<void>(ZILKMILDeleteEntity(1, &base));
}

class SheetModels : public Ps_SheetBodyCurvesTest, public ::testing::WithParamInterface<Model> {
 protected:
  void SetUp() override {
    Ps_SheetBodyCurvesTest::SetUp();
    const zilktest::EngineAllocations engine;
    document_ = ZILKDocumentHandle(new ZILKPeerDocument(true, false, GetParam().kind));
    ASSERT_TRUE(document_
                    ->SetFileHandle(ZILKFileHandle(
                        new ZILKFile(ZILKFilePath(ModelPath(GetParam().file).c_str()))))
                    .IsSuccess());
    ASSERT_TRUE(document_->DoLoad().IsSuccess());
    exporter_ = new ZILKPeerBRepExporter(static_cast<ZILKPeerDocument*>(document_.Get()));
    ASSERT_TRUE(exporter_->GetGeometryExporter(geometry_).IsSuccess());
    tally_ = brep_walk::TallyExporter(*exporter_);
    ASSERT_TRUE(tally_.result.IsSuccess());
  }
  void TearDown() override {
    delete exporter_;
    document_.Reset();
    Ps_SheetBodyCurvesTest::TearDown();
  }

  ZILKIdentifier Id(uintptr_t value, const char* type) {
    return ZILKIdentifier(reinterpret_cast<const void*>(value), type, exporter_, "");
  }

  // The face's surface imported as a face's build imports it, a fresh sheet body on it whose trim
  // context carries the import's parameter map: the surface tag (0 on failure) and the sense the
  // face takes to it.
  void ImportFace(const ZILKIdentifier& face, int& surface, bool& sense) {
    surface = 0;
    ZILKIdentifier surfaceId;
    ASSERT_TRUE(exporter_->GetFaceSurface(face, surfaceId).IsSuccess());
    double u[2] = {0, 0}, v[2] = {0, 0};
    ASSERT_TRUE(exporter_->GetFaceSpan(face, u, v).IsSuccess());
    bool faceSense = true;
    ASSERT_TRUE(exporter_->GetFaceSurfaceOrientation(face, faceSense).IsSuccess());
    ZILKGenericSurfaceImporter importer(geometry_, faceSense,
                                        Gk_Span(Gk_Domain(u[0], u[1]), Gk_Domain(v[0], v[1])));
    importer.SetMorph(context_->getMorph());
    ASSERT_TRUE(importer.ImportSurface(surfaceId).IsSuccess());
    surface = importer.GetTag();
    ASSERT_NE(surface, 0);
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrimContext(Ps_TrimImportContext(Ps_TagPointer<Ps_SurfaceTag>(surface),
                                        importer.GetParamMap(), importer.GetApproxInfo(),
                                        context_.get()));
    sense = importer.GetSense();
  }

  // Walks the face's loops and coedges as the loop import does: each loop sets the trim data's
  // loop number, then visit(coedge, edge) runs for each of its coedges.
  template <class Visit>
  void ForEachCoedge(const ZILKIdentifier& face, int surface, bool sense, Visit visit) {
    int loops = 0;
    ASSERT_TRUE(exporter_->GetNumberOfLoopsFromFace(face, loops).IsSuccess());
    for (int l = 0; l < loops; ++l) {
      SetTrim(surface, sense, l + 1);
      ZILKIdentifier loop;
      ASSERT_TRUE(exporter_->GetLoopFromFaceAt(face, l, loop).IsSuccess());
      int coedges = 0;
      ASSERT_TRUE(exporter_->GetNumberOfCoedgesFromLoop(loop, coedges).IsSuccess());
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge;
        ASSERT_TRUE(exporter_->GetCoedgeFromLoopAt(loop, c, coedge).IsSuccess());
        ASSERT_TRUE(exporter_->GetEdgeFromCoedge(coedge, edge).IsSuccess());
        visit(coedge, edge);
        if (HasFatalFailure()) return;
      }
    }
  }

  // The source edge's shape and tolerance.
  void ReadEdge(const ZILKIdentifier& edge, EdgeShape& shape) {
    bool exact = true;
    ASSERT_TRUE(exporter_->IsEdgeExact(edge, exact, shape.tolerance).IsSuccess());
    ZILKIdentifier curveId;
    shape.degenerate = exporter_->GetEdgeCurve(edge, curveId).IsFailure() || !curveId.IsValid();
    if (shape.degenerate) {
      ZILKIdentifier vertex, point;
      ASSERT_TRUE(exporter_->GetEdgeStartVertex(edge, vertex).IsSuccess());
      ASSERT_TRUE(exporter_->GetVertexPoint(vertex, point).IsSuccess());
      double x = 0, y = 0, z = 0;
      ASSERT_TRUE(geometry_->GetCartesianPointData(point, x, y, z).IsSuccess());
      shape.apex = ZILKPoint3D(x, y, z);
      bool vertexExact = true;
      double vertexTolerance = 0.0;
      ASSERT_TRUE(exporter_->IsVertexExact(vertex, vertexExact, vertexTolerance).IsSuccess());
      shape.tolerance = std::max(shape.tolerance, vertexTolerance);
      return;
    }
    ASSERT_TRUE(exporter_->GetEdgeDomain(edge, shape.range).IsSuccess());
    ZILPResult read;
    shape.curve = brep_walk::ReadCurve(*geometry_, curveId, read);
    ASSERT_TRUE(read.IsSuccess());
  }

  ZILKDocumentHandle document_;
  ZILKPeerBRepExporter* exporter_ = nullptr;
  ZILKGeometryExporter* geometry_ = nullptr;
  brep_walk::Tally tally_;
};

}  // namespace sheet_models
