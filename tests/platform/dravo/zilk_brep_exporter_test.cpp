// The B-rep exporter bases, read through a small source connector (a box) the way importers read
// a real one: topology, geometry, orientations, the base's derived answers and colours.
#include <gtest/gtest.h>

#include <cmath>

#include "box_source_exporter.h"
#include "zilktest/brep_walk.h"

namespace {

using brep_walk::Point;

Point Sub(const Point& a, const Point& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const Point& a, const Point& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Right-handed: x cross y gives z. The sign of the loop areas below depends on this order of
// operands.
Point Cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Each test gets a fresh document and exporter. Both are given the same sizes, and the three
// differ from one another so that mixed-up axes change the results.
class BoxExportTest : public ::testing::Test {
 protected:
  box_source::BoxSourceDocument document{2, 3, 4};
  box_source::BoxSourceExporter exporter{&document, 2, 3, 4};
};

TEST_F(BoxExportTest, WalkFindsAClosedManifoldBox) {
  const brep_walk::Walk w = brep_walk::WalkExporter(exporter);
  ASSERT_TRUE(w.result.IsSuccess()) << std::hex << w.result.Code();
  EXPECT_EQ(w.bodies, 1);
  EXPECT_EQ(w.lumps, 1);
  EXPECT_EQ(w.volumes, 1);  // the base: a lump is its one volume
  EXPECT_EQ(w.shells, 1);
  // Asserted rather than expected, because the later checks mean little if faces are missing. Each
  // edge and vertex is shared by several faces, so 12 and 8 hold only if the walk merges them by
  // entity.
  ASSERT_EQ(w.faces.size(), 6u);
  EXPECT_EQ(w.edges.size(), 12u);
  EXPECT_EQ(w.vertices.size(), 8u);
  // Euler: V - E + F = 2 for one closed shell of genus 0.
  EXPECT_EQ(int(w.vertices.size()) - int(w.edges.size()) + int(w.faces.size()), 2);
  EXPECT_TRUE(w.openShells.empty());

  // Every coedge has a partner (found by the base) on the same edge, running the other way.
  std::map<uintptr_t, brep_walk::Coedge> coedges;
  for (const auto& face : w.faces)
    for (const auto& loop : face.loops)
      for (const auto& c : loop) coedges[c.self] = c;
  // Six faces with four coedges each, or equally twelve edges with two each. A coedge number used
  // twice would overwrite an entry of the map and lower the count.
  ASSERT_EQ(coedges.size(), 24u);
  // Partners must point at each other, and their opposite directions along the shared edge are
  // what makes neighbouring faces agree on which side is outside.
  for (const auto& [self, c] : coedges) {
    ASSERT_TRUE(coedges.count(c.partner)) << "coedge " << self << " has no partner";
    const brep_walk::Coedge& p = coedges.at(c.partner);
    EXPECT_EQ(p.partner, self);
    EXPECT_EQ(p.edge, c.edge);
    EXPECT_NE(p.forward, c.forward);
  }
}

TEST_F(BoxExportTest, GeometryAgreesWithTopology) {
  const brep_walk::Walk w = brep_walk::WalkExporter(exporter);
  ASSERT_TRUE(w.result.IsSuccess());
  // Each edge's line starts at its start vertex and reaches its end vertex at its high parameter.
  for (const auto& [id, e] : w.edges) {
    const Point& s = w.vertices.at(e.start);
    const Point& t = w.vertices.at(e.end);
    // The line is evaluated as point + parameter * direction. With a unit direction, an edge of
    // length 3 would have a high parameter of 3.
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(e.linePoint[i], s[i], 1e-12);
      EXPECT_NEAR(e.linePoint[i] + e.high * e.lineDirection[i], t[i], 1e-12);
    }
    EXPECT_DOUBLE_EQ(e.low, 0.0);
  }
  // Loops are closed chains lying in their face's plane, anticlockwise about the outward
  // normal; the faces enclose the box's volume (divergence theorem) and its area.
  double area = 0, volume = 0;
  for (const auto& face : w.faces) {
    ASSERT_EQ(face.loops.size(), 1u);
    const auto& loop = face.loops[0];
    // Sums the cross products of successive corners. For a closed planar loop, half of this sum
    // dotted with the unit normal is the signed area, wherever the origin lies.
    Point newell{0, 0, 0};
    for (size_t k = 0; k < loop.size(); ++k) {
      const auto& c = loop[k];
      const auto& next = loop[(k + 1) % loop.size()];
      const brep_walk::Edge& e = w.edges.at(c.edge);
      // A coedge running against its edge ends at the edge's start vertex. The modulo above pairs
      // the last coedge with the first, so the closing step is checked too.
      EXPECT_EQ(c.forward ? e.end : e.start, brep_walk::CoedgeStart(w, next)) << "loop not closed";
      const Point& a = w.vertices.at(brep_walk::CoedgeStart(w, c));
      const Point& b = w.vertices.at(brep_walk::CoedgeStart(w, next));
      EXPECT_NEAR(Dot(Sub(a, face.origin), face.normal), 0.0, 1e-12);
      const Point cr = Cross(a, b);
      for (int i = 0; i < 3; ++i) newell[i] += cr[i];
    }
    // Positive when the loop runs anticlockwise about the normal; a reversed loop gives the same
    // size with a minus sign.
    const double faceArea = 0.5 * Dot(newell, face.normal);
    EXPECT_GT(faceArea, 0.0) << "loop turns clockwise about the face normal";
    area += faceArea;
    // Each face adds the signed volume of the pyramid from the origin to it: area times plane
    // distance over 3. With a corner of the box at the origin, three faces add 0 and the others 6
    // * 4 / 3, 12 * 2 / 3 and 8 * 3 / 3, which is 8 each and 24 together.
    volume += faceArea * Dot(face.origin, face.normal) / 3.0;
  }
  EXPECT_NEAR(area, 2 * (2 * 3 + 3 * 4 + 4 * 2), 1e-9);
  EXPECT_NEAR(volume, 2 * 3 * 4, 1e-9);
}

TEST_F(BoxExportTest, BaseAnswersForWhatTheBoxDoesNotOffer) {
  ZILKIdentifier body;
  ASSERT_TRUE(exporter.GetBodyAt(0, body).IsSuccess());
  int n = -1;
  // Free geometry, wires, acorns and faces straight under the body: none offered.
  for (auto count :
       {&ZILKBRepExporter::GetNumberOfFreeSurfaces, &ZILKBRepExporter::GetNumberOfFreeCurves,
        &ZILKBRepExporter::GetNumberOfFreePoints}) {
    // Reset before each call, so that the 0 must have been written by that call and is not left
    // from the one before.
    n = -1;
    EXPECT_TRUE((exporter.*count)(n).IsSuccess());
    EXPECT_EQ(n, 0);
  }
  for (auto count :
       {&ZILKBRepExporter::GetNumberOfWiresFromBody, &ZILKBRepExporter::GetNumberOfAcornsFromBody,
        &ZILKBRepExporter::GetNumberOfFacesFromBody}) {
    n = -1;
    EXPECT_TRUE((exporter.*count)(body, n).IsSuccess());
    EXPECT_EQ(n, 0);
    // An empty identifier is refused, unlike a real body that simply has none of these.
    EXPECT_TRUE((exporter.*count)(ZILKIdentifier(), n).IsFailure());
  }
  ZILKIdentifier out;
  EXPECT_TRUE(exporter.GetFreeCurveAt(0, out).IsFailure());
  EXPECT_FALSE(exporter.IsWireBody(body));
  EXPECT_FALSE(exporter.IsAcornBody(body));
  // These questions answer with a bool and have no result code, so an empty identifier can only
  // read as false.
  EXPECT_FALSE(exporter.IsWireBody(ZILKIdentifier()));
  EXPECT_TRUE(exporter.IsSupplyingCorrectOrientations());
  EXPECT_EQ(exporter.GetType(), ZILKRepType("BRep"));
  EXPECT_TRUE(exporter.IsExporter());

  // Volumes: the lump itself, typed as a volume; only index 0.
  ZILKIdentifier lump, volume;
  ASSERT_TRUE(exporter.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
  ASSERT_TRUE(exporter.GetVolumeFromLumpAt(lump, 0, volume).IsSuccess());
  EXPECT_EQ(volume, lump);
  EXPECT_STREQ(volume.GetType(), "ZILKBRepTypeVolume");
  EXPECT_TRUE(exporter.GetVolumeFromLumpAt(lump, 1, volume).IsFailure());

  // What the base cannot know is said so, not made up.
  ZILKIdentifier face;
  int zero = 0;
  ZILKIdentifier loop;
  double u[2], v[2];
  bool flag = false;
  double tolerance = 0;
  ASSERT_TRUE(
      exporter
          .GetFaceFromShellAt(
              ZILKIdentifier(box_source::Entity(box_source::kShell), "", nullptr, ""), 0, face)
          .IsSuccess());
  ASSERT_TRUE(exporter.GetLoopFromFaceAt(face, zero, loop).IsSuccess());
  EXPECT_EQ(exporter.GetFaceSpan(face, u, v).Code(), zilk_result::kNotImplemented);
  // The face stands in for a coedge here and for a vertex in the next check; the base answers that
  // it is not implemented all the same.
  EXPECT_EQ(exporter.GetCoedgePCurve(face, out).Code(), zilk_result::kNotImplemented);
  EXPECT_EQ(exporter.IsVertexExact(face, flag, tolerance).Code(), zilk_result::kNotImplemented);
  EXPECT_EQ(exporter.Copy(body, out).Code(), zilk_result::kNotImplemented);
  EXPECT_TRUE(exporter.IsLoopDegenerate(loop, flag).IsSuccess());
  EXPECT_FALSE(flag);
  EXPECT_TRUE(exporter.GetFaceShellOrientation(face, flag).IsSuccess());
  EXPECT_TRUE(flag);
}

TEST_F(BoxExportTest, AttributesThroughTheAttributeExporter) {
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(exporter.GetAttributeExporter(attributes).IsSuccess());
  ASSERT_NE(attributes, nullptr);
  EXPECT_TRUE(attributes->IsVantorExporter());
  struct Case {
    uintptr_t entity;
    bool coloured;
    double rgba[4];
  };
  // Face 0 belongs to the red body and still reports no colour: a face does not take on its body's
  // colour here.
  const Case cases[] = {
      {box_source::kBody, true, {1, 0, 0, 1}},
      {box_source::kFace + 1, true, {0, 0, 1, 1}},
      {box_source::kFace + 0, false, {7, 7, 7, 7}},
      {box_source::kEdge, false, {7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    // The sevens are a marker outside the colours used. Where no colour is found, the array must
    // come back untouched.
    double rgba[4] = {7, 7, 7, 7};
    const ZILKIdentifier id(box_source::Entity(c.entity), "", nullptr, "");
    EXPECT_EQ(attributes->GetColor(id, rgba).IsSuccess(), c.coloured) << c.entity;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rgba[i], c.rgba[i]) << c.entity;
  }
  ZILKString name;
  EXPECT_TRUE(
      attributes
          ->GetName(ZILKIdentifier(box_source::Entity(box_source::kBody), "", nullptr, ""), name)
          .IsSuccess());
  EXPECT_EQ(name, ZILKString("Box"));
  int layer = -5;
  EXPECT_EQ(attributes->GetLayer(ZILKIdentifier(), layer).Code(), zilk_result::kNullArgument);
  EXPECT_EQ(layer, -5);
}

// The box without its top face: the shell is open along the four edges the top face shared.
class OpenBoxExporter : public box_source::BoxSourceExporter {
 public:
  using BoxSourceExporter::BoxSourceExporter;
  // Faces are asked for by index, so reporting 5 hides the last one, index 5. A failure of the
  // base, as for a wrong shell, is passed on with its count unchanged.
  ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& s, int& n) override {
    const ZILPResult r = BoxSourceExporter::GetNumberOfFacesFromShell(s, n);
    if (r.IsSuccess()) n = 5;
    return r;
  }
  // Coedges of the removed face (the last face, coedges 20..23) no longer sit on their edges.
  ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& e, int& n) override {
    n = 0;
    for (int i = 0; i < 2; ++i) {
      ZILKIdentifier c;
      if (Remaining(e, i, c)) ++n;
    }
    return zilk_result::kSuccess;
  }
  // Indexes the remaining coedges, not the stored ones: if the first coedge of an edge is 21 and
  // the second is 3, index 0 yields 3. seen advances only when Remaining holds, because && stops
  // before it. This must agree with GetNumberOfCoedgesFromEdge.
  ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& e, int& index, ZILKIdentifier& c) override {
    for (int i = 0, seen = 0; i < 2; ++i) {
      if (Remaining(e, i, c) && seen++ == index) return zilk_result::kSuccess;
    }
    return zilk_result::kFailure;
  }

