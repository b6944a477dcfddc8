// Layers of construction geometry through the translation command, STEP to part file to STEP: a
// part's solid and one of its faces on layers, an axis (a line segment) and a reference point each
// on a layer of its own, as CAD systems put datums on layers such as "02___PRT_ALL_AXES_2". Every
// entity kind comes back on the layers Open CASCADE's XCAF reader finds on it in the source, and
// the part file holds each of those layers. Free curves and points come from STEP as compounds of
// one edge or vertex (a geometric set), and the layer sits on the compound.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/peer/peer_xcaf_fixture.h"
#include "translate_command.h"
#include "translate_command_runs.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/xcaf_marks.h"

namespace {

using zilktest::XcafMark;

// One entity kind: what its shape holds, where it lies, its layer.
struct ClKind {
  const char* what;
  TopAbs_ShapeEnum holds;
  double centre[3];
  const char* layer;
};

const ClKind kClKinds[] = {
    {"solid", TopAbs_SOLID, {10, 15, 20}, "01___PRT_ALL_SOLIDS"},
    {"face", TopAbs_FACE, {0, 15, 20}, "03___PRT_FACES"},
    {"axis", TopAbs_EDGE, {10, 15, 20}, "02___PRT_ALL_AXES_2"},
    {"reference point", TopAbs_VERTEX, {5, 6, 70}, "04___PRT_ALL_POINTS"},
};

// How the document holds the construction geometry.
enum class ClLayout {
  kFreeShapes,  // the box, the axis and the point each a free shape, the face a sub-shape
  kOnePart,     // one part of the three, each of them and the face a sub-shape of it
};

struct ClCase {
  const char* what;
  ClLayout layout;
  // The kinds whose layer the source carries as the XCAF reader reads it: Open CASCADE's writer
  // puts no layer on a point of a part's geometric set.
  std::vector<const char*> carried;
};

const ClCase kClCases[] = {
    {"free shapes", ClLayout::kFreeShapes, {"solid", "face", "axis", "reference point"}},
    {"one part", ClLayout::kOnePart, {"solid", "face", "axis"}},
};

bool ClCarried(const ClCase& c, const ClKind& kind) {
  for (const char* what : c.carried)
    if (std::string(what) == kind.what) return true;
  return false;
}

// The case's document written to STEP: the box 20 x 30 x 40 at the origin, its face at x = 0,
// the axis along z through (10, 15), the point at (5, 6, 70).
bool ClWrite(const ClCase& c, const std::string& path) {
  const Handle(TDocStd_Document) document = peer_xcaf::NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 30, 40).Shape();
  const TopoDS_Shape axis =
      BRepBuilderAPI_MakeEdge(gp_Pnt(10, 15, -10), gp_Pnt(10, 15, 50)).Shape();
  const TopoDS_Shape point = BRepBuilderAPI_MakeVertex(gp_Pnt(5, 6, 70)).Shape();
  TopoDS_Shape face;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(box, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i)
    if (std::abs(peer_xcaf::KeyOf(faces(i)).centre[0]) < 1e-9) face = faces(i);
  const auto put = [&layers](const TDF_Label& label, const char* layer) {
    layers->SetLayer(label, TCollection_ExtendedString(layer));
  };
  if (c.layout == ClLayout::kFreeShapes) {
    const TDF_Label part = shapes->AddShape(box, Standard_False);
    put(part, kClKinds[0].layer);
    put(shapes->AddSubShape(part, face), kClKinds[1].layer);
    put(shapes->AddShape(axis, Standard_False), kClKinds[2].layer);
    put(shapes->AddShape(point, Standard_False), kClKinds[3].layer);
  } else {
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    builder.Add(all, box);
    builder.Add(all, axis);
    builder.Add(all, point);
    const TDF_Label part = shapes->AddShape(all, Standard_False);
    peer_xcaf::Name(part, "Datums");
    put(shapes->AddSubShape(part, box), kClKinds[0].layer);
    put(shapes->AddSubShape(part, face), kClKinds[1].layer);
    put(shapes->AddSubShape(part, axis), kClKinds[2].layer);
    put(shapes->AddSubShape(part, point), kClKinds[3].layer);
  }
  const bool written = peer_xcaf::WriteStep(document, path);
  peer_xcaf::Close(document);
  return written;
}

// The layers of the shape of the kind at its place ("none" when no such shape carries any).
std::string ClLayersAt(const std::vector<XcafMark>& marks, const ClKind& kind) {
  for (const XcafMark& mark : marks) {
    bool there = mark.holds == kind.holds && !mark.layers.empty();
    for (int i = 0; i < 3; ++i) there = there && std::abs(mark.centre[i] - kind.centre[i]) < 1e-6;
    if (!there) continue;
    std::string layers;
    for (const std::string& layer : mark.layers) layers += (layers.empty() ? "" : " ") + layer;
    return layers;
  }
  return "none";
}

std::string ClText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ConstructionLayers, EveryEntityKindKeepsItsLayerThroughThePartFileAndBack) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  for (const ClCase& c : kClCases) {
    SCOPED_TRACE(c.what);
    zilkmil::testing::TempFolder folder;
    const std::string step = folder.File("source.step"), native = folder.File("model.x_t"),
                      back = folder.File("back.step");
    ASSERT_TRUE(ClWrite(c, step));
    const std::vector<XcafMark> source = zilktest::MarksOfStepFile(step);
    const translate_command::TcRun in = translate_command::TcCommand(step + " " + native);
    ASSERT_EQ(in.exit, kExitDone) << in.err;
    EXPECT_NE(in.out.find("1 Solid Body, 1 Wire Body, 1 Free Point,"), std::string::npos) << in.out;
    const std::string held = ClText(native);
    const translate_command::TcRun out = translate_command::TcCommand(native + " " + back);
    ASSERT_EQ(out.exit, kExitDone) << out.err;
    const std::vector<XcafMark> returned = zilktest::MarksOfStepFile(back);
    for (const ClKind& kind : kClKinds) {
      SCOPED_TRACE(kind.what);
      const std::string layers = ClLayersAt(source, kind);
      EXPECT_EQ(layers, ClCarried(c, kind) ? kind.layer : "none") << "in the source";
      EXPECT_EQ(ClLayersAt(returned, kind), layers) << "back";
      if (layers != "none") {
        EXPECT_NE(held.find(layers), std::string::npos) << "the part file lacks " << layers;
      }
    }
  }
}

}  // namespace
