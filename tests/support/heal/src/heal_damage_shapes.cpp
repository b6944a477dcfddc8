// The damage catalogue's shapes: sample models read with the engine and damaged in one place
// each with the engine's own builder.
#include "zilktest/heal_damage_shapes.h"

#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_CompSolid.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace zilktest {
namespace {

// The shape's sub-shapes of a type, each once, in the engine's map order.
TopTools_IndexedMapOfShape HdMap(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  // The map compares with IsSame, which ignores orientation: an edge shared by two faces is
  // entered once. Its indices start at 1.
  TopExp::MapShapes(shape, type, map);
  return map;
}

// The surface under its trimming, in the face's own frame.
Handle(Geom_Surface) HdBasis(const TopoDS_Face& face) {
  TopLoc_Location location;
  // The location is dropped, so the result suits questions about the surface's kind, poles or
  // period, but not about where the face lies in the model.
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  while (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
  return surface;
}

// The middle one of the model's edges that have a 3D curve: the edge the edge damages work on.
TopoDS_Edge HdEdge(const TopoDS_Shape& shape) {
  const TopTools_IndexedMapOfShape edges = HdMap(shape, TopAbs_EDGE);
  std::vector<TopoDS_Edge> candidates;
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    // A degenerated edge stands for a single point, such as a cone's apex, and has no 3D curve to
    // damage.
    if (BRep_Tool::Degenerated(edge)) continue;
    double first = 0.0, last = 0.0;
    if (BRep_Tool::Curve(edge, first, last).IsNull()) continue;
    candidates.push_back(edge);
  }
  // Counted from 0: of 12 candidates number 6 is taken, the seventh, and a lone candidate is taken
  // itself. The choice depends only on the map order, so every edge damage on the same model hits
  // the same edge.
  return candidates.empty() ? TopoDS_Edge() : candidates[candidates.size() / 2];
}

// The first face whose surface passes the test, else null.
TopoDS_Face HdFace(const TopoDS_Shape& shape,
                   const std::function<bool(const Handle(Geom_Surface) &)>& test) {
  const TopTools_IndexedMapOfShape faces = HdMap(shape, TopAbs_FACE);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    // The test sees the surface without its trimming, so a trimmed plane still counts as a plane.
    const Handle(Geom_Surface) surface = HdBasis(face);
    if (!surface.IsNull() && test(surface)) return face;
  }
  return TopoDS_Face();
}

// The shape rebuilt with the shells holding `target` changed: each of its uses is replaced by
// what `edit` gives for it (nothing takes it out).
using HdFaceEdit = std::function<std::vector<TopoDS_Shape>(const TopoDS_Shape& use)>;
// Works down through compounds and solids to the shells, making each container anew and leaving
// the original as it was. Anything below a shell, or a face outside one, is returned as it is and
// shared with the original.
TopoDS_Shape HdRebuild(const TopoDS_Shape& shape, const TopoDS_Shape& target,
                       const HdFaceEdit& edit) {
  const TopAbs_ShapeEnum type = shape.ShapeType();
  if (type != TopAbs_COMPOUND && type != TopAbs_COMPSOLID && type != TopAbs_SOLID &&
      type != TopAbs_SHELL)
    return shape;
  BRep_Builder builder;
  TopoDS_Shape made;
  switch (type) {
    case TopAbs_COMPOUND: {
      TopoDS_Compound c;
      builder.MakeCompound(c);
      made = c;
      break;
    }
    case TopAbs_COMPSOLID: {
      TopoDS_CompSolid c;
      builder.MakeCompSolid(c);
      made = c;
      break;
    }
    case TopAbs_SOLID: {
      TopoDS_Solid c;
      builder.MakeSolid(c);
      made = c;
      break;
    }
    default: {
      TopoDS_Shell c;
      builder.MakeShell(c);
      made = c;
      break;
    }
  }
  // The iterator passes each container's location and orientation on to its children. The new
  // containers have neither, so nothing is lost or applied twice, and a child's full location can
  // match that of the target, which was found from the top shape.
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
    const TopoDS_Shape& child = it.Value();
    if (type == TopAbs_SHELL && child.IsSame(target)) {
      // An empty list drops the face, and a list of two makes it stand twice in the shell.
      for (const TopoDS_Shape& use : edit(child)) builder.Add(made, use);
    } else {
      builder.Add(made, HdRebuild(child, target, edit));
    }
  }
  // The flag is copied, not worked out anew: a shell that was marked closed is still marked so
  // after a face is taken out.
  made.Closed(shape.Closed());
  return made;
}

