// The 2D route over every face of sample models read through the peer connector: the face
// surface imported as a face's build imports it, each coedge's 2D curve taken through
// CreateCurves2D. Every SP-curve appended lies on its source edge within the edge's tolerance, a
// reversed face lists each coedge's SP-curves last first, and nothing but the SP-curves is left
// in the partition.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "representation/sheet/ps_trimcurvesteps.h"
#include "representation/sheet/sheetbody_models_fixture.h"
#include "zilktest/partition_state.h"

namespace sheet_curves2d_models {

using sheet_models::EdgeShape;
using sheet_models::Model;

const Model kModels[] = {
    {"occ/Bottom.brep", 1}, {"occ/Motor-c.brep", 1}, {"occ/wing.brep", 1}, {"occ/shell1.brep", 1}};

using SheetCurves2DModels = sheet_models::SheetModels;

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
    int surface = 0;
    bool sense = true;
    ImportFace(face, surface, sense);
    if (HasFatalFailure()) return;
    ++sweep.faces;
    sweep.reversedFaces += sense ? 0 : 1;
    const zilktest::PartitionState before(partition_);

    ForEachCoedge(
        face, surface, sense, [&](const ZILKIdentifier& coedge, const ZILKIdentifier& edge) {
          ZILKIdentifier pcurve;
          if (exporter_->GetCoedgePCurve(coedge, pcurve).IsFailure() || !pcurve.IsValid()) return;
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
            return;
          }
          ++sweep.embedded;
          sweep.spCurves += static_cast<int>(appended);

          // The source edge's curve (or the vertex of a degenerate edge: a pole, an apex, where its
          // SP-curves must stay) and tolerance.
          EdgeShape shape;
          ReadEdge(edge, shape);
          if (HasFatalFailure()) return;
          const double tolerance = shape.tolerance;
          for (size_t k = listed; k < pcurves.size(); ++k) {
            double worst = 0.0;
            for (int i = 0; i <= 8; ++i) {
              const double t = domains[k].low + (domains[k].high - domains[k].low) * i / 8;
              const ZILKMILVector p = At(pcurves[k], t);
              worst = std::max(worst, shape.DistanceTo(p));
            }
            if (worst > tolerance) {
              if (sweep.off++ == 0)
                sweep.first << "an SP-curve of coedge " << coedge.GetEntityValue() << " lies "
                            << worst << " off its edge (tolerance " << tolerance << "); ";
            }
          }
          // The pieces of one coedge meet end to start, in the order of the face's sense.
          for (size_t k = listed; k + 1 < pcurves.size(); ++k) {
            const ZILKMILVector end =
                At(pcurves[sense ? k : k + 1], domains[sense ? k : k + 1].high);
            const ZILKMILVector start =
                At(pcurves[sense ? k + 1 : k], domains[sense ? k + 1 : k].low);
            if (Distance(end, start) > tolerance) ++sweep.misordered;
          }
        });
    if (HasFatalFailure()) return;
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
