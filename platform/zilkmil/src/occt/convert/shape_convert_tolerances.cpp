// Tolerance order of a freshly built shape (see shape_convert_tolerances.h).
#include "occt/convert/shape_convert_tolerances.h"

#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Real.hxx>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zilkmil {
namespace occt {
namespace {

// Beyond this an edge's tolerance is taken as it is, its curve ends are not looked at.
constexpr double kBigTolerance = 1.0e10;

// The points an edge's representations give at a parameter (a vertex of the edge sits there).
struct PointBox {
  double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max()};
  double high[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                    std::numeric_limits<double>::lowest()};
  void Add(const gp_Pnt& p) {
    const double c[3] = {p.X(), p.Y(), p.Z()};
    for (int k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], c[k]);
      high[k] = std::max(high[k], c[k]);
    }
  }
  double Diagonal() const {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) sum += (high[k] - low[k]) * (high[k] - low[k]);
    return std::sqrt(sum);
  }
};

void AddEnds(const TopoDS_Edge& edge, double t, PointBox& box) {
  const BRep_TEdge* te = static_cast<const BRep_TEdge*>(edge.TShape().get());
  for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next()) {
    const Handle(BRep_CurveRepresentation)& cr = it.Value();
    const TopLoc_Location location = edge.Location() * cr->Location();
    auto add = [&](gp_Pnt p) {
      if (!location.IsIdentity()) p.Transform(location.Transformation());
      box.Add(p);
    };
    if (cr->IsCurve3D()) {
      if (!cr->Curve3D().IsNull()) add(cr->Curve3D()->Value(t));
    } else if (cr->IsCurveOnSurface()) {
      const Handle(Geom_Surface)& surface = cr->Surface();
      const gp_Pnt2d uv = cr->PCurve()->Value(t);
      add(surface->Value(uv.X(), uv.Y()));
      if (cr->IsCurveOnClosedSurface() && !cr->PCurve2().IsNull()) {
        const gp_Pnt2d uv2 = cr->PCurve2()->Value(t);
        add(surface->Value(uv2.X(), uv2.Y()));
      }
    }
  }
}

}  // namespace

void RaiseToleranceOrder(const BodyData& body, const std::vector<TopoDS_Vertex>& vertices,
                         const std::vector<TopoDS_Edge>& edges,
                         const std::vector<TopoDS_Face>& faces) {
  BRep_Builder builder;
  // Which edges the shape holds, and the largest tolerance of the faces using each.
  std::vector<char> held(edges.size(), 0);
  std::vector<double> face_tolerance(edges.size(), 0.0);
  for (const RegionData& region : body.regions) {
    for (const ShellData& shell : region.shells) {
      for (int f : shell.faces) {
        const double tol = BRep_Tool::Tolerance(faces[static_cast<size_t>(f)]);
        for (const LoopData& loop : body.faces[static_cast<size_t>(f)].loops) {
          for (const CoedgeData& c : loop.coedges) {
            const size_t e = static_cast<size_t>(c.edge);
            held[e] = 1;
            face_tolerance[e] = std::max(face_tolerance[e], tol);
          }
        }
      }
      if (region.solid) continue;  // a solid holds its shells' faces only
      for (int e : shell.wire_edges) held[static_cast<size_t>(e)] = 1;
    }
  }
  for (size_t e = 0; e < edges.size(); ++e) {
    if (held[e] && face_tolerance[e] > 0.0) builder.UpdateEdge(edges[e], face_tolerance[e]);
  }
  // Each vertex: the largest tolerance of its edges, and the spread of the points its edges'
  // curves and pcurves give at its end of them.
  std::vector<double> tolerance(vertices.size(), 0.0);
  std::vector<PointBox> boxes(vertices.size());
  std::vector<char> touched(vertices.size(), 0);
  for (size_t e = 0; e < edges.size(); ++e) {
    if (!held[e]) continue;
    const EdgeData& ed = body.edges[e];
    const int v_first = ed.curve_forward ? ed.start : ed.end;
    const int v_last = ed.curve_forward ? ed.end : ed.start;
    const TopoDS_Edge& edge = edges[e];
    const double edge_tol = BRep_Tool::Tolerance(edge);
    const bool look = edge_tol <= kBigTolerance && BRep_Tool::SameRange(edge);
    double first = 0.0, last = 0.0;
    if (look) BRep_Tool::Range(edge, first, last);
    for (const auto& [v, t] : {std::pair<int, double>{v_first, first}, {v_last, last}}) {
      if (v < 0) continue;
      const size_t vi = static_cast<size_t>(v);
      if (!touched[vi]) {
        touched[vi] = 1;
        boxes[vi].Add(BRep_Tool::Pnt(vertices[vi]));
      }
      tolerance[vi] = std::max(tolerance[vi], edge_tol);
      if (look) AddEnds(edge, t, boxes[vi]);
    }
  }
  for (size_t v = 0; v < vertices.size(); ++v) {
    if (!touched[v]) continue;
    double tol = std::max(tolerance[v], boxes[v].Diagonal());
    tol += 2.0 * Epsilon(tol);
    builder.UpdateVertex(vertices[v], tol);
  }
}

}  // namespace occt
}  // namespace zilkmil
