// The peer document as the target of an assembly translation: a source assembly of box parts
// (a top assembly placing a sub-assembly that places one box twice) comes back from the STEP and
// .brep files with the box written once, its components, and the placements composed as they
// were sent; a placement that is not a rigid motion comes back as a transformed copy, with one
// warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <filesystem>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>
#include <gp_XYZ.hxx>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "box_source_exporter.h"
#include "dravo/zilk_assembly_exporter.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_translation.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkpeer/zilk_peer_assembly_importer.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"

namespace {

class PaFolder {
 public:
  PaFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zilkpeer_assembly_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~PaFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A placement as an exporter hands it out: the linear part by rows here (for reading), the
// translation and the scale on top.
struct PaPlacement {
  double rows[3][3];
  double translation[3];
  double scale;

  void Values(double* values) const {
    for (int column = 0; column < 3; ++column) {
      for (int row = 0; row < 3; ++row) values[3 * column + row] = rows[row][column];
    }
    for (int k = 0; k < 3; ++k) values[9 + k] = translation[k];
  }
  // The map it stands for, with its translation multiplied by `lengths`.
  gp_GTrsf Map(double lengths) const {
    gp_Mat linear;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        linear(row + 1, column + 1) = scale * rows[row][column];
      }
    }
    gp_GTrsf map;
    map.SetVectorialPart(linear);
    map.SetTranslationPart(gp_XYZ(translation[0], translation[1], translation[2]) * scale *
                           lengths);
    return map;
  }
};

PaPlacement PaTurnZ(double angle, double x, double y, double z, double scale = 1.0) {
  const double c = std::cos(angle), s = std::sin(angle);
  return PaPlacement{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}, {x, y, z}, scale};
}

// Entities: definitions 1 (top assembly), 2 (sub-assembly), 10 (the box part); instances 501
// (the root, placing 1 where it stands), 502 (1 places 2), 503 and 504 (2 places the box twice).
// With `cyclic`, the sub-assembly also places the top assembly (instance 505).
class PaTreeExporter : public ZILKDefaultAssemblyExporter {
 public:
  PaTreeExporter(ZILKDocument* document, const PaPlacement& second, bool cyclic)
      : ZILKDefaultAssemblyExporter(document), cyclic_(cyclic) {
    placements_[501] = PaTurnZ(0, 0, 0, 0);
    placements_[502] = PaTurnZ(0.3, 5, -2, 7);
    placements_[503] = PaTurnZ(M_PI / 2, 10, 0, 0);
    placements_[504] = second;
    placements_[505] = PaTurnZ(0, 1, 1, 1);
  }
  ZILPResult GetComponentsCount(int& count) override {
    count = 1;
    return zilk_result::kSuccess;
  }
  ZILPResult GetComponent(int index, ZILKIdentifier& instance) override {
    if (index != 0) return zilk_result::kFailure;
    instance = Make(501);
    return zilk_result::kSuccess;
  }
  ZILPResult GetComponentsCount(const ZILKIdentifier& definition, int& count) override {
    const uintptr_t v = definition.GetEntityValue();
    if (v != 1 && v != 2) return zilk_result::kFailure;
    count = v == 1 ? 1 : (cyclic_ ? 3 : 2);
    return zilk_result::kSuccess;
  }
  ZILPResult GetComponent(const ZILKIdentifier& definition, int index,
                          ZILKIdentifier& instance) override {
    instance = Make(definition.GetEntityValue() == 1 ? 502 : 503 + index);
    return zilk_result::kSuccess;
  }
  ZILPResult GetInstanceName(const ZILKIdentifier& instance, ZILKString& name) override {
    name = ("I" + std::to_string(instance.GetEntityValue())).c_str();
    return zilk_result::kSuccess;
  }
  ZILPResult GetTransform(const ZILKIdentifier& instance, double* transform,
                          double& scale) override {
    const PaPlacement& placement = placements_.at(instance.GetEntityValue());
    placement.Values(transform);
    scale = placement.scale;
    return zilk_result::kSuccess;
  }
  ZILPResult GetDefinition(const ZILKIdentifier& instance, ZILKIdentifier& definition) override {
    static const std::map<uintptr_t, uintptr_t> placed = {
        {501, 1}, {502, 2}, {503, 10}, {504, 10}, {505, 1}};
    definition = Make(placed.at(instance.GetEntityValue()));
    return zilk_result::kSuccess;
  }
  ZILPResult GetDefinitionName(const ZILKIdentifier& definition, ZILKString& name) override {
    const uintptr_t v = definition.GetEntityValue();
    name = v == 1 ? "Top" : v == 2 ? "Sub" : "Box";
    return zilk_result::kSuccess;
  }
  ZILPResult IsAssemblyDefinition(const ZILKIdentifier& definition, bool& assembly) override {
    assembly = definition.GetEntityValue() < 10;
    return zilk_result::kSuccess;
  }
  // A part's document is a box document: it holds its box from the start.
  ZILPResult GetDefinitionDocumentType(const ZILKIdentifier&, ZILKString& type) override {
    type = "BOX";
    return zilk_result::kSuccess;
  }
  ZILPResult LoadDefinitionDocument(const ZILKIdentifier&, ZILKDocumentHandle) override {
    return zilk_result::kSuccess;
  }

