// Face parameter boxes, curve-face intersections and parameter-point classification, on the
// engine face built from the body record.
#include "occt/geometry/face_queries.h"

#include <BRepClass_FaceClassifier.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/point3.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

// The engine face of record face `face_index` in the shape built from the record.
Status BuildFace(const BodyData& body, int face_index, TopoDS_Face& face, ShapeTagMap& tags) {
  if (face_index < 0 || face_index >= static_cast<int>(body.faces.size()))
    return Status::kBadArgument;
  TopoDS_Shape shape;
  if (Status st = BodyToShape(body, shape, tags); st != Status::kOk) return st;
  return Guarded([&]() {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    // Faces are built in record order, so the index map follows the record where tags are 0.
    const int tag = body.faces[static_cast<size_t>(face_index)].tag;
    for (int i = 1; i <= faces.Extent(); ++i) {
      if (tag != 0 ? tags.Find(faces(i)) == tag : i - 1 == face_index) {
        face = TopoDS::Face(faces(i));
        return Status::kOk;
      }
    }
    return Status::kBadArgument;
  });
}

double FaceTolerance(const TopoDS_Face& face) {
  return std::max(BRep_Tool::Tolerance(face), Precision::Confusion());
}

// The boundary entity of the face at a point on its boundary: a vertex within its tolerance, else
// the nearest edge. Sets kind and tag; false when no boundary entity is near.
bool BoundaryEntity(const TopoDS_Face& face, const ShapeTagMap& tags, const gp_Pnt& p, double tol,
                    FaceHitKind& kind, int& tag) {
  for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next()) {
    const TopoDS_Vertex& v = TopoDS::Vertex(ex.Current());
    if (BRep_Tool::Pnt(v).Distance(p) <= std::max(tol, BRep_Tool::Tolerance(v))) {
      kind = FaceHitKind::kAtVertex;
      tag = tags.Find(v);
      return true;
    }
  }
  double best = -1.0;
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    const TopoDS_Edge& e = TopoDS::Edge(ex.Current());
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(e, first, last);
    if (c.IsNull()) continue;
    GeomAPI_ProjectPointOnCurve proj(p, c, first, last);
    if (proj.NbPoints() == 0) continue;
    const double d = proj.LowerDistance();
    if (d <= std::max(tol, BRep_Tool::Tolerance(e)) && (best < 0.0 || d < best)) {
      best = d;
      kind = FaceHitKind::kOnEdge;
      tag = tags.Find(e);
    }
  }
  return best >= 0.0;
}

// True when the curve over [low, high] lies in the face's surface (sampled).
bool LiesInSurface(const Handle(Geom_Curve) & curve, double low, double high,
                   const Handle(Geom_Surface) & surface, double tol) {
  constexpr int kSamples = 9;
  for (int i = 0; i < kSamples; ++i) {
    const gp_Pnt p = curve->Value(low + (high - low) * i / (kSamples - 1));
    GeomAPI_ProjectPointOnSurf proj(p, surface);
    if (proj.NbPoints() == 0 || proj.LowerDistance() > tol) return false;
  }
  return true;
}

// A curve lying in the face's surface: the ends of the stretches inside the face or along its
// boundary. The stretches are cut where the curve meets the face's edges and vertices.
void CoincidentHits(const TopoDS_Face& face, const ShapeTagMap& tags,
                    const Handle(Geom_Curve) & curve, double low, double high, double tol,
                    std::vector<FaceHit>& hits) {
  std::vector<double> cuts{low, high};
  for (TopExp_Explorer ex(face, TopAbs_VERTEX); ex.More(); ex.Next()) {
    GeomAPI_ProjectPointOnCurve proj(BRep_Tool::Pnt(TopoDS::Vertex(ex.Current())), curve, low,
                                     high);
    if (proj.NbPoints() > 0 && proj.LowerDistance() <= tol)
      cuts.push_back(proj.LowerDistanceParameter());
  }
  for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
    double first = 0.0, last = 0.0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(ex.Current()), first, last);
    if (c.IsNull()) continue;
    GeomAPI_ExtremaCurveCurve extrema(curve, c, low, high, first, last);
    if (extrema.Extrema().IsParallel()) continue;  // its vertices cut the stretch
    for (int i = 1; i <= extrema.NbExtrema(); ++i) {
      if (extrema.Distance(i) > tol) continue;
      double t = 0.0, s = 0.0;
      extrema.Parameters(i, t, s);
      cuts.push_back(t);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(
      std::unique(cuts.begin(), cuts.end(),
                  [](double a, double b) { return std::abs(a - b) <= Precision::PConfusion(); }),
      cuts.end());
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  auto add = [&](double t, bool along_boundary) {
    if (!hits.empty() && std::abs(hits.back().t - t) <= Precision::PConfusion()) return;
    FaceHit h;
    const gp_Pnt p = curve->Value(t);
    h.position = ToPoint3(p);
    h.t = t;
    GeomAPI_ProjectPointOnSurf proj(p, surface);
    if (proj.NbPoints() > 0) proj.LowerDistanceParameters(h.u, h.v);
    h.kind = FaceHitKind::kCoincident;
    h.tag = tags.Find(face);
    FaceHitKind kind;
    int tag = 0;
    if (BoundaryEntity(face, tags, p, tol, kind, tag)) {
      if (along_boundary) h.kind = kind;
      h.tag = tag;
    }
    hits.push_back(h);
  };
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const gp_Pnt mid = curve->Value((cuts[i] + cuts[i + 1]) / 2);
    BRepClass_FaceClassifier classifier(face, mid, tol);
    const TopAbs_State state = classifier.State();
    if (state == TopAbs_OUT) continue;
    add(cuts[i], state == TopAbs_ON);
    add(cuts[i + 1], state == TopAbs_ON);
  }
}

