// Moments of inertia through the engine's global-properties integrators.
#include "occt/algorithms/body_inertia.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <gp_Mat.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {

// Converts the body to a shape, integrates it and copies the matrix out last, so a failed
// conversion returns its status with `tensor` unwritten.
Status ComputeInertia(const BodyData& body, bool about_origin, double tensor[9]) {
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  return Guarded([&]() {
    GProp_GProps props;
    // The last flag differs by call: for volumes it counts only closed shells, for areas and
    // lengths it counts shared faces or edges once.
    if (body.type == BodyType::kSolid)
      BRepGProp::VolumeProperties(shape, props, Standard_True);
    else if (!body.faces.empty())
      BRepGProp::SurfaceProperties(shape, props, Standard_True);
    else
      BRepGProp::LinearProperties(shape, props, Standard_True);
    // The engine gives the tensor about the centre of mass; Huygens' theorem moves it.
    gp_Mat m = props.MatrixOfInertia();
    if (about_origin) {
      const gp_Pnt c = props.CentreOfMass();
      const double mass = props.Mass();
      const double d[3] = {c.X(), c.Y(), c.Z()};
      const double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      // With mass 2 and centre (3, 0, 0), d2 is 9: xx gains 2 * (9 - 9) = 0, yy and zz gain 18.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          m.SetValue(i + 1, j + 1,
                     m.Value(i + 1, j + 1) + mass * ((i == j ? d2 : 0.0) - d[i] * d[j]));
    }
    // gp_Mat counts from 1, `tensor` from 0.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tensor[3 * i + j] = m.Value(i + 1, j + 1);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