// The middle face of the model (the face the shell damages work on).
TopoDS_Face HdMiddleFace(const TopoDS_Shape& shape) {
  const TopTools_IndexedMapOfShape faces = HdMap(shape, TopAbs_FACE);
  // Counted from 1: 7 faces give number 4, 8 give 5 and a single face gives 1, so the index stays
  // within the map.
  return faces.IsEmpty() ? TopoDS_Face() : TopoDS::Face(faces(faces.Extent() / 2 + 1));
}

// Moves the middle vertex by the distance `by` and leaves the curves of its edges where they were.
// Returns false if there is no vertex.
bool HdMoveVertex(const TopoDS_Shape& shape, double by) {
  const TopTools_IndexedMapOfShape vertices = HdMap(shape, TopAbs_VERTEX);
  if (vertices.IsEmpty()) return false;
  const TopoDS_Vertex& vertex = TopoDS::Vertex(vertices(vertices.Extent() / 2 + 1));
  // An equal step on each axis whose total length is `by`: for 0.1 each step is about 0.0577, and
  // the root of three times its square is 0.1 again.
  const double step = by / std::sqrt(3.0);
  const gp_Pnt moved = BRep_Tool::Pnt(vertex).Translated(gp_Vec(step, step, step));
  // The old tolerance is kept on purpose of the damage: a larger one could cover the gap between
  // the vertex and the ends of its curves.
  BRep_Builder().UpdateVertex(vertex, moved, BRep_Tool::Tolerance(vertex));
  return true;
}

// Moves the 3D curve of the chosen edge by 1e-2 while its vertices and pcurves stay, so the edge
// no longer agrees with either.
bool HdMoveEdgeCurve(const TopoDS_Shape& shape) {
  const TopoDS_Edge edge = HdEdge(shape);
  if (edge.IsNull()) return false;
  TopLoc_Location location;
  double first = 0.0, last = 0.0;
  // Taken with its location apart, so the curve is moved in its own frame and stored again under
  // the same location.
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
  const double step = 1e-2 / std::sqrt(3.0);
  const Handle(Geom_Curve) moved =
      Handle(Geom_Curve)::DownCast(curve->Translated(gp_Vec(step, step, step)));
  BRep_Builder builder;
  builder.UpdateEdge(edge, moved, location, BRep_Tool::Tolerance(edge));
  // The final true limits this to the 3D curve's range; the ranges of the pcurves are not touched.
  builder.Range(edge, first, last, true);
  return true;
}

bool HdScaleSurface(const TopoDS_Shape& shape) {
  // A plane scaled about a point of its own is the same plane: a curved face is taken if any.
  TopoDS_Face face = HdFace(
      shape, [](const Handle(Geom_Surface) & s) { return !s->IsKind(STANDARD_TYPE(Geom_Plane)); });
  if (face.IsNull()) face = HdMiddleFace(shape);
  if (face.IsNull()) return false;
  TopLoc_Location location;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  // The centre of mass is computed in the placed face, but the surface is scaled in its own frame,
  // so the point is first taken back through the inverse location.
  const gp_Pnt centre = props.CentreOfMass().Transformed(location.Inverted().Transformation());
  // Scaling by 1.01 moves a point 50 away from the centre by 0.5. The edges keep their 3D curves,
  // so the surface leaves its own boundary.
  const Handle(Geom_Surface) scaled = Handle(Geom_Surface)::DownCast(surface->Scaled(centre, 1.01));
  BRep_Builder().UpdateFace(face, scaled, location, BRep_Tool::Tolerance(face));
  return true;
}

