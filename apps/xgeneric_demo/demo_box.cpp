// The demo's box: the topology description the kernel's create call takes, written out from the
// box's faces as vertex cycles.
#include "demo_box.h"

#include <map>
#include <utility>
#include <vector>

namespace xgeneric_demo {

namespace {

// Vertex index = x + 2y + 4z; each face runs anticlockwise about its outward normal.
constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                              {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// The entries and relations of a description: shell, then per face its loop, an edge at its
// first use followed by its two vertices; a relation when a child's subtree is complete.
struct Description {
  std::vector<int> classes, parents, children;
  std::vector<ZILKMILTplgySenseEnm> senses;

  int Add(int entity_class) {
    classes.push_back(entity_class);
    return static_cast<int>(classes.size()) - 1;
  }
  void Relate(int parent, int child, int sense) {
    parents.push_back(parent);
    children.push_back(child);
    senses.push_back(sense);
  }
};

Description BoxDescription() {
  Description d;
  std::map<int, int> vertex_entry;
  std::map<std::pair<int, int>, int> edge_entry;  // (start, end) as first used -> entry
  const int shell = d.Add(zilkmil::kClassShell);
  for (const auto& cycle : kFaces) {
    const int face = d.Add(zilkmil::kClassFace);
    const int loop = d.Add(zilkmil::kClassLoop);
    for (int i = 0; i < 4; ++i) {
      const int a = cycle[i], b = cycle[(i + 1) % 4];
      auto reused = edge_entry.find({b, a});
      if (reused != edge_entry.end()) {
        d.Relate(loop, reused->second, zilkmil::kSenseReversed);
        continue;
      }
      const int edge = d.Add(zilkmil::kClassEdge);
      edge_entry[{a, b}] = edge;
      for (int v : {a, b}) {
        if (!vertex_entry.count(v)) vertex_entry[v] = d.Add(zilkmil::kClassVertex);
        d.Relate(edge, vertex_entry[v], zilkmil::kSenseNone);
      }
      d.Relate(loop, edge, zilkmil::kSenseForward);
    }
    d.Relate(face, loop, zilkmil::kSenseNone);
    d.Relate(shell, face, zilkmil::kSenseNone);
  }
  return d;
}

}  // namespace

ZILKMILResult MakeBox(int* body, ZILKMILBodyFaultsEnm* fault) {
  const Description d = BoxDescription();
  std::vector<int> tags(d.classes.size(), 0);
  int fault_index = -1;
  return ZILKMILCreateSolidTplgy(
      static_cast<int>(d.classes.size()), d.classes.data(), static_cast<int>(d.parents.size()),
      d.parents.data(), d.children.data(), d.senses.data(), body, tags.data(), fault, &fault_index);
}

}  // namespace xgeneric_demo
