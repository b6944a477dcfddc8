// Where a point lies on a face: at one of its vertices, on one of its edges, inside or off it.
#pragma once

#include "occt/base/record_names.h"

namespace zilkmil {
namespace occt {

struct FacePointPlace {
  int vertex = 0;       // tag of the face's vertex at the point (0 when none)
  int edge = 0;         // tag of the face's edge through the point (0 when none, or at a vertex)
  bool inside = false;  // on the face away from its boundary
};

// Locates `at` on the face with tag `face` of the body; a vertex or edge counts when the point
// lies within its tolerance (at least `tolerance`). kBadArgument when the face is not the
// body's; kNoSolution when the point is off the face.
[[nodiscard]] Status LocatePointOnFace(const BodyData& body, int face, const Point3& at,
                                       double tolerance, FacePointPlace& place);

}  // namespace occt
}  // namespace zilkmil