// Cuts the edge's range down to its start: [0, 25] becomes [0, 1e-6]. The 1e-6 is a step in the
// curve's parameter, not a length, and the range is set for the pcurves too. The vertices stay
// where they were.
bool HdShrinkEdge(const TopoDS_Shape& shape) {
  const TopoDS_Edge edge = HdEdge(shape);
  if (edge.IsNull()) return false;
  double first = 0.0, last = 0.0;
  BRep_Tool::Range(edge, first, last);
  BRep_Builder().Range(edge, first, first + 1e-6);
  return true;
}

bool HdTolerate(const TopoDS_Shape& shape) {
  const TopoDS_Edge edge = HdEdge(shape);
  if (edge.IsNull()) return false;
  BRep_Builder builder;
  // This form of the update can raise a tolerance but not lower it, so an edge already above 10
  // keeps its value.
  builder.UpdateEdge(edge, 10.0);
  TopoDS_Vertex first, last;
  TopExp::Vertices(edge, first, last);
  // The engine expects a vertex's tolerance to be no smaller than that of its edges, so both ends
  // are raised along with the edge. On a closed edge the two are one vertex, and the second update
  // changes nothing.
  if (!first.IsNull()) builder.UpdateVertex(first, 10.0);
  if (!last.IsNull()) builder.UpdateVertex(last, 10.0);
  return true;
}

bool HdFold(const TopoDS_Shape& shape) {
  // Three poles along u are the least that leave an inner pole with a neighbour on each side.
  const TopoDS_Face face = HdFace(shape, [](const Handle(Geom_Surface) & s) {
    const Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
    return !b.IsNull() && b->NbUPoles() >= 3 && b->NbVPoles() >= 2;
  });
  if (face.IsNull()) return false;
  TopLoc_Location location;
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
  // The B-spline is copied with its trimming, so that the face keeps its parameter box.
  const Handle(Geom_Surface) copy = Handle(Geom_Surface)::DownCast(surface->Copy());
  Handle(Geom_Surface) basis = copy;
  while (basis->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
    basis = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis)->BasisSurface();
  // The handle points into the copy, so a pole set through it changes the surface given to the
  // face below, and the original surface stays as it was.
  const Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(basis);
  // A pole pulled past its next neighbour along u: the control net doubles back there.
  const int i = spline->NbUPoles() / 2 + (spline->NbUPoles() % 2 == 0 ? 0 : 1);
  const int j = (spline->NbVPoles() + 1) / 2;
  const gp_Pnt before = spline->Pole(i - 1, j), next = spline->Pole(i + 1, j);
  // The pole goes as far beyond `next` as `next` is from `before`: with these two at 0 and 2 along
  // a line it lands at 4, and the net runs 0, 4, 2.
  spline->SetPole(i, j, next.Translated(gp_Vec(before, next)));
  BRep_Builder().UpdateFace(face, copy, location, BRep_Tool::Tolerance(face));
  return true;
}

// Moves every pcurve of the first face with a u-periodic surface by half a period, while the 3D
// curves stay. On a cylinder the period is 2π, so the pcurves move by π and describe the opposite
// side.
bool HdShiftPCurves(const TopoDS_Shape& shape) {
  const TopoDS_Face face =
      HdFace(shape, [](const Handle(Geom_Surface) & s) { return s->IsUPeriodic(); });
  if (face.IsNull()) return false;
  // The period is asked of the surface without its trimming, as the test was: a surface trimmed in
  // u is not periodic itself.
  const gp_Vec2d half(HdBasis(face)->UPeriod() / 2.0, 0.0);
  const auto shifted = [&](const TopoDS_Edge& edge) {
    double first = 0.0, last = 0.0;
    const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    return pcurve.IsNull() ? pcurve : Handle(Geom2d_Curve)::DownCast(pcurve->Translated(half));
  };
  BRep_Builder builder;
  const TopTools_IndexedMapOfShape edges = HdMap(face, TopAbs_EDGE);
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    const double tolerance = BRep_Tool::Tolerance(edge);
    // A seam edge has two pcurves on the same face, told apart by the edge's orientation. Both are
    // fetched before the update, which replaces them as a pair.
    if (BRep_Tool::IsClosed(edge, face)) {
      const Handle(Geom2d_Curve) forward = shifted(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)));
      const Handle(Geom2d_Curve) reversed = shifted(TopoDS::Edge(edge.Oriented(TopAbs_REVERSED)));
      // Edges handled earlier in the loop are already shifted at this point, so false does not
      // mean that the shape is unchanged.
      if (forward.IsNull() || reversed.IsNull()) return false;
      builder.UpdateEdge(edge, forward, reversed, face, tolerance);
    } else {
      const Handle(Geom2d_Curve) pcurve = shifted(edge);
      if (pcurve.IsNull()) return false;
      builder.UpdateEdge(edge, pcurve, face, tolerance);
    }
  }
  return true;
}

