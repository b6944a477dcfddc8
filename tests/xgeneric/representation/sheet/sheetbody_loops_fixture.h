// A source face on the plane z = 0 whose loops are polygons of the parameter plane: each coedge a
// straight side, its 2D curve the side and its edge's 3D curve the same side in the plane, both
// over [0, 1]. A side can be left without an edge curve or given an interval of no length, or
// turn a corner inside.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "representation/entities/scripted_curve_source.h"
#include "representation/sheet/geometry_only_exporter.h"
#include "zilktest/curve_fixtures.h"

namespace sheet_loops {

using Point = std::array<double, 2>;

struct Side {
  Point a, b;
  bool curveless = false;   // the edge has no curve
  bool pointlike = false;   // the coedge's interval has no length
  bool noPCurve = false;    // the coedge has no 2D curve
  bool unreadable = false;  // its 2D curve's data cannot be read
  // With cornered, the side runs straight from a to corner and on to b, one curve turning a
  // corner at its knot 0.5 (2D curve and edge curve alike, both of degree 2).
  bool cornered = false;
  Point corner{};
};

// The sides of the polygon through the points, closed back to the first.
inline std::vector<Side> Polygon(const std::vector<Point>& points) {
  std::vector<Side> sides;
  for (size_t i = 0; i < points.size(); ++i)
    sides.push_back({points[i], points[(i + 1) % points.size()]});
  return sides;
}

// The axis-aligned rectangle [x0, x1] x [y0, y1], anticlockwise (an outer loop) or clockwise.
inline std::vector<Side> Rectangle(double x0, double y0, double x1, double y1, bool anticlockwise) {
  if (anticlockwise) return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  return Polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
}

// Answers each side's 2D curve and edge curve from the side the identifier names.
class PolygonSource : public curve_source::ScriptedCurveSource {
 public:
  ZILPResult GetNurbsCurveData(const ZILKIdentifier& id, int& degree, int& n, double*& points,
                               int& k, double*& knots, int*& mults, double*& weights,
                               int& closure) override {
    const Side& s = *static_cast<const Side*>(id.GetEntity());
    // Degree 2, so that the importer keeps it a B-spline over [0, 1].
    const ZILKPoint3D a(s.a[0], s.a[1], 0), b(s.b[0], s.b[1], 0);
    auto mid = [](const ZILKPoint3D& p, const ZILKPoint3D& q) {
      return ZILKPoint3D((p.x() + q.x()) / 2, (p.y() + q.y()) / 2, 0);
    };
    if (s.cornered) {
      const ZILKPoint3D c(s.corner[0], s.corner[1], 0);
      nurbs = ZILKBSplineDef3D(zilktest::Knots(2, {0, 0.5, 1}, {3, 2, 3}),
                               zilktest::Poles({a, mid(a, c), c, mid(c, b), b}));
    } else {
      nurbs =
          ZILKBSplineDef3D(zilktest::Knots(2, {0, 1}, {3, 3}), zilktest::Poles({a, mid(a, b), b}));
    }
    return ScriptedCurveSource::GetNurbsCurveData(id, degree, n, points, k, knots, mults, weights,
                                                  closure);
  }
  ZILPResult GetNurbsPCurveData(const ZILKIdentifier& id, int& degree, int& n, double*& points,
                                int& k, double*& knots, int*& mults, double*& weights,
                                int& closure) override {
    const Side& s = *static_cast<const Side*>(id.GetEntity());
    if (s.unreadable) return zilk_result::kNotFound;
    ZILKPolygonWeight2D poles;
    auto add = [&poles](double x, double y) {
      poles.append(ZILKWeightPoint2D(ZILKPoint2D(x, y), 1.0));
    };
    if (s.cornered) {
      // Of degree 2: a polyline would be cut at its knots before it reached the embedding.
      const Point& c = s.corner;
      add(s.a[0], s.a[1]);
      add((s.a[0] + c[0]) / 2, (s.a[1] + c[1]) / 2);
      add(c[0], c[1]);
      add((c[0] + s.b[0]) / 2, (c[1] + s.b[1]) / 2);
      add(s.b[0], s.b[1]);
      pnurbs = ZILKBSplineDef2D(zilktest::Knots(2, {0, 0.5, 1}, {3, 2, 3}), poles);
    } else {
      add(s.a[0], s.a[1]);
      add(s.b[0], s.b[1]);
      pnurbs = ZILKBSplineDef2D(zilktest::Knots(1, {0, 1}, {2, 2}), poles);
    }
    return ScriptedCurveSource::GetNurbsPCurveData(id, degree, n, points, k, knots, mults, weights,
                                                   closure);
  }
};

// One face of polygon loops. Loop, coedge, edge, 2D curve and edge curve identifiers all carry
// the address of their loop or side.
class PolygonFaceExporter : public sheet_source::GeometryOnlyExporter {
 public:
  PolygonFaceExporter() : GeometryOnlyExporter(&source_) {}

