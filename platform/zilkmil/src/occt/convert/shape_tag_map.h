// Store tags of the pieces of an engine shape: which tag each vertex, edge, face, wire (loop),
// shell and solid (region) of a converted body carries, and the coedges, which have no shape of
// their own and are named by (face, edge, sense).
#pragma once

#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS_Shape.hxx>
#include <map>
#include <tuple>
#include <vector>

namespace zilkmil {
namespace occt {

class ShapeTagMap {
 public:
  // Tags a shape (location-sensitive, orientation-blind). Tag 0 is ignored.
  void Add(const TopoDS_Shape& shape, int tag);
  // The shape's tag, 0 when it has none.
  int Find(const TopoDS_Shape& shape) const;

  // A coedge is the use of an edge by a face in one sense (store sense: true when the coedge runs
  // along its edge).
  void AddCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward, int tag);
  int FindCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward) const;

  int body_tag = 0;
  int exterior_region_tag = 0;
  // Tags of the cavity void regions, in the order of the solids' inner shells.
  std::vector<int> cavity_region_tags;

  // Tolerances the input entities asked for, keyed like the tags, to report widening.
  void AddTolerance(const TopoDS_Shape& shape, double tolerance);
  // The requested tolerance, or a negative value when none was recorded.
  double FindTolerance(const TopoDS_Shape& shape) const;

 private:
  using CoedgeKey = std::tuple<const void*, const void*, bool>;
  static CoedgeKey Key(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward);

  TopTools_DataMapOfShapeInteger tags_;
  std::map<CoedgeKey, int> coedges_;
  std::vector<double> tolerances_;
  TopTools_DataMapOfShapeInteger tolerance_index_;
};

}  // namespace occt
}  // namespace zilkmil
