// Questions about one face of a body record: its parameter box, where a curve meets it, and
// whether parameter points lie on it.
#pragma once

#include <memory>
#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

class TopoDS_Shape;

namespace zilkmil {
namespace occt {

// The face's parameter box: the (u, v) bounds of its loops (of its surface's whole domain for a
// face without loops, open directions as +-1e100).
struct FaceSpan {
  double u_low = 0.0;
  double v_low = 0.0;
  double u_high = 0.0;
  double v_high = 0.0;
};
[[nodiscard]] Status FaceParameterSpan(const BodyData& body, int face_index, FaceSpan& span);

// Where a curve meets a face.
enum class FaceHitKind : int {
  kCrossing = 1,    // the curve passes through the face's inside
  kTangent = 2,     // the curve touches the face's inside
  kCoincident = 3,  // an end of a stretch where the curve lies in the face
  kOnEdge = 4,      // on an edge of the face's boundary
  kAtVertex = 5,    // at a vertex of the face's boundary
};
struct FaceHit {
  Point3 position;
  double u = 0.0;  // on the face's surface
  double v = 0.0;
  double t = 0.0;  // on the curve
  FaceHitKind kind = FaceHitKind::kCrossing;
  int tag = 0;  // the entity of the record the point lies on: the face, an edge or a vertex
};
// The points where the curve over [low, high] meets the face (inside or on its boundary), in
// curve order. A stretch of the curve lying in the face is given by its two ends: kCoincident
// when it runs across the face, the boundary kinds when it runs along the boundary.
[[nodiscard]] Status IntersectFaceCurve(const BodyData& body, int face_index,
                                        const CurveGeom& curve, double low, double high,
                                        std::vector<FaceHit>& hits);

// For each (u, v) point: 0 outside the face, 1 inside, 2 on its boundary.
struct UV {
  double u = 0.0;
  double v = 0.0;
};
[[nodiscard]] Status ClassifyOnFace(const BodyData& body, int face_index,
                                    const std::vector<UV>& points, std::vector<int>& containment);

// A body record's engine shape with its faces found by tag, built once to answer many questions
// about single faces while the record it came from stands. Immutable once built.
class BuiltBody;
class ShapeTagMap;
// Builds the shape of `body` (the conversion each question above makes for itself). A failed
// conversion is kept too: the questions then answer its status, as they would on the record.
[[nodiscard]] std::shared_ptr<const BuiltBody> BuildBody(const BodyData& body);
// The questions above about the face with `face_tag`, on the built shape: the same answers, and
// the same failures, as on the record the shape was built from.
[[nodiscard]] Status FaceParameterSpan(const BuiltBody& built, int face_tag, FaceSpan& span);
[[nodiscard]] Status IntersectFaceCurve(const BuiltBody& built, int face_tag,
                                        const CurveGeom& curve, double low, double high,
                                        std::vector<FaceHit>& hits);
[[nodiscard]] Status ClassifyOnFace(const BuiltBody& built, int face_tag,
                                    const std::vector<UV>& points, std::vector<int>& containment);
// The built shape and its tags, for questions answered elsewhere on it; the conversion's status
// when it failed (the shape then empty).
[[nodiscard]] Status BuiltShapeOf(const BuiltBody& built, const TopoDS_Shape*& shape,
                                  const ShapeTagMap*& tags);

}  // namespace occt
}  // namespace zilkmil
