// ZILKPeerBRepImporter: the walk from bodies down to vertices and the shapes made on the way.
#include "zilkpeer/zilk_peer_brep_importer.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Vec2d.hxx>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_geometry_exporter.h"
#include "peer_body_check.h"
#include "peer_edge_tolerance.h"
#include "peer_free_edges.h"
#include "peer_geometry.h"
#include "peer_pcurve_line.h"
#include "peer_pcurve_projection.h"
#include "peer_reports.h"
#include "peer_shapes.h"
#include "peer_units.h"
#include "peer_vertex_tolerance.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

constexpr uint32_t kFailure = zilk_result::kFailure;

// An edge made once, with whether it runs against the source edge.
struct PeerEdge {
  TopoDS_Edge edge;
  bool reversed = false;  // the engine curve runs from the source edge's end to its start
  bool degenerate = false;
  double sourceTolerance = 0.0;
  double first = 0.0, last = 0.0;
  Handle(Geom_Curve) curve;
};

class BodyBuilder {
 public:
  BodyBuilder(ZILKBRepExporter& exporter, ZILKGeometryExporter& reader, double scale)
      : exporter_(exporter), reader_(reader), scale_(scale) {}

  bool Build(const ZILKIdentifier& body, TopoDS_Shape& shape);
  int Faces() const { return faces_; }
  // Every face made, with the identifier it was made from.
  const PeerMadeFaces& MadeFaces() const { return made_; }
  // Whether each made face is one whose 2D curves the peer placed near a seam or a pole (as
  // PeerFaceAtRisk says), in the order of MadeFaces.
  const std::vector<bool>& FacesAtRisk() const { return atRisk_; }
  int GrownEdges() const { return grown_; }
  // The largest tolerance an edge was grown to (in the document's lengths); 0 when none grew.
  double LargestGrownTolerance() const { return largestGrown_; }
  // Why Build answered false, in words; empty when it did not say.
  const std::string& Why() const { return why_; }

 private:
  // Notes the first reason the body cannot be made (the deepest step says it) and answers false.
  bool Refuse(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
  }
  bool Vertex(const ZILKIdentifier& id, TopoDS_Vertex& vertex);
  bool Edge(const ZILKIdentifier& id, PeerEdge*& edge);
  bool Face(const ZILKIdentifier& id, TopoDS_Face& face);
  bool Shell(const ZILKIdentifier& id, TopoDS_Shell& shell);
  // The face's parameter box in the engine surface's parameters (U low, U high, V low, V high);
  // false when the exporter gives none.
  bool FaceBox(const ZILKIdentifier& id, const PeerSurface& surface, double* box);
  // The coedge's 2D curve, running with the engine edge and on its range; null when the exporter
  // has none (a plane's are worked out by the engine) or it cannot be made.
  Handle(Geom2d_Curve)
      PCurve(const ZILKIdentifier& coedge, PeerEdge& edge, const PeerSurface& surface);

  ZILKBRepExporter& exporter_;
  ZILKGeometryExporter& reader_;
  double scale_;  // lengths of the source into the document's
  BRep_Builder builder_;
  std::map<uintptr_t, TopoDS_Vertex> vertices_;
  std::map<uintptr_t, PeerEdge> edges_;
  PeerMadeFaces made_;
  std::vector<bool> atRisk_;
  int faces_ = 0;
  int grown_ = 0;
  double largestGrown_ = 0.0;
  std::string why_;
};

double SourceTolerance(ZILKBRepExporter& exporter, const ZILKIdentifier& id, bool vertex,
                       double scale) {
  bool exact = true;
  double tolerance = 0.0;
  const ZILPResult r = vertex ? exporter.IsVertexExact(id, exact, tolerance)
                              : exporter.IsEdgeExact(id, exact, tolerance);
  return r.IsSuccess() ? std::max(tolerance * scale, Precision::Confusion())
                       : Precision::Confusion();
}

bool BodyBuilder::Vertex(const ZILKIdentifier& id, TopoDS_Vertex& vertex) {
  auto found = vertices_.find(id.GetEntityValue());
  if (found != vertices_.end()) {
    vertex = found->second;
    return true;
  }
  ZILKIdentifier point;
  double x = 0, y = 0, z = 0;
  if (exporter_.GetVertexPoint(id, point).IsFailure() ||
      reader_.GetCartesianPointData(point, x, y, z).IsFailure()) {
    return Refuse("the position of a vertex cannot be read");
  }
  builder_.MakeVertex(vertex, gp_Pnt(x * scale_, y * scale_, z * scale_),
                      SourceTolerance(exporter_, id, true, scale_));
  vertices_.emplace(id.GetEntityValue(), vertex);
  return true;
}