 private:
  // Fills c even when the answer is false, so callers may use c only after true. Coedges 0 to 19
  // belong to the five faces that are kept.
  bool Remaining(const ZILKIdentifier& e, int i, ZILKIdentifier& c) {
    return BoxSourceExporter::GetCoedgeFromEdgeAt(e, i, c).IsSuccess() &&
           box_source::IndexOf(c, box_source::kCoedge, 20) >= 0;
  }
};

TEST(OpenShellTest, BaseFindsTheMissingPartners) {
  box_source::BoxSourceDocument document;
  OpenBoxExporter exporter(&document, 1, 1, 1);
  const brep_walk::Walk w = brep_walk::WalkExporter(exporter);
  ASSERT_TRUE(w.result.IsSuccess());
  EXPECT_EQ(w.faces.size(), 5u);
  EXPECT_EQ(w.openShells.size(), 1u);
  int laminar = 0;
  // A partner of 0 marks a coedge that has none. Each of the four open edges has one coedge left,
  // which gives 4.
  for (const auto& face : w.faces)
    for (const auto& c : face.loops[0]) laminar += c.partner == 0;
  EXPECT_EQ(laminar, 4);
}

// Records every release so that the face helper can be checked kind by kind.
class ReleaseRecorder : public box_source::BoxSourceExporter {
 public:
  using BoxSourceExporter::BoxSourceExporter;
  // Only records and does not pass the call on. Because a set holds the numbers, an entity
  // released twice counts once.
  ZILPResult ReleaseGeometry(const ZILKIdentifier& entity, int kind) override {
    released[kind].insert(entity.GetEntityValue());
    return zilk_result::kSuccess;
  }
  std::map<int, std::set<uintptr_t>> released;
};