  const PaPlacement& Placement(uintptr_t instance) const { return placements_.at(instance); }

 private:
  ZILKIdentifier Make(uintptr_t value) {
    return ZILKIdentifier(box_source::Entity(value), ZILKAssemblyTypeComponentDefinition, this, "");
  }
  bool cyclic_;
  std::map<uintptr_t, PaPlacement> placements_;
};

// The assembly's document: it exports only its structure.
class PaAssemblyDocument : public ZILKDocument {
 public:
  PaAssemblyDocument(const PaPlacement& second, bool cyclic)
      : ZILKDocument(true, false), second_(second), cyclic_(cyclic) {}
  ZILPResult GetType(ZILKString& type) override {
    type = "BOXASSEMBLY";
    return zilk_result::kSuccess;
  }
  ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override {
    return types.Add(ZILKRepType(zilk_rep_type::kAssembly));
  }
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override {
    exporter = nullptr;
    if (type != ZILKRepType(zilk_rep_type::kAssembly)) return zilk_result::kUnsupportedRepType;
    exporter = new PaTreeExporter(this, second_, cyclic_);
    return zilk_result::kSuccess;
  }

 private:
  PaPlacement second_;
  bool cyclic_;
};

ZILPResult PaMakeBox(bool source, bool target, ZILKDocument*& document) {
  document = new box_source::BoxSourceDocument(2, 3, 4);
  return source && !target ? zilk_result::kSuccess : zilk_result::kFailure;
}

// Counts the warnings sent while it lives.
class PaWarnings {
 public:
  PaWarnings()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (dynamic_cast<const ZILKWarningEvent*>(&event) != nullptr) ++count_;
        }) {}
  int Count() const { return count_; }

 private:
  int count_ = 0;
  ZILKEventSubscription subscription_;
};

// A leaf of the structure read back: the part's shape and where the structure puts it.
struct PaLeaf {
  std::string entry;  // the part's label
  TopoDS_Shape shape;
  gp_Trsf location;
};

void PaWalk(const Handle(XCAFDoc_ShapeTool) & tool, const TDF_Label& label, const gp_Trsf& above,
            std::vector<PaLeaf>& leaves) {
  if (tool->IsAssembly(label)) {
    TDF_LabelSequence components;
    tool->GetComponents(label, components);
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      ASSERT_TRUE(tool->GetReferredShape(components.Value(i), referred));
      PaWalk(tool, referred,
             above.Multiplied(tool->GetLocation(components.Value(i)).Transformation()), leaves);
    }
    return;
  }
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  leaves.push_back(PaLeaf{entry.ToCString(), tool->GetShape(label), above});
}