bool BodyBuilder::Edge(const ZILKIdentifier& id, PeerEdge*& made) {
  auto found = edges_.find(id.GetEntityValue());
  if (found != edges_.end()) {
    made = &found->second;
    return true;
  }
  ZILKIdentifier startId, endId, curveId;
  TopoDS_Vertex start, end;
  if (exporter_.GetEdgeStartVertex(id, startId).IsFailure() ||
      exporter_.GetEdgeEndVertex(id, endId).IsFailure() || !Vertex(startId, start) ||
      !Vertex(endId, end)) {
    return Refuse("the vertices of an edge cannot be read");
  }
  PeerEdge edge;
  edge.sourceTolerance = SourceTolerance(exporter_, id, false, scale_);
  PeerCurve curve;
  const bool hasCurve = exporter_.GetEdgeCurve(id, curveId).IsSuccess() && curveId.IsValid();
  if (!hasCurve) {
    // Without a curve only a point edge can be made: a degenerate edge, whose range comes from
    // its 2D curves.
    if (startId != endId) return Refuse("an edge between two vertices has no curve");
    edge.degenerate = true;
    builder_.MakeEdge(edge.edge);
    builder_.Degenerated(edge.edge, Standard_True);
    TopoDS_Vertex a = start, b = start;
    a.Orientation(TopAbs_FORWARD);
    b.Orientation(TopAbs_REVERSED);
    builder_.Add(edge.edge, a);
    builder_.Add(edge.edge, b);
  } else {
    double domain[2];
    bool forward = true;
    if (!PeerMakeCurve(reader_, curveId, scale_, curve) ||
        exporter_.GetEdgeDomain(id, domain).IsFailure() ||
        exporter_.GetEdgeCurveOrientation(id, forward).IsFailure()) {
      return Refuse("the curve of an edge cannot be made");
    }
    // The domain is negated for an edge that runs against its curve.
    const double lo = forward ? domain[0] : -domain[1], hi = forward ? domain[1] : -domain[0];
    double t0 = curve.factor * lo + curve.offset, t1 = curve.factor * hi + curve.offset;
    // The engine curve runs against the source edge when exactly one of the two turns it.
    edge.reversed = (!forward) != (curve.factor < 0.0);
    if (t0 > t1) std::swap(t0, t1);
    edge.first = t0, edge.last = t1, edge.curve = curve.curve;
    builder_.MakeEdge(edge.edge, curve.curve, edge.sourceTolerance);
    TopoDS_Vertex a = edge.reversed ? end : start, b = edge.reversed ? start : end;
    a.Orientation(TopAbs_FORWARD);
    b.Orientation(TopAbs_REVERSED);
    builder_.Add(edge.edge, a);
    builder_.Add(edge.edge, b);
    builder_.Range(edge.edge, t0, t1);
  }
  made = &edges_.emplace(id.GetEntityValue(), edge).first->second;
  return true;
}

Handle(Geom2d_Curve) BodyBuilder::PCurve(const ZILKIdentifier& coedge, PeerEdge& edge,
                                         const PeerSurface& surface) {
  ZILKIdentifier pcurveId;
  if (exporter_.GetCoedgePCurve(coedge, pcurveId).IsFailure() || !pcurveId.IsValid()) {
    return nullptr;
  }
  Handle(Geom2d_BSplineCurve) pcurve = PeerMakePCurve(reader_, pcurveId, surface);
  if (pcurve.IsNull()) return nullptr;
  if (edge.degenerate) {
    // The edge's range is its first 2D curve's.
    if (edge.first == edge.last) {
      edge.first = pcurve->FirstParameter(), edge.last = pcurve->LastParameter();
      builder_.Range(edge.edge, edge.first, edge.last);
    }
  } else {
    // An engine 2D curve runs with its edge's 3D curve: which way the source's runs is read off
    // the geometry (a point a quarter along, against the 3D curve's quarter and three-quarter
    // points), which holds for closed edges too.
    const double p0 = pcurve->FirstParameter(), p1 = pcurve->LastParameter();
    const gp_Pnt2d uv = pcurve->Value(p0 + 0.25 * (p1 - p0));
    const gp_Pnt onSurface = surface.surface->Value(uv.X(), uv.Y());
    const double span = edge.last - edge.first;
    const gp_Pnt quarter = edge.curve->Value(edge.first + 0.25 * span);
    const gp_Pnt threeQuarters = edge.curve->Value(edge.first + 0.75 * span);
    if (onSurface.Distance(threeQuarters) < onSurface.Distance(quarter)) pcurve->Reverse();
  }
  TColStd_Array1OfReal knots(1, pcurve->NbKnots());
  pcurve->Knots(knots);
  BSplCLib::Reparametrize(edge.first, edge.last, knots);
  pcurve->SetKnots(knots);
  return pcurve;
}

// The 2D curve of an edge on a surface, projected from its 3D curve; null when no projection
// comes within reach of it.
Handle(Geom2d_Curve) ProjectedPCurve(const PeerEdge& edge, const PeerSurface& surface) {
  if (edge.degenerate || edge.curve.IsNull()) return nullptr;
  double distance = 0.0;
  return PeerProjectPCurve(edge.curve, edge.first, edge.last, surface.surface, edge.sourceTolerance,
                           distance);
}

