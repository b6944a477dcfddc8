// Simplification of B-spline geometry to analytic or non-rational forms, through the engine's
// shape modifier (faces and edges rebuilt on the new geometry, pcurves made again where the
// parametrisation changed).
#include "occt/algorithms/geometry_simplify.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_Modification.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomProjLib.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Vec2d.hxx>

#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/tag_history.h"
#include "occt/geometry/analytic_fit.h"

namespace zilkmil {
namespace occt {
namespace {

using FaceMap = NCollection_DataMap<TopoDS_Shape, SurfaceReplacement, TopTools_ShapeMapHasher>;
using EdgeMap = NCollection_DataMap<TopoDS_Shape, CurveReplacement, TopTools_ShapeMapHasher>;

// The modification the engine's modifier applies: new surfaces and curves as decided, pcurves
// projected again wherever a parametrisation changed.
class Simplification : public BRepTools_Modification {
 public:
  // Only references are kept, so both maps must outlive the modifier's run.
  Simplification(const FaceMap& faces, const EdgeMap& edges) : faces_(faces), edges_(edges) {}

  // Returning false leaves the face's surface alone. The location is cleared because the
  // replacement was fitted to the surface as BRep_Tool::Surface gives it, with the face's location
  // already applied; keeping the old location would move it twice.
  Standard_Boolean NewSurface(const TopoDS_Face& F, Handle(Geom_Surface) & S, TopLoc_Location& L,
                              Standard_Real& Tol, Standard_Boolean& RevWires,
                              Standard_Boolean& RevFace) override {
    const SurfaceReplacement* found = faces_.Seek(F);
    if (!found) return Standard_False;
    S = found->surface;
    L = TopLoc_Location();
    Tol = BRep_Tool::Tolerance(F);
    RevWires = RevFace = Standard_False;
    return Standard_True;
  }
  // Works as NewSurface does: the curve was fitted with the edge's location already applied, so
  // the new one gets none.
  Standard_Boolean NewCurve(const TopoDS_Edge& E, Handle(Geom_Curve) & C, TopLoc_Location& L,
                            Standard_Real& Tol) override {
    const CurveReplacement* found = edges_.Seek(E);
    if (!found) return Standard_False;
    C = found->curve;
    L = TopLoc_Location();
    Tol = BRep_Tool::Tolerance(E);
    return Standard_True;
  }
  // Vertices keep their points and tolerances; only the geometry between them is replaced.
  Standard_Boolean NewPoint(const TopoDS_Vertex&, gp_Pnt&, Standard_Real&) override {
    return Standard_False;
  }
  // Makes a new pcurve only when the edge's or the face's parametrisation changed; a non-rational
  // twin keeps its parameters, so the old pcurve still fits. The projection uses the curve and
  // surface as they will be after the change, taking the present one on a side without a
  // replacement.
  Standard_Boolean NewCurve2d(const TopoDS_Edge& E, const TopoDS_Face& F, const TopoDS_Edge&,
                              const TopoDS_Face&, Handle(Geom2d_Curve) & C,
                              Standard_Real& Tol) override {
    const CurveReplacement* edge = edges_.Seek(E);
    const SurfaceReplacement* face = faces_.Seek(F);
    const bool edge_moved = edge && edge->reparametrised;
    const bool face_moved = face && face->reparametrised;
    if (!edge_moved && !face_moved) return Standard_False;
    double f = 0.0, l = 0.0;
    Handle(Geom_Curve) curve;
    if (edge) {
      curve = edge->curve;
      // A reparametrised curve brings its own range, while a twin is still run over the range
      // stored on the edge.
      if (edge_moved) {
        f = edge->first, l = edge->last;
      } else {
        BRep_Tool::Range(E, f, l);
      }
    } else {
      curve = BRep_Tool::Curve(E, f, l);
    }
    const Handle(Geom_Surface) surface = face ? face->surface : BRep_Tool::Surface(F);
    double reached = 0.0;
    // Returning false alone would tell the modifier to keep the old pcurve, which no longer
    // matches the new parameters. The flag makes Apply give up the whole pass.
    if (curve.IsNull() || surface.IsNull()) {
      failed_ = true;
      return Standard_False;
    }
    C = GeomProjLib::Curve2d(curve, f, l, surface, reached);
    if (C.IsNull()) {
      failed_ = true;
      return Standard_False;
    }
    // On a periodic surface the projection may land a whole number of periods away from where the
    // face's other pcurves lie.
    if (face && face->reparametrised && surface->IsUPeriodic())
      C = IntoPeriod(E, F, *face, C, f, l);
    // The tolerance may only grow, so that the edge still covers the deviation of the projection.
    Tol = std::max(BRep_Tool::Tolerance(E), reached);
    return Standard_True;
  }
  // Parameters stored for the vertices belong to the old curve, so a reparametrised edge has to
  // hand out the ends of its new range instead.
  Standard_Boolean NewParameter(const TopoDS_Vertex& V, const TopoDS_Edge& E, Standard_Real& P,
                                Standard_Real& Tol) override {
    const CurveReplacement* edge = edges_.Seek(E);
    if (!edge || !edge->reparametrised) return Standard_False;
    // The vertex at the edge's end takes the last parameter; on a closed edge both ends are one
    // vertex and its orientation in the edge (as handed, possibly through a reversed edge) tells.
    TopoDS_Vertex first, last;
    TopExp::Vertices(TopoDS::Edge(E.Oriented(TopAbs_FORWARD)), first, last);
    bool at_end = V.IsSame(last);
    // For a forward edge the reversed vertex is the end. Handed through a reversed edge, the
    // forward vertex is: false != true gives true, so it takes the last parameter.
    if (first.IsSame(last))
      at_end = (V.Orientation() == TopAbs_REVERSED) != (E.Orientation() == TopAbs_REVERSED);
    P = at_end ? edge->last : edge->first;
    Tol = BRep_Tool::Tolerance(V);
    return Standard_True;
  }
  GeomAbs_Shape Continuity(const TopoDS_Edge& E, const TopoDS_Face& F1, const TopoDS_Face& F2,
                           const TopoDS_Edge&, const TopoDS_Face&, const TopoDS_Face&) override {
    return BRep_Tool::Continuity(E, F1, F2);
  }
  bool failed() const { return failed_; }