TEST(ReleaseGeometryOfFaceTest, ReleasesTheKindAskedForOnly) {
  box_source::BoxSourceDocument document;
  const ZILKIdentifier face(box_source::Entity(box_source::kFace + 2), "", nullptr, "");
  struct Case {
    int kind;
    size_t entities;
  };
  // A box face has one loop with four coedges, four edges and four vertices, so each kind should
  // release either the face alone or four entities.
  for (const Case c : {Case{4, 1}, Case{2, 4}, Case{1, 4}, Case{0, 4}}) {
    // A new recorder for each case keeps the releases of one kind out of the next.
    ReleaseRecorder exporter(&document, 1, 1, 1);
    EXPECT_TRUE(ZILKBRepExporterUtils::ReleaseGeometryOfFace(&exporter, face, c.kind).IsSuccess());
    // Must come before the lookup by kind below, since operator[] adds an empty entry for a kind
    // that was never released and would change the size.
    ASSERT_EQ(exporter.released.size(), 1u) << c.kind;
    EXPECT_EQ(exporter.released[c.kind].size(), c.entities) << c.kind;
  }
  ReleaseRecorder exporter(&document, 1, 1, 1);
  EXPECT_EQ(ZILKBRepExporterUtils::ReleaseGeometryOfFace(&exporter, face, 3).Code(),
            zilk_result::kInvalidValue);
  EXPECT_EQ(ZILKBRepExporterUtils::ReleaseGeometryOfFace(nullptr, face, 4).Code(),
            zilk_result::kNullArgument);
  // Both refused calls must have released nothing, so the arguments are checked before any
  // release.
  EXPECT_TRUE(exporter.released.empty());
}

}  // namespace