std::vector<PaLeaf> PaReadStep(const std::string& path, int& freeShapes) {
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  std::vector<PaLeaf> leaves;
  EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  EXPECT_TRUE(reader.Transfer(doc));
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  TDF_LabelSequence free;
  tool->GetFreeShapes(free);
  freeShapes = free.Length();
  for (int i = 1; i <= free.Length(); ++i) PaWalk(tool, free.Value(i), gp_Trsf(), leaves);
  XCAFApp_Application::GetApplication()->Close(doc);
  return leaves;
}

// The .brep's solids with their places: the compound's structure is the assembly's.
void PaWalkBRep(const TopoDS_Shape& shape, const gp_Trsf& above, std::vector<PaLeaf>& leaves) {
  const gp_Trsf here = above.Multiplied(shape.Location().Transformation());
  if (shape.ShapeType() != TopAbs_COMPOUND) {
    const std::string id = std::to_string(reinterpret_cast<uintptr_t>(shape.TShape().get()));
    leaves.push_back(PaLeaf{id, shape.Located(TopLoc_Location()), here});
    return;
  }
  for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next()) {
    PaWalkBRep(it.Value(), here, leaves);
  }
}

double PaVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props.Mass();
}

gp_Pnt PaCentre(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props.CentreOfMass();
}

void PaExpectTrsf(const gp_Trsf& got, const gp_GTrsf& want, double tolerance) {
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      EXPECT_NEAR(got.Value(row, column), want.Value(row, column), tolerance)
          << "(" << row << ", " << column << ")";
    }
  }
}

class PeerAssembly : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
    ZILKDocumentFactory& factory = ZILKDocumentFactory::GetInstance();
    if (!factory.IsRegistered("BOX")) {
      ASSERT_TRUE(factory.Register("BOX", PaMakeBox).IsSuccess());
    }
  }

  // Translates the assembly into a peer document of the kind written at `path`.
  ZILPResult Translate(const PaPlacement& second, ZILKUnit unit, const char* kind,
                       const std::string& path, bool cyclic = false) {
    ZILKDocumentHandle source(new PaAssemblyDocument(second, cyclic));
    EXPECT_TRUE(source->SetUnit(unit).IsSuccess());
    ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
    EXPECT_TRUE(target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str()))))
                    .IsSuccess());
    ZILKConverter converter;
    const ZILPResult result = ZILKTranslation::Run(&converter, source, target);
    auto* peer = static_cast<ZILKPeerDocument*>(target.Get());
    bodies_ = peer->GetNumberOfBodies();
    faces_ = peer->GetNumberOfFaces();
    return result;
  }

  int bodies_ = 0, faces_ = 0;
};

// Where each box of the structure must stand: the sub-assembly's placement composed with each
// of the box's, translations in the file's lengths.
std::vector<gp_GTrsf> PaExpectedPlaces(const PaPlacement& second, double lengths) {
  const PaTreeExporter tree(nullptr, second, false);
  const gp_GTrsf sub = tree.Placement(502).Map(lengths);
  return {sub.Multiplied(tree.Placement(503).Map(lengths)),
          sub.Multiplied(tree.Placement(504).Map(lengths))};
}