// The two 2D curves of a seam made from one running with the edge: that one and its copy a
// period away, each on the side the face's boundary needs. Seen from its surface's normal, a
// face's outer boundary goes anticlockwise in the surface's parameters: down the seam at the low
// side of a U period and up it at the high side; across a V period towards growing U at the low
// side. The edge's forward use (in the face on the surface's side) runs the way the curve runs.
bool SeamPair(const Handle(Geom2d_Curve) & projected, const PeerEdge& edge,
              const PeerSurface& surface, Handle(Geom2d_Curve) & onForward,
              Handle(Geom2d_Curve) & onReversed) {
  const Handle(Geom_Surface)& s = surface.surface;
  const double t0 = edge.first, t1 = edge.last;
  const gp_Pnt2d a = projected->Value(t0), b = projected->Value(t1),
                 m = projected->Value(0.5 * (t0 + t1));
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  s->Bounds(u0, u1, v0, v1);
  const bool alongV = std::fabs(b.X() - a.X()) < std::fabs(b.Y() - a.Y());
  bool forwardAtLow = false, atLow = false;
  gp_Vec2d shift;
  if (alongV && s->IsUPeriodic()) {
    atLow = m.X() - u0 < 0.5 * s->UPeriod();
    shift = gp_Vec2d(atLow ? s->UPeriod() : -s->UPeriod(), 0);
    forwardAtLow = b.Y() < a.Y();
  } else if (!alongV && s->IsVPeriodic()) {
    atLow = m.Y() - v0 < 0.5 * s->VPeriod();
    shift = gp_Vec2d(0, atLow ? s->VPeriod() : -s->VPeriod());
    forwardAtLow = b.X() > a.X();
  } else {
    return false;
  }
  const Handle(Geom2d_Curve) other = Handle(Geom2d_Curve)::DownCast(projected->Translated(shift));
  const Handle(Geom2d_Curve)& low = atLow ? projected : other;
  const Handle(Geom2d_Curve)& high = atLow ? other : projected;
  onForward = forwardAtLow ? low : high;
  onReversed = forwardAtLow ? high : low;
  return true;
}

bool BodyBuilder::FaceBox(const ZILKIdentifier& id, const PeerSurface& surface, double* box) {
  double u[2] = {0, 0}, v[2] = {0, 0};
  if (exporter_.GetFaceSpan(id, u, v).IsFailure() || !(u[1] >= u[0]) || !(v[1] >= v[0])) {
    return false;
  }
  const double* m = surface.map;
  box[0] = box[2] = std::numeric_limits<double>::infinity();
  box[1] = box[3] = -std::numeric_limits<double>::infinity();
  for (double a : u) {
    for (double b : v) {
      const double U = m[0] * a + m[1] * b + m[2], V = m[3] * a + m[4] * b + m[5];
      box[0] = std::min(box[0], U), box[1] = std::max(box[1], U);
      box[2] = std::min(box[2], V), box[3] = std::max(box[3], V);
    }
  }
  return std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]) &&
         std::isfinite(box[3]);
}

