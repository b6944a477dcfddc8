// The scripted source: bodies of every form (solid, sheet, faces only, wires, acorns) and free
// geometry walked through the framework's interfaces, the geometry they report, and the attributes
// and layers of the toolkit and the plain attribute exporters.
#include "zilktest/scripted_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "zilktest/brep_walk.h"

namespace {

using zilktest::SourceColour;
using zilktest::SourceDescription;
using zilktest::SourceEntity;
using zilktest::SourceKind;

ZILKIdentifier ScrId(SourceKind kind, int index) {
  return ZILKIdentifier(zilktest::SourceEntityPointer(kind, index), "", nullptr, "");
}

// Body 0 the box; body 1 a sheet of one triangle; body 2 a cylinder face in no shell; body 3 a
// wire of two edges and an acorn of one vertex. Two free points, one free curve, three free
// surfaces.
SourceDescription ScrMixed() {
  SourceDescription d = zilktest::BoxDescription(2, 3, 4);
  zilktest::SourceBody sheet;
  sheet.vertices = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}};
  sheet.shells.push_back({{zilktest::SourceFace{{0, 1, 2}, {}, true, {}}}, {}});
  d.bodies.push_back(sheet);
  zilktest::SourceBody faces;
  faces.vertices = {{1, 0, 0}, {1, 0, 1}, {0, 1, 1}, {0, 1, 0}};
  zilktest::SourceFace side;
  side.loop = {0, 3, 2, 1};
  side.surface.kind = ZILKGeometryExporter::ZILKSurfaceCylinder;
  side.surface.axis = {0, 0, 1};
  side.surface.reference = {1, 0, 0};
  side.surface.radius = 1;
  faces.faces.push_back(side);
  d.bodies.push_back(faces);
  zilktest::SourceBody wire;
  wire.vertices = {{0, 0, 9}, {1, 0, 9}, {1, 1, 9}, {5, 5, 5}};
  wire.wires = {{0, 1, 2}};
  wire.acorns = {{3}};
  d.bodies.push_back(wire);
  d.freePoints.resize(2);
  d.freeCurves.resize(1);
  d.freeSurfaces.resize(3);
  return d;
}

