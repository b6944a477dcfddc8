// The stage-2 healer's removal of the points where a face's boundary runs into itself: a spike
// is collapsed, a boundary that touches itself is split through the touch point, a face without
// such a point is left alone, and a step that fails leaves the partition as it was or says so.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_rollback.h"
#include "connector_fixture.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn.h"
#include "tplgy/healing/stage2/ps_healerremfaceselfinterxn_detail.h"
#include "zilkbase/zilk_error.h"
#include "zilktest/body_pieces.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

struct Ps_HealerRemFaceSelfInterxnProbe {
  static void SetEdges(Ps_HealerRemFaceSelfInterxn& remover, const std::vector<int>& first,
                       const std::vector<int>& second, int classification) {
    for (int edge : first) remover.FirstEdges.Add(edge);
    for (int edge : second) remover.SecondEdges.Add(edge);
    remover.Classification = classification;
  }
};

namespace {

using zilkmil::testing::Alive;
using zilkmil::testing::Amount;
using zilkmil::testing::CheckRecords;
using zilkmil::testing::ColourOf;
using zilkmil::testing::HealFixture;
using zilkmil::testing::NameOf;
using zilkmil::testing::V;
using zilktest::Fault;

using SxSelfInterxn = ConnectorSession;

ZILKMILVector SxVertexAt(int vertex) {
  int point = 0;
  ZILKMILPointDef def;
  EXPECT_EQ(ZILKMILVertexGetPoint(vertex, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILGetPoint(point, &def), zilkmil::kResultOk);
  return def.position;
}

bool SxHasVertexAt(int face, ZILKMILVector where) {
  for (int vertex : zilktest::PiecesQuery(ZILKMILFaceGetVertices, face))
    if (zilkmil::testing::Dist(SxVertexAt(vertex), where) < 1e-6) return true;
  return false;
}

int SxCount(const std::vector<ZILKMILCheckError>& faults, int code) {
  int n = 0;
  for (const ZILKMILCheckError& fault : faults) n += fault.code == code ? 1 : 0;
  return n;
}

// Faults the face check reports with its default options.
int SxFaceFaults(int face) {
  const ZILKMILFaceCheckOpt options;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILFaceCheck(face, &options, &n, &faults), zilkmil::kResultOk);
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), zilkmil::kResultOk);
  }
  return n;
}

double SxTotalArea(const std::vector<int>& faces) {
  double total = 0.0;
  for (int face : faces) total += Amount(face);
  return total;
}

// The spike (two edges from (5, 4) back to the top side) collapses: one face, the same area,
// the top side passing straight by, and the face's name and colour kept.
TEST_F(SxSelfInterxn, SpikeSheetEndsCleanWithItsAreaAndLabels) {
  const int body = zilkmil::testing::SpikeSheet();
  ASSERT_NE(body, 0);
  ASSERT_EQ(SxCount(CheckRecords(body), zilkmil::kFaultFaceSelfIntersects), 1);
  const int face = zilktest::FacesOfBody(body).at(0);
  const double area = Amount(body);
  const std::string name = NameOf(face);
  const std::vector<double> colour = ColourOf(face);

  Ps_Healer2 healer(body);
  EXPECT_EQ(healer.RemoveFaceSelfIntersections(), zilkmil::kResultOk);

  EXPECT_TRUE(CheckRecords(body).empty());
  EXPECT_NEAR(Amount(body), area, 1e-6 * area);
  ASSERT_EQ(zilktest::FacesOfBody(body), std::vector<int>{face});
  // Square corners and the spike's foot; the tip at (5, 4) is gone.
  EXPECT_EQ(zilktest::PiecesQuery(ZILKMILFaceGetVertices, face).size(), 5u);
  EXPECT_FALSE(SxHasVertexAt(face, V(5, 4, 0)));
  EXPECT_EQ(NameOf(face), name);
  EXPECT_EQ(ColourOf(face), colour);
  EXPECT_FALSE(Ps_Rollback::IsLocked());
}

