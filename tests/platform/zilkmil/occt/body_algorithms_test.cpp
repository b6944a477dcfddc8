// Checks, sewing, booleans, imprints, tolerance reset and transforms on real geometry.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Precision.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <cmath>
#include <set>

#include "occt/algorithms/body_boolean.h"
#include "occt/algorithms/body_check.h"
#include "occt/algorithms/body_sew.h"
#include "occt/algorithms/body_transform.h"
#include "occt/algorithms/face_area_kept.h"
#include "occt/algorithms/face_imprint.h"
#include "occt/algorithms/mass_props.h"
#include "occt/algorithms/parameter_area.h"
#include "occt/algorithms/tolerance_reset.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/surface_geom.h"
#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

using namespace testing_fixtures;

// Runs the body algorithms on small solids and sample files and judges the results by numbers that
// can be worked out by hand. Most inputs come from the fixtures, which take tags from the caller's
// `next` counter, so bodies built with the same counter get distinct tags and results can be
// traced back by tag. A typical test builds a body, calls one algorithm, expects a status, and
// then passes the result through Volume and Check below. The same tests pin which tags survive,
// which entities are reported as merged or widened, and which requests are refused.
double Volume(const BodyData& body) {
  MassProps props;
  // EXPECT is needed here because gtest's ASSERT macros work only in functions that return void. A
  // failed call marks the test as failed, but the caller still goes on with whatever props holds.
  EXPECT_EQ(ComputeMassProps(body, 1e-9, props), Status::kOk);
  return props.volume;
}

// Expects the check itself to return kOk, so an empty list means that no fault was found and not
// that the check failed to run. The search for crossing faces is off unless the caller asks for
// it.
std::vector<Fault> Check(const BodyData& body, bool self_intersection = false) {
  CheckOptions options;
  options.self_intersection = self_intersection;
  std::vector<Fault> faults;
  EXPECT_EQ(CheckBody(body, options, faults), Status::kOk);
  return faults;
}

// --- Checks -----------------------------------------------------------------------------------

TEST(BodyCheck, BottomIsValid) {
  BodyData body;
  ASSERT_EQ(LoadBrepFile(Sample("Bottom.brep"), body), Status::kOk);
  int next = 1;
  // Faults name entities by tag, so the tags must be given out before the check for the failure
  // message below to be of use.
  AssignTags(body, next);
  const std::vector<Fault> faults = Check(body);
  for (const Fault& f : faults) ADD_FAILURE() << FaultKindName(f.kind) << " on tag " << f.tag;
}

// One body of two solid regions, the boxes `a` and `b` (each a body of one solid), sharing nothing.
BodyData TwoSolids(BodyData a, const BodyData& b) {
  // The sizes are read before anything is appended, because they are the offsets for b's indices.
  // With two boxes of 6 faces, 12 edges and 8 vertices, b's face 0 becomes 6, its edge 0 becomes
  // 12 and its vertex 0 becomes 8.
  const int face_base = static_cast<int>(a.faces.size());
  const int edge_base = static_cast<int>(a.edges.size());
  const int vertex_base = static_cast<int>(a.vertices.size());
  for (FaceData f : b.faces) {
    for (LoopData& l : f.loops)
      for (CoedgeData& c : l.coedges) c.edge += edge_base;
    a.faces.push_back(f);
  }
  // Both ends are shifted without a test, which relies on each edge of b having a start and an end
  // vertex, as box edges do.
  for (EdgeData e : b.edges) {
    e.start += vertex_base;
    e.end += vertex_base;
    a.edges.push_back(e);
  }
  for (const VertexData& v : b.vertices) a.vertices.push_back(v);
  // Only b's solid region, regions[1], is carried over; its regions[0] is dropped, so the joined
  // body keeps the single regions[0] of a. Only shells[0] has its face indices shifted, so b's
  // solid must have one shell.
  RegionData second = b.regions[1];
  for (int& f : second.shells[0].faces) f += face_base;
  a.regions.push_back(second);
  return a;
}

TEST(BodyCheck, OverlappingSolidsOfOneBodyIntersect) {
  int next = 1;
  // The two cubes span 0 to 10 and 5 to 15 on each axis, so they share the cube from 5 to 10. One
  // counter serves both, which keeps the tags of the joined body distinct.
  const BodyData first = Box(0, 0, 0, 10, 10, 10, next);
  // One body of two solid regions that overlap.
  const BodyData a = TwoSolids(first, Box(5, 5, 5, 10, 10, 10, next));
  // The same body shows no fault while the search is off, so the fault found below comes from the
  // crossing alone and not from how TwoSolids joined the boxes.
  EXPECT_TRUE(Check(a, false).empty());
  bool intersect = false;
  for (const Fault& f : Check(a, true)) intersect |= f.kind == FaultKind::kFacesCross;
  EXPECT_TRUE(intersect);
}

