// A clean ray decides which side of a sewn shell the material is on (see body_sew_orient.h).
#include "occt/algorithms/body_sew_orient.h"

#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidExplorer.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IntCurvesFace_Intersector.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <algorithm>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

constexpr size_t kRaysTried = 8;

enum class Side { kOut, kIn, kUnknown };

// Where the ray from a point inside `origin` along its normal starts: outside the material
// (kOut) or inside it (kIn); kUnknown when the ray is not clean.
Side RaySide(const std::vector<TopoDS_Face>& faces, const std::vector<Bnd_Box>& boxes,
             size_t origin) {
  const TopoDS_Face& face = faces[origin];
  gp_Pnt p;
  double u = 0.0, v = 0.0, param = 0.5;  // start from the middle of the first edge
  gp_Vec du, dv;
  if (!BRepClass3d_SolidExplorer::FindAPointInTheFace(face, p, u, v, param, du, dv)) {
    return Side::kUnknown;
  }
  gp_Vec normal = du.Crossed(dv);
  if (normal.Magnitude() <= gp::Resolution()) return Side::kUnknown;
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  const gp_Lin ray(p, gp_Dir(normal));
  // Hits this near the start are the start itself on its own face, or a sign that the start
  // touches another face: both make the count unsafe elsewhere than on the own face.
  const double near = 10.0 * std::max(Precision::Confusion(), BRep_Tool::Tolerance(face));
  int crossings = 0;
  for (size_t j = 0; j < faces.size(); ++j) {
    if (boxes[j].IsOut(ray)) continue;
    IntCurvesFace_Intersector hits(faces[j], Precision::Confusion());
    hits.Perform(ray, -near, Precision::Infinite());
    for (int i = 1; i <= hits.NbPnt(); ++i) {
      const double w = hits.WParameter(i);
      if (std::abs(w) <= near) {
        if (j == origin) continue;
        return Side::kUnknown;
      }
      if (w < 0.0) continue;
      const IntCurveSurface_TransitionOnCurve t = hits.Transition(i);
      if (hits.State(i) != TopAbs_IN || (t != IntCurveSurface_In && t != IntCurveSurface_Out)) {
        return Side::kUnknown;  // through an edge, or grazing a face
      }
      ++crossings;
    }
  }
  return crossings % 2 == 0 ? Side::kOut : Side::kIn;
}

}  // namespace

void OrientSewnSolid(TopoDS_Solid& solid) {
  std::vector<TopoDS_Face> faces;
  std::vector<Bnd_Box> boxes;
  for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
    faces.push_back(TopoDS::Face(ex.Current()));
    Bnd_Box box;
    BRepBndLib::Add(faces.back(), box, Standard_False);
    box.Enlarge(Precision::Confusion());
    boxes.push_back(box);
  }
  for (size_t k = 0; k < faces.size() && k < kRaysTried; ++k) {
    const Side side = RaySide(faces, boxes, k);
    if (side == Side::kUnknown) continue;
    if (side == Side::kIn) solid.Reverse();
    return;
  }
  BRepLib::OrientClosedSolid(solid);
}

}  // namespace occt
}  // namespace zilkmil
