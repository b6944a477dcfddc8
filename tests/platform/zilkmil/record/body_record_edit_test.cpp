// Edits of the body record without any engine: lifting faces apart, grouping manifold pieces,
// separating wires, compacting and settling regions, and the record's own soundness check.
#include "record/body_record_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "record/body_data.h"
#include "record_fixtures.h"

namespace zilkmil::record {
namespace {

using namespace testing_fixtures;

// Runs each edit on a small in-memory body record and then checks that the record still holds
// together. Loops, shells and edges refer to faces, edges and vertices by their index in the
// body's arrays, so an edit that copies or drops an entity must keep those indices in step.
// FaceUses gives the edges and vertices a set of faces reaches, and an empty Intersection of two
// such results shows that the sets share nothing. The closing tests damage records to try
// IsWellFormed itself, and check how tags are handed out.
std::set<int> Intersection(const std::set<int>& a, const std::set<int>& b) {
  std::set<int> both;
  // set_intersection needs both inputs sorted, which std::set guarantees, and writes in ascending
  // order, so the end is the right insertion hint.
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
  return both;
}

TEST(BodyRecordEdit, LiftingAHingedFaceCopiesTheSharedEdgeAndVertices) {
  BodyData body = HingedSheet();
  int next_tag = 100;
  // Tagging comes before the lift: copies made later carry tag 0, which tells them apart from the
  // entities that were there already.
  AssignTags(body, next_tag);
  ASSERT_TRUE(IsWellFormed(body));
  ASSERT_EQ(ManifoldFaceGroups(body).size(), 1u) << "one sheet across the hinge";

  LiftFaces(body, {1});

  ASSERT_TRUE(IsWellFormed(body));
  const auto [rest_edges, rest_vertices] = FaceUses(body, {0});
  const auto [lifted_edges, lifted_vertices] = FaceUses(body, {1});
  EXPECT_TRUE(Intersection(rest_edges, lifted_edges).empty());
  EXPECT_TRUE(Intersection(rest_vertices, lifted_vertices).empty());
  const BodyCounts counts = CountEntities(body);
  EXPECT_EQ(counts.edges, 8) << "one copy of the hinge edge";
  EXPECT_EQ(counts.vertices, 8) << "copies of the hinge's two vertices";
  EXPECT_EQ(counts.shells, 2) << "the lifted face in a shell of its own";
  EXPECT_EQ(body.type, BodyType::kSheet);
  // The rest keeps its tags; the lifted side's copies are new (tag 0).
  for (int e : rest_edges) EXPECT_NE(body.edges[e].tag, 0);
  EXPECT_EQ(body.faces[1].loops[0].coedges[0].tag, 0) << "the coedge on the copied hinge";
  EXPECT_NE(body.faces[1].loops[0].coedges[1].tag, 0) << "coedges on its own edges keep theirs";
  EXPECT_EQ(ManifoldFaceGroups(body).size(), 2u);
}

TEST(BodyRecordEdit, LiftingOneFaceOfASolidOpensIt) {
  BodyData body = Tetrahedron();
  ASSERT_TRUE(IsWellFormed(body));

  // Taking one face away leaves neither part closed, so no region can stay solid and the body has
  // to become a sheet.
  LiftFaces(body, {2});

  ASSERT_TRUE(IsWellFormed(body));
  EXPECT_EQ(body.type, BodyType::kSheet);
  for (const RegionData& region : body.regions) EXPECT_FALSE(region.solid);
  EXPECT_EQ(body.regions[0].shells.size(), 2u) << "the rest and the lifted face, as sheets";
  const auto [rest_edges, rest_vertices] = FaceUses(body, {0, 1, 3});
  const auto [lifted_edges, lifted_vertices] = FaceUses(body, {2});
  EXPECT_TRUE(Intersection(rest_edges, lifted_edges).empty());
  EXPECT_TRUE(Intersection(rest_vertices, lifted_vertices).empty());
}

TEST(BodyRecordEdit, LiftingAWholeSolidCopiesNothing) {
  BodyData body = Tetrahedron();

  // With every face in the lifted set no face stays behind to share an edge with, so the
  // tetrahedron keeps its 6 edges and 4 vertices.
  LiftFaces(body, {0, 1, 2, 3});

  ASSERT_TRUE(IsWellFormed(body));
  EXPECT_EQ(body.type, BodyType::kSolid);
  const BodyCounts counts = CountEntities(body);
  EXPECT_EQ(counts.edges, 6);
  EXPECT_EQ(counts.vertices, 4);
}

TEST(BodyRecordEdit, ManifoldGroupsDoNotJoinAcrossAFin) {
  // Three faces meeting on one edge (0): none of them joins another there.
  BodyData body;
  AddVertices(body, 5);
  AddEdge(body, 0, 1);
  AddEdge(body, 1, 2);
  AddEdge(body, 2, 0);
  AddEdge(body, 1, 3);
  AddEdge(body, 3, 0);
  AddEdge(body, 1, 4);
  AddEdge(body, 4, 0);
  body.faces.push_back(Face({{0, true}, {1, true}, {2, true}}));
  // Coedges must chain head to tail. Reversed, edges 0, 4 and 3 run 1 to 0, 0 to 3 and 3 to 1,
  // which closes the loop.
  body.faces.push_back(Face({{0, false}, {4, false}, {3, false}}));
  body.faces.push_back(Face({{0, true}, {5, true}, {6, true}}));
  // One shell holds all three faces, so the groups counted below come from the edges and not from
  // the shells. The -1 stands for no lone vertex.
  body.regions.emplace_back().shells.push_back(ShellData{0, {0, 1, 2}, {}, -1});
  ASSERT_TRUE(IsWellFormed(body));

  EXPECT_EQ(ManifoldFaceGroups(body).size(), 3u);

  // Without the third face the two that are left form one manifold sheet.
  CompactRecord(body, {false, false, true});
  ASSERT_TRUE(IsWellFormed(body));
  // Edge 0 now has two uses left, forward in face 0 and reversed in face 1, so the faces join
  // across it.
  EXPECT_EQ(ManifoldFaceGroups(body).size(), 1u);
}

TEST(BodyRecordEdit, CompactingDropsWhatTheDroppedFaceAloneUsed) {
  BodyData body = HingedSheet();
  int next_tag = 1;
  AssignTags(body, next_tag);
  const int hinge_tag = body.edges[1].tag;

  // The mask holds one flag per face, true to drop it. Face 1 takes along the three edges and two
  // vertices that it does not share with face 0.
  CompactRecord(body, {false, true});

  ASSERT_TRUE(IsWellFormed(body));
  const BodyCounts counts = CountEntities(body);
  EXPECT_EQ(counts.faces, 1);
  EXPECT_EQ(counts.edges, 4);
  EXPECT_EQ(counts.vertices, 4);
  EXPECT_EQ(body.edges[1].tag, hinge_tag) << "the shared edge stays, renumbered in place";
  // Compacting closes the gaps in the arrays, so the surviving indices run from 0 without holes.
  const auto [edges, vertices] = FaceUses(body, {0});
  EXPECT_EQ(edges, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(vertices, (std::set<int>{0, 1, 2, 3}));

  // Dropping the last face leaves nothing to hold a shell: the body is empty.
  CompactRecord(body, {true});
  EXPECT_EQ(body.type, BodyType::kEmpty);
  EXPECT_TRUE(body.edges.empty());
  EXPECT_TRUE(body.vertices.empty());
  // Region 0, the exterior, outlasts the last face; only its shells go.
  EXPECT_TRUE(body.regions[0].shells.empty());
}

TEST(BodyRecordEdit, SeparatedWiresShareNothingWithFaces) {
  BodyData body = HingedSheet();
  // A wire edge from a face corner (vertex 0) to a lone point, and a lone vertex on vertex 3.
  body.vertices.push_back(VertexData{0, Point3{9, 9, 9}, 0});
  // The sheet has vertices 0 to 5 and edges 0 to 6, so the new point is vertex 6 and this edge is
  // number 7, the index the wire shell names below.
  AddEdge(body, 0, 6);
  body.regions[0].shells.push_back(ShellData{0, {}, {7}, -1});
  body.regions[0].shells.push_back(ShellData{0, {}, {}, 3});
  // The shells were added by hand, so the body's type has to be worked out again; faces next to a
  // wire and a lone vertex make it general.
  SettleRegions(body);
  ASSERT_EQ(body.type, BodyType::kGeneral);

  SeparateWires(body);

  ASSERT_TRUE(IsWellFormed(body));
  const auto [face_edges, face_vertices] = FaceUses(body, {0, 1});
  // The lookups by position rely on SeparateWires keeping the shells in order: faces, wire, lone
  // vertex.
  const EdgeData& wire = body.edges[body.regions[0].shells[1].wire_edges[0]];
  EXPECT_EQ(face_vertices.count(wire.start), 0u);
  EXPECT_EQ(wire.end, 6) << "a vertex only the wire uses stays";
  EXPECT_EQ(face_vertices.count(body.regions[0].shells[2].vertex), 0u);
  // Seven vertices before, plus a copy of vertex 0 for the wire and one of vertex 3 for the lone
  // vertex shell.
  EXPECT_EQ(CountEntities(body).vertices, 9);
}

TEST(BodyRecordEdit, SettledTypeFollowsWhatTheBodyHolds) {
  struct Case {
    const char* name;
    std::function<void(BodyData&)> build;
    BodyType type;
  };
  const std::vector<Case> cases = {
      {"nothing", [](BodyData&) {}, BodyType::kEmpty},
      {"lone vertex",
       [](BodyData& b) {
         AddVertices(b, 1);
         b.regions[0].shells.push_back(ShellData{0, {}, {}, 0});
       },
       BodyType::kAcorn},
      {"wire",
       [](BodyData& b) {
         AddVertices(b, 2);
         AddEdge(b, 0, 1);
         b.regions[0].shells.push_back(ShellData{0, {}, {0}, -1});
       },
       BodyType::kWire},
      {"wire and lone vertex",
       [](BodyData& b) {
         AddVertices(b, 3);
         AddEdge(b, 0, 1);
         b.regions[0].shells.push_back(ShellData{0, {}, {0}, -1});
         b.regions[0].shells.push_back(ShellData{0, {}, {}, 2});
       },
       BodyType::kGeneral},
  };
  for (const Case& c : cases) {
    BodyData body;
    // No case expects a solid, so a type that SettleRegions left untouched would fail.
    body.type = BodyType::kSolid;
    // The builders add their shells to region 0, so it must exist before they run.
    body.regions.emplace_back();
    c.build(body);
    SettleRegions(body);
    EXPECT_EQ(body.type, c.type) << c.name;
    EXPECT_TRUE(IsWellFormed(body)) << c.name;
  }
}

TEST(BodyRecordEdit, SettlingGivesEachInnerShellOneCavity) {
  BodyData body = Tetrahedron();
  // A second, inner shell of the solid region (a cavity) made of a copy of the same faces.
  const int n = static_cast<int>(body.faces.size());
  // Here n was fixed before the loop because the vector grows inside it. The copies become faces 4
  // to 7 and still name the same edges and vertices as the originals.
  for (int f = 0; f < n; ++f) body.faces.push_back(body.faces[f]);
  body.regions[1].shells.push_back(ShellData{0, {4, 5, 6, 7}, {}, -1});
  body.regions.emplace_back();  // two surplus void regions
  body.regions.emplace_back();

  SettleRegions(body);

  ASSERT_TRUE(IsWellFormed(body));
  // The single inner shell needs one void region behind it, so only one of the two appended
  // regions is kept.
  ASSERT_EQ(body.regions.size(), 3u) << "exterior, solid, one cavity";
  EXPECT_FALSE(body.regions[2].solid);
  EXPECT_EQ(body.type, BodyType::kSolid);
}

TEST(BodyRecord, WellFormedRejectsBrokenRecords) {
  struct Case {
    const char* name;
    std::function<void(BodyData&)> damage;
  };
  const std::vector<Case> cases = {
      {"face in two shells",
       [](BodyData& b) {
         // Face 1 already belongs to the sheet's own shell, and a face may be listed in one shell
         // only.
         b.regions[0].shells.push_back(ShellData{0, {1}, {}, -1});
       }},
      {"coedge on a missing edge", [](BodyData& b) { b.faces[0].loops[0].coedges[0].edge = 7; }},
      {"edge on a missing vertex", [](BodyData& b) { b.edges[4].end = 6; }},
      {"face without surface", [](BodyData& b) { b.faces[1].surface.reset(); }},
      {"negative tolerance", [](BodyData& b) { b.vertices[2].tolerance = -1e-6; }},
      {"loop with neither coedges nor vertex",
       [](BodyData& b) { b.faces[0].loops.emplace_back(); }},
      {"shell face out of range", [](BodyData& b) { b.regions[0].shells[0].faces.push_back(2); }},
      {"solid exterior", [](BodyData& b) { b.regions[0].solid = true; }},
      {"no regions", [](BodyData& b) { b.regions.clear(); }},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh sheet that is first shown to be well formed, so a rejection can
    // come only from that damage.
    BodyData body = HingedSheet();
    ASSERT_TRUE(IsWellFormed(body));
    c.damage(body);
    EXPECT_FALSE(IsWellFormed(body)) << c.name;
  }
}

TEST(BodyRecord, AssignTagsNumbersOnlyUntaggedEntities) {
  BodyData body = HingedSheet();
  // The preset tags 7 and 8 lie below the first number to hand out, 10, so new tags cannot collide
  // with them.
  body.edges[1].tag = 7;
  body.faces[0].tag = 8;
  int next_tag = 10;

  AssignTags(body, next_tag);

  std::vector<int> tags = {body.tag};
  for (const RegionData& r : body.regions) {
    tags.push_back(r.tag);
    for (const ShellData& s : r.shells) tags.push_back(s.tag);
  }
  for (const FaceData& f : body.faces) {
    tags.push_back(f.tag);
    for (const LoopData& l : f.loops) {
      tags.push_back(l.tag);
      for (const CoedgeData& c : l.coedges) tags.push_back(c.tag);
    }
  }
  for (const EdgeData& e : body.edges) tags.push_back(e.tag);
  for (const VertexData& v : body.vertices) tags.push_back(v.tag);
  EXPECT_EQ(body.edges[1].tag, 7);
  EXPECT_EQ(body.faces[0].tag, 8);
  EXPECT_EQ(std::set<int>(tags.begin(), tags.end()).size(), tags.size()) << "no tag twice";
  EXPECT_EQ(std::count(tags.begin(), tags.end(), 0), 0);
  // The counter is advanced in the caller's variable, once per entity numbered; the two preset
  // ones use up no number.
  EXPECT_EQ(next_tag, 10 + static_cast<int>(tags.size()) - 2);
}

}  // namespace
}  // namespace zilkmil::record
