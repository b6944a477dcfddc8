// The healer's sliver face removal on the catalogue cube that carries a two-edge sliver along one
// edge: the sliver goes and the cube is sewn back into one valid solid of its twin's volume, or,
// when anything on the way fails, the partition is exactly as it was and the answer is false.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "gk/gk_option.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/topology_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil.h"
#include "zilktest/heal_catalogue.h"
#include "zilktest/kernel_script.h"
#include "zilktest/model_checks.h"
#include "zilktest/partition_state.h"

namespace {

// The body check with every switch on (the records the healing pipeline hands on).
std::vector<ZILKMILCheckError> SfCheck(int body) {
  return zilkmil::testing::CheckRecords(body, zilkmil::testing::EverySwitch());
}

// The records of the code, as a healer's fault list.
Ps_FaultList SfRecords(const std::vector<ZILKMILCheckError>& faults, int code) {
  Ps_FaultList list;
  for (const ZILKMILCheckError& f : faults)
    if (f.code == code) list.Add(f);
  return list;
}

std::vector<int> SfList(ZILKMILResult (*query)(int, int*, int**), int entity) {
  Ps_KernelArray<int> tags;
  EXPECT_EQ(query(entity, tags.count(), tags.out()), zilkmil::kResultOk);
  return std::vector<int>(tags.Data(), tags.Data() + tags.Count());
}

int SfBodyType(int body) {
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(body, &type), zilkmil::kResultOk);
  return type;
}

// A face's name and colour.
using SfLabel = std::pair<std::string, std::vector<double>>;

SfLabel SfLabelOf(int face) {
  return {zilkmil::testing::NameOf(face), zilkmil::testing::ColourOf(face)};
}

// The sliver of the catalogue cube: its one face of two edges.
int SfSliverFace(int body) {
  for (const int face : SfList(ZILKMILBodyGetFaces, body))
    if (SfList(ZILKMILFaceGetEdges, face).size() == 2) return face;
  return 0;
}

