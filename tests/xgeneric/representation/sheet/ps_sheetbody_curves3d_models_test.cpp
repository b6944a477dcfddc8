// The 3D route over every face of sample models read through the peer connector: the face
// surface imported as a face's build imports it, each coedge's edge curve taken through
// CreateCurves3D as the loop import takes it. Every pcurve appended lies on its source edge within
// the edge's tolerance, each edge lists exactly the pcurves appended for it, and nothing but the
// listed pcurves is left in the partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "gk/gk_def.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/partition_state.h"

namespace sheet_curves3d_models {

using sheet_models::EdgeShape;
using sheet_models::Model;

const Model kModels[] = {
    {"occ/Bottom.brep", 1},
    {"occ/Motor-c.brep", 1},
    {"occ/wing.brep", 1},
    {"step/screw.step", 1, ZILKPeerDocument::kStep},
    {"iges/bearing.iges", 1, ZILKPeerDocument::kIges},
};

using SheetCurves3DModels = sheet_models::SheetModels;

struct Sweep {
  int faces = 0, reversedFaces = 0, coedges = 0, served = 0, failed = 0, pcurves = 0;
  int off = 0, leftovers = 0, mislisted = 0;
  std::ostringstream first;
};

TEST_P(SheetCurves3DModels, EveryPCurveLiesOnItsEdgeIsListedForItAndNothingElseIsLeft) {
  Sweep sweep;
  zilkmil::test::ClearInjections();  // the projections are counted from here
  int index = 0;
  for (uintptr_t faceValue : tally_.faces) {
    if (index++ % GetParam().stride != 0) continue;
    const ZILKIdentifier face = Id(faceValue, ZILKBRepExporter::ZILKBRepTypeFace);
    int surface = 0;
    bool sense = true;
    ImportFace(face, surface, sense);
    if (HasFatalFailure()) return;
    ++sweep.faces;
    sweep.reversedFaces += sense ? 0 : 1;
    const zilktest::PartitionState before(partition_);
    // Each source edge's pcurves, as its coedges appended them.
    std::map<uintptr_t, std::vector<int>> appendedFor;
    std::map<uintptr_t, ZILKIdentifier> edges;

    ForEachCoedge(
        face, surface, sense, [&](const ZILKIdentifier& coedge, const ZILKIdentifier& edge) {
          // As the loop import takes a coedge on the 3D route: an edge without a curve, or a
          // coedge of no length, is skipped.
          ZILKIdentifier curveId;
          if (exporter_->GetEdgeCurve(edge, curveId).IsFailure() || !curveId.IsValid()) return;
          double range[2] = {0, 0};
          ASSERT_TRUE(exporter_->GetCoedgeDomain(coedge, range).IsSuccess());
          if (Gk_Func::equal(range[0], range[1], Gk_Def::FuzzPos)) return;
          bool curveSense = true, coedgeSense = true;
          static_cast<void>(exporter_->GetEdgeCurveOrientation(edge, curveSense));
          static_cast<void>(exporter_->GetCoedgeEdgeOrientation(coedge, coedgeSense));
          ++sweep.coedges;
          const size_t listed = PCurves().size();
          const zilktest::PartitionState coedgeBefore(partition_);
          Gk_Domain domain(range[0], range[1], Gk_Def::FuzzKnot);
          const int projectionsBefore =
              zilkmil::test::CallCount("ZILKMILCreatePCurveFromCurveAndSurface");
          const bool served =
              body_->CreateCurves3D(edge, exporter_, &domain, curveSense == coedgeSense);
          const std::vector<int> pcurves = PCurves();
          const std::vector<ZILKMILDomain> domains = Domains();
          const long appended = static_cast<long>(pcurves.size() - listed);
          if (coedgeBefore.NewEntities() != appended || coedgeBefore.NewAllocations() != 0) {
            if (sweep.leftovers++ == 0)
              sweep.first << "coedge " << coedge.GetEntityValue() << " left "
                          << coedgeBefore.NewEntities() - appended << " entities; ";
          }
          const uintptr_t edgeValue = edge.GetEntityValue();
          edges.emplace(edgeValue, edge);
          std::vector<int>& forEdge = appendedFor[edgeValue];
          forEdge.insert(forEdge.end(), pcurves.begin() + static_cast<long>(listed), pcurves.end());
          if (!served) {
            ++sweep.failed;
            return;
          }
          ++sweep.served;
          sweep.pcurves += static_cast<int>(appended);

          EdgeShape shape;
          ReadEdge(edge, shape);
          if (HasFatalFailure()) return;
          // A pcurve stays within the tolerance of the projection that made it: the edge's own, or
          // the rung the sweep ended at when that is looser.
          const int passes = zilkmil::test::CallCount("ZILKMILCreatePCurveFromCurveAndSurface") -
                             projectionsBefore;
          const double allowed =
              std::max(shape.tolerance, 1e-6 * std::pow(10.0, std::max(passes - 1, 0)));
          for (size_t k = listed; k < pcurves.size(); ++k) {
            double worst = 0.0;
            for (int i = 0; i <= 8; ++i) {
              const double t = domains[k].low + (domains[k].high - domains[k].low) * i / 8;
              worst = std::max(worst, shape.DistanceTo(At(pcurves[k], t)));
            }
            if (worst > allowed) {
              if (sweep.off++ == 0)
                sweep.first << "a pcurve of coedge " << coedge.GetEntityValue() << " lies " << worst
                            << " off its edge (allowed " << allowed << "); ";
            }
          }
        });
    if (HasFatalFailure()) return;
    // Each edge lists exactly what was appended for it, in the order it was appended.
    for (const auto& [edgeValue, pcurves] : appendedFor) {
      if (EdgePCurves(edges.at(edgeValue)) != pcurves) {
        if (sweep.mislisted++ == 0)
          sweep.first << "edge " << edgeValue << " lists "
                      << EdgePCurves(edges.at(edgeValue)).size() << " pcurves for "
                      << pcurves.size() << " appended; ";
      }
    }
    EXPECT_EQ(before.NewEntities(), static_cast<long>(PCurves().size()))
        << "only the listed pcurves are new on face " << faceValue;
    body_.reset();
    EXPECT_EQ(before.NewEntities(), 0) << "the sheet body deletes what it listed";
    Ps_DeleteCurves(1, &surface);
  }
  std::cout << GetParam().file << ": " << sweep.faces << " faces (" << sweep.reversedFaces
            << " reversed), " << sweep.coedges << " coedges, " << sweep.served << " served by "
            << sweep.pcurves << " pcurves, " << sweep.failed << " failed, "
            << zilkmil::test::CallCount("ZILKMILCreatePCurveFromCurveAndSurface")
            << " projections\n";
  EXPECT_GT(sweep.faces, 0);
  EXPECT_EQ(sweep.off, 0) << sweep.first.str();
  EXPECT_EQ(sweep.leftovers, 0) << sweep.first.str();
  EXPECT_EQ(sweep.mislisted, 0) << sweep.first.str();
  // The kernel refuses a few projections at every tolerance (a failed coedge then leaves nothing
  // behind, checked above); the face's build then takes the coedges' own 2D curves.
  EXPECT_GE(sweep.served * 10, sweep.coedges * 9) << sweep.failed << " coedges failed";
  EXPECT_EQ(zilkmil::LiveAllocationCount(), baseline_);
}

// One instantiation a model, so that the models run side by side.
INSTANTIATE_TEST_SUITE_P(Bottom, SheetCurves3DModels, ::testing::Values(kModels[0]));
INSTANTIATE_TEST_SUITE_P(MotorC, SheetCurves3DModels, ::testing::Values(kModels[1]));
INSTANTIATE_TEST_SUITE_P(Wing, SheetCurves3DModels, ::testing::Values(kModels[2]));
INSTANTIATE_TEST_SUITE_P(Screw, SheetCurves3DModels, ::testing::Values(kModels[3]));
INSTANTIATE_TEST_SUITE_P(Bearing, SheetCurves3DModels, ::testing::Values(kModels[4]));

}  // namespace sheet_curves3d_models
