// The peer's attribute exporter: names, colours and layers put on bodies and faces of an XCAF
// document made in code, written to STEP and read by the peer document, are answered on the B-rep
// exporter's own entities and come back from a peer-to-peer translation to STEP; how layers are
// numbered; what entities and layers the source does not know answer.
#include "zilkpeer/zilk_peer_attribute_exporter.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <TopoDS_Compound.hxx>
#include <initializer_list>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "peer_source_probe.h"
#include "xcaf/peer_xcaf_model.h"

namespace {

using namespace peer_xcaf;

// Identifiers of the shapes of a test: their numbers from 1 in an indexed map.
class PxResolver : public ZILKPeerShapeResolver {
 public:
  ZILKIdentifier Add(const TopoDS_Shape& shape) {
    const int index = shapes_.Add(shape);
    return ZILKIdentifier(reinterpret_cast<const void*>(static_cast<uintptr_t>(index)), "", nullptr,
                          "");
  }
  bool ShapeOf(const ZILKIdentifier& entity, TopoDS_Shape& shape) const override {
    const uintptr_t index = entity.GetEntityValue();
    if (index == 0 || index > static_cast<uintptr_t>(shapes_.Extent())) return false;
    shape = shapes_(static_cast<int>(index));
    return true;
  }

 private:
  TopTools_IndexedMapOfShape shapes_;
};

// Layer numbers: a name that is a whole number keeps it (unless another layer took it first),
// the others take the free numbers from 1; every layer keeps its name and numbers stay unique.
TEST(PeerAttributeExporter, LayersAreNumberedByTheirNamesOrInOrder) {
  const StepAllocations allocations;
  const Handle(TDocStd_Document) document = NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
  const char* names[] = {"Paint", "5", "1", "Top", "05"};
  PxResolver resolver;
  std::vector<ZILKIdentifier> bodies;
  for (int i = 0; i < 5; ++i) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(10.0 * i, 0, 0), 1, 1, 1).Shape();
    layers->SetLayer(shapes->AddShape(box, Standard_False), TCollection_ExtendedString(names[i]));
    bodies.push_back(resolver.Add(box));
  }
  XCAFDoc_DocumentTool::ColorTool(document->Main())
      ->SetColor(layers->FindLayer(TCollection_ExtendedString("Top")),
                 Quantity_Color(0.5, 0.25, 1, Quantity_TOC_RGB), XCAFDoc_ColorGen);
  ZILKPeerAttributeExporter exporter(ZILKPeerXcafModel::Make(document), &resolver);
  const int expected[] = {2, 5, 1, 3, 4};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    int layer = -1;
    ASSERT_TRUE(exporter.GetLayer(bodies[i], layer).IsSuccess());
    EXPECT_EQ(layer, expected[i]);
    ZILKString name;
    ASSERT_TRUE(exporter.GetLayerName(layer, name).IsSuccess());
    EXPECT_EQ(Utf8(name), names[i]);
    double rgba[4] = {7, 7, 7, 7};
    const bool coloured = exporter.GetLayerColor(bodies[i], rgba).IsSuccess();
    EXPECT_EQ(coloured, i == 3);
    EXPECT_EQ(rgba[0], coloured ? 0.5 : 7);
    EXPECT_EQ(rgba[2], coloured ? 1 : 7);
  }
  Close(document);
}

// Entities the source does not know, and layers it does not have, answer "not available" and
// leave the outputs as they were.
TEST(PeerAttributeExporter, UnknownEntitiesAndLayersAreNotAvailable) {
  PxResolver resolver;
  const auto empty = ZILKPeerXcafModel::Make(Handle(TDocStd_Document)());
  ZILKPeerAttributeExporter exporters[] = {{empty, &resolver}, {nullptr, nullptr}};
  for (ZILKPeerAttributeExporter& exporter : exporters) {
    const ZILKIdentifier unknown(reinterpret_cast<const void*>(uintptr_t{42}), "", nullptr, "");
    for (const ZILKIdentifier& entity : {unknown, ZILKIdentifier()}) {
      ZILKString name("kept");
      double rgba[4] = {2, 2, 2, 2};
      int layer = -3;
      bool current = true;
      EXPECT_EQ(exporter.GetName(entity, name).Code(), zilk_result::kNullArgument);
      EXPECT_EQ(exporter.GetColor(entity, rgba).Code(), zilk_result::kNullArgument);
      EXPECT_EQ(exporter.GetLayer(entity, layer).Code(), zilk_result::kNullArgument);
      EXPECT_TRUE(exporter.GetLayerName(entity, name).IsFailure());
      EXPECT_TRUE(exporter.GetLayerColor(entity, rgba).IsFailure());
      EXPECT_TRUE(exporter.GetLayerState(entity, current).IsFailure());
      EXPECT_TRUE(exporter.GetLayerName(1, name).IsFailure());
      EXPECT_EQ(Utf8(name), "kept");
      EXPECT_EQ(rgba[0], 2);
      EXPECT_EQ(layer, -3);
      EXPECT_TRUE(current);
    }
  }
}

