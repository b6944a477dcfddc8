// A sample model damaged in one place, the way the healing and export tests break it: one edge's
// curve moved off its faces, or one face's surface scaled away from its edges.
#pragma once

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <ostream>

namespace zilktest {

enum class DamageKind {
  kEdgeCurveMoved,     // the edge's curve moved by `amount` along x
  kFaceSurfaceScaled,  // the face's surface scaled by `amount` about the model's box centre
};

struct DamagedCase {
  const char* name;
  DamageKind kind;
  int index;  // of the edge or face, in the engine's map of the model's edges or faces
  double amount;
};

inline void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

// The model with one entity's geometry damaged in place (a copy: the model stays whole); a null
// shape when the case names no such entity.
inline TopoDS_Shape Damaged(const TopoDS_Shape& model, const DamagedCase& c) {
  TopoDS_Shape copy = BRepBuilderAPI_Copy(model).Shape();
  BRep_Builder builder;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(copy, c.kind == DamageKind::kEdgeCurveMoved ? TopAbs_EDGE : TopAbs_FACE, map);
  if (c.index < 1 || c.index > map.Extent()) return TopoDS_Shape();
  TopLoc_Location location;
  if (c.kind == DamageKind::kEdgeCurveMoved) {
    const TopoDS_Edge edge = TopoDS::Edge(map(c.index));
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull()) return TopoDS_Shape();
    const Handle(Geom_Curve) moved =
        Handle(Geom_Curve)::DownCast(curve->Translated(gp_Vec(c.amount, 0.0, 0.0)));
    builder.UpdateEdge(edge, moved, location, BRep_Tool::Tolerance(edge));
    return copy;
  }
  Bnd_Box box;
  BRepBndLib::Add(model, box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  const TopoDS_Face face = TopoDS::Face(map(c.index));
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  const Handle(Geom_Surface) scaled = Handle(Geom_Surface)::DownCast(
      surface->Scaled(gp_Pnt(0.5 * (x0 + x1), 0.5 * (y0 + y1), 0.5 * (z0 + z1)), c.amount));
  builder.UpdateFace(face, scaled, location, BRep_Tool::Tolerance(face));
  return copy;
}

// CrankArm's face 6 (a plane) off its edges, by each of the two damages: edge 28, one of its
// circles, moved by 1e-2; or the plane scaled by 1.01. Both leave the face unorientable to the
// engine's analyzer.
inline const DamagedCase kCrankArmDamages[] = {
    {"EdgeCurveMoved", DamageKind::kEdgeCurveMoved, 28, 1e-2},
    {"PlaneScaled", DamageKind::kFaceSurfaceScaled, 6, 1.01},
};

}  // namespace zilktest