 private:
  // The face's pcurves on a new periodic surface (seam at u = 0) all in [0, period]: a seam's
  // two pcurves go to u = 0 and u = period, on the sides their old pcurves had.
  static Handle(Geom2d_Curve)
      IntoPeriod(const TopoDS_Edge& E, const TopoDS_Face& F, const struct SurfaceReplacement& face,
                 const Handle(Geom2d_Curve) & C, double f, double l) {
    const double period = face.surface->UPeriod();
    // The middle of the pcurve decides, since an end may lie right on the seam and belong to
    // either period. With period 6.283 and u = -1, floor gives -1, the shift is +6.283 and the
    // middle lands at 5.283.
    const double u = C->Value(0.5 * (f + l)).X();
    double shift = -period * std::floor(u / period);
    // For a seam the rule above is not enough, as both pcurves lie at a multiple of the period.
    // The old pcurve's side of the old middle picks the target, with the sides swapped when
    // same_sense is false. A projection at u = 0 meant for the high side gets round(1) = 1, a
    // shift of one period.
    if (BRep_Tool::IsClosed(E, F)) {
      double of, ol;
      const Handle(Geom2d_Curve) old = BRep_Tool::CurveOnSurface(E, F, of, ol);
      const bool low = old->Value(0.5 * (of + ol)).X() < face.old_u_middle;
      const double target = low == face.same_sense ? 0.0 : period;
      shift = period * std::round((target - u) / period);
    }
    if (shift == 0.0) return C;
    // Translated makes a moved copy, so the curve passed in stays as it was.
    return Handle(Geom2d_Curve)::DownCast(C->Translated(gp_Vec2d(shift, 0.0)));
  }