// What a compound's label says holds for its members, which are the source's bodies (a free
// curve or point comes from STEP as a compound of one edge or vertex): its layer and colour where
// a member has none of its own, its name only for a lone member; a member's own label wins
// whichever label the document lists first, and a compound inside a compound passes on what it
// took.
TEST(PeerAttributeExporter, ACompoundsLabelHoldsForItsMembers) {
  const StepAllocations allocations;
  const Handle(TDocStd_Document) document = NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
  BRep_Builder builder;
  const auto compound = [&builder](std::initializer_list<TopoDS_Shape> members) {
    TopoDS_Compound made;
    builder.MakeCompound(made);
    for (const TopoDS_Shape& member : members) builder.Add(made, member);
    return made;
  };
  const auto label = [&](const TDF_Label& at, const char* name, const char* layer, double red) {
    if (name != nullptr) Name(at, name);
    if (layer != nullptr) layers->SetLayer(at, TCollection_ExtendedString(layer));
    if (red >= 0) Colour(colours, at, red, 0, 0, XCAFDoc_ColorGen);
  };
  const TopoDS_Shape axis = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 9)).Shape();
  const TopoDS_Shape other = BRepBuilderAPI_MakeEdge(gp_Pnt(1, 0, 0), gp_Pnt(1, 0, 9)).Shape();
  const TopoDS_Shape point = BRepBuilderAPI_MakeVertex(gp_Pnt(5, 5, 5)).Shape();
  const TopoDS_Shape deep = BRepBuilderAPI_MakeVertex(gp_Pnt(7, 7, 7)).Shape();
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(20, 0, 0), 1, 1, 1).Shape();
  label(shapes->AddShape(compound({axis}), Standard_False), "Axis-1", "02___PRT_ALL_AXES_2", 1);
  const TDF_Label set = shapes->AddShape(compound({point, other, box}), Standard_False);
  label(set, "Set", "Points", 0.5);
  label(shapes->AddSubShape(set, other), nullptr, "Own", -1);
  label(shapes->AddSubShape(set, box), "Block", nullptr, 0.25);
  label(shapes->AddShape(compound({compound({deep})}), Standard_False), "Deep", "Outer", -1);

  PxResolver resolver;
  struct {
    const char* what;
    ZILKIdentifier entity;
    const char* name;  // null: none
    const char* layer;
    double red;  // negative: no colour
  } const rows[] = {
      {"a lone edge", resolver.Add(axis), "Axis-1", "02___PRT_ALL_AXES_2", 1},
      {"a point among others", resolver.Add(point), nullptr, "Points", 0.5},
      {"an edge on a layer of its own", resolver.Add(other), nullptr, "Own", 0.5},
      {"a named and coloured solid", resolver.Add(box), "Block", "Points", 0.25},
      {"a point two compounds down", resolver.Add(deep), "Deep", "Outer", -1},
  };
  ZILKPeerAttributeExporter exporter(ZILKPeerXcafModel::Make(document), &resolver);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ZILKString name;
    EXPECT_EQ(exporter.GetName(row.entity, name).IsSuccess(), row.name != nullptr);
    if (row.name != nullptr) {
      EXPECT_EQ(Utf8(name), row.name);
    }
    ZILKString layer;
    ASSERT_TRUE(exporter.GetLayerName(row.entity, layer).IsSuccess());
    EXPECT_EQ(Utf8(layer), row.layer);
    double rgba[4] = {-1, 0, 0, 0};
    EXPECT_EQ(exporter.GetColor(row.entity, rgba).IsSuccess(), row.red >= 0);
    EXPECT_NEAR(rgba[0], row.red, 1e-6);
  }
  Close(document);
}

