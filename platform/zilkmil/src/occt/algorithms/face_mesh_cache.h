// What the face-against-face test keeps between checks: each face's display mesh with the face's
// content it was made from, and the last answer for each pair of faces it judged.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace zilkmil {
namespace occt {

// A face's mesh is taken again only while the face reads exactly as it did when it was meshed
// (its surface, loops, pcurves, edges with their curves, ranges and tolerances, vertices with
// their positions and tolerances, all compared, not trusted to a counter), and a pair's answer
// only while both faces still have the meshes it was found on: whatever changed the record (an
// edit, a rollback, a file read, an operation's result judged before it is written back), a kept
// answer is one a check from nothing gives. Faces are known by their tags.
class FaceMeshCache {
 public:
  FaceMeshCache();
  ~FaceMeshCache();
  FaceMeshCache(const FaceMeshCache&) = delete;
  FaceMeshCache& operator=(const FaceMeshCache&) = delete;

  // Forgets every face whose tag `live` refuses (a face deleted, rolled back out of being, or gone
  // with its partition) and every pair of such a face.
  void Prune(const std::function<bool(int)>& live);
  void Clear();
  size_t FaceCount() const;
  size_t PairCount() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace occt
}  // namespace zilkmil
