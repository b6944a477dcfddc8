// Small body records built by hand for the record's tests: no engine is linked, so geometry is
// an opaque stand-in that the record never looks into.
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "record/body_data.h"

namespace zilkmil::record::testing_fixtures {

// A non-null surface reference that owns nothing: the record only tests it for presence.
inline SurfaceRef StandInSurface() {
  static const int anchor = 0;
  return SurfaceRef(std::shared_ptr<const void>(),
                    reinterpret_cast<const occt::SurfaceGeom*>(&anchor));
}

inline FaceData Face(const std::vector<std::pair<int, bool>>& coedges) {
  FaceData face;
  face.surface = StandInSurface();
  LoopData& loop = face.loops.emplace_back();
  for (const auto& [edge, forward] : coedges) {
    CoedgeData& c = loop.coedges.emplace_back();
    c.edge = edge;
    c.forward = forward;
  }
  return face;
}

inline void AddVertices(BodyData& body, int n) {
  for (int i = 0; i < n; ++i) body.vertices.push_back(VertexData{0, Point3{double(i), 0, 0}, 0});
}

inline void AddEdge(BodyData& body, int start, int end) {
  EdgeData& e = body.edges.emplace_back();
  e.start = start;
  e.end = end;
}

// Two square sheet faces hinged on one edge (edge 1, vertices 1 and 2), in one shell of the
// exterior region. Face 0: edges 0-3; face 1: edge 1 reversed, then edges 4-6.
inline BodyData HingedSheet() {
  BodyData body;
  body.type = BodyType::kSheet;
  AddVertices(body, 6);
  AddEdge(body, 0, 1);
  AddEdge(body, 1, 2);
  AddEdge(body, 2, 3);
  AddEdge(body, 3, 0);
  AddEdge(body, 1, 4);
  AddEdge(body, 4, 5);
  AddEdge(body, 5, 2);
  body.faces.push_back(Face({{0, true}, {1, true}, {2, true}, {3, true}}));
  body.faces.push_back(Face({{1, false}, {4, true}, {5, true}, {6, true}}));
  RegionData& exterior = body.regions.emplace_back();
  exterior.shells.push_back(ShellData{0, {0, 1}, {}, -1});
  return body;
}

// A closed tetrahedron bounding one solid region: vertices 0-3, edges 0-5, faces 0-3.
inline BodyData Tetrahedron() {
  BodyData body;
  body.type = BodyType::kSolid;
  AddVertices(body, 4);
  AddEdge(body, 0, 1);  // 0
  AddEdge(body, 1, 2);  // 1
  AddEdge(body, 2, 0);  // 2
  AddEdge(body, 0, 3);  // 3
  AddEdge(body, 1, 3);  // 4
  AddEdge(body, 2, 3);  // 5
  body.faces.push_back(Face({{2, false}, {1, false}, {0, false}}));
  body.faces.push_back(Face({{0, true}, {4, true}, {3, false}}));
  body.faces.push_back(Face({{1, true}, {5, true}, {4, false}}));
  body.faces.push_back(Face({{2, true}, {3, true}, {5, false}}));
  body.regions.emplace_back();
  RegionData& solid = body.regions.emplace_back();
  solid.solid = true;
  solid.shells.push_back(ShellData{0, {0, 1, 2, 3}, {}, -1});
  return body;
}

// The edges and vertices a set of faces uses.
inline std::pair<std::set<int>, std::set<int>> FaceUses(const BodyData& body,
                                                        const std::vector<int>& faces) {
  std::set<int> edges, vertices;
  for (int f : faces)
    for (const LoopData& loop : body.faces[f].loops)
      for (const CoedgeData& c : loop.coedges) {
        edges.insert(c.edge);
        vertices.insert(body.edges[c.edge].start);
        vertices.insert(body.edges[c.edge].end);
      }
  return {edges, vertices};
}

}  // namespace zilkmil::record::testing_fixtures
