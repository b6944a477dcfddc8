// The face clean-ups of the body post-process utilities on real geometry: a unit box with one
// edge chamfered 1e-7 wide loses the chamfer and is sewn closed again, or has the chamfer picked
// as its one sliver face; a sample model comes back untouched; the sewing tolerance series from
// the options, the same for both sewings; a one-face sheet made again from its surface.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_errmgr.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/testshapes.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "util/ps_sewtolseries.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_session.h"

namespace {

constexpr double kPpfChamfer = 1e-7;

// A polyhedron given by its corner points and its faces as corner cycles, anticlockwise about
// the outward normal; planar faces.
struct PpfPolyhedron {
  std::vector<ZILKMILVector> corners;
  std::vector<std::vector<int>> faces;
};

// The unit box with its edge at x = 1, y = 1 cut by a chamfer face kPpfChamfer wide on each side.
PpfPolyhedron PpfChamferBox() {
  const double c = kPpfChamfer;
  PpfPolyhedron p;
  for (double z : {0.0, 1.0}) {
    for (ZILKMILVector v :
         {ZILKMILVector{0, 0, z}, ZILKMILVector{1, 0, z}, ZILKMILVector{1, 1 - c, z},
          ZILKMILVector{1 - c, 1, z}, ZILKMILVector{0, 1, z}})
      p.corners.push_back(v);
  }
  p.faces = {{0, 4, 3, 2, 1}, {5, 6, 7, 8, 9}, {0, 1, 6, 5}, {1, 2, 7, 6},
             {2, 3, 8, 7},    {3, 4, 9, 8},    {4, 0, 5, 9}};
  return p;
}
constexpr int kPpfChamferFace = 4;
const double kPpfChamferBoxVolume = 1.0 - kPpfChamfer * kPpfChamfer / 2;

ZILKMILVector PpfCross(ZILKMILVector a, ZILKMILVector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The solid made from a topology description, with points, lines and planes attached. *faceTags
// gets the face tags in the polyhedron's face order.
int PpfMakeSolid(const PpfPolyhedron& p, std::vector<int>* faceTags = nullptr) {
  testbody::SourceModel model;
  std::map<std::pair<int, int>, int> edges;
  std::vector<int> faces;
  for (const std::vector<int>& cycle : p.faces) {
    std::vector<std::pair<int, bool>> uses;
    for (size_t i = 0; i < cycle.size(); ++i) {
      const int a = cycle[i], b = cycle[(i + 1) % cycle.size()];
      if (edges.count({b, a})) {
        uses.push_back({edges[{b, a}], false});
      } else {
        edges[{a, b}] = model.AddEdge(a, b);
        uses.push_back({edges[{a, b}], true});
      }
    }
    faces.push_back(model.AddFace({uses}));
  }
  model.shells.push_back(faces);
  testbody::TestBodyCreator creator(model);
  creator.WriteAll();
  if (!creator.Create()) return 0;
  for (size_t v = 0; v < p.corners.size(); ++v) {
    EXPECT_EQ(testbody::AttachPoint(creator.VertexTag(static_cast<int>(v)),
                                    testbody::Point(p.corners[v])),
              0);
  }
  for (size_t e = 0; e < model.edges.size(); ++e) {
    const testbody::SourceModel::Edge& edge = model.edges[e];
    EXPECT_EQ(testbody::AttachCurve(creator.EdgeTag(static_cast<int>(e)),
                                    testbody::Line(p.corners[edge.start], p.corners[edge.end])),
              0);
  }
  for (size_t f = 0; f < p.faces.size(); ++f) {
    const std::vector<int>& cycle = p.faces[f];
    const ZILKMILVector a = p.corners[cycle[0]];
    const ZILKMILVector u = testbody::Unit(testbody::Sub(p.corners[cycle[1]], a));
    const ZILKMILVector w = testbody::Sub(p.corners[cycle.back()], a);
    const ZILKMILVector normal = testbody::Unit(PpfCross(u, w));
    EXPECT_EQ(testbody::AttachSurface(creator.FaceTag(static_cast<int>(f)),
                                      testbody::Plane(a, normal, u)),
              0);
    if (faceTags != nullptr) faceTags->push_back(creator.FaceTag(static_cast<int>(f)));
  }
  return creator.Body();
}

// A one-face sheet on the plane z = 0 over [0, u] x [0, v].
int PpfPlaneSheet(double u, double v) {
  ZILKMILSpan span;
  span.u_high = u;
  span.v_high = v;
  int sheet = 0;
  EXPECT_EQ(
      ZILKMILSurfaceMakeSheetBody(testbody::Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), span, &sheet),
      zilkmil::kResultOk);
  return sheet;
}

int PpfBodyCount(int partition) {
  Ps_KernelArray<int> bodies;
  EXPECT_EQ(ZILKMILPartitionAskBodies(partition, bodies.count(), bodies.out()), zilkmil::kResultOk);
  return bodies.Count();
}

struct PpfSwitches {
  ZILKMILLogical selfIntersection;
  ZILKMILLogical continuity;
};

PpfSwitches PpfMixSwitches() {
  ZILKMILSessionSetSelf_X_CheckFlag(0);
  ZILKMILSessionSetContinuityCheckFlag(1);
  return {ZILKMILSessionIsSelf_X_CheckEnabled(), ZILKMILSessionIsContinuityCheckEnabled()};
}

void PpfExpectSwitches(const PpfSwitches& s) {
  EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), s.selfIntersection);
  EXPECT_EQ(ZILKMILSessionIsContinuityCheckEnabled(), s.continuity);
}

