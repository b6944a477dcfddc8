// Imprinting a curve on a region: a line on a cube's top splits the face bounding the solid
// region (the larger piece keeps the tag, the new piece copies its attributes), a line across a
// wire is joined into it, and bad arguments change nothing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::Amount;
using zilkmil::testing::FaultCount;
using zilkmil::testing::ModelFile;

namespace {

// The helpers measure and mark the entities the tests imprint on. They check their calls with
// EXPECT, so a failed call is reported but the helper still returns a value. LabelOf reads through
// the definition that Label creates, so a test must label a face before it asks for any label.
class RegionImprint : public ZilkmilSession {
 protected:
  // The direction is scaled to unit length, so a parameter on the line is the distance from
  // `from`, and the intervals in the tests are plain lengths. `to` only sets the direction and
  // does not end the line. The two points must differ, since the length is a divisor.
  int Line(ZILKMILVector from, ZILKMILVector to) {
    const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    ZILKMILLineDef def{from, {dx / length, dy / length, dz / length}};
    int line = 0;
    EXPECT_EQ(ZILKMILCreateLine(&def, &line), kResultOk);
    return line;
  }
  // Distance between a straight edge's ends.
  double Span(int edge) {
    int vertices[2] = {0, 0};
    EXPECT_EQ(ZILKMILEdgeGetVertices(edge, vertices), kResultOk);
    ZILKMILPointDef a, b;
    EXPECT_EQ(ZILKMILGetPoint(OneTag(ZILKMILVertexGetPoint, vertices[0]), &a), kResultOk);
    EXPECT_EQ(ZILKMILGetPoint(OneTag(ZILKMILVertexGetPoint, vertices[1]), &b), kResultOk);
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y,
                      a.position.z - b.position.z);
  }
  // The face whose area centre is highest.
  int TopFace(int body) {
    int best = 0;
    // Starts below any real height so that the first face measured is taken. The comparison is
    // strict, so among faces of equal height the first in the body's list wins.
    double z = -1e300;
    for (int f : TagList(ZILKMILBodyGetFaces, body)) {
      ZILKMILTplgyMassPropsOpt options;
      // The centre is asked for explicitly, because it is the one result used here; the other
      // outputs are passed only to fill the argument list.
      options.centre = 1;
      double amount = 0.0, mass = 0.0, periphery = 0.0, inertia[9];
      ZILKMILVector c;
      EXPECT_EQ(
          ZILKMILGetMassProps(1, &f, 1.0, &options, &amount, &mass, &c, inertia, &periphery, 0),
          kResultOk);
      if (c.z > z) z = c.z, best = f;
    }
    return best;
  }
  int Label(int face, int value) {
    // The definition is created on the first call and used again afterwards, so labels on several
    // faces belong to one definition and LabelOf finds them all.
    if (!def_) {
      const std::vector<int> owners{kClassFace};
      const std::vector<ZILKMILAttbFieldTypeEnm> types{kFieldIntegers};
      ZILKMILAttribDefnDef d;
      d.name = "REGION_IMPRINT_LABEL";
      d.n_owner_types = 1;
      d.owner_types = owners.data();
      d.n_fields = 1;
      d.field_types = types.data();
      EXPECT_EQ(ZILKMILCreateAttribDef(&d, &def_), kResultOk);
    }
    int attrib = 0;
    EXPECT_EQ(ZILKMILCreateEmptyAttrib(face, def_, &attrib), kResultOk);
    EXPECT_EQ(ZILKMILAttribSetIntegers(attrib, 0, 1, &value), kResultOk);
    return attrib;
  }
  // The label on the face, -1 when none.
  int LabelOf(int face) {
    int attrib = 0;
    EXPECT_EQ(ZILKMILEntityGetFirstAttrib(face, def_, &attrib), kResultOk);
    if (!attrib) return -1;
    int n = 0;
    int* values = nullptr;
    EXPECT_EQ(ZILKMILAttribGetIntegers(attrib, 0, &n, &values), kResultOk);
    // Anything other than exactly one value gives -2, which keeps a damaged label apart from the
    // -1 of a face with no label.
    const int value = n == 1 ? values[0] : -2;
    if (values) {
      EXPECT_EQ(ZILKMILMemoryRelease(values), kResultOk);
    }
    return value;
  }
  // Zero until Label first runs. The test framework builds a new fixture object for each test, so
  // no test sees the definition of another.
  int def_ = 0;
};

