// Mass properties of a body: volume, area and centre.
#pragma once

#include <TopoDS_Shape.hxx>
#include <vector>

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

struct MassProps {
  double volume = 0.0;  // 0 for sheets and wires
  double area = 0.0;    // total face area
  double length = 0.0;  // total wire-edge length
  // Length of the faces' boundary: the edges that bound one face once. A seam (used twice by one
  // face), an edge between two faces and a pole bound nothing.
  double boundary = 0.0;
  // The volume the faces enclose, for any body: positive when their normals point away from it
  // (the volume of a solid; for a closed sheet the volume of the solid it would bound).
  double enclosed = 0.0;
  // Centre of the body's mass: of the volume for solids, of the area for sheets, of the length for
  // wires.
  Point3 centre;
  // The relative accuracy the integration reached (the largest of the ones it reports).
  double error = 0.0;
};

// Integrates a body's mass properties to the relative accuracy `accuracy` (e.g. 1e-6; 0 asks the
// engine's default Gauss integration). Without `solid_area` a solid's surface is not integrated
// (its `area` stays 0): its volume, enclosed volume and centre come alone.
[[nodiscard]] Status ComputeMassProps(const BodyData& body, double accuracy, MassProps& props,
                                      bool solid_area = true);

// The faces `face_indices` of a body as an engine shape of their own (a sheet of those faces);
// kBadArgument for an index out of range.
[[nodiscard]] Status FaceSetShape(const BodyData& body, const std::vector<int>& face_indices,
                                  TopoDS_Shape& shape);

// The area of the faces `face_indices` of a body, integrated to the relative accuracy `accuracy`
// (> 0); `error` is the relative error the integration reports.
[[nodiscard]] Status FaceSetArea(const BodyData& body, const std::vector<int>& face_indices,
                                 double accuracy, double& area, double& error);

}  // namespace occt
}  // namespace zilkmil
