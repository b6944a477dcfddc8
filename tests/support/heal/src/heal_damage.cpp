// The damage catalogue's models loaded into the kernel, named and coloured (the damaged shapes
// themselves: heal_damage_shapes.cpp).
#include "zilktest/heal_damage.h"

#include <unistd.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <atomic>
#include <filesystem>
#include <string>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/body_round_trip.h"
#include "zilktest/heal_catalogue.h"

namespace zilktest {
namespace {

// The process id keeps test processes running side by side apart, and the atomic counter keeps
// calls within one process apart: the first call in process 4711 gives zilk_damaged_4711_0.brep.
// Only the name is made here, so the caller writes the file and removes it.
std::string HdScratchPath() {
  static std::atomic<int> counter{0};
  return (std::filesystem::temp_directory_path() /
          ("zilk_damaged_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + ".brep"))
      .string();
}

}  // namespace

// Hands the shape to the kernel through a scratch file and returns the body, or 0 when the shape
// is null or a step fails.
int LoadShape(const TopoDS_Shape& shape, const std::string& name) {
  if (shape.IsNull()) return 0;
  const std::string path = HdScratchPath();
  // Without the triangulations: the kernel's read takes the geometry and topology only.
  if (!BRepTools::Write(shape, path.c_str(), Standard_False, Standard_False,
                        TopTools_FormatVersion_CURRENT))
    return 0;
  int body = 0;
  const bool read = zilkmil::ImportBrepFile(path.c_str(), &body) == zilkmil::kResultOk;
  std::error_code ignored;
  // Removed before the read's result is looked at, so a failed read leaves no file behind. The
  // error code overload is used so that a failed removal neither throws nor fails the load.
  std::filesystem::remove(path, ignored);
  if (!read || !zilkmil::testing::Label(body, name)) return 0;
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILBodyGetFaces(body, &n, &faces) != zilkmil::kResultOk) return 0;
  bool labelled = true;
  for (int i = 0; i < n && labelled; ++i) {
    // A ramp over the face index: with 5 faces, face 0 gets {0, 0.5, 1}, face 2 {0.5, 0.5, 0.5}
    // and face 4 {1, 0.5, 0}. A single face takes 0, as n - 1 would divide by zero.
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    labelled = zilkmil::testing::Label(faces[i], "face " + std::to_string(i), {t, 0.5, 1.0 - t});
  }
  if (faces && ZILKMILMemoryRelease(faces) != zilkmil::kResultOk) labelled = false;
  return labelled ? body : 0;
}

// The way back from LoadShape. Each step needs the one before it, so the chain stops at the first
// failure and the result is then a null shape.
TopoDS_Shape KernelBodyShape(int body) {
  zilkmil::testing::BodyRoundTrip round(body);
  const std::string path = HdScratchPath();
  TopoDS_Shape shape;
  BRep_Builder builder;
  const bool made = round.ReadBody() == zilkmil::kResultOk &&
                    round.BodyToShape() == zilkmil::kResultOk &&
                    round.WriteShape(path.c_str()) == zilkmil::kResultOk &&
                    BRepTools::Read(shape, path.c_str(), builder);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return made ? shape : TopoDS_Shape();
}

int LoadDamagedModel(DamageModel model, Damage damage) {
  return LoadDamagedModel(model, damage, DamagedShape(model, damage));
}

// For a shape damaged beforehand: model and damage serve only to build the name, such as "CrankArm
// (face twice)".
int LoadDamagedModel(DamageModel model, Damage damage, const TopoDS_Shape& damaged) {
  return LoadShape(damaged, std::string(DamageModelName(model)) + " (" + DamageName(damage) + ")");
}

namespace {

constexpr double kCopyVertexShift = 1e-4;
constexpr double kCopyEdgeOffset = 3e-5;

// The copies of DamagedCopies, damaged.
TopoDS_Shape HdDamagedCopies(const TopoDS_Shape& model, int copies) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (int i = 0; i < copies; ++i) {
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(1000.0 * i, 0, 0));
    // The last argument copies the geometry. Without it a plain translation would only give the
    // copy a new location over shared data, and damaging one copy would damage them all.
    const TopoDS_Shape copy = BRepBuilderAPI_Transform(model, shift, true).Shape();
    TopExp_Explorer vertices(copy, TopAbs_VERTEX);
    if (vertices.More()) {
      const TopoDS_Vertex vertex = TopoDS::Vertex(vertices.Current());
      const gp_Pnt at = BRep_Tool::Pnt(vertex);
      // Written into the vertex's shared data, so every edge ending there sees the move, while the
      // tolerance stays as it was.
      builder.UpdateVertex(vertex, gp_Pnt(at.X() + kCopyVertexShift, at.Y(), at.Z()),
                           BRep_Tool::Tolerance(vertex));
      // Looks for the first edge with a 3D curve that does not end at the moved vertex, which
      // keeps the two damages apart. If there is none, the copy has the vertex damage alone.
      for (TopExp_Explorer edges(copy, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
        bool touches = false;
        for (TopExp_Explorer ends(edge, TopAbs_VERTEX); ends.More(); ends.Next())
          touches = touches || ends.Current().IsSame(vertex);
        TopLoc_Location location;
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
        if (touches || curve.IsNull()) continue;
        // Translate works in place, so a copy of the curve is moved and other holders of the
        // original are not affected.
        const Handle(Geom_Curve) moved = Handle(Geom_Curve)::DownCast(curve->Copy());
        moved->Translate(gp_Vec(0, 0, kCopyEdgeOffset));
        builder.UpdateEdge(edge, moved, location, BRep_Tool::Tolerance(edge));
        break;
      }
    }
    builder.Add(compound, copy);
  }
  return compound;
}

}  // namespace

// Null when the model cannot be read or the engine throws.
TopoDS_Shape DamagedCopies(DamageModel model, int copies) {
  const TopoDS_Shape shape = DamagedShape(model, Damage::kNone);
  if (shape.IsNull()) return TopoDS_Shape();
  try {
    return HdDamagedCopies(shape, copies);
  } catch (const Standard_Failure&) {
    return TopoDS_Shape();
  }
}

}  // namespace zilktest