// The boundary touching itself at (5, 5) is split there into two faces, each through the touch
// point, with the area of the one face before.
TEST_F(SxSelfInterxn, HourglassIsSplitThroughItsTouchPoint) {
  const int body = zilkmil::testing::HourglassSheet();
  ASSERT_NE(body, 0);
  ASSERT_EQ(SxCount(CheckRecords(body), zilkmil::kFaultFaceSelfIntersects), 1);
  const double area = Amount(body);

  Ps_Healer2 healer(body);
  EXPECT_EQ(healer.RemoveFaceSelfIntersections(), zilkmil::kResultOk);

  const std::vector<int> faces = zilktest::FacesOfBody(body);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_NEAR(SxTotalArea(faces), area, 1e-6 * area);
  for (int face : faces) {
    EXPECT_TRUE(SxHasVertexAt(face, V(5, 5, 0))) << face;
    EXPECT_NEAR(Amount(face), 0.5 * area, 1e-6 * area);
    EXPECT_EQ(SxFaceFaults(face), 0) << face;
  }
  // Each face is clean; what is left is the shell of two faces that meet at one vertex only.
  const std::vector<ZILKMILCheckError> left = CheckRecords(body);
  EXPECT_EQ(SxCount(left, zilkmil::kFaultFaceSelfIntersects), 0);
  for (const ZILKMILCheckError& fault : left)
    EXPECT_EQ(fault.code, zilkmil::kFaultBadRegionShells) << "entity " << fault.entity;
}

// A body whose check reports no self-intersecting face is left exactly as it was, and the
// check's result is the result.
TEST_F(SxSelfInterxn, BodyWithoutSelfIntersectionIsLeftExactlyAsItWas) {
  struct Case {
    HealFixture fixture;
    bool twin;
  };
  const Case cases[] = {
      {HealFixture::kSpikeSheet, true},       {HealFixture::kHourglassSheet, true},
      {HealFixture::kFigureEightSheet, true}, {HealFixture::kBowTieSheet, true},
      {HealFixture::kVertexOffEdges, true},   {HealFixture::kCubeFaceReversed, false}};
  for (const Case& c : cases) {
    const int body = zilkmil::testing::BuildHealFixture(c.fixture, c.twin);
    ASSERT_NE(body, 0);
    ASSERT_EQ(SxCount(CheckRecords(body), zilkmil::kFaultFaceSelfIntersects), 0)
        << zilkmil::testing::HealEntry(c.fixture).name;
    const zilktest::PartitionState before(partition_);
    Ps_Healer2 healer(body);
    EXPECT_EQ(healer.RemoveFaceSelfIntersections(), zilkmil::kResultOk)
        << zilkmil::testing::HealEntry(c.fixture).name;
    EXPECT_TRUE(before.ExactlyAsItWas()) << zilkmil::testing::HealEntry(c.fixture).name;
    EXPECT_TRUE(before.NothingLeftBehind()) << zilkmil::testing::HealEntry(c.fixture).name;
  }
}