// The sliver cube with the first edge of its sliver split at its middle, both halves on one new
// line: the sliver is bounded by three edges on two curves. The line starts `before` ahead of the
// edge, so that the edge's parameters run from `before` to `before` + 10.
int SfThreeEdgeSliverCube(double before) {
  const int body = zilkmil::testing::SliverFaceCube();
  const int sliver = SfSliverFace(body);
  if (body == 0 || sliver == 0) return 0;
  const int edge = SfList(ZILKMILFaceGetEdges, sliver).at(0);
  int curve = 0, curveClass = 0;
  ZILKMILVector start{}, end{};
  ZILKMILDomain interval{};
  ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILEdgeGetGeometry(edge, 1, &curve, &curveClass, &start, &end, &interval, &sense),
            zilkmil::kResultOk);
  if (sense == 0) std::swap(start, end);
  const double length = std::hypot(end.x - start.x, end.y - start.y, end.z - start.z);
  const ZILKMILVector direction{(end.x - start.x) / length, (end.y - start.y) / length,
                                (end.z - start.z) / length};
  ZILKMILLineDef line;
  line.location = ZILKMILVector{start.x - before * direction.x, start.y - before * direction.y,
                                start.z - before * direction.z};
  line.direction = direction;
  int lineTag = 0;
  EXPECT_EQ(ZILKMILCreateLine(&line, &lineTag), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILTplgyDeleteGeom(edge), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &edge, &lineTag), zilkmil::kResultOk);
  ZILKMILPointDef middle;
  middle.position =
      ZILKMILVector{(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
  int point = 0, vertex = 0, half = 0;
  EXPECT_EQ(ZILKMILCreatePoint(&middle, &point), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEdgeEtchPoint(edge, point, &vertex, &half), zilkmil::kResultOk);
  int own = 0;
  EXPECT_EQ(ZILKMILEdgeGetCurve(half, &own), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILTplgyDeleteGeom(half), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILEdgeAttachCurves(1, &half, &lineTag), zilkmil::kResultOk);
  return body;
}

class HealerSliverTest : public TopologySession {};

// The catalogue's sliver cube, given the body check's fault-22 records: the sliver goes and the
// cube is sewn back into one valid solid of its twin's volume under its own tag, the other faces
// keeping their names; whatever the sewing settings, as the shared series makes a usable series
// of them (a minimum equal to the maximum gives one width, settings that give none the defaults).
TEST_F(HealerSliverTest, SliverGoesAndTheCubeIsSewnBackWhole) {
  const struct {
    const char* what;
    double minimum, maximum, step;
    bool twice;  // the records are handed on twice over
  } cases[] = {
      {"default series", 1e-6, 0.01, 10.0, false},
      {"one width", 1e-6, 1e-6, 10.0, false},
      {"minimum above the maximum", 0.1, 1e-3, 10.0, false},
      {"the sliver named twice", 1e-6, 0.01, 10.0, true},
  };
  const int twin = zilkmil::testing::SliverFaceCube(true);
  ASSERT_NE(twin, 0);
  const double volume = zilkmil::testing::Amount(twin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Ps_OptionDoc::MinSewTol->SetValue(c.minimum).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->SetValue(c.maximum).IsSuccess());
    ASSERT_TRUE(Ps_OptionDoc::SewTolStep->SetValue(c.step).IsSuccess());
    const int body = zilkmil::testing::SliverFaceCube();
    ASSERT_NE(body, 0);
    const std::vector<ZILKMILCheckError> before = SfCheck(body);
    Ps_FaultList slivers = SfRecords(before, zilkmil::kFaultFaceSelfIntersects);
    ASSERT_GT(slivers.Count(), 0) << zilkmil::testing::DescribeRecords(before);
    if (c.twice) slivers.Add(SfRecords(before, zilkmil::kFaultFaceSelfIntersects));
    const int sliver = SfSliverFace(body);
    ASSERT_NE(sliver, 0);
    ASSERT_EQ(SfList(ZILKMILBodyGetFaces, body).size(), 7u);
    std::vector<SfLabel> labels;
    for (const int face : SfList(ZILKMILBodyGetFaces, body))
      if (face != sliver) labels.push_back(SfLabelOf(face));

    Ps_Healer healer(body);
    {
      zilktest::KernelScript script;
      EXPECT_TRUE(healer.DeleteSliverFaces(slivers)) << zilkmil::testing::DescribeRecords(before);
      EXPECT_EQ(script.Calls("ZILKMILRegionMakeVoid"), 1);
      EXPECT_EQ(script.Calls("ZILKMILFaceDeleteFromSheetBody"), 1);
      EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), 1);
    }

    EXPECT_EQ(healer.Body, body);
    EXPECT_TRUE(SfCheck(body).empty()) << zilkmil::testing::DescribeRecords(SfCheck(body));
    EXPECT_EQ(SfBodyType(body), zilkmil::kBodyTypeSolid);
    EXPECT_EQ(SfList(ZILKMILBodyGetLumps, body).size(), 2u);
    const std::vector<int> faces = SfList(ZILKMILBodyGetFaces, body);
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(SfList(ZILKMILBodyGetEdges, body).size(), 12u);
    EXPECT_NEAR(zilkmil::testing::Amount(body), volume, 1e-6 * volume);
    EXPECT_EQ(zilkmil::testing::NameOf(body), zilkmil::testing::NameOf(twin));
    // The faces that stay keep their names and colours; the sewing may list them in another
    // order.
    std::vector<SfLabel> kept;
    for (const int face : faces) kept.push_back(SfLabelOf(face));
    std::sort(kept.begin(), kept.end());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(kept, labels);
  }
}