bool BodyBuilder::Face(const ZILKIdentifier& id, TopoDS_Face& face) {
  ZILKIdentifier surfaceId;
  PeerSurface surface;
  bool faceAlongSurface = true, faceAlongShell = true;
  if (exporter_.GetFaceSurface(id, surfaceId).IsFailure() ||
      !PeerMakeSurface(reader_, surfaceId, scale_, surface)) {
    return Refuse("the surface of a face cannot be made");
  }
  if (exporter_.GetFaceSurfaceOrientation(id, faceAlongSurface).IsFailure() ||
      exporter_.GetFaceShellOrientation(id, faceAlongShell).IsFailure()) {
    return Refuse("the sense of a face cannot be read");
  }
  const std::string onSurface = std::string(" on its ") + surface.surface->DynamicType()->Name();
  builder_.MakeFace(face, surface.surface, Precision::Confusion());
  // The face's sense: its own against its surface's, the surface's against the engine's, and the
  // face's against its shell. Wires are added to the face in the source's sense.
  const bool forward = (faceAlongSurface == surface.sameNormal) == faceAlongShell;
  TopoDS_Face geometric = face;  // forward: 2D curves are put with this one
  face.Orientation(forward ? TopAbs_FORWARD : TopAbs_REVERSED);

  struct Use {
    PeerEdge* edge = nullptr;
    bool forwardInFace = true;
    Handle(Geom2d_Curve) pcurve;  // the exporter's, running with the edge
    int wire = 0;
    bool storedForward = true;  // the use's sense in the face on its surface's side
    bool seam = false;
    Handle(Geom2d_Curve) own;  // the curve put for this use
  };
  std::vector<Use> uses;
  int loops = 0, wires = 0;
  if (exporter_.GetNumberOfLoopsFromFace(id, loops).IsFailure()) {
    return Refuse("the loops of a face cannot be read");
  }
  for (int l = 0; l < loops; ++l) {
    ZILKIdentifier loop;
    int coedges = 0;
    if (exporter_.GetLoopFromFaceAt(id, l, loop).IsFailure() ||
        exporter_.GetNumberOfCoedgesFromLoop(loop, coedges).IsFailure()) {
      return false;
    }
    if (coedges == 0) continue;  // a vertex loop has no counterpart in the engine
    TopoDS_Wire wire;
    builder_.MakeWire(wire);
    for (int c = 0; c < coedges; ++c) {
      ZILKIdentifier coedge, edgeId;
      bool alongEdge = true;
      PeerEdge* edge = nullptr;
      if (exporter_.GetCoedgeFromLoopAt(loop, c, coedge).IsFailure() ||
          exporter_.GetEdgeFromCoedge(coedge, edgeId).IsFailure() ||
          exporter_.GetCoedgeEdgeOrientation(coedge, alongEdge).IsFailure() ||
          !Edge(edgeId, edge)) {
        return false;
      }
      const bool forwardInFace = alongEdge != edge->reversed;
      TopoDS_Edge oriented = edge->edge;
      oriented.Orientation(forwardInFace ? TopAbs_FORWARD : TopAbs_REVERSED);
      builder_.Add(wire, oriented);
      Use use;
      use.edge = edge, use.forwardInFace = forwardInFace, use.wire = wires;
      use.pcurve = PCurve(coedge, *edge, surface);
      use.storedForward = forwardInFace == forward;
      uses.push_back(use);
    }
    builder_.Add(face, wire);
    ++wires;
  }

  // 2D curves. A seam (an edge used twice in the face) has one per use; an edge the exporter
  // gave none is projected (a plane's are worked out by the engine).
  const Handle(Geom_Surface)& s = surface.surface;
  const bool isPlane = !Handle(Geom_Plane)::DownCast(s).IsNull();
  double sumV = 0.0;
  int countV = 0;
  for (size_t i = 0; i < uses.size(); ++i) {
    Use& use = uses[i];
    if (use.seam) continue;
    size_t twin = i + 1;
    while (twin < uses.size() && uses[twin].edge != use.edge) ++twin;
    if (twin < uses.size()) {
      Use& other = uses[twin];
      use.seam = other.seam = true;
      if (!use.pcurve.IsNull() && !other.pcurve.IsNull()) {
        use.own = use.pcurve, other.own = other.pcurve;
      } else {
        const Handle(Geom2d_Curve) projected = ProjectedPCurve(*use.edge, surface);
        Handle(Geom2d_Curve) onForward, onReversed;
        if (projected.IsNull() || !SeamPair(projected, *use.edge, surface, onForward, onReversed)) {
          return Refuse("no 2D curves of a seam edge of a face" + onSurface + " can be made");
        }
        use.own = use.storedForward ? onForward : onReversed;
        other.own = other.storedForward ? onForward : onReversed;
      }
      continue;
    }
    use.own = use.pcurve;
    if (use.own.IsNull() && !isPlane && !use.edge->degenerate) {
      use.own = ProjectedPCurve(*use.edge, surface);
      if (use.own.IsNull()) {
        return Refuse("no 2D curve of an edge of a face" + onSurface + " can be made");
      }
    }
    if (!use.own.IsNull() && !use.edge->degenerate) {
      sumV += use.own->Value(0.5 * (use.edge->first + use.edge->last)).Y();
      ++countV;
    }
  }

  // On a periodic surface each 2D curve of a face narrower than a period is moved by whole periods
  // into the face's box; on a face as wide as a period (or without a box) it is moved to start
  // where the one before it ends, going round each wire from a seam (fixed by the face's sense) or
  // its first curve. The box holds where the chain cannot: across a pole, where the end of one
  // curve says nothing of the U at which the next one starts. A degenerate edge then runs straight
  // from the end of the curve before it to the start of the one after it; where these meet (a pole
  // without a seam) it runs along the pole's line of constant V for one U period, anticlockwise:
  // towards growing U when the face lies above.
  const bool uPeriodic = s->IsUPeriodic(), vPeriodic = s->IsVPeriodic();
  const double uPeriod = uPeriodic ? s->UPeriod() : 0.0, vPeriod = vPeriodic ? s->VPeriod() : 0.0;
  // Ends as the loop goes, read on the edge's range (a projected line is unbounded).
  auto startOf = [](const Use& u) {
    return u.own->Value(u.forwardInFace ? u.edge->first : u.edge->last);
  };
  auto endOf = [](const Use& u) {
    return u.own->Value(u.forwardInFace ? u.edge->last : u.edge->first);
  };
  double box[4] = {0, 0, 0, 0};    // U low, U high, V low, V high
  bool boxed[2] = {false, false};  // along U, along V
  const bool hasBox = FaceBox(id, surface, box);
  if (hasBox) {
    boxed[0] = uPeriodic && box[1] - box[0] < uPeriod * (1.0 - 1e-9);
    boxed[1] = vPeriodic && box[3] - box[2] < vPeriod * (1.0 - 1e-9);
  }
  const double span[4] = {box[0], box[1], box[2], box[3]};  // the exporter's, for the check
  // A face closed by a seam spans one period from the seam's low side, which the face's sense
  // fixed: that period is its box along the seam's crossing. It holds where the face's loop
  // touches itself at a vertex of the seam (a notch cut across the seam), where the chain from
  // one curve's end to the next one's start may pick either side.
  // The direction a seam's curve crosses the period in (0: it runs along V, at one U).
  auto acrossOf = [&](const Use& use) {
    const gp_Pnt2d a = startOf(use), b = endOf(use);
    return std::fabs(b.X() - a.X()) < std::fabs(b.Y() - a.Y()) ? 0 : 1;
  };
  for (const Use& use : uses) {
    if (!use.seam || use.own.IsNull() || use.edge->degenerate) continue;
    const gp_Pnt2d middle = use.own->Value(0.5 * (use.edge->first + use.edge->last));
    const int across = acrossOf(use);
    const double period = across == 0 ? uPeriod : vPeriod;
    if (!(period > 0.0)) continue;
    const double at = across == 0 ? middle.X() : middle.Y();
    if (!boxed[across] || at < box[2 * across]) {
      box[2 * across] = at, box[2 * across + 1] = at + period;
    }
    boxed[across] = true;
  }
  // The whole periods that bring the use's middle into the box along one direction; false
  // without a box there or when the middle fits no period of it.
  auto intoBox = [&](const Use& use, int direction, double& shift) {
    const double period = direction == 0 ? uPeriod : vPeriod;
    const double low = box[2 * direction], high = box[2 * direction + 1];
    if (!boxed[direction] || !(period > 0.0)) return false;
    const gp_Pnt2d middle = use.own->Value(0.5 * (use.edge->first + use.edge->last));
    const double at = direction == 0 ? middle.X() : middle.Y();
    const double margin = 1e-6 * period;
    // Of the two shifts that bring the middle nearest the box from above its low side and from
    // below it, the one that leaves it inside (or nearer): a face a sliver short of a period, or a
    // sliver beside the seam, has a curve within the margin of the box a period away from where
    // it belongs.
    const double above = std::ceil((low - at) / period) * period, below = above - period;
    const double pastHigh = std::max(0.0, at + above - high), underLow = low - (at + below);
    shift = pastHigh <= underLow ? above : below;
    // On a box a whole period wide (a face closed by a seam) a middle at its side lies at its
    // other side as well: the box cannot tell, the chain can.
    const double placed = at + shift;
    if (high - low >= period * (1.0 - 1e-9) &&
        (placed - low <= margin || high - placed <= margin)) {
      return false;
    }
    return std::min(pastHigh, underLow) <= margin;
  };
  // Moves the use by whole periods: into the box where it applies, else to start at `end`. A
  // seam's two curves stay where the face's sense put them across the seam; along it they move
  // into the box together (the same middle, the same shift).
  auto place = [&](Use& use, const gp_Pnt2d* end) {
    double su = 0.0, sv = 0.0;
    const bool chain = end != nullptr && !use.seam;
    const int across = use.seam ? acrossOf(use) : -1;
    if (uPeriodic && across != 0 && !intoBox(use, 0, su) && chain) {
      su = std::round((end->X() - startOf(use).X()) / uPeriod) * uPeriod;
    }
    if (vPeriodic && across != 1 && !intoBox(use, 1, sv) && chain) {
      sv = std::round((end->Y() - startOf(use).Y()) / vPeriod) * vPeriod;
    }
    if (su != 0.0 || sv != 0.0) {
      use.own = Handle(Geom2d_Curve)::DownCast(use.own->Translated(gp_Vec2d(su, sv)));
    }
  };
  for (int w = 0; w < wires && !isPlane; ++w) {
    std::vector<size_t> ring;
    for (size_t i = 0; i < uses.size(); ++i) {
      if (uses[i].wire == w) ring.push_back(i);
    }
    const size_t n = ring.size();
    auto solid = [&](size_t k) {
      return !uses[ring[k]].edge->degenerate && !uses[ring[k]].own.IsNull();
    };
    size_t anchor = n;
    for (size_t k = 0; k < n && anchor == n; ++k) {
      if (uses[ring[k]].seam) anchor = k;
    }
    for (size_t k = 0; k < n && anchor == n; ++k) {
      if (solid(k)) anchor = k;
    }
    if (anchor == n) return Refuse("a loop of a face" + onSurface + " has no 2D curves");
    if (uPeriodic || vPeriodic) place(uses[ring[anchor]], nullptr);
    gp_Pnt2d end = endOf(uses[ring[anchor]]);
    for (size_t step = 1; step < n && (uPeriodic || vPeriodic); ++step) {
      const size_t k = (anchor + step) % n;
      if (!solid(k)) continue;
      Use& use = uses[ring[k]];
      place(use, &end);
      end = endOf(use);
    }
    for (size_t k = 0; k < n; ++k) {
      Use& use = uses[ring[k]];
      if (!use.edge->degenerate) continue;
      size_t before = (k + n - 1) % n, after = (k + 1) % n;
      while (before != k && !solid(before)) before = (before + n - 1) % n;
      while (after != k && !solid(after)) after = (after + 1) % n;
      if (before == k || after == k) {
        return Refuse("a degenerate edge of a face" + onSurface + " has no neighbours");
      }
      gp_Pnt2d from = endOf(uses[ring[before]]), to = startOf(uses[ring[after]]);
      if (from.Distance(to) <= Precision::PConfusion()) {
        if (!uPeriodic || countV == 0) {
          return Refuse("a degenerate edge of a face" + onSurface + " has no length");
        }
        // Anticlockwise on the surface's side; the loop goes the other way on a reversed face.
        const bool growing = (sumV / countV > from.Y()) == forward;
        to = gp_Pnt2d(from.X() + (growing ? uPeriod : -uPeriod), from.Y());
      }
      if (use.edge->first == use.edge->last) {
        use.edge->first = 0.0, use.edge->last = from.Distance(to);
        builder_.Range(use.edge->edge, use.edge->first, use.edge->last);
      }
      TColgp_Array1OfPnt2d poles(1, 2);
      poles(1) = use.forwardInFace ? from : to;
      poles(2) = use.forwardInFace ? to : from;
      TColStd_Array1OfReal knots(1, 2);
      knots(1) = use.edge->first, knots(2) = use.edge->last;
      TColStd_Array1OfInteger mults(1, 2);
      mults(1) = mults(2) = 2;
      use.own = new Geom2d_BSplineCurve(poles, knots, mults, 1);
    }
  }

  // A straight 2D curve goes in as the line it is, as the engine's own shapes hold it.
  for (Use& use : uses) {
    if (!use.own.IsNull()) use.own = PeerExactLine(use.own);
  }
  for (size_t i = 0; i < uses.size(); ++i) {
    Use& use = uses[i];
    PeerEdge& edge = *use.edge;
    if (use.seam) {
      size_t twin = i + 1;
      while (twin < uses.size() && uses[twin].edge != use.edge) ++twin;
      if (twin == uses.size()) continue;  // put with its first use
      const Use& other = uses[twin];
      const Handle(Geom2d_Curve)& onForward = use.storedForward ? use.own : other.own;
      const Handle(Geom2d_Curve)& onReversed = use.storedForward ? other.own : use.own;
      builder_.UpdateEdge(edge.edge, onForward, onReversed, geometric, edge.sourceTolerance);
    } else if (!use.own.IsNull()) {
      builder_.UpdateEdge(edge.edge, use.own, geometric, edge.sourceTolerance);
    } else if (!isPlane || edge.degenerate) {
      return Refuse("an edge of a face" + onSurface + " has no 2D curve");
    }
  }
  PeerPlacedCurves placed;
  for (const Use& use : uses) {
    if (use.edge->degenerate) placed.pole = true;
    if (use.seam) placed.seam = true;
    if (use.seam || use.edge->degenerate || use.own.IsNull()) continue;
    placed.middles.push_back(use.own->Value(0.5 * (use.edge->first + use.edge->last)));
  }
  ++faces_;
  made_.emplace_back(id, face);
  atRisk_.push_back(PeerFaceAtRisk(s, hasBox ? span : nullptr, placed));
  return true;
}

