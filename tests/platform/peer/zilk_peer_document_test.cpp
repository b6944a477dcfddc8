// The peer document as the target of a translation from the framework's source box: the files it
// writes read back whole and valid, and a save that cannot be made leaves no file.
#include "zilkpeer/zilk_peer_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <filesystem>
#include <iterator>
#include <string>

#include "box_source_exporter.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_document_utils.h"
#include "dravo/zilk_translation.h"
#include "zilkbase/zilk_file.h"
#include "zilktest/engine_allocations.h"

namespace {

// A folder of its own for one case, removed with its contents.
class PdFolder {
 public:
  PdFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zilkpeer_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~PdFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The number of entries in the folder of the file.
int PdEntries(const std::string& path) {
  const std::filesystem::directory_iterator entries(std::filesystem::path(path).parent_path());
  return static_cast<int>(std::distance(entries, std::filesystem::directory_iterator()));
}

ZILKFileHandle PdFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

int PdCount(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

// Reads a written file back: .brep as it is, STEP through the reader (in millimetres).
TopoDS_Shape PdRead(const std::string& path, bool step) {
  TopoDS_Shape shape;
  if (step) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
      shape = reader.OneShape();
    }
  } else {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) shape.Nullify();
  }
  return shape;
}

TEST(PeerDocument, BoxTranslatesIntoEachKindWhole) {
  const zilktest::EngineAllocations step_allocations;
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  EXPECT_STREQ(ZILKDocumentUtils::GetXType(ZILKString("BREP")), "XBrep");
  const struct {
    const char* kind;
    bool step;
    double volume;  // the source box has no unit: taken as millimetres by a .brep, as metres
                    // by STEP (the file's unit), which its reader brings back in millimetres
  } cases[] = {{ZILKPeerDocument::kBRep, false, 24.0}, {ZILKPeerDocument::kStep, true, 24e9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    PdFolder folder;
    const std::string path = folder.File(c.step ? "box.step" : "box.brep");
    ZILKDocumentHandle target;
    ASSERT_TRUE(
        ZILKDocumentFactory::GetInstance().CreateDocument(c.kind, false, true, target).IsSuccess());
    ASSERT_TRUE(target->SetFileHandle(PdFile(path)).IsSuccess());
    ZILKDocumentHandle source(new box_source::BoxSourceDocument(2, 3, 4));
    ZILKConverter converter;
    ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
    auto* peer = static_cast<ZILKPeerDocument*>(target.Get());
    EXPECT_EQ(peer->GetNumberOfBodies(), 1);
    EXPECT_EQ(peer->GetNumberOfFaces(), 6);
    EXPECT_EQ(peer->GetNumberOfEdges(), 12);

    const TopoDS_Shape back = PdRead(path, c.step);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(PdEntries(path), 1) << "the file alone, no temporary file left";
    EXPECT_EQ(PdCount(back, TopAbs_FACE), 6);
    EXPECT_EQ(PdCount(back, TopAbs_EDGE), 12);
    EXPECT_EQ(PdCount(back, TopAbs_VERTEX), 8);
    EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
    GProp_GProps props;
    BRepGProp::VolumeProperties(back, props, 1e-9);
    // Positive: every face looks out of the box.
    EXPECT_NEAR(props.Mass(), c.volume, 1e-9 * c.volume);
  }
}

// The box's attributes (a red body named "Box", one blue face) come back from the STEP file on
// the same shapes, read through the XCAF reader.
TEST(PeerDocument, StepCarriesTheBodysNameAndTheFaceColour) {
  const zilktest::EngineAllocations step_allocations;
  PdFolder folder;
  const std::string path = folder.File("box.stp");
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kStep));
  ASSERT_TRUE(target->SetFileHandle(PdFile(path)).IsSuccess());
  ZILKDocumentHandle source(new box_source::BoxSourceDocument(2, 3, 4));
  ZILKConverter converter;
  ASSERT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());

  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetColorMode(true);
  ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  ASSERT_TRUE(reader.Transfer(doc));
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
  TDF_LabelSequence free;
  shapes->GetFreeShapes(free);
  ASSERT_EQ(free.Length(), 1);
  Handle(TDataStd_Name) name;
  ASSERT_TRUE(free.Value(1).FindAttribute(TDataStd_Name::GetID(), name));
  EXPECT_EQ(TCollection_AsciiString(name->Get()), TCollection_AsciiString("Box"));
  Quantity_Color colour;
  // Written as the body's generic colour, which the reader gives back as its surface colour.
  ASSERT_TRUE(colours->GetColor(free.Value(1), XCAFDoc_ColorGen, colour) ||
              colours->GetColor(free.Value(1), XCAFDoc_ColorSurf, colour));
  EXPECT_NEAR(colour.Red(), 1.0, 1e-6);
  EXPECT_NEAR(colour.Blue(), 0.0, 1e-6);

  // Exactly one face is blue: the box's face 1, whose plane is at the far end of its axis.
  const TopoDS_Shape box = shapes->GetShape(free.Value(1));
  int blue = 0;
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next()) {
    if (!colours->GetColor(faces.Current(), XCAFDoc_ColorSurf, colour)) continue;
    ++blue;
    EXPECT_NEAR(colour.Blue(), 1.0, 1e-6);
    EXPECT_NEAR(colour.Red(), 0.0, 1e-6);
    GProp_GProps props;
    BRepGProp::SurfaceProperties(faces.Current(), props);
    const int axis = box_source::kFaceAxis[1];
    const double size[3] = {2000, 3000, 4000};  // metres in the file, millimetres read back
    EXPECT_NEAR(props.CentreOfMass().Coord(axis + 1), box_source::kFaceSign[1] > 0 ? size[axis] : 0,
                1e-6);
  }
  EXPECT_EQ(blue, 1);
  XCAFApp_Application::GetApplication()->Close(doc);
}

TEST(PeerDocument, SaveThatCannotBeMadeLeavesNoFile) {
  const zilktest::EngineAllocations step_allocations;
  PdFolder folder;
  {
    ZILKPeerDocument document(false, true, ZILKPeerDocument::kBRep);
    EXPECT_EQ(document.DoSave().Code(), zilk_result::kNullArgument) << "no file";
  }
  for (const char* kind : {ZILKPeerDocument::kBRep, ZILKPeerDocument::kStep}) {
    SCOPED_TRACE(kind);
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
    const std::string path = folder.File("missing/box.out");
    ASSERT_TRUE(target->SetFileHandle(PdFile(path)).IsSuccess());
    ZILKDocumentHandle source(new box_source::BoxSourceDocument());
    ZILKConverter converter;
    EXPECT_EQ(ZILKTranslation::Run(&converter, source, target).Code(), zilk_result::kFileError);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
  }
  ZILKPeerDocument other(false, true, "IGES");
  EXPECT_TRUE(other.SetFileHandle(PdFile(folder.File("x.igs"))).IsSuccess());
  EXPECT_EQ(other.DoSave().Code(), zilk_result::kNotImplemented);
  EXPECT_FALSE(std::filesystem::exists(folder.File("x.igs")));
}

}  // namespace
