// The area faces cover in their surface's parameters, by Green's theorem along their loops.
#include "occt/algorithms/parameter_area.h"

#include <BRep_Tool.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <math.hxx>
#include <math_Vector.hxx>

#include "occt/algorithms/mass_props.h"
#include "occt/base/guard.h"

namespace zilkmil {
namespace occt {
namespace {

// Gauss points a span for a curve integrated only closely (not a polynomial).
constexpr int kCloseGaussPoints = 30;

// The polynomial degree of a 2D curve, or -1 when it is no polynomial (a rational or analytic
// curve other than a line).
int PolynomialDegree(const Handle(Geom2d_Curve) & c) {
  Handle(Geom2d_Curve) basis = c;
  while (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(basis))
    basis = trimmed->BasisCurve();
  if (!Handle(Geom2d_Line)::DownCast(basis).IsNull()) return 1;
  if (const Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(basis))
    return spline->IsRational() ? -1 : spline->Degree();
  if (const Handle(Geom2d_BezierCurve) bezier = Handle(Geom2d_BezierCurve)::DownCast(basis))
    return bezier->IsRational() ? -1 : bezier->Degree();
  return -1;
}

// The integral of u dv along the curve over [first, last], span by span. u v' of a polynomial
// curve of degree p has degree 2p - 1, which p Gauss points integrate exactly.
double UDv(const Handle(Geom2d_Curve) & c, double first, double last, bool& exact) {
  const int degree = PolynomialDegree(c);
  const int points =
      std::min(degree > 0 ? degree + 1 : kCloseGaussPoints, math::GaussPointsMax());
  if (degree <= 0) exact = false;
  math_Vector at(1, points), weight(1, points);
  math::GaussPoints(points, at);
  math::GaussWeights(points, weight);
  Geom2dAdaptor_Curve adapted(c, first, last);
  const int spans = adapted.NbIntervals(GeomAbs_CN);
  TColStd_Array1OfReal bounds(1, spans + 1);
  adapted.Intervals(bounds, GeomAbs_CN);
  double sum = 0.0;
  for (int s = 1; s <= spans; ++s) {
    const double a = std::max(bounds(s), first), b = std::min(bounds(s + 1), last);
    if (!(b > a)) continue;
    const double half = 0.5 * (b - a), middle = 0.5 * (a + b);
    for (int i = 1; i <= points; ++i) {
      gp_Pnt2d p;
      gp_Vec2d d;
      adapted.D1(middle + half * at(i), p, d);
      sum += weight(i) * half * p.X() * d.Y();
    }
  }
  return sum;
}

}  // namespace

Status FaceSetParameterArea(const BodyData& body, const std::vector<int>& face_indices,
                            double& area, bool& exact) {
  TopoDS_Shape shape;
  if (Status status = FaceSetShape(body, face_indices, shape); status != Status::kOk)
    return status;
  return Guarded([&]() {
    double sum = 0.0;
    bool all_exact = true;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
      // Taken in the surface's sense: the loops then run anticlockwise in the parameters.
      const TopoDS_Face face = TopoDS::Face(faces.Current().Oriented(TopAbs_FORWARD));
      for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Current());
        double first = 0.0, last = 0.0;
        const Handle(Geom2d_Curve) c2d = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (c2d.IsNull()) return Status::kAlgorithmFailed;
        const double along = UDv(c2d, first, last, all_exact);
        sum += edge.Orientation() == TopAbs_REVERSED ? -along : along;
      }
    }
    area = sum;
    exact = all_exact;
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
