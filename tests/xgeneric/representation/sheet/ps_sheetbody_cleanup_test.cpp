// The clean-up of a sheet after a repair and the deletion of the trim curves, on the plate sheet:
// edges the check says must get their curve again get it, the walk stops at the first such edge
// without a curve, a refused re-attachment leaves the edge as it was; the trim curves go, each
// once, while the face surface is replaced by a copy and the lists stay for the caller to clear.
#include <vector>

#include "connector_fixture.h"
#include "gk/gk_importcontext.h"
#include "representation/sheet/ps_sheetcleanup.h"
#include "representation/sheet/sheetbody_fixture.h"
#include "zilktest/partition_state.h"

namespace {

class SheetCleanUp : public ConnectorSession {
 protected:
  static ZILKMILCheckError CurveMissing(int edge) {
    ZILKMILCheckError fault;
    fault.entity = edge;
    fault.code = zilkmil::kFaultEdgeCurveMissing;
    return fault;
  }
  Gk_ImportContext import_{nullptr, nullptr};
};

// A sound sheet stays sound, each edge on its own curve.
TEST_F(SheetCleanUp, ASoundSheetIsLeftAsItWas) {
  const sheetbody_test::Plate plate = sheetbody_test::MakePlate(true);
  Ps_SheetBody body(&import_);
  sheetbody_test::Access::SetSheet(body, plate.body);
  const zilktest::PartitionState before(partition_);
  EXPECT_EQ(body.CleanUpSheet(), zilkmil::kResultOk);
  // Making the edges accurate again may give their coedges pcurves; nothing else is new.
  EXPECT_EQ(before.NewAllocations(), 0);
  EXPECT_EQ(testbody::CheckFaults(plate.body), 0);
  EXPECT_NEAR(testbody::Amount(plate.body), 84.0, 84.0 * 1e-9);
  for (size_t i = 0; i < plate.edges.size(); ++i)
    EXPECT_EQ(sheetbody_test::EdgeCurve(plate.edges[i]), plate.spcurves[i]);
}

// Faults name edges 0, 1 and 2 (and a fault of another kind comes between); edge 1 has lost its
// curve: edge 0 gets its curve again, the walk ends at edge 1, edge 2 is not touched.
TEST_F(SheetCleanUp, TheWalkEndsAtTheFirstEdgeWithoutACurve) {
  const sheetbody_test::Plate plate = sheetbody_test::MakePlate(true);
  const int edge0 = plate.edges[0], edge1 = plate.edges[1], edge2 = plate.edges[2];
  ASSERT_EQ(ZILKMILTplgyDeleteGeom(edge1), zilkmil::kResultOk);
  ZILKMILCheckError other = CurveMissing(plate.edges[3]);
  other.code = zilkmil::kFaultShortEdge;
  zilkmil::test::ClearInjections();
  zilkmil::test::InjectFaults(
      "ZILKMILCheckBody", {CurveMissing(edge0), other, CurveMissing(edge1), CurveMissing(edge2)});
  const zilktest::PartitionState before(partition_);

  EXPECT_EQ(Ps_CleanUpSheet(plate.body), zilkmil::kResultOk);
  EXPECT_EQ(sheetbody_test::EdgeCurve(edge0), plate.spcurves[0]);
  EXPECT_EQ(sheetbody_test::EdgeCurve(edge1), 0);
  EXPECT_EQ(sheetbody_test::EdgeCurve(edge2), plate.spcurves[2]);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEdgeAttachCurves"), 1) << "edge 0 only";
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILTplgyDeleteGeom"), 1);
  EXPECT_EQ(before.NewAllocations(), 0);
}

// A re-attachment the kernel refuses is the answer, and the edge keeps its curve: the body is
// as sound as before. A later edge re-attached does not hide the refusal.
TEST_F(SheetCleanUp, ARefusedReattachmentLeavesTheEdgeWithItsCurve) {
  const sheetbody_test::Plate plate = sheetbody_test::MakePlate(true);
  zilkmil::test::ClearInjections();
  zilkmil::test::InjectFaults("ZILKMILCheckBody",
                              {CurveMissing(plate.edges[4]), CurveMissing(plate.edges[5])});
  zilkmil::test::InjectResult("ZILKMILEdgeAttachCurves", zilkmil::kResultNotG1Continuous, 1);
  const zilktest::PartitionState before(partition_);

  EXPECT_EQ(Ps_CleanUpSheet(plate.body), zilkmil::kResultNotG1Continuous);
  EXPECT_EQ(sheetbody_test::EdgeCurve(plate.edges[4]), plate.spcurves[4])
      << "the refused edge lost its curve";
  EXPECT_EQ(sheetbody_test::EdgeCurve(plate.edges[5]), plate.spcurves[5]);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILEdgeAttachCurves"), 2);
  EXPECT_EQ(before.NewAllocations(), 0);
  EXPECT_EQ(testbody::CheckFaults(plate.body), 0);
}

// The trim curves go, each once; the surface is a copy of the old one; the four lists keep their
// entries until the caller clears them, after which the destructor deletes nothing more.
TEST_F(SheetCleanUp, DeletingTheTrimCurvesCopiesTheSurfaceAndKeepsTheLists) {
  const sheetbody_test::Plate plate = sheetbody_test::MakePlate(false);
  std::vector<ZILKMILDomain> intervals;
  const std::vector<int> pcurves = sheetbody_test::PCurvesOnPlane(plate, &intervals);
  ASSERT_EQ(pcurves.size(), 8u);
  const zilktest::PartitionState before(partition_);
  {
    Ps_SheetBody body(&import_);
    sheetbody_test::Access::SetSurface(body, plate.plane);
    for (size_t i = 0; i < pcurves.size(); ++i)
      sheetbody_test::Access::List(body, pcurves[i], intervals[i], 1);

    body.DeleteTrimCurves();
    const int surface = sheetbody_test::Access::Surface(body);
    EXPECT_NE(surface, plate.plane);
    EXPECT_TRUE(sheetbody_test::Alive(surface));
    EXPECT_EQ(sheetbody_test::ClassOf(surface), sheetbody_test::ClassOf(plate.plane));
    EXPECT_TRUE(sheetbody_test::Alive(plate.plane)) << "the face's own surface stays";
    for (const int pcurve : pcurves) EXPECT_FALSE(sheetbody_test::Alive(pcurve));
    EXPECT_EQ(sheetbody_test::Access::PCurves(body), pcurves);
    EXPECT_EQ(sheetbody_test::Access::Domains(body).size(), pcurves.size());
    EXPECT_EQ(before.NewEntities(), 1 - static_cast<long>(pcurves.size()));
    sheetbody_test::Access::ClearLists(body);
  }
  EXPECT_EQ(before.NewEntities(), 1 - static_cast<long>(pcurves.size()));
  EXPECT_EQ(before.NewAllocations(), 0);
  EXPECT_EQ(testbody::CheckFaults(plate.body), 0);
}

// Nothing listed: nothing happens, the surface stays. One listed pcurve gone already: the others
// still go (the kernel deletes a list all or nothing).
TEST_F(SheetCleanUp, DeletingTheTrimCurvesWithNoneOrOneGoneAlready) {
  const sheetbody_test::Plate plate = sheetbody_test::MakePlate(false);
  {
    Ps_SheetBody body(&import_);
    sheetbody_test::Access::SetSurface(body, plate.plane);
    const zilktest::PartitionState before(partition_);
    body.DeleteTrimCurves();
    EXPECT_EQ(sheetbody_test::Access::Surface(body), plate.plane);
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
  std::vector<ZILKMILDomain> intervals;
  const std::vector<int> pcurves = sheetbody_test::PCurvesOnPlane(plate, &intervals);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &pcurves[2]), zilkmil::kResultOk);
  Ps_SheetBody body(&import_);
  sheetbody_test::Access::SetSurface(body, plate.plane);
  for (size_t i = 0; i < pcurves.size(); ++i)
    sheetbody_test::Access::List(body, pcurves[i], intervals[i], 1);
  body.DeleteTrimCurves();
  for (const int pcurve : pcurves) EXPECT_FALSE(sheetbody_test::Alive(pcurve));
  sheetbody_test::Access::ClearLists(body);
}

}  // namespace
