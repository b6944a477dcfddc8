// The curve and pcurve importers over every edge and coedge of sample models read through the
// peer connector: each kernel curve runs as the source's own curve (rebuilt from the peer's
// answers alone), under the identity, a unit morph and the reversal map; each kernel 2D curve as
// the source's, taken back through the surface's parameter map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

#include "connector_fixture.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/entities/zilkgenericpcurveimporter.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/brep_walk.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/partition_state.h"

namespace curve_import_models {

// Imports the curves and 2D curves of whole sample models into the kernel and compares sampled
// points with the source. For each model the fixture loads the document, builds the exporter on
// it, and walks it once into a tally of edges, coedges and vertices that both tests loop over.
// Each test reads a curve's form from the source, runs an importer under several maps, and
// evaluates the resulting kernel curve at 16 parameters. Every imported curve is deleted before
// the next import, so the entity count per import and the allocation count at the end stay
// meaningful.
struct Model {
  const char* file;  // under the engine's data folder
  const char* kind;
};

const Model kModels[] = {
    {"occ/Bottom.brep", ZILKPeerDocument::kBRep},    {"occ/Motor-c.brep", ZILKPeerDocument::kBRep},
    {"occ/wing.brep", ZILKPeerDocument::kBRep},      {"step/screw.step", ZILKPeerDocument::kStep},
    {"step/linkrods.step", ZILKPeerDocument::kStep}, {"iges/bearing.iges", ZILKPeerDocument::kIges},
    {"iges/hammer.iges", ZILKPeerDocument::kIges},
};

// Replaces the last folder of the configured path: "/data/occ" with "step/screw.step" gives
// "/data/step/screw.step". The configured path must not end in a slash, or the "occ" part would
// stay in.
std::string ModelPath(const char* file) {
  const std::string occ = ZILK_OCCT_DATA_DIR;  // the "occ" folder of the data folder
  return occ.substr(0, occ.find_last_of('/') + 1) + file;
}

ZILKPoint3D At(int curve, double t) {
  ZILKMILVector p;
  EXPECT_EQ(ZILKMILEvaluateCurve(curve, t, 0, &p), zilkmil::kResultOk);
  return ZILKPoint3D(p.x, p.y, p.z);
}

// Tag 0 means no entity was made, so it is skipped rather than passed to the kernel.
void Delete(int entity) {
  if (entity != 0) {
    EXPECT_EQ(ZILKMILDeleteEntity(1, &entity), zilkmil::kResultOk);
  }
}

class CurveImportModels : public ConnectorSession, public ::testing::WithParamInterface<Model> {
 protected:
  void SetUp() override {
    ConnectorSession::SetUp();
    const zilktest::EngineAllocations engine;
    // The kind comes from the table entry, so it has to match the format of the file named beside
    // it.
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
    // The model's size: the diagonal of its vertices' box.
    ZILKPoint3D low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    // The corners start inverted, so the first vertex sets both of them. Vertices (0, 0, 0) and
    // (3, 4, 0) give a size of 5, which later scales the distance allowed between curves.
    for (uintptr_t value : tally_.vertices) {
      ZILKIdentifier point;
      double p[3] = {0, 0, 0};
      ASSERT_TRUE(exporter_->GetVertexPoint(Id(value, ZILKBRepExporter::ZILKBRepTypeVertex), point)
                      .IsSuccess());
      ASSERT_TRUE(geometry_->GetCartesianPointData(point, p[0], p[1], p[2]).IsSuccess());
      for (int i = 0; i < 3; ++i)
        low[i] = std::min(low[i], p[i]), high[i] = std::max(high[i], p[i]);
    }
    size_ = low.Distance(high);
    ASSERT_GT(size_, 0.0);
  }
  void TearDown() override {
    // The exporter was built on the document's raw pointer, so it goes before the document is
    // released. It is still null if SetUp stopped early, and deleting null does nothing.
    delete exporter_;
    document_.Reset();
    ConnectorSession::TearDown();
  }

  // The tally holds entities as integers; this turns one back into the pointer form the exporter's
  // queries take. The type must be that of the list the value came from.
  ZILKIdentifier Id(uintptr_t value, const char* type) {
    return ZILKIdentifier(reinterpret_cast<const void*>(value), type, exporter_, "");
  }

