// What Open CASCADE says of a shape, as the translation sweeps compare a model with what came back
// of it: its solids, shells, faces, edges and vertices, its amount (volume, area or length), its
// validity by BRepCheck_Analyzer and its largest tolerances. A user links TKBRep, TKTopAlgo and
// TKGeomBase.
#pragma once

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>

namespace zilktest {

struct ShapeFacts {
  int solids = 0, shells = 0, faces = 0, edges = 0, vertices = 0;
  int degenerate = 0;  // edges at a pole or an apex
  int dimension = 0;   // 3 volume, 2 area, 1 length: the amount measured
  double amount = 0.0;
  bool valid = false;
  double tolerance = 0.0;  // the largest vertex tolerance
  double held = 0.0;       // the largest vertex or edge tolerance (a vertex covers its edges)
};

// The shape's volume (dimension 3), area (2) or length (1).
inline double ShapeAmount(const TopoDS_Shape& shape, int dimension) {
  GProp_GProps props;
  if (dimension == 3)
    BRepGProp::VolumeProperties(shape, props, 1e-9);
  else if (dimension == 2)
    BRepGProp::SurfaceProperties(shape, props, 1e-9);
  else
    BRepGProp::LinearProperties(shape, props);
  return props.Mass();
}

// The shape's own dimension: 3 when it holds solids, 2 when it holds faces, else 1.
inline int ShapeDimension(const TopoDS_Shape& shape) {
  return TopExp_Explorer(shape, TopAbs_SOLID).More()  ? 3
         : TopExp_Explorer(shape, TopAbs_FACE).More() ? 2
                                                      : 1;
}

// `dimension` 0: the shape's own (ShapeDimension).
inline ShapeFacts ShapeFactsOf(const TopoDS_Shape& shape, int dimension = 0) {
  ShapeFacts f;
  TopTools_IndexedMapOfShape solids, shells, faces, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_SOLID, solids);
  TopExp::MapShapes(shape, TopAbs_SHELL, shells);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
  f.solids = solids.Extent();
  f.shells = shells.Extent();
  f.faces = faces.Extent();
  f.edges = edges.Extent();
  f.vertices = vertices.Extent();
  f.dimension = dimension != 0 ? dimension : ShapeDimension(shape);
  f.amount = ShapeAmount(shape, f.dimension);
  f.valid = BRepCheck_Analyzer(shape).IsValid();
  for (int i = 1; i <= vertices.Extent(); ++i)
    f.tolerance = std::max(f.tolerance, BRep_Tool::Tolerance(TopoDS::Vertex(vertices(i))));
  f.held = f.tolerance;
  for (int i = 1; i <= edges.Extent(); ++i) {
    f.held = std::max(f.held, BRep_Tool::Tolerance(TopoDS::Edge(edges(i))));
    f.degenerate += BRep_Tool::Degenerated(TopoDS::Edge(edges(i))) ? 1 : 0;
  }
  return f;
}

}  // namespace zilktest