  const FaceMap& faces_;
  const EdgeMap& edges_;
  bool failed_ = false;
};

// Fills the two maps with what is to be replaced, changing no shape. An analytic form is tried
// first and the non-rational twin only when none fits. Each face and edge is judged alone, so an
// engine exception costs only that one its replacement.
void Decide(const TopoDS_Shape& shape, bool local, FitReach reach, FaceMap& faces, EdgeMap& edges) {
  TopTools_IndexedMapOfShape face_map, edge_map;
  TopExp::MapShapes(shape, TopAbs_FACE, face_map);
  TopExp::MapShapes(shape, TopAbs_EDGE, edge_map);
  for (int i = 1; i <= face_map.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(face_map(i));
    const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (s.IsNull() || !IsFreeForm(s)) continue;
    try {
      bool pole = false, v_seam = false;
      // A pole or a seam along v rules out the analytic fit only; the non-rational twin below is
      // still tried.
      const TopoDS_Edge seam = FaceUSeam(face, pole, v_seam);
      SurfaceReplacement replacement;
      if (!pole && !v_seam)
        if (Handle(Geom_Surface) a = FitAnalyticSurface(face, s, local, reach, seam, replacement);
            !a.IsNull()) {
          replacement.surface = a;
          // This flag makes NewCurve2d project the pcurves of the face's edges again, as the old
          // ones are in the B-spline's parameters.
          replacement.reparametrised = true;
          faces.Bind(face, replacement);
          continue;
        }
      if (Handle(Geom_Surface) n = NonRationalTwin(s); !n.IsNull()) {
        // The failed fit was handed this object, so it is reset to keep anything written there out
        // of the twin's entry.
        replacement = SurfaceReplacement();
        replacement.surface = n;
        faces.Bind(face, replacement);
      }
    } catch (const Standard_Failure&) {
      // This face keeps its surface; the others are still looked at.
    }
  }
  for (int i = 1; i <= edge_map.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edge_map(i));
    // A degenerated edge has no curve in space to replace.
    if (BRep_Tool::Degenerated(edge)) continue;
    double f, l;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(edge, f, l);
    if (c.IsNull() || !IsFreeForm(c)) continue;
    try {
      CurveReplacement analytic;
      // For an edge using 2 to 5 of a curve defined over 0 to 10, the fit is judged over 2 to 5
      // with local and over 0 to 10 without. The finite test below turns away a NaN or infinite
      // bound.
      const double a = local ? f : c->FirstParameter(), b = local ? l : c->LastParameter();
      if (std::isfinite(a) && std::isfinite(b) && b > a &&
          FitAnalyticCurve(c, a, b, f, l, reach, analytic)) {
        edges.Bind(edge, analytic);
        continue;
      }
      // The twin has the same parametrisation, so it goes in with the edge's present range and no
      // reparametrisation.
      if (Handle(Geom_Curve) n = NonRationalTwin(c); !n.IsNull())
        edges.Bind(edge, CurveReplacement{n, f, l, false});
    } catch (const Standard_Failure&) {
      // This edge keeps its curve.
    }
  }
}

bool IsSound(const TopoDS_Shape& shape) {
  return BRepCheck_Analyzer(shape).IsValid();
}

// One pass: the modified shape and its history; false when the modifier failed or the result is
// less sound than the input.
bool Apply(const TopoDS_Shape& shape, bool input_sound, const FaceMap& faces, const EdgeMap& edges,
           TopoDS_Shape& result, Handle(BRepTools_History) & history) {
  // Held by a handle here as well, so that the failed flag can be read after the modifier has run.
  Handle(Simplification) modification = new Simplification(faces, edges);
  BRepTools_Modifier modifier(shape, modification);
  if (!modifier.IsDone() || modification->failed()) return false;
  result = modifier.ModifiedShape(shape);
  if (result.IsNull()) return false;
  // Projected pcurves need not run in step with their curves in space. This brings them in line or
  // widens the tolerance, and it has to come before the soundness check, which tests that
  // agreement.
  BRepLib::SameParameter(result, kDefaultTolerance, Standard_False);
  // A body that was already unsound is not refused for being unsound afterwards.
  if (input_sound && !IsSound(result)) return false;
  history = new BRepTools_History();
  for (TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, kind, map);
    for (int i = 1; i <= map.Extent(); ++i) {
      const TopoDS_Shape modified = modifier.ModifiedShape(map(i));
      // Only shapes that really changed are entered; the tags of the replaced ones are carried
      // over through these entries.
      if (!modified.IsSame(map(i))) history->AddModified(map(i), modified);
    }
  }
  return true;
}

}  // namespace

// Decides and applies the replacements in up to two passes, then reads the body back with its
// tags. Each pass starts from the input shape, so nothing of a refused pass reaches the next, and
// when both are refused the input itself is read back.
Status SimplifyGeometry(const BodyData& body, bool local, SimplifyOutcome& out) {
  TaggedInput input;
  input.body = &body;
  if (Status st = BodyToShape(body, input.shape, input.tags); st != Status::kOk) return st;
  TopoDS_Shape result = input.shape;
  Handle(BRepTools_History) history;
  std::vector<int> face_tags, edge_tags;
  const Status st = Guarded([&]() {
    const bool sound = IsSound(input.shape);
    for (FitReach reach : {FitReach::kAll, FitReach::kPlanesAndLines}) {
      FaceMap faces;
      EdgeMap edges;
      Decide(input.shape, local, reach, faces, edges);
      // Nothing to replace ends the search at once; the second reach is tried only after a refused
      // result.
      if (faces.IsEmpty() && edges.IsEmpty()) return Status::kOk;
      // The pass writes to locals, so a refused one leaves result and history untouched.
      TopoDS_Shape modified;
      Handle(BRepTools_History) h;
      if (!Apply(input.shape, sound, faces, edges, modified, h)) continue;
      result = modified;
      history = h;
      // Tags are collected only once the pass is accepted, which keeps both lists empty when
      // nothing was replaced.
      for (FaceMap::Iterator it(faces); it.More(); it.Next())
        face_tags.push_back(input.tags.Find(it.Key()));
      for (EdgeMap::Iterator it(edges); it.More(); it.Next())
        edge_tags.push_back(input.tags.Find(it.Key()));
      return Status::kOk;
    }
    return Status::kOk;  // nothing fitted soundly: the body stays as it was
  });
  if (st != Status::kOk) return st;
  if (Status rb = ReadBackWithHistory(result, {&input}, history, out.result); rb != Status::kOk)
    return rb;
  // In the body's own order, each once.
  std::sort(face_tags.begin(), face_tags.end());
  // The binary searches below need both lists sorted. Walking the body rather than the tags gives
  // indices in ascending order, without repeats even if a tag is listed twice.
  std::sort(edge_tags.begin(), edge_tags.end());
  const BodyData& b = out.result.body;
  for (size_t i = 0; i < b.faces.size(); ++i)
    if (std::binary_search(face_tags.begin(), face_tags.end(), b.faces[i].tag))
      out.faces.push_back(static_cast<int>(i));
  for (size_t i = 0; i < b.edges.size(); ++i)
    if (std::binary_search(edge_tags.begin(), edge_tags.end(), b.edges[i].tag))
      out.edges.push_back(static_cast<int>(i));
  return Status::kOk;
}

}  // namespace occt
}  // namespace zilkmil
