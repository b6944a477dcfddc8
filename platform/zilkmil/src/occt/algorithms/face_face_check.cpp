// Face-against-face clashes: mesh overlap to find candidate pairs, exact intersection to confirm.
#include "occt/algorithms/face_face_check.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_SelfIntersection.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <IntTools_Curve.hxx>
#include <IntTools_FaceFace.hxx>
#include <IntTools_SequenceOfCurves.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <TColStd_MapIteratorOfPackedMapOfInteger.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zilkmil {
namespace occt {
namespace {

// The display mesh only finds candidates: coarse is enough, and it keeps the check cheap.
constexpr double kMeshRelativeDeflection = 0.05;
constexpr double kMeshAngle = 1.0;
// Samples per direction of a face's parameter box for the side test.
constexpr int kSideSamples = 5;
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

// Faces on the same engine surface, placed alike (the pieces of a split face).
bool OnOneSurface(const TopoDS_Face& a, const TopoDS_Face& b) {
  TopLoc_Location at_a, at_b;
  const Handle(Geom_Surface)& first = BRep_Tool::Surface(a, at_a);
  const Handle(Geom_Surface)& second = BRep_Tool::Surface(b, at_b);
  return !first.IsNull() && first == second && at_a.IsEqual(at_b);
}

// The exact test of a candidate pair.
bool Confirm(const TopoDS_Face& a, const TopoDS_Face& b, gp_Pnt& where) {
  const double tolerance =
      std::max({BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b), Precision::Confusion()}) * 10.0;
  // Faces on one surface meet all over it: they clash only by overlapping, and the engine's
  // intersection of a surface with itself takes minutes beside a cone's apex.
  if (OnOneSurface(a, b)) return OverlapPoint(a, b, tolerance, where);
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

// One face's surface with what projects points onto it, made once. Planes, quadrics and swept
// surfaces project exactly and cheaply. A free-form surface's exact projector searches a grid that
// follows its knots, costly to build for the few points a face is asked about: such a point starts
// from the nearest node of the face's display mesh and a local search from there finds the foot
// on the surface.
struct FaceSide {
  explicit FaceSide(const TopoDS_Face& f) : face(f), surface(BRep_Tool::Surface(f)) {
    if (surface.IsNull()) return;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    tolerance = std::max(BRep_Tool::Tolerance(face), Precision::Confusion());
    adaptor.Load(surface, u0, u1, v0, v1);
    switch (adaptor.GetType()) {
      case GeomAbs_BSplineSurface:
      case GeomAbs_BezierSurface:
      case GeomAbs_OffsetSurface:
      case GeomAbs_OtherSurface:
        TakeMeshNodes();
        break;
      default:
        break;
    }
    if (nodes.empty()) project.Init(surface, u0, u1, v0, v1);
  }
  // The parameters of the point of the surface nearest `p`; false when there is none.
  bool Project(const gp_Pnt& p, double& u, double& v) {
    if (nodes.empty()) {
      project.Perform(p);
      if (!project.IsDone() || project.NbPoints() == 0) return false;
      project.LowerDistanceParameters(u, v);
      return true;
    }
    size_t nearest = 0;
    double best = p.SquareDistance(nodes[0].point);
    for (size_t i = 1; i < nodes.size(); ++i) {
      const double d = p.SquareDistance(nodes[i].point);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    // The foot of the normal from there, else the nearest point by distance, kept only when no
    // farther than the node. A search that runs out of the parameter box (the nearest point is on
    // the face's border, as it is for most points of a neighbour) leaves the node itself.
    Extrema_GenLocateExtPS local(adaptor);
    for (const Standard_Boolean byDistance : {Standard_False, Standard_True}) {
      local.Perform(p, nodes[nearest].uv.X(), nodes[nearest].uv.Y(), byDistance);
      if (local.IsDone() && local.SquareDistance() <= best) {
        local.Point().Parameter(u, v);
        return true;
      }
    }
    u = nodes[nearest].uv.X();
    v = nodes[nearest].uv.Y();
    return true;
  }
  bool Inside(double u, double v) {
    if (!classifier) classifier = std::make_unique<BRepTopAdaptor_FClass2d>(face, tolerance);
    return classifier->Perform(gp_Pnt2d(u, v)) == TopAbs_IN;
  }

  struct Node {
    gp_Pnt point;
    gp_Pnt2d uv;
  };
  void TakeMeshNodes() {
    TopLoc_Location location;
    const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull() || !mesh->HasUVNodes()) return;
    nodes.reserve(static_cast<size_t>(mesh->NbNodes()));
    for (int i = 1; i <= mesh->NbNodes(); ++i)
      nodes.push_back({mesh->Node(i).Transformed(location.Transformation()), mesh->UVNode(i)});
  }

