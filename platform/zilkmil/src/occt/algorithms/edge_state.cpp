// An edge's in-place state, read from the engine's edge and vertex records.
#include "occt/algorithms/edge_state.h"

#include <BRep_Curve3D.hxx>
#include <BRep_CurveOnClosedSurface.hxx>
#include <BRep_CurveOnSurface.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pnt2d.hxx>

namespace zilkmil {
namespace occt {

// Flattens an edge into two running lists, addresses in objects_ and numbers in values_, the edge
// first and then its vertices in stored order. Both flags are false, so a vertex comes with the
// orientation and location stored in the edge, not combined with the edge's own, which are not
// recorded.
EdgeState::EdgeState(const TopoDS_Edge& edge) {
  AddEdge(edge);
  for (TopoDS_Iterator it(edge, Standard_False, Standard_False); it.More(); it.Next())
    AddVertex(it.Value());
}

void EdgeState::AddShape(const TopoDS_Shape& shape) {
  const Handle(TopoDS_TShape)& t = shape.TShape();
  objects_.push_back(t.get());
  // The null address is already in objects_ by now, so a shape without a TShape still takes up its
  // place there.
  if (t.IsNull()) return;
  values_.insert(values_.end(),
                 {double(t->Free()), double(t->Locked()), double(t->Modified()),
                  double(t->Checked()), double(t->Orientable()), double(t->Closed()),
                  double(t->Infinite()), double(t->Convex()), double(t->NbChildren())});
}

void EdgeState::AddEdge(const TopoDS_Edge& edge) {
  AddShape(edge);
  const Handle(BRep_TEdge) t = Handle(BRep_TEdge)::DownCast(edge.TShape());
  if (t.IsNull()) return;
  values_.insert(values_.end(), {t->Tolerance(), double(t->SameParameter()), double(t->SameRange()),
                                 double(t->Degenerated())});
  // Entries follow the list's order and vary in length by kind: a plain 3D curve adds two
  // addresses and 14 numbers (12 for the location, 2 for the range). A polygon matches no case
  // below and leaves just its address and location.
  for (const Handle(BRep_CurveRepresentation) & c : t->Curves()) {
    objects_.push_back(c.get());
    if (c.IsNull()) continue;
    const gp_Trsf& location = c->Location().Transformation();
    for (int row = 1; row <= 3; ++row)
      for (int col = 1; col <= 4; ++col) values_.push_back(location.Value(row, col));
    if (const Handle(BRep_GCurve) g = Handle(BRep_GCurve)::DownCast(c); !g.IsNull())
      values_.insert(values_.end(), {g->First(), g->Last()});
    if (c->IsCurve3D()) objects_.push_back(c->Curve3D().get());
    // A seam's representation derives from this class, so it passes here with its first pcurve and
    // again below with its second.
    if (const Handle(BRep_CurveOnSurface) on = Handle(BRep_CurveOnSurface)::DownCast(c);
        !on.IsNull()) {
      objects_.insert(objects_.end(), {on->PCurve().get(), on->Surface().get()});
      gp_Pnt2d a, b;
      on->UVPoints(a, b);
      values_.insert(values_.end(), {a.X(), a.Y(), b.X(), b.Y()});
    }
    if (const Handle(BRep_CurveOnClosedSurface) closed =
            Handle(BRep_CurveOnClosedSurface)::DownCast(c);
        !closed.IsNull()) {
      objects_.push_back(closed->PCurve2().get());
      gp_Pnt2d a, b;
      closed->UVPoints2(a, b);
      values_.insert(values_.end(), {a.X(), a.Y(), b.X(), b.Y(), double(closed->Continuity())});
    }
    if (c->IsRegularity()) {
      objects_.insert(objects_.end(), {c->Surface().get(), c->Surface2().get()});
      values_.push_back(double(c->Continuity()));
    }
  }
}

void EdgeState::AddVertex(const TopoDS_Shape& vertex) {
  AddShape(vertex);
  // The orientation belongs to this use of the vertex, not to the shared TVertex, and tells the
  // edge's start from its end.
  values_.push_back(double(vertex.Orientation()));
  const Handle(BRep_TVertex) t = Handle(BRep_TVertex)::DownCast(vertex.TShape());
  if (t.IsNull()) return;
  // The point is the TVertex's own, without the vertex's location applied.
  const gp_Pnt& p = t->Pnt();
  values_.insert(values_.end(), {t->Tolerance(), p.X(), p.Y(), p.Z()});
  for (const Handle(BRep_PointRepresentation) & r : t->Points()) {
    objects_.push_back(r.get());
    if (!r.IsNull()) values_.push_back(r->Parameter());
  }
}

}  // namespace occt
}  // namespace zilkmil
