// Mass properties through the engine's global-properties integrators.
#include "occt/algorithms/mass_props.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {

Status ComputeMassProps(const BodyData& body, double accuracy, MassProps& props) {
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
    if (accuracy > 0.0) {
      local.error = BRepGProp::VolumeProperties(shape, volume_props, accuracy, Standard_True);
      local.error = std::max(
          local.error, BRepGProp::SurfaceProperties(shape, area_props, accuracy, Standard_True));
    } else {
      BRepGProp::VolumeProperties(shape, volume_props, Standard_True);
      BRepGProp::SurfaceProperties(shape, area_props, Standard_True);
    }
    BRepGProp::LinearProperties(shape, length_props, Standard_True);
    local.area = area_props.Mass();
    gp_Pnt centre;
    if (body.type == BodyType::kSolid) {
      local.volume = volume_props.Mass();
      centre = volume_props.CentreOfMass();
    } else if (local.area > 0.0) {
      centre = area_props.CentreOfMass();
    } else {
      centre = length_props.CentreOfMass();
    }
    if (body.type != BodyType::kSolid || body.faces.empty()) local.length = length_props.Mass();
    local.centre = {centre.X(), centre.Y(), centre.Z()};
    props = local;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