// The parameter box of an engine face (see FaceSpan).
Status SpanOfFace(const TopoDS_Face& face, FaceSpan& span) {
  return Guarded([&]() {
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    auto clamp = [](double x) { return std::max(-1e100, std::min(1e100, x)); };
    if (!(u1 >= u0) || !(v1 >= v0)) return Status::kAlgorithmFailed;
    // A periodic direction starts within the surface's own first period.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    auto normalise = [](double& low, double& high, double first, double period) {
      const double k = std::floor((low - first + Precision::PConfusion()) / period);
      low -= k * period;
      high -= k * period;
    };
    double su0 = 0.0, su1 = 0.0, sv0 = 0.0, sv1 = 0.0;
    surface->Bounds(su0, su1, sv0, sv1);
    if (surface->IsUPeriodic()) normalise(u0, u1, su0, surface->UPeriod());
    if (surface->IsVPeriodic()) normalise(v0, v1, sv0, surface->VPeriod());
    span = FaceSpan{clamp(u0), clamp(v0), clamp(u1), clamp(v1)};
    return Status::kOk;
  });
}

// Where the curve over [low, high] meets the engine face (see IntersectFaceCurve).
Status IntersectOnFace(const TopoDS_Face& face, const ShapeTagMap& tags, const CurveGeom& curve,
                       double low, double high, std::vector<FaceHit>& hits) {
  return Guarded([&]() {
    const double tol = FaceTolerance(face);
    const Handle(Geom_Curve)& c = curve.Curve();
    std::vector<FaceHit> out;
    if (LiesInSurface(c, low, high, BRep_Tool::Surface(face), tol)) {
      CoincidentHits(face, tags, c, low, high, tol, out);
    } else {
      BRepIntCurveSurface_Inter inter;
      GeomAdaptor_Curve adaptor(c, low, high);
      inter.Init(face, adaptor, tol);
      for (; inter.More(); inter.Next()) {
        FaceHit h;
        h.position = ToPoint3(inter.Pnt());
        h.u = inter.U();
        h.v = inter.V();
        h.t = inter.W();
        h.kind = inter.Transition() == IntCurveSurface_Tangent ? FaceHitKind::kTangent
                                                               : FaceHitKind::kCrossing;
        h.tag = tags.Find(face);
        if (inter.State() == TopAbs_ON) {
          FaceHitKind kind;
          int tag = 0;
          if (BoundaryEntity(face, tags, inter.Pnt(), tol, kind, tag)) {
            h.kind = kind;
            h.tag = tag;
          }
        }
        out.push_back(h);
      }
      std::sort(out.begin(), out.end(),
                [](const FaceHit& a, const FaceHit& b) { return a.t < b.t; });
    }
    hits = std::move(out);
    return Status::kOk;
  });
}

// For each parameter point: 0 outside the engine face, 1 inside, 2 on its boundary.
Status ClassifyFacePoints(const TopoDS_Face& face, const std::vector<UV>& points,
                          std::vector<int>& containment) {
  return Guarded([&]() {
    const double tol = FaceTolerance(face);
    std::vector<int> out;
    for (const UV& p : points) {
      BRepClass_FaceClassifier classifier(face, gp_Pnt2d(p.u, p.v), tol);
      const TopAbs_State state = classifier.State();
      out.push_back(state == TopAbs_IN ? 1 : state == TopAbs_ON ? 2 : 0);
    }
    containment = std::move(out);
    return Status::kOk;
  });
}

}  // namespace