// A kernel step that fails while a point is removed leaves the partition as it was and its
// failure is the result; the lock and the self-intersection switch are as they were found.
TEST_F(SxSelfInterxn, FailedStepLeavesThePartitionAndAnswersTheFailure) {
  struct Case {
    const char* label;
    HealFixture fixture;
    const char* function;
    ZILKMILResult answer;
    ZILKMILResult expected;
  };
  const Case cases[] = {
      {"refused split", HealFixture::kHourglassSheet, "ZILKMILFaceSplitAtParam",
       zilkmil::kResultFailure, zilkmil::kResultFailure},
      // A split that answers success with no new face is no split.
      {"split that makes no face", HealFixture::kHourglassSheet, "ZILKMILFaceSplitAtParam",
       zilkmil::kResultOk, zilkmil::kResultFailure},
      {"containment unknown", HealFixture::kHourglassSheet, "ZILKMILFaceContainsVector",
       zilkmil::kResultBadArgument, zilkmil::kResultBadArgument},
      {"refused merge", HealFixture::kSpikeSheet, "ZILKMILEdgeEulerMergeVertices",
       zilkmil::kResultVertexNotOfEdge, zilkmil::kResultVertexNotOfEdge},
      {"check that fails", HealFixture::kSpikeSheet, "ZILKMILCheckBody", 71, 71},
  };
  for (bool selfCheck : {true, false}) {
    for (const Case& c : cases) {
      const int body = zilkmil::testing::BuildHealFixture(c.fixture);
      ASSERT_NE(body, 0);
      ZILKMILSessionSetSelf_X_CheckFlag(selfCheck ? 1 : 0);
      const zilktest::PartitionState before(partition_);
      zilktest::KernelScript script;
      script.Answer(c.function, c.answer);
      Ps_Healer2 healer(body);
      EXPECT_EQ(healer.RemoveFaceSelfIntersections(), c.expected) << c.label;
      EXPECT_EQ(script.Calls(c.function), 1) << c.label;
      EXPECT_TRUE(before.ExactlyAsItWas()) << c.label;
      EXPECT_EQ(before.NewAllocations(), 0) << c.label;
      EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), selfCheck ? 1 : 0) << c.label;
      EXPECT_FALSE(Ps_Rollback::IsLocked()) << c.label;
    }
  }
  ZILKMILSessionSetSelf_X_CheckFlag(1);
}

// A failure report that raises, or an abort asked for, while a point is removed: a raise inside
// the split or the merges is caught there and the step undone; an abort is passed on. Either way
// the partition is as it was (the face's approximation off again), nothing is locked and the
// self-intersection switch is as it was found.
TEST_F(SxSelfInterxn, RaiseOrAbortMidRemovalLeavesThePartition) {
  struct Case {
    const char* label;
    HealFixture fixture;
    const char* function;
    bool abort;
    ZILKMILResult expected;  // when nothing is passed on
  };
  const Case cases[] = {
      {"raise in the split", HealFixture::kHourglassSheet, "ZILKMILFaceSplitAtParam", false,
       zilkmil::kResultFailure},
      {"raise in the merge", HealFixture::kSpikeSheet, "ZILKMILEdgeEulerMergeVertices", false,
       zilkmil::kResultFailure},
      {"abort in the classification", HealFixture::kHourglassSheet, "ZILKMILEdgeContainsVector",
       true, 0},
  };
  for (const Case& c : cases) {
    const int body = zilkmil::testing::BuildHealFixture(c.fixture);
    ASSERT_NE(body, 0);
    ZILKMILSessionSetSelf_X_CheckFlag(0);
    const zilktest::PartitionState before(partition_);
    zilktest::KernelScript script;
    script.Answer(c.function, zilkmil::kResultFailure);
    bool fired = false;
    const bool abort = c.abort;
    zilk_printer::Sink previous =
        zilk_printer::SetSink([&fired, abort](zilk_printer::Kind, const std::string&) {
          if (fired) return;
          fired = true;
          if (abort)
            Gk_ErrMgr::requestAbort();
          else
            throw Gk_Exception("SPLIT");
        });
    ZILKMILResult result = zilkmil::kResultOk;
    bool passedOn = false;
    try {
      Ps_Healer2 healer(body);
      result = healer.RemoveFaceSelfIntersections();
    } catch (const Gk_ErrMgr::AbortValue&) {
      passedOn = true;
    }
    zilk_printer::SetSink(std::move(previous));
    EXPECT_TRUE(fired) << c.label;
    EXPECT_EQ(passedOn, c.abort) << c.label;
    if (!c.abort) {
      EXPECT_EQ(result, c.expected) << c.label;
    }
    EXPECT_TRUE(before.ExactlyAsItWas()) << c.label;
    EXPECT_EQ(before.NewAllocations(), 0) << c.label;
    EXPECT_EQ(ZILKMILSessionIsSelf_X_CheckEnabled(), 0) << c.label;
    EXPECT_FALSE(Ps_Rollback::IsLocked()) << c.label;
    EXPECT_FALSE(Gk_ErrMgr::isAbortRequested()) << c.label;
  }
  ZILKMILSessionSetSelf_X_CheckFlag(1);
}