bool BodyBuilder::Shell(const ZILKIdentifier& id, TopoDS_Shell& shell) {
  int faces = 0;
  if (exporter_.GetNumberOfFacesFromShell(id, faces).IsFailure()) return false;
  builder_.MakeShell(shell);
  for (int f = 0; f < faces; ++f) {
    ZILKIdentifier faceId;
    TopoDS_Face face;
    if (exporter_.GetFaceFromShellAt(id, f, faceId).IsFailure() || !Face(faceId, face)) {
      return false;
    }
    builder_.Add(shell, face);
  }
  bool open = false;
  shell.Closed(exporter_.IsShellOpen(id, open).IsSuccess() && !open);
  return true;
}

bool BodyBuilder::Build(const ZILKIdentifier& body, TopoDS_Shape& shape) {
  TopoDS_Compound compound;
  builder_.MakeCompound(compound);
  int parts = 0;
  std::vector<TopoDS_Shape> made;
  // Solids, through lumps and their volumes.
  if (exporter_.GetNumberOfLumpsFromBody(body, parts).IsSuccess()) {
    for (int l = 0; l < parts; ++l) {
      ZILKIdentifier lump;
      int volumes = 0;
      if (exporter_.GetLumpFromBodyAt(body, l, lump).IsFailure() ||
          exporter_.GetNumberOfVolumesFromLump(lump, volumes).IsFailure()) {
        return false;
      }
      for (int v = 0; v < volumes; ++v) {
        ZILKIdentifier volume;
        int shells = 0;
        if (exporter_.GetVolumeFromLumpAt(lump, v, volume).IsFailure() ||
            exporter_.GetNumberOfShellsFromVolume(volume, shells).IsFailure()) {
          return false;
        }
        TopoDS_Solid solid;
        builder_.MakeSolid(solid);
        for (int s = 0; s < shells; ++s) {
          ZILKIdentifier shellId;
          TopoDS_Shell shell;
          if (exporter_.GetShellFromVolumeAt(volume, s, shellId).IsFailure() ||
              !Shell(shellId, shell)) {
            return false;
          }
          builder_.Add(solid, shell);
        }
        made.push_back(solid);
      }
    }
  }
  // Sheets, through shells directly under the body.
  if (exporter_.GetNumberOfShellsFromBody(body, parts).IsSuccess()) {
    for (int s = 0; s < parts; ++s) {
      ZILKIdentifier shellId;
      TopoDS_Shell shell;
      if (exporter_.GetShellFromBodyAt(body, s, shellId).IsFailure() || !Shell(shellId, shell)) {
        return false;
      }
      made.push_back(shell);
    }
  }
  // Free edges (the body's wires, beside its solids and sheets or alone): chains as wires, the
  // others as edges, each once.
  if (exporter_.GetNumberOfWiresFromBody(body, parts).IsSuccess()) {
    std::vector<TopoDS_Edge> free;
    std::set<uintptr_t> taken;
    for (int w = 0; w < parts; ++w) {
      ZILKIdentifier wireId;
      int edges = 0;
      if (exporter_.GetWireFromBodyAt(body, w, wireId).IsFailure() ||
          exporter_.GetNumberOfEdgesFromWire(wireId, edges).IsFailure()) {
        return Refuse("the free edges cannot be read");
      }
      if (edges <= 0) return Refuse("a wire has no edges");
      for (int e = 0; e < edges; ++e) {
        ZILKIdentifier edgeId;
        PeerEdge* edge = nullptr;
        if (exporter_.GetEdgeFromWireAt(wireId, e, edgeId).IsFailure() || !Edge(edgeId, edge)) {
          return Refuse("a free edge cannot be made");
        }
        if (edge->degenerate) return Refuse("a free edge has no curve");
        if (taken.insert(edgeId.GetEntityValue()).second) free.push_back(edge->edge);
      }
    }
    for (const TopoDS_Shape& shape : PeerFreeEdgeShapes(free)) made.push_back(shape);
  }
  if (exporter_.GetNumberOfAcornsFromBody(body, parts).IsSuccess()) {
    for (int a = 0; a < parts; ++a) {
      ZILKIdentifier acorn;
      int count = 0;
      if (exporter_.GetAcornFromBodyAt(body, a, acorn).IsFailure() ||
          exporter_.GetNumberOfVerticesFromAcorn(acorn, count).IsFailure()) {
        return false;
      }
      for (int v = 0; v < count; ++v) {
        ZILKIdentifier vertexId;
        TopoDS_Vertex vertex;
        if (exporter_.GetVertexFromAcornAt(acorn, v, vertexId).IsFailure() ||
            !Vertex(vertexId, vertex)) {
          return Refuse("a free vertex cannot be made");
        }
        made.push_back(vertex);
      }
    }
  }
  // Edges same-parameter: 2D and 3D curves agree within a tolerance, grown where needed.
  for (auto& entry : edges_) {
    PeerEdge& edge = entry.second;
    if (edge.degenerate) continue;
    // The builder marks every edge same-parameter; the check is only made on edges not marked.
    builder_.SameRange(edge.edge, Standard_False);
    builder_.SameParameter(edge.edge, Standard_False);
    BRepLib::SameParameter(edge.edge, edge.sourceTolerance);
    // The pass leaves the edge at the gap it measured between its 2D and 3D curves, which can be
    // far below the source's tolerance: the source's also covers what the pass does not measure
    // (the 2D curves the engine works out on a plane, the edge's distance from its faces), so the
    // edge never goes out looser-checked than the source holds it.
    builder_.UpdateEdge(edge.edge, edge.sourceTolerance);
    // Between its sample points a 2D curve can stray further than the pass found.
    PeerCoverPCurveDeviation(builder_, edge.edge);
    const double tolerance = BRep_Tool::Tolerance(edge.edge);
    if (tolerance > edge.sourceTolerance * (1.0 + 1e-9)) {
      ++grown_;
      largestGrown_ = std::max(largestGrown_, tolerance);
    }
  }
  if (made.size() == 1) {
    shape = made.front();
  } else {
    for (const TopoDS_Shape& part : made) builder_.Add(compound, part);
    shape = compound;
  }
  BRepLib::UpdateTolerances(shape, Standard_False);
  // The update leaves a vertex at the very distance it measured: with no room for the rounding of
  // a written file, the vertex read back may lie off its edge.
  PeerCoverVertexDistances(builder_, shape);
  return !made.empty() || Refuse("it holds nothing the engine can hold");
}

