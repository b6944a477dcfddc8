// Display meshes of faces made on each face alone, and the content a face's mesh follows from.
#include "occt/algorithms/face_alone_mesh.h"

#include <BRepMeshData_Model.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_ShapeVisitor.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_ModelBuilder.hxx>
#include <IMeshTools_ShapeExplorer.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "occt/algorithms/body_check.h"
#include "occt/convert/shape_convert.h"

namespace zilkmil {
namespace occt {

namespace {

// Faces meshed by one run of the engine's mesher.
constexpr size_t kFacesPerMeshRun = 8;

// Every use of each edge of the record (face index and coedge), in face order.
EdgeUses UsesOfEdges(const BodyData& body) {
  EdgeUses uses(body.edges.size());
  for (size_t f = 0; f < body.faces.size(); ++f)
    for (const LoopData& loop : body.faces[f].loops)
      for (const CoedgeData& c : loop.coedges)
        if (c.edge >= 0 && c.edge < static_cast<int>(uses.size()))
          uses[static_cast<size_t>(c.edge)].push_back({static_cast<int>(f), &c});
  return uses;
}

// Writes what a face's mesh and its pair answers are made from. Besides the face's own loops,
// edges and vertices, the other uses of its edges: the conversion takes an edge's range from
// the first pcurve of it in the body, and an edge between two faces on one surface carries both
// faces' pcurves.
class ContentWriter {
 public:
  ContentWriter(const BodyData& body, const EdgeUses& uses, FaceContent& out)
      : body_(body), uses_(uses), out_(out) {}

  void Face(int f) {
    out_.Reset();
    const FaceData& face = body_.faces[static_cast<size_t>(f)];
    Ref(face.surface);
    Word(face.forward);
    Real(face.tolerance);
    Word(face.loops.size());
    for (const LoopData& loop : face.loops) {
      Word(static_cast<uint32_t>(loop.tag));
      Vertex(loop.vertex);
      Word(loop.coedges.size());
      for (const CoedgeData& c : loop.coedges) {
        Coedge(c);
        Edge(f, c.edge);
      }
    }
  }

 private:
  void Word(uint64_t word) { out_.words.push_back(word); }
  void Real(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Word(bits);
  }
  template <class T>
  void Ref(const std::shared_ptr<const T>& held) {
    Word(reinterpret_cast<uintptr_t>(held.get()));
    if (held) out_.held.push_back(held);
  }
  void Vertex(int v) {
    if (v < 0 || v >= static_cast<int>(body_.vertices.size())) {
      Word(~uint64_t{0});
      return;
    }
    const VertexData& vd = body_.vertices[static_cast<size_t>(v)];
    Word(static_cast<uint32_t>(vd.tag));
    Real(vd.point.x);
    Real(vd.point.y);
    Real(vd.point.z);
    Real(vd.tolerance);
  }
  void Coedge(const CoedgeData& c) {
    Word(static_cast<uint32_t>(c.tag));
    Word(c.forward);
    Ref(c.pcurve);
    Word(c.has_params);
    Real(c.t_start);
    Real(c.t_end);
  }
  void Edge(int f, int e) {
    if (e < 0 || e >= static_cast<int>(body_.edges.size())) {
      Word(~uint64_t{0});
      return;
    }
    const EdgeData& edge = body_.edges[static_cast<size_t>(e)];
    Word(static_cast<uint32_t>(edge.tag));
    Ref(edge.curve);
    Word(edge.curve_forward);
    Word(edge.has_params);
    Real(edge.t_start);
    Real(edge.t_end);
    Real(edge.tolerance);
    Vertex(edge.start);
    Vertex(edge.end);
    const auto& uses = uses_[static_cast<size_t>(e)];
    Word(uses.size());
    for (const auto& [g, c] : uses) {
      const FaceData& other = body_.faces[static_cast<size_t>(g)];
      Word(g == f);
      Ref(other.surface);
      Word(other.forward);
      Coedge(*c);
    }
  }

