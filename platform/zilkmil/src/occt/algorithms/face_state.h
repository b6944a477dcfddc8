// What the shape fixers can change of a face in place: its own record (surface, location,
// tolerance, flags), the wires it holds and the edges they hold in order, and each edge's state
// (edge_state.h). Two states of one face taken before and after a fixer tell whether the fixer
// left it untouched. The face's and its wires' "checked" mark is left out: the fixer's analysis
// sets it on what it looked at, and it is no part of what a body's records hold.
#pragma once

#include <TopoDS_Face.hxx>
#include <vector>

#include "occt/algorithms/edge_state.h"

namespace zilkmil {
namespace occt {

class FaceState {
 public:
  explicit FaceState(const TopoDS_Face& face);
  bool operator==(const FaceState& other) const {
    return objects_ == other.objects_ && values_ == other.values_ && edges_ == other.edges_;
  }
  bool operator!=(const FaceState& other) const { return !(*this == other); }

 private:
  void AddUse(const TopoDS_Shape& shape);

  std::vector<const void*> objects_;  // the records and geometries held, by identity
  std::vector<double> values_;        // tolerances, flags, orientations, locations
  std::vector<EdgeState> edges_;      // the wires' edges, in order
};

}  // namespace occt
}  // namespace zilkmil