TEST_F(PeerAssembly, StepHasThePartOnceAndThePlacementsAsSent) {
  const zilktest::EngineAllocations step_allocations;
  PaFolder folder;
  const std::string path = folder.File("assembly.step");
  const PaPlacement second = PaTurnZ(-0.7, -4, 3, 1);
  PaWarnings warnings;
  ASSERT_TRUE(Translate(second, ZILKUnitMillimeter, ZILKPeerDocument::kStep, path).IsSuccess());
  EXPECT_EQ(warnings.Count(), 0);
  EXPECT_EQ(bodies_, 1) << "the box is received once";
  EXPECT_EQ(faces_, 6);

  int freeShapes = 0;
  const std::vector<PaLeaf> leaves = PaReadStep(path, freeShapes);
  EXPECT_EQ(freeShapes, 1) << "the top assembly";
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].entry, leaves[1].entry) << "both components place the one part";
  const std::vector<gp_GTrsf> places = PaExpectedPlaces(second, 1.0);  // the file is in mm
  for (size_t i = 0; i < leaves.size(); ++i) {
    SCOPED_TRACE(i);
    PaExpectTrsf(leaves[i].location, places[i], 1e-9);
    EXPECT_NEAR(PaVolume(leaves[i].shape), 24.0, 1e-9);
  }
}

// A placement that is not a rigid motion: the box is copied with the placement applied, the copy
// placed where it stands inside the sub-assembly, and one warning tells it. The copy is a sound
// solid of the mapped volume at the mapped place.
TEST_F(PeerAssembly, NonRigidPlacementsComeBackAsTransformedCopies) {
  const zilktest::EngineAllocations step_allocations;
  const struct {
    const char* what;
    PaPlacement second;
    double volume;
  } cases[] = {
      {"scale on top", PaTurnZ(0.4, 2, 0, -3, 2.0), 24.0 * 8.0},
      {"non-orthogonal linear part",
       PaPlacement{{{1, 0.5, 0}, {0, 1, 0}, {0, 0, 1.5}}, {1, 2, 3}, 1}, 24.0 * 1.5},
      {"mirror", PaPlacement{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 9}, 1}, 24.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PaFolder folder;
    const std::string path = folder.File("assembly.step");
    PaWarnings warnings;
    ASSERT_TRUE(Translate(c.second, ZILKUnitMillimeter, ZILKPeerDocument::kStep, path).IsSuccess());
    EXPECT_EQ(warnings.Count(), 1);
    EXPECT_EQ(bodies_, 2) << "the box and its transformed copy";

    int freeShapes = 0;
    const std::vector<PaLeaf> leaves = PaReadStep(path, freeShapes);
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_NE(leaves[0].entry, leaves[1].entry) << "the copy is a part of its own";
    const std::vector<gp_GTrsf> places = PaExpectedPlaces(c.second, 1.0);
    PaExpectTrsf(leaves[0].location, places[0], 1e-9);

    // The copy stands under the sub-assembly's location; its own geometry carries the map.
    const TopoDS_Shape placed = leaves[1].shape.Moved(TopLoc_Location(leaves[1].location));
    EXPECT_TRUE(BRepCheck_Analyzer(leaves[1].shape).IsValid());
    EXPECT_NEAR(PaVolume(placed), c.volume, 1e-6 * c.volume);
    gp_XYZ centre(1.0, 1.5, 2.0);  // of the 2 x 3 x 4 box
    places[1].Transforms(centre);
    EXPECT_LT(PaCentre(placed).Distance(gp_Pnt(centre)), 1e-6);
  }
}

// A .brep has no assembly: the structure is a compound of compounds, the box's one shape placed
// twice by locations, in millimetres (the source's metres scaled, translations too).
TEST_F(PeerAssembly, BRepNestsLocatedCompoundsInMillimetres) {
  PaFolder folder;
  const std::string path = folder.File("assembly.brep");
  const PaPlacement second = PaTurnZ(1.1, 0.5, 0.25, -0.125);
  ASSERT_TRUE(Translate(second, ZILKUnitMeter, ZILKPeerDocument::kBRep, path).IsSuccess());
  TopoDS_Shape back;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(back, path.c_str(), builder));
  std::vector<PaLeaf> leaves;
  PaWalkBRep(back, gp_Trsf(), leaves);
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].entry, leaves[1].entry) << "one shape, placed twice";
  EXPECT_NEAR(PaVolume(leaves[0].shape), 24e9, 1e-9 * 24e9);
  const std::vector<gp_GTrsf> places = PaExpectedPlaces(second, 1000.0);
  for (size_t i = 0; i < leaves.size(); ++i) PaExpectTrsf(leaves[i].location, places[i], 1e-9);
}

