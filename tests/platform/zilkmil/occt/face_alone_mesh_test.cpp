// The face-against-face test's meshes are the engine mesher's own: it runs the mesher without
// the last step that lays edge polygons onto the meshes and estimates their deflection for
// display, and what the test reads of a mesh (nodes, their parameters, triangles) is exactly what
// the mesher's usual run makes, on every face of real models.
#include "occt/algorithms/face_alone_mesh.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS_Compound.hxx>
#include <vector>

#include "occt_fixtures.h"

namespace zilkmil {
namespace occt {
namespace {

bool SameMesh(const Handle(Poly_Triangulation) & a, const Handle(Poly_Triangulation) & b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  if (a->NbNodes() != b->NbNodes() || a->NbTriangles() != b->NbTriangles() ||
      a->HasUVNodes() != b->HasUVNodes())
    return false;
  for (int i = 1; i <= a->NbNodes(); ++i) {
    if (!a->Node(i).IsEqual(b->Node(i), 0.0)) return false;
    if (a->HasUVNodes() && !a->UVNode(i).IsEqual(b->UVNode(i), 0.0)) return false;
  }
  for (int i = 1; i <= a->NbTriangles(); ++i) {
    int a1, a2, a3, b1, b2, b3;
    a->Triangle(i).Get(a1, a2, a3);
    b->Triangle(i).Get(b1, b2, b3);
    if (a1 != b1 || a2 != b2 || a3 != b3) return false;
  }
  return true;
}

TEST(FaceAloneMesh, MeshesAreTheEngineMeshersOwnTriangles) {
  for (const char* name : {"Pump_Nut.brep", "CrankArm.brep", "Bottom.brep"}) {
    SCOPED_TRACE(name);
    TopoDS_Shape shape;
    BRep_Builder builder;
    ASSERT_TRUE(BRepTools::Read(shape, testing_fixtures::Sample(name).c_str(), builder));
    int next_tag = 1;
    const BodyData body = testing_fixtures::Tagged(shape, next_tag);
    std::vector<int> all(body.faces.size());
    for (size_t f = 0; f < all.size(); ++f) all[f] = static_cast<int>(f);
    // The faces converted alone twice, sharing nothing: one set meshed as the check meshes it,
    // one by the mesher's usual run.
    std::vector<TopoDS_Face> ours, usual;
    ASSERT_TRUE(ConvertAlone(body, all, ours));
    ASSERT_TRUE(ConvertAlone(body, all, usual));
    Bnd_Box box;
    for (const TopoDS_Face& face : ours) BRepBndLib::Add(face, box, Standard_False);
    const double deflection = DeflectionOf(box);
    ASSERT_GT(deflection, 0.0);
    const std::vector<Handle(Poly_Triangulation)> meshes = MeshFaces(ours, deflection);
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Face& face : usual) builder.Add(compound, face);
    BRepMesh_IncrementalMesh run(compound, deflection, Standard_False, kMeshAngle, Standard_False);
    ASSERT_EQ(meshes.size(), usual.size());
    int meshed = 0;
    for (size_t k = 0; k < meshes.size(); ++k) {
      TopLoc_Location location;
      const Handle(Poly_Triangulation)& expected = BRep_Tool::Triangulation(usual[k], location);
      EXPECT_TRUE(SameMesh(meshes[k], expected)) << "face " << k;
      meshed += meshes[k].IsNull() ? 0 : 1;
    }
    EXPECT_EQ(meshed, static_cast<int>(meshes.size()));
  }
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
