// A face's in-place state, read from the engine's face, wire and edge records.
#include "occt/algorithms/face_state.h"

#include <BRep_TFace.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

namespace zilkmil {
namespace occt {

// Flattens a face into three lists that equality compares element by element: addresses, numbers
// and edge states. The walk goes from the face to its wires and their edges, so the order of the
// entries records the order in which they are held. The iterators add neither orientation nor
// location of the parent, so each child is recorded with its own.
FaceState::FaceState(const TopoDS_Face& face) {
  AddUse(face);
  const Handle(BRep_TFace) t = Handle(BRep_TFace)::DownCast(face.TShape());
  if (!t.IsNull()) {
    objects_.push_back(t->Surface().get());
    // The twelve numbers are the three rows of the transformation, rotation and scale in columns 1
    // to 3, translation in column 4.
    const gp_Trsf& location = t->Location().Transformation();
    for (int row = 1; row <= 3; ++row)
      for (int col = 1; col <= 4; ++col) values_.push_back(location.Value(row, col));
    values_.insert(values_.end(), {t->Tolerance(), double(t->NaturalRestriction())});
  }
  for (TopoDS_Iterator wires(face, Standard_False, Standard_False); wires.More(); wires.Next()) {
    AddUse(wires.Value());
    for (TopoDS_Iterator edges(wires.Value(), Standard_False, Standard_False); edges.More();
         edges.Next()) {
      AddUse(edges.Value());
      if (edges.Value().ShapeType() == TopAbs_EDGE)
        edges_.emplace_back(TopoDS::Edge(edges.Value()));
    }
  }
}

void FaceState::AddUse(const TopoDS_Shape& shape) {
  const Handle(TopoDS_TShape)& t = shape.TShape();
  objects_.push_back(t.get());
  values_.push_back(double(shape.Orientation()));
  const gp_Trsf& location = shape.Location().Transformation();
  for (int row = 1; row <= 3; ++row)
    for (int col = 1; col <= 4; ++col) values_.push_back(location.Value(row, col));
  // A shape without a record has no flags to read; its null address, orientation and location are
  // already noted.
  if (t.IsNull()) return;
  values_.insert(
      values_.end(),
      {double(t->Free()), double(t->Locked()), double(t->Modified()), double(t->Orientable()),
       double(t->Closed()), double(t->Infinite()), double(t->Convex()), double(t->NbChildren())});
}

}  // namespace occt
}  // namespace zilkmil
