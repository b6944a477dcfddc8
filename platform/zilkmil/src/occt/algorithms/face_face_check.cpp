// Face-against-face clashes: mesh overlap to find candidate pairs, exact intersection to confirm.
#include "occt/algorithms/face_face_check.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_SelfIntersection.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IntTools_Curve.hxx>
#include <IntTools_FaceFace.hxx>
#include <IntTools_SequenceOfCurves.hxx>
#include <Precision.hxx>
#include <TColStd_MapIteratorOfPackedMapOfInteger.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace zilkmil {
namespace occt {
namespace {

// The display mesh only finds candidates: coarse is enough, and it keeps the check cheap.
constexpr double kMeshRelativeDeflection = 0.02;
constexpr double kMeshAngle = 0.5;
// Samples taken along each intersection curve, and per direction of a face's parameter box.
constexpr int kCurveSamples = 17;
constexpr int kFaceSamples = 7;

// Strictly inside the face: not on its boundary within the face's tolerance.
bool StrictlyInside(const TopoDS_Face& face, const gp_Pnt& p, double& distance) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  GeomAPI_ProjectPointOnSurf project(p, surface, u0, u1, v0, v1);
  if (!project.IsDone() || project.NbPoints() == 0) return false;
  distance = project.LowerDistance();
  double u = 0.0, v = 0.0;
  project.LowerDistanceParameters(u, v);
  const double tolerance = std::max(BRep_Tool::Tolerance(face), Precision::Confusion());
  BRepClass_FaceClassifier classify(face, gp_Pnt2d(u, v), tolerance);
  return classify.State() == TopAbs_IN;
}

// A point of both faces' insides, within the faces' tolerances of both.
bool InsideBoth(const TopoDS_Face& a, const TopoDS_Face& b, const gp_Pnt& p, double tolerance) {
  double da = 0.0, db = 0.0;
  return StrictlyInside(a, p, da) && StrictlyInside(b, p, db) && da <= tolerance && db <= tolerance;
}

// Faces on one surface: a point of the first face's inside that lies inside the second.
bool OverlapPoint(const TopoDS_Face& a, const TopoDS_Face& b, double tolerance, gp_Pnt& where) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(a);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(a, u0, u1, v0, v1);
  for (int i = 1; i < kFaceSamples; ++i) {
    for (int j = 1; j < kFaceSamples; ++j) {
      const gp_Pnt p =
          surface->Value(u0 + (u1 - u0) * i / kFaceSamples, v0 + (v1 - v0) * j / kFaceSamples);
      if (InsideBoth(a, b, p, tolerance)) {
        where = p;
        return true;
      }
    }
  }
  return false;
}

// The exact test of a candidate pair.
bool Confirm(const TopoDS_Face& a, const TopoDS_Face& b, gp_Pnt& where) {
  const double tolerance =
      std::max({BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b), Precision::Confusion()}) * 10.0;
  IntTools_FaceFace intersect;
  intersect.SetParameters(Standard_True, Standard_False, Standard_False, tolerance);
  intersect.Perform(a, b);
  if (!intersect.IsDone()) return false;
  if (intersect.TangentFaces()) return OverlapPoint(a, b, tolerance, where);
  const IntTools_SequenceOfCurves& curves = intersect.Lines();
  for (int i = 1; i <= curves.Length(); ++i) {
    const Handle(Geom_Curve)& curve = curves(i).Curve();
    if (curve.IsNull()) continue;
    double t0 = curve->FirstParameter(), t1 = curve->LastParameter();
    if (Precision::IsInfinite(t0) || Precision::IsInfinite(t1)) continue;
    for (int k = 1; k < kCurveSamples; ++k) {
      const gp_Pnt p = curve->Value(t0 + (t1 - t0) * k / kCurveSamples);
      if (InsideBoth(a, b, p, tolerance)) {
        where = p;
        return true;
      }
    }
  }
  return false;
}

double MeshDeflection(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_False);
  if (box.IsVoid()) return 0.0;
  return std::sqrt(box.SquareExtent()) * kMeshRelativeDeflection;
}

}  // namespace

void FindFaceClashes(const TopoDS_Shape& shape, int limit, std::vector<FaceClash>& clashes) {
  clashes.clear();
  const double deflection = MeshDeflection(shape);
  if (!(deflection > 0.0) || limit <= 0) return;
  BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, kMeshAngle, Standard_False);
  BRepExtrema_SelfIntersection overlap(shape, 0.0);
  overlap.Perform();
  if (!overlap.IsDone()) return;
  // Candidate pairs in face order, each once.
  std::set<std::pair<int, int>> pairs;
  for (BRepExtrema_MapOfIntegerPackedMapOfInteger::Iterator it(overlap.OverlapElements());
       it.More(); it.Next()) {
    for (TColStd_MapIteratorOfPackedMapOfInteger other(it.Value()); other.More(); other.Next()) {
      const int a = it.Key(), b = other.Key();
      if (a != b) pairs.insert({std::min(a, b), std::max(a, b)});
    }
  }
  for (const auto& [a, b] : pairs) {
    if (static_cast<int>(clashes.size()) >= limit) break;
    const TopoDS_Face& first = overlap.GetSubShape(a);
    const TopoDS_Face& second = overlap.GetSubShape(b);
    if (first.IsSame(second)) continue;
    gp_Pnt where;
    if (Confirm(first, second, where))
      clashes.push_back({first, second, {where.X(), where.Y(), where.Z()}});
  }
}

}  // namespace occt
}  // namespace zilkmil
