// Placements of components and transformed copies.
#include "peer_placement.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Mat.hxx>
#include <gp_XYZ.hxx>

namespace {

// How far the columns of the matrix are from being orthogonal and of one length `length`.
double SimilarityDefect(const gp_Mat& m, double& length) {
  // Entry (i, j) is the dot product of columns i and j, so a similarity gives length squared on
  // the diagonal and zero elsewhere; `length` is the root mean square of the column lengths.
  const gp_Mat gram = m.Transposed().Multiplied(m);
  length = std::sqrt((gram(1, 1) + gram(2, 2) + gram(3, 3)) / 3.0);
  const double square = length * length;
  double defect = 0.0;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      defect = std::max(defect, std::fabs(gram(i, j) - (i == j ? square : 0.0)));
    }
  }
  // Dividing by the square makes the defect independent of scale: orthogonal columns of lengths 1,
  // 1 and 2 give a square of 2, a largest deviation of 2 and a defect of 1. A zero matrix gives 0,
  // so the defect alone does not rule it out.
  return square > 0.0 ? defect / square : defect;
}

constexpr double kOrthogonal = 1e-9;  // relative defect below which a matrix is a similarity
// Deviation from the identity below which a motion is taken for none: rounding of a composed
// identity, far below any length or angle a model resolves.
constexpr double kUnmoved = 1e-14;

// The similarity of a map whose linear part is one, as a rigid transform with a scale.
bool SimilarityOf(const gp_GTrsf& map, gp_Trsf& similarity) {
  const gp_Mat& m = map.VectorialPart();
  const gp_XYZ& t = map.TranslationPart();
  double length = 0.0;
  // The length test turns away the zero matrix, whose defect is 0.
  if (SimilarityDefect(m, length) > kOrthogonal || !(length > 0.0)) return false;
  try {
    similarity.SetValues(m(1, 1), m(1, 2), m(1, 3), t.X(), m(2, 1), m(2, 2), m(2, 3), t.Y(),
                         m(3, 1), m(3, 2), m(3, 3), t.Z());
  } catch (const Standard_Failure&) {
    return false;
  }
  return true;
}

// Replaces each face in place, so the order of `faces` still matches the caller's. A face without
// an entry in the builder's list of modified shapes is looked up through ModifiedShape instead.
template <class Builder>
bool TakeCopy(Builder& builder, TopoDS_Shape& copy, std::vector<TopoDS_Shape>& faces) {
  if (!builder.IsDone()) return false;
  copy = builder.Shape();
  for (TopoDS_Shape& face : faces) {
    const TopTools_ListOfShape& images = builder.Modified(face);
    face = images.IsEmpty() ? builder.ModifiedShape(face) : images.First();
  }
  return !copy.IsNull();
}

}  // namespace

bool PeerPlacementOf(const double values[12], double scale, double lengths,
                     PeerPlacement& placement) {
  for (int k = 0; k < 12; ++k) {
    if (!std::isfinite(values[k])) return false;
  }
  if (!std::isfinite(scale) || !std::isfinite(lengths) || scale == 0.0) return false;
  gp_Mat linear;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row)
      linear(row + 1, column + 1) = scale * values[3 * column + row];
  }
  const double determinant = linear.Determinant();
  // Written as a negation so that a NaN from overflowing products is refused too.
  if (!(std::fabs(determinant) > 1e-300)) return false;
  // With scale 2 and lengths 0.001, a source translation of 500 becomes 1.
  const gp_XYZ translation(scale * lengths * values[9], scale * lengths * values[10],
                           scale * lengths * values[11]);
  placement.map = gp_GTrsf();
  placement.map.SetVectorialPart(linear);
  placement.map.SetTranslationPart(translation);
  double length = 0.0;
  // A mirror fails on its negative determinant and a uniform scale of 2 on its length; both remain
  // in `map` alone.
  placement.rigid = determinant > 0.0 && SimilarityDefect(linear, length) <= kOrthogonal &&
                    std::fabs(length - 1.0) <= kOrthogonal;
  placement.motion = gp_Trsf();
  if (placement.rigid) {
    try {
      placement.motion.SetValues(linear(1, 1), linear(1, 2), linear(1, 3), translation.X(),
                                 linear(2, 1), linear(2, 2), linear(2, 3), translation.Y(),
                                 linear(3, 1), linear(3, 2), linear(3, 3), translation.Z());
    } catch (const Standard_Failure&) {
      // The placement still succeeds, since `map` is already complete.
      placement.rigid = false;
    }
  }
  return true;
}

TopLoc_Location PeerLocationOf(const gp_Trsf& motion) {
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      const double identity = row == column ? 1.0 : 0.0;
      // Column 4 is the translation, whose identity value is 0 in each row. A NaN fails the
      // comparison and counts as moved.
      if (!(std::fabs(motion.Value(row, column) - identity) <= kUnmoved)) {
        return TopLoc_Location(motion);
      }
    }
  }
  return TopLoc_Location();
}

bool PeerTransformedCopy(const TopoDS_Shape& shape, const gp_GTrsf& map, TopoDS_Shape& copy,
                         std::vector<TopoDS_Shape>& faces) {
  try {
    gp_Trsf similarity;
    if (SimilarityOf(map, similarity)) {
      // The last argument asks for the geometry to be copied, so the result does not share it with
      // the shape.
      BRepBuilderAPI_Transform builder(shape, similarity, Standard_True);
      return TakeCopy(builder, copy, faces);
    }
    BRepBuilderAPI_GTransform builder(shape, map, Standard_True);
    return TakeCopy(builder, copy, faces);
  } catch (const Standard_Failure&) {
    return false;
  }
}