// The faults come from one check: a later fault that names a face or an edge an earlier removal
// took away is passed over, and the earlier removal's result stands.
TEST_F(SxSelfInterxn, FaultOfWhatAnEarlierRemovalDeletedIsPassedOver) {
  const int body = zilkmil::testing::SpikeSheet();
  ASSERT_NE(body, 0);
  const int face = zilktest::FacesOfBody(body).at(0);
  // The two edges of the spike run through (5, 7); the removal deletes both.
  std::vector<int> spikeEdges;
  for (int edge : zilktest::PiecesQuery(ZILKMILFaceGetEdges, face)) {
    int entity = 0;
    ASSERT_EQ(ZILKMILEdgeContainsVector(edge, V(5, 7, 0), &entity), zilkmil::kResultOk);
    if (entity == edge) spikeEdges.push_back(edge);
  }
  ASSERT_EQ(spikeEdges.size(), 2u);
  const int gone = zilkmil::testing::BuildHealFixture(HealFixture::kSpikeSheet, true);
  const int goneFace = zilktest::FacesOfBody(gone).at(0);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &gone), zilkmil::kResultOk);

  zilktest::KernelScript script;
  script.Report("ZILKMILCheckBody",
                {Fault(zilkmil::kFaultFaceSelfIntersects, face, 0, V(5, 10, 0)),
                 Fault(zilkmil::kFaultFaceSelfIntersects, face, spikeEdges[0], V(5, 4, 0)),
                 Fault(zilkmil::kFaultFaceSelfIntersects, goneFace, 0, V(5, 5, 0))});
  Ps_Healer2 healer(body);
  EXPECT_EQ(healer.RemoveFaceSelfIntersections(), zilkmil::kResultOk);
  EXPECT_FALSE(Alive(spikeEdges[0]));
  EXPECT_FALSE(Alive(spikeEdges[1]));
  EXPECT_TRUE(CheckRecords(body).empty());
}

// The classification: a point inside an edge becomes a vertex whose two edges are the first
// set; a vertex with more than two edges at the point is not a case handled, and the face is
// not split.
TEST_F(SxSelfInterxn, ClassificationOfThePoint) {
  {
    const int body = zilkmil::testing::SpikeSheet(true);
    ASSERT_NE(body, 0);
    const int face = zilktest::FacesOfBody(body).at(0);
    const size_t edges = zilktest::PiecesQuery(ZILKMILFaceGetEdges, face).size();
    Ps_HealerRemFaceSelfInterxn remover(face, V(2, 0, 0));
    // Three end vertices: neither a spike nor a touching boundary.
    EXPECT_EQ(remover.ClassifyInterxn(face, V(2, 0, 0)), zilkmil::kResultFailure);
    EXPECT_EQ(remover.GetFirstEdges().Count(), 2);
    EXPECT_EQ(remover.GetSecondEdges().Count(), 0);
    EXPECT_EQ(zilktest::PiecesQuery(ZILKMILFaceGetEdges, face).size(), edges + 1);
    EXPECT_TRUE(SxHasVertexAt(face, V(2, 0, 0)));
  }
  {
    const int body = zilkmil::testing::FigureEightSheet();
    ASSERT_NE(body, 0);
    const int face = zilktest::FacesOfBody(body).at(0);
    const zilktest::PartitionState before(partition_);
    {
      Ps_HealerRemFaceSelfInterxn remover(face, V(5, 5, 0));
      EXPECT_EQ(remover.ClassifyInterxn(face, V(5, 5, 0)), zilkmil::kResultFailure);
      EXPECT_EQ(remover.GetClassification(), Ps_HealerRemFaceSelfInterxn::kNothing);
      EXPECT_EQ(remover.RemoveInterxn(), zilkmil::kResultOk);
    }
    EXPECT_TRUE(before.ExactlyAsItWas());
  }
}