class PostProcessFacesTest : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    box_ = PpfMakeSolid(PpfChamferBox(), &boxFaces_);
    ASSERT_NE(box_, 0);
    ASSERT_EQ(boxFaces_.size(), 7u);
    // The chamfer's edges are little longer than a vertex's tolerance: the kernel's check finds
    // faces meeting wrongly there. Work that leaves the box alone leaves these faults.
    boxFaults_ = testbody::CheckFaults(box_);
    ASSERT_GT(boxFaults_, 0);
  }

  int box_ = 0;
  int boxFaults_ = 0;
  std::vector<int> boxFaces_;
};

// The chamfer is the one degenerate face: the solid is opened, the face deleted and the body sewn
// closed again into a valid solid of the box's volume.
TEST_F(PostProcessFacesTest, ChamferDeletedAndTheBoxSewnClosed) {
  const PpfSwitches before = PpfMixSwitches();
  Ps_PostProcessUtil util(box_);
  EXPECT_EQ(util.DeleteDegenerateFaces(static_cast<int>(boxFaces_.size()), boxFaces_.data()), 1);
  PpfExpectSwitches(before);
  EXPECT_EQ(util.GetBody(), box_);
  EXPECT_EQ(testbody::BodyType(box_), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box_).size(), 6u);
  EXPECT_EQ(testbody::CheckFaults(box_), 0);
  EXPECT_NEAR(testbody::Amount(box_), kPpfChamferBoxVolume, 1e-6);
  EXPECT_EQ(PpfBodyCount(partition_), 1);
}

TEST_F(PostProcessFacesTest, DeleteAllDegenerateFacesThenStitchGiveTheClosedBox) {
  Ps_PostProcessUtil util(box_);
  EXPECT_TRUE(util.DeleteAllDegenerateFaces());
  // Sewing again finds nothing more to sew on a solid; the body stays as it is.
  EXPECT_FALSE(util.StitchBody());
  EXPECT_EQ(testbody::BodyType(box_), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box_).size(), 6u);
  EXPECT_EQ(testbody::CheckFaults(box_), 0);
  EXPECT_NEAR(testbody::Amount(box_), kPpfChamferBoxVolume, 1e-6);
  // Nothing degenerate is left.
  EXPECT_FALSE(util.DeleteAllDegenerateFaces());
}

// Only the chamfer is made into a sheet to subtract; the subtraction either hands out valid bodies
// or fails, and then leaves the box exactly as it was. Either way no sheet is left loose.
TEST_F(PostProcessFacesTest, RemoveSliverFacesPicksTheChamferAlone) {
  zilkmil::test::ClearInjections();
  const std::string before = zilkmil::test::DumpPartition(partition_);
  const PpfSwitches switches = PpfMixSwitches();
  Ps_PostProcessUtil::BodyList bodies;
  const bool removed = Ps_PostProcessUtil(box_).RemoveSliverFaces(&bodies);
  PpfExpectSwitches(switches);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILFaceMakeSheetBody"), 1);
  EXPECT_EQ(PpfBodyCount(partition_), 1) << "a sheet of a sliver face was left loose";
  if (removed) {
    ASSERT_GE(bodies.Count(), 1);
    for (std::int64_t body : bodies) EXPECT_EQ(testbody::CheckFaults(static_cast<int>(body)), 0);
  } else {
    EXPECT_EQ(bodies.Count(), 0);
    EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
  }
}

