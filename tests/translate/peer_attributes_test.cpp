// Names, colours and layers put on a native body and on some of its faces through the connector's
// attribute classes, translated into the peer's STEP document: the engine's XCAF reader gives
// them back on the body and on the same faces, and nothing on the faces left bare.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/xcaf_marks.h"

namespace {

// What one face carries (a null name: nothing).
struct AtFace {
  const char* name;
  double rgb[3];
  int layer;              // 0: no layer
  const char* layerName;  // null: the layer goes by its number
};

// The faces of the box dressed, by their index in the body's face list.
const AtFace kAtFaces[] = {
    {"Lid", {1.0, 0.0, 0.0}, 7, "Datums"},
    {"Side", {0.0, 0.5, 1.0}, 0, nullptr},
    {"Floor", {0.25, 1.0, 0.0}, 12, nullptr},
};

ZILKFileHandle AtFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// The centre of a kernel plane face: its surface at the middle of its span, in millimetres.
gp_Pnt AtCentre(int face) {
  int surface = 0;
  ZILKMILLogical sense = 1;
  EXPECT_EQ(ZILKMILFaceGetOrientedSurface(face, &surface, &sense), zilkmil::kResultOk);
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILFaceGetSpan(face, &span), zilkmil::kResultOk);
  ZILKMILVector p[1];
  EXPECT_EQ(ZILKMILEvaluateSurface(
                surface,
                ZILKMILUVPoint{0.5 * (span.u_low + span.u_high), 0.5 * (span.v_low + span.v_high)},
                0, 0, 0, p),
            zilkmil::kResultOk);
  return gp_Pnt(p[0].x * 1000.0, p[0].y * 1000.0, p[0].z * 1000.0);
}

class PeerAttributes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }

  zilkmil::testing::TempFolder folder_;
};

TEST_F(PeerAttributes, NamesColoursAndLayersComeBackOnTheBodyAndTheSameFaces) {
  const zilktest::EngineAllocations step_allocations;
  // A box of 10 x 20 x 30 mm as a native body in metres.
  const std::string brep = folder_.File("box.brep");
  ASSERT_TRUE(BRepTools::Write(BRepPrimAPI_MakeBox(0.01, 0.02, 0.03).Shape(), brep.c_str()));
  int body = 0;
  ASSERT_EQ(zilkmil::ImportBrepFile(brep.c_str(), &body), zilkmil::kResultOk);
  int n = 0;
  int* list = nullptr;
  ASSERT_EQ(ZILKMILBodyGetFaces(body, &n, &list), zilkmil::kResultOk);
  const std::vector<int> faces(list, list + n);
  ASSERT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
  ASSERT_EQ(faces.size(), 6u);

  const double bodyRgb[3] = {0.5, 0.5, 0.0};
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(body, ZILKString("Housing")));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttColor(body, bodyRgb));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(body, 3));
  std::vector<gp_Pnt> centres;
  for (size_t i = 0; i < faces.size(); ++i) centres.push_back(AtCentre(faces[i]));
  for (size_t i = 0; i < std::size(kAtFaces); ++i) {
    const AtFace& a = kAtFaces[i];
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(faces[i], ZILKString(a.name)));
    ASSERT_TRUE(Ps_AttribTransfer::SetAttColor(faces[i], a.rgb));
    if (a.layer != 0) {
      ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(faces[i], a.layer));
    }
    if (a.layerName != nullptr) {
      ASSERT_TRUE(Ps_AttribTransfer::SetAttLayerName(faces[i], ZILKString(a.layerName)));
    }
  }
  const std::string native = folder_.File("box.x_t");
  const std::u16string wide(native.begin(), native.end());
  ZILKMILFileSaveOpt options;
  ASSERT_EQ(ZILKMILSave(1, &body, wide.c_str(), &options), zilkmil::kResultOk);

  const std::string out = folder_.File("box.step");
  {
    ZILKDocument* made = nullptr;
    ASSERT_EQ(CreateSourceDocument(&made), 0);
    ZILKDocumentHandle source(made);
    ZILKConverter converter;
    ASSERT_TRUE(source->SetFileHandle(AtFile(native)).IsSuccess());
    ASSERT_TRUE(source->DoLoadHeader().IsSuccess());
    ASSERT_TRUE(source->DoLoad().IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kStep));
    ASSERT_TRUE(target->SetFileHandle(AtFile(out)).IsSuccess());
    ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  }

  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  // Names of faces are read only when asked, and the reader's parameters exist once its
  // controller is set up.
  STEPCAFControl_Controller::Init();
  ASSERT_TRUE(Interface_Static::SetIVal("read.stepcaf.subshapes.name", 1));
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetColorMode(true);
  reader.SetLayerMode(true);
  ASSERT_EQ(reader.ReadFile(out.c_str()), IFSelect_RetDone);
  ASSERT_TRUE(reader.Transfer(doc));
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  ASSERT_EQ(free.Length(), 1);
  const TDF_Label part = free.Value(1);

  // The body: its name, its colour (generic, read back as generic or surface) and its layer.
  EXPECT_EQ(zilktest::LabelName(part), "Housing");
  Quantity_Color colour;
  ASSERT_TRUE(colours->GetColor(part, XCAFDoc_ColorGen, colour) ||
              colours->GetColor(part, XCAFDoc_ColorSurf, colour));
  EXPECT_NEAR(colour.Red(), 0.5, 1e-6);
  EXPECT_NEAR(colour.Green(), 0.5, 1e-6);
  EXPECT_NEAR(colour.Blue(), 0.0, 1e-6);
  EXPECT_EQ(zilktest::LabelLayers(layers, part), std::vector<std::string>{"3"});

  // Each face read back is matched to the native face of the same centre.
  const TopoDS_Shape box = shapes->GetShape(part);
  int matched = 0;
  for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next()) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(it.Current(), props);
    size_t index = centres.size();
    for (size_t i = 0; i < centres.size(); ++i) {
      if (centres[i].Distance(props.CentreOfMass()) < 1e-6) index = i;
    }
    ASSERT_LT(index, centres.size()) << "a face read back matches no native face";
    ++matched;
    SCOPED_TRACE("face " + std::to_string(index));
    TDF_Label label;
    const bool labelled = shapes->FindSubShape(part, it.Current(), label);
    const bool colouredFace = colours->GetColor(it.Current(), XCAFDoc_ColorSurf, colour);
    if (index >= std::size(kAtFaces)) {
      // A bare face carries nothing of its own.
      EXPECT_EQ(labelled ? zilktest::LabelName(label) : "", "");
      EXPECT_FALSE(colouredFace);
      EXPECT_TRUE(labelled ? zilktest::LabelLayers(layers, label).empty() : true);
      continue;
    }
    const AtFace& a = kAtFaces[index];
    ASSERT_TRUE(labelled);
    EXPECT_EQ(zilktest::LabelName(label), a.name);
    ASSERT_TRUE(colouredFace);
    EXPECT_NEAR(colour.Red(), a.rgb[0], 1e-6);
    EXPECT_NEAR(colour.Green(), a.rgb[1], 1e-6);
    EXPECT_NEAR(colour.Blue(), a.rgb[2], 1e-6);
    std::vector<std::string> expected;
    if (a.layer != 0) {
      expected.push_back(a.layerName != nullptr ? a.layerName : std::to_string(a.layer));
    }
    EXPECT_EQ(zilktest::LabelLayers(layers, label), expected);
  }
  EXPECT_EQ(matched, 6);
  XCAFApp_Application::GetApplication()->Close(doc);
}

}  // namespace