// The damage made on the shape, which it changes in place or rebuilds; null when it has nothing
// to work on.
TopoDS_Shape HdDamage(const TopoDS_Shape& shape, Damage damage) {
  switch (damage) {
    case Damage::kNone:
      return shape;
    case Damage::kVertexMovedSmall:
      return HdMoveVertex(shape, 1e-3) ? shape : TopoDS_Shape();
    case Damage::kVertexMovedLarge:
      return HdMoveVertex(shape, 1e-1) ? shape : TopoDS_Shape();
    case Damage::kEdgeCurveMoved:
      return HdMoveEdgeCurve(shape) ? shape : TopoDS_Shape();
    case Damage::kSurfaceScaled:
      return HdScaleSurface(shape) ? shape : TopoDS_Shape();
    case Damage::kEdgeShrunk:
      return HdShrinkEdge(shape) ? shape : TopoDS_Shape();
    case Damage::kEdgeTolerance10:
      return HdTolerate(shape) ? shape : TopoDS_Shape();
    case Damage::kPatchFolded:
      return HdFold(shape) ? shape : TopoDS_Shape();
    case Damage::kPCurvesShifted:
      return HdShiftPCurves(shape) ? shape : TopoDS_Shape();
    // The three face damages change how a face is used in its shell, not the face itself, so they
    // share the rebuild below and leave the input shape alone.
    case Damage::kFaceReversed:
    case Damage::kFaceRemoved:
    case Damage::kFaceTwice:
      break;
  }
  const TopoDS_Face face = HdMiddleFace(shape);
  if (face.IsNull()) return TopoDS_Shape();
  return HdRebuild(shape, face, [damage](const TopoDS_Shape& use) -> std::vector<TopoDS_Shape> {
    // Reverses this use only; the face's surface and edges are shared with the original.
    if (damage == Damage::kFaceReversed) return {use.Reversed()};
    if (damage == Damage::kFaceTwice) return {use, use};
    return {};
  });
}

}  // namespace

// Any damage not listed here counts as keeping the shape, including one added to the enumeration
// later.
bool DamageKeepsShape(Damage damage) {
  switch (damage) {
    case Damage::kFaceRemoved:
    case Damage::kSurfaceScaled:
    case Damage::kPatchFolded:
    case Damage::kPCurvesShifted:
      return false;
    default:
      return true;
  }
}

// DamageModelName and HdFindModelPath use the enumerator's value as an index into this list,
// without a check. The entries must therefore stand in the order of the enumeration, and every
// model needs one.
const std::vector<DamageModelEntry>& DamageModels() {
  static const std::vector<DamageModelEntry> models = {
      {DamageModel::kPumpTopCover, "Pump_TopCover", "Pump_TopCover"},
      {DamageModel::kPumpNut, "Pump_Nut", "Pump_Nut"},
      {DamageModel::kCrankArm, "CrankArm", "CrankArm"},
      {DamageModel::kBottom, "Bottom", "Bottom"},
      {DamageModel::kTop, "Top", "Top"},
  };
  return models;
}

