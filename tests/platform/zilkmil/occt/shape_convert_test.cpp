// Round trips of real models through the body record: counts, tags, area and volume kept.
#include "occt/convert/shape_convert.h"

#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <string>

#include "occt/algorithms/mass_props.h"
#include "occt_fixtures.h"
#include "record/body_data.h"

namespace zilkmil {
namespace occt {
namespace {

using testing_fixtures::Sample;

// The indexed map holds a sub-shape once however often it is met, ignoring orientation, so an edge
// shared by two faces counts as one: a plain box gives 12 edges, not 24. A conversion that split
// shared edges into separate copies would therefore raise the count.
int SubShapeCount(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, kind, map);
  return map.Extent();
}

struct RoundTripCase {
  const char* file;
  BodyType type;
  int faces;  // -1: do not check the number
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, KeepsCountsTagsAreaAndVolume) {
  const RoundTripCase& c = GetParam();
  TopoDS_Shape original;
  ASSERT_EQ(LoadBrepShape(Sample(c.file), original), Status::kOk);
  BodyData body;
  ASSERT_EQ(ShapeToBody(original, nullptr, body), Status::kOk);
  EXPECT_EQ(body.type, c.type);
  if (c.faces >= 0) {
    EXPECT_EQ(static_cast<int>(body.faces.size()), c.faces);
  }
  // Tags must be in the record before BodyToShape runs: the map filled there is what lets the
  // second ShapeToBody give the same tags back.
  int next_tag = 1;
  AssignTags(body, next_tag);
  ASSERT_TRUE(IsWellFormed(body));

  TopoDS_Shape rebuilt;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(body, rebuilt, tags), Status::kOk);
  EXPECT_EQ(SubShapeCount(rebuilt, TopAbs_FACE), SubShapeCount(original, TopAbs_FACE));
  EXPECT_EQ(SubShapeCount(rebuilt, TopAbs_EDGE), SubShapeCount(original, TopAbs_EDGE));
  EXPECT_EQ(SubShapeCount(rebuilt, TopAbs_VERTEX), SubShapeCount(original, TopAbs_VERTEX));

  GProp_GProps a0, a1, v0, v1;
  BRepGProp::SurfaceProperties(original, a0);
  BRepGProp::SurfaceProperties(rebuilt, a1);
  // Mass() is the area here and the volume further down. The bound is relative, so an area of 1000
  // may differ by 1e-6. For the wire case both areas are 0 and the bound is 0 too, which only
  // exact equality meets.
  EXPECT_NEAR(a1.Mass(), a0.Mass(), 1e-9 * a0.Mass());
  // Volume is compared for solids alone, since for an open sheet the integral does not measure an
  // enclosed space. It is signed, hence the abs() in the bound: a negative bound could never be
  // met.
  if (c.type == BodyType::kSolid) {
    BRepGProp::VolumeProperties(original, v0);
    BRepGProp::VolumeProperties(rebuilt, v1);
    EXPECT_NEAR(v1.Mass(), v0.Mass(), 1e-9 * std::abs(v0.Mass()));
  }

