// Mass properties through the engine's global-properties integrators.
#include "occt/algorithms/mass_props.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

#include "occt/algorithms/body_check.h"
#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

// Turns a body record into an engine shape and integrates volume, area and length over it. Whole
// bodies and chosen faces are measured the same way: arguments are checked first, then the shape
// is built, then the integrators run inside Guarded. The kind of body decides which integrals are
// taken and which of them gives the centre.
double BoundaryLength(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape faces_of_edge;
  // Unique ancestors list a face once even when it uses the edge twice, so a seam also shows one
  // face here and needs the IsClosed test below.
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces_of_edge);
  double length = 0.0;
  for (int i = 1; i <= faces_of_edge.Extent(); ++i) {
    const TopTools_ListOfShape& faces = faces_of_edge(i);
    // No face means a loose wire edge; two or more mean an edge between faces.
    if (faces.Extent() != 1) continue;
    const TopoDS_Edge& edge = TopoDS::Edge(faces_of_edge.FindKey(i));
    if (BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, TopoDS::Face(faces.First())))
      continue;
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props, Standard_True);
    length += props.Mass();
  }
  return length;
}

}  // namespace

Status ComputeMassProps(const BodyData& body, double accuracy, MassProps& props, bool solid_area) {
  if (accuracy < 0.0 || accuracy >= 1.0) return Status::kBadArgument;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  Status status = BodyToShape(body, shape, tags);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    MassProps local;
    GProp_GProps volume_props;
    GProp_GProps area_props;
    GProp_GProps length_props;
    const bool solid = body.type == BodyType::kSolid;
    const bool want_area = solid_area || !solid;
    if (accuracy > 0.0) {
      // The True here limits the sum to closed shells, so an open sheet encloses 0. In the surface
      // and linear calls it means that shared subshapes count once.
      local.error = BRepGProp::VolumeProperties(shape, volume_props, accuracy, Standard_True);
      if (want_area)
        local.error = std::max(
            local.error, BRepGProp::SurfaceProperties(shape, area_props, accuracy, Standard_True));
    } else {
      // These overloads report no error, so `error` stays 0 whatever accuracy was reached.
      BRepGProp::VolumeProperties(shape, volume_props, Standard_True);
      if (want_area) BRepGProp::SurfaceProperties(shape, area_props, Standard_True);
    }
    // A solid with faces has its centre from its volume and no length: its edges are not
    // integrated.
    if (!solid || body.faces.empty())
      BRepGProp::LinearProperties(shape, length_props, Standard_True);
    local.area = area_props.Mass();
    local.enclosed = volume_props.Mass();
    gp_Pnt centre;
    if (solid) {
      local.volume = volume_props.Mass();
      centre = volume_props.CentreOfMass();
    } else if (local.area > 0.0) {
      centre = area_props.CentreOfMass();
    } else {
      centre = length_props.CentreOfMass();
    }
    // Counts face edges too, each once: two unit squares sharing an edge have length 7 but
    // boundary 6.
    if (body.type != BodyType::kSolid || body.faces.empty()) local.length = length_props.Mass();
    if (body.type != BodyType::kSolid && !body.faces.empty())
      local.boundary = BoundaryLength(shape);
    local.centre = {centre.X(), centre.Y(), centre.Z()};
    // Assigned last, so a failure on the way leaves the caller's `props` as it was.
    props = local;
    return Status::kOk;
  });
}

Status FaceSetShape(const BodyData& body, const std::vector<int>& face_indices,
                    TopoDS_Shape& shape) {
  // Checked before FaceSetRecord receives the indices; an empty list passes.
  for (int f : face_indices)
    if (f < 0 || f >= static_cast<int>(body.faces.size())) return Status::kBadArgument;
  ShapeTagMap tags;
  return BodyToShape(FaceSetRecord(body, face_indices), shape, tags);
}

Status FaceSetArea(const BodyData& body, const std::vector<int>& face_indices, double accuracy,
                   double& area, double& error) {
  // Zero is refused, unlike in ComputeMassProps, because the integration below needs a tolerance
  // to report an error. The negated test also refuses NaN.
  if (!(accuracy > 0.0) || accuracy >= 1.0) return Status::kBadArgument;
  TopoDS_Shape shape;
  if (Status status = FaceSetShape(body, face_indices, shape); status != Status::kOk)
    return status;
  return Guarded([&]() {
    GProp_GProps props;
    error = BRepGProp::SurfaceProperties(shape, props, accuracy, Standard_True);
    area = props.Mass();
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