// Indexed by the enumerator's value in DamageName, so the order has to follow the enumeration here
// as well. The texts end up in the names of the loaded bodies, and the sizes in them repeat the
// numbers used by the damage functions: change both together.
const std::vector<DamageEntry>& Damages() {
  static const std::vector<DamageEntry> damages = {
      {Damage::kNone, "none"},
      {Damage::kVertexMovedSmall, "vertex moved 1e-3"},
      {Damage::kVertexMovedLarge, "vertex moved 1e-1"},
      {Damage::kEdgeCurveMoved, "edge curve moved 1e-2"},
      {Damage::kSurfaceScaled, "surface scaled 1.01"},
      {Damage::kFaceReversed, "face reversed"},
      {Damage::kFaceRemoved, "face removed"},
      {Damage::kFaceTwice, "face twice"},
      {Damage::kEdgeShrunk, "edge shrunk 1e-6"},
      {Damage::kEdgeTolerance10, "edge tolerance 10"},
      {Damage::kPatchFolded, "patch folded"},
      {Damage::kPCurvesShifted, "pcurves shifted"},
  };
  return damages;
}

const char* DamageModelName(DamageModel model) {
  return DamageModels()[static_cast<size_t>(model)].name;
}

const char* DamageName(Damage damage) {
  return Damages()[static_cast<size_t>(damage)].name;
}

namespace {

std::string HdFindModelPath(DamageModel model) {
  const std::filesystem::path occ = ZILKTEST_OCCT_DATA_DIR;
  const std::string stem = DamageModels()[static_cast<size_t>(model)].file;
  std::vector<std::string> found;
  // The search starts one level above the data directory and takes in all folders below it. The
  // stem must match in full: "Top" finds Top.brep but not Pump_TopCover.brep.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(occ.parent_path()))
    if (entry.is_regular_file() && entry.path().stem() == stem)
      found.push_back(entry.path().string());
  // Directory iteration has no set order; sorting makes the choice the same on each run over the
  // same files.
  std::sort(found.begin(), found.end());
  // A .brep file wins over other extensions, wherever it sorts. Failing that the first path is
  // taken, and an empty string means that nothing matched.
  for (const std::string& path : found)
    if (std::filesystem::path(path).extension() == ".brep") return path;
  return found.empty() ? "" : found.front();
}

// The model file's text, read once per process (the sweeps read each model many times over):
// each shape is made afresh from it, since the damages change the shape in place.
const std::string& HdModelText(DamageModel model) {
  static std::map<DamageModel, std::string> texts;
  const auto found = texts.find(model);
  if (found != texts.end()) return found->second;
  std::string text;
  const std::string path = DamageModelPath(model);
  if (!path.empty()) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    // A file that could not be opened leaves the text empty, which DamagedShape turns into a null
    // shape.
    if (in) text = read.str();
  }
  // The empty text is stored too, so a missing model is not tried again. The reference stays valid
  // as models are added, because a std::map does not move its elements.
  return texts.emplace(model, std::move(text)).first->second;
}

}  // namespace

// Walks the directories once per model and remembers the answer, including the empty path of a
// model that was not found.
std::string DamageModelPath(DamageModel model) {
  static std::map<DamageModel, std::string> paths;
  const auto found = paths.find(model);
  if (found != paths.end()) return found->second;
  return paths.emplace(model, HdFindModelPath(model)).first->second;
}

// Parses the stored text on each call, so the caller gets a shape that shares nothing with earlier
// ones and may be changed freely. Null when the text is missing or cannot be read, or when the
// damage finds nothing to work on.
TopoDS_Shape DamagedShape(DamageModel model, Damage damage) {
  const std::string& text = HdModelText(model);
  if (text.empty()) return TopoDS_Shape();
  TopoDS_Shape shape;
  BRep_Builder builder;
  try {
    std::istringstream in(text);
    BRepTools::Read(shape, in, builder);
    if (shape.IsNull()) return TopoDS_Shape();
  } catch (const Standard_Failure&) {
    return TopoDS_Shape();
  }
  return DamageShape(shape, damage);
}

// The const covers only the handle. Apart from the three face damages, which rebuild, the damages
// write into data shared with the caller's shape and its other handles, so pass a shape that may
// be changed. A null result can also follow a change already made.
TopoDS_Shape DamageShape(const TopoDS_Shape& shape, Damage damage) {
  if (shape.IsNull()) return TopoDS_Shape();
  try {
    return HdDamage(shape, damage);
  } catch (const Standard_Failure&) {
    return TopoDS_Shape();
  }
}

}  // namespace zilktest
