// Topology descriptions built in code from faces given as vertex cycles, the way the connector's
// body creators write them (shell, then per face its loop, edges at first sight followed by their
// vertices; relations appended when a child's subtree is complete).
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilktest/box_faces.h"

namespace zilkmil::testing {

struct TopologyDescription {
  std::vector<int> classes, parents, children;
  std::vector<ZILKMILTplgySenseEnm> senses;
  std::vector<int> tags;

  int Add(int entity_class) {
    classes.push_back(entity_class);
    return static_cast<int>(classes.size()) - 1;
  }
  void Relate(int parent, int child, int sense) {
    parents.push_back(parent);
    children.push_back(child);
    senses.push_back(sense);
  }
  ZILKMILResult Make(ZILKMILResult (*create)(int, const int*, int, const int*, const int*,
                                             const ZILKMILTplgySenseEnm*, int*, int*,
                                             ZILKMILBodyFaultsEnm*, int*),
                     int* body, ZILKMILBodyFaultsEnm* fault, int* fault_index) {
    tags.assign(classes.size(), 0);
    return create(static_cast<int>(classes.size()), classes.data(),
                  static_cast<int>(parents.size()), parents.data(), children.data(), senses.data(),
                  body, tags.data(), fault, fault_index);
  }
};

// Shells of faces; each face one loop through the given vertices (indices into a vertex set
// shared by all shells).
inline TopologyDescription ShellsDescription(
    const std::vector<std::vector<std::vector<int>>>& shells) {
  TopologyDescription d;
  std::map<int, int> vertex_entry;                // vertex -> entry
  std::map<std::pair<int, int>, int> edge_entry;  // (a, b) as first seen -> entry
  for (const std::vector<std::vector<int>>& faces : shells) {
    const int shell = d.Add(kClassShell);
    for (const std::vector<int>& cycle : faces) {
      const int face = d.Add(kClassFace);
      const int loop = d.Add(kClassLoop);
      for (size_t i = 0; i < cycle.size(); ++i) {
        const int a = cycle[i], b = cycle[(i + 1) % cycle.size()];
        int sense = kSenseForward;
        auto it = edge_entry.find({a, b});
        if (it == edge_entry.end()) {
          it = edge_entry.find({b, a});
          sense = kSenseReversed;
        }
        int edge;
        if (it == edge_entry.end()) {
          edge = d.Add(kClassEdge);
          edge_entry[{a, b}] = edge;
          sense = kSenseForward;
          for (int v : {a, b}) {
            if (!vertex_entry.count(v)) vertex_entry[v] = d.Add(kClassVertex);
            d.Relate(edge, vertex_entry[v], kSenseNone);
          }
        } else {
          edge = it->second;
        }
        d.Relate(loop, edge, sense);
      }
      d.Relate(face, loop, kSenseNone);
      d.Relate(shell, face, kSenseNone);
    }
  }
  return d;
}

// One shell of faces.
inline TopologyDescription FacesDescription(const std::vector<std::vector<int>>& faces) {
  return ShellsDescription({faces});
}

// The faces of a box whose vertex indices start at `first`: index = first + x + 2y + 4z,
// oriented outwards.
inline std::vector<std::vector<int>> BoxFaces(int first = 0) {
  std::vector<std::vector<int>> faces;
  for (const auto& cycle : zilktest::kBoxFaces) {
    faces.emplace_back();
    for (int v : cycle) faces.back().push_back(first + v);
  }
  return faces;
}

// A box: vertex index = x + 2y + 4z; faces oriented outwards.
inline TopologyDescription BoxDescription() {
  return FacesDescription(BoxFaces());
}

// A flat grid of nu x nv quads (a sheet).
inline TopologyDescription GridDescription(int nu, int nv) {
  std::vector<std::vector<int>> faces;
  auto vertex = [nu](int i, int j) { return i + j * (nu + 1); };
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
      faces.push_back({vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)});
  return FacesDescription(faces);
}

}  // namespace zilkmil::testing
