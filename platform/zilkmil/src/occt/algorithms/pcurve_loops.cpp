// Loops inside one edge's 2D curve, found between pieces of the curve that cannot meet themselves.
#include "occt/algorithms/pcurve_loops.h"

#include <BRep_Tool.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Conic.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_Surface.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <IntRes2d_IntersectionSegment.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <vector>

#include "occt/convert/point3.h"

namespace zilkmil {
namespace occt {
namespace {

// The tangent directions sampled along a piece span less than this: a half turn, with room for
// what the tangent may turn between two samples.
constexpr double kPieceTurn = 0.8 * M_PI;
// Samples of a curve of no knots (a Bezier curve, an offset curve) over the edge.
constexpr int kSamplesWithoutKnots = 64;

// A stretch of the curve along which its tangent stays within kPieceTurn: the curve moves steadily
// along the direction half way between the extreme tangents, so it cannot meet itself there.
struct Piece {
  double low = 0.0;
  double high = 0.0;
  double least_angle = 0.0;  // the extreme tangent angles, unwrapped along the curve
  double most_angle = 0.0;
  Bnd_Box2d box;  // of the samples, each step's box enlarged by half its length
};

Handle(Geom2d_Curve) Basis(Handle(Geom2d_Curve) c) {
  while (auto trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(c)) c = trimmed->BasisCurve();
  return c;
}

bool MayLoop(const Handle(Geom2d_Curve) & c) {
  const Handle(Geom2d_Curve) basis = Basis(c);
  return !basis->IsKind(STANDARD_TYPE(Geom2d_Line)) && !basis->IsKind(STANDARD_TYPE(Geom2d_Conic));
}

// The parameters the curve is sampled at over [low, high]: its knots there, and steps in between
// as many as a span of its degree needs to show its turns.
std::vector<double> SampleParameters(const Handle(Geom2d_Curve) & c, double low, double high) {
  std::vector<double> breaks{low};
  int per_span = kSamplesWithoutKnots;
  if (auto spline = Handle(Geom2d_BSplineCurve)::DownCast(Basis(c))) {
    for (int i = 1; i <= spline->NbKnots(); ++i) {
      const double knot = spline->Knot(i);
      if (knot > low && knot < high) breaks.push_back(knot);
    }
    per_span = std::clamp(2 * (spline->Degree() + 1), 8, 24);
  }
  breaks.push_back(high);
  std::vector<double> params;
  for (size_t i = 0; i + 1 < breaks.size(); ++i)
    for (int k = 0; k < per_span; ++k)
      params.push_back(breaks[i] + (breaks[i + 1] - breaks[i]) * k / per_span);
  params.push_back(high);
  return params;
}

void AddStep(Bnd_Box2d& box, const gp_Pnt2d& a, const gp_Pnt2d& b) {
  Bnd_Box2d step;
  step.Add(a);
  step.Add(b);
  step.Enlarge(0.5 * a.Distance(b) + Precision::PConfusion());
  box.Add(step);
}

// The curve over [low, high] cut into pieces at the samples where its tangent has turned by
// kPieceTurn since the piece began, and where it has no direction (a cusp). Neighbouring pieces
// share their end.
std::vector<Piece> CutIntoPieces(const Handle(Geom2d_Curve) & c, double low, double high) {
  const std::vector<double> params = SampleParameters(c, low, high);
  std::vector<Piece> pieces;
  Piece piece;
  bool open = false;
  double start = low, previous_angle = 0.0;
  gp_Pnt2d previous_point;
  for (double t : params) {
    gp_Pnt2d p;
    gp_Vec2d d;
    c->D1(t, p, d);
    if (d.Magnitude() <= gp::Resolution()) {
      if (open) {
        AddStep(piece.box, previous_point, p);
        piece.high = t;
        pieces.push_back(piece);
        open = false;
      }
      start = t;
      previous_point = p;
      continue;
    }
    double angle = std::atan2(d.Y(), d.X());
    if (open) angle += 2.0 * M_PI * std::round((previous_angle - angle) / (2.0 * M_PI));
    if (!open) {
      piece = Piece{};
      piece.low = start;
      piece.high = t;
      piece.least_angle = piece.most_angle = angle;
      piece.box.Add(p);
      if (start < t) AddStep(piece.box, previous_point, p);
      open = true;
    } else if (std::max(piece.most_angle, angle) - std::min(piece.least_angle, angle) >
                   kPieceTurn &&
               piece.high > piece.low) {
      pieces.push_back(piece);
      Piece next;
      next.low = piece.high;
      next.high = t;
      next.least_angle = std::min(previous_angle, angle);
      next.most_angle = std::max(previous_angle, angle);
      AddStep(next.box, previous_point, p);
      piece = next;
    } else {
      piece.least_angle = std::min(piece.least_angle, angle);
      piece.most_angle = std::max(piece.most_angle, angle);
      piece.high = t;
      AddStep(piece.box, previous_point, p);
    }
    previous_angle = angle;
    previous_point = p;
  }
  if (open && piece.high > piece.low) pieces.push_back(piece);
  return pieces;
}

// One edge's 2D curve on the face, with what a meeting of the curve with itself is excused by.
struct EdgeCurve {
  Handle(Geom_Surface) surface;
  Handle(Geom2d_Curve) pcurve;
  TopoDS_Vertex ends[2];
};

// True when the point is one the curve reaches at both pieces by design: their common end
// (`joint`, in the face's parameters), or within the tolerance of one of the edge's vertices.
bool Excused(const EdgeCurve& e, const gp_Pnt2d& uv, const gp_Pnt2d* joint) {
  if (joint && joint->Distance(uv) <= 100.0 * Precision::PConfusion()) return true;
  const gp_Pnt p = e.surface->Value(uv.X(), uv.Y());
  for (const TopoDS_Vertex& v : e.ends)
    if (!v.IsNull() && BRep_Tool::Pnt(v).Distance(p) <= BRep_Tool::Tolerance(v)) return true;
  return false;
}

// The first point where two pieces meet that neither their joint nor a vertex excuses.
bool PiecesMeet(const EdgeCurve& e, const Piece& a, const Piece& b, const gp_Pnt2d* joint,
                gp_Pnt2d& where) {
  Geom2dAPI_InterCurveCurve meet(new Geom2d_TrimmedCurve(e.pcurve, a.low, a.high),
                                 new Geom2d_TrimmedCurve(e.pcurve, b.low, b.high),
                                 Precision::PConfusion());
  const Geom2dInt_GInter& found = meet.Intersector();
  if (!found.IsDone()) return false;
  for (int i = 1; i <= found.NbPoints(); ++i) {
    const gp_Pnt2d uv = found.Point(i).Value();
    if (!Excused(e, uv, joint)) {
      where = uv;
      return true;
    }
  }
  for (int i = 1; i <= found.NbSegments(); ++i) {
    const IntRes2d_IntersectionSegment& segment = found.Segment(i);
    for (bool first : {true, false}) {
      if (first ? !segment.HasFirstPoint() : !segment.HasLastPoint()) continue;
      const gp_Pnt2d uv = (first ? segment.FirstPoint() : segment.LastPoint()).Value();
      if (!Excused(e, uv, joint)) {
        where = uv;
        return true;
      }
    }
  }
  return false;
}

bool CrossesItself(const EdgeCurve& e, double low, double high, gp_Pnt2d& where) {
  const std::vector<Piece> pieces = CutIntoPieces(e.pcurve, low, high);
  const size_t n = pieces.size();
  if (n < 2) return false;
  const bool closed = !e.ends[0].IsNull() && e.ends[0].IsSame(e.ends[1]);
  const gp_Pnt2d start = e.pcurve->Value(low);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const Piece& a = pieces[i];
      const Piece& b = pieces[j];
      const bool neighbours = j == i + 1;
      // Two neighbours that turn less than kPieceTurn together are one piece that cannot meet
      // itself.
      if (neighbours &&
          std::max(a.most_angle, b.most_angle) - std::min(a.least_angle, b.least_angle) <=
              kPieceTurn)
        continue;
      if (a.box.IsOut(b.box)) continue;
      gp_Pnt2d joint_point;
      const gp_Pnt2d* joint = nullptr;
      if (neighbours) {
        joint_point = e.pcurve->Value(a.high);
        joint = &joint_point;
      } else if (closed && i == 0 && j == n - 1) {
        joint = &start;
      }
      if (PiecesMeet(e, a, b, joint, where)) return true;
    }
  }
  return false;
}

}  // namespace

bool PCurveCrossesItself(const TopoDS_Face& face, Point3& where) {
  EdgeCurve e;
  e.surface = BRep_Tool::Surface(face);
  if (e.surface.IsNull()) return false;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(ex.Current());
    if (BRep_Tool::Degenerated(edge)) continue;
    double low = 0.0, high = 0.0;
    e.pcurve = BRep_Tool::CurveOnSurface(edge, face, low, high);
    if (e.pcurve.IsNull() || !(high > low) || Precision::IsInfinite(low) ||
        Precision::IsInfinite(high) || !MayLoop(e.pcurve))
      continue;
    TopExp::Vertices(edge, e.ends[0], e.ends[1]);
    gp_Pnt2d uv;
    if (CrossesItself(e, low, high, uv)) {
      where = ToPoint3(e.surface->Value(uv.X(), uv.Y()));
      return true;
    }
  }
  return false;
}

}  // namespace occt
}  // namespace zilkmil