  // Back again: every entity keeps its tag, the structure is the same.
  BodyData again;
  ASSERT_EQ(ShapeToBody(rebuilt, &tags, again), Status::kOk);
  const BodyCounts n0 = CountEntities(body);
  const BodyCounts n1 = CountEntities(again);
  EXPECT_EQ(n1.faces, n0.faces);
  EXPECT_EQ(n1.loops, n0.loops);
  EXPECT_EQ(n1.coedges, n0.coedges);
  EXPECT_EQ(n1.edges, n0.edges);
  EXPECT_EQ(n1.vertices, n0.vertices);
  EXPECT_EQ(n1.shells, n0.shells);
  EXPECT_EQ(n1.regions, n0.regions);
  EXPECT_EQ(again.tag, body.tag);
  // Tag 0 means no tag. Each comparison adds 0 or 1, so one sum covers every kind of entity in the
  // record and must stay at 0.
  int untagged = 0;
  for (const FaceData& f : again.faces) {
    untagged += f.tag == 0;
    for (const LoopData& l : f.loops) {
      untagged += l.tag == 0;
      for (const CoedgeData& ce : l.coedges) untagged += ce.tag == 0;
    }
  }
  for (const EdgeData& e : again.edges) untagged += e.tag == 0;
  for (const VertexData& v : again.vertices) untagged += v.tag == 0;
  for (const RegionData& r : again.regions) {
    untagged += r.tag == 0;
    for (const ShellData& s : r.shells) untagged += s.tag == 0;
  }
  EXPECT_EQ(untagged, 0);
}

// The wire's 0 faces is checked, as the test skips the number only when it is negative.
INSTANTIATE_TEST_SUITE_P(Samples, RoundTrip,
                         ::testing::Values(RoundTripCase{"Bottom.brep", BodyType::kSolid, 323},
                                           RoundTripCase{"Motor-c.brep", BodyType::kSolid, -1},
                                           RoundTripCase{"shell1.brep", BodyType::kSheet, -1},
                                           RoundTripCase{"edge.brep", BodyType::kWire, 0}),
                         [](const auto& info) {
                           // Test names may not contain dots or dashes, so the file name is cut at
                           // the first of either: "Motor-c.brep" becomes "Motor". Two samples with
                           // the same start would clash, as names within a suite must be unique.
                           std::string name = info.param.file;
                           return name.substr(0, name.find_first_of(".-"));
                         });

TEST(ShapeConvert, MissingFileIsAFileError) {
  BodyData body;
  // A marker value, so that a loader which reset the record before failing would be noticed.
  body.tag = 77;
  EXPECT_EQ(LoadBrepFile(Sample("no-such-model.brep"), body), Status::kFileError);
  EXPECT_EQ(body.tag, 77);  // outputs untouched on failure
}

TEST(ShapeConvert, MalformedRecordIsRefused) {
  BodyData body;
  body.regions.resize(1);
  body.edges.resize(1);
  body.edges[0].start = 3;  // no such vertex
  TopoDS_Shape shape;
  ShapeTagMap tags;
  EXPECT_EQ(BodyToShape(body, shape, tags), Status::kBadArgument);
  EXPECT_TRUE(shape.IsNull());
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil

namespace zilkmil {
namespace occt {
namespace {

// The store keeps no edge parameters: they are found again from the vertices.
TEST(ShapeConvert, EdgeParametersAreFoundFromVertices) {
  TopoDS_Shape original;
  ASSERT_EQ(LoadBrepShape(Sample("Motor-c.brep"), original), Status::kOk);
  BodyData body;
  ASSERT_EQ(ShapeToBody(original, nullptr, body), Status::kOk);
  // Both the flag and the values are cleared, so the old ranges cannot reach the rebuilt shape
  // through the record.
  for (EdgeData& e : body.edges) {
    e.has_params = false;
    e.t_start = e.t_end = 0.0;
  }
  TopoDS_Shape rebuilt;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(body, rebuilt, tags), Status::kOk);
  GProp_GProps v0, v1;
  BRepGProp::VolumeProperties(original, v0);
  BRepGProp::VolumeProperties(rebuilt, v1);
  // A thousand times looser than the 1e-9 of the plain round trip, since the edge ranges here are
  // computed again rather than carried over.
  EXPECT_NEAR(v1.Mass(), v0.Mass(), 1e-6 * std::abs(v0.Mass()));
}

TEST(ShapeConvert, IsolatedVertexLoopSurvivesTheRoundTrip) {
  TopoDS_Shape original;
  ASSERT_EQ(LoadBrepShape(Sample("Bottom.brep"), original), Status::kOk);
  BodyData body;
  ASSERT_EQ(ShapeToBody(original, nullptr, body), Status::kOk);
  // A second vertex entry at the very point of vertex 0. The two coincide but are separate
  // entities, so merging vertices by position would make the count below one too low.
  VertexData lone;
  lone.point = body.vertices[0].point;
  body.vertices.push_back(lone);
  LoopData loop;
  // Loops refer to vertices by zero-based index, so the vertex is appended first: with 10 vertices
  // before, the new one has index 10. The loop has no coedges, only this vertex.
  loop.vertex = static_cast<int>(body.vertices.size()) - 1;
  body.faces[0].loops.push_back(loop);
  ASSERT_TRUE(IsWellFormed(body));
  TopoDS_Shape rebuilt;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(body, rebuilt, tags), Status::kOk);
  BodyData again;
  ASSERT_EQ(ShapeToBody(rebuilt, &tags, again), Status::kOk);
  EXPECT_EQ(again.vertices.size(), body.vertices.size());
  EXPECT_EQ(CountEntities(again).loops, CountEntities(body).loops);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Geom_ElementarySurface.hxx>

#include "occt/algorithms/body_check.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// A mirror turns the engine's frames left-handed; read back, every elementary surface is in the
// record's right-handed form, its pcurves follow, and the body is the same valid solid.
class MirroredSolid : public ::testing::TestWithParam<int> {};

TEST_P(MirroredSolid, ReadsInRecordFormAndStaysValid) {
  TopoDS_Shape solid;
  switch (GetParam()) {
    case 0:
      solid = BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape();
      break;
    case 1:
      solid = BRepPrimAPI_MakeCone(3.0, 1.0, 4.0).Shape();
      break;
    case 2:
      solid = BRepPrimAPI_MakeSphere(2.5).Shape();
      break;
    default:
      solid = BRepPrimAPI_MakeTorus(4.0, 1.0).Shape();
      break;
  }
  gp_Trsf mirror;
  // Given a gp_Ax2, SetMirror reflects in the plane normal to its main direction, here x to -x.
  // The gp_Ax1 overload would be a half turn, which keeps frames right-handed and would leave
  // nothing to test.
  mirror.SetMirror(gp_Ax2(gp::Origin(), gp::DX()));
  const TopoDS_Shape mirrored = BRepBuilderAPI_Transform(solid, mirror, true).Shape();
  BodyData body;
  ASSERT_EQ(ShapeToBody(mirrored, nullptr, body), Status::kOk);
  int next = 1;
  AssignTags(body, next);
  for (const FaceData& f : body.faces) {
    auto e = Handle(Geom_ElementarySurface)::DownCast(f.surface->Surface());
    if (!e.IsNull()) {
      // Direct() holds when X cross Y gives Z. Reflecting x alone turns the standard frame into X
      // = (-1,0,0) with Y and Z kept, whose cross product is -Z, so an unconverted frame fails
      // here.
      EXPECT_TRUE(e->Position().Direct());
    }
  }
  std::vector<Fault> faults;
  ASSERT_EQ(CheckBody(body, CheckOptions{}, faults), Status::kOk);
  for (const Fault& f : faults) ADD_FAILURE() << FaultKindName(f.kind);
  TopoDS_Shape rebuilt;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(body, rebuilt, tags), Status::kOk);
  GProp_GProps v0, v1;
  BRepGProp::VolumeProperties(solid, v0);
  BRepGProp::VolumeProperties(rebuilt, v1);
  // A reflection keeps the volume, so the unmirrored solid is the reference. As the volume is
  // signed, a body rebuilt inside out would fail too.
  EXPECT_NEAR(v1.Mass(), v0.Mass(), 1e-9 * v0.Mass());
}

INSTANTIATE_TEST_SUITE_P(Kinds, MirroredSolid, ::testing::Values(0, 1, 2, 3));

// Poles (degenerate edges) without parameters take them from their neighbours' pcurves.
TEST(ShapeConvert, PoleParametersAreFoundFromTheLoop) {
  const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 2.0).Shape();
  BodyData body;
  ASSERT_EQ(ShapeToBody(sphere, nullptr, body), Status::kOk);
  int poles = 0;
  for (EdgeData& e : body.edges) {
    poles += e.curve ? 0 : 1;
    e.has_params = false;
    e.t_start = e.t_end = 0.0;
  }
  // An edge without a curve is a pole, and a full sphere has two. Without this stop the test could
  // pass with no pole in it.
  ASSERT_EQ(poles, 2);
  TopoDS_Shape rebuilt;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(body, rebuilt, tags), Status::kOk);
  GProp_GProps v0, v1;
  BRepGProp::VolumeProperties(sphere, v0);
  BRepGProp::VolumeProperties(rebuilt, v1);
  EXPECT_NEAR(v1.Mass(), v0.Mass(), 1e-9 * v0.Mass());
  std::vector<Fault> faults;
  int next = 1;
  AssignTags(body, next);
  ASSERT_EQ(CheckBody(body, CheckOptions{}, faults), Status::kOk);
  EXPECT_TRUE(faults.empty());
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil

#include <Geom_Curve.hxx>

#include "occt/convert/curve_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// Converts the record and returns the tolerances that had to grow. It uses EXPECT because ASSERT
// needs a function returning void, so after a failed conversion the caller still gets a list.
std::vector<ToleranceChange> Widened(const BodyData& body) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  std::vector<ToleranceChange> widened;
  EXPECT_EQ(BodyToShape(body, shape, tags, &widened), Status::kOk);
  return widened;
}

// Returns 0 when the entity was not widened, so the callers' lower bounds fail in that case.
double WidenedTo(const std::vector<ToleranceChange>& widened, EntityKind kind, int tag) {
  for (const ToleranceChange& w : widened)
    if (w.kind == kind && w.tag == tag) return w.actual;
  return 0.0;
}

// Conversions remember what they measured on unchanged geometry; an edge given another curve
// under the same pcurves is measured afresh, and the untouched body is measured as before.
TEST(ShapeConvert, EdgeGivenANewCurveIsMeasuredAfresh) {
  int next = 1;
  const BodyData box = testing_fixtures::Box(0, 0, 0, 10, 10, 10, next);
  EXPECT_TRUE(Widened(box).empty());
  EXPECT_TRUE(Widened(box).empty());
  BodyData moved = box;
  const Handle(Geom_Curve)& line = box.edges[0].curve->Curve();
  // Translated() returns a new curve, so the one held by the box record stays as it was for the
  // last check.
  moved.edges[0].curve =
      CurveGeom::Make(Handle(Geom_Curve)::DownCast(line->Translated(gp_Vec(1e-3, 1e-3, 1e-3))));
  const double edge = WidenedTo(Widened(moved), EntityKind::kEdge, box.edges[0].tag);
  // The shift is 1.732e-3 long. On an edge parallel to an axis, the part across it is only
  // 1.414e-3, so the bound asks for the distance between points at equal parameters, not the
  // shortest distance to the line.
  EXPECT_GE(edge, std::sqrt(3.0) * 1e-3);
  EXPECT_LT(edge, 2e-3);
  EXPECT_TRUE(Widened(box).empty());
}

// A vertex off the ends of its edges takes a tolerance that reaches them, on open edges and on
// an edge closed on the vertex.
struct DisplacedVertexCase {
  const char* name;
  bool cylinder;
};

class DisplacedVertex : public ::testing::TestWithParam<DisplacedVertexCase> {};

TEST_P(DisplacedVertex, ToleranceReachesTheEdgeEnds) {
  int next = 1;
  BodyData body = GetParam().cylinder ? testing_fixtures::Cylinder(0, 0, 0, 3, 5, next)
                                      : testing_fixtures::Box(0, 0, 0, 10, 10, 10, next);
  // Only the vertex point moves; the curves stay, leaving a gap of 1e-3 to the edge ends. The
  // bounds below allow for rounding on the low side and 1% of excess on the high side.
  body.vertices[0].point.z += 1e-3;
  const double vertex = WidenedTo(Widened(body), EntityKind::kVertex, body.vertices[0].tag);
  EXPECT_GE(vertex, 1e-3 * (1.0 - 1e-9));
  EXPECT_LT(vertex, 1.01e-3);
}

INSTANTIATE_TEST_SUITE_P(ShapeConvert, DisplacedVertex,
                         ::testing::Values(DisplacedVertexCase{"Box", false},
                                           DisplacedVertexCase{"Cylinder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace occt
}  // namespace zilkmil