TEST_F(RegionImprint, LineOnTheCubeTopSplitsTheFaceOfTheSolidRegion) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10.brep").c_str(), &box), kResultOk);
  const std::vector<int> regions = TagList(ZILKMILBodyGetLumps, box);
  ASSERT_EQ(regions.size(), 2u);
  const int top = TopFace(box);
  Label(top, 42);
  const std::vector<int> faces_before = TagList(ZILKMILBodyGetFaces, box);
  // The line enters the top at y = 2 and leaves at y = 4 over a width of 10. The strip below it
  // has area (2 + 4) / 2 * 10 = 30, which leaves 70 of the top's 100. Its length is sqrt(100 + 4)
  // = sqrt(104), so the interval ends exactly on the far side.
  const int line = Line({0, 2, 10}, {10, 4, 10});
  ASSERT_EQ(ZILKMILRegionImprintCurveOn(regions[1], line, ZILKMILDomain{0.0, std::sqrt(104.0)}),
            kResultOk);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, box);
  ASSERT_EQ(faces.size(), 7u);
  // All the old tags must still be there. With seven faces now in the list, this leaves exactly
  // one new tag for the search below to find.
  for (int f : faces_before) EXPECT_NE(std::find(faces.begin(), faces.end(), f), faces.end());
  EXPECT_NEAR(Amount(top), 70.0, 1e-9) << "the larger piece keeps the tag";
  EXPECT_EQ(LabelOf(top), 42);
  int piece = 0;
  for (int f : faces)
    if (std::find(faces_before.begin(), faces_before.end(), f) == faces_before.end()) piece = f;
  ASSERT_NE(piece, 0);
  EXPECT_NEAR(Amount(piece), 30.0, 1e-9);
  EXPECT_EQ(LabelOf(piece), 42) << "the new piece carries a copy of the attributes";
  EXPECT_EQ(FaultCount(box), 0);
  // Splitting a face must not move the boundary, so the volume is the same as before the imprint.
  EXPECT_NEAR(Amount(box), 1000.0, 1e-9);
}

// The wire route of clubbed wire bodies: a line across a wire's only edge is fused into the
// wire, both split where they cross; a line apart from it is added as it is.
TEST_F(RegionImprint, LineAcrossAWireIsJoinedIntoIt) {
  const int first = Line({0, 0, 0}, {1, 0, 0});
  int wire = 0;
  // The edge runs from x = 0 to x = 10, although the line was defined by points only 1 apart.
  ASSERT_EQ(ZILKMILCreateWireBodyFromCurve(first, ZILKMILDomain{0.0, 10.0}, &wire), kResultOk);
  const std::vector<int> edges_before = TagList(ZILKMILBodyGetEdges, wire);
  ASSERT_EQ(edges_before.size(), 1u);
  const std::vector<int> regions = TagList(ZILKMILBodyGetLumps, wire);
  ASSERT_FALSE(regions.empty());
  // Crosses the wire at x = 4, halfway along its own length. The wire splits into 4 and 6 and the
  // new line into 5 and 5, which makes four edges; their four outer ends and the crossing make
  // five vertices.
  const int across = Line({4, -5, 0}, {4, 5, 0});
  ASSERT_EQ(ZILKMILRegionImprintCurveOn(regions.front(), across, ZILKMILDomain{0.0, 10.0}),
            kResultOk);
  const std::vector<int> edges = TagList(ZILKMILBodyGetEdges, wire);
  EXPECT_EQ(edges.size(), 4u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, wire).size(), 5u) << "one shared crossing vertex";
  EXPECT_NE(std::find(edges.begin(), edges.end(), edges_before[0]), edges.end())
      << "the longer piece of the split edge keeps its tag";
  EXPECT_NEAR(Span(edges_before[0]), 6.0, 1e-9);
  EXPECT_EQ(FaultCount(wire), 0);

  // A line that meets nothing joins the body as a wire of its own.
  const int apart = Line({0, 0, 5}, {1, 0, 5});
  // The region tag read before the first imprint is used again, so it has to outlive that edit.
  // This line lies 5 above the others and adds one edge and two vertices, giving 5 and 7.
  ASSERT_EQ(ZILKMILRegionImprintCurveOn(regions.front(), apart, ZILKMILDomain{0.0, 3.0}),
            kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, wire).size(), 5u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, wire).size(), 7u);
  EXPECT_EQ(FaultCount(wire), 0);
}

TEST_F(RegionImprint, BadArgumentsChangeNothing) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(ModelFile("box10.brep").c_str(), &box), kResultOk);
  const int solid = TagList(ZILKMILBodyGetLumps, box)[1];
  const int face = TagList(ZILKMILBodyGetFaces, box)[0];
  const int on_top = Line({0, 2, 10}, {10, 4, 10});
  const int far_away = Line({0, 0, 50}, {1, 0, 50});
  // Taken after both lines are made, so that creating them cannot count as a change. One dump
  // serves all the cases, and anything a failing call leaves behind shows up under the name of its
  // case.
  const std::string before = test::DumpPartition(partition_);
  struct Case {
    const char* name;
    int region;
    int curve;
    ZILKMILDomain interval;
    ZILKMILResult expected;
  };
  // The last row differs from the others: its tags and interval are valid, but the line at z = 50
  // misses the cube, so the failure can only come from the imprint itself.
  const Case cases[] = {
      {"dead region", 999999, on_top, {0, 1}, kResultNotAnEntity},
      {"face as region", face, on_top, {0, 1}, kResultWrongEntityType},
      {"dead curve", solid, 999999, {0, 1}, kResultNotAnEntity},
      {"region as curve", solid, solid, {0, 1}, kResultWrongEntityType},
      {"reversed interval", solid, on_top, {2, 1}, kResultIntervalReversed},
      {"curve on no face", solid, far_away, {0, 10}, kResultFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZILKMILRegionImprintCurveOn(c.region, c.curve, c.interval), c.expected);
    EXPECT_EQ(test::DumpPartition(partition_), before);
  }
}

}  // namespace
