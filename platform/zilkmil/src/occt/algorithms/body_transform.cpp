// Body transforms through the engine's shape transformer, tags kept sub-shape by sub-shape.
#include "occt/algorithms/body_transform.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRepTools_TrsfModification.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp_GTrsf.hxx>
#include <gp_GTrsf2d.hxx>
#include <gp_Trsf.hxx>

#include "occt/base/guard.h"
#include "occt/convert/same_parameter_bspline.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

// Columns of M orthogonal and of one length: a similarity.
bool IsSimilarity(const Transform3& t, double& scale) {
  double col[3][3];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) col[c][r] = t.matrix[r][c];
  }
  auto dot = [](const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  };
  const double s2 = dot(col[0], col[0]);
  if (!(s2 > 1.0e-20) || !std::isfinite(s2)) return false;
  const double eps = 1.0e-9 * s2;
  for (int c = 1; c < 3; ++c) {
    if (std::abs(dot(col[c], col[c]) - s2) > eps) return false;
  }
  if (std::abs(dot(col[0], col[1])) > eps || std::abs(dot(col[0], col[2])) > eps ||
      std::abs(dot(col[1], col[2])) > eps) {
    return false;
  }
  for (int r = 0; r < 3; ++r) {
    if (!std::isfinite(t.matrix[r][3])) return false;
  }
  scale = std::sqrt(s2);
  return true;
}

// The largest factor by which the map stretches a length (the largest singular value of M): a
// tolerance ball of radius r goes into one of radius r times this. Power iteration on M^T M,
// started off every axis so that no stretch direction is missed.
double LargestStretch(const Transform3& t) {
  const double(&m)[3][4] = t.matrix;
  double mtm[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      mtm[i][j] = m[0][i] * m[0][j] + m[1][i] * m[1][j] + m[2][i] * m[2][j];
  double v[3] = {0.577, 0.579, 0.575};
  double eigen = 0.0;
  for (int iteration = 0; iteration < 200; ++iteration) {
    double w[3];
    for (int i = 0; i < 3; ++i) w[i] = mtm[i][0] * v[0] + mtm[i][1] * v[1] + mtm[i][2] * v[2];
    const double norm = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!(norm > 0.0)) break;
    for (int i = 0; i < 3; ++i) v[i] = w[i] / norm;
    if (std::abs(norm - eigen) <= 1.0e-15 * norm) {
      eigen = norm;
      break;
    }
    eigen = norm;
  }
  return std::sqrt(eigen);
}