// Solids whose faces cross only over a small region (a corner or a thin post dipped a little into
// a box) are found as surely as deep overlaps; solids a little apart are not.
TEST(BodyCheck, FacesCrossingOverASmallRegionAreFound) {
  // The crossings are small beside the faces they lie on: the post's 0.4 by 0.4 section covers
  // 0.16 of the top's area of 100. The last row is the counterpart, with the same post starting at
  // z = 10.02 and so 0.02 clear of the top.
  const struct {
    const char* what;
    double x, y, z, dx, dy, dz;  // the second box
    bool cross;
  } cases[] = {
      {"corner dipped 0.05 deep", 9.95, 9.95, 9.95, 10, 10, 10, true},
      {"thin post dipped 0.02 into the top", 4.8, 4.8, 9.98, 0.4, 0.4, 5, true},
      {"thin post dipped 0.02 into a side, off the middle", 9.98, 1.0, 7.0, 5, 0.3, 0.3, true},
      {"post 0.02 above the top", 4.8, 4.8, 10.02, 0.4, 0.4, 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int next = 1;
    const BodyData a = Box(0, 0, 0, 10, 10, 10, next);
    const BodyData body = TwoSolids(a, Box(c.x, c.y, c.z, c.dx, c.dy, c.dz, next));
    bool cross = false;
    for (const Fault& f : Check(body, true)) {
      // A fault of another kind fails the test at once and is not counted, so it cannot pass for
      // the crossing that the case expects.
      if (f.kind != FaultKind::kFacesCross) {
        ADD_FAILURE() << FaultKindName(f.kind) << " on tag " << f.tag;
        continue;
      }
      cross = true;
    }
    EXPECT_EQ(cross, c.cross);
  }
}

TEST(BodyCheck, TopIsInvalidWithTaggedFaults) {
  BodyData body;
  ASSERT_EQ(LoadBrepFile(Sample("Top.brep"), body), Status::kOk);
  int next = 1;
  AssignTags(body, next);
  const std::vector<Fault> faults = Check(body, false);
  ASSERT_FALSE(faults.empty());
  for (const Fault& f : faults) {
    // The kinds of fault are left open; what is pinned is that each one can be located, by a tag
    // other than 0 and by a finite position.
    EXPECT_NE(f.tag, 0) << FaultKindName(f.kind);
    EXPECT_TRUE(std::isfinite(f.position.x) && std::isfinite(f.position.y) &&
                std::isfinite(f.position.z));
  }
}

TEST(BodyCheck, DisplacedVertexIsReported) {
  int next = 1;
  BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // Only the stored point moves; the curves and surfaces that meet there stay where they were, so
  // the vertex no longer lies on its own geometry.
  box.vertices[0].point.x += 0.5;  // far beyond the vertex tolerance
  const std::vector<Fault> faults = Check(box, false);
  bool vertex_fault = false;
  for (const Fault& f : faults) {
    vertex_fault |= f.kind == FaultKind::kVertexNotOnGeometry && f.tag == box.vertices[0].tag;
  }
  EXPECT_TRUE(vertex_fault);
}

TEST(BodyCheck, InsideOutSolidIsReported) {
  int next = 1;
  BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  for (FaceData& f : box.faces) {
    // Three things are flipped together: the face's sense, the order of its coedges and the
    // direction of each coedge. A loop A, B, C, D becomes D, C, B, A with each one reversed, so it
    // still runs head to tail and only the side of the material changes. Flipping just one of them
    // would give a different fault.
    f.forward = !f.forward;
    for (LoopData& l : f.loops) {
      std::reverse(l.coedges.begin(), l.coedges.end());
      for (CoedgeData& c : l.coedges) c.forward = !c.forward;
    }
  }
  bool inside_out = false;
  for (const Fault& f : Check(box, false)) inside_out |= f.kind == FaultKind::kInsideOut;
  EXPECT_TRUE(inside_out);
}

TEST(BodyCheck, OpenShellOfASolidIsReported) {
  int next = 1;
  BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // The face is taken off the shell's list but stays in box.faces, so the remaining indices still
  // point at the right faces.
  box.regions[1].shells[0].faces.pop_back();  // a solid missing a face
  bool open = false;
  for (const Fault& f : Check(box, false)) open |= f.kind == FaultKind::kOpenShell;
  EXPECT_TRUE(open);
}

TEST(BodyCheck, FaceAndEdgeChecksOfAValidBoxAreClean) {
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // The list starts with one fault in it, so finding it empty afterwards also proves that
  // CheckFace clears what the caller passes in. The CheckEdge call is set up the same way.
  std::vector<Fault> faults{Fault{}};
  EXPECT_EQ(CheckFace(box, 2, CheckOptions{}, faults), Status::kOk);
  EXPECT_TRUE(faults.empty());
  faults.assign(1, Fault{});
  EXPECT_EQ(CheckEdge(box, 3, CheckOptions{}, faults), Status::kOk);
  EXPECT_TRUE(faults.empty());
  // A box has faces 0 to 5, so index 99 must be refused with a status and not read.
  EXPECT_EQ(CheckFace(box, 99, CheckOptions{}, faults), Status::kBadArgument);
}

// The continuity check reports geometry whose tangent or normal turns, not geometry that is C0 in
// its parameters only: a rational B-spline of a circle has knots of full multiplicity and no
// break, a degree-1 B-spline bent at a knot has one.
TEST(BodyCheck, ContinuityFaultsOnlyWhereTangentsTurn) {
  // A degree-1 profile with a corner at its middle knot, swept along z.
  TColgp_Array1OfPnt poles(1, 3);
  // The profile runs one unit along x and then one unit along y, so its tangent turns by 90
  // degrees at the middle pole.
  poles(1) = gp_Pnt(0, 0, 0);
  poles(2) = gp_Pnt(1, 0, 0);
  poles(3) = gp_Pnt(1, 1, 0);
  TColStd_Array1OfReal knots(1, 3);
  TColStd_Array1OfInteger mults(1, 3);
  knots(1) = 0, knots(2) = 1, knots(3) = 2;
  // The multiplicities must add up to poles + degree + 1, here 2 + 1 + 2 = 5 = 3 + 1 + 1. At
  // degree 1 a single middle knot already leaves the curve only C0 there, which puts the corner at
  // parameter 1.
  mults(1) = 2, mults(2) = 1, mults(3) = 2;
  Handle(Geom_BSplineCurve) corner = new Geom_BSplineCurve(poles, knots, mults, 1);
  // An extrusion surface has no bounds along its direction, so it is trimmed before the
  // conversion: 0 to 2 is the profile's knot range and 0 to 1 the height of the sheet.
  Handle(Geom_Surface) bent =
      GeomConvert::SurfaceToBSplineSurface(new Geom_RectangularTrimmedSurface(
          new Geom_SurfaceOfLinearExtrusion(corner, gp::DZ()), 0.0, 2.0, 0.0, 1.0));
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    bool broken;
  };
  const Case cases[] = {
      {"cylinder as rational B-splines",
       BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(2.0, 5.0).Shape()).Shape(), false},
      {"sheet bent along a knot", BRepBuilderAPI_MakeFace(bent, 1e-7).Shape(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int next = 1;
    const BodyData body = Tagged(c.shape, next);
    CheckOptions options;
    options.continuity = true;
    std::vector<Fault> faults;
    ASSERT_EQ(CheckBody(body, options, faults), Status::kOk);
    int breaks = 0;
    for (const Fault& f : faults) breaks += f.kind == FaultKind::kDiscontinuity ? 1 : 0;
    EXPECT_EQ(breaks > 0, c.broken);
    // When the two counts agree, the continuity option has added no other kind of fault, and the
    // cylinder, with 0 breaks, must come out with no faults at all.
    EXPECT_EQ(static_cast<int>(faults.size()), breaks) << "no other fault";
  }
}

// --- Sewing -----------------------------------------------------------------------------------

TEST(BodySew, SixUnsharedBoxFacesMakeOneValidSolid) {
  int next = 1;
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  const std::vector<BodyData> sheets = UnsharedFaces(box, next);
  ASSERT_EQ(sheets.size(), 6u);
  SewOptions options;
  // The widths are tried from narrow to wide and must be listed in that order; RefusesBadRequests
  // shows that a descending list is turned down.
  options.tolerances = {1e-6, 1e-4, 1e-2};
  SewOutcome outcome;
  ASSERT_EQ(SewBodies(sheets, options, outcome), Status::kOk);
  ASSERT_EQ(outcome.bodies.size(), 1u);
  EXPECT_TRUE(outcome.unsewn.empty());
  const BodyData& solid = outcome.bodies[0].body;
  EXPECT_EQ(solid.type, BodyType::kSolid);
  EXPECT_EQ(solid.faces.size(), 6u);
  EXPECT_EQ(solid.edges.size(), 12u);
  EXPECT_EQ(solid.vertices.size(), 8u);
  EXPECT_NEAR(Volume(solid), 1000.0, 1e-9);
  EXPECT_TRUE(Check(solid).empty());
  // The oldest sheet gives the body its tag; every face keeps its sheet's face tag.
  EXPECT_EQ(solid.tag, sheets[0].tag);
  for (const BodyData& sheet : sheets) EXPECT_NE(FaceByTag(solid, sheet.faces[0].tag), nullptr);
  // Six sheets become one body and one body tag survives, so the other five must each be reported.
  int merged_bodies = 0;
  for (const TagEvent& e : outcome.bodies[0].events) merged_bodies += e.entity == EntityKind::kBody;
  EXPECT_EQ(merged_bodies, 5);
  // Each box edge was two sheet edges: the older (smaller) tag survives, the other is merged.
  std::set<int> sheet_edge_tags;
  for (const BodyData& sheet : sheets) {
    for (const EdgeData& e : sheet.edges) sheet_edge_tags.insert(e.tag);
  }
  // Six sheets with four edges each bring 24 edges, and the solid has 12, so 12 tags go away and
  // each needs a merge event.
  int merged_edges = 0;
  for (const TagEvent& e : outcome.bodies[0].events) {
    if (e.entity != EntityKind::kEdge || e.kind != TagEventKind::kMerge) continue;
    ++merged_edges;
    // The event's index points into the edges of the sewn body, while old_tag is the tag that is
    // gone; the survivor is read from the body itself.
    const int survivor = solid.edges[static_cast<size_t>(e.index)].tag;
    EXPECT_LT(survivor, e.old_tag);
    EXPECT_TRUE(sheet_edge_tags.count(survivor));
  }
  EXPECT_EQ(merged_edges, 12);
  for (const EdgeData& e : solid.edges) EXPECT_NE(e.tag, 0);
}

// Two boxes' faces mixed with a lone far sheet: each sewn body names exactly its own sheets, and
// the lone sheet comes back as unsewn.
TEST(BodySew, EachSewnBodyNamesItsOwnSheets) {
  int next = 1;
  std::vector<BodyData> sheets = UnsharedFaces(BRepPrimAPI_MakeBox(10, 10, 10).Shape(), next);
  std::vector<BodyData> far =
      UnsharedFaces(BRepPrimAPI_MakeBox(gp_Pnt(50, 0, 0), 5, 5, 5).Shape(), next);
  std::vector<BodyData> lone =
      UnsharedFaces(BRepPrimAPI_MakeBox(gp_Pnt(200, 0, 0), 1, 1, 1).Shape(), next);
  // The order fixes the numbers expected below: sheets 0 to 5 are the first box, 6 to 11 the
  // second and 12 the lone face. The boxes stand 40 apart, far beyond the widest step, so nothing
  // can join them.
  sheets.insert(sheets.end(), far.begin(), far.end());
  sheets.push_back(lone.front());
  SewOptions options;
  options.tolerances = {1e-6, 1e-4};
  SewOutcome outcome;
  ASSERT_EQ(SewBodies(sheets, options, outcome), Status::kOk);
  ASSERT_EQ(outcome.bodies.size(), 2u);
  EXPECT_EQ(outcome.unsewn, std::vector<int>{12});
  std::set<int> body_tags;
  for (const BodyResult& b : outcome.bodies) {
    EXPECT_EQ(b.body.type, BodyType::kSolid);
    EXPECT_EQ(b.body.faces.size(), 6u);
    int merged = 0;
    for (const TagEvent& e : b.events) merged += e.entity == EntityKind::kBody;
    EXPECT_EQ(merged, 5);
    body_tags.insert(b.body.tag);
  }
  // Each body takes the tag of its own oldest sheet, which is sheet 0 for the first box and sheet
  // 6 for the second.
  EXPECT_EQ(body_tags, (std::set<int>{sheets[0].tag, sheets[6].tag}));
}

TEST(BodySew, GapsCloseOnlyAtTheWiderStep) {
  int next = 1;
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
  std::vector<BodyData> sheets = UnsharedFaces(box, next);
  // Move one sheet away by 1e-3: the first step cannot close the gap, the second can.
  gp_Trsf shift;
  shift.SetTranslation(gp_Vec(0, 0, 1e-3));
  TopoDS_Shape top;
  ShapeTagMap tags;
  ASSERT_EQ(BodyToShape(sheets[5], top, tags), Status::kOk);
  // The true asks for the geometry to be copied, so the move goes into the surface and curves
  // themselves and not into a location on the shape. Tagged then gives the moved sheet new tags
  // from the same counter.
  const BodyData shifted = Tagged(BRepBuilderAPI_Transform(top, shift, true).Shape(), next);
  sheets[5] = shifted;
  SewOptions options;
  options.tolerances = {1e-6};
  SewOutcome narrow;
  ASSERT_EQ(SewBodies(sheets, options, narrow), Status::kOk);
  // Too narrow a width is not an error: the call succeeds, and the gap shows only in that no body
  // is a solid.
  for (const BodyResult& b : narrow.bodies) EXPECT_NE(b.body.type, BodyType::kSolid);
  options.tolerances = {1e-6, 1e-2};
  SewOutcome stepped;
  ASSERT_EQ(SewBodies(sheets, options, stepped), Status::kOk);
  ASSERT_EQ(stepped.bodies.size(), 1u);
  EXPECT_EQ(stepped.bodies[0].body.type, BodyType::kSolid);
  // The width reported is the step that closed the body, 1e-2, and not the size of the gap, 1e-3.
  EXPECT_DOUBLE_EQ(stepped.widths[0], 1e-2);
  // The moved sheet can add at most about 10 * 10 * 1e-3 = 0.1 to the volume, which is where the
  // allowance comes from.
  EXPECT_NEAR(Volume(stepped.bodies[0].body), 1000.0, 0.1);
  // The sewn edges across the gap had to grow beyond the precision: they are reported.
  EXPECT_FALSE(stepped.bodies[0].widened.empty());
}

TEST(BodySew, RefusesBadRequests) {
  int next = 1;
  std::vector<BodyData> sheets = UnsharedFaces(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), next);
  SewOutcome outcome;
  SewOptions descending;
  descending.tolerances = {1e-2, 1e-4};
  EXPECT_EQ(SewBodies(sheets, descending, outcome), Status::kBadArgument);
  SewOptions none;
  none.tolerances.clear();
  EXPECT_EQ(SewBodies(sheets, none, outcome), Status::kBadArgument);
  EXPECT_EQ(SewBodies({}, SewOptions{}, outcome), Status::kBadArgument);
  // Sewing takes sheets only, so a body that is already a solid is refused even though it is
  // valid.
  std::vector<BodyData> solid{Box(0, 0, 0, 1, 1, 1, next)};
  EXPECT_EQ(SewBodies(solid, SewOptions{}, outcome), Status::kBadArgument);
}