// The attributes the exporter gives an entity; what it does not carry stays empty.
ZILKPeerAttributes ReadAttributes(ZILKAttributeExporter* attributes, const ZILKIdentifier& id) {
  ZILKPeerAttributes read;
  if (attributes == nullptr) return read;
  ZILKString text;
  if (attributes->GetName(id, text).IsSuccess()) read.name = text.ToUTF8();
  double rgba[4] = {0, 0, 0, 1};
  if (attributes->GetColor(id, rgba).IsSuccess()) {
    read.hasColour = true;
    for (int i = 0; i < 3; ++i) read.rgb[i] = rgba[i];
  }
  int layer = 0;
  if (attributes->GetLayer(id, layer).IsSuccess()) {
    // The entity's own layer name first (its layer object, else its layer-name attribute), then
    // the name the layer store keeps for the number, then the number itself.
    auto* named = dynamic_cast<ZILKKTRAttributeExporter*>(attributes);
    const auto nameOf = [named, &id, layer]() -> std::string {
      if (named == nullptr) return std::string();
      ZILKString name;
      if (named->GetLayerName(id, name).IsSuccess() && !name.ToUTF8().empty()) {
        return name.ToUTF8();
      }
      ZILKString stored;
      if (named->GetLayerName(layer, stored).IsSuccess()) return stored.ToUTF8();
      return std::string();
    };
    const std::string name = nameOf();
    read.layer = name.empty() ? std::to_string(layer) : name;
  }
  return read;
}