// A failed subtraction hands nothing out and leaves no sheet behind.
TEST_F(PostProcessFacesTest, FailedSubtractionLeavesNoSheet) {
  zilkmil::test::InjectResult("ZILKMILBodySubtractBodies", zilkmil::kResultFailure, 1);
  Ps_PostProcessUtil::BodyList bodies;
  EXPECT_FALSE(Ps_PostProcessUtil(box_).RemoveSliverFaces(&bodies));
  EXPECT_EQ(bodies.Count(), 0);
  EXPECT_EQ(PpfBodyCount(partition_), 1);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box_).size(), 7u);
  // No out list: nothing is done.
  EXPECT_FALSE(Ps_PostProcessUtil(box_).RemoveSliverFaces(nullptr));
}

// A face whose span the kernel cannot give is not taken for degenerate on that account: only the
// chamfer goes, by its measure, and the box is sewn closed with its six other faces.
TEST_F(PostProcessFacesTest, UnreadSpanIsNoDegeneracy) {
  zilkmil::test::InjectResult("ZILKMILFaceGetSpan", zilkmil::kResultFailure, 1000);
  Ps_PostProcessUtil util(box_);
  EXPECT_EQ(util.DeleteDegenerateFaces(static_cast<int>(boxFaces_.size()), boxFaces_.data()), 1);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box_).size(), 6u);
  EXPECT_EQ(testbody::BodyType(box_), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(testbody::CheckFaults(box_), 0);
}

// A body whose region list cannot be read is not opened by guess: nothing is deleted and the
// solid stays whole.
TEST_F(PostProcessFacesTest, UnreadRegionListOpensNothing) {
  zilkmil::test::InjectResult("ZILKMILBodyGetLumps", zilkmil::kResultNotAnEntity, 1);
  Ps_PostProcessUtil util(box_);
  EXPECT_EQ(util.DeleteDegenerateFaces(static_cast<int>(boxFaces_.size()), boxFaces_.data()), 0);
  EXPECT_EQ(testbody::BodyType(box_), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, box_).size(), 7u);
  EXPECT_EQ(testbody::CheckFaults(box_), boxFaults_);
}

// A sheet is sewn once even when none of the listed faces is degenerate.
TEST_F(PostProcessFacesTest, SheetSewnEvenWithoutDegenerateFaces) {
  const int strip = [] {
    ZILKMILSpan span;
    span.u_high = 1.0;
    span.v_high = 1.0;
    int sheet = 0;
    EXPECT_EQ(
        ZILKMILSurfaceMakeSheetBody(testbody::Plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}), span, &sheet),
        zilkmil::kResultOk);
    return sheet;
  }();
  std::vector<int> faces = List(ZILKMILBodyGetFaces, strip);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(
      Ps_PostProcessUtil(strip).DeleteDegenerateFaces(static_cast<int>(faces.size()), faces.data()),
      0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILStitchBodies"), 1);
  EXPECT_EQ(Ps_PostProcessUtil(strip).DeleteDegenerateFaces(0, nullptr), 0);
  EXPECT_EQ(zilkmil::test::CallCount("ZILKMILStitchBodies"), 2);
  EXPECT_EQ(testbody::CheckFaults(strip), 0);
}

// An abort requested while the work runs passes through, and the switches come back.
TEST_F(PostProcessFacesTest, AbortRestoresTheSwitches) {
  const PpfSwitches before = PpfMixSwitches();
  Gk_ErrMgr::requestAbort();
  Ps_PostProcessUtil::BodyList bodies;
  EXPECT_THROW(Ps_PostProcessUtil(box_).RemoveSliverFaces(&bodies), Gk_ErrMgr::AbortValue);
  PpfExpectSwitches(before);
  Gk_ErrMgr::requestAbort();
  EXPECT_THROW(Ps_PostProcessUtil(box_).DeleteDegenerateFaces(static_cast<int>(boxFaces_.size()),
                                                              boxFaces_.data()),
               Gk_ErrMgr::AbortValue);
  PpfExpectSwitches(before);
  EXPECT_FALSE(Gk_ErrMgr::isAbortRequested());
  EXPECT_EQ(PpfBodyCount(partition_), 1);
  EXPECT_EQ(testbody::CheckFaults(box_), boxFaults_);
}