// --- Booleans ---------------------------------------------------------------------------------

struct BooleanCase {
  const char* name;
  BooleanKind kind;
  // The expected volume, which also scales the allowed error. Of the cylinder's length of 20 only
  // 10 lies inside the box, so the shared part is pi * 4 * 10, about 125.66: uniting gives about
  // 1125.66 and subtracting about 874.34.
  double volume;
};

class BodyBooleanTable : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(BodyBooleanTable, BoxAndCylinderGiveTheExactVolume) {
  const BooleanCase& c = GetParam();
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // Cylinder r = 2 through the box's middle, sticking out 5 above and below.
  const BodyData cylinder = Cylinder(5, 5, -5, 2, 20, next);
  BooleanOutcome outcome;
  ASSERT_EQ(BooleanBodies(box, cylinder, c.kind, BooleanOptions{}, outcome), Status::kOk);
  ASSERT_FALSE(outcome.empty);
  EXPECT_NEAR(Volume(outcome.result.body), c.volume, 1e-9 * c.volume);
  EXPECT_TRUE(Check(outcome.result.body).empty());
  // The result carries on the first operand's identity for all three kinds, including the
  // intersection, whose side wall comes from the cylinder.
  EXPECT_EQ(outcome.result.body.tag, box.tag);
  // Box side faces the cylinder does not touch keep their tags.
  int kept = 0;
  for (const FaceData& f : box.faces) kept += FaceByTag(outcome.result.body, f.tag) != nullptr;
  // The cylinder pierces only the top and the bottom, so the four sides must survive a union or a
  // subtraction. An intersection leaves none of them, so nothing is asked of it.
  EXPECT_GE(kept, c.kind == BooleanKind::kIntersect ? 0 : 4);
  // No tag is carried twice.
  std::set<int> tags;
  for (const FaceData& f : outcome.result.body.faces) {
    // Tag 0 marks a new face that has no tag yet, so several faces may carry it without being
    // duplicates.
    if (f.tag) {
      EXPECT_TRUE(tags.insert(f.tag).second);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BodyBooleanTable,
    ::testing::Values(BooleanCase{"Unite", BooleanKind::kUnite, 1000.0 + M_PI * 4 * 10},
                      BooleanCase{"Subtract", BooleanKind::kSubtract, 1000.0 - M_PI * 4 * 10},
                      BooleanCase{"Intersect", BooleanKind::kIntersect, M_PI * 4 * 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BodyBoolean, DisjointIntersectionIsEmpty) {
  int next = 1;
  const BodyData a = Box(0, 0, 0, 1, 1, 1, next);
  const BodyData b = Box(5, 5, 5, 1, 1, 1, next);
  BooleanOutcome outcome;
  ASSERT_EQ(BooleanBodies(a, b, BooleanKind::kIntersect, BooleanOptions{}, outcome), Status::kOk);
  // An intersection with nothing in it is a valid answer: the status stays kOk and the flag tells
  // the caller, so code that uses the result has to look at both.
  EXPECT_TRUE(outcome.empty);
  EXPECT_TRUE(outcome.result.body.faces.empty());
}

// --- Imprint and split ------------------------------------------------------------------------

TEST(FaceImprint, LineAcrossATopFaceSplitsItInTwoTaggedPieces) {
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // The top is found by its geometry, so the test does not depend on the order of the box's faces.
  // Two different parameter pairs are tried because a side plane can also pass through z = 10 at a
  // single one.
  int top = -1;
  for (size_t i = 0; i < box.faces.size(); ++i) {
    const Handle(Geom_Surface)& s = box.faces[i].surface->Surface();
    if (std::abs(s->Value(0.5, 0.5).Z() - 10.0) < 1e-9 &&
        std::abs(s->Value(3, 4).Z() - 10.0) < 1e-9) {
      top = static_cast<int>(i);
    }
  }
  ASSERT_GE(top, 0);
  // The segment runs from y = -1 to y = 11 and so overshoots the face by 1 at both ends; only the
  // stretch from 0 to 10 can split it.
  Handle(Geom_TrimmedCurve) line = GC_MakeSegment(gp_Pnt(3, -1, 10), gp_Pnt(3, 11, 10)).Value();
  ImprintOutcome outcome;
  ASSERT_EQ(ImprintCurveOnFace(box, top, CurveGeom::Make(line), line->FirstParameter(),
                               line->LastParameter(), outcome),
            Status::kOk);
  const BodyData& out = outcome.result.body;
  EXPECT_EQ(out.faces.size(), 7u);
  // Only the new piece is listed; the larger piece (x from 3 to 10) keeps the face's tag.
  ASSERT_EQ(outcome.faces.size(), 1u);
  const FaceData* kept = FaceByTag(out, box.faces[static_cast<size_t>(top)].tag);
  ASSERT_NE(kept, nullptr);
  const FaceData& piece = out.faces[static_cast<size_t>(outcome.faces[0])];
  EXPECT_EQ(piece.tag, 0);  // new: the store gives it a tag, the split event names its origin
  int next_tag = 1000;
  // A copy is tagged so that out keeps its 0 tags, which the checks on the new piece's loop still
  // rely on.
  BodyData tagged = out;
  AssignTags(tagged, next_tag);
  EXPECT_NE(tagged.faces[static_cast<size_t>(outcome.faces[0])].tag, kept->tag);
  EXPECT_EQ(outcome.new_edges.size(), 1u);
  // Structure: the shell and the solid region keep their tags; faces the curve did not touch
  // keep their loops' and coedges' tags (rules 7 and 8).
  ASSERT_EQ(out.regions.size(), 2u);
  EXPECT_EQ(out.regions[0].tag, box.regions[0].tag);
  EXPECT_EQ(out.regions[1].tag, box.regions[1].tag);
  EXPECT_EQ(out.regions[1].shells[0].tag, box.regions[1].shells[0].tag);
  // This is simply a face other than the top: index 0, or 1 if the top is 0. The checks below hold
  // only if the curve does not cut its edges, and the curve meets the top's edges at y = 0 and y =
  // 10.
  const FaceData& bottom_in = box.faces[static_cast<size_t>(top == 0 ? 1 : 0)];
  const FaceData* bottom_out = FaceByTag(out, bottom_in.tag);
  ASSERT_NE(bottom_out, nullptr);
  ASSERT_EQ(bottom_out->loops.size(), 1u);
  EXPECT_EQ(bottom_out->loops[0].tag, bottom_in.loops[0].tag);
  // The tags are compared as sets, so a loop that starts at another coedge after the imprint still
  // counts as unchanged.
  std::set<int> coedges_in, coedges_out;
  for (const CoedgeData& c : bottom_in.loops[0].coedges) coedges_in.insert(c.tag);
  for (const CoedgeData& c : bottom_out->loops[0].coedges) coedges_out.insert(c.tag);
  EXPECT_EQ(coedges_out, coedges_in);
  EXPECT_EQ(kept->loops[0].tag, box.faces[static_cast<size_t>(top)].loops[0].tag);
  EXPECT_EQ(piece.loops[0].tag, 0);
  EXPECT_NEAR(Volume(out), 1000.0, 1e-9);
  EXPECT_TRUE(Check(out).empty());
}

// The pieces of a split cover the face's area; a result that left a piece out, or whose piece
// is cut short, lost area and is told apart. On every kind of surface (a plane, a cylinder's seam,
// a sphere's poles, a polynomial B-spline) the pieces' areas in the surface's parameters add up
// to the face's exactly and miss it without a piece.
struct AreaKeptCase {
  const char* name;
  TopoDS_Shape shape;
  GeomAbs_SurfaceType kind;  // of the face split
  // When true, param is a value of u. The sphere's 2.0 shows it: u runs from 0 to 2 pi, but v ends
  // at pi / 2, about 1.57, and the split would miss the face.
  bool along_u;
  double param;
};

// Builds a single bicubic patch: 4 by 4 poles with multiplicity 4 at both end knots, as 4 + 4 = 4
// poles + degree 3 + 1. Without weights it is polynomial, and the heights cycle through 0, 1.5 and
// 3 so that it is not flat.
TopoDS_Shape BumpySheet() {
  TColgp_Array2OfPnt poles(1, 4, 1, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) poles(i, j) = gp_Pnt(i * 3.0, j * 3.0, ((i + j) % 3) * 1.5);
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = 0.0;
  knots(2) = 1.0;
  TColStd_Array1OfInteger mults(1, 2);
  mults.Init(4);
  const Handle(Geom_BSplineSurface) surface =
      new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
  return BRepBuilderAPI_MakeFace(surface, Precision::Confusion()).Shape();
}

TEST(FaceImprint, AreaKeptOnlyWhenThePiecesCoverTheFace) {
  const AreaKeptCase cases[] = {
      {"box", BRepPrimAPI_MakeBox(10, 10, 10).Shape(), GeomAbs_Plane, true, 4.0},
      {"cylinder", BRepPrimAPI_MakeCylinder(5, 10).Shape(), GeomAbs_Cylinder, true, M_PI},
      {"sphere", BRepPrimAPI_MakeSphere(5).Shape(), GeomAbs_Sphere, true, 2.0},
      {"B-spline sheet", BumpySheet(), GeomAbs_BSplineSurface, false, 0.4},
  };
  for (const AreaKeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    int next = 1;
    const BodyData body = Tagged(c.shape, next);
    // Takes the first face of the wanted kind, since a cylinder's body also has flat caps that
    // would not test the curved surface.
    int face = -1;
    for (size_t i = 0; i < body.faces.size() && face < 0; ++i)
      if (GeomAdaptor_Surface(body.faces[i].surface->Surface()).GetType() == c.kind)
        face = static_cast<int>(i);
    ASSERT_GE(face, 0);
    ImprintOutcome outcome;
    ASSERT_EQ(SplitFaceAtParam(body, face, c.along_u, c.param, outcome), Status::kOk);
    ASSERT_EQ(outcome.faces.size(), 1u);
    bool kept = false;
    ASSERT_EQ(FaceAreaKept(body, face, outcome, kept), Status::kOk);
    EXPECT_TRUE(kept) << "the split's own pieces";
    // Clearing the list hides the new piece while the body stays the same, so only the piece that
    // kept the face's tag is left to count, and the area falls short.
    ImprintOutcome lost_piece = outcome;
    lost_piece.faces.clear();
    ASSERT_EQ(FaceAreaKept(body, face, lost_piece, kept), Status::kOk);
    EXPECT_FALSE(kept) << "a piece left out";

    // The outcome lists new pieces only; the other one has kept the face's tag and is found by it,
    // which makes two.
    std::vector<int> pieces = outcome.faces;
    const std::vector<FaceData>& after = outcome.result.body.faces;
    for (size_t i = 0; i < after.size(); ++i)
      if (after[i].tag == body.faces[static_cast<size_t>(face)].tag)
        pieces.push_back(static_cast<int>(i));
    ASSERT_EQ(pieces.size(), 2u);
    double whole = 0.0, split = 0.0, one = 0.0;
    bool exact = false, split_exact = false, one_exact = false;
    ASSERT_EQ(FaceSetParameterArea(body, {face}, whole, exact), Status::kOk);
    ASSERT_EQ(FaceSetParameterArea(outcome.result.body, pieces, split, split_exact), Status::kOk);
    ASSERT_EQ(FaceSetParameterArea(outcome.result.body, {pieces[0]}, one, one_exact),
              Status::kOk);
    EXPECT_TRUE(exact && split_exact && one_exact);
    EXPECT_GT(whole, 0.0);
    EXPECT_NEAR(split, whole, 1e-12 * whole);
    EXPECT_GT(one, 0.0);
    // One piece alone must miss at least a thousandth of the area. Without this, a split that left
    // a sliver could pass the sum above.
    EXPECT_LT(one, whole * (1.0 - 1e-3));
  }
  // Pieces of the same split a millionth short all round (the same tags, a smaller box): the
  // loss lies far beyond the integration's error.
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // A second counter that also starts at 1 gives the smaller box the same tags, so its pieces pass
  // for pieces of the first box's face. The tag check below confirms this before the areas are
  // compared.
  int again = 1;
  // Each side is 1e-5 short of 10, a millionth, so a face of 100 loses about 2 * 10 * 1e-5 = 2e-4,
  // or two millionths of its area.
  const BodyData smaller = Box(0, 0, 0, 10 - 1e-5, 10 - 1e-5, 10 - 1e-5, again);
  ASSERT_EQ(smaller.faces[0].tag, box.faces[0].tag);
  ImprintOutcome short_pieces;
  ASSERT_EQ(SplitFaceAtParam(smaller, 0, true, 4.0, short_pieces), Status::kOk);
  // Starts as true, so the false expected below has to come from the call.
  bool kept = true;
  ASSERT_EQ(FaceAreaKept(box, 0, short_pieces, kept), Status::kOk);
  EXPECT_FALSE(kept) << "pieces cut short";
  EXPECT_EQ(FaceAreaKept(box, 7, short_pieces, kept), Status::kBadArgument);
}

TEST(FaceImprint, SplitAtParamOutsideTheFaceIsRefused) {
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  ImprintOutcome outcome;
  // The refusal is followed by a split at 4.0 on the same face with the same outcome object, so
  // the parameter alone decides, and a refused call leaves the outcome usable.
  EXPECT_EQ(SplitFaceAtParam(box, 0, true, 1e6, outcome), Status::kOutOfDomain);
  ASSERT_EQ(SplitFaceAtParam(box, 0, true, 4.0, outcome), Status::kOk);
  EXPECT_EQ(outcome.result.body.faces.size(), 7u);
}

TEST(FaceImprint, DegenerateCurveSpanIsAResultCode) {
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  Handle(Geom_TrimmedCurve) line = GC_MakeSegment(gp_Pnt(3, -1, 10), gp_Pnt(3, 11, 10)).Value();
  ImprintOutcome outcome;
  // A span of no length is a tool without extent.
  EXPECT_EQ(ImprintCurveOnFace(box, 0, CurveGeom::Make(line), 1.0, 1.0, outcome),
            Status::kCollapsed);
  // A missing curve is a bad argument, while a curve with an empty span is well formed but
  // collapsed; callers can tell the two apart.
  EXPECT_EQ(ImprintCurveOnFace(box, 0, nullptr, 0.0, 1.0, outcome), Status::kBadArgument);
}

// --- Tolerance reset, transform, mass properties ----------------------------------------------

TEST(ToleranceReset, LooseTolerancesComeBackToWhatTheGeometryNeeds) {
  int next = 1;
  BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // Only the stated tolerances are loosened; the geometry still meets exactly, so the reset must
  // bring them back under 1e-6 and has nothing to report as widened.
  for (EdgeData& e : box.edges) e.tolerance = 0.1;
  for (VertexData& v : box.vertices) v.tolerance = 0.1;
  BodyResult outcome;
  ASSERT_EQ(ResetTolerances(box, outcome), Status::kOk);
  for (const EdgeData& e : outcome.body.edges) EXPECT_LT(e.tolerance, 1e-6);
  for (const VertexData& v : outcome.body.vertices) EXPECT_LT(v.tolerance, 1e-6);
  EXPECT_TRUE(outcome.widened.empty());
  EXPECT_EQ(outcome.body.tag, box.tag);
  EXPECT_TRUE(Check(outcome.body).empty());
}

TEST(ToleranceReset, DisplacedVertexWidensAndIsReported) {
  int next = 1;
  BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  // The point moves and its edges do not, so no tolerance below 1e-3 can cover the gap. The reset
  // must widen to just past it, and the bounds below allow up to twice the gap.
  box.vertices[0].point.z += 1e-3;
  BodyResult outcome;
  ASSERT_EQ(ResetTolerances(box, outcome), Status::kOk);
  const VertexData* moved = nullptr;
  for (const VertexData& v : outcome.body.vertices) {
    // The vertex is looked up by tag, so the test does not rely on the result keeping the order of
    // the vertices.
    if (v.tag == box.vertices[0].tag) moved = &v;
  }
  ASSERT_NE(moved, nullptr);
  EXPECT_GT(moved->tolerance, 1e-3);
  EXPECT_LT(moved->tolerance, 2e-3);
  bool reported = false;
  for (const ToleranceChange& w : outcome.widened) reported |= w.tag == box.vertices[0].tag;
  EXPECT_TRUE(reported);
}

struct TransformCase {
  const char* name;
  // Three rows of four: the first three columns turn and scale, and the last one moves.
  // RotateScale has determinant 8, hence 8 * 1000 = 8000. Mirror has determinant -1 and must still
  // give +1000. Shear keeps volume with determinant 1 but is refused because it changes angles.
  Transform3 transform;
  double volume;
  Status status;
};

class BodyTransformTable : public ::testing::TestWithParam<TransformCase> {};

TEST_P(BodyTransformTable, KeepsTagsAndValidity) {
  const TransformCase& c = GetParam();
  int next = 1;
  const BodyData box = Box(0, 0, 0, 10, 10, 10, next);
  BodyResult outcome;
  ASSERT_EQ(TransformBody(box, c.transform, outcome), c.status);
  // The refused rows stop here, so their volume of 0.0 is never compared.
  if (c.status != Status::kOk) return;
  EXPECT_NEAR(Volume(outcome.body), c.volume, 1e-9 * c.volume);
  EXPECT_TRUE(Check(outcome.body).empty());
  for (const FaceData& f : box.faces) EXPECT_NE(FaceByTag(outcome.body, f.tag), nullptr);
  EXPECT_EQ(outcome.body.tag, box.tag);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BodyTransformTable,
    ::testing::Values(
        TransformCase{
            "Translate", {{{1, 0, 0, 5}, {0, 1, 0, -2}, {0, 0, 1, 7}}}, 1000.0, Status::kOk},
        TransformCase{
            "RotateScale", {{{0, -2, 0, 0}, {2, 0, 0, 0}, {0, 0, 2, 0}}}, 8000.0, Status::kOk},
        TransformCase{"Mirror", {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}, 1000.0, Status::kOk},
        TransformCase{
            "Shear", {{{1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}, 0.0, Status::kBadTransform},
        TransformCase{
            "Collapse", {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}, 0.0, Status::kBadTransform}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MassProps, SheetHasAreaAndNoVolume) {
  BodyData sheet;
  ASSERT_EQ(LoadBrepFile(Sample("shell1.brep"), sheet), Status::kOk);
  MassProps props;
  ASSERT_EQ(ComputeMassProps(sheet, 1e-6, props), Status::kOk);
  EXPECT_GT(props.area, 0.0);
  // Compared exactly and not within a tolerance: an open sheet must report a volume of 0, not some
  // small remainder of the integration.
  EXPECT_EQ(props.volume, 0.0);
  EXPECT_EQ(ComputeMassProps(sheet, -1.0, props), Status::kBadArgument);
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