  TopoDS_Face face;
  Handle(Geom_Surface) surface;
  GeomAdaptor_Surface adaptor;
  std::vector<Node> nodes;  // the display mesh's nodes of a free-form face
  GeomAPI_ProjectPointOnSurf project;
  std::unique_ptr<BRepTopAdaptor_FClass2d> classifier;  // made once, on first use
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0, tolerance = 0;
};

// The cheap test of a candidate pair: points inside `a` that lie over the inside of `b` are on
// both sides of b's surface (a crosses b), or on it (they overlap).
bool CrossesOrOverlaps(FaceSide& a, FaceSide& b, double tolerance) {
  if (a.surface.IsNull() || b.surface.IsNull()) return false;
  bool above = false, below = false;
  for (int i = 1; i < kSideSamples; ++i) {
    for (int j = 1; j < kSideSamples; ++j) {
      const double u = a.u0 + (a.u1 - a.u0) * i / kSideSamples;
      const double v = a.v0 + (a.v1 - a.v0) * j / kSideSamples;
      if (!a.Inside(u, v)) continue;
      const gp_Pnt p = a.surface->Value(u, v);
      double ub = 0.0, vb = 0.0;
      if (!b.Project(p, ub, vb) || !b.Inside(ub, vb)) continue;
      gp_Pnt q;
      gp_Vec du, dv;
      b.surface->D1(ub, vb, q, du, dv);
      const gp_Vec normal = du.Crossed(dv);
      if (normal.Magnitude() <= gp::Resolution()) continue;
      const double side = gp_Vec(q, p).Dot(normal) / normal.Magnitude();
      if (std::fabs(side) <= tolerance) return true;  // on both faces' insides
      (side > 0.0 ? above : below) = true;
      if (above && below) return true;
    }
  }
  return false;
}

// Faces sharing a vertex (and so any edge).
bool Neighbours(const TopoDS_Face& a, const TopoDS_Face& b) {
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(a, TopAbs_VERTEX, vertices);
  for (TopExp_Explorer ex(b, TopAbs_VERTEX); ex.More(); ex.Next())
    if (vertices.Contains(ex.Current())) return true;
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
  // Faces clash in pairs: a body of one face or none (a wire, a lone point) has no pair to mesh.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  if (faces.Extent() < 2) return;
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
  std::map<int, std::unique_ptr<FaceSide>> sides;
  auto side = [&](int index) -> FaceSide& {
    std::unique_ptr<FaceSide>& held = sides[index];
    if (!held) held = std::make_unique<FaceSide>(overlap.GetSubShape(index));
    return *held;
  };
  for (const auto& [a, b] : pairs) {
    if (static_cast<int>(clashes.size()) >= limit) break;
    const TopoDS_Face& first = overlap.GetSubShape(a);
    const TopoDS_Face& second = overlap.GetSubShape(b);
    if (first.IsSame(second)) continue;
    const double tolerance = std::max({BRep_Tool::Tolerance(first), BRep_Tool::Tolerance(second),
                                       Precision::Confusion()}) *
                             10.0;
    // Most candidates are neighbours whose meshes meet near their common edge: the side test
    // dismisses them cheaply; the exact intersection runs only on the pairs it keeps. Faces that
    // share nothing and still meet on the mesh go to the exact test at once.
    if (Neighbours(first, second) && !CrossesOrOverlaps(side(a), side(b), tolerance) &&
        !CrossesOrOverlaps(side(b), side(a), tolerance))
      continue;
    gp_Pnt where;
    if (Confirm(first, second, where))
      clashes.push_back({first, second, {where.X(), where.Y(), where.Z()}});
  }
}

}  // namespace occt
}  // namespace zilkmil