// A definition that places itself is refused where it comes back; the walk ends and the rest is
// received.
TEST_F(PeerAssembly, ADefinitionInsideItselfIsRefusedWhereItComesBack) {
  PaAssemblyDocument source(PaTurnZ(0, 1, 0, 0), true);
  ZILKPeerDocument target(false, true, ZILKPeerDocument::kStep);
  PaTreeExporter exporter(&source, PaTurnZ(0, 1, 0, 0), true);
  ZILKPeerAssemblyImporter importer(&target);
  EXPECT_EQ(importer.Import(&exporter).Code(), zilk_result::kFailure);
  EXPECT_EQ(target.GetNumberOfBodies(), 1);
  // The root, the sub-assembly and the box twice are placed; the way back up is not.
  ZILKDefaultImporterSummary* summary = nullptr;
  ASSERT_TRUE(importer.GetSummary(summary).IsSuccess());
  ASSERT_NE(summary, nullptr);
  const std::pair<const char*, int> items[] = {
      {"Parts", 1}, {"Assemblies", 2}, {"Components", 4}, {"Transformed copies", 0}};
  for (const auto& item : items) {
    int count = -1;
    EXPECT_TRUE(summary->FindItem(ZILKString(item.first), count).IsSuccess()) << item.first;
    EXPECT_EQ(count, item.second) << item.first;
  }
  EXPECT_EQ(importer.Import(nullptr).Code(), zilk_result::kNullArgument);
}

// The translation's progress: its own task pair around a pair per step, every start ended, each
// end with its step's result (marked "!" when it failed).
TEST_F(PeerAssembly, TheTranslationFiresATaskPairPerStep) {
  const zilktest::EngineAllocations step_allocations;
  std::vector<std::string> seen;
  ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&seen](const ZILKEvent& event) {
    const auto* task = dynamic_cast<const ZILKTaskEvent*>(&event);
    if (task == nullptr) return;
    const std::string name = task->GetTaskIdentifier().ToUTF8();
    if (task->GetKind() == ZILKTaskEvent::Kind::kStart) {
      if (static_cast<const ZILKStartTaskEvent*>(task)->GetLevel() <= 1) seen.push_back("+" + name);
      return;
    }
    const auto* end = static_cast<const ZILKEndTaskEvent*>(task);
    if (end->GetLevel() <= 1)
      seen.push_back("-" + name + (end->GetResult().IsFailure() ? "!" : ""));
  });
  const struct {
    const char* what;
    bool cyclic;
    std::vector<std::string> expected;
  } cases[] = {
      // The part's own nested translation runs inside the assembly's import, with its own pairs.
      {"assembly",
       false,
       {"+Translation", "+Assembly", "+Translation", "+BRep", "-BRep", "+PostProcess",
        "-PostProcess", "-Translation", "-Assembly", "+PostProcess", "-PostProcess", "+Save",
        "-Save", "-Translation"}},
      // A definition inside itself fails the assembly's import and the translation; the rest of
      // the structure is still written.
      {"cyclic assembly",
       true,
       {"+Translation", "+Assembly", "+Translation", "+BRep", "-BRep", "+PostProcess",
        "-PostProcess", "-Translation", "-Assembly!", "+PostProcess", "-PostProcess", "+Save",
        "-Save", "-Translation!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    PaFolder folder;
    const ZILPResult result = Translate(PaTurnZ(0, 1, 0, 0), ZILKUnitMillimeter,
                                        ZILKPeerDocument::kStep, folder.File("a.step"), c.cyclic);
    EXPECT_EQ(result.IsSuccess(), !c.cyclic);
    EXPECT_EQ(seen, c.expected);
    EXPECT_TRUE(std::filesystem::exists(folder.File("a.step")));
  }
}

}  // namespace
