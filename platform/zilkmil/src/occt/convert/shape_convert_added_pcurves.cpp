// Remembered projections of edge curves onto face surfaces (see shape_convert_added_pcurves.h).
#include "occt/convert/shape_convert_added_pcurves.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeFix_Edge.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <functional>
#include <memory>

#include "occt/convert/curve_geom.h"
#include "occt/convert/shape_convert_memo.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

// Everything the engine's projection reads: the curve and its range, the surface, the
// tolerances of the edge and its ends, whether the edge is a seam and, for a seam, which way the
// edge runs (its two pcurves are laid by it).
struct AddedPCurveKey {
  const Geom_Curve* curve = nullptr;
  const Geom_Surface* surface = nullptr;
  double first = 0.0, last = 0.0;
  double edge_tolerance = 0.0, start_tolerance = 0.0, end_tolerance = 0.0;
  bool seam = false;
  bool forward = true;
  bool operator==(const AddedPCurveKey& o) const {
    return curve == o.curve && surface == o.surface && first == o.first && last == o.last &&
           edge_tolerance == o.edge_tolerance && start_tolerance == o.start_tolerance &&
           end_tolerance == o.end_tolerance && seam == o.seam && forward == o.forward;
  }
};

struct AddedPCurveKeyHash {
  size_t operator()(const AddedPCurveKey& k) const {
    size_t h = std::hash<const void*>()(k.curve) * 31u ^ std::hash<const void*>()(k.surface);
    for (double d : {k.first, k.last, k.edge_tolerance, k.start_tolerance, k.end_tolerance})
      h = h * 1000003u ^ std::hash<double>()(d);
    return h * 2u + (k.seam ? 1u : 0u) + (k.forward ? 4u : 0u);
  }
};

// What the projection left on the edge. The pcurves are copies, and copies are laid again: the
// conversion moves laid pcurves afterwards, which must not reach the remembered ones.
struct AddedPCurves {
  std::weak_ptr<const CurveGeom> curve;
  std::weak_ptr<const SurfaceGeom> surface;
  Handle(Geom2d_Curve) along, against;  // the edge taken forward, reversed (a seam's two sides)
  double first = 0.0, last = 0.0;
  double tolerance = 0.0;
  // The parameter flags the projection changed (most leave them as they were).
  bool sets_same_parameter = false, same_parameter = true;
  bool sets_same_range = false, same_range = true;
  bool Alive() const { return !curve.expired() && !surface.expired(); }
};

ConversionMemo<AddedPCurveKey, AddedPCurves, AddedPCurveKeyHash>& RememberedAddedPCurves() {
  static ConversionMemo<AddedPCurveKey, AddedPCurves, AddedPCurveKeyHash> memo;
  return memo;
}

Handle(Geom2d_Curve) CopyOfPCurve(const Handle(Geom2d_Curve) & curve) {
  return curve.IsNull() ? curve : Handle(Geom2d_Curve)::DownCast(curve->Copy());
}

// The engine curve the edge lies on, when the holder keeps it alive: the held curve itself or the
// basis of a held trimmed piece (the conversion moves a range beyond the piece onto its basis).
const Geom_Curve* HeldCurveOnEdge(const Handle(Geom_Curve) & on_edge, const CurveRef& curve) {
  if (!curve || on_edge.IsNull()) return nullptr;
  const Handle(Geom_Curve)& held = curve->Curve();
  if (on_edge == held) return on_edge.get();
  const auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(held);
  if (!trimmed.IsNull() && on_edge == trimmed->BasisCurve()) return on_edge.get();
  return nullptr;
}

double VertexToleranceOrNone(const TopoDS_Vertex& vertex) {
  return vertex.IsNull() ? -1.0 : BRep_Tool::Tolerance(vertex);
}