class BuiltBody {
 public:
  Status status = Status::kOk;           // of the conversion: the shape is empty unless kOk
  std::unordered_set<int> record_faces;  // the tags of the record's faces
  TopoDS_Shape shape;
  ShapeTagMap tags;
  // The first face of the shape's face map carrying each tag (as BuildFace finds it).
  std::unordered_map<int, TopoDS_Face> faces;
};

std::shared_ptr<const BuiltBody> BuildBody(const BodyData& body) {
  auto out = std::make_shared<BuiltBody>();
  for (const FaceData& f : body.faces) out->record_faces.insert(f.tag);
  out->status = BodyToShape(body, out->shape, out->tags);
  if (out->status == Status::kOk) {
    out->status = Guarded([&]() {
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes(out->shape, TopAbs_FACE, faces);
      for (int i = 1; i <= faces.Extent(); ++i) {
        const int tag = out->tags.Find(faces(i));
        if (tag != 0) out->faces.emplace(tag, TopoDS::Face(faces(i)));
      }
      return Status::kOk;
    });
  }
  if (out->status != Status::kOk) {
    out->shape.Nullify();
    out->faces.clear();
  }
  return out;
}

namespace {

// The face with `tag` in the built shape, with the failures of BuildFace in its order: no such
// face in the record, the conversion's failure, no such face in the shape.
Status FindBuiltFace(const BuiltBody& built, int tag, const TopoDS_Face*& face) {
  if (tag == 0 || built.record_faces.count(tag) == 0) return Status::kBadArgument;
  if (built.status != Status::kOk) return built.status;
  const auto found = built.faces.find(tag);
  if (found == built.faces.end()) return Status::kBadArgument;
  face = &found->second;
  return Status::kOk;
}

}  // namespace

Status BuiltShapeOf(const BuiltBody& built, const TopoDS_Shape*& shape,
                    const ShapeTagMap*& tags) {
  if (built.status != Status::kOk) return built.status;
  shape = &built.shape;
  tags = &built.tags;
  return Status::kOk;
}

Status FaceParameterSpan(const BuiltBody& built, int face_tag, FaceSpan& span) {
  const TopoDS_Face* face = nullptr;
  if (Status st = FindBuiltFace(built, face_tag, face); st != Status::kOk) return st;
  return SpanOfFace(*face, span);
}

Status IntersectFaceCurve(const BuiltBody& built, int face_tag, const CurveGeom& curve, double low,
                          double high, std::vector<FaceHit>& hits) {
  if (curve.Curve().IsNull() || !(high > low)) return Status::kBadArgument;
  const TopoDS_Face* face = nullptr;
  if (Status st = FindBuiltFace(built, face_tag, face); st != Status::kOk) return st;
  return IntersectOnFace(*face, built.tags, curve, low, high, hits);
}

Status ClassifyOnFace(const BuiltBody& built, int face_tag, const std::vector<UV>& points,
                      std::vector<int>& containment) {
  const TopoDS_Face* face = nullptr;
  if (Status st = FindBuiltFace(built, face_tag, face); st != Status::kOk) return st;
  return ClassifyFacePoints(*face, points, containment);
}

Status FaceParameterSpan(const BodyData& body, int face_index, FaceSpan& span) {
  TopoDS_Face face;
  ShapeTagMap tags;
  if (Status st = BuildFace(body, face_index, face, tags); st != Status::kOk) return st;
  return SpanOfFace(face, span);
}

Status IntersectFaceCurve(const BodyData& body, int face_index, const CurveGeom& curve, double low,
                          double high, std::vector<FaceHit>& hits) {
  if (curve.Curve().IsNull() || !(high > low)) return Status::kBadArgument;
  TopoDS_Face face;
  ShapeTagMap tags;
  if (Status st = BuildFace(body, face_index, face, tags); st != Status::kOk) return st;
  return IntersectOnFace(face, tags, curve, low, high, hits);
}

Status ClassifyOnFace(const BodyData& body, int face_index, const std::vector<UV>& points,
                      std::vector<int>& containment) {
  TopoDS_Face face;
  ShapeTagMap tags;
  if (Status st = BuildFace(body, face_index, face, tags); st != Status::kOk) return st;
  return ClassifyFacePoints(face, points, containment);
}

}  // namespace occt
}  // namespace zilkmil