double Determinant(const Transform3& t) {
  const double(&m)[3][4] = t.matrix;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The history of a one-to-one shape modification: each face, edge and vertex to its image.
template <class Maker>
Handle(BRepTools_History) ImageHistory(const TopoDS_Shape& input, Maker& maker) {
  Handle(BRepTools_History) history = new BRepTools_History();
  const TopAbs_ShapeEnum kinds[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
  for (TopAbs_ShapeEnum kind : kinds) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(input, kind, map);
    for (int i = 1; i <= map.Extent(); ++i) {
      const TopoDS_Shape moved = maker.ModifiedShape(map(i));
      if (!moved.IsNull() && !moved.IsSame(map(i))) history->AddModified(map(i), moved);
    }
  }
  return history;
}

// How closely a 2D curve carried through a scaling follows the image of the original, in the
// face's parameters: far inside any tolerance the edge can have.
constexpr double kScaledPCurveTolerance = 1.0e-10;

// The engine's similarity modification, with each 2D curve on a face whose parameters the map
// scales (a plane's u and v, a cylinder's or a cone's v) carried over parameter for parameter.
// The engine's own carrying converts a conic into a B-spline of another parametrisation than its
// edge's: the pcurves of a thread on a cylinder then part from their edges and cross the face's
// other boundaries. Here the image is a B-spline over the edge's new parameters whose poles are
// those of the original (converted exactly, or approximated far inside the tolerance) moved by
// the parameter map; where that fails the engine's own image stays.
class SameParameterScaling : public BRepTools_TrsfModification {
 public:
  explicit SameParameterScaling(const gp_Trsf& trsf) : BRepTools_TrsfModification(trsf) {}

  Standard_Boolean NewCurve2d(const TopoDS_Edge& edge, const TopoDS_Face& face,
                              const TopoDS_Edge& new_edge, const TopoDS_Face& new_face,
                              Handle(Geom2d_Curve) & curve, Standard_Real& tolerance) override {
    if (!BRepTools_TrsfModification::NewCurve2d(edge, face, new_edge, new_face, curve, tolerance))
      return Standard_False;
    Handle(Geom2d_Curve) image;
    if (Guarded([&]() { return SameParameterImage(edge, face, image); }) == Status::kOk &&
        !image.IsNull())
      curve = image;
    return Standard_True;
  }

 private:
  Status SameParameterImage(const TopoDS_Edge& edge, const TopoDS_Face& face,
                            Handle(Geom2d_Curve) & image) {
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    double first = 0.0, last = 0.0;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (surface.IsNull() || pcurve.IsNull() || !(last > first)) return Status::kOk;
    const gp_GTrsf2d map = surface->ParametricTransformation(Trsf());
    if (map.Form() == gp_Identity) return Status::kOk;
    // The edge's new parameters are its curve's moved by the map (a line's scale with it); an
    // edge without a curve (a pole) keeps its own.
    double new_first = first, new_last = last;
    double curve_first = 0.0, curve_last = 0.0;
    TopLoc_Location curve_location;
    const Handle(Geom_Curve) edge_curve =
        BRep_Tool::Curve(edge, curve_location, curve_first, curve_last);
    if (!edge_curve.IsNull()) {
      new_first = edge_curve->TransformedParameter(first, Trsf());
      new_last = edge_curve->TransformedParameter(last, Trsf());
    }
    if (!(new_last > new_first)) return Status::kOk;
    Handle(Geom2d_BSplineCurve) spline;
    if (Status st = SameParameterBSpline(new Geom2d_TrimmedCurve(pcurve, first, last),
                                         kScaledPCurveTolerance, spline);
        st != Status::kOk)
      return st;
    spline = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
    for (int i = 1; i <= spline->NbPoles(); ++i) {
      gp_XY pole = spline->Pole(i).XY();
      map.Transforms(pole);
      spline->SetPole(i, gp_Pnt2d(pole));
    }
    const double stretch = (new_last - new_first) / (last - first);
    for (int i = 1; i <= spline->NbKnots(); ++i) {
      const double knot = spline->Knot(i);
      spline->SetKnot(i, new_first + (knot - first) * stretch);
    }
    image = spline;
    return Status::kOk;
  }
};

// Geometry that an affine map carries over exactly, without a new parametrisation: planes,
// lines and polynomial or rational B-splines (their poles move with the map).
bool AffineExact(const TopoDS_Shape& shape) {
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(TopoDS::Face(ex.Current()));
    while (!s.IsNull() && s->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
      s = Handle(Geom_RectangularTrimmedSurface)::DownCast(s)->BasisSurface();
    if (s.IsNull() ||
        !(s->IsKind(STANDARD_TYPE(Geom_Plane)) || s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) ||
          s->IsKind(STANDARD_TYPE(Geom_BezierSurface))))
      return false;
  }
  for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next()) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), first, last);
    if (c.IsNull()) continue;  // a pole
    while (c->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
      c = Handle(Geom_TrimmedCurve)::DownCast(c)->BasisCurve();
    if (!(c->IsKind(STANDARD_TYPE(Geom_Line)) || c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) ||
          c->IsKind(STANDARD_TYPE(Geom_BezierCurve))))
      return false;
  }
  return true;
}

}  // namespace

Status AffineTransformBody(const BodyData& body, const Transform3& transform, BodyResult& outcome) {
  double scale = 1.0;
  if (IsSimilarity(transform, scale)) return TransformBody(body, transform, outcome);
  const double det = Determinant(transform);
  double size = 0.0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      if (!std::isfinite(transform.matrix[r][c])) return Status::kBadTransform;
      if (c < 3) size = std::max(size, std::abs(transform.matrix[r][c]));
    }
  // A map that flattens the body (or nearly: det small against the matrix's own size) has no
  // valid image.
  if (!(std::abs(det) > 1.0e-12 * size * size * size)) return Status::kBadTransform;
  TaggedInput input;
  input.body = &body;
  Status status = BodyToShape(body, input.shape, input.tags);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    const double(&m)[3][4] = transform.matrix;
    gp_GTrsf gtrsf;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) gtrsf.SetValue(r + 1, c + 1, m[r][c]);
      gtrsf.SetValue(r + 1, 4, m[r][3]);
    }
    gtrsf.SetForm();
    if (!AffineExact(input.shape)) return Status::kBadTransform;
    BRepBuilderAPI_GTransform maker(input.shape, gtrsf, Standard_True);
    if (!maker.IsDone()) return Status::kAlgorithmFailed;
    const TopoDS_Shape moved = maker.Shape();
    BodyResult local;
    status = ReadBackWithHistory(moved, {&input}, ImageHistory(input.shape, maker), local);
    if (status != Status::kOk) return status;
    local.tolerance_scale = LargestStretch(transform);
    outcome = std::move(local);
    return Status::kOk;
  });
}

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
    BRepTools_Modifier maker(input.shape, new SameParameterScaling(trsf));
    if (!maker.IsDone()) return Status::kAlgorithmFailed;
    BodyResult local;
    status = ReadBackWithHistory(maker.ModifiedShape(input.shape), {&input},
                                 ImageHistory(input.shape, maker), local);
    if (status != Status::kOk) return status;
    local.tolerance_scale = scale;
    outcome = std::move(local);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
