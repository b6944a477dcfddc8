// ZILKShellResolver: faces joined into shells through the edges they share.
#include "dravo/zilk_shell_resolver.h"

#include <numeric>
#include <unordered_map>

#include "dravo/zilk_brep_exporter.h"

namespace {

// Union of face groups by index; the root of a group is its smallest member, so that a group's
// root is its first face in the list.
class ShellFaceSets {
 public:
  explicit ShellFaceSets(int n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
  int Root(int i) {
    while (parent_[i] != i) {
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  void Join(int a, int b) {
    a = Root(a);
    b = Root(b);
    if (a == b) return;
    if (b < a) std::swap(a, b);
    parent_[b] = a;
  }

 private:
  std::vector<int> parent_;
};

// The edges bounding a face, through its loops and coedges; queries that fail add nothing.
std::vector<uintptr_t> ShellFaceEdges(ZILKBRepExporter* exporter, const ZILKIdentifier& face) {
  std::vector<uintptr_t> edges;
  int loops = 0;
  if (exporter->GetNumberOfLoopsFromFace(face, loops).IsFailure()) return edges;
  for (int l = 0; l < loops; ++l) {
    ZILKIdentifier loop;
    int coedges = 0;
    if (exporter->GetLoopFromFaceAt(face, l, loop).IsFailure() ||
        exporter->GetNumberOfCoedgesFromLoop(loop, coedges).IsFailure())
      continue;
    for (int c = 0; c < coedges; ++c) {
      ZILKIdentifier coedge, edge;
      if (exporter->GetCoedgeFromLoopAt(loop, c, coedge).IsFailure() ||
          exporter->GetEdgeFromCoedge(coedge, edge).IsFailure() || !edge.IsValid())
        continue;
      edges.push_back(edge.GetEntityValue());
    }
  }
  return edges;
}

}  // namespace

ZILKShellResolver::ZILKShellResolver(ZILKBRepExporter* exporter,
                                     const ZILKDynamicArray<ZILKIdentifier>& faces) {
  // The distinct faces in list order.
  std::vector<ZILKIdentifier> distinct;
  std::unordered_map<uintptr_t, int> seen;
  for (const ZILKIdentifier& face : faces) {
    if (seen.emplace(face.GetEntityValue(), static_cast<int>(distinct.size())).second)
      distinct.push_back(face);
  }
  const int n = static_cast<int>(distinct.size());
  ShellFaceSets sets(n);
  if (exporter != nullptr) {
    std::unordered_map<uintptr_t, int> firstFaceOfEdge;
    for (int i = 0; i < n; ++i) {
      for (uintptr_t edge : ShellFaceEdges(exporter, distinct[i])) {
        const auto [it, isNew] = firstFaceOfEdge.emplace(edge, i);
        if (!isNew) sets.Join(it->second, i);
      }
    }
  }
  std::unordered_map<int, int> shellOfRoot;
  for (int i = 0; i < n; ++i) {
    const auto [it, isNew] = shellOfRoot.emplace(sets.Root(i), static_cast<int>(shells_.size()));
    if (isNew) shells_.emplace_back();
    shells_[it->second].push_back(distinct[i]);
  }
}

ZILKDynamicArray<ZILKIdentifier> ZILKShellResolver::GetShell(int index) const {
  ZILKDynamicArray<ZILKIdentifier> faces;
  if (index < 0 || index >= GetNumberOfShells()) return faces;
  for (const ZILKIdentifier& face : shells_[index]) faces.Add(face);
  return faces;
}
