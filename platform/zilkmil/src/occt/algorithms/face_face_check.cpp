// Face-against-face clashes: mesh overlap to find candidate pairs, exact intersection to confirm.
#include "occt/algorithms/face_face_check.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_SelfIntersection.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Extrema_POnSurf.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <IntTools_Curve.hxx>
#include <IntTools_FaceFace.hxx>
#include <IntTools_SequenceOfCurves.hxx>
#include <NCollection_UBTree.hxx>
#include <NCollection_UBTreeFiller.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_MapIteratorOfPackedMapOfInteger.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "occt/algorithms/body_check.h"
#include "occt/algorithms/face_alone_mesh.h"
#include "occt/algorithms/face_mesh_cache_detail.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {
namespace {

// Samples per direction of a face's parameter box for the side test.
constexpr int kSideSamples = 5;
// Samples taken along each intersection curve, and per direction of a face's parameter box.
constexpr int kCurveSamples = 17;
constexpr int kFaceSamples = 7;

// The point of the face's surface, over the face's parameter box, nearest `p`: its parameters
// and distance. False when there is none.
bool NearestOnFace(const TopoDS_Face& face, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (surface.IsNull()) return false;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  GeomAPI_ProjectPointOnSurf project(p, surface, u0, u1, v0, v1);
  if (!project.IsDone() || project.NbPoints() == 0) return false;
  distance = project.LowerDistance();
  double u = 0.0, v = 0.0;
  project.LowerDistanceParameters(u, v);
  uv.SetCoord(u, v);
  return true;
}

// Parameters strictly inside the face: not on its boundary within the face's tolerance.
bool StrictlyInside(const TopoDS_Face& face, const gp_Pnt2d& uv) {
  const double tolerance = std::max(BRep_Tool::Tolerance(face), Precision::Confusion());
  BRepClass_FaceClassifier classify(face, uv, tolerance);
  return classify.State() == TopAbs_IN;
}

// A point of both faces' insides, within the faces' tolerances of both. Each face's distance is
// asked before the point is classified in it, the costly part: most points of two surfaces'
// intersection lie beyond one face or the other.
bool InsideBoth(const TopoDS_Face& a, const TopoDS_Face& b, const gp_Pnt& p, double tolerance) {
  gp_Pnt2d on_a, on_b;
  double da = 0.0, db = 0.0;
  return NearestOnFace(a, p, on_a, da) && da <= tolerance && StrictlyInside(a, on_a) &&
         NearestOnFace(b, p, on_b, db) && db <= tolerance && StrictlyInside(b, on_b);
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
  // The side test's sample (i, j) of the face's parameter box (1 <= i, j < kSideSamples): whether
  // it lies inside the face, and its point. The same for every pair the face is in: worked out
  // on first use and kept.
  struct Sample {
    bool known = false;
    bool inside = false;
    gp_Pnt point;
  };
  const Sample& SampleAt(int i, int j) {
    Sample& s = samples[static_cast<size_t>((i - 1) * (kSideSamples - 1) + (j - 1))];
    if (s.known) return s;
    const double u = u0 + (u1 - u0) * i / kSideSamples;
    const double v = v0 + (v1 - v0) * j / kSideSamples;
    s.known = true;
    s.inside = Inside(u, v);
    if (s.inside) s.point = surface->Value(u, v);
    return s;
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
  std::array<Sample, (kSideSamples - 1) * (kSideSamples - 1)> samples;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0, tolerance = 0;
};

// The cheap test of a candidate pair: points inside `a` that lie over the inside of `b` are on
// both sides of b's surface (a crosses b), or on it (they overlap). Whether a point lies over b's
// inside (the costly part: the points of a neighbour land near b's boundary) is asked only where
// the answer matters: a point on a side already seen changes nothing either way.
bool CrossesOrOverlaps(FaceSide& a, FaceSide& b, double tolerance) {
  if (a.surface.IsNull() || b.surface.IsNull()) return false;
  bool above = false, below = false;
  for (int i = 1; i < kSideSamples; ++i) {
    for (int j = 1; j < kSideSamples; ++j) {
      const FaceSide::Sample& sample = a.SampleAt(i, j);
      if (!sample.inside) continue;
      const gp_Pnt& p = sample.point;
      double ub = 0.0, vb = 0.0;
      if (!b.Project(p, ub, vb)) continue;
      gp_Pnt q;
      gp_Vec du, dv;
      try {
        b.surface->D1(ub, vb, q, du, dv);
      } catch (const Standard_Failure&) {
        // Where b's surface has no derivatives the point counts only when it lies over b's
        // inside, and then the failure is the test's.
        if (b.Inside(ub, vb)) throw;
        continue;
      }
      const gp_Vec normal = du.Crossed(dv);
      if (normal.Magnitude() <= gp::Resolution()) continue;
      const double side = gp_Vec(q, p).Dot(normal) / normal.Magnitude();
      const bool on = std::fabs(side) <= tolerance;
      bool& seen = side > 0.0 ? above : below;
      if (!on && seen) continue;
      if (!b.Inside(ub, vb)) continue;
      if (on) return true;  // on both faces' insides
      seen = true;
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

// The mesh size of a shape searched whole.
double MeshDeflection(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, Standard_False);
  return DeflectionOf(box);
}

// Candidate pairs in face order, each once, from an overlap search over the faces' meshes: the
// indices of the search's own face list.
std::set<std::pair<int, int>> OverlappingPairs(const BRepExtrema_SelfIntersection& overlap) {
  std::set<std::pair<int, int>> pairs;
  for (BRepExtrema_MapOfIntegerPackedMapOfInteger::Iterator it(overlap.OverlapElements());
       it.More(); it.Next()) {
    for (TColStd_MapIteratorOfPackedMapOfInteger other(it.Value()); other.More(); other.Next()) {
      const int a = it.Key(), b = other.Key();
      if (a != b) pairs.insert({std::min(a, b), std::max(a, b)});
    }
  }
  return pairs;
}

// The two faces clash: neighbours are first asked the cheap side test, which dismisses most of
// those whose meshes only meet near their common edge; the exact intersection decides the rest.
bool PairClashes(const TopoDS_Face& first, const TopoDS_Face& second, bool neighbours,
                 FaceSide& first_side, FaceSide& second_side, gp_Pnt& where) {
  const double tolerance = std::max({BRep_Tool::Tolerance(first), BRep_Tool::Tolerance(second),
                                     Precision::Confusion()}) *
                           10.0;
  if (neighbours && !CrossesOrOverlaps(first_side, second_side, tolerance) &&
      !CrossesOrOverlaps(second_side, first_side, tolerance))
    return false;
  return Confirm(first, second, where);
}

// The search on one mesh of the whole shape, kept for records whose faces cannot be told apart
// by their tags: nothing of it is kept.
void FindOnWholeMesh(const TopoDS_Shape& shape, double deflection, int limit,
                     std::vector<FaceClash>& clashes) {
  BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, kMeshAngle, Standard_False);
  BRepExtrema_SelfIntersection overlap(shape, 0.0);
  overlap.Perform();
  if (!overlap.IsDone()) return;
  std::map<int, std::unique_ptr<FaceSide>> sides;
  auto side = [&](int index) -> FaceSide& {
    std::unique_ptr<FaceSide>& held = sides[index];
    if (!held) held = std::make_unique<FaceSide>(overlap.GetSubShape(index));
    return *held;
  };
  for (const auto& [a, b] : OverlappingPairs(overlap)) {
    if (static_cast<int>(clashes.size()) >= limit) break;
    const TopoDS_Face& first = overlap.GetSubShape(a);
    const TopoDS_Face& second = overlap.GetSubShape(b);
    if (first.IsSame(second)) continue;
    gp_Pnt where;
    if (PairClashes(first, second, Neighbours(first, second), side(a), side(b), where))
      clashes.push_back({first, second, {where.X(), where.Y(), where.Z()}});
  }
}

// The record's face of each face of the shape (by position in `faces`), found by tag; false when
// some face has no tag or shares it, so that faces cannot be known from one check to the next.
bool RecordFaces(const BodyData& body, const TopTools_IndexedMapOfShape& faces,
                 const ShapeTagMap& tags, std::vector<int>& index) {
  std::unordered_map<int, int> by_tag;
  for (size_t f = 0; f < body.faces.size(); ++f) {
    const int tag = body.faces[f].tag;
    if (tag <= 0 || !by_tag.emplace(tag, static_cast<int>(f)).second) return false;
  }
  index.assign(static_cast<size_t>(faces.Extent()), -1);
  for (int p = 1; p <= faces.Extent(); ++p) {
    const auto found = by_tag.find(tags.Find(faces(p)));
    if (found == by_tag.end()) return false;
    index[static_cast<size_t>(p - 1)] = found->second;
  }
  return true;
}

// The record's vertices of each face (indices, sorted): faces sharing one are neighbours.
std::vector<std::vector<int>> VerticesOfFaces(const BodyData& body) {
  std::vector<std::vector<int>> out(body.faces.size());
  for (size_t f = 0; f < body.faces.size(); ++f) {
    std::vector<int>& vertices = out[f];
    for (const LoopData& loop : body.faces[f].loops) {
      if (loop.vertex >= 0) vertices.push_back(loop.vertex);
      for (const CoedgeData& c : loop.coedges) {
        if (c.edge < 0 || c.edge >= static_cast<int>(body.edges.size())) continue;
        const EdgeData& e = body.edges[static_cast<size_t>(c.edge)];
        for (int v : {e.start, e.end})
          if (v >= 0) vertices.push_back(v);
      }
    }
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
  }
  return out;
}

bool ShareOne(const std::vector<int>& a, const std::vector<int>& b) {
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    if (*i == *j) return true;
    (*i < *j ? ++i : ++j);
  }
  return false;
}

}  // namespace

void FindFaceClashes(const BodyData& body, const TopoDS_Shape& shape, const ShapeTagMap& tags,
                     FaceMeshCache* cache, int limit, std::vector<FaceClash>& clashes) {
  clashes.clear();
  // Faces clash in pairs: a body of one face or none (a wire, a lone point) has no pair to mesh.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  if (faces.Extent() < 2) return;
  if (limit <= 0) return;
  auto on_whole_mesh = [&] {
    const double deflection = MeshDeflection(shape);
    if (deflection > 0.0) FindOnWholeMesh(shape, deflection, limit, clashes);
  };
  std::vector<int> index;
  if (!RecordFaces(body, faces, tags, index)) return on_whole_mesh();
  const int n = faces.Extent();
  FaceMeshCache local;
  FaceMeshCache::Impl& kept = (cache ? *cache : local).impl();

  // Each face's mesh: the kept one while the face reads as it did and the mesh size is the same,
  // else one made now on the face alone.
  std::vector<FaceMeshEntry*> entries(static_cast<size_t>(n), nullptr);
  std::vector<FaceContent> contents;
  std::vector<int> changed;  // positions of faces that read differently, or are new
  {
    FaceContent content;
    const FaceContentWriter writer(body);
    for (int p = 0; p < n; ++p) {
      const int f = index[static_cast<size_t>(p)];
      writer.Write(f, content);
      const auto found = kept.faces.find(body.faces[static_cast<size_t>(f)].tag);
      if (found != kept.faces.end() && found->second.content.words == content.words) {
        entries[static_cast<size_t>(p)] = &found->second;
        continue;
      }
      changed.push_back(p);
      contents.push_back(content);
    }
  }
  auto record_faces = [&](const std::vector<int>& positions) {
    std::vector<int> out;
    for (int p : positions) out.push_back(index[static_cast<size_t>(p)]);
    return out;
  };
  std::vector<TopoDS_Face> alone;
  if (!ConvertAlone(body, record_faces(changed), alone)) return on_whole_mesh();
  std::vector<Bnd_Box> extents(changed.size());
  Bnd_Box extent;
  for (size_t k = 0; k < changed.size(); ++k) {
    BRepBndLib::Add(alone[k], extents[k], Standard_False);
    extent.Add(extents[k]);
  }
  for (const FaceMeshEntry* entry : entries)
    if (entry) extent.Add(entry->extent);
  const double deflection = DeflectionOf(extent);
  if (!(deflection > 0.0)) return;
  // Faces that read as they did but were meshed at another size: meshed again.
  std::vector<int> resized;
  for (int p = 0; p < n; ++p)
    if (entries[static_cast<size_t>(p)] &&
        entries[static_cast<size_t>(p)]->deflection != deflection)
      resized.push_back(p);
  {
    std::vector<TopoDS_Face> more;
    if (!ConvertAlone(body, record_faces(resized), more)) return on_whole_mesh();
    alone.insert(alone.end(), more.begin(), more.end());
  }
  const std::vector<Handle(Poly_Triangulation)> meshes = MeshFaces(alone, deflection);
  // Kept only now that each is whole, each entry made before it is put in: a check cut short
  // keeps nothing half made.
  for (size_t k = 0; k < changed.size() + resized.size(); ++k) {
    const bool is_new = k < changed.size();
    const int p = is_new ? changed[k] : resized[k - changed.size()];
    FaceMeshEntry made;
    if (is_new) {
      made.content = std::move(contents[k]);
      made.extent = extents[k];
    } else {
      made.content = std::move(entries[static_cast<size_t>(p)]->content);
      made.extent = entries[static_cast<size_t>(p)]->extent;
    }
    made.deflection = deflection;
    made.mesh = meshes[k];
    made.box = MeshBox(made.mesh);
    made.generation = kept.next_generation++;
    FaceMeshEntry& entry =
        kept.faces[body.faces[static_cast<size_t>(index[static_cast<size_t>(p)])].tag];
    entry = std::move(made);
    entries[static_cast<size_t>(p)] = &entry;
  }
  changed.insert(changed.end(), resized.begin(), resized.end());
  BRep_Builder builder;
  for (int p = 0; p < n; ++p) {
    const Handle(Poly_Triangulation)& mesh = entries[static_cast<size_t>(p)]->mesh;
    if (!mesh.IsNull()) builder.UpdateFace(TopoDS::Face(faces(p + 1)), mesh);
  }

  // Pairs of faces whose mesh boxes overlap, in face order, found on a tree of the boxes.
  std::vector<std::pair<int, int>> pairs;
  {
    std::vector<int> boxed;
    for (int p = 0; p < n; ++p)
      if (!entries[static_cast<size_t>(p)]->box.IsVoid()) boxed.push_back(p);
    if (boxed.size() < 2) return;
    // Each face asks the tree for the faces after it whose boxes meet its own.
    using BoxTree = NCollection_UBTree<int, Bnd_Box>;
    BoxTree tree;
    {
      NCollection_UBTreeFiller<int, Bnd_Box> filler(tree);
      for (int p : boxed) filler.Add(p, entries[static_cast<size_t>(p)]->box);
      filler.Fill();
    }
    struct Meeting : BoxTree::Selector {
      Meeting(const Bnd_Box& box, int after, std::vector<int>& found)
          : box_(box), after_(after), found_(found) {}
      Standard_Boolean Reject(const Bnd_Box& other) const override { return box_.IsOut(other); }
      Standard_Boolean Accept(const int& p) override {
        if (p > after_) found_.push_back(p);
        return Standard_True;
      }
      const Bnd_Box& box_;
      int after_;
      std::vector<int>& found_;
    };
    std::vector<int> found;
    for (int p : boxed) {
      found.clear();
      Meeting meeting(entries[static_cast<size_t>(p)]->box, p, found);
      tree.Select(meeting);
      for (int q : found) pairs.push_back({p, q});
    }
    std::sort(pairs.begin(), pairs.end());
  }

  // The pairs whose answer is not kept: both faces as they were, with the same meshes.
  const std::vector<std::vector<int>> vertices = VerticesOfFaces(body);
  auto tag_at = [&](int p) {
    return body.faces[static_cast<size_t>(index[static_cast<size_t>(p)])].tag;
  };
  auto neighbours_at = [&](int p, int q) {
    return ShareOne(vertices[static_cast<size_t>(index[static_cast<size_t>(p)])],
                    vertices[static_cast<size_t>(index[static_cast<size_t>(q)])]);
  };
  auto kept_answer = [&](int p, int q) -> const FacePairEntry* {
    const auto found = kept.pairs.find(FaceMeshCache::Impl::PairKey(tag_at(p), tag_at(q)));
    if (found == kept.pairs.end()) return nullptr;
    const FacePairEntry& answer = found->second;
    if (answer.first_generation != entries[static_cast<size_t>(p)]->generation ||
        answer.second_generation != entries[static_cast<size_t>(q)]->generation ||
        answer.neighbours != neighbours_at(p, q))
      return nullptr;
    return &answer;
  };
  std::set<std::pair<int, int>> candidates;  // positions, of the pairs to judge
  {
    std::vector<int> involved;
    for (const auto& [p, q] : pairs)
      if (!kept_answer(p, q)) {
        involved.push_back(p);
        involved.push_back(q);
      }
    std::sort(involved.begin(), involved.end());
    involved.erase(std::unique(involved.begin(), involved.end()), involved.end());
    if (!involved.empty()) {
      // The overlap search judges triangles two by two: over the faces involved alone, it finds
      // for each pair of them what a search over the whole shape finds.
      TopoDS_Compound some;
      builder.MakeCompound(some);
      for (int p : involved) builder.Add(some, faces(p + 1));
      BRepExtrema_SelfIntersection overlap(some, 0.0);
      overlap.Perform();
      if (!overlap.IsDone()) return;
      for (const auto& [a, b] : OverlappingPairs(overlap)) {
        const int p = faces.FindIndex(overlap.GetSubShape(a)) - 1;
        const int q = faces.FindIndex(overlap.GetSubShape(b)) - 1;
        if (p >= 0 && q >= 0 && p != q) candidates.insert({std::min(p, q), std::max(p, q)});
      }
    }
  }

  std::map<int, std::unique_ptr<FaceSide>> sides;
  auto side = [&](int p) -> FaceSide& {
    std::unique_ptr<FaceSide>& held = sides[p];
    if (!held) held = std::make_unique<FaceSide>(TopoDS::Face(faces(p + 1)));
    return *held;
  };
  for (const auto& [p, q] : pairs) {
    if (static_cast<int>(clashes.size()) >= limit) break;
    const TopoDS_Face& first = TopoDS::Face(faces(p + 1));
    const TopoDS_Face& second = TopoDS::Face(faces(q + 1));
    FacePairEntry answer;
    if (const FacePairEntry* known = kept_answer(p, q)) {
      answer = *known;
    } else {
      answer.first_generation = entries[static_cast<size_t>(p)]->generation;
      answer.second_generation = entries[static_cast<size_t>(q)]->generation;
      answer.neighbours = neighbours_at(p, q);
      gp_Pnt where;
      answer.clash = candidates.count({p, q}) != 0 &&
                     PairClashes(first, second, answer.neighbours, side(p), side(q), where);
      answer.where = {where.X(), where.Y(), where.Z()};
      kept.pairs[FaceMeshCache::Impl::PairKey(tag_at(p), tag_at(q))] = answer;
    }
    if (answer.clash) clashes.push_back({first, second, answer.where});
  }
  // Pairs of faces meshed again or gone are dropped once they are as many as the pairs kept after
  // the last sweep: memory stays within twice what the live faces need, at a cost spread thin.
  if (cache && kept.pairs.size() > 2 * kept.pairs_after_sweep + 1024) {
    kept.DropStalePairs();
    kept.pairs_after_sweep = kept.pairs.size();
  }
}

}  // namespace occt
}  // namespace zilkmil