TEST(PeerAttributeExporter, StepAttributesAreAnsweredOnTheExportersEntities) {
  const StepAllocations allocations;
  Folder folder;
  const AttributeCase made = MakeAttributeCase();
  const std::string path = folder.File("attributes.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  Close(made.document);
  const ZILKDocumentHandle source = LoadStep(path);
  ASSERT_TRUE(source.IsValid());
  ExpectAttributeCase(*source, made);
}

// A translation from the peer source to a peer STEP target writes them again: read back by the
// peer, the same entities answer the same attributes.
TEST(PeerAttributeExporter, StepAttributesComeBackFromAPeerToPeerTranslation) {
  const StepAllocations allocations;
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  Folder folder;
  const AttributeCase made = MakeAttributeCase();
  const std::string path = folder.File("attributes.step");
  const std::string again = folder.File("again.step");
  ASSERT_TRUE(WriteStep(made.document, path));
  Close(made.document);
  const ZILKDocumentHandle source = LoadStep(path);
  ASSERT_TRUE(source.IsValid());
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kStep));
  ASSERT_TRUE(
      target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(again.c_str())))).IsSuccess());
  ZILKConverter converter;
  ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  const ZILKDocumentHandle back = LoadStep(again);
  ASSERT_TRUE(back.IsValid());
  ExpectAttributeCase(*back, made);
}

// IGES keeps layers as level numbers and writes each face as an entity of its own: read back by
// the peer, every face is a sheet body, the named face keeps its name and colour, and a layer
// answers its level both as its number and as its name.
TEST(PeerAttributeExporter, IgesLevelsAreLayerNumbers) {
  const StepAllocations allocations;
  Folder folder;
  AttributeCase made = MakeAttributeCase();
  const std::string path = folder.File("attributes.igs");
  IGESControl_Controller::Init();
  IGESCAFControl_Writer writer;
  writer.SetNameMode(true);
  writer.SetColorMode(true);
  writer.SetLayerMode(true);
  ASSERT_TRUE(writer.Transfer(made.document) && writer.Write(path.c_str()));
  Close(made.document);

  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kIges));
  ASSERT_TRUE(
      source->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
  ASSERT_TRUE(source->DoLoad().IsSuccess());
  ZILKBRepExporter* brep = nullptr;
  const auto held = ExporterOf(*source, zilk_rep_type::kBRep, brep);
  ASSERT_NE(brep, nullptr);
  ZILKAttributeExporter* attributes = nullptr;
  ASSERT_TRUE(brep->GetAttributeExporter(attributes).IsSuccess());
  auto* extended = dynamic_cast<ZILKKTRAttributeExporter*>(attributes);
  ASSERT_NE(extended, nullptr);
  int bodies = 0, lids = 0, sevens = 0;
  ASSERT_TRUE(brep->GetNumberOfBodies(bodies).IsSuccess());
  EXPECT_EQ(bodies, 9);
  for (int b = 0; b < bodies; ++b) {
    ZILKIdentifier body;
    ASSERT_TRUE(brep->GetBodyAt(b, body).IsSuccess());
    int layer = -1;
    if (attributes->GetLayer(body, layer).IsSuccess()) {
      ZILKString name;
      ASSERT_TRUE(extended->GetLayerName(layer, name).IsSuccess());
      EXPECT_EQ(Utf8(name), std::to_string(layer));
      sevens += layer == 7;
    }
    ZILKString name;
    if (attributes->GetName(body, name).IsFailure() || Utf8(name) != "Lid") continue;
    ++lids;
    double rgba[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(attributes->GetColor(body, rgba).IsSuccess());
    EXPECT_NEAR(rgba[0], 0, 1e-6);
    EXPECT_NEAR(rgba[1], 0.5, 1e-6);
    EXPECT_NEAR(rgba[2], 1, 1e-6);
  }
  EXPECT_EQ(lids, 1);
  EXPECT_GE(sevens, 1);
}

}  // namespace
