// Counting, tagging and structural checks of the neutral body record.
#include "record/body_data.h"

namespace zilkmil {
namespace record {

// Counts, tags and checks a body whose faces, edges and vertices sit in flat arrays and are
// referred to by index, while shells nest in regions and coedges in loops in faces. An edge used
// by two coedges therefore counts as one edge and two coedges.
BodyCounts CountEntities(const BodyData& body) {
  BodyCounts counts;
  counts.regions = static_cast<int>(body.regions.size());
  for (const RegionData& region : body.regions)
    counts.shells += static_cast<int>(region.shells.size());
  counts.faces = static_cast<int>(body.faces.size());
  for (const FaceData& face : body.faces) {
    counts.loops += static_cast<int>(face.loops.size());
    for (const LoopData& loop : face.loops) counts.coedges += static_cast<int>(loop.coedges.size());
  }
  counts.edges = static_cast<int>(body.edges.size());
  counts.vertices = static_cast<int>(body.vertices.size());
  return counts;
}

// Only zero tags are filled, so a repeated call changes nothing. With next_tag 10, an untagged
// body, a region tagged 7 and an untagged shell, the body gets 10, the shell 11, and next_tag
// moves to 12. Existing tags are not compared with next_tag.
void AssignTags(BodyData& body, int& next_tag) {
  auto give = [&next_tag](int& tag) {
    if (tag == 0) tag = next_tag++;
  };
  give(body.tag);
  for (RegionData& region : body.regions) {
    give(region.tag);
    for (ShellData& shell : region.shells) give(shell.tag);
  }
  for (FaceData& face : body.faces) {
    give(face.tag);
    for (LoopData& loop : face.loops) {
      give(loop.tag);
      for (CoedgeData& coedge : loop.coedges) give(coedge.tag);
    }
  }
  for (EdgeData& edge : body.edges) give(edge.tag);
  for (VertexData& vertex : body.vertices) give(vertex.tag);
}

bool IsWellFormed(const BodyData& body) {
  const int nv = static_cast<int>(body.vertices.size());
  const int ne = static_cast<int>(body.edges.size());
  const int nf = static_cast<int>(body.faces.size());
  for (const EdgeData& edge : body.edges) {
    // An end of -1 passes as having no vertex.
    if (edge.start < -1 || edge.start >= nv || edge.end < -1 || edge.end >= nv) return false;
    if (edge.tolerance < 0.0) return false;
  }
  for (const VertexData& vertex : body.vertices) {
    if (vertex.tolerance < 0.0) return false;
  }
  for (const FaceData& face : body.faces) {
    if (!face.surface || face.tolerance < 0.0) return false;
    for (const LoopData& loop : face.loops) {
      // Equal sides mean both or neither: no coedges with vertex -1 gives true == true and is
      // rejected.
      if (loop.coedges.empty() == (loop.vertex < 0)) return false;  // edges or a lone vertex
      if (loop.vertex >= nv) return false;
      for (const CoedgeData& coedge : loop.coedges) {
        if (coedge.edge < 0 || coedge.edge >= ne) return false;
      }
    }
  }
  // Flags span all regions, so a face listed twice fails, even in different shells; an unlisted
  // face passes.
  std::vector<char> face_used(static_cast<size_t>(nf), 0);
  for (const RegionData& region : body.regions) {
    for (const ShellData& shell : region.shells) {
      for (int f : shell.faces) {
        if (f < 0 || f >= nf || face_used[static_cast<size_t>(f)]) return false;
        face_used[static_cast<size_t>(f)] = 1;
      }
      for (int e : shell.wire_edges) {
        if (e < 0 || e >= ne) return false;
      }
      if (shell.vertex < -1 || shell.vertex >= nv) return false;
    }
  }
  // The emptiness test must come first, since front() needs an element; the first region must be
  // non-solid.
  return !body.regions.empty() && !body.regions.front().solid;
}

}  // namespace record
}  // namespace zilkmil