  ZILKDocumentHandle document_;
  ZILKPeerBRepExporter* exporter_ = nullptr;
  ZILKGeometryExporter* geometry_ = nullptr;
  brep_walk::Tally tally_;
  double size_ = 0.0;
};

TEST_P(CurveImportModels, EveryEdgeCurveRunsAsTheSourceUnderEachMap) {
  struct MapCase {
    const char* name;
    ZILKMorph3D morph;
    bool reversal;
  };
  const MapCase maps[] = {{"identity", ZILKMorph3D(), false},
                          {"unit morph", ZILKMorph3D(0.001), false},
                          {"reversal", ZILKMorph3D(), true}};
  int curves = 0, off = 0;
  std::ostringstream first;
  for (uintptr_t value : tally_.edges) {
    const ZILKIdentifier edge = Id(value, ZILKBRepExporter::ZILKBRepTypeEdge);
    ZILKIdentifier curve;
    // Edges without a curve are passed over; the check on curves after the loop keeps a model
    // where all are skipped from passing.
    if (exporter_->GetEdgeCurve(edge, curve).IsFailure() || !curve.IsValid()) continue;
    double range[2] = {0, 0};
    bool forward = true;
    ASSERT_TRUE(exporter_->GetEdgeDomain(edge, range).IsSuccess());
    ASSERT_TRUE(exporter_->GetEdgeCurveOrientation(edge, forward).IsSuccess());
    ZILPResult read;
    const brep_walk::CurveForm source = brep_walk::ReadCurve(*geometry_, curve, read);
    ASSERT_TRUE(read.IsSuccess());
    ++curves;
    for (const MapCase& m : maps) {
      // The kernel curve runs the source's way unless the map or the edge's sense turns it.
      const bool reversed = m.reversal != !forward;
      // Taken afresh for each import, so NewEntities counts what this one import left behind,
      // including any helper geometry it did not remove.
      const zilktest::PartitionState before(partition_);
      ZILKGenericCurveImporter importer;
      importer.SetMorph(m.morph);
      // A curve that runs backwards has its interval negated and its ends swapped: [2, 5] becomes
      // [-5, -2]. An edge against its curve under the reversal map is turned twice and keeps [2,
      // 5].
      importer.SetDomain(reversed ? Gk_Domain(-range[1], -range[0])
                                  : Gk_Domain(range[0], range[1]));
      if (m.reversal) importer.SetParamMap(Gk_LinMap(-1.0, -0.0, true, true));
      const ZILPResult made = importer.ImportCurve(curve, geometry_, forward);
      const int tag = importer.GetTag();
      // Read back after the import, so the samples follow the interval the importer ends with, not
      // the one it was given.
      const Gk_Domain domain = importer.GetDomain();
      EXPECT_TRUE(made.IsSuccess()) << m.name;
      EXPECT_EQ(before.NewEntities(), tag != 0 ? 1 : 0) << "only the curve handed back";
      if (tag == 0) {
        ++off;
        continue;
      }
      double worst = 0.0;
      for (int i = 0; i < 16; ++i) {
        // Both ends are sampled, as f runs from 0 to 1. For a reversed curve on [2, 5], f = 0
        // pairs the start of the kernel's interval with source parameter 5.
        const double f = i / 15.0;
        const double t =
            reversed ? range[1] - f * (range[1] - range[0]) : range[0] + f * (range[1] - range[0]);
        worst =
            std::max(worst, At(tag, domain.locate(f)).Distance(m.morph.applyToPoint(source(t))));
      }
      // The allowance shrinks with the morph: a model of size 100 scaled by 0.001 may be off by
      // 1e-10.
      if (worst > 1e-9 * size_ * m.morph.scaleFactor()) {
        if (off++ == 0) first << m.name << " edge " << value << " off by " << worst;
      }
      Delete(tag);
    }
  }
  EXPECT_GT(curves, 0);
  // off counts failures per map while curves counts edges, so off can be up to three times curves.
  EXPECT_EQ(off, 0) << first.str() << " of " << curves << " curves";
  EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_);
}

