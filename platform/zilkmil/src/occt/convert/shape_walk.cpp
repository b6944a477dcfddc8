// One walk of a shape for its faces, edges and vertices (see shape_walk.h).
#include "occt/convert/shape_walk.h"

#include <TopoDS_Iterator.hxx>

namespace zilkmil {
namespace occt {

void MapSubShapes(const TopoDS_Shape& shape, SubShapeMaps& maps) {
  switch (shape.ShapeType()) {
    case TopAbs_VERTEX:
      maps.vertices.Add(shape);
      return;
    case TopAbs_EDGE:
      maps.edges.Add(shape);
      break;
    case TopAbs_FACE:
      maps.faces.Add(shape);
      break;
    default:
      break;
  }
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) MapSubShapes(it.Value(), maps);
}

}  // namespace occt
}  // namespace zilkmil