  const BodyData& body_;
  const EdgeUses& uses_;
  FaceContent& out_;
};

// The faces of `body` at `face_indices`, each with edges and vertices of its own, as one record:
// a face converted so is built from its own record alone, whatever its neighbours hold.
BodyData IsolatedFaces(const BodyData& body, const std::vector<int>& face_indices) {
  BodyData out = EmptySheetRecord(body);
  for (size_t k = 0; k < face_indices.size(); ++k) {
    BodyData one = FaceSetRecord(body, {face_indices[k]});
    const int edge_base = static_cast<int>(out.edges.size());
    const int vertex_base = static_cast<int>(out.vertices.size());
    auto moved = [vertex_base](int v) { return v < 0 ? v : v + vertex_base; };
    FaceData face = std::move(one.faces.front());
    face.tag = static_cast<int>(k) + 1;  // the face's place, to find it in the shape
    for (LoopData& loop : face.loops) {
      loop.vertex = moved(loop.vertex);
      for (CoedgeData& c : loop.coedges) c.edge += edge_base;
    }
    for (EdgeData& e : one.edges) {
      e.start = moved(e.start);
      e.end = moved(e.end);
      out.edges.push_back(std::move(e));
    }
    for (VertexData& v : one.vertices) out.vertices.push_back(v);
    out.regions[0].shells[0].faces.push_back(static_cast<int>(out.faces.size()));
    out.faces.push_back(std::move(face));
  }
  return out;
}

// The engine's model builder less its measure of the shape's box: with an absolute mesh size the
// box serves only to turn away a shape with no geometry, and the faces meshed here each have a
// surface (their own boxes are measured once already, for the mesh size). The model is the one
// the engine's builder makes: the largest size the mesh size, each face and edge visited alike.
class ModelOfFaces : public IMeshTools_ModelBuilder {
 protected:
  Handle(IMeshData_Model)
      performInternal(const TopoDS_Shape& shape, const IMeshTools_Parameters& parameters) override {
    Handle(BRepMeshData_Model) model = new BRepMeshData_Model(shape);
    model->SetMaxSize(std::max(parameters.Deflection, parameters.DeflectionInterior));
    Handle(IMeshTools_ShapeVisitor) visitor = new BRepMesh_ShapeVisitor(model);
    IMeshTools_ShapeExplorer explorer(shape);
    explorer.Accept(visitor);
    SetStatus(Message_Done1);
    return model;
  }
};

}  // namespace

FaceContentWriter::FaceContentWriter(const BodyData& body)
    : body_(body), uses_(UsesOfEdges(body)) {}

void FaceContentWriter::Write(int face, FaceContent& out) const {
  ContentWriter(body_, uses_, out).Face(face);
}

// The size a twentieth of the faces' extent, rounded to a power of two: a change that moves the
// body's box a little (a face repaired at its edge) leaves every other face's mesh as it was.
double DeflectionOf(const Bnd_Box& extent) {
  if (extent.IsVoid()) return 0.0;
  const double deflection = std::sqrt(extent.SquareExtent()) * kMeshRelativeDeflection;
  if (!(deflection > 0.0) || !std::isfinite(deflection)) return 0.0;
  return std::exp2(std::round(std::log2(deflection)));
}

// The faces of `body` at `face_indices`, each converted on its own (with edges and vertices of
// its own, so that it follows from its own record alone, whatever its neighbours hold), in that
// order. False when they would not convert.
bool ConvertAlone(const BodyData& body, const std::vector<int>& face_indices,
                  std::vector<TopoDS_Face>& faces) {
  faces.assign(face_indices.size(), TopoDS_Face());
  if (face_indices.empty()) return true;
  TopoDS_Shape shape;
  ShapeTagMap tags;
  if (BodyToShape(IsolatedFaces(body, face_indices), shape, tags, nullptr, false) != Status::kOk)
    return false;
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    const int k = tags.Find(ex.Current()) - 1;
    if (k < 0 || k >= static_cast<int>(faces.size())) return false;
    faces[static_cast<size_t>(k)] = TopoDS::Face(ex.Current());
  }
  for (const TopoDS_Face& face : faces)
    if (face.IsNull()) return false;
  return true;
}

// A display mesh of each face (faces of their own, as ConvertAlone makes them), null where the
// engine made none.
std::vector<Handle(Poly_Triangulation)> MeshFaces(const std::vector<TopoDS_Face>& faces,
                                                  double deflection) {
  std::vector<Handle(Poly_Triangulation)> meshes(faces.size());
  // A few faces to a run of the mesher: it holds what it builds of every face of a run until the
  // run ends (megabytes on a few hundred faces), and faces of their own mesh alike in any company.
  for (size_t first = 0; first < faces.size(); first += kFacesPerMeshRun) {
    const size_t end = std::min(faces.size(), first + kFacesPerMeshRun);
    TopoDS_Compound some;
    BRep_Builder builder;
    builder.MakeCompound(some);
    for (size_t k = first; k < end; ++k) builder.Add(some, faces[k]);
    // The engine's mesher as it runs by default, less its last step: that step lays each edge's
    // polygon onto the faces' meshes and estimates each mesh's deflection, for display. Only the
    // faces' triangles are used here, and that step leaves them as they are.
    BRepMesh_IncrementalMesh mesh;
    mesh.SetShape(some);
    IMeshTools_Parameters& parameters = mesh.ChangeParameters();
    parameters.Deflection = deflection;
    parameters.Angle = kMeshAngle;
    parameters.Relative = Standard_False;
    parameters.InParallel = Standard_False;
    Handle(BRepMesh_Context) context = new BRepMesh_Context(parameters.MeshAlgo);
    context->SetModelBuilder(new ModelOfFaces());
    context->SetPostProcessor(Handle(IMeshTools_ModelAlgo)());
    mesh.Perform(context);
    for (size_t k = first; k < end; ++k) {
      TopLoc_Location location;
      const Handle(Poly_Triangulation)& made = BRep_Tool::Triangulation(faces[k], location);
      if (!made.IsNull() && location.IsIdentity() && made->NbTriangles() > 0) meshes[k] = made;
    }
  }
  return meshes;
}

Bnd_Box MeshBox(const Handle(Poly_Triangulation) & mesh) {
  Bnd_Box box;
  if (mesh.IsNull()) return box;
  for (int i = 1; i <= mesh->NbNodes(); ++i) box.Add(mesh->Node(i));
  // Meshes whose nodes meet within the overlap search's confusion still pair up.
  box.Enlarge(Precision::Confusion());
  return box;
}

}  // namespace occt
}  // namespace zilkmil
