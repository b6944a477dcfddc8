// The 2D route over every face of sample models read through the peer connector: the face
// surface imported as a face's build imports it, each coedge's 2D curve taken through
// CreateCurves2D. Every SP-curve appended lies on its source edge within the edge's tolerance, a
// reversed face lists each coedge's SP-curves last first, and nothing but the SP-curves is left
// in the partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_trimimportcontext.h"
#include "gk/gk_span.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "representation/sheet/sheetbody_curves_fixture.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/brep_walk.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/partition_state.h"

namespace sheet_curves2d_models {

struct Model {
  const char* file;  // under the engine's data folder
  // Every stride-th face is taken (every face: a coedge whose 2D curve embeds at once is cheap).
  int stride;
};

const Model kModels[] = {
    {"occ/Bottom.brep", 1}, {"occ/Motor-c.brep", 1}, {"occ/wing.brep", 1}, {"occ/shell1.brep", 1}};

std::string ModelPath(const char* file) {
  const std::string occ = ZILK_OCCT_DATA_DIR;  // the "occ" folder of the data folder
  return occ.substr(0, occ.find_last_of('/') + 1) + file;
}

double Gap(const ZILKMILVector& a, const ZILKPoint3D& b) {
  return std::sqrt((a.x - b.x()) * (a.x - b.x()) + (a.y - b.y()) * (a.y - b.y()) +
                   (a.z - b.z()) * (a.z - b.z()));
}

// The distance from p to the curve over [low, high]: the nearest of dense samples, refined by
// golden-section search on the spans beside it.
double DistanceToCurve(const brep_walk::CurveForm& curve, double low, double high,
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

class SheetCurves2DModels : public Ps_SheetBodyCurvesTest,
                            public ::testing::WithParamInterface<Model> {
 protected:
  void SetUp() override {
    Ps_SheetBodyCurvesTest::SetUp();
    const zilktest::EngineAllocations engine;
    document_ = ZILKDocumentHandle(new ZILKPeerDocument(true, false, ZILKPeerDocument::kBRep));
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

  ZILKDocumentHandle document_;
  ZILKPeerBRepExporter* exporter_ = nullptr;
  ZILKGeometryExporter* geometry_ = nullptr;
  brep_walk::Tally tally_;
};

struct Sweep {
  int faces = 0, reversedFaces = 0, coedges = 0, embedded = 0, failed = 0, spCurves = 0;
  int off = 0, misordered = 0, leftovers = 0;
  std::ostringstream first;
};

TEST_P(SheetCurves2DModels, EverySPCurveLiesOnItsEdgeAndNothingElseIsLeft) {
  Sweep sweep;
  int index = 0;
  for (uintptr_t faceValue : tally_.faces) {
    if (index++ % GetParam().stride != 0) continue;
    const ZILKIdentifier face = Id(faceValue, ZILKBRepExporter::ZILKBRepTypeFace);
    ZILKIdentifier surfaceId;
    ASSERT_TRUE(exporter_->GetFaceSurface(face, surfaceId).IsSuccess());
    double u[2] = {0, 0}, v[2] = {0, 0};
    ASSERT_TRUE(exporter_->GetFaceSpan(face, u, v).IsSuccess());
    bool faceSense = true;
    ASSERT_TRUE(exporter_->GetFaceSurfaceOrientation(face, faceSense).IsSuccess());
    // The surface as a face's build imports it.
    ZILKGenericSurfaceImporter importer(geometry_, faceSense,
                                        Gk_Span(Gk_Domain(u[0], u[1]), Gk_Domain(v[0], v[1])));
    importer.SetMorph(context_->getMorph());
    ASSERT_TRUE(importer.ImportSurface(surfaceId).IsSuccess());
    const int surface = importer.GetTag();
    ASSERT_NE(surface, 0);
    ++sweep.faces;
    body_ = std::make_unique<Ps_SheetBody>(context_.get());
    SetTrimContext(Ps_TrimImportContext(Ps_TagPointer<Ps_SurfaceTag>(surface),
                                        importer.GetParamMap(), importer.GetApproxInfo(),
                                        context_.get()));
    const bool sense = importer.GetSense();
    sweep.reversedFaces += sense ? 0 : 1;
    const zilktest::PartitionState before(partition_);

    int loops = 0;
    ASSERT_TRUE(exporter_->GetNumberOfLoopsFromFace(face, loops).IsSuccess());
    for (int l = 0; l < loops; ++l) {
      SetTrim(surface, sense, l + 1);
      ZILKIdentifier loop;
      ASSERT_TRUE(exporter_->GetLoopFromFaceAt(face, l, loop).IsSuccess());
      int coedges = 0;
      ASSERT_TRUE(exporter_->GetNumberOfCoedgesFromLoop(loop, coedges).IsSuccess());
      for (int c = 0; c < coedges; ++c) {
        ZILKIdentifier coedge, edge, pcurve, curveId;
        ASSERT_TRUE(exporter_->GetCoedgeFromLoopAt(loop, c, coedge).IsSuccess());
        ASSERT_TRUE(exporter_->GetEdgeFromCoedge(coedge, edge).IsSuccess());
        if (exporter_->GetCoedgePCurve(coedge, pcurve).IsFailure() || !pcurve.IsValid()) continue;
        double range[2] = {0, 0};
        ASSERT_TRUE(exporter_->GetCoedgeDomain(coedge, range).IsSuccess());
        ++sweep.coedges;
        const size_t listed = PCurves().size();
        const zilktest::PartitionState coedgeBefore(partition_);
        Gk_Domain domain(range[0], range[1], Gk_Def::FuzzKnot);
        const bool made = body_->CreateCurves2D(pcurve, domain, exporter_);
        const std::vector<int> pcurves = PCurves();
        const std::vector<ZILKMILDomain> domains = Domains();
        const long appended = static_cast<long>(pcurves.size() - listed);
        if (coedgeBefore.NewEntities() != appended || coedgeBefore.NewAllocations() != 0) {
          if (sweep.leftovers++ == 0)
            sweep.first << "coedge " << coedge.GetEntityValue() << " left "
                        << coedgeBefore.NewEntities() - appended << " entities; ";
        }
        if (!made) {
          ++sweep.failed;
          continue;
        }
        ++sweep.embedded;
        sweep.spCurves += static_cast<int>(appended);

        // The source edge's curve and tolerance; a degenerate edge (a pole, an apex) has no
        // curve but its vertex, where its SP-curves must stay.
        bool exact = true;
        double tolerance = 0.0;
        ASSERT_TRUE(exporter_->IsEdgeExact(edge, exact, tolerance).IsSuccess());
        const bool degenerate = exporter_->GetEdgeCurve(edge, curveId).IsFailure();
        double edgeRange[2] = {0, 0};
        brep_walk::CurveForm source;
        ZILKPoint3D apex;
        if (degenerate) {
          ZILKIdentifier vertex, point;
          ASSERT_TRUE(exporter_->GetEdgeStartVertex(edge, vertex).IsSuccess());
          ASSERT_TRUE(exporter_->GetVertexPoint(vertex, point).IsSuccess());
          double x = 0, y = 0, z = 0;
          ASSERT_TRUE(geometry_->GetCartesianPointData(point, x, y, z).IsSuccess());
          apex = ZILKPoint3D(x, y, z);
          bool vertexExact = true;
          double vertexTolerance = 0.0;
          ASSERT_TRUE(exporter_->IsVertexExact(vertex, vertexExact, vertexTolerance).IsSuccess());
          tolerance = std::max(tolerance, vertexTolerance);
        } else {
          ASSERT_TRUE(exporter_->GetEdgeDomain(edge, edgeRange).IsSuccess());
          ZILPResult read;
          source = brep_walk::ReadCurve(*geometry_, curveId, read);
          ASSERT_TRUE(read.IsSuccess());
        }
        for (size_t k = listed; k < pcurves.size(); ++k) {
          double worst = 0.0;
          for (int i = 0; i <= 8; ++i) {
            const double t = domains[k].low + (domains[k].high - domains[k].low) * i / 8;
            const ZILKMILVector p = At(pcurves[k], t);
            worst = std::max(worst, degenerate
                                        ? Gap(p, apex)
                                        : DistanceToCurve(source, edgeRange[0], edgeRange[1], p));
          }
          if (worst > tolerance) {
            if (sweep.off++ == 0)
              sweep.first << "an SP-curve of coedge " << coedge.GetEntityValue() << " lies "
                          << worst << " off its edge (tolerance " << tolerance << "); ";
          }
        }
        // The pieces of one coedge meet end to start, in the order of the face's sense.
        for (size_t k = listed; k + 1 < pcurves.size(); ++k) {
          const ZILKMILVector end = At(pcurves[sense ? k : k + 1], domains[sense ? k : k + 1].high);
          const ZILKMILVector start =
              At(pcurves[sense ? k + 1 : k], domains[sense ? k + 1 : k].low);
          if (Distance(end, start) > tolerance) ++sweep.misordered;
        }
      }
    }
    EXPECT_EQ(before.NewEntities(), static_cast<long>(PCurves().size()))
        << "only the listed SP-curves are new on face " << faceValue;
    body_.reset();
    EXPECT_EQ(before.NewEntities(), 0) << "the sheet body deletes what it listed";
    Ps_DeleteCurves(1, &surface);
  }
  std::cout << GetParam().file << ": " << sweep.faces << " faces (" << sweep.reversedFaces
            << " reversed), " << sweep.coedges << " coedges, " << sweep.embedded
            << " embedded into " << sweep.spCurves << " SP-curves, " << sweep.failed << " failed\n";
  EXPECT_GT(sweep.faces, 0);
  EXPECT_EQ(sweep.off, 0) << sweep.first.str();
  EXPECT_EQ(sweep.misordered, 0);
  EXPECT_EQ(sweep.leftovers, 0) << sweep.first.str();
  // Every coedge's 2D curve lies in its face's parameter domain, so every one embeds.
  EXPECT_EQ(sweep.failed, 0);
  EXPECT_EQ(sweep.embedded, sweep.coedges);
  EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_);
}

// One instantiation a model, so that the models run side by side.
INSTANTIATE_TEST_SUITE_P(Bottom, SheetCurves2DModels, ::testing::Values(kModels[0]));
INSTANTIATE_TEST_SUITE_P(MotorC, SheetCurves2DModels, ::testing::Values(kModels[1]));
INSTANTIATE_TEST_SUITE_P(Wing, SheetCurves2DModels, ::testing::Values(kModels[2]));
INSTANTIATE_TEST_SUITE_P(Shell1, SheetCurves2DModels, ::testing::Values(kModels[3]));

}  // namespace sheet_curves2d_models
