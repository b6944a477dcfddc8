// Body transforms through the engine's shape transformer, tags kept sub-shape by sub-shape.
#include "occt/body_transform.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cmath>
#include <gp_Trsf.hxx>

#include "occt/guard.h"
#include "occt/shape_convert.h"
#include "occt/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

// Columns of M orthogonal and of one length: a similarity.
bool IsSimilarity(const Transform3& t, double& scale) {
  // Columns are copied out as rows so that dot can read each one as three consecutive doubles.
  double col[3][3];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) col[c][r] = t.matrix[r][c];
  }
  auto dot = [](const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  const double s2 = dot(col[0], col[0]);
  // Negated so that NaN fails too; the bound on the squared length refuses scales of about 1e-10
  // and below.
  if (!(s2 > 1.0e-20) || !std::isfinite(s2)) return false;
  // The tolerance follows the squared scale, which makes the test relative: at scale 10, s2 is 100
  // and eps is 1e-7.
  const double eps = 1.0e-9 * s2;
  for (int c = 1; c < 3; ++c) {
    if (std::abs(dot(col[c], col[c]) - s2) > eps) return false;
  }
  if (std::abs(dot(col[0], col[1])) > eps || std::abs(dot(col[0], col[2])) > eps ||
      std::abs(dot(col[1], col[2])) > eps) {
    return false;
  }
  // The translation column takes no part in the dot products, so NaN or infinity there needs its
  // own test.
  for (int r = 0; r < 3; ++r) {
    if (!std::isfinite(t.matrix[r][3])) return false;
  }
  // The root is positive for a mirroring matrix too, which passes because the determinant's sign
  // is not examined.
  scale = std::sqrt(s2);
  return true;
}

}  // namespace

// The matrix is judged before the costlier conversion, and outcome is replaced only once the
// read-back has succeeded.
Status TransformBody(const BodyData& body, const Transform3& transform, BodyResult& outcome) {
  double scale = 1.0;
  if (!IsSimilarity(transform, scale)) return Status::kBadTransform;
  TaggedInput input;
  input.body = &body;
  Status status = BodyToShape(body, input.shape, input.tags);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    const double(&m)[3][4] = transform.matrix;
    gp_Trsf trsf;
    trsf.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                   m[2][1], m[2][2], m[2][3]);
    // The last argument asks for copied geometry, so the transform goes into new curves and
    // surfaces rather than a location placed on shared ones.
    BRepBuilderAPI_Transform maker(input.shape, trsf, Standard_True);
    if (!maker.IsDone()) return Status::kAlgorithmFailed;
    // The transformer has no history object to hand over, so one is filled here from its answer
    // for each face, edge and vertex; the read-back needs it to carry tags over.
    Handle(BRepTools_History) history = new BRepTools_History();
    const TopAbs_ShapeEnum kinds[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
    for (TopAbs_ShapeEnum kind : kinds) {
      TopTools_IndexedMapOfShape map;
      TopExp::MapShapes(input.shape, kind, map);
      for (int i = 1; i <= map.Extent(); ++i) {
        const TopoDS_Shape moved = maker.ModifiedShape(map(i));
        // A sub-shape that comes back as itself was not modified and gets no entry.
        if (!moved.IsNull() && !moved.IsSame(map(i))) history->AddModified(map(i), moved);
      }
    }
    BodyResult local;
    status = ReadBackWithHistory(maker.Shape(), {&input}, history, local);
    if (status != Status::kOk) return status;
    outcome = std::move(local);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
