// Tolerance reset from measured gaps.
#include "occt/algorithms/tolerance_reset.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

// Largest distance between the edge's 3D curve and its pcurve on the face, sampled.
double CurveToPCurveGap(const TopoDS_Edge& edge, const TopoDS_Face& face) {
  double first = 0.0;
  double last = 0.0;
  Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
  double pf = 0.0;
  double pl = 0.0;
  Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, pf, pl);
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  // A missing curve, pcurve or surface gives 0, which leaves the caller's starting tolerance in
  // place.
  if (curve.IsNull() || pcurve.IsNull() || surface.IsNull()) return 0.0;
  constexpr int kSamples = 31;
  double gap = 0.0;
  for (int i = 0; i <= kSamples; ++i) {
    // Curve and pcurve are read at the same fraction of their own ranges, at 32 points with both
    // ends included, so the result compares points paired by parameter, not the shortest distance
    // between the two curves.
    const double t = first + (last - first) * i / kSamples;
    const gp_Pnt2d uv = pcurve->Value(pf + (pl - pf) * i / kSamples);
    gap = std::max(gap, curve->Value(t).Distance(surface->Value(uv.X(), uv.Y())));
  }
  return gap;
}

}  // namespace

// The gaps are measured on a shape built from the record and written into a record read back from
// that shape. `outcome` is assigned only at the end, so a failure leaves it as it was.
Status ResetTolerances(const BodyData& body, BodyResult& outcome) {
  TaggedInput input;
  input.body = &body;
  Status status = BodyToShape(body, input.shape, input.tags, nullptr, false);
  if (status != Status::kOk) return status;
  return Guarded([&]() {
    BodyData out;
    Status read = ShapeToBody(input.shape, &input.tags, out);
    if (read != Status::kOk) return read;
    // Read the shape's maps in the same order ShapeToBody uses.
    TopTools_IndexedMapOfShape edges;
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(input.shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(input.shape, TopAbs_VERTEX, vertices);
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(input.shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    // Map indices start at 1 and record indices at 0, so edge i of the map is out.edges[i - 1];
    // the pairing holds only while both follow one order.
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
      // The floor, which degenerated edges and edges of no face keep.
      double gap = kDefaultTolerance;
      if (!BRep_Tool::Degenerated(edge) && edge_faces.Contains(edge)) {
        for (const TopoDS_Shape& face : edge_faces.FindFromKey(edge)) {
          // The factor adds a tenth of a percent: a measured gap of 0.002 gives 0.002002.
          gap = std::max(gap, CurveToPCurveGap(edge, TopoDS::Face(face)) * 1.001);
        }
      }
      out.edges[static_cast<size_t>(i - 1)].tolerance = gap;
    }
    // Vertices start from the floor because `cover` only raises them. The edge tolerances must be
    // final by now, since `cover` reads them.
    for (VertexData& v : out.vertices) v.tolerance = kDefaultTolerance;
    for (EdgeData& e : out.edges) {
      if (!e.curve) continue;
      const Handle(Geom_Curve)& curve = e.curve->Curve();
      auto cover = [&](int vertex, double t) {
        // A negative index means the edge has no vertex at this end.
        if (vertex < 0) return;
        VertexData& v = out.vertices[static_cast<size_t>(vertex)];
        const double d = curve->Value(t).Distance(gp_Pnt(v.point.x, v.point.y, v.point.z));
        v.tolerance = std::max({v.tolerance, e.tolerance, d * 1.001});
      };
      cover(e.start, e.t_start);
      cover(e.end, e.t_end);
    }
    for (FaceData& f : out.faces) f.tolerance = kDefaultTolerance;
    BodyResult local;
    auto check = [&local](EntityKind kind, size_t index, int tag, double before, double after) {
      // The relative slack keeps rounding from counting as widening: with 0.01 requested, 0.01 is
      // not listed and 0.010001 is.
      if (after > RequestedTolerance(before) * (1.0 + 1.0e-9)) {
        local.widened.push_back(
            {kind, static_cast<int>(index), tag, RequestedTolerance(before), after});
      }
    };
    for (size_t i = 0; i < out.edges.size(); ++i) {
      const EdgeData& e = out.edges[i];
      // The input's tolerance is looked up by shape, because the one in `out` has already been
      // overwritten.
      double asked = input.tags.FindTolerance(edges(static_cast<int>(i + 1)));
      check(EntityKind::kEdge, i, e.tag, asked, e.tolerance);
    }
    for (size_t i = 0; i < out.vertices.size(); ++i) {
      double asked = input.tags.FindTolerance(vertices(static_cast<int>(i + 1)));
      check(EntityKind::kVertex, i, out.vertices[i].tag, asked, out.vertices[i].tolerance);
    }
    local.body = std::move(out);
    outcome = std::move(local);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
