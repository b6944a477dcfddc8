// The faces, edges and vertices of a shape mapped in one walk of it.
#pragma once

#include <TopAbs_ShapeEnum.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace zilkmil {
namespace occt {

// A shape's faces, edges and vertices, each kind numbered in the order the engine's explorer meets
// it (as TopExp::MapShapes of that kind numbers them), found in one walk of the shape instead of
// one for each kind.
struct SubShapeMaps {
  TopTools_IndexedMapOfShape faces, edges, vertices;

  // The map of one of the three kinds.
  const TopTools_IndexedMapOfShape& Of(TopAbs_ShapeEnum kind) const {
    return kind == TopAbs_FACE ? faces : kind == TopAbs_EDGE ? edges : vertices;
  }
};

// Adds the faces, edges and vertices of `shape` (itself included) to `maps`.
void MapSubShapes(const TopoDS_Shape& shape, SubShapeMaps& maps);

}  // namespace occt
}  // namespace zilkmil