// The key of the edge's projection onto the face; false when it cannot be remembered.
bool AddedPCurveKeyOf(const TopoDS_Edge& edge, const TopoDS_Face& face, bool seam,
                      const CurveRef& curve, const SurfaceRef& surface, AddedPCurveKey& key) {
  if (!surface || !edge.Location().IsIdentity() || !face.Location().IsIdentity()) return false;
  TopLoc_Location located;
  const Handle(Geom_Surface)& on_face = BRep_Tool::Surface(face, located);
  if (!located.IsIdentity() || on_face.IsNull() || on_face != surface->Surface()) return false;
  double first = 0.0, last = 0.0;
  const Handle(Geom_Curve) on_edge = BRep_Tool::Curve(edge, located, first, last);
  const Geom_Curve* held = HeldCurveOnEdge(on_edge, curve);
  if (held == nullptr || !located.IsIdentity()) return false;
  TopoDS_Vertex start, end;
  TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), start, end);
  key = AddedPCurveKey{held,
                       on_face.get(),
                       first,
                       last,
                       BRep_Tool::Tolerance(edge),
                       VertexToleranceOrNone(start),
                       VertexToleranceOrNone(end),
                       seam,
                       edge.Orientation() != TopAbs_REVERSED};
  return true;
}

// What the projection left; `same_parameter` and `same_range` are the edge's flags before it.
AddedPCurves AddedPCurvesOf(const TopoDS_Edge& edge, const TopoDS_Face& face, bool added,
                            bool same_parameter, bool same_range) {
  AddedPCurves p;
  if (!added) return p;
  const TopoDS_Edge forward = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
  const TopoDS_Edge reversed = TopoDS::Edge(edge.Oriented(TopAbs_REVERSED));
  p.along = CopyOfPCurve(BRep_Tool::CurveOnSurface(forward, face, p.first, p.last));
  if (BRep_Tool::IsClosed(edge, face)) {
    double first = 0.0, last = 0.0;
    p.against = CopyOfPCurve(BRep_Tool::CurveOnSurface(reversed, face, first, last));
  }
  p.tolerance = BRep_Tool::Tolerance(edge);
  p.same_parameter = BRep_Tool::SameParameter(edge);
  p.sets_same_parameter = p.same_parameter != same_parameter;
  p.same_range = BRep_Tool::SameRange(edge);
  p.sets_same_range = p.same_range != same_range;
  return p;
}

void LayAddedPCurves(const TopoDS_Edge& edge, const TopoDS_Face& face, const AddedPCurves& p) {
  BRep_Builder builder;
  if (!p.against.IsNull()) {
    builder.UpdateEdge(edge, CopyOfPCurve(p.along), CopyOfPCurve(p.against), face, 0.0);
  } else {
    builder.UpdateEdge(edge, CopyOfPCurve(p.along), face, 0.0);
  }
  builder.Range(edge, face, p.first, p.last);
  if (p.tolerance > BRep_Tool::Tolerance(edge)) builder.UpdateEdge(edge, p.tolerance);
  if (p.sets_same_parameter) builder.SameParameter(edge, p.same_parameter);
  if (p.sets_same_range) builder.SameRange(edge, p.same_range);
}

}  // namespace

bool AddProjectedPCurve(ShapeFix_Edge& fixer, const TopoDS_Edge& edge, const TopoDS_Face& face,
                        bool seam, const CurveRef& curve, const SurfaceRef& surface) {
  const auto project = [&] { return fixer.FixAddPCurve(edge, face, seam, Precision::Confusion()); };
  AddedPCurveKey key;
  // An edge with a pcurve on the surface already (a plane's is worked out on demand) is the
  // engine's to judge: it adds none then, or a seam's other side from that one. So is an edge
  // whose curve or surface no holder keeps.
  if (ShapeAnalysis_Edge().HasPCurve(edge, face) ||
      !AddedPCurveKeyOf(edge, face, seam, curve, surface, key))
    return project();
  if (const auto found = RememberedAddedPCurves().Find(key, [&](const AddedPCurves& p) {
        return p.curve.lock() == curve && p.surface.lock() == surface;
      })) {
    LayAddedPCurves(edge, face, *found);
    return true;
  }
  const bool same_parameter = BRep_Tool::SameParameter(edge);
  const bool same_range = BRep_Tool::SameRange(edge);
  const bool added = project();
  AddedPCurves laid = AddedPCurvesOf(edge, face, added, same_parameter, same_range);
  // Only a pcurve added and read back is remembered: a projection that failed is tried again.
  if (!added || laid.along.IsNull()) return added;
  laid.curve = curve;
  laid.surface = surface;
  RememberedAddedPCurves().Keep(key, std::move(laid));
  return added;
}

}  // namespace occt
}  // namespace zilkmil
