// Faces on tori whose tube crosses the axis, put on the exact surface of revolution of the torus's
// meridian circle for the STEP writer.
#include "peer_step_surfaces.h"

#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <utility>
#include <vector>

namespace {

// The torus, when its tube crosses its axis; null otherwise.
Handle(Geom_ToroidalSurface) SpindleTorus(const Handle(Geom_Surface) & surface) {
  const Handle(Geom_ToroidalSurface) torus = Handle(Geom_ToroidalSurface)::DownCast(surface);
  if (torus.IsNull() || !(torus->MajorRadius() < torus->MinorRadius())) return nullptr;
  return torus;
}

// The torus as the surface of revolution of its meridian circle, at the torus's parameters: U
// turns about the axis from X towards Y, V runs round the circle from X towards the axis
// direction (an indirect frame turns the other way about the same axis).
Handle(Geom_Surface) RevolvedTorus(const Handle(Geom_ToroidalSurface) & torus) {
  const gp_Ax3& frame = torus->Position();
  const gp_Dir x = frame.XDirection(), y = frame.YDirection(), z = frame.Direction();
  const gp_Pnt centre = frame.Location().Translated(gp_Vec(x) * torus->MajorRadius());
  const Handle(Geom_Circle) meridian =
      new Geom_Circle(gp_Ax2(centre, x.Crossed(z), x), torus->MinorRadius());
  return new Geom_SurfaceOfRevolution(meridian, gp_Ax1(frame.Location(), x.Crossed(y)));
}

class RevolvedSpindleTori : public BRepTools_Modification {
 public:
  Standard_Boolean NewSurface(const TopoDS_Face& face, Handle(Geom_Surface) & surface,
                              TopLoc_Location& location, Standard_Real& tolerance,
                              Standard_Boolean& reverseWires,
                              Standard_Boolean& reverseFace) override {
    const Handle(Geom_ToroidalSurface) torus = SpindleTorus(BRep_Tool::Surface(face, location));
    if (torus.IsNull()) return Standard_False;
    surface = RevolvedTorus(torus);
    tolerance = BRep_Tool::Tolerance(face);
    reverseWires = reverseFace = Standard_False;
    return Standard_True;
  }
  Standard_Boolean NewCurve(const TopoDS_Edge&, Handle(Geom_Curve) &, TopLoc_Location&,
                            Standard_Real&) override {
    return Standard_False;
  }
  Standard_Boolean NewPoint(const TopoDS_Vertex&, gp_Pnt&, Standard_Real&) override {
    return Standard_False;
  }
  // The 2D curves stay as they are: the surface of revolution has the torus's parameters.
  Standard_Boolean NewCurve2d(const TopoDS_Edge& edge, const TopoDS_Face& face,
                              const TopoDS_Edge& newEdge, const TopoDS_Face&,
                              Handle(Geom2d_Curve) & curve, Standard_Real& tolerance) override {
    if (SpindleTorus(BRep_Tool::Surface(face)).IsNull() && edge.IsSame(newEdge)) {
      return Standard_False;
    }
    double first = 0.0, last = 0.0;
    curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (curve.IsNull()) return Standard_False;
    curve = Handle(Geom2d_Curve)::DownCast(curve->Copy());
    tolerance = BRep_Tool::Tolerance(edge);
    return Standard_True;
  }
  Standard_Boolean NewParameter(const TopoDS_Vertex&, const TopoDS_Edge&, Standard_Real&,
                                Standard_Real&) override {
    return Standard_False;
  }
  GeomAbs_Shape Continuity(const TopoDS_Edge& edge, const TopoDS_Face& first,
                           const TopoDS_Face& second, const TopoDS_Edge&, const TopoDS_Face&,
                           const TopoDS_Face&) override {
    return BRep_Tool::Continuity(edge, first, second);
  }
};

bool HasSpindleTorus(const TopoDS_Shape& shape) {
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
    if (!SpindleTorus(BRep_Tool::Surface(TopoDS::Face(f.Current()))).IsNull()) return true;
  }
  return false;
}

using FaceAttributes = std::vector<std::pair<TopoDS_Shape, ZILKPeerAttributes>>;

// The body made ready, with its face attributes moved onto the faces made.
void MakeReady(TopoDS_Shape& body, FaceAttributes* faces) {
  if (body.IsNull() || !HasSpindleTorus(body)) return;
  BRepTools_Modifier modifier(body, new RevolvedSpindleTori());
  if (!modifier.IsDone()) return;  // left as it is: the writer approximates it then
  if (faces != nullptr) {
    for (auto& face : *faces) face.first = modifier.ModifiedShape(face.first);
  }
  body = modifier.ModifiedShape(body);
}

void MakeReady(std::vector<TopoDS_Shape>& bodies, std::vector<FaceAttributes>& faces) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    MakeReady(bodies[i], i < faces.size() ? &faces[i] : nullptr);
  }
}

}  // namespace

ZILKPeerShapes PeerStepReadyShapes(const ZILKPeerShapes& shapes) {
  ZILKPeerShapes ready = shapes;
  MakeReady(ready.bodies, ready.faceAttributes);
  for (ZILKPeerDefinition& definition : ready.assembly.definitions) {
    MakeReady(definition.bodies, definition.faceAttributes);
  }
  return ready;
}