  // Adds a loop; the loops are answered in the order they were added.
  void AddLoop(const std::vector<Side>& sides) { loops_.push_back(sides); }
  // A source loop that fails to list its coedges.
  void AddUnreadableLoop() {
    loops_.emplace_back();
    unreadable_.push_back(&loops_.back());
  }

  ZILKIdentifier Face() { return ZILKIdentifier(&face_, ZILKBRepTypeFace, this, ""); }
  ZILKIdentifier Loop(int i) {
    return ZILKIdentifier(&loops_[static_cast<size_t>(i)], ZILKBRepTypeLoop, this, "");
  }
  // The edge of the side of the loop.
  ZILKIdentifier Edge(int loop, int side) {
    return ZILKIdentifier(&loops_[static_cast<size_t>(loop)][static_cast<size_t>(side)],
                          ZILKBRepTypeEdge, this, "");
  }
  int Loops() const { return static_cast<int>(loops_.size()); }
  PolygonSource& Source() { return source_; }

  ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier&, int& n) override {
    n = Loops();
    return zilk_result::kSuccess;
  }
  ZILPResult GetLoopFromFaceAt(const ZILKIdentifier&, int& i, ZILKIdentifier& loop) override {
    if (i < 0 || i >= Loops()) return zilk_result::kNotFound;
    loop = Loop(i);
    return zilk_result::kSuccess;
  }
  ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& loop, int& n) override {
    const auto* sides = static_cast<const std::vector<Side>*>(loop.GetEntity());
    for (const auto* u : unreadable_)
      if (u == sides) return zilk_result::kNotFound;
    n = static_cast<int>(sides->size());
    return zilk_result::kSuccess;
  }
  ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& loop, int& i,
                                 ZILKIdentifier& coedge) override {
    auto* sides = static_cast<std::vector<Side>*>(loop.GetEntity());
    coedge = ZILKIdentifier(&(*sides)[static_cast<size_t>(i)], ZILKBRepTypeCoedge, this, "");
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& coedge, ZILKIdentifier& edge) override {
    edge = ZILKIdentifier(coedge.GetEntity(), ZILKBRepTypeEdge, this, "");
    return zilk_result::kSuccess;
  }
  ZILPResult GetCoedgeDomain(const ZILKIdentifier& coedge, double* domain) override {
    const Side& s = *static_cast<const Side*>(coedge.GetEntity());
    domain[0] = s.pointlike ? 0.5 : 0.0;
    domain[1] = s.pointlike ? 0.5 : 1.0;
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeCurve(const ZILKIdentifier& edge, ZILKIdentifier& curve) override {
    const Side& s = *static_cast<const Side*>(edge.GetEntity());
    if (s.curveless) return zilk_result::kNotFound;
    curve =
        ZILKIdentifier(edge.GetEntity(), ZILKGeometryExporter::ZILKGeometryTypeCurve, nullptr, "");
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier&, bool& sense) override {
    sense = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier&, bool& sense) override {
    sense = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetCoedgePCurve(const ZILKIdentifier& coedge, ZILKIdentifier& pcurve) override {
    const Side& s = *static_cast<const Side*>(coedge.GetEntity());
    if (s.noPCurve) return zilk_result::kNotFound;
    pcurve = ZILKIdentifier(coedge.GetEntity(), ZILKGeometryExporter::ZILKGeometryTypePCurve,
                            nullptr, "");
    return zilk_result::kSuccess;
  }

 private:
  PolygonSource source_;
  int face_ = 0;
  // A deque keeps the loops (and their sides) where they are while loops are added.
  std::deque<std::vector<Side>> loops_;
  std::vector<const std::vector<Side>*> unreadable_;
};

}  // namespace sheet_loops