TEST_P(CurveImportModels, EveryCoedgePCurveRunsAsTheSourceThroughTheSurfaceMap) {
  const Gk_BiLinMap maps[] = {Gk_BiLinMap(),
                              Gk_BiLinMap(Gk_LinMapExt(2.0, 0.0, 1.0), Gk_LinMapExt(false))};
  int pcurves = 0, rational = 0, off = 0;
  std::ostringstream first;
  for (uintptr_t value : tally_.coedges) {
    const ZILKIdentifier coedge = Id(value, ZILKBRepExporter::ZILKBRepTypeCoedge);
    ZILKIdentifier pcurve;
    if (exporter_->GetCoedgePCurve(coedge, pcurve).IsFailure() || !pcurve.IsValid()) continue;
    ZILPResult read;
    double low = 0.0, high = 0.0;
    const brep_walk::PCurveForm source =
        brep_walk::ReadPCurve(*geometry_, pcurve, read, &low, &high);
    ASSERT_TRUE(read.IsSuccess());
    // Whether the source is rational: the weights it hands out differ (weights equal to rounding
    // make the same curve without them, and the engine drops them).
    int degree = 0, n = 0, k = 0, closure = 0;
    double *points = nullptr, *knots = nullptr, *weights = nullptr;
    int* mults = nullptr;
    // Asked of every pcurve whatever its type, so the test needs a source that can answer each one
    // as NURBS.
    ASSERT_TRUE(
        geometry_->GetNurbsPCurveData(pcurve, degree, n, points, k, knots, mults, weights, closure)
            .IsSuccess());
    // The comparison is relative to the first weight: 1, 0.7, 1 counts as rational, while 2, 2, 2
    // does not, although it has a weights array.
    bool weighted = false;
    for (int i = 0; weights != nullptr && i < n; ++i)
      weighted = weighted || std::abs(weights[i] - weights[0]) > 1e-12 * weights[0];
    ASSERT_TRUE(geometry_->DeleteNurbsPCurveData(points, knots, mults, weights).IsSuccess());
    ++pcurves;
    rational += weighted ? 1 : 0;
    for (const Gk_BiLinMap& map : maps) {
      const zilktest::PartitionState before(partition_);
      ZILKGenericPCurveImporter importer;
      importer.SetDomain(Gk_Domain(low, high));
      importer.SetMorph(ZILKMorph3D());
      importer.SetParamMap(map);
      importer.SetSense(true);
      const ZILPResult made = importer.ImportPCurve(pcurve, geometry_);
      const int tag = importer.GetTag();
      EXPECT_TRUE(made.IsSuccess());
      EXPECT_EQ(before.NewEntities(), tag != 0 ? 1 : 0) << "only the curve handed back";
      if (tag == 0) {
        ++off;
        continue;
      }
      double worst = 0.0;
      for (int i = 0; i < 16; ++i) {
        // The map acts on the surface's parameters and not on the curve's own, so source and
        // kernel curve are compared at the same t.
        const double t = low + (high - low) * (i / 15.0);
        const ZILKPoint2D expected = map.invert(source(t));
        const ZILKPoint3D got = At(tag, t);
        // Relative for large coordinates and absolute near zero: an expected point (300, 200)
        // gives scale 500 and allows 5e-10, while a point near the origin allows 1e-12.
        const double scale = std::max(1.0, std::abs(expected.x()) + std::abs(expected.y()));
        worst = std::max(worst, std::hypot(got.x() - expected.x(), got.y() - expected.y()) / scale);
        EXPECT_EQ(got.z(), 0.0);
      }
      ZILKMILBSplCrvDef def;
      EXPECT_EQ(ZILKMILGetBSplineCurve(tag, &def), zilkmil::kResultOk);
      EXPECT_EQ(def.is_rational != 0, weighted);
      // The definition holds arrays the kernel allocated; left unfreed, they would show in the
      // allocation count at the end.
      EXPECT_EQ(ZILKMILBSplCrvMemoryFree(def), zilkmil::kResultOk);
      if (worst > 1e-12) {
        if (off++ == 0) first << "coedge " << value << " off by " << worst;
      }
      Delete(tag);
    }
  }
  EXPECT_GT(pcurves, 0);
  EXPECT_EQ(off, 0) << first.str() << " of " << pcurves << " pcurves (" << rational << " rational)";
  EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "occ/Motor-c.brep"
// becomes "Motor_c_brep". The names must also be unique, and since the folder is dropped, two
// models with the same file name would clash.
std::string ModelName(const ::testing::TestParamInfo<Model>& info) {
  std::string name = info.param.file;
  name = name.substr(name.find('/') + 1);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Models, CurveImportModels, ::testing::ValuesIn(kModels), ModelName);

}  // namespace curve_import_models