// Whatever fails once the repair has begun (the solid opened, the sliver deleted, the sewing
// refused or sewing nothing), the answer is false and the partition is exactly as it was: no
// solid is left open with a void region and a hole.
TEST_F(HealerSliverTest, FailureOnTheWayLeavesThePartitionAsItWas) {
  const struct {
    const char* what;
    const char* function;  // the kernel function scripted
    ZILKMILResult answer;
    int deletions;  // face deletions asked for
    int sewings;    // sewings asked for
  } cases[] = {
      {"sewing refused", "ZILKMILStitchBodies", zilkmil::kResultFailure, 1, 1},
      {"sewing answers 0 and sews nothing", "ZILKMILStitchBodies", zilkmil::kResultOk, 1, 1},
      {"sliver deletion refused", "ZILKMILFaceDeleteFromSheetBody", zilkmil::kResultFailure, 1, 0},
      {"solid not opened", "ZILKMILRegionMakeVoid", zilkmil::kResultFailure, 0, 0},
      // No sliver found: nothing to sew.
      {"edges not compared", "ZILKMILEdgeGetDeviation", zilkmil::kResultFailure, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::SliverFaceCube();
    ASSERT_NE(body, 0);
    const Ps_FaultList slivers = SfRecords(SfCheck(body), zilkmil::kFaultFaceSelfIntersects);
    ASSERT_GT(slivers.Count(), 0);
    const zilktest::PartitionState state(partition_);

    Ps_Healer healer(body);
    {
      zilktest::KernelScript script;
      script.Answer(c.function, c.answer, 10);
      EXPECT_FALSE(healer.DeleteSliverFaces(slivers));
      EXPECT_EQ(script.Calls("ZILKMILFaceDeleteFromSheetBody"), c.deletions);
      EXPECT_EQ(script.Calls("ZILKMILStitchBodies"), c.sewings);
    }
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_EQ(state.NewAllocations(), 0);
    EXPECT_EQ(SfBodyType(body), zilkmil::kBodyTypeSolid);
    EXPECT_EQ(SfList(ZILKMILBodyGetFaces, body).size(), 7u);
  }
}

// The repair works only on a one-lump solid whose every record is a fault 22 on a face bounded
// by two edges or by edges on two curves; anything else answers false before anything is done.
TEST_F(HealerSliverTest, OtherBodiesAndRecordsAreRefusedUntouched) {
  using zilkmil::testing::HealFixture;
  enum class Records { kSliverAndOther, kEdge, kCubeFace, kOtherBody, kNone };
  const struct {
    const char* what;
    HealFixture fixture;
    Records records;
  } cases[] = {
      {"sheet body", HealFixture::kHourglassSheet, Records::kCubeFace},
      {"solid of two lumps", HealFixture::kOverlappingLumps, Records::kCubeFace},
      {"a record of another code beside the sliver", HealFixture::kSliverFaceCube,
       Records::kSliverAndOther},
      {"a record on an edge", HealFixture::kSliverFaceCube, Records::kEdge},
      {"a record on a face of four curves", HealFixture::kSliverFaceCube, Records::kCubeFace},
      {"a record on the sliver of another body", HealFixture::kSliverFaceCube, Records::kOtherBody},
      {"no record", HealFixture::kSliverFaceCube, Records::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int body = zilkmil::testing::BuildHealFixture(c.fixture);
    ASSERT_NE(body, 0);
    const int sliver = SfSliverFace(body);
    const int first = SfList(ZILKMILBodyGetFaces, body).at(0);
    Ps_FaultList records;
    switch (c.records) {
      case Records::kSliverAndOther:
        records.Add(zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, sliver));
        records.Add(zilktest::Fault(zilkmil::kFaultBadLoops, first));
        break;
      case Records::kEdge:
        records.Add(zilktest::Fault(zilkmil::kFaultFaceSelfIntersects,
                                    SfList(ZILKMILFaceGetEdges, sliver).at(0)));
        break;
      case Records::kCubeFace:
        records.Add(zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, first));
        break;
      case Records::kOtherBody:
        records.Add(zilktest::Fault(zilkmil::kFaultFaceSelfIntersects,
                                    SfSliverFace(zilkmil::testing::SliverFaceCube())));
        break;
      case Records::kNone:
        break;
    }
    const zilktest::PartitionState state(partition_);
    Ps_Healer healer(body);
    {
      zilktest::KernelScript script;
      EXPECT_FALSE(healer.DeleteSliverFaces(records));
      EXPECT_EQ(script.Calls("ZILKMILRegionMakeVoid"), 0);
      EXPECT_EQ(script.Calls("ZILKMILEdgeGetDeviation"), 0);
    }
    EXPECT_TRUE(state.ExactlyAsItWas());
    EXPECT_TRUE(state.NothingLeftBehind());
  }
}

// A sliver bounded by three edges, two of them on one line: the two lines, each over the stretch
// its edges span, lie on top of each other, so the sliver goes and the cube is sewn back whole.
// The stretch is the edges' own, wherever the line's parameters start.
TEST_F(HealerSliverTest, SliverOfThreeEdgesOnTwoLinesGoes) {
  for (const double before : {0.0, 20.0}) {
    SCOPED_TRACE(testing::Message() << "line from " << before << " ahead of the edge");
    const int twin = zilkmil::testing::SliverFaceCube(true);
    const int body = SfThreeEdgeSliverCube(before);
    ASSERT_NE(body, 0);
    int three = 0;
    for (const int face : SfList(ZILKMILBodyGetFaces, body))
      if (SfList(ZILKMILFaceGetEdges, face).size() == 3) three = face;
    ASSERT_NE(three, 0);
    Ps_FaultList records;
    records.Add(zilktest::Fault(zilkmil::kFaultFaceSelfIntersects, three));

    Ps_Healer healer(body);
    EXPECT_TRUE(healer.DeleteSliverFaces(records));

    EXPECT_TRUE(SfCheck(body).empty()) << zilkmil::testing::DescribeRecords(SfCheck(body));
    EXPECT_EQ(SfBodyType(body), zilkmil::kBodyTypeSolid);
    EXPECT_EQ(SfList(ZILKMILBodyGetFaces, body).size(), 6u);
    const double volume = zilkmil::testing::Amount(twin);
    EXPECT_NEAR(zilkmil::testing::Amount(body), volume, 1e-6 * volume);
  }
}

}  // namespace