// Bottom has no sliver and no degenerate face: both clean-ups leave the kernel's store exactly as
// it was (so the same volume and the same check). Each walks the model's 323 faces with their mass
// properties, which takes some seconds.
TEST_F(PostProcessFacesTest, SampleModelComesBackUntouched) {
  const int bottom = Import(std::string(ZILK_OCCT_DATA_DIR) + "/Bottom.brep");
  ASSERT_NE(bottom, 0);
  const std::string before = zilkmil::test::DumpPartition(partition_);
  Ps_PostProcessUtil util(bottom);
  EXPECT_FALSE(util.DeleteAllDegenerateFaces());
  Ps_PostProcessUtil::BodyList bodies;
  EXPECT_FALSE(util.RemoveSliverFaces(&bodies));
  EXPECT_EQ(bodies.Count(), 0);
  EXPECT_EQ(util.GetBody(), bottom);
  EXPECT_EQ(zilkmil::test::DumpPartition(partition_), before);
}

// A one-face sheet whose check shows fault 9 is made again from its surface; a sheet with other
// faults only is not.
TEST_F(PostProcessFacesTest, SheetRemadeOnlyForRedundantTopology) {
  const int sheet = PpfPlaneSheet(2.0, 3.0);
  ASSERT_NE(sheet, 0);
  const int bodies = PpfBodyCount(partition_);
  ZILKMILCheckError fault;
  fault.entity = sheet;
  fault.code = 16;
  zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 1);
  Ps_PostProcessUtil util(sheet);
  EXPECT_FALSE(util.RemakeSheetFromSurface());
  EXPECT_EQ(util.GetBody(), sheet);

  fault.code = zilkmil::kFaultShortEdge;
  zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 1);
  ASSERT_TRUE(util.RemakeSheetFromSurface());
  EXPECT_NE(util.GetBody(), sheet);
  EXPECT_EQ(PpfBodyCount(partition_), bodies + 1) << "the old body is the caller's to delete";
  EXPECT_EQ(testbody::CheckFaults(util.GetBody()), 0);
  EXPECT_NEAR(testbody::Amount(util.GetBody()), 6.0, 1e-9);
  // A body of more than one face is never remade.
  EXPECT_FALSE(Ps_PostProcessUtil(box_).RemakeSheetFromSurface());
}

// A remade sheet that fails its check is not handed out and not left behind.
TEST_F(PostProcessFacesTest, FailedRemakeLeavesNothing) {
  const int sheet = PpfPlaneSheet(1.0, 1.0);
  ASSERT_NE(sheet, 0);
  const int bodies = PpfBodyCount(partition_);
  ZILKMILCheckError fault;
  fault.entity = sheet;
  fault.code = zilkmil::kFaultShortEdge;
  // The old sheet's check and the new sheet's check both find the fault.
  zilkmil::test::InjectFaults("ZILKMILCheckBody", {fault}, 2);
  Ps_PostProcessUtil util(sheet);
  EXPECT_FALSE(util.RemakeSheetFromSurface());
  EXPECT_EQ(util.GetBody(), sheet);
  EXPECT_EQ(PpfBodyCount(partition_), bodies);
}

// Keeps the texts of the warnings fired while it lives.
class PpfWarnings {
 public:
  PpfWarnings()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (dynamic_cast<const ZILKWarningEvent*>(&event) != nullptr) ++count_;
        }) {}
  int Count() const { return count_; }

 private:
  int count_ = 0;
  ZILKEventSubscription subscription_;
};