// A spike search that finds one edge in both sets has no two edges to collapse: nothing is
// merged and the removal fails.
TEST_F(SxSelfInterxn, OneEdgeMetTwiceIsNoSpike) {
  const int body = zilkmil::testing::SpikeSheet(true);
  ASSERT_NE(body, 0);
  const int face = zilktest::FacesOfBody(body).at(0);
  const int edge = zilktest::PiecesQuery(ZILKMILFaceGetEdges, face).at(0);
  const zilktest::PartitionState before(partition_);
  {
    Ps_HealerRemFaceSelfInterxn remover(face, V(0, 0, 0));
    Ps_HealerRemFaceSelfInterxnProbe::SetEdges(remover, {edge}, {edge},
                                               Ps_HealerRemFaceSelfInterxn::kSpike);
    EXPECT_EQ(remover.RemoveInterxn(), zilkmil::kResultFailure);
  }
  EXPECT_TRUE(Alive(edge));
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// The face's approximation is on while the object that set it lives, and only that object
// takes it off: a copy or an assigned object leaves it alone.
TEST_F(SxSelfInterxn, ApproximationIsHeldByTheObjectThatSetIt) {
  const int body = zilkmil::testing::HourglassSheet();
  ASSERT_NE(body, 0);
  const int face = zilktest::FacesOfBody(body).at(0);
  const zilktest::PartitionState before(partition_);
  const auto approx = [&] {
    return zilkmil::test::DumpPartition(partition_).find("approx=1") != std::string::npos;
  };
  {
    Ps_HealerRemFaceSelfInterxn remover(face, V(5, 5, 0));
    EXPECT_TRUE(approx());
    {
      Ps_HealerRemFaceSelfInterxn copy(remover);
      EXPECT_EQ(copy.GetFace(), face);
    }
    EXPECT_TRUE(approx());
    {
      Ps_HealerRemFaceSelfInterxn other(remover);
      other = remover;
    }
    EXPECT_TRUE(approx());
  }
  EXPECT_FALSE(approx());
  EXPECT_TRUE(before.ExactlyAsItWas());
}

// The test points of the split lie a step beyond the point that is the remaining range over a
// divisor: 100000 for a face up to size 1, 100000 over the size above, and never 0 (a face
// larger than 100000 would put them at infinity).
TEST_F(SxSelfInterxn, SplitStepDivisor) {
  struct Case {
    ZILKMILSpan span;
    long divisor;
  };
  const Case cases[] = {{{0, 0, 1, 1}, 100000},      {{0, 0, 0.5, 0.5}, 100000},
                        {{0, 0, 1000, 10}, 1000},    {{-5, -5, 5, 5}, 10000},
                        {{0, 0, 100000, 100000}, 1}, {{0, 0, 400000, 400000}, 1},
                        {{-5e6, -5e6, 5e6, 5e6}, 1}, {{0, 0, 0, 0}, 100000}};
  for (const Case& c : cases)
    EXPECT_EQ(ps_remselfinterxn::StepDivisor(c.span), c.divisor)
        << c.span.u_high - c.span.u_low << " x " << c.span.v_high - c.span.v_low;
}

// An hourglass larger than the divisor is split like a small one.
TEST_F(SxSelfInterxn, LargeHourglassIsSplit) {
  const int body = zilkmil::testing::HourglassSheet();
  ASSERT_NE(body, 0);
  constexpr double kScale = 30000.0;
  ZILKMILMorphDef def;
  for (int i = 0; i < 3; ++i) def.matrix[i][i] = kScale;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILBodyTransform(body, transform, 1e-6), zilkmil::kResultOk);
  const double area = Amount(body);

  Ps_Healer2 healer(body);
  EXPECT_EQ(healer.RemoveFaceSelfIntersections(), zilkmil::kResultOk);
  const std::vector<int> faces = zilktest::FacesOfBody(body);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_NEAR(SxTotalArea(faces), area, 1e-6 * area);
  for (int face : faces) EXPECT_TRUE(SxHasVertexAt(face, V(5 * kScale, 5 * kScale, 0))) << face;
}

}  // namespace