TEST(ScriptedSourceTest, EveryBodyFormWalksThroughTheFrameworksQueries) {
  const SourceDescription d = ScrMixed();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter x(&document, d);
  int n = -1;
  ASSERT_TRUE(x.GetNumberOfBodies(n).IsSuccess());
  ASSERT_EQ(n, 4);

  struct Case {
    int body;
    int lumps;
    std::optional<int> shells;  // none: the body's shell questions fail (a solid)
    int faces, wires, acorns;
  };
  const Case cases[] = {
      {0, 1, std::nullopt, 0, 0, 0},
      {1, 0, 1, 0, 0, 0},
      {2, 0, 0, 1, 0, 0},
      {3, 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ZILKIdentifier body;
    ASSERT_TRUE(x.GetBodyAt(c.body, body).IsSuccess());
    EXPECT_EQ(body.GetEntityValue(), SourceEntity(SourceKind::kBody, c.body));
    EXPECT_TRUE(x.GetNumberOfLumpsFromBody(body, n).IsSuccess());
    EXPECT_EQ(n, c.lumps);
    n = -1;
    EXPECT_EQ(x.GetNumberOfShellsFromBody(body, n).IsSuccess(), c.shells.has_value());
    if (c.shells) {
      EXPECT_EQ(n, *c.shells);
    }
    EXPECT_TRUE(x.GetNumberOfFacesFromBody(body, n).IsSuccess());
    EXPECT_EQ(n, c.faces);
    EXPECT_TRUE(x.GetNumberOfWiresFromBody(body, n).IsSuccess());
    EXPECT_EQ(n, c.wires);
    EXPECT_TRUE(x.GetNumberOfAcornsFromBody(body, n).IsSuccess());
    EXPECT_EQ(n, c.acorns);
    EXPECT_EQ(x.IsWireBody(body), c.wires > 0);
    EXPECT_EQ(x.IsAcornBody(body), c.acorns > 0);
  }
  ZILKIdentifier none;
  EXPECT_TRUE(x.GetBodyAt(4, none).IsFailure());

  // The solid through the shared walker (lumps down): one closed shell of six faces, every
  // coedge with its partner. The sheet's shell is open along the triangle's three edges.
  const brep_walk::Walk w = brep_walk::WalkExporter(x);
  ASSERT_TRUE(w.result.IsSuccess());
  EXPECT_EQ(w.faces.size(), 6u);
  EXPECT_EQ(w.edges.size(), 12u);
  EXPECT_EQ(w.vertices.size(), 8u);
  EXPECT_TRUE(w.openShells.empty());
  for (const brep_walk::Face& face : w.faces) {
    for (const brep_walk::Coedge& c : face.loops[0]) EXPECT_NE(c.partner, 0u);
  }
  bool open = false;
  ASSERT_TRUE(x.IsShellOpen(ScrId(SourceKind::kShell, 1), open).IsSuccess());
  EXPECT_TRUE(open);
  ASSERT_TRUE(x.IsShellOpen(ScrId(SourceKind::kShell, 0), open).IsSuccess());
  EXPECT_FALSE(open);

  // The wire's two edges run on, sharing vertex 1 of its body (vertex 8 + 4 + 1 overall).
  ZILKIdentifier wire, edge, end, start;
  ASSERT_TRUE(x.GetWireFromBodyAt(ScrId(SourceKind::kBody, 3), 0, wire).IsSuccess());
  ASSERT_TRUE(x.GetNumberOfEdgesFromWire(wire, n).IsSuccess());
  ASSERT_EQ(n, 2);
  int i = 0;
  ASSERT_TRUE(x.GetEdgeFromWireAt(wire, i, edge).IsSuccess());
  ASSERT_TRUE(x.GetEdgeEndVertex(edge, end).IsSuccess());
  i = 1;
  ASSERT_TRUE(x.GetEdgeFromWireAt(wire, i, edge).IsSuccess());
  ASSERT_TRUE(x.GetEdgeStartVertex(edge, start).IsSuccess());
  EXPECT_EQ(end, start);
  EXPECT_EQ(start.GetEntityValue(), SourceEntity(SourceKind::kVertex, 8 + 3 + 4 + 1));
  ZILKIdentifier acorn, lone;
  ASSERT_TRUE(x.GetAcornFromBodyAt(ScrId(SourceKind::kBody, 3), 0, acorn).IsSuccess());
  ASSERT_TRUE(x.GetVertexFromAcornAt(acorn, i = 0, lone).IsSuccess());
  EXPECT_EQ(lone.GetEntityValue(), SourceEntity(SourceKind::kVertex, 8 + 3 + 4 + 3));
}

TEST(ScriptedSourceTest, GeometryOfFacesAndFreeEntities) {
  const SourceDescription d = ScrMixed();
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter x(&document, d);
  ZILKIdentifier surface;
  int kind = 0;

  // The triangle's plane is the one through its vertices: normal +z at height 5.
  ASSERT_TRUE(x.GetFaceSurface(ScrId(SourceKind::kFace, 6), surface).IsSuccess());
  ASSERT_TRUE(x.GetSurfaceType(surface, kind).IsSuccess());
  EXPECT_EQ(kind, ZILKGeometryExporter::ZILKSurfacePlane);
  double origin[3], direction[3], normal[3];
  ASSERT_TRUE(x.GetPlanarSurfaceData(surface, origin, direction, normal).IsSuccess());
  EXPECT_NEAR(normal[2], 1, 1e-12);
  EXPECT_NEAR(origin[2], 5, 1e-12);
  EXPECT_NEAR(direction[0], 1, 1e-12);

  // The cylinder face reports its cylinder.
  ASSERT_TRUE(x.GetFaceSurface(ScrId(SourceKind::kFace, 7), surface).IsSuccess());
  ASSERT_TRUE(x.GetSurfaceType(surface, kind).IsSuccess());
  EXPECT_EQ(kind, ZILKGeometryExporter::ZILKSurfaceCylinder);
  double radius = 0, semiAngle = -1, cone = -1, axis[3];
  ASSERT_TRUE(x.GetConicalSurfaceData(surface, radius, semiAngle, cone, origin, direction, axis)
                  .IsSuccess());
  EXPECT_EQ(radius, 1);
  EXPECT_EQ(cone, 0);
  EXPECT_EQ(axis[2], 1);
  EXPECT_TRUE(x.GetPlanarSurfaceData(surface, origin, direction, normal).IsFailure());

  // Free geometry: counts, then each kind read through the geometry exporter.
  int n = -1;
  ASSERT_TRUE(x.GetNumberOfFreeSurfaces(n).IsSuccess());
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(x.GetFreeSurfaceAt(2, surface).IsSuccess());
  ASSERT_TRUE(x.GetPlanarSurfaceData(surface, origin, direction, normal).IsSuccess());
  EXPECT_EQ(origin[2], 2);
  EXPECT_TRUE(x.GetFreeSurfaceAt(3, surface).IsFailure());
  ZILKIdentifier curve, point;
  ASSERT_TRUE(x.GetNumberOfFreeCurves(n).IsSuccess());
  EXPECT_EQ(n, 1);
  ASSERT_TRUE(x.GetFreeCurveAt(0, curve).IsSuccess());
  double low = -1, high = -1;
  ASSERT_TRUE(x.GetCurveDomain(curve, low, high).IsSuccess());
  EXPECT_EQ(high - low, 1);
  ASSERT_TRUE(x.GetNumberOfFreePoints(n).IsSuccess());
  EXPECT_EQ(n, 2);
  ASSERT_TRUE(x.GetFreePointAt(1, point).IsSuccess());
  double px = -1, py = -1, pz = -1;
  ASSERT_TRUE(x.GetCartesianPointData(point, px, py, pz).IsSuccess());
  EXPECT_EQ(px, 1);
  EXPECT_EQ(py, 0);
}

// The attributes of a face on layer 7, of a face naming its own layer details, of the body and
// of a free curve, through the toolkit's exporter; layers by number.
TEST(ScriptedSourceTest, AttributesAndLayersAnswerWhatTheDescriptionSets) {
  SourceDescription d = ScrMixed();
  zilktest::SourceShell& shell = d.bodies[0].lumps[0].shells[0];
  shell.faces[0].attributes.layer = 7;
  shell.faces[1].attributes.layer = 7;
  shell.faces[1].attributes.layerName = "Own";
  shell.faces[1].attributes.layerState = false;
  d.bodies[0].attributes.name = "Block";
  d.bodies[0].attributes.colour = SourceColour{1, 0, 0, 1};
  d.freeCurves[0].layer = 3;
  d.layers[7] = {"Walls", SourceColour{0, 1, 0, 1}, true};
  zilktest::ScriptedSourceDocument document(d);
  zilktest::ScriptedSourceExporter x(&document, d);
  ZILKAttributeExporter* plain = nullptr;
  ASSERT_TRUE(x.GetAttributeExporter(plain).IsSuccess());
  ASSERT_TRUE(plain->IsVantorExporter());
  auto* a = dynamic_cast<ZILKKTRAttributeExporter*>(plain);
  ASSERT_NE(a, nullptr);

  struct Case {
    ZILKIdentifier entity;
    std::optional<int> layer;
    std::optional<std::string> layerName;
    std::optional<bool> state;
  };
  const Case cases[] = {
      {ScrId(SourceKind::kFace, 0), 7, "Walls", true},
      {ScrId(SourceKind::kFace, 1), 7, "Own", false},
      {ScrId(SourceKind::kFace, 2), std::nullopt, std::nullopt, std::nullopt},
      // The free curve follows the edges: the box's 12, the triangle's 3, the cylinder face's 4
      // and the wire's 2.
      {ScrId(SourceKind::kCurve, 12 + 3 + 4 + 2), 3, std::nullopt, std::nullopt},
      {ZILKIdentifier(), std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity.GetEntityValue());
    int layer = -5;
    EXPECT_EQ(a->GetLayer(c.entity, layer).IsSuccess(), c.layer.has_value());
    EXPECT_EQ(layer, c.layer.value_or(-5));
    ZILKString name;
    EXPECT_EQ(a->GetLayerName(c.entity, name).IsSuccess(), c.layerName.has_value());
    EXPECT_EQ(name.ToUTF8(), c.layerName.value_or(""));
    bool state = false;
    const ZILPResult r = a->GetLayerState(c.entity, state);
    EXPECT_EQ(r.IsSuccess(), c.state.has_value());
    if (c.state) {
      EXPECT_EQ(state, *c.state);
    } else {
      EXPECT_EQ(r.Code(), zilk_result::kNullArgument);
    }
  }
  double rgba[4] = {7, 7, 7, 7};
  ASSERT_TRUE(a->GetLayerColor(7, rgba).IsSuccess());
  EXPECT_EQ(rgba[1], 1);
  EXPECT_TRUE(a->GetLayerColor(8, rgba).IsFailure());
  ZILKString name;
  ASSERT_TRUE(a->GetName(ScrId(SourceKind::kBody, 0), name).IsSuccess());
  EXPECT_EQ(name, ZILKString("Block"));
  ASSERT_TRUE(a->GetColor(ScrId(SourceKind::kBody, 0), rgba).IsSuccess());
  EXPECT_EQ(rgba[0], 1);

  // The plain variant: numbers, names and colours, no toolkit questions.
  d.toolkitAttributes = false;
  zilktest::ScriptedSourceExporter y(&document, d);
  ASSERT_TRUE(y.GetAttributeExporter(plain).IsSuccess());
  EXPECT_FALSE(plain->IsVantorExporter());
  EXPECT_EQ(dynamic_cast<ZILKKTRAttributeExporter*>(plain), nullptr);
  int layer = -1;
  ASSERT_TRUE(plain->GetLayer(ScrId(SourceKind::kFace, 0), layer).IsSuccess());
  EXPECT_EQ(layer, 7);
  ASSERT_TRUE(plain->GetName(ScrId(SourceKind::kBody, 0), name).IsSuccess());
}

}  // namespace
