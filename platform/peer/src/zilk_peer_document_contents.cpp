// ZILKPeerDocument::GetContents: what the received shapes put in the file, placements expanded.
#include <TopExp_Explorer.hxx>
#include <limits>
#include <utility>
#include <vector>

#include "peer_shapes.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

constexpr long long kMost = std::numeric_limits<long long>::max();

long long Sum(long long a, long long b) {
  return a > kMost - b ? kMost : a + b;
}

// Solids, sheets and free edges, each as placed.
struct Placed {
  long long solids = 0, sheets = 0, freeEdges = 0;

  void Add(const Placed& other) {
    solids = Sum(solids, other.solids);
    sheets = Sum(sheets, other.sheets);
    freeEdges = Sum(freeEdges, other.freeEdges);
  }
};

Placed PlacedIn(const std::vector<TopoDS_Shape>& bodies) {
  Placed placed;
  for (const TopoDS_Shape& body : bodies) {
    for (TopExp_Explorer e(body, TopAbs_SOLID); e.More(); e.Next()) ++placed.solids;
    for (TopExp_Explorer e(body, TopAbs_SHELL, TopAbs_SOLID); e.More(); e.Next()) ++placed.sheets;
    for (TopExp_Explorer e(body, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next()) {
      ++placed.freeEdges;
    }
  }
  return placed;
}

// What each definition places, worked out once per definition and without recursion: an
// assembly's components are done before it (the structure can be many thousands deep).
std::vector<Placed> PlacedByDefinition(const ZILKPeerAssembly& assembly) {
  const size_t n = assembly.definitions.size();
  std::vector<Placed> placed(n);
  std::vector<char> state(n, 0);  // 0 not seen, 1 waiting for its components, 2 done
  for (size_t start = 0; start < n; ++start) {
    if (state[start] != 0) continue;
    std::vector<size_t> stack{start};
    while (!stack.empty()) {
      const size_t i = stack.back();
      const ZILKPeerDefinition& definition = assembly.definitions[i];
      if (state[i] == 0) {
        state[i] = 1;
        for (const ZILKPeerComponent& component : definition.components) {
          const auto child = static_cast<size_t>(component.definition);
          if (child < n && state[child] == 0) stack.push_back(child);
        }
        continue;
      }
      stack.pop_back();
      if (state[i] == 2) continue;
      Placed total = PlacedIn(definition.bodies);
      for (const ZILKPeerComponent& component : definition.components) {
        const auto child = static_cast<size_t>(component.definition);
        // A component that contains its own assembly is never written: it places nothing.
        if (child < n && state[child] == 2) total.Add(placed[child]);
      }
      placed[i] = total;
      state[i] = 2;
    }
  }
  return placed;
}

}  // namespace

ZILKPeerContents ZILKPeerDocument::GetContents() const {
  const ZILKPeerShapes& shapes = *shapes_;
  const std::vector<Placed> byDefinition = PlacedByDefinition(shapes.assembly);
  Placed total = PlacedIn(shapes.bodies);
  for (const ZILKPeerComponent& root : shapes.assembly.roots) {
    const auto index = static_cast<size_t>(root.definition);
    if (index < byDefinition.size()) total.Add(byDefinition[index]);
  }
  ZILKPeerContents contents;
  contents.solids = total.solids;
  contents.sheets = total.sheets;
  contents.freeEdges = total.freeEdges;
  for (const ZILKPeerDefinition& definition : shapes.assembly.definitions) {
    if (!definition.assembly) continue;
    ++contents.assemblies;
    contents.instances += static_cast<int>(definition.components.size());
  }
  contents.faces = GetNumberOfFaces();
  contents.edges = GetNumberOfEdges();
  return contents;
}
