// What the shape fixers can change of an edge in place: its tolerance and flags, the curves it
// carries with their ranges, and its vertices' tolerances, points and parameters. Two states of
// one edge taken before and after an operation tell whether the operation left it untouched.
#pragma once

#include <TopoDS_Edge.hxx>
#include <vector>

namespace zilkmil {
namespace occt {

class EdgeState {
 public:
  explicit EdgeState(const TopoDS_Edge& edge);
  bool operator==(const EdgeState& other) const {
    return objects_ == other.objects_ && values_ == other.values_;
  }
  bool operator!=(const EdgeState& other) const { return !(*this == other); }

 private:
  void AddShape(const TopoDS_Shape& shape);
  void AddEdge(const TopoDS_Edge& edge);
  void AddVertex(const TopoDS_Shape& vertex);

  std::vector<const void*> objects_;  // the representations and geometries held, by identity
  std::vector<double> values_;        // tolerances, flags, ranges, points
};

}  // namespace occt
}  // namespace zilkmil
