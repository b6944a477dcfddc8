// What the sheet body's whole-model sweeps share: a sample model read through the peer connector,
// a face's surface imported as a face's build imports it, and the source edge's shape (its curve,
// or the vertex of a degenerate edge) with its tolerance, to measure how far a pcurve lies off it.
#pragma once

#include <gtest/gtest.h>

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