// The widths the kernel steps through for the sewing options, whichever sewing asks: sewing one
// body again and the stitcher's sewing of a list hand the kernel the same series, the options'
// own when they make one, the defaults with one warning each when they do not (a maximum below
// the minimum included), and a bounded series ending at the maximum for a step just above 1.
TEST_F(PostProcessFacesTest, SewingWidthsAreTheSameOnBothSewings) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> defaults = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2};
  struct Case {
    const char* name;
    double minimum, maximum, step;
    std::vector<double> widths;  // empty: checked below the table
    int warnings;
  };
  const Case cases[] = {
      {"defaults", 1e-6, 0.01, 10, defaults, 0},
      {"minimum equal to maximum", 1e-3, 1e-3, 10, {1e-3}, 0},
      {"step 100", 1e-6, 0.01, 100, {1e-6, 1e-4, 1e-2}, 0},
      {"maximum between two steps", 1e-6, 5e-5, 10, {1e-6, 1e-5, 5e-5}, 0},
      {"step 2", 1e-3, 8e-3, 2, {1e-3, 2e-3, 4e-3, 8e-3}, 0},
      {"step just above 1 over a wide range", 1e-12, 1e6, 1.000001, {}, 0},
      {"maximum below minimum", 1e-3, 1e-5, 10, defaults, 1},
      {"step 1", 1e-6, 0.01, 1, defaults, 1},
      {"step 0.5", 1e-6, 0.01, 0.5, defaults, 1},
      {"step not a number", 1e-6, 0.01, nan, defaults, 1},
      {"infinite maximum", 1e-6, inf, 10, defaults, 1},
      {"minimum 0", 0, 0.01, 10, defaults, 1},
      {"negative minimum", -1e-6, 0.01, 10, defaults, 1},
      {"negative maximum", 1e-6, -0.01, 10, defaults, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Ps_OptionDoc::MinSewTol->SetValue(c.minimum).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->SetValue(c.maximum).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::SewTolStep->SetValue(c.step).IsSuccess());
    zilkmil::test::ClearInjections();
    const int alone = PpfPlaneSheet(1.0, 1.0);
    ASSERT_NE(alone, 0);
    int warningsAlone = 0;
    {
      PpfWarnings warnings;
      static_cast<void>(Ps_PostProcessUtil(alone).StitchBody());
      warningsAlone = warnings.Count();
    }
    const int listed = PpfPlaneSheet(1.0, 1.0);
    ASSERT_NE(listed, 0);
    Ps_Stitcher::BodyList list;
    list.Add(Ps_TagPointer<Ps_BodyTag>(listed));
    int warningsListed = 0;
    {
      PpfWarnings warnings;
      static_cast<void>(Ps_Stitcher().Stitch(list, false));
      warningsListed = warnings.Count();
    }
    const std::vector<std::vector<double>> sewings = zilkmil::test::SewWidths();
    ASSERT_EQ(sewings.size(), 2u);
    const std::vector<double>& widths = sewings[0];
    ASSERT_EQ(widths.size(), sewings[1].size());
    for (size_t i = 0; i < widths.size(); ++i)
      EXPECT_DOUBLE_EQ(widths[i], sewings[1][i]) << "width " << i;
    if (c.widths.empty()) {
      // The series stops at its bound; the kernel adds the maximum after it.
      ASSERT_EQ(widths.size(), static_cast<size_t>(kPsSewTolMostSteps) + 1);
      EXPECT_DOUBLE_EQ(widths.front(), c.minimum);
      EXPECT_DOUBLE_EQ(widths.back(), c.maximum);
    } else {
      ASSERT_EQ(widths.size(), c.widths.size());
      for (size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], c.widths[i], c.widths[i] * 1e-12) << "width " << i;
    }
    EXPECT_EQ(warningsAlone, c.warnings);
    EXPECT_EQ(warningsListed, c.warnings);
    for (Ps_BodyTag* body : list) {
      int tag = Ps_TagValue(body);
      EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
    }
    int tag = alone;
    EXPECT_EQ(ZILKMILDeleteEntity(1, &tag), zilkmil::kResultOk);
  }
}

// Sewing with the widths the options give closes the opened box however they are set.
TEST_F(PostProcessFacesTest, StitchBodyWithUnusualOptions) {
  ASSERT_TRUE(Ps_OptionDoc::SewTolStep->SetValue(1.0).IsSuccess());
  ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->SetValue(1e-9).IsSuccess());
  Ps_PostProcessUtil util(box_);
  EXPECT_EQ(util.DeleteDegenerateFaces(static_cast<int>(boxFaces_.size()), boxFaces_.data()), 1);
  EXPECT_EQ(testbody::BodyType(box_), zilkmil::kBodyTypeSolid);
  EXPECT_EQ(testbody::CheckFaults(box_), 0);
}

}  // namespace
