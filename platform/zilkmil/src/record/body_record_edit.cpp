// Record-level topology edits (no engine call).
#include "record/body_record_edit.h"

#include <algorithm>
#include <numeric>

namespace zilkmil {
namespace record {
namespace {

// Which side uses an edge or vertex: bit 1 the rest, bit 2 the lifted faces.
constexpr int kRest = 1;
// Both bits together, 1 | 2 = 3, mark an edge or vertex that has to be copied.
constexpr int kLifted = 2;

// ORs `side` into the masks, so calls for different faces add up in any order. The masks must
// already be as long as the body's edge and vertex vectors, and coedge edge indices must be in
// range, since they are used unchecked.
void MarkFaceUses(const BodyData& body, int f, int side, std::vector<int>& edge_use,
                  std::vector<int>& vertex_use) {
  for (const LoopData& loop : body.faces[f].loops) {
    if (loop.vertex >= 0) vertex_use[loop.vertex] |= side;
    for (const CoedgeData& c : loop.coedges) {
      edge_use[c.edge] |= side;
      const EdgeData& e = body.edges[c.edge];
      if (e.start >= 0) vertex_use[e.start] |= side;
      if (e.end >= 0) vertex_use[e.end] |= side;
    }
  }
}

}  // namespace

// Works in three passes: mark who uses each edge and vertex, copy what both sides use and repoint
// the lifted faces, then sort the shells into regions. Face indices must be valid; a repeated one
// just sets its flag again. Faces keep their index and tag throughout.
void LiftFaces(BodyData& body, const std::vector<int>& faces) {
  const int nf = static_cast<int>(body.faces.size());
  std::vector<bool> lifted(nf, false);
  for (int f : faces) lifted[f] = true;
  std::vector<int> edge_use(body.edges.size(), 0), vertex_use(body.vertices.size(), 0);
  for (int f = 0; f < nf; ++f)
    MarkFaceUses(body, f, lifted[f] ? kLifted : kRest, edge_use, vertex_use);
  // Wires and lone vertices count as the rest, so a lifted face that touches a wire gets its own
  // copy of the shared vertex or edge.
  for (const RegionData& r : body.regions)
    for (const ShellData& s : r.shells) {
      for (int e : s.wire_edges) {
        edge_use[e] |= kRest;
        const EdgeData& ed = body.edges[e];
        if (ed.start >= 0) vertex_use[ed.start] |= kRest;
        if (ed.end >= 0) vertex_use[ed.end] |= kRest;
      }
      if (s.vertex >= 0) vertex_use[s.vertex] |= kRest;
    }
  // Copies for the lifted side of everything both sides use.
  std::vector<int> vertex_copy(body.vertices.size(), -1), edge_copy(body.edges.size(), -1);
  // The bound is the original vertex count, so the copies appended here are not visited
  // themselves.
  for (size_t v = 0; v < vertex_use.size(); ++v) {
    if (vertex_use[v] != (kRest | kLifted)) continue;
    VertexData copy = body.vertices[v];
    copy.tag = 0;
    vertex_copy[v] = static_cast<int>(body.vertices.size());
    body.vertices.push_back(copy);
  }
  // Maps an original vertex index to its copy, and leaves -1 and unshared vertices as they are.
  auto lifted_vertex = [&](int v) { return v >= 0 && vertex_copy[v] >= 0 ? vertex_copy[v] : v; };
  for (size_t e = 0; e < edge_use.size(); ++e) {
    if (!(edge_use[e] & kLifted)) continue;
    // An edge that just the lifted faces use stays in place with its tag, but its ends may still
    // be shared. If vertex 4 has mask 3 and was copied to 12, the edge's start changes from 4 to
    // 12.
    if (edge_use[e] == kLifted) {
      body.edges[e].start = lifted_vertex(body.edges[e].start);
      body.edges[e].end = lifted_vertex(body.edges[e].end);
      continue;
    }
    // A shared edge stays untouched for the rest, and the lifted side's copy goes to the end of
    // the vector.
    EdgeData copy = body.edges[e];
    copy.tag = 0;
    copy.start = lifted_vertex(copy.start);
    copy.end = lifted_vertex(copy.end);
    edge_copy[e] = static_cast<int>(body.edges.size());
    body.edges.push_back(copy);
  }
  for (int f = 0; f < nf; ++f) {
    if (!lifted[f]) continue;
    for (LoopData& loop : body.faces[f].loops) {
      loop.vertex = lifted_vertex(loop.vertex);
      for (CoedgeData& c : loop.coedges) {
        // A coedge moved to a copied edge gives up its tag; one whose edge stayed in place keeps
        // it.
        if (edge_copy[c.edge] >= 0) {
          c.edge = edge_copy[c.edge];
          c.tag = 0;
        }
      }
    }
  }
  // Shells and regions.
  std::vector<RegionData> added;
  // body.regions must not grow inside this loop, because `region` refers into it; new regions wait
  // in `added`. The exterior region comes first, so the sheets that opened solids append to it
  // later are not sorted again.
  for (size_t ri = 0; ri < body.regions.size(); ++ri) {
    RegionData& region = body.regions[ri];
    bool opened = false;
    std::vector<ShellData> whole;  // shells lifted whole
    std::vector<ShellData> kept;
    for (ShellData& shell : region.shells) {
      // Lifting one face of a six-face solid gives mine = 1 and rest = 5: the shell keeps the
      // five, a new shell with tag 0 takes the one, and the region is opened.
      std::vector<int> mine, rest;
      for (int f : shell.faces) (lifted[f] ? mine : rest).push_back(f);
      const bool holds_other = !shell.wire_edges.empty() || shell.vertex >= 0;
      if (mine.empty()) {
        kept.push_back(shell);
      } else if (rest.empty() && !holds_other) {
        whole.push_back(shell);
      } else {
        ShellData part;
        part.faces = mine;
        shell.faces = rest;
        kept.push_back(shell);
        if (region.solid) opened = true;
        (region.solid ? whole : added.emplace_back().shells).push_back(part);
      }
    }
    if (!region.solid) {
      region.shells = kept;
      for (ShellData& s : whole) region.shells.push_back(s);
      continue;
    }
    if (opened) {
      // The solid lost part of its boundary: every piece becomes a sheet.
      region.shells.clear();
      for (ShellData& s : kept) body.regions[0].shells.push_back(s);
      for (ShellData& s : whole) body.regions[0].shells.push_back(s);
      // The region is left void and without shells, so SettleRegions drops it unless a cavity
      // needs an empty void region.
      region.solid = false;
      continue;
    }
    // With nothing kept and nothing opened, each shell was lifted whole, so the region keeps its
    // tag and shells unchanged.
    if (kept.empty()) continue;  // the whole region goes with the lifted faces
    region.shells = kept;
    for (ShellData& s : whole) {
      RegionData own;
      own.solid = true;
      own.shells.push_back(s);
      added.push_back(own);
    }
  }
  for (RegionData& r : added) {
    if (r.solid) {
      body.regions.push_back(r);
    } else {
      for (ShellData& s : r.shells) body.regions[0].shells.push_back(s);
    }
  }
  // Cavity count and body type depend on the final shells, so this has to come last.
  SettleRegions(body);
}

// Uses union-find over the face indices: faces that belong together end up under one root, and
// each root becomes a group.
std::vector<std::vector<int>> ManifoldFaceGroups(const BodyData& body) {
  const int nf = static_cast<int>(body.faces.size());
  std::vector<int> parent(nf);
  std::iota(parent.begin(), parent.end(), 0);
  // Finds the root, shortening the path on the way by pointing visited entries at their
  // grandparent.
  auto find = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  auto join = [&](int a, int b) { parent[find(a)] = find(b); };
  for (const RegionData& r : body.regions) {
    if (!r.solid) continue;
    // Kept across all shells of the region, so cavity faces join the outer shell's group even
    // though they share no edge with it.
    int first = -1;
    for (const ShellData& s : r.shells)
      for (int f : s.faces) {
        if (first < 0) first = f;
        join(f, first);
      }
  }
  // Holds one entry per coedge, not per face: a seam used twice by the same face lists it twice,
  // and the join is then a no-op.
  std::vector<std::vector<int>> users(body.edges.size());
  for (int f = 0; f < nf; ++f)
    for (const LoopData& l : body.faces[f].loops)
      for (const CoedgeData& c : l.coedges) users[c.edge].push_back(f);
  for (const std::vector<int>& u : users)
    if (u.size() == 2) join(u[0], u[1]);
  std::vector<std::vector<int>> groups;
  std::vector<int> group_of(nf, -1);
  for (int f = 0; f < nf; ++f) {
    // The group number is stored at the root and given out when its first face comes up. With
    // faces 0 and 2 joined and 1 alone, the result is {0, 2}, {1}.
    int& g = group_of[find(f)];
    if (g < 0) {
      g = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[g].push_back(f);
  }
  return groups;
}

// Faces keep the originals, while wires and lone vertices move to copies. Body type and regions
// need no settling, as no shell gains or loses a kind of content.
void SeparateWires(BodyData& body) {
  std::vector<bool> face_vertex(body.vertices.size(), false), face_edge(body.edges.size(), false);
  for (const FaceData& f : body.faces)
    for (const LoopData& l : f.loops) {
      if (l.vertex >= 0) face_vertex[l.vertex] = true;
      for (const CoedgeData& c : l.coedges) {
        face_edge[c.edge] = true;
        const EdgeData& e = body.edges[c.edge];
        if (e.start >= 0) face_vertex[e.start] = true;
        if (e.end >= 0) face_vertex[e.end] = true;
      }
    }
  std::vector<int> vertex_copy(body.vertices.size(), -1);
  // Makes at most one copy per vertex, so wires that met at a face's vertex still meet at the
  // copy. It takes original vertex indices, as face_vertex does not grow with the copies.
  auto copy_vertex = [&](int v) {
    if (v < 0 || !face_vertex[v]) return v;
    if (vertex_copy[v] < 0) {
      VertexData copy = body.vertices[v];
      copy.tag = 0;
      vertex_copy[v] = static_cast<int>(body.vertices.size());
      body.vertices.push_back(copy);
    }
    return vertex_copy[v];
  };
  for (RegionData& r : body.regions)
    for (ShellData& s : r.shells) {
      for (int& e : s.wire_edges) {
        // Redirects the wire to the copy before the ends are changed below; otherwise the face's
        // own edge would be pulled off its vertices.
        if (face_edge[e]) {
          EdgeData copy = body.edges[e];
          copy.tag = 0;
          e = static_cast<int>(body.edges.size());
          body.edges.push_back(copy);
        }
        body.edges[e].start = copy_vertex(body.edges[e].start);
        body.edges[e].end = copy_vertex(body.edges[e].end);
      }
      s.vertex = copy_vertex(s.vertex);
    }
}

// Expects the exterior region at index 0 and keeps it even when empty.
void SettleRegions(BodyData& body) {
  size_t cavities = 0;
  bool solid = false, faces = false, wires = false, lone = false;
  for (const RegionData& r : body.regions) {
    if (r.solid) {
      solid = true;
      // The first shell is the outer one, so a solid with three shells needs two cavity regions.
      if (!r.shells.empty()) cavities += r.shells.size() - 1;
      continue;
    }
    for (const ShellData& s : r.shells) {
      faces |= !s.faces.empty();
      wires |= !s.wire_edges.empty();
      lone |= s.vertex >= 0;
    }
  }
  // Void regions without shells other than the exterior: the cavities.
  std::vector<RegionData> kept;
  size_t voids = 0;
  for (size_t i = 0; i < body.regions.size(); ++i) {
    const RegionData& r = body.regions[i];
    // Shell-less voids are kept in order until there are enough, so the earlier ones keep their
    // tags.
    if (i > 0 && !r.solid && r.shells.empty()) {
      if (voids >= cavities) continue;
      ++voids;
    }
    if (i > 0 && r.solid && r.shells.empty()) continue;
    kept.push_back(r);
  }
  for (; voids < cavities; ++voids) kept.emplace_back();
  body.regions = kept;
  // Counts kinds of content, not items: two solids give 1 and stay kSolid, while a solid plus a
  // sheet gives 2 and becomes kGeneral.
  const int kinds = int(solid) + int(faces) + int(wires) + int(lone);
  if (kinds == 0)
    body.type = BodyType::kEmpty;
  else if (kinds > 1)
    body.type = BodyType::kGeneral;
  else if (solid)
    body.type = BodyType::kSolid;
  else if (faces)
    body.type = BodyType::kSheet;
  else if (wires)
    body.type = BodyType::kWire;
  else
    body.type = BodyType::kAcorn;
}

// Runs from faces to edges to vertices, since each level decides what the next still needs. A
// solid region that loses some of its faces stays marked solid.
void CompactRecord(BodyData& body, const std::vector<bool>& drop_faces) {
  const int nf = static_cast<int>(body.faces.size());
  // Old index to new, -1 for dropped: removing face 1 of three gives {0, -1, 1}.
  std::vector<int> face_map(nf, -1);
  std::vector<FaceData> faces;
  for (int f = 0; f < nf; ++f) {
    if (!drop_faces.empty() && drop_faces[f]) continue;
    face_map[f] = static_cast<int>(faces.size());
    faces.push_back(std::move(body.faces[f]));
  }
  body.faces = std::move(faces);
  for (RegionData& r : body.regions)
    for (ShellData& s : r.shells) {
      std::vector<int> kept;
      for (int f : s.faces)
        if (face_map[f] >= 0) kept.push_back(face_map[f]);
      s.faces = kept;
    }
  // Edges and vertices still in use.
  std::vector<bool> edge_used(body.edges.size(), false), vertex_used(body.vertices.size(), false);
  for (const FaceData& f : body.faces)
    for (const LoopData& l : f.loops) {
      if (l.vertex >= 0) vertex_used[l.vertex] = true;
      for (const CoedgeData& c : l.coedges) edge_used[c.edge] = true;
    }
  for (const RegionData& r : body.regions)
    for (const ShellData& s : r.shells) {
      for (int e : s.wire_edges) edge_used[e] = true;
      if (s.vertex >= 0) vertex_used[s.vertex] = true;
    }
  std::vector<int> edge_map(body.edges.size(), -1), vertex_map(body.vertices.size(), -1);
  std::vector<EdgeData> edges;
  // Vertices are marked from surviving edges here, so this must finish before vertices are
  // collected; ends of dropped edges do not keep a vertex alive.
  for (size_t e = 0; e < body.edges.size(); ++e) {
    if (!edge_used[e]) continue;
    const EdgeData& ed = body.edges[e];
    if (ed.start >= 0) vertex_used[ed.start] = true;
    if (ed.end >= 0) vertex_used[ed.end] = true;
    edge_map[e] = static_cast<int>(edges.size());
    edges.push_back(ed);
  }
  std::vector<VertexData> vertices;
  for (size_t v = 0; v < body.vertices.size(); ++v) {
    if (!vertex_used[v]) continue;
    vertex_map[v] = static_cast<int>(vertices.size());
    vertices.push_back(body.vertices[v]);
  }
  auto vmap = [&](int v) { return v >= 0 ? vertex_map[v] : -1; };
  for (EdgeData& e : edges) {
    e.start = vmap(e.start);
    e.end = vmap(e.end);
  }
  for (FaceData& f : body.faces)
    for (LoopData& l : f.loops) {
      l.vertex = vmap(l.vertex);
      // Each remaining coedge's edge was marked used above, so the map never yields -1 here.
      for (CoedgeData& c : l.coedges) c.edge = edge_map[c.edge];
    }
  for (RegionData& r : body.regions) {
    std::vector<ShellData> shells;
    for (ShellData& s : r.shells) {
      for (int& e : s.wire_edges) e = edge_map[e];
      s.vertex = vmap(s.vertex);
      if (!s.faces.empty() || !s.wire_edges.empty() || s.vertex >= 0) shells.push_back(s);
    }
    r.shells = shells;
  }
  body.edges = std::move(edges);
  body.vertices = std::move(vertices);
  // Regions that lost their last shell are removed here, and cavities and body type follow what is
  // left.
  SettleRegions(body);
}

}  // namespace record
}  // namespace zilkmil
