// The face mesh cache's entries, for the face-against-face test that fills and reads them.
#pragma once

#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "occt/algorithms/face_mesh_cache.h"
#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

// A face's content as the words it was meshed from, with the geometry it names held alive: a
// geometry handle is named by its address, which a held handle keeps from being reused.
struct FaceContent {
  std::vector<uint64_t> words;
  std::vector<std::shared_ptr<const void>> held;
  void Reset() {
    words.clear();
    held.clear();
  }
};

struct FaceMeshEntry {
  FaceContent content;
  Bnd_Box extent;                   // of the face's geometry, the body's mesh size follows from
  double deflection = 0.0;          // the mesh size the mesh was made at
  Handle(Poly_Triangulation) mesh;  // null when the face would not mesh
  Bnd_Box box;                      // of the mesh's nodes; void without a mesh
  uint64_t generation = 0;          // changes whenever the mesh is made again
};

// The answer for two faces, in the order they were judged, on their meshes of these generations.
struct FacePairEntry {
  uint64_t first_generation = 0;
  uint64_t second_generation = 0;
  bool neighbours = false;
  bool clash = false;
  Point3 where;
};

struct FaceMeshCache::Impl {
  std::unordered_map<int, FaceMeshEntry> faces;
  // Keyed by the two faces' tags, the first judged in the high half.
  std::unordered_map<uint64_t, FacePairEntry> pairs;
  uint64_t next_generation = 1;
  size_t pairs_after_sweep = 0;  // pairs kept after the last DropStalePairs

  static uint64_t PairKey(int first, int second) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) |
           static_cast<uint32_t>(second);
  }
  // Drops the pairs whose faces are gone or meshed again since.
  void DropStalePairs();
};

}  // namespace occt
}  // namespace zilkmil