// How a body is named to the user: "body 2 of 3", or "the body 'Wheel' (2 of 3)".
std::string BodyName(const ZILKPeerAttributes& attributes, int index, int count) {
  const std::string place = std::to_string(index + 1) + " of " + std::to_string(count);
  return attributes.name.empty() ? "body " + place
                                 : "the body '" + attributes.name + "' (" + place + ")";
}

}  // namespace

ZILKPeerBRepImporter::ZILKPeerBRepImporter(ZILKPeerDocument* document)
    : ZILKDefaultBRepImporter(document) {}

ZILPResult ZILKPeerBRepImporter::DoImport(ZILKBRepExporter* exporter) {
  auto* document = dynamic_cast<ZILKPeerDocument*>(GetDocument());
  ZILKGeometryExporter* reader = nullptr;
  if (exporter == nullptr || document == nullptr) return zilk_result::kNullArgument;
  if (exporter->GetGeometryExporter(reader).IsFailure() || reader == nullptr) return kFailure;
  ZILKPeerShapes& shapes = document->Shapes();

  // Lengths go into the document's unit: the source's against the target's.
  double scale = 1.0;
  const ZILPResult unitSet = PeerTakeLengths(exporter->GetDocument(), *document, scale);
  if (unitSet.IsFailure()) return unitSet;

  ZILKAttributeExporter* attributes = nullptr;
  if (exporter->GetAttributeExporter(attributes).IsFailure()) attributes = nullptr;

  ZILPResult result;
  int bodies = 0, faces = 0, grown = 0;
  if (exporter->GetNumberOfBodies(bodies).IsFailure()) return kFailure;
  for (int b = 0; b < bodies; ++b) {
    ZILKIdentifier body;
    const bool handed = exporter->GetBodyAt(b, body).IsSuccess();
    if (!handed || exporter->PreProcessBody(body).IsFailure()) {
      // A body the exporter did not hand out has no attributes to name it by.
      const ZILKPeerAttributes named =
          handed ? ReadAttributes(attributes, body) : ZILKPeerAttributes();
      PeerBodyLeftOut(BodyName(named, b, bodies), "the source could not hand it out");
      ++shapes.bodiesLeftOut;
      result = kFailure;
      continue;
    }
    bool built = false;
    int grownHere = 0;
    TopoDS_Shape shape;
    std::vector<std::pair<TopoDS_Shape, ZILKPeerAttributes>> faceAttributes;
    std::string why;
    try {
      BodyBuilder builder(*exporter, *reader, scale);
      built = builder.Build(body, shape);
      why = builder.Why();
      // No face placed beside a seam or a pole goes out invalid or short of the source's area.
      if (built) {
        why = PeerCheckBuiltBody(builder.MadeFaces(), builder.FacesAtRisk(), *exporter, scale);
        built = why.empty();
      }
      for (const auto& made : builder.MadeFaces()) {
        ZILKPeerAttributes read = ReadAttributes(attributes, made.first);
        if (!read.Empty()) faceAttributes.emplace_back(made.second, read);
      }
      faces += builder.Faces();
      grownHere = builder.GrownEdges();
      grown += grownHere;
    } catch (const Standard_Failure& failure) {
      built = false;
      why = std::string("the engine failed: ") + failure.GetMessageString();
    }
    const ZILPResult post = exporter->PostProcessBody(body);
    ZILKPeerAttributes bodyAttributes = ReadAttributes(attributes, body);
    const std::string name = BodyName(bodyAttributes, b, bodies);
    if (!built || post.IsFailure()) {
      if (why.empty()) {
        why = built ? "its source could not be put back after the export"
                    : "its shape could not be made from the source's B-rep";
      }
      PeerBodyLeftOut(name, why.c_str());
      ++shapes.bodiesLeftOut;
      result = kFailure;
      continue;
    }
    PeerWarnGrownTolerances(name, shape, grownHere, shapes.sourceMetres);
    shapes.bodies.push_back(shape);
    shapes.attributes.push_back(std::move(bodyAttributes));
    shapes.faceAttributes.push_back(std::move(faceAttributes));
    ++created_;
  }
  if (InitializeZILKImporterSummary().IsSuccess()) {
    ZILKDefaultImporterSummary* summary = nullptr;
    if (GetSummary(summary).IsSuccess() && summary != nullptr) {
      const ZILPResult added = summary->AddItem(L"Bodies", created_).IsSuccess() &&
                                       summary->AddItem(L"Faces", faces).IsSuccess()
                                   ? summary->AddItem(L"Edges with grown tolerance", grown)
                                   : ZILPResult(kFailure);
      static_cast<void>(added);  // the summary is a report; the bodies are made all the same
    }
  }
  return result;
}
